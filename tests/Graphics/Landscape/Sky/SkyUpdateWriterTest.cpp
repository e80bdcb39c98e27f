// The stand-in server's sky and sun writers against bytes worked out by hand from the layout, and
// what the client's objects make of them.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "SkyFixtures.h"
#include "SkyUpdateWriter.h"

namespace
{
std::vector<RHXu8> Pack(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

std::string Bits(RHXu32 v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

std::string F(RHXf32 f)
{
    return Bits(std::bit_cast<RHXu32>(f), 32);
}

// The empty string: no Huffman coding (0) and length 0 in 8 bits.
const std::string kEmpty = "0" + std::string(8, '0');
} // namespace

TEST_F(SkyTest, theSkyWriterLaysOutTheInitialPartBitByBit)
{
    SkyUpdate update;
    update.initial = SkyUpdate::Initial{};
    update.initial->useDaylightCycle = true;
    update.initial->cloudHeight[1] = 0.25f;
    std::string bits = "1" + kEmpty + F(0.5f) + F(0.5f) + F(0.5f) + Bits(0, 32) + Bits(1, 8) + Bits(0, 8) +
                       F(0.0f) + F(1.0f) + F(0.0f) + Bits(0, 8) + "0" + Bits(1, 8) + Bits(96000, 32) + F(1.5f) +
                       F(0.0f);
    const RHXf32 speeds[3] = {0.0001f, 0.0002f, 0.0003f};
    for (int layer = 0; layer < 3; ++layer)
        bits += kEmpty + F(layer == 1 ? 0.25f : 0.0f) + F(speeds[layer]);
    bits += F(1.0f) + F(0.0f) + F(0.0f) + Bits(0xFFFFFFFFu, 32) + "0";
    bits += "0000000";
    EXPECT_EQ(update.Bytes(), Pack(bits));

    CSkyObject* ghost = GhostSky(update.Bytes());
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->UseDaylightCycle());
    EXPECT_EQ(ghost->NumFogVolumes(), 0u);
    EXPECT_EQ(ghost->CloudLayers()[1].ringHeights[0], 0.25f);

    SkyUpdate distances;
    distances.distances = std::make_pair(300.0f, 120.0f);
    EXPECT_EQ(distances.Bytes(), Pack("0" "0" "0" "1" + F(300.0f) + F(120.0f) + "0000"));
    Read(*ghost, distances.Bytes());
    EXPECT_FLOAT_EQ(gClientSceneGraph->GetVisibleDistance(), 300.0f);
    EXPECT_FLOAT_EQ(gClientSceneGraph->GetFogDistance(), 120.0f);
}

TEST_F(SkyTest, theSunWriterSendsTheFlagAndElevenFloatsAsTheClientsSunDoes)
{
    SunUpdate update;
    update.colour[0] = 0.9f;
    std::string bits = "1";
    for (RHXf32 f : {0.0f, 0.707f, -0.707f, 0.9f, 0.7f, 0.7f, 1.0f, 0.3f, 0.3f, 0.3f, 1.0f})
        bits += F(f);
    EXPECT_EQ(update.Bytes(), Pack(bits));
    // The angles give the direction the client's server-side sun packs.
    CSunObject sun;
    sun.SetAngles(400.0f, 30.0f);
    std::vector<RHXu8> buffer(64, 0);
    CPacketStream out(buffer.data(), 64);
    RHXu32 remaining = 0;
    sun.PackUpdate(nullptr, CSunObject::kInitialMask, 0, &out, remaining);
    SunUpdate angled;
    angled.FromAngles(400.0f, 30.0f);
    const CPoint3F& sent = sun.sunLight.direction;
    EXPECT_NEAR(angled.direction[0], sent.x, 1e-5f);
    EXPECT_NEAR(angled.direction[1], sent.y, 1e-5f);
    EXPECT_NEAR(angled.direction[2], sent.z, 1e-5f);
}
