// Fuzz target: a decal datablock read from the bit stream, checked by its preload (which looks
// nothing up: the preload flag is not sent), written again and read back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Effects/DecalData.h"
#include "Network/PacketStream.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    std::vector<std::uint8_t> bytes(data, data + size);
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
    CDecalData decal;
    decal.Unpack(in);
    Require(decal.m_textureName && decal.m_animatedImageName);
    Require(!decal.m_preload);
    char error[256];
    decal.PreLoad(false, error, sizeof error);
    Require(decal.m_width >= 0.0f || decal.m_width != decal.m_width);
    Require(decal.m_height >= 0.0f || decal.m_height != decal.m_height);

    std::vector<std::uint8_t> again(1024);
    CPacketStream out(again.data(), static_cast<RHXi32>(again.size()));
    decal.Pack(out);
    CPacketStream back(again.data(), static_cast<RHXi32>(again.size()));
    CDecalData copy;
    copy.Unpack(back);
    Require(SameFloat(copy.m_width, decal.m_width) && SameFloat(copy.m_height, decal.m_height));
    Require(std::strcmp(copy.m_textureName, decal.m_textureName) == 0);
    Require(std::strcmp(copy.m_animatedImageName, decal.m_animatedImageName) == 0);
    Require(copy.m_canRotate == decal.m_canRotate);
    return 0;
}
