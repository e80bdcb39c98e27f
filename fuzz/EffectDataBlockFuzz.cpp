// Fuzz target: an explosion, debris or splash datablock (the first byte chooses) read from the bit
// stream, its ids resolved against an empty object registry (every reference stays empty), written
// again and read back; the key arrays and strings must stay whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Effects/Debris.h"
#include "Graphics/Effects/Explosion.h"
#include "Graphics/Effects/Splash.h"
#include "Network/PacketStream.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

template <typename T> void ReadTwice(std::vector<std::uint8_t>& bytes, void (*check)(const T&, const T&))
{
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
    T first;
    first.Unpack(in);
    std::vector<std::uint8_t> again(4096);
    CPacketStream out(again.data(), static_cast<RHXi32>(again.size()));
    first.Pack(out);
    Require(!out.GetError());
    CPacketStream back(again.data(), static_cast<RHXi32>(again.size()));
    T second;
    second.Unpack(back);
    check(first, second);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 3)
    {
    case 0:
        ReadTwice<ExplosionData>(bytes, [](const ExplosionData& a, const ExplosionData& b) {
            Require(a.explosionShape && std::strcmp(a.explosionShape, b.explosionShape) == 0);
            Require(a.PackedKeyCount() <= ExplosionData::kKeys);
            Require(a.debrisNum == b.debrisNum && a.particleEmitterId == b.particleEmitterId);
            for (RHXu32 i = 0; i < ExplosionData::kSubExplosions; ++i)
                Require(a.explosionIds[i] == b.explosionIds[i]);
        });
        break;
    case 1:
        ReadTwice<DebrisData>(bytes, [](const DebrisData& a, const DebrisData& b) {
            Require(a.shapeName && a.texture && std::strcmp(a.shapeName, b.shapeName) == 0);
            Require(a.numBounces == b.numBounces && a.explosionId == b.explosionId);
        });
        break;
    default:
        ReadTwice<SplashData>(bytes, [](const SplashData& a, const SplashData& b) {
            Require(a.textureName[0] && a.textureName[1] && std::strcmp(a.textureName[1], b.textureName[1]) == 0);
            Require(a.numSegments == b.numSegments && a.explosionId == b.explosionId);
        });
        break;
    }
    return 0;
}
