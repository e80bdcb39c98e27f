// The player menus' script functions. The other player is named or is the selected object; the
// client checks what it can, shows refusals in red in the lower screen band and sends the team or
// trade request through its action. Without the game connection or a local player nothing is sent
// and the answer is 0.
#include "GamePlay/Interface/InvitationFunctions.h"

#include <cstring>
#include <memory>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
using ScriptArguments::Int;

// Team operations.
constexpr RHXi32 kTeamBuildAndInvite = 1;
constexpr RHXi32 kTeamApply = 6;
constexpr RHXi32 kTeamInvite = 9;
constexpr RHXi32 kTeamRemove = 12;

// The trade invitation and the equipment view request.
constexpr RHXi32 kTradeInvite = 1;
constexpr RHXu32 kRequestWatchEquipment = 71;
constexpr RHXi32 kWatchEquipment = 1;
constexpr RHXf32 kWatchReach = 1.0f;
constexpr RHXf32 kTradeReach = 0.0f;

// System messages of the refusals.
constexpr RHXi32 kMessageTooFar = 49;
constexpr RHXi32 kMessagePartnerBusy = 24;
constexpr RHXi32 kMessageTradeFailed = 95;
constexpr RHXi32 kMessageBanned = 118;

// Red, and the band's own placement.
constexpr RHXi32 kRed = 2;
constexpr RHXi32 kPlacement = 0;

constexpr const char* kOnlyLeaderInvites = "Only teamleader can invite others to join.";
constexpr const char* kOnlyLeaderRemoves = "Only teamleader can remove member.";
constexpr const char* kHasTeam = "You have a team already, so you can not join another one.";

ClientGameplayState& State()
{
    return GetClientGameplayState();
}

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// The selected object when it is a player.
Player* SelectedPlayer()
{
    return dynamic_cast<Player*>(State().GetSelectObject());
}

void LowerBand(const char* text)
{
    if (IPlayControl* play = IPlayControl::Instance(); play && text)
        play->PostLowerScreenMessage(text, kRed, kPlacement);
}

void LowerBandMessage(RHXi32 number)
{
    LowerBand(gSystemMessages.GetText(number));
}

bool SendTeam(RHXi32 operation, const Player& player, RHXi32 otherId, const char* name)
{
    auto param = std::make_unique<ClientGameplayParam_TeamHandleInfo>(operation);
    param->ownPlayerId = static_cast<RHXi32>(player.m_playerId);
    param->otherPlayerId = otherId;
    GbkCopy(param->otherPlayerName, sizeof param->otherPlayerName, name ? name : "");
    State().SetAction(std::make_unique<ClientGameplayAction_TeamHandle>());
    ClientGameplayParamPtr offered = std::move(param);
    return State().AddParam(std::move(offered));
}

// ---- Team ----

// A player without a team forms one and invites; a leader invites into the team; other members
// may not invite.
bool Invite(const Player& player, const char* name, RHXi32 otherId)
{
    if ((player.m_statusFlags & Player::kStatusActionBan) != 0)
    {
        LowerBandMessage(kMessageBanned);
        return false;
    }
    if (!player.IsInTeam())
        return SendTeam(kTeamBuildAndInvite, player, otherId, name);
    if (player.IsTeamLeader())
        return SendTeam(kTeamInvite, player, otherId, name);
    LowerBand(kOnlyLeaderInvites);
    return false;
}

bool InviteOtherToTeamByName(CObjectBase*, RHXi32, const char** argv)
{
    State().CancelAction();
    const Player* player = LocalPlayer();
    if (!player || std::strcmp(argv[1], player->GetName()) == 0)
        return false;
    return Invite(*player, argv[1], -1);
}

bool InviteOtherToTeam(CObjectBase*, RHXi32, const char**)
{
    State().CancelAction();
    const Player* player = LocalPlayer();
    const Player* selected = SelectedPlayer();
    if (!player || !selected)
        return false;
    return Invite(*player, "", static_cast<RHXi32>(selected->m_playerId));
}

// Asking to join another player's team needs the player to be in none.
bool ApplyToTeam(const Player& player, RHXi32 otherId, const char* name)
{
    if (player.IsInTeam())
    {
        LowerBand(kHasTeam);
        return false;
    }
    SendTeam(kTeamApply, player, otherId, name);
    return true;
}

bool AddToOtherTeamByName(CObjectBase*, RHXi32, const char** argv)
{
    State().CancelAction();
    const Player* player = LocalPlayer();
    return player && ApplyToTeam(*player, 0, argv[1]);
}

bool AddToOtherTeam(CObjectBase*, RHXi32, const char**)
{
    State().CancelAction();
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    if (player->IsInTeam())
    {
        LowerBand(kHasTeam);
        return false;
    }
    const Player* selected = SelectedPlayer();
    return selected && ApplyToTeam(*player, static_cast<RHXi32>(selected->m_playerId), "");
}

// Only the leader removes; the selected player must be in the team.
bool KickOutFromTeam(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    if (player->IsInTeam() && !player->IsTeamLeader())
    {
        LowerBand(kOnlyLeaderRemoves);
        return false;
    }
    State().CancelAction();
    const Player* selected = SelectedPlayer();
    const TeamMemberInfo* member =
        selected && player->m_teamList ? player->m_teamList->FindMember(selected->m_playerId) : nullptr;
    if (!member)
        return false;
    SendTeam(kTeamRemove, *player, static_cast<RHXi32>(member->playerId), "");
    return true;
}

