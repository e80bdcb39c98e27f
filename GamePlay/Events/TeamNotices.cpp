// The team notices.
#include "GamePlay/Events/TeamNotices.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Common/Stream.h"
#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatSocket.h"
#include "Network/GameConn.h"
#include "Network/MessageReader.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"

using namespace NoticeOutput;

namespace
{
constexpr const char* kJoinedSound = "GUI_0022";
// The yellow of the busy answer to an application (0xAABBGGRR).
constexpr RHXu32 kBusyYellow = 0xFF00FFFF;
constexpr RHXi32 kNameTextSize = 64;
// The team request that answers an invitation or an application, and its "busy" answer.
constexpr RHXi32 kAnswerOperation = 3;
constexpr RHXi8 kBusyAnswer = 2;

void ShowTeamWindow(bool visible)
{
    if (auto* window = dynamic_cast<CUIControlBase*>(LookupObject(TeamNotices::kTeamWindow)))
        window->ApplyVisible(visible);
}

void JoinChannel(RHXi32 teamId)
{
    ChatSocketInstance.Protocol().JoinTeamChannel(teamId);
}

void LeaveChannel(RHXi32 teamId)
{
    ChatSocketInstance.Protocol().LeaveTeamChannel(teamId);
}

CTeamList& ListOf(Player& player)
{
    return player.m_teamList ? *player.m_teamList : g_TeamList;
}

// Answers an invitation or an application as "busy" at once, while another request dialog is
// open: the team request (3, answer 2) for the other player.
void RefuseAtOnce(const Player& player, RHXi32 otherId)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_TeamHandle>());
    auto param = std::make_unique<ClientGameplayParam_TeamHandleInfo>(kAnswerOperation);
    param->ownPlayerId = static_cast<RHXi32>(player.m_playerId);
    param->otherPlayerId = otherId;
    param->answer = kBusyAnswer;
    state.AddParam(std::move(param));
}

// The invitation to build a team from the player of that ghost, by name.
void OfferBuild(Player& player, RHXi32 inviter, const char* name)
{
    if (!player.m_teamRequestReady)
    {
        RefuseAtOnce(player, inviter);
        return;
    }
    player.m_teamRequestReady = false;
    Call("InitBuildResponseBuild",
         {(WireName(name) + " invited you to join his/her team.").c_str(), Number(inviter).c_str()});
    Sound(kRequestSound);
}

void Invitation(Player& player, const CServerGamePlayEvent& notice)
{
    const RHXi32 inviter = notice.GetIntArg(0);
    if (inviter < 1)
        return;
    CGameConn* connection = GetServerGameConn();
    const auto* other = connection ? dynamic_cast<const Player*>(connection->ResolveGhost(inviter)) : nullptr;
    if (other && !(player.GetTeamSwitch() && other->GetTeamSwitch()))
    {
        Red("Team build switcher is off.");
        return;
    }
    // An inviter in sight with both switches on is offered like one out of sight.
    OfferBuild(player, inviter, notice.GetString(0));
}

void Application(Player& player, const CServerGamePlayEvent& notice)
{
    const RHXi32 applicant = notice.GetIntArg(0);
    if (!player.m_teamRequestReady)
    {
        RefuseAtOnce(player, applicant);
        return;
    }
    player.m_teamRequestReady = false;
    Call("InitTeamApplicationRequest", {(WireName(notice.GetString(0)) + " has applied to join your team.").c_str(),
                                        Number(applicant).c_str(), Number(notice.GetIntArg(1)).c_str()});
    Sound(kRequestSound);
}

void Joined(const char* text)
{
    Chat(text);
    ShowTeamWindow(true);
    Sound(kDoneSound);
}

