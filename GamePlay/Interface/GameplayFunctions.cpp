// The registration of the gameplay script functions.
#include "GamePlay/Interface/GameplayFunctions.h"

#include "GamePlay/Interface/AuctionFunctions.h"
#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/InvitationFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/LegionFunctions.h"
#include "GamePlay/Interface/TradeTeamFunctions.h"

void RegisterGameplayFunctions()
{
    RegisterConversationFunctions();
    RegisterItemWindowFunctions();
    RegisterAuctionFunctions();
    RegisterTradeTeamFunctions();
    RegisterLegionFunctions();
    RegisterInvitationFunctions();
}
