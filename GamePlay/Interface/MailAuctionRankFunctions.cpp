// The mail list, auction entry and rank list functions: each acts on the gameplay state's control
// player and does nothing (0, the empty text) without one. Mail ids are unsigned 32-bit values;
// the rank reads answer "" or 0 for a list type other than 0 and 1 and a rank outside the list.
#include "GamePlay/Interface/MailAuctionRankFunctions.h"

#include <memory>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/RankListCache.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ActionRequest.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"

namespace
{
using ScriptArguments::Id;
using ScriptArguments::Int;

// The mail request of leaving the writing counter.
constexpr RHXi32 kLeaveSendOffice = 3;
// The rank request of one page of a list.
constexpr RHXi32 kRankPageQuery = 1;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// The local player while the game connection is there.
Player* ConnectedPlayer()
{
    return GetServerGameConn() ? LocalPlayer() : nullptr;
}

// ---- Mail ----

// A 1-based position in the whole list; 0 and positions past the end (a negative one among them)
// clear the current mail.
void SetMailIndexX(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = ConnectedPlayer())
        player->SetMailIndex(Int(argv[1]));
}

RHXi32 GetCurMailID(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? static_cast<RHXi32>(player->GetCurrentMailId()) : 0;
}

RHXi32 GetMailData(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? player->GetMailData(static_cast<RHXu32>(Id(argv[1])), Int(argv[2])) : 0;
}

// Asks for the mails from BeginMailId on, unless the list already reaches past it.
void QueryMailList(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = ConnectedPlayer();
    const RHXu32 begin = static_cast<RHXu32>(Id(argv[1]));
    if (player && player->m_highestMailId <= begin)
        ActionRequest::Mail(Player::kMailListQuery, begin);
}

void LeaveSendOffice(CObjectBase*, RHXi32, const char**)
{
    Player* player = ConnectedPlayer();
    if (!player)
        return;
    player->ReleaseReservedItems(Player::kReservedForMail);
    player->ResetMailSend();
    ActionRequest::Mail(kLeaveSendOffice);
}

// ---- The selected auction entry ----

RHXi32 GetSalesroomItemCompetePrice(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetMinimumBid() : 0;
}

RHXi32 SalesroomOverPrice(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player && player->IsAtBuyNowPrice(Int(argv[1])) ? 1 : 0;
}

RHXi32 SalesroomItemOwner(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->IsOwnAuctionOffer() ? 1 : 0;
}

// ---- Rank lists ----

void GetRank(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return;
    auto param = std::make_unique<ClientGameplayParam_RankHandleInfo>(kRankPageQuery);
    param->listType = static_cast<RHXi8>(Int(argv[1]));
    param->page = Int(argv[2]);
    ActionRequest::Install<ClientGameplayAction_RankHandle>(std::move(param));
}

const char* GetRankPlayerName(CObjectBase*, RHXi32, const char** argv)
{
    return LocalPlayer() ? g_RankLists.GetPlayerName(Int(argv[1]), Int(argv[2])) : "";
}

const char* GetRankPlayerFaction(CObjectBase*, RHXi32, const char** argv)
{
    return LocalPlayer() ? g_RankLists.GetLegionName(Int(argv[1]), Int(argv[2])) : "";
}

RHXi32 GetRankPlayerValue(CObjectBase*, RHXi32, const char** argv)
{
    return LocalPlayer() ? g_RankLists.GetValue(Int(argv[1]), Int(argv[2])) : 0;
}
} // namespace

void RegisterMailAuctionRankFunctions()
{
    Con::addVoidMethod("GamePlay", "SetMailIndexX", SetMailIndexX, "GamePlay::SetMailIndexX(%index)", 2, 2);
    Con::addIntMethod("GamePlay", "GetCurMailID", GetCurMailID, "GamePlay::GetCurMailID()", 1, 1);
    Con::addIntFunction("GetMailData", GetMailData, "GetMailData(mailid, type);", 3, 3);
    Con::addVoidFunction("QueryMailList", QueryMailList, "QueryMailList(BeginMailId);", 2, 2);
    Con::addVoidFunction("LeaveSendOffice", LeaveSendOffice, "LeaveSendOffice();", 1, 1);
    Con::addIntMethod("GamePlay", "GetSalesroomItemCompetePrice", GetSalesroomItemCompetePrice,
                      "GamePlay::GetSalesroomItemCompetePrice()", 1, 1);
    Con::addIntMethod("GamePlay", "SalesroomOverPrice", SalesroomOverPrice, "GamePlay::SalesroomOverPrice(%price)", 2,
                      2);
    Con::addIntMethod("GamePlay", "SalesroomItemOwner", SalesroomItemOwner, "GamePlay::SalesroomItemOwner()", 1, 1);
    Con::addVoidFunction("GetRank", GetRank, "GetRank(%Type,%Page)", 3, 3);
    Con::addStringFunction("GetRankPlayerName", GetRankPlayerName, "GetRankPlayerName(%Type,%iRank)", 3, 3);
    Con::addStringFunction("GetRankPlayerFaction", GetRankPlayerFaction, "GetRankPlayerFaction(%Type,%iRank)", 3, 3);
    Con::addIntFunction("GetRankPlayerValue", GetRankPlayerValue, "GetRankPlayerValue(%Type,%iRank)", 3, 3);
}
