// PlayerUpdateWriter: the server side of the player's ghost update and control state.
#include "PlayerUpdateWriter.h"

#include <bit>

#include "Network/PacketStream.h"

namespace
{
void WriteRaw(CPacketStream& stream, RHXf32 f)
{
    stream.WriteInt(std::bit_cast<RHXu32>(f), 32);
}
} // namespace

void PlayerUpdate::Write(CPacketStream& s) const
{
    object.Write(s);
    if (s.WriteFlag(look.has_value()))
    {
        s.WriteInt(look->playerId, 32);
        for (RHXu8 v : {look->characterNumber, look->sex, look->bodyType, look->hair, look->hairSkin, look->face,
                        look->faceSkin, look->mechModel, look->mechSkin})
            s.WriteInt(v, 8);
    }
    if (s.WriteFlag(options.has_value()))
    {
        s.WriteInt(options->optionWord, 32);
        s.WriteInt(options->pkFlags, 8);
        s.WriteInt(options->privilege, 8);
        s.WriteInt(options->teamRole, 8);
        s.WriteInt(options->teamId, 32);
        s.WriteInt(options->currentTitle, 16);
        s.WriteInt(options->stance, 3);
        s.WriteInt(options->actionRow, 8);
        WriteRaw(s, options->yaw);
    }
    if (s.WriteFlag(combatResults))
        WriteCombatList(s, combat);
    if (s.WriteFlag(cityWar))
        WriteCityWar(s, war);
    s.WriteFlag(equipmentCheck);
    s.WriteFlag(endTrade);
}

void PlayerUpdate::WriteCityWar(CPacketStream& s, const CityWar& war)
{
    s.WriteInt(war.phase, 3);
    s.WriteInt(war.remainingSeconds, 13);
    if (war.phase == 0)
        s.WriteInt(war.phaseZeroValue, 32);
    if (s.WriteFlag(war.names))
    {
        s.WriteString(war.cityName);
        for (int i = 0; i < 6; ++i)
        {
            s.WriteInt(war.legionIds[i], 32);
            s.WriteString(war.legionNames[i]);
        }
    }
    s.WriteFlag(war.withdraw);
}

std::vector<RHXu8> PlayerUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(2048, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}

void WritePlayerControlState(CPacketStream& s, const CMatrixF& transform, const CPoint3F& velocity)
{
    s.WriteTransform(transform);
    WriteRaw(s, velocity.x);
    WriteRaw(s, velocity.y);
    WriteRaw(s, velocity.z);
}

void PlayerUpdate::WriteCombatList(CPacketStream& s, const std::vector<CombatEntry>& entries)
{
    s.WriteInt(static_cast<RHXu32>(entries.size()) & 0xf, 4);
    const auto signed16 = [&s](RHXi32 value)
    {
        s.WriteFlag(value < 0);
        s.WriteInt(static_cast<RHXu32>(value < 0 ? -value : value), 15);
    };
    for (std::size_t i = 0; i < (entries.size() & 0xf); ++i)
    {
        const CombatEntry& e = entries[i];
        s.WriteInt(e.kind, 4);
        s.WriteInt(e.source, 14);
        s.WriteInt(e.target, 14);
        s.WriteInt(e.attackType, 4);
        signed16(e.hp);
        signed16(e.es);
        s.WriteInt(e.spellId, 16);
        s.WriteInt(e.itemId, 16);
    }
}
