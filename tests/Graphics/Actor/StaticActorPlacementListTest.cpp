// Tests of the static-actor placements section of a client object list file and of zevworld,
// against bytes laid out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/Actor/StaticActorPlacementList.h"
#include "WorldDescription.h"

namespace
{
using Bytes = std::vector<RHXu8>;

void AddU32(Bytes& b, RHXu32 v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<RHXu8>(v >> (8 * i)));
}

// The bit patterns are written out by hand: 1.0f = 0x3F800000, 2.0f = 0x40000000,
// 0.5f = 0x3F000000, 10.0f = 0x41200000, -3.0f = 0xC0400000, 0 = 0.
void AddIdentityWithTranslation(Bytes& b, RHXu32 tx, RHXu32 ty, RHXu32 tz)
{
    const RHXu32 one = 0x3F800000;
    const RHXu32 rows[16] = {one, 0, 0, tx, 0, one, 0, ty, 0, 0, one, tz, 0, 0, 0, one};
    for (RHXu32 v : rows)
        AddU32(b, v);
}

// Two records: "a.dts" at (10, 0, -3), scale 1, casts shadows; "crate/b.dts" at the origin,
// scale (2, 2, 0.5), no flags.
Bytes GoldenSection()
{
    Bytes b;
    AddU32(b, 2);
    b.push_back(5);
    for (char c : std::string("a.dts"))
        b.push_back(static_cast<RHXu8>(c));
    AddIdentityWithTranslation(b, 0x41200000, 0, 0xC0400000);
    AddU32(b, 0x3F800000);
    AddU32(b, 0x3F800000);
    AddU32(b, 0x3F800000);
    b.push_back(0x01);
    b.push_back(11);
    for (char c : std::string("crate/b.dts"))
        b.push_back(static_cast<RHXu8>(c));
    AddIdentityWithTranslation(b, 0, 0, 0);
    AddU32(b, 0x40000000);
    AddU32(b, 0x40000000);
    AddU32(b, 0x3F000000);
    b.push_back(0x00);
    return b;
}

bool ReadAll(Bytes bytes, std::vector<StaticActorPlacement>& out, RHXu32* position = nullptr)
{
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    bool ok = StaticActorPlacementList::Read(stream, out);
    if (position)
        *position = stream.GetPosition();
    return ok;
}
} // namespace

TEST(StaticActorPlacementListTest, readsTheHandMadeSectionAndStopsAtItsEnd)
{
    Bytes bytes = GoldenSection();
    ASSERT_EQ(bytes.size(), 4u + (1 + 5 + 64 + 12 + 1) + (1 + 11 + 64 + 12 + 1));
    bytes.push_back(0xAB); // the next section's first byte
    std::vector<StaticActorPlacement> records;
    RHXu32 position = 0;
    ASSERT_TRUE(ReadAll(bytes, records, &position));
    EXPECT_EQ(position, bytes.size() - 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].shapeName, "a.dts");
    EXPECT_FLOAT_EQ(records[0].transform(0, 3), 10.0f);
    EXPECT_FLOAT_EQ(records[0].transform(2, 3), -3.0f);
    EXPECT_FLOAT_EQ(records[0].transform(1, 1), 1.0f);
    EXPECT_EQ(records[0].flags, StaticActorPlacement::kCastsShadows);
    EXPECT_EQ(records[1].shapeName, "crate/b.dts");
    EXPECT_FLOAT_EQ(records[1].scale.x, 2.0f);
    EXPECT_FLOAT_EQ(records[1].scale.z, 0.5f);
    EXPECT_EQ(records[1].flags, 0);
}

