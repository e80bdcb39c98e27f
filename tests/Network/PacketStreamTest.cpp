// Bit stream: golden bits of every encoding, limits and the error flag, round trips, prefix reuse
// and its malformed forms, non-finite transforms, the global streams and the growing stream.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Math/Quaternion.h"
#include "Network/PacketStream.h"
#include "Network/SocketLayer.h"

namespace
{
using Bytes = std::vector<RHXu8>;

// A golden case: what a write on a zeroed buffer must produce, bit for bit, and a check of what
// reading those bytes back gives.
struct GoldenCase
{
    const char* name;
    std::function<void(CPacketStream&)> write;
    Bytes bytes;
    RHXi32 bits;
    std::function<void(CPacketStream&)> read;
};

// Eight characters whose codes are 8 bits each: 64 bits, not fewer than 8n, so they go raw.
constexpr const char* kRawEight = "22222222";

std::vector<GoldenCase> GoldenCases()
{
    return {
        {"threeBitsOfFiveAtPositionSix",
         [](CPacketStream& s)
         {
             s.SetBitPosition(6);
             s.WriteInt(5, 3);
         },
         {0x40, 0x01},
         9,
         [](CPacketStream& s)
         {
             s.SetBitPosition(6);
             EXPECT_EQ(s.ReadInt(3), 5u);
         }},
        {"int32IsLittleEndian",
         [](CPacketStream& s) { s.WriteInt(0x12345678u, 32); },
         {0x78, 0x56, 0x34, 0x12},
         32,
         [](CPacketStream& s) { EXPECT_EQ(s.ReadInt(32), 0x12345678u); }},
        {"int5KeepsFiveBits",
         [](CPacketStream& s) { s.WriteInt(0xFFu, 5); },
         {0x1F},
         5,
         [](CPacketStream& s) { EXPECT_EQ(s.ReadInt(5), 31u); }},
        {"floatOneIs255",
         [](CPacketStream& s) { s.WriteFloat(1.0f, 8); },
         {0xFF},
         8,
         [](CPacketStream& s) { EXPECT_EQ(s.ReadFloat(8), 1.0f); }},
        {"floatHalfIs127",
         [](CPacketStream& s) { s.WriteFloat(0.5f, 8); },
         {0x7F},
         8,
         [](CPacketStream& s) { EXPECT_EQ(s.ReadFloat(8), 127.0f / 255.0f); }},
        {"signedFloatZeroIs127",
         [](CPacketStream& s) { s.WriteSignedFloat(0.0f, 8); },
         {0x7F},
         8,
         [](CPacketStream& s) { EXPECT_EQ(s.ReadSignedFloat(8), 2.0f * 127.0f / 255.0f - 1.0f); }},
        {"signedIntMinusFiveIsFlagThenFive",
         [](CPacketStream& s) { s.WriteSignedInt(-5, 8); },
         {0x0B},
         8,
         [](CPacketStream& s) { EXPECT_EQ(s.ReadSignedInt(8), -5); }},
        // flag 1, 3 in 8 bits, a 1001, b 1101110, c 00011
        {"abcIsCoded",
         [](CPacketStream& s) { s.WriteString("abc"); },
         {0x07, 0x72, 0x87, 0x01},
         25,
         [](CPacketStream& s)
         {
             char text[256];
             EXPECT_TRUE(s.ReadString(text));
             EXPECT_STREQ(text, "abc");
         }},
        // flag 0, 8 in 8 bits, eight raw 0x32
        {"eightCharactersOf64CodeBitsGoRaw",
         [](CPacketStream& s) { s.WriteString(kRawEight); },
         {0x10, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x00},
         73,
         [](CPacketStream& s)
         {
             char text[256];
             EXPECT_TRUE(s.ReadString(text));
             EXPECT_STREQ(text, kRawEight);
         }},
        {"nullTextIsEmpty",
         [](CPacketStream& s) { s.WriteString(nullptr); },
         {0x00, 0x00},
         9,
         [](CPacketStream& s)
         {
             char text[256] = "x";
             EXPECT_TRUE(s.ReadString(text));
             EXPECT_STREQ(text, "");
         }},
        // phi 0 as 255 in 9 bits, theta 1 as 255 in 8 bits
        {"unitVectorPlusZ",
         [](CPacketStream& s) {
             s.WriteUnitVector({0.0f, 0.0f, 1.0f}, 8);
         },
         {0xFF, 0xFE, 0x01},
         17,
         [](CPacketStream& s)
         {
             CPoint3F v;
             s.ReadUnitVector(v, 8);
             EXPECT_NEAR(v.x, 0.0f, 1e-6f);
             EXPECT_NEAR(v.y, 0.0f, 1e-6f);
             EXPECT_NEAR(v.z, 1.0f, 1e-6f);
         }},
        // class 1 in 2 bits, then +40000, -3 and 0 as 18-bit signed integers
        {"packedPosition40000IsClassOne",
         [](CPacketStream& s)
         {
             s.SetCompressionPoint({0.0f, 0.0f, 0.0f});
             s.WritePackedPosition({40000.0f, -3.0f, 0.5f}, 1.0f);
         },
         {0x01, 0xE2, 0x74, 0x00, 0x00, 0x00, 0x00},
         56,
         [](CPacketStream& s)
         {
             s.SetCompressionPoint({0.0f, 0.0f, 0.0f});
             CPoint3F p;
             s.ReadPackedPosition(p, 1.0f);
             EXPECT_EQ(p.x, 40000.0f);
             EXPECT_EQ(p.y, -3.0f);
             EXPECT_EQ(p.z, 0.0f);
         }},
        // class 3, then 1.0f, 0.0f, 0.0f as raw floats
        {"packedPositionWithoutPointIsRaw",
         [](CPacketStream& s) {
             s.WritePackedPosition({1.0f, 0.0f, 0.0f}, 1.0f);
         },
         {0x03, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         98,
         [](CPacketStream& s)
         {
             CPoint3F p;
             s.ReadPackedPosition(p, 1.0f);
             EXPECT_EQ(p.x, 1.0f);
             EXPECT_EQ(p.y, 0.0f);
             EXPECT_EQ(p.z, 0.0f);
         }},
    };
}

std::string Hex(const RHXu8* bytes, std::size_t n)
{
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < n; ++i)
    {
        std::snprintf(two, sizeof two, "%02X ", bytes[i]);
        out += two;
    }
    return out;
}
} // namespace

