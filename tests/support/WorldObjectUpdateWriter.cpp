// WorldObjectUpdateWriter: the server side of the world objects' ghost updates, field by field.
#include "WorldObjectUpdateWriter.h"

#include <bit>

#include "Network/PacketStream.h"

namespace
{
void WriteRaw(CPacketStream& s, RHXf32 f)
{
    s.WriteInt(std::bit_cast<RHXu32>(f), 32);
}

void WritePlacement(CPacketStream& s, const PlacementPart& p)
{
    s.WriteTransform(p.transform);
    WriteRaw(s, p.scale.x);
    WriteRaw(s, p.scale.y);
    WriteRaw(s, p.scale.z);
}

template <class Update> std::vector<RHXu8> BytesOf(const Update& update)
{
    std::vector<RHXu8> bytes(2048, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    update.Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
} // namespace

void MissionAreaUpdate::Write(CPacketStream& s) const
{
    if (!s.WriteFlag(area.has_value()))
        return;
    for (RHXi32 v : {area->x, area->y, area->width, area->height})
        s.WriteInt(static_cast<RHXu32>(v), 32);
    WriteRaw(s, area->flightCeiling);
    WriteRaw(s, area->flightCeilingRange);
}

std::vector<RHXu8> MissionAreaUpdate::Bytes() const
{
    return BytesOf(*this);
}

void PathMarkerUpdate::Write(CPacketStream& s) const
{
    WriteRaw(s, position.x);
    WriteRaw(s, position.y);
    WriteRaw(s, position.z);
}

std::vector<RHXu8> PathMarkerUpdate::Bytes() const
{
    return BytesOf(*this);
}

void SpawnCircleUpdate::Write(CPacketStream& s) const
{
    if (!s.WriteFlag(circle.has_value()))
        return;
    s.WriteTransform(circle->transform);
    s.WriteFlag(circle->drawRadiusCircle);
    for (RHXu32 v : {circle->radiusX, circle->radiusY, circle->spawnHeight})
        s.WriteInt(v & 0x3FFu, 10);
}

std::vector<RHXu8> SpawnCircleUpdate::Bytes() const
{
    return BytesOf(*this);
}

void MissionMarkerUpdate::WritePart(CPacketStream& s) const
{
    if (s.WriteFlag(placement.has_value()))
        WritePlacement(s, *placement);
    if (kind == WayPoint)
    {
        if (s.WriteFlag(name.has_value()))
            s.WriteString(name->c_str(), 255);
        if (s.WriteFlag(team.has_value()))
            s.WriteInt(*team, 32);
        if (s.WriteFlag(hidden.has_value()))
            s.WriteFlag(*hidden);
    }
    else if (kind == SpawnSphere && s.WriteFlag(sphere.has_value()))
        for (std::size_t i = 0; i < 4; ++i)
            WriteRaw(s, i < sphere->size() ? (*sphere)[i] : 0.0f);
}

void MissionMarkerUpdate::Write(CPacketStream& s) const
{
    base.Write(s);
    WritePart(s);
}

std::vector<RHXu8> MissionMarkerUpdate::Bytes() const
{
    return BytesOf(*this);
}

void StaticGameObjectUpdate::WritePart(CPacketStream& s) const
{
    if (s.WriteFlag(placement.has_value()))
        WritePlacement(s, *placement);
}

void StaticGameObjectUpdate::Write(CPacketStream& s) const
{
    base.Write(s);
    WritePart(s);
}

std::vector<RHXu8> StaticGameObjectUpdate::Bytes() const
{
    return BytesOf(*this);
}

void DynamicObjectUpdate::WritePart(CPacketStream& s) const
{
    if (s.WriteFlag(travel.has_value()))
    {
        s.WriteInt(travel->travelTime, 32);
        s.WriteInt(travel->motionState, 32);
    }
    if (s.WriteFlag(placement.has_value()))
    {
        WritePlacement(s, placement->placement);
        s.WriteInt(placement->travelTime, 32);
    }
    if (s.WriteFlag(motion.has_value()))
    {
        s.WriteInt(motion->motionState, 32);
        if (motion->motionState == 2)
        {
            WriteRaw(s, motion->transitionTime);
            s.WriteInt(static_cast<RHXu32>(motion->pathIndex), 32);
        }
        s.WriteInt(motion->travelTime, 32);
    }
    if (s.WriteFlag(sync.has_value()))
        s.WriteInt(*sync, 32);
}

void DynamicObjectUpdate::Write(CPacketStream& s) const
{
    base.Write(s);
    WritePart(s);
}

std::vector<RHXu8> DynamicObjectUpdate::Bytes() const
{
    return BytesOf(*this);
}