// Index 0 selects the player, 1 to n the members in list order (while in view).
void SetCurrentViewTeamate(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    if (!player || !player->IsInTeam() || !player->m_teamList)
        return;
    const RHXi32 count = player->GetTeamMemberCount();
    const RHXi32 index = Int(argv[1]);
    if (count < 1 || index < 0 || index > count)
        return;
    if (index == 0)
    {
        State().SetSelectObject(player);
        return;
    }
    if (Player* member = player->m_teamList->GetMemberObject(index - 1))
        State().SetSelectObject(member);
}

// ---- Trade and equipment view ----

void ApplyTrade(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    CGameObject* selected = State().GetSelectObject();
    if (!player || !selected || (selected->GetTypeMask() & Player::kPlayerObjectType) == 0)
        return;
    auto* partner = dynamic_cast<Player*>(selected);
    if (!partner || !player->IsWithinRange(partner, kTradeReach))
    {
        LowerBandMessage(kMessageTooFar);
        return;
    }
    if (const RHXi32 answer = player->CheckActionState(0); answer != Player::kActionAllowed)
    {
        LowerBandMessage(answer);
        return;
    }
    if (partner->CheckActionState(0) != Player::kActionAllowed)
    {
        LowerBandMessage(kMessagePartnerBusy);
        return;
    }
    State().SetAction(std::make_unique<ClientGameplayAction_TradeHandle>());
    auto param = std::make_unique<ClientGameplayParam_TradeHandleInfo>();
    param->operation = kTradeInvite;
    param->partnerId = static_cast<RHXi32>(partner->m_objectId);
    ClientGameplayParamPtr offered = std::move(param);
    if (!State().AddParam(std::move(offered)))
        LowerBandMessage(kMessageTradeFailed);
}

void WatchOtherEquipment(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    const Player* selected = SelectedPlayer();
    if (!player || !selected)
        return;
    if (!player->IsWithinRange(selected, kWatchReach))
    {
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(gSystemMessages.GetText(kMessageTooFar), kRed, kPlacement);
        return;
    }
    player->ClearOtherEquipment();
    auto* event = new CClientGamePlayEvent(kRequestWatchEquipment);
    event->SetShortArgs(1, kWatchEquipment);
    event->SetIntArgs(1, static_cast<RHXi32>(selected->m_objectId));
    PostClientGamePlayEvent(event);
}

// ---- Whisper targets and help ----

CChatProtocol& Chat()
{
    return ChatSocketInstance.Protocol();
}

// The chat client refuses some targets (the player's own name); the script hears of the others.
void WhisperTo(const char* name, const char* scriptFunction)
{
    if (Chat().SetWhisperTarget(name))
        Con::callFunction(2, scriptFunction, name);
}

void SendMsgByname(CObjectBase*, RHXi32, const char** argv)
{
    if (LocalPlayer())
        WhisperTo(argv[1], "OnUpdata2");
}

void SendMsgByRight(CObjectBase*, RHXi32, const char**)
{
    const Player* selected = SelectedPlayer();
    if (LocalPlayer() && selected)
        WhisperTo(selected->GetName(), "OnUpdata2");
}

// The member at that place of the team list; a negative place or one past the end names nobody.
void SendMsgByTeamRight(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player || !player->m_teamList)
        return;
    const RHXi32 index = Int(argv[1]);
    if (index < 0 || index >= player->m_teamList->GetMemberCount())
        return;
    const TeamMemberInfo* member = player->m_teamList->GetMember(index);
    if (!member)
        return;
    char name[TeamMemberInfo::kNameSize + 1] = {};
    std::memcpy(name, member->name, sizeof member->name);
    WhisperTo(name, "Onupdata2");
}

void SendGMHelpMessage(CObjectBase*, RHXi32, const char** argv)
{
    if (LocalPlayer())
        Chat().SendGMHelp(argv[1]);
}
} // namespace

void RegisterInvitationFunctions()
{
    Con::addBoolFunction("InviteOtherToTeamByName", InviteOtherToTeamByName, "InviteOtherToTeamByName(%PlayerName);", 2,
                         2);
    Con::addBoolFunction("InviteOtherToTeam", InviteOtherToTeam, "InviteOtherToTeam();", 1, 1);
    Con::addBoolFunction("AddToOtherTeamByName", AddToOtherTeamByName, "AddToOtherTeamByName(%PlayerName);", 2, 2);
    Con::addBoolFunction("AddToOtherTeam", AddToOtherTeam, "AddToOtherTeam();", 1, 1);
    Con::addBoolFunction("KickOutFromTeam", KickOutFromTeam, "KickOutFromTeam(RHXi32);", 2, 2);
    Con::addVoidFunction("SetCurrentViewTeamate", SetCurrentViewTeamate, "SetCurrentViewTeamate", 2, 2);

    Con::addVoidFunction("ApplyTrade", ApplyTrade, "ApplyTrade()", 1, 1);
    Con::addVoidFunction("WatchOtherEquipment", WatchOtherEquipment, "WatchOtherEquipment()", 1, 1);

    Con::addVoidFunction("SendMsgByname", SendMsgByname, "SendMsgByname(%name)", 2, 2);
    Con::addVoidFunction("SendMsgByRight", SendMsgByRight, "SendMsgByRight()", 1, 1);
    Con::addVoidFunction("SendMsgByTeamRight", SendMsgByTeamRight, "SendMsgByTeamRight(%teamSelectedID)", 2, 2);
    Con::addVoidFunction("SendGMHelpMessage", SendGMHelpMessage, "SendGMHelpMessage(%Message)", 2, 2);
}