TEST(PacketStreamTest, everyEncodingWritesItsGoldenBitsAndReadsThemBack)
{
    for (const GoldenCase& c : GoldenCases())
    {
        SCOPED_TRACE(c.name);
        RHXu8 buffer[32] = {};
        CPacketStream out(buffer, sizeof buffer);
        c.write(out);
        EXPECT_FALSE(out.GetError());
        EXPECT_EQ(out.GetBitPosition(), c.bits);
        Bytes expected = c.bytes;
        expected.resize(sizeof buffer);
        EXPECT_EQ(Hex(buffer, sizeof buffer), Hex(expected.data(), expected.size()));
        // Read from a buffer that holds exactly the golden bytes, so nothing beyond is touched.
        std::unique_ptr<RHXu8[]> exact(new RHXu8[c.bytes.size()]);
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        CPacketStream in(exact.get(), static_cast<RHXi32>(c.bytes.size()), 0);
        c.read(in);
        EXPECT_FALSE(in.GetError());
        EXPECT_EQ(in.GetBitPosition(), c.bits);
    }
}

TEST(PacketStreamTest, writeKeepsBitsBelowThePositionAndClearsThoseAboveTheLastBit)
{
    RHXu8 buffer[3] = {0xFF, 0xFF, 0xFF};
    CPacketStream s(buffer, sizeof buffer);
    s.SetBitPosition(6);
    s.WriteInt(5, 3);
    EXPECT_EQ(buffer[0], 0x7F); // bits 0-5 kept, bit 6 = 1, bit 7 = 0
    EXPECT_EQ(buffer[1], 0x01); // bit 0 = 1, everything above cleared
    EXPECT_EQ(buffer[2], 0xFF); // untouched
    s.WriteFlag(false);
    EXPECT_EQ(buffer[1], 0x01);
    s.SetBitPosition(8);
    s.WriteFlag(false);
    EXPECT_EQ(buffer[1], 0x00);
}

TEST(PacketStreamTest, readBitsClearsTheBitsBeyondNAndStaysInsideTheBuffer)
{
    // The last byte of an exact heap buffer: an unaligned read that ends there must not look at
    // the next byte (the sanitizer catches it) and must zero the destination bits above n.
    std::unique_ptr<RHXu8[]> data(new RHXu8[2]{0xFF, 0xFF});
    CPacketStream s(data.get(), 2, 0);
    s.SetBitPosition(13);
    RHXu8 out[2] = {0xAA, 0xAA};
    s.readBits(3, out);
    EXPECT_EQ(out[0], 0x07);
    EXPECT_EQ(out[1], 0xAA); // only (n + 7) / 8 bytes are filled
    s.SetBitPosition(3);
    s.readBits(13, out);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0x1F);
    EXPECT_FALSE(s.GetError());
}