// Op 2: the answer to building a team.
void BuildAnswer(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const std::string other = WireName(notice.GetString2(0));
    switch (result)
    {
    case 0:
    {
        const RHXi32 teamId = notice.GetIntArg(0);
        ListOf(player).SetTeamId(teamId);
        Joined(static_cast<RHXu32>(notice.GetIntArg(1)) == player.m_playerId ? "You founded a team."
                                                                             : "You joined a team.");
        return;
    }
    case 1:
        Fail(other + " refused your team invitation!");
        return;
    case 2:
        Fail(other + " is too busy to deal with your team request.");
        return;
    case 3:
        Fail("The player is too busy to deal with your team request.");
        return;
    case 4:
        Chat("No reply from " + other + ", invitation failed!");
        return;
    case 5:
        Fail("Failed to joining a team.");
        return;
    case 6:
        Fail("The player rejects team operation.");
        return;
    case 9:
        Fail("The player belongs to another team now.");
        return;
    case 13:
        Sound(kFailSound);
        return;
    default:
        return;
    }
}

// Op 7: the answer to the player's application.
void ApplicationAnswer(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const std::string other = WireName(notice.GetString2(0));
    switch (result)
    {
    case 0:
    {
        const RHXi32 teamId = notice.GetIntArg(0);
        JoinChannel(teamId);
        ListOf(player).SetTeamId(teamId);
        Joined("You have joined the team!");
        return;
    }
    case 1:
        Fail(other + " refused your team application!");
        return;
    case 2:
    case 3:
        Middle("The player is too busy to reply.", kBusyYellow);
        Sound(kFailSound);
        return;
    case 4:
        Fail("No reply from " + other + ", application failed!");
        return;
    case 5:
        Fail("Failed to apply for the team.");
        return;
    case 6:
        Fail("The team is unavailable to other players.");
        return;
    case 8:
        Chat("The player has no team for you to join.");
        return;
    case 9:
        Fail("You have a team already, so you can not join another one.");
        return;
    case 12:
        Red("The number of members in this team has reached maximum!");
        Sound(kFailSound);
        return;
    case 13:
        Sound(kFailSound);
        return;
    default:
        return;
    }
}

// Op 10: the answer to the player's invitation.
void InvitationAnswer(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
    {
        if (static_cast<RHXu32>(notice.GetIntArg(0)) != player.m_playerId)
            return;
        const RHXi32 teamId = notice.GetIntArg(1);
        ListOf(player).SetTeamId(teamId);
        JoinChannel(teamId);
        Joined("You have joined the team!");
        return;
    }
    case 1:
        Fail("Invitation was rejected.");
        return;
    case 2:
    case 3:
        Fail("The player is too busy to deal with your team request.");
        return;
    case 5:
        Fail("Invitation failed.");
        return;
    case 6:
        Fail("The player rejects team operation.");
        return;
    case 8:
        Fail("How can you invite others without a team?");
        return;
    case 9:
        Fail("The player belongs to a team already.");
        return;
    case 11:
        Fail("Only teamleader can invite others to join.");
        return;
    case 12:
        Red("Full members in your team now.");
        Sound(kFailSound);
        return;
    case 13:
        Sound(kFailSound);
        return;
    default:
        return;
    }
}

// The player is out of the team: the channel left, the list emptied, the window hidden.
void OutOfTeam(Player& player, const char* text)
{
    LeaveChannel(ListOf(player).GetTeamId());
    player.LeaveTeam();
    Chat(text);
    ShowTeamWindow(false);
}

// Another member has gone: told by name when listed, then removed.
void MemberGone(Player& player, RHXu32 memberId, const char* format)
{
    CTeamList& list = ListOf(player);
    const TeamMemberInfo* member = list.FindMember(memberId);
    if (!member)
        return;
    char text[kNameTextSize];
    std::snprintf(text, sizeof text, format, WireName(member->name).c_str());
    Chat(text);
    list.RemoveMember(memberId);
    Sound(kFailSound);
}

