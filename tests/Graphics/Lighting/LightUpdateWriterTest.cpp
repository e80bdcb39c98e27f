// The stand-in map server's light updates against hand-worked bits and the client's own readers
// and writers: a placed light object's update, and the sun flare's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/Lighting/LightObject.h"
#include "Graphics/Lighting/SunLight.h"
#include "LightUpdateWriter.h"
#include "LightingTestObjects.h"
#include "Math/Matrix.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using Bytes = std::vector<RHXu8>;

// Bits as they appear in the stream (first written first), packed least significant first.
Bytes Pack(const std::string& bits)
{
    Bytes bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

std::string Bits(RHXu32 v, int width)
{
    std::string s;
    for (int i = 0; i < width; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

template <class Update> Bytes Written(const Update& update)
{
    Bytes bytes(1024, 0);
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    update.Write(out);
    bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return bytes;
}

Bytes Packed(CNetObject& object, RHXu32 mask)
{
    Bytes bytes(1024, 0);
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    RHXu32 remaining2 = 0;
    object.PackUpdate(nullptr, mask, 0, &out, remaining2);
    bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return bytes;
}

void Read(CNetObject& object, Bytes bytes)
{
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    object.UnpackUpdate(nullptr, &in);
}

class LightUpdateWriterTest : public ::testing::Test
{
  protected:
    void SetUp() override { CNetConn::GetLastErrorBuffer()[0] = '\0'; }
    LightingEnvironment env;
};
} // namespace

TEST_F(LightUpdateWriterTest, aPlacedLightsUpdateHasTheHandWorkedBitsAndTheClientWritesTheSame)
{
    LightObjectUpdate update;
    update.attached = std::optional<CPoint3F>{};
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, CPoint3F{13.0f, 19.0f, 2.5f});
    update.transform = at;
    // no datablock | attached group, not attached | state: x, y, z (raw floats), the rotation's
    // x, y, z (0) and the sign of w (0), enable byte 1, flare scale 1.0
    const std::string golden = "0" + std::string("10") + "1" + Bits(0x41500000, 32) + Bits(0x41980000, 32) +
                               Bits(0x40200000, 32) + std::string(96, '0') + "0" + Bits(1, 8) + Bits(0x3F800000, 32);
    ASSERT_EQ(Written(update), Pack(golden));

    qlLightObject light;
    light.SetNetFlags(light.GetNetFlags() | CNetObject::IsGhost);
    Read(light, Pack(golden));
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(light.GetWorldPosition().y, 19.0f);
    EXPECT_EQ(Packed(light, CDynamicLight::kStateMask | CDynamicLight::kAttachedMask), Pack(golden));
}

TEST_F(LightUpdateWriterTest, theSunFlaresUpdateReadsIntoTheClientsSunAndItWritesTheSameBack)
{
    SunLightUpdate update;
    update.azimuth = 25.0f;
    update.elevation = 40.0f;
    const Bytes written = Written(update);
    CSunLight ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    Read(ghost, written);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_FLOAT_EQ(ghost.GetSunAzimuth(), 25.0f);
    EXPECT_FLOAT_EQ(ghost.GetSunElevation(), 40.0f);
    EXPECT_EQ(Packed(ghost, CSunLight::kStateMask), written);
}