TEST(PacketStreamTest, readsPastTheLimitSetTheErrorAndYieldNothing)
{
    RHXu8 data[2] = {0xFF, 0xFF};
    CPacketStream s(data, 2, 0);
    s.SetBitPosition(16);
    EXPECT_FALSE(s.ReadFlag()); // exactly at the limit
    EXPECT_TRUE(s.GetError());
    EXPECT_EQ(s.GetBitPosition(), 16);

    s.SetBuffer(data, 2, 0);
    EXPECT_FALSE(s.GetError()); // only SetBuffer clears it
    s.SetBitPosition(10);
    EXPECT_EQ(s.ReadInt(7), 0u);
    EXPECT_TRUE(s.GetError());
    RHXu8 untouched[2] = {0x5A, 0x5A};
    s.readBits(7, untouched);
    EXPECT_EQ(untouched[0], 0x5A);
    EXPECT_EQ(s.GetBitPosition(), 10);
    // The stream goes on after an error: a read that fits still works.
    EXPECT_EQ(s.ReadInt(6), 0x3Fu);
    EXPECT_EQ(s.ReadSignedFloat(8), 2.0f * 0.0f / 255.0f - 1.0f);
    // A negative position is outside every limit.
    s.SetBitPosition(-3);
    EXPECT_EQ(s.ReadInt(8), 0u);
}

TEST(PacketStreamTest, writesPastTheLimitReportAndWriteNothing)
{
    RHXu8 data[2] = {0x11, 0x22};
    CPacketStream s(data, 2, 1);
    EXPECT_EQ(s.GetWriteLimit(), 8);
    EXPECT_EQ(s.GetReadLimit(), 16);
    ConsoleCapture console;
    s.SetBitPosition(4);
    s.WriteInt(0xF, 5);
    EXPECT_TRUE(s.GetError());
    EXPECT_EQ(s.GetBitPosition(), 4);
    EXPECT_EQ(data[0], 0x11);
    EXPECT_TRUE(console.Contains("writeBits() Out of range write"));
    s.SetBitPosition(8);
    EXPECT_FALSE(s.WriteFlag(true));
    EXPECT_TRUE(console.Contains("WriteFlag() Out of range write"));
    EXPECT_EQ(data[1], 0x22);
    // A write that fits still happens after the error.
    s.SetBitPosition(4);
    s.WriteInt(0xF, 4);
    EXPECT_EQ(data[0], 0xF1);
}

TEST(PacketStreamTest, writeStringReportsWhetherThisStringFitted)
{
    RHXu8 data[4] = {};
    CPacketStream s(data, 4);
    ConsoleCapture console;
    EXPECT_TRUE(s.WriteString("a"));
    EXPECT_FALSE(s.WriteString("a long text that cannot fit"));
    EXPECT_TRUE(s.GetError());
    s.SetBitPosition(0);
    EXPECT_TRUE(s.WriteString("a")); // the earlier error stays, but this one fitted
    EXPECT_TRUE(s.GetError());
}

namespace
{
struct IntCase
{
    RHXu32 value;
    RHXi32 bits;
};

struct SignedCase
{
    RHXi32 value;
    RHXi32 bits;
};
} // namespace

