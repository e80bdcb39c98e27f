// The equipped-skills event.
#include "GamePlay/Events/EquipSkillEvent.h"

#include <vector>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(EquipSkillEvent, kEventDirectionServerToClient);

void EquipSkillEvent::Read(CPacketStream& stream, Player* player)
{
    if (!stream.ReadFlag())
        return;
    PlayerSkillList* list = player ? &player->GetSkillList() : nullptr;
    if (stream.ReadFlag())
    {
        const auto id = static_cast<RHXi32>(stream.ReadInt(kIdBits));
        if (list)
            list->RemoveEquippedId(id);
        return;
    }
    const bool clear = stream.ReadFlag();
    const RHXu32 count = stream.ReadInt(kCountBits);
    std::vector<RHXi32> ids;
    for (RHXu32 i = 0; i < count && !stream.GetError(); ++i)
        ids.push_back(static_cast<RHXi32>(stream.ReadInt(kIdBits)));
    if (!list)
        return;
    if (clear)
        list->ClearEquippedIds();
    for (const RHXi32 id : ids)
        list->AddEquippedId(id);
}

void EquipSkillEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in EquipSkillEvent::Unpack()");
        return;
    }
    Read(*stream, GetEventPlayer(connection));
}
