// The skill cool-down event.
#include "GamePlay/Events/SkillCoolTimeEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(SkillCoolTimeEvent, kEventDirectionServerToClient);

void SkillCoolTimeEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    CoolTimeFields times;
    if (!ReadCoolTimeFields(*stream, Player::kSkillCoolDownGroups, "SkillCoolTimeEvent", times) || !times.present)
        return;
    const RHXu32 now = Player::Now();
    if (times.all)
    {
        for (RHXi32 i = 0; i < Player::kSkillCoolDownGroups; ++i)
        {
            m_group = i;
            m_duration = times.durations[static_cast<std::size_t>(i)];
            Player::CoolDown& group = player->m_skillCoolDowns[i];
            if (group.lengthMs <= kRestartLimitMs)
                group.startMs = now;
            group.lengthMs = m_duration;
        }
        return;
    }
    m_group = times.group;
    m_duration = times.duration;
    if (m_group < Player::kSkillCoolDownGroups)
        player->m_skillCoolDowns[m_group] = {m_duration, now};
}