TEST(PacketStreamTest, integersFlagsAndFloatsRoundTripAtEveryAlignment)
{
    const IntCase ints[] = {{1, 1},           {0, 1},           {0x5, 3},        {0xAB, 8},
                            {0x1FF, 9},       {0xBEEF, 16},     {0x12345, 17},   {0xFFFFFF, 24},
                            {0x7FFFFFFF, 31}, {0xFFFFFFFF, 32}, {0x80000001, 32}};
    const SignedCase signeds[] = {{0, 8},      {-1, 2},      {63, 7},       {-63, 7},
                                  {32767, 16}, {-32767, 16}, {-123456, 20}, {std::numeric_limits<RHXi32>::max(), 33}};
    for (RHXi32 start = 0; start < 8; ++start)
    {
        SCOPED_TRACE(start);
        RHXu8 buffer[128] = {};
        CPacketStream out(buffer, sizeof buffer);
        out.SetBitPosition(start);
        for (const IntCase& c : ints)
            out.WriteInt(c.value, c.bits);
        for (const SignedCase& c : signeds)
            out.WriteSignedInt(c.value, c.bits);
        out.WriteFlag(true);
        out.WriteFlag(false);
        out.WriteFloat(0.25f, 10);
        out.WriteSignedFloat(-0.75f, 12);
        out.WriteFloat(0.3f, 32);
        const RHXi32 end = out.GetBitPosition();
        ASSERT_FALSE(out.GetError());

        CPacketStream in(buffer, (end + 7) / 8, 0);
        in.SetBitPosition(start);
        for (const IntCase& c : ints)
            EXPECT_EQ(in.ReadInt(c.bits), c.value) << c.bits;
        for (const SignedCase& c : signeds)
            EXPECT_EQ(in.ReadSignedInt(c.bits), c.value) << c.bits;
        EXPECT_TRUE(in.ReadFlag());
        EXPECT_FALSE(in.ReadFlag());
        EXPECT_NEAR(in.ReadFloat(10), 0.25f, 1.0f / 1023);
        EXPECT_NEAR(in.ReadSignedFloat(12), -0.75f, 2.0f / 4095);
        EXPECT_NEAR(in.ReadFloat(32), 0.3f, 1e-6f);
        EXPECT_EQ(in.GetBitPosition(), end);
        EXPECT_FALSE(in.GetError());
    }
}

TEST(PacketStreamTest, quantisedFloatsOutsideTheirRangeAreClamped)
{
    RHXu8 buffer[8] = {};
    CPacketStream s(buffer, sizeof buffer);
    s.WriteFloat(2.0f, 8);
    s.WriteFloat(-1.0f, 8);
    s.WriteSignedFloat(5.0f, 8);
    s.WriteFloat(std::nanf(""), 8);
    EXPECT_EQ(Hex(buffer, 4), "FF 00 FF 00 ");
}

namespace
{
// A quantised float written at one width: the values of WriteFloat(1.0), WriteFloat(0.5),
// WriteFloat(0.25) and WriteFloat(0), and of WriteSignedFloat(1), (0), (-0.5) and (-1).
struct QuantisedCase
{
    RHXi32 bits;
    RHXu32 one, half, quarter, zero;
};

// Worked by hand: the single-precision product is truncated. Up to 24 bits 2^n - 1 is exact, so
// 0.5 gives 2^(n-1) - 0.5 and 0.25 gives 2^(n-2) - 0.25 before truncation; from 25 bits on the
// float of 2^n - 1 is 2^n, so the products are exactly 2^(n-1) and 2^(n-2), while the top of the
// range is held to the n-bit maximum.
const QuantisedCase kQuantisedCases[] = {
    {1, 0x1, 0x0, 0x0, 0},
    {2, 0x3, 0x1, 0x0, 0},
    {8, 0xFF, 0x7F, 0x3F, 0},
    {16, 0xFFFF, 0x7FFF, 0x3FFF, 0},
    {24, 0xFFFFFF, 0x7FFFFF, 0x3FFFFF, 0},
    {25, 0x1FFFFFF, 0x1000000, 0x800000, 0},
    {28, 0xFFFFFFF, 0x8000000, 0x4000000, 0},
    {31, 0x7FFFFFFF, 0x40000000, 0x20000000, 0},
    {32, 0xFFFFFFFF, 0x80000000, 0x40000000, 0},
};
} // namespace

