// The registration of the gameplay script functions.
#include "GamePlay/Interface/GameplayFunctions.h"

#include "GamePlay/Interface/AuctionFunctions.h"
#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/InvitationFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/LegionFunctions.h"
#include "GamePlay/Interface/TradeTeamFunctions.h"
#include "GamePlay/Interface/AudioFunctions.h"
#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/HotKeyFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/OptionFunctions.h"
#include "GamePlay/Interface/PlayerInfoFunctions.h"
#include "GamePlay/Interface/MovementCombatFunctions.h"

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
    RegisterOptionFunctions();
    RegisterHotKeyFunctions();
    RegisterAudioFunctions();
    RegisterPlayerInfoFunctions();
    RegisterMovementCombatFunctions();
}
