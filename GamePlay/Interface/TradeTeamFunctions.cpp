// The trade, team, legion-answer and city script functions. Each turns the player's answer into a
// request to the map server: most install the trade, team or legion action with its parameter,
// which posts the request at once; the city and card requests are posted directly. Without the
// game connection or a local player nothing is sent and the answer is 0.
#include "GamePlay/Interface/TradeTeamFunctions.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Text/UITextEdit.h"

namespace
{
using ScriptArguments::Bool;
using ScriptArguments::Id;
using ScriptArguments::Int;

// The trade window's money edit.
constexpr const char* kTradeMoneyEdit = "GUIWindow20_TextEditMoney";

// Trade operations.
constexpr RHXi32 kTradeAgree = 2;
constexpr RHXi32 kTradeReject = 3;
constexpr RHXi32 kTradeLock = 4;
constexpr RHXi32 kTradeEnd = 5;
constexpr RHXi32 kTradeCancel = 6;

// Team operations and the answer byte of a time-out.
constexpr RHXi32 kTeamAnswerBuild = 3;
constexpr RHXi32 kTeamClose = 4;
constexpr RHXi32 kTeamAnswerApplication = 8;
constexpr RHXi32 kTeamAnswerInvite = 11;
constexpr RHXi32 kTeamLeave = 14;
constexpr RHXi32 kTeamRule = 20;
constexpr RHXi32 kTeamLeader = 22;
constexpr RHXi8 kAnswerTimeOut = 4;

// Legion operations.
constexpr RHXi32 kLegionAnswerInvite = 26;
constexpr RHXi32 kLegionRemoveDefence = 43;

// Direct requests.
constexpr RHXu32 kRequestCard = 1;
constexpr RHXu32 kRequestCityBuild = 2;
constexpr RHXu32 kRequestCityMoney = 3;

ClientGameplayState& State()
{
    return GetClientGameplayState();
}

// The local player while the game connection is there.
Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// The answer rule of the team prompts: "no" (0) travels as answer byte 1, anything else as 0.
RHXi8 AnswerByte(const char* argument)
{
    return Bool(argument) ? 0 : 1;
}

RHXi32 TeamIdOf(const Player& player)
{
    return player.m_teamList ? player.m_teamList->GetTeamId() : CTeamList::kNoTeam;
}

// ---- Trade ----

bool SendTrade(RHXi32 operation, RHXi32 amount)
{
    State().SetAction(std::make_unique<ClientGameplayAction_TradeHandle>());
    auto param = std::make_unique<ClientGameplayParam_TradeHandleInfo>();
    param->operation = operation;
    param->amount = amount;
    ClientGameplayParamPtr offered = std::move(param);
    return State().AddParam(std::move(offered));
}

template <RHXi32 Operation> void TradeAnswer(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        SendTrade(Operation, 0);
}

// The typed amount, held to the player's money (0 when either is below 1), is written back into
// the edit and locked into the trade.
bool LockTrade(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    auto* edit = dynamic_cast<CUITextEdit*>(LookupObject(kTradeMoneyEdit));
    const RHXi32 typed = edit ? Int(edit->GetText()) : 0;
    const RHXi32 least = std::min(typed, player->GetMoney());
    const RHXi32 amount = least < 1 ? 0 : least;
    if (edit)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", amount);
        edit->ApplyText(text);
    }
    SendTrade(kTradeLock, amount);
    return true;
}

// Trading (operation bit 0x01) and not dead.
bool IsInTrade(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && !player->m_deadState && (player->m_operationFlags & Player::OperationTrade) != 0;
}

// ---- Team ----

bool SendTeam(std::unique_ptr<ClientGameplayParam_TeamHandleInfo> param)
{
    State().SetAction(std::make_unique<ClientGameplayAction_TeamHandle>());
    ClientGameplayParamPtr offered = std::move(param);
    return State().AddParam(std::move(offered));
}

std::unique_ptr<ClientGameplayParam_TeamHandleInfo> TeamParam(RHXi32 operation, const Player& player)
{
    auto param = std::make_unique<ClientGameplayParam_TeamHandleInfo>(operation);
    param->ownPlayerId = static_cast<RHXi32>(player.m_playerId);
    param->teamId = TeamIdOf(player);
    return param;
}

// Every team function cancels the pending action first; the player is then needed.
Player* BeginTeamRequest()
{
    State().CancelAction();
    return LocalPlayer();
}

bool CloseTeam(CObjectBase*, RHXi32, const char**)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    SendTeam(TeamParam(kTeamClose, *player));
    return true;
}