TEST(PacketStreamTest, quantisedFloatsOfEveryWidthWriteTheTruncatedProduct)
{
    for (const QuantisedCase& c : kQuantisedCases)
    {
        SCOPED_TRACE(c.bits);
        RHXu8 buffer[64] = {};
        CPacketStream out(buffer, sizeof buffer);
        out.WriteFloat(1.0f, c.bits);
        out.WriteFloat(0.5f, c.bits);
        out.WriteFloat(0.25f, c.bits);
        out.WriteFloat(0.0f, c.bits);
        out.WriteSignedFloat(1.0f, c.bits);
        out.WriteSignedFloat(0.0f, c.bits);
        out.WriteSignedFloat(-0.5f, c.bits);
        out.WriteSignedFloat(-1.0f, c.bits);
        ASSERT_FALSE(out.GetError());
        ASSERT_EQ(out.GetBitPosition(), 8 * c.bits);
        CPacketStream in(buffer, sizeof buffer, 0);
        for (int pass = 0; pass < 2; ++pass)
        {
            EXPECT_EQ(in.ReadInt(c.bits), c.one) << pass;
            EXPECT_EQ(in.ReadInt(c.bits), c.half) << pass;
            EXPECT_EQ(in.ReadInt(c.bits), c.quarter) << pass;
            EXPECT_EQ(in.ReadInt(c.bits), c.zero) << pass;
        }
    }
    // Every width from 1 to 32: the top of the range is all ones, and reads back as 1.
    for (RHXi32 n = 1; n <= 32; ++n)
    {
        SCOPED_TRACE(n);
        RHXu8 buffer[16] = {};
        CPacketStream out(buffer, sizeof buffer);
        out.WriteFloat(1.0f, n);
        out.WriteSignedFloat(1.0f, n);
        out.WriteFloat(7.0f, n);
        const RHXu32 allOnes = n == 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
        CPacketStream in(buffer, sizeof buffer, 0);
        EXPECT_EQ(in.ReadInt(n), allOnes);
        EXPECT_EQ(in.ReadSignedFloat(n), 1.0f);
        EXPECT_EQ(in.ReadFloat(n), 1.0f);
    }
}

TEST(PacketStreamTest, unitVectorsAndTransformsRoundTrip)
{
    const CPoint3F directions[] = {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0.6f, 0.0f, -0.8f}, {0.48f, -0.6f, 0.64f}};
    RHXu8 buffer[256] = {};
    CPacketStream out(buffer, sizeof buffer);
    for (const CPoint3F& d : directions)
        out.WriteUnitVector(d, 10);
    CMatrixF transforms[3];
    CAxisAngleF rotations[3] = {{0, 0, 1, 0.0f}, {0, 0, 1, 2.5f}, {0.6f, 0.0f, 0.8f, -3.0f}};
    const CPoint3F positions[3] = {{0, 0, 0}, {10.5f, -200.25f, 3.0f}, {-1e5f, 7.0f, 0.125f}};
    for (int i = 0; i < 3; ++i)
    {
        rotations[i].ToMatrix(&transforms[i]);
        transforms[i].SetColumn(3, positions[i]);
        out.WriteTransform(transforms[i]);
    }
    ASSERT_FALSE(out.GetError());

    CPacketStream in(buffer, out.GetBytePosition(), 0);
    for (const CPoint3F& d : directions)
    {
        CPoint3F v;
        in.ReadUnitVector(v, 10);
        EXPECT_NEAR(v.x, d.x, 0.005f);
        EXPECT_NEAR(v.y, d.y, 0.005f);
        EXPECT_NEAR(v.z, d.z, 0.005f);
    }
    for (const CMatrixF& t : transforms)
    {
        CMatrixF m;
        in.ReadTransform(m);
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(m.m[e], t.m[e], 1e-4f) << e;
    }
    EXPECT_FALSE(in.GetError());
}

TEST(PacketStreamTest, nonFiniteTransformsAndPositionsAreDeclaredBad)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const RHXf32 inf = std::numeric_limits<RHXf32>::infinity();
    // Six raw floats and the flag: NaN translation, infinite rotation, and a finite but huge
    // rotation whose matrix would overflow.
    const RHXf32 cases[][6] = {
        {nan, 0, 0, 0, 0, 0}, {0, 0, inf, 0, 0, 0}, {0, 0, 0, 0, nan, 0}, {0, 0, 0, 1e30f, 0, 0}};
    for (const auto& values : cases)
    {
        RHXu8 buffer[32] = {};
        CPacketStream out(buffer, sizeof buffer);
        for (RHXf32 v : values)
        {
            RHXu32 bits;
            std::memcpy(&bits, &v, sizeof bits);
            out.WriteInt(bits, 32);
        }
        out.WriteFlag(false);
        CPacketStream in(buffer, out.GetBytePosition(), 0);
        CMatrixF m;
        in.ReadTransform(m);
        EXPECT_TRUE(in.GetError());
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(m.m[e], (e % 5 == 0) ? 1.0f : 0.0f) << e;
    }

    RHXu8 buffer[16] = {};
    CPacketStream out(buffer, sizeof buffer);
    out.WritePackedPosition({nan, 1.0f, 2.0f}, 1.0f);
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    CPoint3F p{4.0f, 5.0f, 6.0f};
    in.ReadPackedPosition(p, 1.0f);
    EXPECT_TRUE(in.GetError());
    EXPECT_EQ(p.x, 4.0f);
}