TEST(StaticActorPlacementListTest, writesTheHandMadeBytes)
{
    std::vector<StaticActorPlacement> records;
    ASSERT_TRUE(ReadAll(GoldenSection(), records));
    Bytes out(512, 0xEE);
    CMemoryStream stream(static_cast<RHXu32>(out.size()), out.data(), false, true);
    ASSERT_TRUE(StaticActorPlacementList::Write(stream, records));
    out.resize(stream.GetPosition());
    EXPECT_EQ(out, GoldenSection());

    StaticActorPlacement tooLong;
    tooLong.shapeName.assign(256, 'x');
    CMemoryStream refused(512, out.data(), false, true);
    EXPECT_FALSE(StaticActorPlacementList::Write(refused, {tooLong}));
}

TEST(StaticActorPlacementListTest, badSectionsKeepWhatWasReadAndNeverOverrun)
{
    const Bytes golden = GoldenSection();
    const size_t firstRecordEnd = 4 + 1 + 5 + 64 + 12 + 1;
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool ok;
        size_t kept;
        const char* line; // the console line, null for none
    };
    Bytes negative;
    AddU32(negative, 0xFFFFFFFFu);
    Bytes nameRunsPast = Bytes(golden.begin(), golden.begin() + firstRecordEnd);
    nameRunsPast.push_back(200);
    nameRunsPast.push_back('x');
    Bytes notFinite = golden;
    const RHXu32 nan = 0x7FC00000; // the first record's scale x
    std::memcpy(&notFinite[4 + 1 + 5 + 64], &nan, 4);
    Bytes countTooBig = golden;
    countTooBig[0] = 3;
    const Case cases[] = {
        {"empty file", {}, false, 0, "truncated before its count"},
        {"negative count", negative, true, 0, nullptr},
        {"cut inside the second record", Bytes(golden.begin(), golden.end() - 3), false, 1,
         "static actor record 2 of 2 is truncated"},
        {"name length runs past the end", nameRunsPast, false, 1, "static actor record 2 of 2 is truncated"},
        {"count larger than the records", countTooBig, false, 2, "static actor record 3 of 3 is truncated"},
        {"non-finite scale skips the record", notFinite, true, 1, "record 1 (a.dts) skipped"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        std::vector<StaticActorPlacement> records;
        EXPECT_EQ(ReadAll(c.bytes, records), c.ok) << c.what;
        EXPECT_EQ(records.size(), c.kept) << c.what;
        if (c.line)
            EXPECT_TRUE(console.Contains(c.line)) << c.what;
        else
            EXPECT_TRUE(console.Lines().empty()) << c.what;
        for (const StaticActorPlacement& r : records)
            EXPECT_TRUE(std::isfinite(r.scale.x)) << c.what;
    }
}


