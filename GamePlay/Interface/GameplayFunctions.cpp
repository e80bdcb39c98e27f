// The registration of the gameplay script functions.
#include "GamePlay/Interface/GameplayFunctions.h"

#include "GamePlay/Interface/AuctionFunctions.h"
#include "GamePlay/Interface/AudioFunctions.h"
#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/CraftingFunctions.h"
#include "GamePlay/Interface/CraftingWindowFunctions.h"
#include "GamePlay/Interface/HotKeyFunctions.h"
#include "GamePlay/Interface/InventorySortFunctions.h"
#include "GamePlay/Interface/InvitationFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/LegionFunctions.h"
#include "GamePlay/Interface/MailAuctionRankFunctions.h"
#include "GamePlay/Interface/MailSendingFunctions.h"
#include "GamePlay/Interface/MovementCombatFunctions.h"
#include "GamePlay/Interface/OptionFunctions.h"
#include "GamePlay/Interface/PlayerInfoFunctions.h"
#include "GamePlay/Interface/SelectionFunctions.h"
#include "GamePlay/Interface/SuitEquipmentFunctions.h"
#include "GamePlay/Interface/TradeTeamFunctions.h"

// The "Gameplay" namespace (GameplayNamespace.h) is not registered here: the player's class
// record registers it when the console initialises its classes, before start-up calls this.
void RegisterGameplayFunctions()
{
    RegisterConversationFunctions();
    RegisterItemWindowFunctions();
    RegisterAuctionFunctions();
    RegisterTradeTeamFunctions();
    RegisterLegionFunctions();
    RegisterInvitationFunctions();
    RegisterInventorySortFunctions();
    RegisterMailAuctionRankFunctions();
    RegisterCraftingFunctions();
    RegisterMailSendingFunctions();
    RegisterCraftingWindowFunctions();
    RegisterOptionFunctions();
    RegisterHotKeyFunctions();
    RegisterAudioFunctions();
    RegisterPlayerInfoFunctions();
    RegisterMovementCombatFunctions();
    RegisterSelectionFunctions();
    RegisterSuitEquipmentFunctions();
}