TEST(PacketStreamTest, packedPositionsRoundTripInEverySizeClass)
{
    struct Case
    {
        CPoint3F offset;
        RHXf32 scale;
        RHXu32 sizeClass;
    };
    const Case cases[] = {
        {{10.0f, -20.0f, 30.0f}, 0.01f, 0},
        {{1000.0f, -5.0f, 0.0f}, 0.01f, 1},
        {{0.0f, 3000.0f, -2000.0f}, 0.01f, 2},
        {{6000.0f, 0.0f, 0.0f}, 0.01f, 3},
    };
    const CPoint3F origin{100.0f, 200.0f, -50.0f};
    for (const Case& c : cases)
    {
        RHXu8 buffer[16] = {};
        CPacketStream out(buffer, sizeof buffer);
        out.SetCompressionPoint(origin);
        out.WritePackedPosition(origin + c.offset, c.scale);
        CPacketStream in(buffer, out.GetBytePosition(), 0);
        EXPECT_EQ(in.ReadInt(2), c.sizeClass);
        in.SetBitPosition(0);
        in.SetCompressionPoint(origin);
        CPoint3F p;
        in.ReadPackedPosition(p, c.scale);
        EXPECT_FALSE(in.GetError());
        EXPECT_NEAR(p.x, origin.x + c.offset.x, 0.02f);
        EXPECT_NEAR(p.y, origin.y + c.offset.y, 0.02f);
        EXPECT_NEAR(p.z, origin.z + c.offset.z, 0.02f);
    }
}

TEST(PacketStreamTest, prefixReuseWritesTheSharedLengthAndTheRest)
{
    // Golden bits: after player_01, player_02 is flag 1, 8 in 8 bits and "2" (raw: its code is 8
    // bits); then pl shares only two characters: flag 0 and the coded "pl" (p 101011, l 11000).
    char writeBuffer[256] = {};
    RHXu8 first[32] = {};
    CPacketStream setup(first, sizeof first);
    setup.SetStringBuffer(writeBuffer);
    setup.WriteString("player_01");
    EXPECT_STREQ(writeBuffer, "player_01");

    RHXu8 second[8] = {};
    CPacketStream s(second, sizeof second);
    s.SetStringBuffer(writeBuffer);
    s.WriteString("player_02");
    EXPECT_EQ(s.GetBitPosition(), 26);
    EXPECT_EQ(Hex(second, 4), "11 04 C8 00 ");
    EXPECT_STREQ(writeBuffer, "player_02");

    RHXu8 third[8] = {};
    s.SetBuffer(third, sizeof third);
    s.WriteString("pl");
    EXPECT_EQ(s.GetBitPosition(), 21);
    EXPECT_EQ(Hex(third, 3), "0A D4 03 ");

    // The reader keeps its own buffer in step.
    char readBuffer[256] = {};
    char text[256];
    CPacketStream in(first, setup.GetBytePosition(), 0);
    in.SetStringBuffer(readBuffer);
    ASSERT_TRUE(in.ReadString(text));
    EXPECT_STREQ(text, "player_01");
    in.SetBuffer(second, 4, 0);
    ASSERT_TRUE(in.ReadString(text));
    EXPECT_STREQ(text, "player_02");
    in.SetBuffer(third, 3, 0);
    ASSERT_TRUE(in.ReadString(text));
    EXPECT_STREQ(text, "pl");
    EXPECT_STREQ(readBuffer, "pl");
}

TEST(PacketStreamTest, stringsRoundTripWithAndWithoutPrefixReuse)
{
    const std::string longText(300, 'e');
    const char* texts[] = {
        "",           "a", "hello world", "hello there", "hello", "Z~{|}", "\xB5\xC7\xC2\xBC", "登录", longText.c_str(),
        "hello world"};
    for (bool reuse : {false, true})
    {
        SCOPED_TRACE(reuse);
        char writeBuffer[256] = {}, readBuffer[256] = {};
        RHXu8 buffer[1500] = {};
        CPacketStream out(buffer, sizeof buffer);
        out.SetStringBuffer(reuse ? writeBuffer : nullptr);
        for (const char* t : texts)
            EXPECT_TRUE(out.WriteString(t));
        out.WriteString("cut to five", 5);
        CPacketStream in(buffer, out.GetBytePosition(), 0);
        in.SetStringBuffer(reuse ? readBuffer : nullptr);
        char text[256];
        for (const char* t : texts)
        {
            ASSERT_TRUE(in.ReadString(text));
            EXPECT_EQ(std::string(text), std::string(t).substr(0, 255));
        }
        ASSERT_TRUE(in.ReadString(text));
        EXPECT_STREQ(text, "cut t");
        EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    }
}