void Removal(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const auto removed = static_cast<RHXu32>(notice.GetIntArg(0));
    switch (result)
    {
    case 5:
        Fail("Failed to remove.");
        return;
    case 7:
        if (removed == player.m_playerId)
            OutOfTeam(player, "You have been removed from the team.");
        else
            MemberGone(player, removed, "%s has been removed from the team.");
        return;
    case 8:
        Chat("You can only remove your own team member.");
        return;
    case 11:
        Chat("Only teamleader can remove member.");
        return;
    default:
        return;
    }
}

void Leaving(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const auto leaver = static_cast<RHXu32>(notice.GetIntArg(0));
    switch (result)
    {
    case 5:
        Chat("Failed to leave the team.");
        return;
    case 7:
        if (leaver == player.m_playerId)
            OutOfTeam(player, "You have left the team.");
        else
            MemberGone(player, leaver, "%s has left the team.");
        return;
    case 8:
        Chat("You belong to no team.");
        return;
    default:
        return;
    }
}

void MemberData(Player& player, const CServerGamePlayEvent& notice)
{
    TeamMemberInfo record;
    record.playerId = static_cast<RHXu32>(notice.GetIntArg(0));
    GbkCopy(record.name, sizeof record.name, notice.GetString(0));
    record.bodyType = static_cast<RHXu8>(notice.GetShortArg(1));
    record.level = static_cast<RHXi16>(notice.GetShortArg(2));
    record.hairStyle = static_cast<RHXi16>(notice.GetShortArg(3));
    record.hairColour = static_cast<RHXi16>(notice.GetShortArg(4));
    record.faceStyle = static_cast<RHXi16>(notice.GetShortArg(5));
    record.faceColour = static_cast<RHXi16>(notice.GetShortArg(6));
    record.leader = static_cast<RHXu8>(notice.GetShortArg(7));
    CTeamList& list = ListOf(player);
    if (TeamMemberInfo* known = list.FindMember(record.playerId))
    {
        record.SetObject(known->GetObject());
        *known = record;
        return;
    }
    list.AddMember(record);
    char text[kNameTextSize];
    std::snprintf(text, sizeof text, "%s has joined the team.", WireName(record.name).c_str());
    Chat(text);
    Sound(kJoinedSound);
}

void LeaderChange(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const auto leader = static_cast<RHXu32>(notice.GetIntArg(0));
    switch (result)
    {
    case 5:
        Fail("Failed to change teamleader.");
        return;
    case 7:
        if (leader == player.m_playerId)
        {
            ListOf(player).ClearLeader();
            Chat("You have been set as teamleader.");
        }
        else if (const char* name = ListOf(player).SetLeader(leader))
            Ok(WireName(name) + " has become the teamleader.");
        return;
    case 8:
        Fail("This player does not belong to your team.");
        return;
    case 11:
        Fail("Only teamleader can transfer authority.");
        return;
    default:
        return;
    }
}

void CannedLine(RHXi32 number)
{
    CStream* stream = gResourceManager ? gResourceManager->OpenStream(TeamNotices::kCannedLinesFile) : nullptr;
    if (!stream)
        return;
    CStreamGuard guard(stream);
    std::string line;
    if (TeamNotices::ReadCannedLine(*stream, number, line))
        Chat(line);
}
} // namespace

void TeamNotices::Install()
{
    CServerNoticeDispatcher::SetHandler(kTeamNotice, &Handle);
}

