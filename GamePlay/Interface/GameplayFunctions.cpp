// The registration of the gameplay script functions.
#include "GamePlay/Interface/GameplayFunctions.h"

#include "GamePlay/Interface/AuctionFunctions.h"
#include "GamePlay/Interface/AudioFunctions.h"
#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/HotKeyFunctions.h"
#include "GamePlay/Interface/InvitationFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/LegionFunctions.h"
#include "GamePlay/Interface/MovementCombatFunctions.h"
#include "GamePlay/Interface/OptionFunctions.h"
#include "GamePlay/Interface/PlayerInfoFunctions.h"
#include "GamePlay/Interface/SelectionFunctions.h"
#include "GamePlay/Interface/SuitEquipmentFunctions.h"
#include "GamePlay/Interface/TradeTeamFunctions.h"

void RegisterGameplayFunctions()
{
    RegisterConversationFunctions();
    RegisterItemWindowFunctions();
    RegisterAuctionFunctions();
    RegisterTradeTeamFunctions();
    RegisterLegionFunctions();
    RegisterInvitationFunctions();
    RegisterOptionFunctions();
    RegisterHotKeyFunctions();
    RegisterAudioFunctions();
    RegisterPlayerInfoFunctions();
    RegisterMovementCombatFunctions();
    RegisterSelectionFunctions();
    RegisterSuitEquipmentFunctions();
}