TEST(PacketStreamTest, prefixOffsetBeyondTheStringBufferIsRefused)
{
    // flag 1, offset 250, then a raw string of ten characters: 260 characters cannot be held.
    RHXu8 buffer[32] = {};
    CPacketStream out(buffer, sizeof buffer);
    out.WriteFlag(true);
    out.WriteInt(250, 8);
    out.WriteFlag(false);
    out.WriteInt(10, 8);
    for (int i = 0; i < 10; ++i)
        out.WriteInt('x', 8);
    char stringBuffer[256];
    std::memset(stringBuffer, 'q', sizeof stringBuffer);
    stringBuffer[255] = '\0';
    char text[256] = "before";
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    in.SetStringBuffer(stringBuffer);
    EXPECT_FALSE(in.ReadString(text));
    EXPECT_TRUE(in.GetError());
    EXPECT_STREQ(text, "before");
    EXPECT_EQ(std::string(stringBuffer), std::string(255, 'q'));

    // Exactly 255 characters fit.
    out.SetBuffer(buffer, sizeof buffer);
    out.WriteFlag(true);
    out.WriteInt(250, 8);
    out.WriteString("xxxxx");
    CPacketStream fits(buffer, out.GetBytePosition(), 0);
    fits.SetStringBuffer(stringBuffer);
    EXPECT_TRUE(fits.ReadString(text));
    EXPECT_EQ(std::string(text), std::string(250, 'q') + "xxxxx");
}

TEST(PacketStreamTest, stringsThatRunPastTheDataGiveTheEmptyText)
{
    // A raw count of 10 with three bytes behind it, and a coded string cut inside a code.
    RHXu8 raw[4] = {};
    CPacketStream rawOut(raw, sizeof raw);
    rawOut.WriteFlag(false); // no prefix
    rawOut.WriteFlag(false); // raw
    rawOut.WriteInt(10, 8);
    rawOut.WriteInt(0x216161, 22);
    RHXu8 coded[32] = {};
    char writeBuffer[256] = {};
    CPacketStream codedOut(coded, sizeof coded);
    codedOut.SetStringBuffer(writeBuffer);
    codedOut.WriteString("etaoin shrdlu");
    const struct
    {
        RHXu8* data;
        RHXi32 size;
    } cases[] = {{raw, 4}, {coded, codedOut.GetBytePosition() - 1}, {coded, 1}};
    for (const auto& c : cases)
    {
        char stringBuffer[256] = "kept";
        char text[256] = "before";
        CPacketStream in(c.data, c.size, 0);
        in.SetStringBuffer(stringBuffer);
        EXPECT_FALSE(in.ReadString(text));
        EXPECT_TRUE(in.GetError());
        EXPECT_STREQ(text, "");
        EXPECT_STREQ(stringBuffer, "kept");
        EXPECT_LE(in.GetBitPosition(), c.size * 8);
    }
}

TEST(PacketStreamTest, streamInterfaceReadsAndWritesWholeBytes)
{
    RHXu8 buffer[8] = {};
    CPacketStream s(buffer, sizeof buffer);
    EXPECT_TRUE(s.HasCapability(CStream::kCanRead | CStream::kCanWrite));
    s.WriteFlag(true);
    EXPECT_EQ(s.GetPosition(), 1u);
    EXPECT_TRUE(s.SetPosition(1));
    EXPECT_EQ(s.GetBitPosition(), 8);
    EXPECT_TRUE(s.WriteUInt32(0xA1B2C3D4u));
    EXPECT_EQ(Hex(buffer, 5), "01 D4 C3 B2 A1 ");
    EXPECT_EQ(s.GetStreamSize(), 0u);
    RHXu8 bytes[4];
    EXPECT_FALSE(s.Read(4, bytes));
    EXPECT_TRUE(s.GetError());
    s.SetPosition(1);
    RHXu32 value = 0;
    EXPECT_TRUE(s.ReadUInt32(value));
    EXPECT_EQ(value, 0xA1B2C3D4u);
}

