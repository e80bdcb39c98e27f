// The trigger ghost update writer.
#include "TriggerUpdateWriter.h"

#include "Network/PacketStream.h"

namespace
{
void Word(CPacketStream& stream, RHXu32 value)
{
    stream.Write(sizeof value, &value);
}

void Float(CPacketStream& stream, RHXf32 value)
{
    stream.Write(sizeof value, &value);
}
} // namespace

void TriggerUpdate::SetBox(const RHXf32 min[3], const RHXf32 max[3])
{
    const RHXf32 x0 = min[0], y0 = min[1], z0 = min[2], x1 = max[0], y1 = max[1], z1 = max[2];
    // o, o+a, o+b, o+c, o+a+b, o+a+c, o+b+c, o+a+b+c with a along x, b along y, c along z.
    points = {{x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}, {x0, y0, z1},
              {x1, y1, z0}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
    // c x a (+y), a x b (+z) and b x c (+x) through the origin; b x a (-z), c x b (-x) and a x c
    // (-y) through the far corner.
    planes = {{0, 1, 0, -y0}, {0, 0, 1, -z0}, {1, 0, 0, -x0}, {0, 0, -1, z1}, {-1, 0, 0, x1}, {0, -1, 0, y1}};
    edges = {{{0, 1}, {0, 1}}, {{0, 4}, {1, 5}}, {{0, 3}, {5, 3}}, {{0, 2}, {3, 0}},
             {{3, 2}, {3, 6}}, {{2, 5}, {6, 2}}, {{2, 1}, {2, 0}}, {{4, 1}, {1, 4}},
             {{1, 5}, {4, 2}}, {{4, 5}, {4, 7}}, {{3, 4}, {5, 7}}, {{3, 5}, {7, 6}}};
}

void TriggerUpdate::Write(CPacketStream& stream) const
{
    if (stream.WriteFlag(dataBlock.has_value()))
        stream.WriteString(dataBlock->c_str(), 32);
    stream.WriteTransform(transform);
    for (RHXf32 s : scale)
        Float(stream, s);
    Word(stream, static_cast<RHXu32>(points.size()));
    for (const auto& p : points)
        for (RHXf32 v : p)
            Float(stream, v);
    Word(stream, static_cast<RHXu32>(planes.size()));
    for (const auto& p : planes)
        for (RHXf32 v : p)
            Float(stream, v);
    Word(stream, static_cast<RHXu32>(edges.size()));
    for (const Edge& e : edges)
        for (RHXu32 v : {e.face[0], e.face[1], e.vertex[0], e.vertex[1]})
            Word(stream, v);
}