void TeamNotices::Handle(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    const RHXi32 op = notice.GetShortArg(0);
    const RHXi32 result = static_cast<RHXi8>(notice.GetShortArg(1) & 0xFF);
    Player* player = ClientGameplayState::GetControlPlayer();
    if (op == 17)
    {
        ReadMemberList(player ? ListOf(*player) : g_TeamList, player, blob);
        return;
    }
    if (!player)
        return;
    switch (op)
    {
    case 1:
        Invitation(*player, notice);
        return;
    case 2:
        BuildAnswer(*player, notice, result);
        return;
    case 5:
        if (result == 5)
            Fail("Failed to dismiss of team.");
        else if (result == 7)
        {
            OutOfTeam(*player, "Your team was dismissed.");
            Sound(kDoneSound);
        }
        else if (result == 11)
            Fail("Only teamleader can dismiss the team.");
        return;
    case 6:
        Application(*player, notice);
        return;
    case 7:
        ApplicationAnswer(*player, notice, result);
        return;
    case 9:
        Call("InitTeamInviteResponse", {(WireName(notice.GetString(0)) + " invited you to join his/her team.").c_str(),
                                        Number(notice.GetIntArg(1)).c_str()});
        Sound(kRequestSound);
        return;
    case 10:
        InvitationAnswer(*player, notice, result);
        return;
    case 13:
        Removal(*player, notice, result);
        return;
    case 15:
        Leaving(*player, notice, result);
        return;
    case 16:
        MemberData(*player, notice);
        return;
    case 19:
        if (result == 5)
            Chat("Failed to set team ");
        return;
    case 21:
        if (result == 5)
            Fail("Failed to set item distribution rules.");
        return;
    case 23:
        LeaderChange(*player, notice, result);
        return;
    case 26:
        CannedLine(notice.GetIntArg(0));
        return;
    default:
        return;
    }
}

bool TeamNotices::ReadCannedLine(CStream& stream, RHXi32 number, std::string& line)
{
    line.clear();
    if (number < 1)
        return false;
    RHXu8 byte = 0;
    // Lines before the wanted one are passed over up to their line feeds.
    for (RHXi32 skipped = 1; skipped < number;)
    {
        if (!stream.Read(1, &byte))
            return false;
        if (byte == '\n')
            ++skipped;
    }
    // The line is there when a byte of it is (an empty line is its line feed alone).
    bool present = false;
    while (stream.Read(1, &byte))
    {
        present = true;
        if (byte == '\n')
            break;
        if (line.size() < kCannedLineSize - 1)
            line.push_back(static_cast<char>(byte));
    }
    return present;
}

bool TeamNotices::ReadMemberList(CTeamList& list, const Player* player, CMessageReader& blob)
{
    RHXu8 count = 0, mode = 0;
    RHXu32 teamId = 0;
    blob.ReadU8(count);
    blob.ReadU32(teamId);
    blob.ReadU8(mode);
    const RHXu32 ownId = player ? player->m_playerId : 0;
    std::vector<TeamMemberInfo> members;
    for (RHXu32 i = 0; i < count && !blob.Failed(); ++i)
    {
        TeamMemberInfo member;
        blob.ReadU32(member.playerId);
        if (player && member.playerId == ownId)
            continue;
        RHXu16 looks[5] = {};
        blob.ReadString(member.name, sizeof member.name);
        blob.ReadU8(member.bodyType);
        for (RHXu16& look : looks)
            blob.ReadU16(look);
        blob.ReadU8(member.leader);
        member.level = static_cast<RHXi16>(looks[0]);
        member.hairStyle = static_cast<RHXi16>(looks[1]);
        member.hairColour = static_cast<RHXi16>(looks[2]);
        member.faceStyle = static_cast<RHXi16>(looks[3]);
        member.faceColour = static_cast<RHXi16>(looks[4]);
        members.push_back(member);
    }
    if (blob.Failed())
        return false;
    if (list.GetMemberCount() == 0)
        JoinChannel(static_cast<RHXi32>(teamId));
    list.Reset(list.GetTeamId());
    if (mode != list.GetDistributionMode())
    {
        list.SetDistributionMode(mode);
        if (mode == CTeamList::FreePickup)
            Chat("Current distribution mode is Free Pickup.");
        else if (mode == CTeamList::InTurnPickup)
            Chat("Current distribution mode is In-turn Pickup.");
        else if (mode == CTeamList::RandomPickup)
            Chat("Current distribution mode is Random Pickup");
    }
    list.SetTeamId(static_cast<RHXi32>(teamId));
    if (player)
        for (const TeamMemberInfo& member : members)
            list.AddMember(member);
    return true;
}