TEST(PacketStreamTest, sendStreamHasAFixedWriteLimitAndReceiveStreamFollowsTheDatagram)
{
    char stringBuffer[256] = {};
    GetPacketStream()->SetStringBuffer(stringBuffer);
    SetReceivePacketStream(nullptr, 0)->SetStringBuffer(stringBuffer);
    CPacketStream* send = GetPacketStream(100);
    EXPECT_EQ(send->GetStringBuffer(), nullptr); // a packet's string buffer never outlives it
    EXPECT_EQ(SetReceivePacketStream(nullptr, 0)->GetStringBuffer(), nullptr);
    EXPECT_EQ(send->GetReadLimit(), 800);
    EXPECT_EQ(send->GetWriteLimit(), 12000);
    send->SetCompressionPoint({1, 2, 3});
    send->WriteInt(7, 3);
    send = GetPacketStream();
    EXPECT_EQ(send->GetReadLimit(), 12000);
    EXPECT_EQ(send->GetBitPosition(), 0);
    EXPECT_FALSE(send->HasCompressionPoint());
    send->SetBitPosition(11999);
    EXPECT_TRUE(send->WriteFlag(true));
    EXPECT_FALSE(send->GetError());
    {
        ConsoleCapture console;
        send->WriteFlag(true);
        EXPECT_TRUE(send->GetError());
    }

    // A zero-length datagram reads nothing; a 1500-byte one reads exactly its 12000 bits.
    CPacketStream* receive = SetReceivePacketStream(nullptr, 0);
    EXPECT_EQ(receive, GetReceivePacketStream());
    EXPECT_FALSE(receive->ReadFlag());
    EXPECT_TRUE(receive->GetError());
    char text[256] = "x";
    EXPECT_FALSE(receive->ReadString(text));
    EXPECT_STREQ(text, "");
    std::vector<RHXu8> datagram(1500, 0xFF);
    receive = SetReceivePacketStream(datagram.data(), 1500);
    EXPECT_FALSE(receive->GetError());
    EXPECT_EQ(receive->GetWriteLimit(), 0);
    RHXu32 sum = 0;
    for (int i = 0; i < 375; ++i)
        sum += receive->ReadInt(32) & 1u;
    EXPECT_EQ(sum, 375u);
    EXPECT_FALSE(receive->GetError());
    EXPECT_FALSE(receive->ReadFlag());
    EXPECT_TRUE(receive->GetError());
}

TEST(PacketStreamTest, sendPacketStreamToSendsTheBytesWrittenSoFar)
{
    ASSERT_TRUE(SocketStartup());
    ASSERT_TRUE(SocketOpenUdpPort(0));
    const int peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(peer, reinterpret_cast<sockaddr*>(&address), &length);
    timeval wait{2, 0};
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

    CPacketStream* s = GetPacketStream();
    s->WriteString("abc");
    NetAddress to{};
    to.type = kNetAddressIp;
    to.netNum[0] = 127;
    to.netNum[3] = 1;
    to.port = ntohs(address.sin_port);
    EXPECT_EQ(SendPacketStreamTo(to), NetErrorNone);
    RHXu8 got[64];
    EXPECT_EQ(recv(peer, got, sizeof got, 0), 4);
    EXPECT_EQ(Hex(got, 4), "07 72 87 01 ");
    close(peer);
    SocketShutdown();
}

TEST(PacketStreamTest, resizeStreamGrowsAndKeepsWhatWasWritten)
{
    ResizeBitStream s(16);
    EXPECT_EQ(s.GetByteSize(), 32);
    EXPECT_EQ(s.GetWriteLimit(), 256);
    for (RHXu32 i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(s.Validate());
        s.WriteInt(i, 8);
        s.WriteFlag(i & 1);
    }
    EXPECT_FALSE(s.GetError());
    EXPECT_GE(s.GetByteSize(), s.GetBytePosition());
    EXPECT_EQ(s.GetReadLimit(), s.GetByteSize() * 8);
    const RHXi32 end = s.GetBitPosition();
    s.SetBitPosition(0);
    for (RHXu32 i = 0; i < 100; ++i)
    {
        ASSERT_EQ(s.ReadInt(8), i);
        ASSERT_EQ(s.ReadFlag(), (i & 1) != 0);
    }
    EXPECT_EQ(s.GetBitPosition(), end);

    ResizeBitStream sized(8, 100);
    EXPECT_EQ(sized.GetByteSize(), 100);
}