bool LeaveFromTeam(CObjectBase*, RHXi32, const char**)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    SendTeam(TeamParam(kTeamLeave, *player));
    return true;
}

bool ChangeRule(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    auto param = TeamParam(kTeamRule, *player);
    param->rule = static_cast<RHXi8>(Int(argv[1]));
    SendTeam(std::move(param));
    return true;
}

// The selected player must be in the player's team; the request names that member's id.
bool ChangeLeader(CObjectBase*, RHXi32, const char**)
{
    Player* player = BeginTeamRequest();
    if (!player || !player->m_teamList)
        return false;
    const auto* selected = dynamic_cast<const Player*>(State().GetSelectObject());
    const TeamMemberInfo* member = selected ? player->m_teamList->FindMember(selected->m_playerId) : nullptr;
    if (!member)
        return false;
    auto param = TeamParam(kTeamLeader, *player);
    param->otherPlayerId = static_cast<RHXi32>(member->playerId);
    SendTeam(std::move(param));
    return true;
}

// The answers to a team prompt let the next prompt open again.
bool AnswerTeamPrompt(Player& player, std::unique_ptr<ClientGameplayParam_TeamHandleInfo> param)
{
    player.m_teamRequestReady = true;
    SendTeam(std::move(param));
    return true;
}

bool ResponseBuild(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    auto param = TeamParam(kTeamAnswerBuild, *player);
    param->answer = AnswerByte(argv[1]);
    param->otherPlayerId = Id(argv[2]);
    return AnswerTeamPrompt(*player, std::move(param));
}

bool TimeOut(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    auto param = TeamParam(kTeamAnswerBuild, *player);
    param->answer = kAnswerTimeOut;
    param->otherPlayerId = Id(argv[1]);
    return AnswerTeamPrompt(*player, std::move(param));
}

bool ResponseTeamInvite(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    auto param = TeamParam(kTeamAnswerInvite, *player);
    param->answer = AnswerByte(argv[1]);
    param->teamId = Id(argv[2]);
    SendTeam(std::move(param));
    return true;
}

// An application: the applicant, the second id and the own id.
bool AnswerApplication(const char** argv, RHXi8 answer)
{
    Player* player = BeginTeamRequest();
    if (!player)
        return false;
    auto param = TeamParam(kTeamAnswerApplication, *player);
    param->answer = answer;
    param->otherPlayerId = Id(argv[2]);
    param->teamId = Id(argv[3]);
    return AnswerTeamPrompt(*player, std::move(param));
}

bool ResponseTeamApplication(CObjectBase*, RHXi32, const char** argv)
{
    return AnswerApplication(argv, AnswerByte(argv[1]));
}

bool TimeoutTeamApplication(CObjectBase*, RHXi32, const char** argv)
{
    return AnswerApplication(argv, kAnswerTimeOut);
}

// ---- Legion and city ----

bool SendLegion(std::unique_ptr<ClientGameplayParam_FactionHandleInfo> param)
{
    State().SetAction(std::make_unique<ClientGameplayAction_FactionHandle>());
    ClientGameplayParamPtr offered = std::move(param);
    return State().AddParam(std::move(offered));
}

// Slot 1 or 2 of the defence record: its leading id and the slot's legion.
bool DelFactionDefenceByIndex(CObjectBase*, RHXi32, const char** argv)
{
    State().CancelAction();
    const RHXi32 slot = Int(argv[1]);
    if (!LocalPlayer() || (slot != 1 && slot != 2))
        return false;
    auto param = std::make_unique<ClientGameplayParam_FactionHandleInfo>(kLegionRemoveDefence);
    param->defenceValue = State().GetDefenceValue();
    param->value = State().GetDefenceSlot(slot);
    SendLegion(std::move(param));
    return true;
}

// The answer codes of a legion invitation: 1 accept (0), 2 refuse (46), 3 (54), anything else 55.
RHXi32 ResponseFactionInvite(CObjectBase*, RHXi32, const char** argv)
{
    State().CancelAction();
    if (!LocalPlayer())
        return 0;
    RHXu8 code = 55;
    switch (Int(argv[1]))
    {
    case 1:
        code = 0;
        break;
    case 2:
        code = 46;
        break;
    case 3:
        code = 54;
        break;
    default:
        break;
    }
    auto param = std::make_unique<ClientGameplayParam_FactionHandleInfo>(kLegionAnswerInvite);
    param->answer = code;
    param->value = Id(argv[2]);
    SendLegion(std::move(param));
    return 1;
}