TEST(StaticActorPlacementListTest, zevworldWritesTheHandMadeSectionsThenEmptyGrassWaterAndEmitters)
{
    const char* text = "# two crates and a hall\n"
                       "static a.dts 10 0 -3 shadows\n"
                       "interior hall.dif 10 0 0 terrain\n"
                       "\n"
                       "static crate/b.dts 0 0 0 scale 2 2 0.5   # no shadow\n";
    CWorldContent content;
    std::string error;
    ASSERT_TRUE(CWorldDescription::Parse(text, content, error)) << error;
    Bytes out(1024, 0xEE);
    CMemoryStream stream(static_cast<RHXu32>(out.size()), out.data(), false, true);
    ASSERT_TRUE(CWorldDescription::Write(stream, content));
    out.resize(stream.GetPosition());
    // Section 2, the interiors, in the same layout: one record, its last byte "showTerrainInside".
    Bytes expected = GoldenSection();
    AddU32(expected, 1);
    expected.push_back(8);
    for (char c : std::string("hall.dif"))
        expected.push_back(static_cast<RHXu8>(c));
    AddIdentityWithTranslation(expected, 0x41200000, 0, 0);
    for (int i = 0; i < 3; ++i)
        AddU32(expected, 0x3F800000);
    expected.push_back(0x01);
    for (int section = 3; section <= 5; ++section)
        AddU32(expected, 0);
    EXPECT_EQ(out, expected);

    // A turn about the up axis: the actor's x axis goes to world y.
    CWorldContent turned;
    ASSERT_TRUE(CWorldDescription::Parse("static c.dts 1 2 3 rotz 90", turned, error)) << error;
    const CPoint3F moved = turned.actors[0].transform.MulP({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(moved.x, 1.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 3.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 3.0f, 1e-5f);
}

TEST(StaticActorPlacementListTest, zevworldRefusesMalformedLinesWithTheirNumber)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"static a.dts 1 2", "line 1: static needs three numbers for its position"},
        {"\nstatic a.dts 1 2 3 scale 1 1", "line 2: scale needs three numbers"},
        {"static a.dts 1 2 x", "line 1: static needs three numbers for its position"},
        {"static a.dts 1 2 3 bright", "line 1: unknown word \"bright\""},
        {"grass a.png 0 0", "line 1: grass needs three numbers for its position"},
        {"pond 0 0 0", "line 1: unknown statement \"pond\""},
        {"interior x.dif 0 0 0 shadows", "line 1: unknown word \"shadows\""},
        {"static a.dts 0 0 0 terrain", "line 1: unknown word \"terrain\""},
        {"interior x.dif 0 0", "line 1: interior needs three numbers for its position"},
        {"static a.dts 1 nan 3", "line 1: static needs three numbers for its position"},
        {"static a.dts 1 2 3 rotz", "line 1: rotz needs a number of degrees"},
    };
    for (const auto& c : cases)
    {
        CWorldContent content;
        std::string error;
        EXPECT_FALSE(CWorldDescription::Parse(c.text, content, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    CWorldContent content;
    std::string error;
    EXPECT_FALSE(CWorldDescription::Parse("static " + std::string(256, 'p') + " 0 0 0", content, error));
}

TEST(StaticActorPlacementListTest, zevworldWritesGrassRecordsIntoTheThirdSection)
{
    CStringTable::Create();
    {
        CWorldContent content;
        std::string error;
        ASSERT_TRUE(CWorldDescription::Parse("grass Data/Texture/Grass/blades 10 20 0 count 400 seed 9 radius 12 8 "
                                             "inner 2 1 cull 4 height 0.5 1.5 view 30 5 sway 0.2 0.1\n",
                                             content, error))
            << error;
        EXPECT_FALSE(CWorldDescription::Parse("grass a 0 0 0 count many", content, error));
        EXPECT_EQ(error, "line 1: \"count\" needs whole numbers");
        ASSERT_EQ(content.grass.size(), 1u);
        const GrassSettings& g = content.grass[0].settings;
        EXPECT_STREQ(g.grassFile, "Data/Texture/Grass/blades");
        EXPECT_EQ(g.grassCount, 400);
        EXPECT_EQ(g.seed, 9);
        EXPECT_EQ(g.outerRadiusY, 8);
        EXPECT_EQ(g.innerRadiusX, 2);
        EXPECT_EQ(g.cullResolution, 4);
        EXPECT_EQ(g.maxHeight, 1.5f);
        EXPECT_EQ(g.fadeInRegion, 5.0f);
        EXPECT_TRUE(g.swayOn);
        EXPECT_EQ(g.swayMagFront, 0.1f);
        EXPECT_EQ(content.grass[0].transform(1, 3), 20.0f);

        Bytes out(2048, 0xEE);
        CMemoryStream stream(static_cast<RHXu32>(out.size()), out.data(), false, true);
        ASSERT_TRUE(CWorldDescription::Write(stream, content));
        const RHXu32 end = stream.GetPosition();
        // Two empty counts, the grass section, then water and emitters empty.
        CMemoryStream in(end, out.data(), true, false);
        std::vector<StaticActorPlacement> none;
        ASSERT_TRUE(StaticActorPlacementList::Read(in, none));
        ASSERT_TRUE(StaticActorPlacementList::Read(in, none));
        std::vector<GrassRecord> grass;
        ASSERT_TRUE(GrassRecordList::Read(in, grass));
        ASSERT_EQ(grass.size(), 1u);
        EXPECT_EQ(grass[0].settings.grassCount, 400);
        EXPECT_EQ(in.GetPosition() + 8, end);
    }
    CStringTable::Destroy();
}

TEST(StaticActorPlacementListTest, zevworldWritesWaterRecordsIntoTheFourthSection)
{
    CWorldContent content;
    std::string error;
    ASSERT_TRUE(CWorldDescription::Parse("water -64 -32 0 128 64 2 type 4 lake surface Data/Water/pond\n"
                                         "water 0 0 0 8 8 1\n",
                                         content, error))
        << error;
    EXPECT_FALSE(CWorldDescription::Parse("water 1 2 3", content, error));
    EXPECT_EQ(error, "line 1: water needs six numbers: its corner and its size");
    EXPECT_FALSE(CWorldDescription::Parse("water 0 0 0 1 1 1 type 9", content, error));
    EXPECT_EQ(error, "line 1: type needs a liquid type from 0 to 7");
    ASSERT_EQ(content.water.size(), 2u);
    Bytes out(2048, 0xEE);
    CMemoryStream stream(static_cast<RHXu32>(out.size()), out.data(), false, true);
    ASSERT_TRUE(CWorldDescription::Write(stream, content));
    const RHXu32 end = stream.GetPosition();
    // Static actors, interiors and grass empty (3 counts), then the water, then one empty count.
    const RHXu32 pondName = 15; // the bytes of "Data/Water/pond" (the length bytes are in the fixed part)
    EXPECT_EQ(end, 3 * 4 + 4 + (WaterListRecord::kFixedBytes + pondName) + WaterListRecord::kFixedBytes + 4);
    CMemoryStream in(end, out.data(), true, false);
    in.SetPosition(12);
    std::vector<WaterListRecord> records;
    ASSERT_TRUE(readWaterList(&in, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].transform(0, 3), -64.0f);
    EXPECT_EQ(records[0].scale.z, 2.0f);
    EXPECT_EQ(records[0].liquidType, 4u);
    EXPECT_TRUE(records[0].removeWetEdges);
    EXPECT_EQ(records[0].textureNames[0], "Data/Water/pond");
    EXPECT_EQ(records[1].liquidType, 1u);
    EXPECT_EQ(in.GetPosition() + 4, end);
}

TEST(StaticActorPlacementListTest, zevworldWritesEmitterNodesIntoTheFifthSection)
{
    CWorldContent content;
    std::string error;
    ASSERT_TRUE(CWorldDescription::Parse("emitter ChimneySmoke 1 2 3 scale 2 2 2\n", content, error)) << error;
    EXPECT_FALSE(CWorldDescription::Parse("emitter ChimneySmoke 1 2", content, error));
    EXPECT_EQ(error, "line 1: emitter needs three numbers for its position");
    ASSERT_EQ(content.emitters.size(), 1u);
    Bytes out(1024, 0xEE);
    CMemoryStream stream(static_cast<RHXu32>(out.size()), out.data(), false, true);
    ASSERT_TRUE(CWorldDescription::Write(stream, content));
    // Four empty counts, then one record: 16 floats, the scale, the length byte and 12 bytes.
    Bytes expected;
    for (int i = 0; i < 4; ++i)
        AddU32(expected, 0);
    AddU32(expected, 1);
    AddIdentityWithTranslation(expected, 0x3F800000, 0x40000000, 0x40400000); // 1, 2, 3
    for (int i = 0; i < 3; ++i)
        AddU32(expected, 0x40000000);
    expected.push_back(12);
    for (char c : std::string("ChimneySmoke"))
        expected.push_back(static_cast<RHXu8>(c));
    ASSERT_EQ(stream.GetPosition(), expected.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}
