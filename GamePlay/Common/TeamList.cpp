// The team list, its member records and the player registry they resolve their objects through.
#include "GamePlay/Common/TeamList.h"

#include <algorithm>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/Player.h"

CTeamList g_TeamList;

namespace
{
// The team switch request and its first value (the switch being set).
constexpr RHXu32 kTeamSwitchRequest = 32;
constexpr RHXi32 kTeamSwitchKind = 1;
// Member indexes are bytes on the wire and in the callers.
constexpr RHXi32 kMemberIndexMask = 0xFF;
} // namespace

// ---- TeamMemberInfo ----

bool TeamMemberInfo::ResolveObject()
{
    SetObject(FindRegisteredPlayer(playerId));
    return GetObject() != nullptr;
}

Player* TeamMemberInfo::GetObject() const
{
    return dynamic_cast<Player*>(m_object.Get());
}

void TeamMemberInfo::SetObject(Player* player)
{
    m_object = player;
}

// ---- CTeamList ----

TeamMemberInfo* CTeamList::FindMember(RHXu32 playerId)
{
    for (TeamMemberInfo& member : m_members)
        if (member.playerId == playerId)
            return &member;
    return nullptr;
}

const TeamMemberInfo* CTeamList::FindMember(RHXu32 playerId) const
{
    return const_cast<CTeamList*>(this)->FindMember(playerId);
}

TeamMemberInfo* CTeamList::GetMember(RHXi32 index)
{
    const auto slot = static_cast<std::size_t>(index & kMemberIndexMask);
    return slot < m_members.size() ? &m_members[slot] : nullptr;
}

void CTeamList::AddMember(const TeamMemberInfo& member)
{
    TeamMemberInfo copy = member;
    copy.name[TeamMemberInfo::kNameSize - 1] = '\0';
    if (Player* player = FindRegisteredPlayer(copy.playerId))
        copy.SetObject(player);
    m_members.push_back(copy);
}

void CTeamList::RemoveMember(RHXu32 playerId)
{
    const auto found = std::find_if(m_members.begin(), m_members.end(),
                                    [playerId](const TeamMemberInfo& member) { return member.playerId == playerId; });
    if (found != m_members.end())
        m_members.erase(found);
}

void CTeamList::Reset(RHXi32 teamId)
{
    m_members.clear();
    m_teamId = teamId;
}

const char* CTeamList::SetLeader(RHXu32 playerId)
{
    const char* name = nullptr;
    for (TeamMemberInfo& member : m_members)
    {
        const bool leads = member.playerId == playerId;
        member.leader = leads ? 1 : 0;
        if (leads && !name)
            name = member.name;
    }
    return name;
}

void CTeamList::ClearLeader()
{
    for (TeamMemberInfo& member : m_members)
        member.leader = 0;
}

Player* CTeamList::GetMemberObject(RHXi32 index)
{
    const TeamMemberInfo* member = GetMember(index);
    return member ? FindRegisteredPlayer(member->playerId) : nullptr;
}

void CTeamList::ClearObjects()
{
    for (TeamMemberInfo& member : m_members)
        member.SetObject(nullptr);
}

void CTeamList::ClearObjects(RHXu32 playerId)
{
    for (TeamMemberInfo& member : m_members)
        if (member.playerId == playerId)
            member.SetObject(nullptr);
}

// ---- The player registry ----

void RegisterPlayer(Player* player)
{
    GetClientGameplayState().AddGhostPlayer(player);
}

void UnregisterPlayer(Player* player)
{
    if (!player)
        return;
    GetClientGameplayState().RemoveGhostPlayer(player);
    // The records must not keep the object of a player the client no longer has in view.
    g_TeamList.ClearObjects(player->m_playerId);
}

void ResetPlayerRegistry()
{
    g_TeamList.ClearObjects();
    GetClientGameplayState().ClearGhostPlayers();
}

Player* FindRegisteredPlayer(RHXu32 playerId)
{
    return GetClientGameplayState().FindPlayer(playerId);
}

bool SendTeamSwitch(bool on)
{
    auto* event = new CClientGamePlayEvent(kTeamSwitchRequest);
    event->SetShortArgs(2, kTeamSwitchKind, on ? 1 : 0);
    return PostClientGamePlayEvent(event);
}