RHXi32 GetFactionLevel(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionLevel : 0;
}

RHXi32 GetFactionNumbers(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionMemberCount : 0;
}

RHXi32 GetFactionCityNumbers(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? static_cast<RHXi32>(player->m_legionCities.size()) : 0;
}

void PostDirect(CClientGamePlayEvent* event)
{
    PostClientGamePlayEvent(event);
}

void CityBuild(CObjectBase*, RHXi32, const char** argv)
{
    if (!GetServerGameConn())
        return;
    auto* event = new CClientGamePlayEvent(kRequestCityBuild);
    event->SetIntArgs(1, Id(argv[1]));
    PostDirect(event);
}

void CityGetMoney(CObjectBase*, RHXi32, const char** argv)
{
    if (!GetServerGameConn())
        return;
    auto* event = new CClientGamePlayEvent(kRequestCityMoney);
    event->SetIntArgs(2, Id(argv[1]), Int(argv[2]));
    PostDirect(event);
}

void CardExchange(CObjectBase*, RHXi32, const char** argv)
{
    if (!GetServerGameConn())
        return;
    auto* event = new CClientGamePlayEvent(kRequestCard);
    event->SetStringArgs(1, argv[1] ? argv[1] : "");
    PostDirect(event);
}
} // namespace

void RegisterTradeTeamFunctions()
{
    Con::addVoidFunction("AgreeTrade", TradeAnswer<kTradeAgree>, "AgreeTrade()", 1, 1);
    Con::addVoidFunction("RejectTrade", TradeAnswer<kTradeReject>, "RejectTrade()", 1, 1);
    Con::addBoolFunction("LockTrade", LockTrade, "LockTrade()", 1, 1);
    Con::addVoidFunction("EndTrade", TradeAnswer<kTradeEnd>, "EndTrade()", 1, 1);
    Con::addVoidFunction("CancelTrade", TradeAnswer<kTradeCancel>, "CancelTrade()", 1, 1);
    Con::addBoolFunction("IsInTrade", IsInTrade, "IsInTrade()", 1, 1);

    Con::addBoolFunction("CloseTeam", CloseTeam, "CloseTeam();", 1, 1);
    Con::addBoolFunction("LeaveFromTeam", LeaveFromTeam, "LeaveFromTeam();", 1, 1);
    Con::addBoolFunction("ChangeRule", ChangeRule, "ChangeRule(RHXi32);", 2, 2);
    Con::addBoolFunction("ChangeLeader", ChangeLeader, "ChangeLeader(RHXi32);", 2, 2);
    Con::addBoolFunction("ResponseBuild", ResponseBuild, "ResponseBuild(bool, RHXu32);", 3, 3);
    Con::addBoolFunction("TimeOut", TimeOut, "TimeOut(RHXu32);", 2, 2);
    Con::addBoolFunction("ResponseTeamInvite", ResponseTeamInvite, "ResponseTeamInvite(bool, RHXu32);", 3, 3);
    Con::addBoolFunction("ResponseTeamApplication", ResponseTeamApplication,
                         "ResponseTeamApplication(bool, RHXu32,RHXu32);", 4, 4);
    Con::addBoolFunction("TimeoutTeamApplication", TimeoutTeamApplication,
                         "TimeoutTeamApplication(bool, RHXu32,RHXu32);", 4, 4);

    Con::addBoolFunction("DelFactionDefenceByIndex", DelFactionDefenceByIndex, "DelFactionDefenceByIndex(%index);", 2,
                         2);
    Con::addIntFunction("ResponseFactionInvite", ResponseFactionInvite, "ResponseFactionInvite(int,RHXu32);", 3, 3);
    Con::addIntMethod("Faction", "GetFactionLevel", GetFactionLevel, "City::GetFactionLevel()", 1, 1);
    Con::addIntMethod("Faction", "GetFactionNumbers", GetFactionNumbers, "City::GetFactionNumbers()", 1, 1);
    Con::addIntMethod("Faction", "GetFactionCityNumbers", GetFactionCityNumbers, "City::GetFactionCityNumbers()", 1, 1);
    Con::addVoidFunction("CityBuild", CityBuild, "CityBuild(%mapid)", 2, 2);
    Con::addVoidFunction("CityGetMoney", CityGetMoney, "CityGetMoney(%mapid,%money)", 3, 3);
    Con::addVoidFunction("CardExchange", CardExchange, "CardExchange(%cardid)", 2, 2);
}
