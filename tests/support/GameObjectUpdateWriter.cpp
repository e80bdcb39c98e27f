// GameObjectUpdateWriter: the server side of game object ghost updates, field by field.
#include "GameObjectUpdateWriter.h"

#include <bit>

#include "Network/PacketStream.h"

namespace
{
void WriteRaw(CPacketStream& stream, RHXf32 f)
{
    stream.WriteInt(std::bit_cast<RHXu32>(f), 32);
}
} // namespace

void GameObjectUpdate::Write(CPacketStream& s) const
{
    if (s.WriteFlag(dataBlock.has_value()))
        s.WriteString(dataBlock->c_str(), 32);
    if (s.WriteFlag(motion.has_value()))
    {
        s.WriteTransform(motion->transform);
        WriteRaw(s, motion->velocity.x);
        WriteRaw(s, motion->velocity.y);
        WriteRaw(s, motion->velocity.z);
    }
    if (s.WriteFlag(identity.has_value()))
    {
        // Long names are written whole so that tests can send what the reader must refuse.
        s.WriteString(identity->name.c_str(), 255);
        s.WriteInt(identity->level, 16);
        s.WriteInt(identity->legionId, 32);
        s.WriteInt(identity->legionRank, 3);
        s.WriteString(identity->faction.c_str(), 255);
        WriteRaw(s, identity->verticalScale);
    }
    if (s.WriteFlag(vitals.has_value()))
    {
        s.WriteFlag(vitals->dead);
        s.WriteFlag(vitals->deadState);
        s.WriteFlag(vitals->alive);
        s.WriteFlag(vitals->inBattle);
        for (RHXi32 v : vitals->values)
            s.WriteSignedInt(v, 32);
    }
    if (s.WriteFlag(state.has_value()))
    {
        s.WriteInt(state->word, 32);
        s.WriteSignedInt(state->movement, 32);
    }
    if (s.WriteFlag(statuses.has_value()))
    {
        s.WriteInt(static_cast<RHXu32>(statuses->size()), 6);
        for (const Status& status : *statuses)
        {
            s.WriteInt(status.id, 16);
            s.WriteInt(status.remainingMs, 32);
        }
    }
    if (s.WriteFlag(damage.has_value()))
        for (RHXi32 v : *damage)
            s.WriteSignedInt(v, 32);
    if (cast)
        WriteCast(s, *cast);
    else
        s.WriteFlag(false);
    if (monster)
    {
        s.WriteInt(monster->state, 4);
        s.WriteFlag(monster->dead);
        s.WriteFlag(monster->lootOwner);
        s.WriteInt(monster->camp, 8);
    }
    if (body)
    {
        s.WriteFlag(body->flag);
        s.WriteInt(body->owner, 32);
    }
}

std::vector<RHXu8> GameObjectUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(2048, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}

void GameObjectUpdate::WriteCast(CPacketStream& s, const Cast& cast)
{
    s.WriteFlag(true);
    s.WriteInt(cast.spellId, 16);
    for (const Ref* ref : {&cast.caster, &cast.target})
    {
        if (!s.WriteFlag(ref->control) && !s.WriteFlag(ref->index < 0))
            s.WriteInt(static_cast<RHXu32>(ref->index), 14);
        for (RHXf32 element : ref->transform.m)
            WriteRaw(s, element);
        WriteRaw(s, ref->value);
    }
    s.WriteInt(cast.castMs, 20);
    s.WriteInt(cast.channelMs, 20);
    s.WriteInt(static_cast<RHXu32>(cast.state), 2);
    s.WriteFlag(cast.launched);
}
