// The player's legion member-list lookups.
#include <cstring>

#include "GamePlay/GameObjects/Player.h"

namespace
{
const Player::LegionMember* FindLegionMember(const std::vector<Player::LegionMember>& members, const char* name)
{
    if (!name)
        return nullptr;
    for (const Player::LegionMember& member : members)
        if (std::strncmp(member.name, name, sizeof member.name) == 0 && std::strlen(name) < sizeof member.name)
            return &member;
    return nullptr;
}
} // namespace

RHXu8 Player::GetLegionMemberJob(const char* name) const
{
    const LegionMember* member = FindLegionMember(m_legionMembers, name);
    return member ? member->job : 0;
}

RHXu32 Player::GetLegionMemberId(const char* name) const
{
    const LegionMember* member = FindLegionMember(m_legionMembers, name);
    return member ? member->memberId : 0;
}

bool Player::IsLegionMemberOnline(const char* name) const
{
    const LegionMember* member = FindLegionMember(m_legionMembers, name);
    return member && member->online;
}
