// The 10-byte lightmap texgen record: golden decodings, refusals and the writer's table search.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "InteriorFixture.h"

namespace
{
std::vector<std::uint8_t> Record(std::uint16_t encoding, float s, float t)
{
    InteriorTest::Bytes b;
    b.u16(encoding);
    b.f32(s);
    b.f32(t);
    return b.data;
}

bool Decode(std::vector<std::uint8_t> bytes, CPlaneF& s, CPlaneF& t)
{
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    return Interior::readLMapTG(stream, s, t);
}

void ExpectPlane(const CPlaneF& p, float x, float y, float z, float d)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
    EXPECT_EQ(p.d, d);
}

std::vector<std::uint8_t> Encode(const CPlaneF& s, const CPlaneF& t, bool& ok)
{
    std::vector<std::uint8_t> buffer(32);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
    ok = Interior::writeLMapTG(stream, s, t);
    buffer.resize(stream.GetPosition());
    return buffer;
}
} // namespace

TEST(LightmapTexGen, goldenEncodingsDecodeToTheirPlanes)
{
    CPlaneF s, t;
    ASSERT_TRUE(Decode(Record(0x0000, 0.25f, 0.5f), s, t));
    ExpectPlane(s, 1, 0, 0, 0.25f);
    ExpectPlane(t, 0, 1, 0, 0.5f);
    // Code 4 (s on z, t on x), s exponent 2, t exponent 3.
    ASSERT_TRUE(Decode(Record(0x8083, -3.0f, 7.0f), s, t));
    ExpectPlane(s, 0, 0, 0.25f, -3.0f);
    ExpectPlane(t, 0.125f, 0, 0, 7.0f);
}

TEST(LightmapTexGen, exponentsAbove31DecodeAsExactPowers)
{
    CPlaneF s, t;
    ASSERT_TRUE(Decode(Record(std::uint16_t((40 << 6) | 63), 0, 0), s, t));
    EXPECT_EQ(s.x, std::ldexp(1.0f, -40));
    EXPECT_EQ(t.y, std::ldexp(1.0f, -63));
}

TEST(LightmapTexGen, axisCodesSixAndSevenAreRefusedWithoutEndingTheProcess)
{
    for (std::uint16_t encoding : {std::uint16_t(0xC000), std::uint16_t(0xE083)})
    {
        ConsoleCapture console;
        CPlaneF s, t;
        EXPECT_FALSE(Decode(Record(encoding, 0, 0), s, t));
        EXPECT_TRUE(console.Contains("Invalid st coord encoding in Interior::readLMapTG"));
    }
}

TEST(LightmapTexGen, shortRecordFails)
{
    std::vector<std::uint8_t> bytes = Record(0, 1, 2);
    bytes.pop_back();
    CPlaneF s, t;
    EXPECT_FALSE(Decode(bytes, s, t));
}

TEST(LightmapTexGen, writerWritesTheGoldenEncoding)
{
    bool ok = false;
    const auto bytes = Encode(CPlaneF{0, 0, 0.25f, -3}, CPlaneF{0.125f, 0, 0, 7}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(bytes, Record(0x8083, -3.0f, 7.0f));
}

TEST(LightmapTexGen, everyAxisPairAndPowerRoundTrips)
{
    const int pairs[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
    for (const auto& pair : pairs)
        for (int n : {0, 1, 7, 31, 40, 63})
        {
            CPlaneF s{0, 0, 0, 1.5f}, t{0, 0, 0, -2.5f};
            (&s.x)[pair[0]] = std::ldexp(1.0f, -n);
            (&t.x)[pair[1]] = std::ldexp(1.0f, -(63 - n));
            bool ok = false;
            const auto bytes = Encode(s, t, ok);
            ASSERT_TRUE(ok) << pair[0] << pair[1] << " " << n;
            CPlaneF s2, t2;
            ASSERT_TRUE(Decode(bytes, s2, t2));
            EXPECT_EQ(std::memcmp(&s, &s2, sizeof s), 0) << n;
            EXPECT_EQ(std::memcmp(&t, &t2, sizeof t), 0) << n;
        }
}

TEST(LightmapTexGen, writerRefusesWhatItCannotExpress)
{
    struct Case
    {
        CPlaneF s, t;
        const char* message;
    };
    const Case cases[] = {
        {{0.3f, 0, 0, 0}, {0, 1, 0, 0}, "Not a power of 2?  Something wrong"},
        {{1, 0, 0, 0}, {0, 0, 4, 0}, "Not a power of 2?  Something wrong"}, // scale rounds to 0
        {{1, 0, 0, 0}, {0, -1, 0, 0}, "Not a power of 2?  Something wrong"},
        {{1, 0, 0, 0}, {0.5f, 0, 0, 0}, "no axis code"}, // same axis
        {{0, 0, 0, 0}, {0, 1, 0, 0}, "no axis code"},    // no component
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        bool ok = true;
        const auto bytes = Encode(c.s, c.t, ok);
        EXPECT_FALSE(ok) << c.message;
        EXPECT_TRUE(bytes.empty());
        EXPECT_TRUE(console.Contains(c.message)) << c.message;
    }
}
