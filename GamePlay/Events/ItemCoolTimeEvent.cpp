// The item cool-down event.
#include "GamePlay/Events/ItemCoolTimeEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ItemCoolTimeEvent, kEventDirectionServerToClient);

void ItemCoolTimeEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    CoolTimeFields times;
    if (!ReadCoolTimeFields(*stream, Player::kItemCoolDownGroups, "ItemCoolTimeEvent", times) || !times.present)
        return;
    const RHXu32 now = Player::Now();
    if (times.all)
    {
        for (RHXi32 i = 0; i < Player::kItemCoolDownGroups; ++i)
        {
            m_group = i;
            m_duration = times.durations[static_cast<std::size_t>(i)];
            player->m_itemCoolDowns[i] = {m_duration, now};
        }
        return;
    }
    m_group = times.group;
    m_duration = times.duration;
    if (m_group < Player::kItemCoolDownGroups)
        player->m_itemCoolDowns[m_group] = {m_duration, now};
}
