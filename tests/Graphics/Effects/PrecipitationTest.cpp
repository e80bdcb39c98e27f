// Precipitation: the table's records worked from their byte layout, the drop count from the
// settings (and its bounds against what a server may send), the box that follows the camera, the
// wrap through it, the cutoff on a test floor with its splash, the storm change, and on Mesa the
// drawn drops and the split of large passes into several draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "BoxRayObject.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "Graphics/Effects/EffectTables.h"
#include "Graphics/Effects/Precipitation.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/RandomGen.h"
#include "Network/PacketStream.h"
#include "ParticleTestSupport.h"
#include "Platform/Clock.h"
#include "PrecipitationUpdateWriter.h"
#include "TableWriter.h"

using namespace ParticleTesting;

namespace
{
// One 592-byte record at the offsets of the file layout.
Bytes Record(const char* name, const char* drop, const char* splash, RHXf32 dropSize, RHXf32 splashSize, RHXu8 trueBb,
             RHXi32 splashMs, const char* second)
{
    Bytes b;
    b.Text(name, 32).Text(drop, 256).Text(splash, 256).F32(dropSize).F32(splashSize).U8(trueBb);
    b.U8(0xEE).U8(0xEE).U8(0xEE); // padding, not read
    b.S32(splashMs).Text(second, 32);
    return b;
}

RHXu32 ReadTable(const std::vector<RHXu8>& bytes)
{
    std::vector<RHXu8> copy = bytes;
    CMemoryStream stream(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
    return PrecipitationTable::Read(stream);
}

// A camera at a point looking down +y, connected unless told otherwise.
class TestCamera : public IPrecipitationCamera
{
  public:
    bool HasConnection() override { return connected; }
    bool GetCameraTransform(CMatrixF& out) override
    {
        out.Identity();
        out.SetColumn(3, at);
        return hasControl;
    }
    bool GetCameraFov(RHXf32& out) override
    {
        out = 90.0f;
        return hasControl;
    }
    bool GetCameraVelocity(CPoint3F& out) override
    {
        out = {0.0f, 0.0f, 0.0f};
        return hasControl;
    }
    CPoint3F at{0.0f, 0.0f, 0.0f};
    bool connected = true;
    bool hasControl = true;
};

class PrecipitationTest : public ParticleFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        ParticleFixture::SetUp();
        PrecipitationTable::Clear();
        Precipitation::Random().SetSeed(static_cast<RHXi32>(0xdeadbeefu));
        Precipitation::SetCamera(&m_camera);
        Con::setFloatVariable("$Config::PrecipitationDensity", 1.0f);
        std::vector<RHXu8> file;
        Bytes header;
        header.S32(1).S32(2);
        file = header.data;
        for (const Bytes& r : {Record("Rain", "Test/drop", "Test/splash", 0.5f, 0.5f, 1, 250, "Light rain"),
                               Record("Plain", "", "", 0.5f, 0.5f, 1, 250, "plain")})
            file.insert(file.end(), r.data.begin(), r.data.end());
        ASSERT_EQ(ReadTable(file), 2u);
        m_splash = Texture("Test/splash");
    }
    void TearDown() override
    {
        if (m_floor)
            gClientObjectDB.RemoveObject(m_floor.get());
        m_floor.reset();
        Precipitation::SetCamera(nullptr);
        m_splash.release();
        ParticleFixture::TearDown();
        PrecipitationTable::Clear();
    }
    CTextureRef Texture(const char* name)
    {
        auto* image = new CGraphicImage(8, 8, false, RGBA);
        for (RHXu32 i = 0; i < image->getByteSize(); ++i)
            image->getBits()[i] = 255;
        CTextureRef ref;
        ref.set(name, image, TextureWorld, false);
        return ref;
    }
    // A registered ghost after its first update.
    Precipitation* Ghost(const PrecipitationUpdate& update)
    {
        auto* ghost = new Precipitation;
        ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
        Apply(*ghost, update);
        if (!ghost->Register())
        {
            delete ghost;
            return nullptr;
        }
        m_owned.push_back(ghost->GetId());
        return ghost;
    }
    static void Apply(Precipitation& ghost, const PrecipitationUpdate& update)
    {
        std::vector<RHXu8> buffer(512, 0);
        CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
        update.Write(out);
        CPacketStream in(buffer.data(), static_cast<RHXi32>(buffer.size()), 0);
        ghost.UnpackUpdate(nullptr, &in);
    }
    static PrecipitationUpdate First(RHXi32 drops, const char* name = "Rain", bool collide = false)
    {
        PrecipitationUpdate u;
        u.dataBlock = name;
        u.settings = PrecipitationUpdate::Settings{};
        u.settings->numDrops = drops;
        u.settings->doCollision = collide;
        return u;
    }
    static bool InBox(const Precipitation& p, const CPoint3F& q)
    {
        const CPoint3F& lo = p.GetBoxMin();
        const CPoint3F& hi = p.GetBoxMax();
        return q.x >= lo.x && q.x <= hi.x && q.y >= lo.y && q.y <= hi.y && q.z >= lo.z && q.z <= hi.z;
    }

    GLTestContext m_gl{64, 64};
    TestCamera m_camera;
    CTextureRef m_splash;
    std::unique_ptr<TestFloor> m_floor;
};
} // namespace

TEST_F(PrecipitationTest, aRecordIsReadAtTheOffsetsOfItsLayout)
{
    PrecipitationData* rain = PrecipitationTable::Find("rAIN");
    ASSERT_NE(rain, nullptr) << "names are found without regard to case";
    EXPECT_STREQ(rain->GetName(), "Rain");
    EXPECT_STREQ(rain->dropTexture, "Test/drop");
    EXPECT_STREQ(rain->splashTexture, "Test/splash");
    EXPECT_STREQ(rain->secondName, "Light rain");
    EXPECT_EQ(GetTimeCriticalDataSource(TimeCriticalDataSource::PrecipitationDataTable)("Rain"), rain);

    PrecipitationTable::Clear();
    // Names and paths that fill their fields; values off the defaults; a repeated name.
    const std::string longName(32, 'N');
    const std::string longPath(256, 'p');
    Bytes file;
    file.S32(1).S32(2);
    file.Append(Record(longName.c_str(), longPath.c_str(), "s", 1.25f, 2.5f, 0, 400, "second"));
    file.Append(Record(longName.c_str(), "other", "", 9.0f, 9.0f, 1, 1, ""));
    EXPECT_EQ(ReadTable(file.data), 2u);
    EXPECT_EQ(PrecipitationTable::Count(), 1u) << "the first of two records of one name stays";
    PrecipitationData* d = PrecipitationTable::Find(longName.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(d->dropTexture), longPath);
    EXPECT_EQ(d->dropSize, 1.25f);
    EXPECT_EQ(d->splashSize, 2.5f);
    EXPECT_FALSE(d->useTrueBillboards);
    EXPECT_EQ(d->splashMS, 400);
}

TEST_F(PrecipitationTest, theTableToolWritesRecordsTheTableReads)
{
    PrecipitationTable::Clear();
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(TableWriter::Write("precipitation",
                                   {{"Drizzle", "Data/Effects/rainDrop", "Data/Effects/rainSplash", "0.25", "0.3",
                                     "0", "180", "fine rain"}},
                                   bytes, error))
        << error;
    ASSERT_EQ(bytes.size(), 8u + PrecipitationData::kRecordSize);
    EXPECT_EQ(ReadTable(std::vector<RHXu8>(bytes.begin(), bytes.end())), 1u);
    const PrecipitationData* d = PrecipitationTable::Find("Drizzle");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->splashTexture, "Data/Effects/rainSplash");
    EXPECT_EQ(d->splashSize, 0.3f);
    EXPECT_FALSE(d->useTrueBillboards);
    EXPECT_EQ(d->splashMS, 180);
    EXPECT_STREQ(d->secondName, "fine rain");
}

TEST_F(PrecipitationTest, anotherVersionOrACutFileKeepsOnlyWholeRecords)
{
    PrecipitationTable::Clear();
    Bytes v2;
    v2.S32(2).S32(1).Append(Record("Rain", "", "", 0.5f, 0.5f, 1, 250, ""));
    EXPECT_EQ(ReadTable(v2.data), 0u);
    EXPECT_EQ(PrecipitationTable::Count(), 0u);

    Bytes cut;
    cut.S32(1).S32(3).Append(Record("One", "", "", 0.5f, 0.5f, 1, 250, ""));
    cut.Append(Record("Two", "", "", 0.5f, 0.5f, 1, 250, ""));
    cut.data.erase(cut.data.end() - 100, cut.data.end());
    ConsoleCapture console;
    EXPECT_EQ(ReadTable(cut.data), 1u);
    EXPECT_NE(PrecipitationTable::Find("One"), nullptr);
    EXPECT_EQ(PrecipitationTable::Find("Two"), nullptr);
    EXPECT_FALSE(PrecipitationTable::Load("Data/Nowhere.ppd")) << "no file: false";
}

TEST_F(PrecipitationTest, theDropCountIsNumDropsTimesPercentageTimesDensityWithinBounds)
{
    Con::setFloatVariable("$Config::PrecipitationDensity", 0.5f);
    PrecipitationUpdate u = First(5000);
    u.percentage = 0.5f;
    Precipitation* p = Ghost(u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetDropCount(), 1250u);

    // Density raised: the next adjustment appends; lowered again it deletes the second half.
    Con::setFloatVariable("$Config::PrecipitationDensity", 1.0f);
    p->FillDropList();
    EXPECT_EQ(p->GetDropCount(), 2500u);
    Con::setFloatVariable("$Config::PrecipitationDensity", 0.5f);
    p->FillDropList();
    EXPECT_EQ(p->GetDropCount(), 1250u);
    Con::setFloatVariable("$Config::PrecipitationDensity", 1.0f);

    struct Case
    {
        RHXi32 drops;
        RHXf32 percentage;
        RHXu32 expected;
    };
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    for (const Case& c : {Case{2147483647, 1.0f, 100000u}, Case{5000, 1e30f, 100000u}, Case{5000, nan, 0u},
                          Case{-5, 1.0f, 0u}, Case{5000, -1.0f, 0u}, Case{99999, 1.0f, 99999u}})
    {
        ConsoleCapture console;
        PrecipitationUpdate update;
        update.settings = PrecipitationUpdate::Settings{};
        update.settings->numDrops = c.drops;
        update.percentage = c.percentage;
        Apply(*p, update);
        EXPECT_EQ(p->GetDropCount(), c.expected) << c.drops << " x " << c.percentage;
        EXPECT_EQ(p->numDrops, c.drops) << "the field keeps the value received";
        if (c.drops == 2147483647)
        {
            EXPECT_TRUE(console.Contains("at most 100000")) << "the cap is told";
        }
    }
}

TEST_F(PrecipitationTest, theBoxFollowsTheCameraAndADropLeavingItWrapsToTheOppositeFace)
{
    Precipitation* p = Ghost(First(200));
    ASSERT_NE(p, nullptr);
    m_camera.at = {100.0f, 200.0f, 50.0f};
    p->ProcessTick(nullptr);
    p->ProcessTick(nullptr);
    // Looking down +y: the box's centre lies a quarter of its width ahead.
    EXPECT_NEAR(p->GetBoxMin().x, 0.0f, 1e-3f);
    EXPECT_NEAR(p->GetBoxMin().y, 150.0f, 1e-3f);
    EXPECT_NEAR(p->GetBoxMin().z, 0.0f, 1e-3f);
    EXPECT_NEAR(p->GetBoxMax().x, 200.0f, 1e-3f);
    EXPECT_NEAR(p->GetBoxMax().y, 350.0f, 1e-3f);
    EXPECT_NEAR(p->GetBoxMax().z, 100.0f, 1e-3f);
    // New drops lie about the origin; the wraps bring them into the box (those that left through
    // the bottom in the last tick come back at the top and move in sideways at the next).
    for (const PrecipitationDrop* d = p->GetDrops(); d; d = d->next)
    {
        ASSERT_TRUE(d->position.z >= 0.0f && d->position.z <= 100.0f) << d->position.z;
        if (d->position.z < 98.0f)
        {
            ASSERT_TRUE(InBox(*p, d->position)) << d->position.x << " " << d->position.y << " " << d->position.z;
        }
    }

    PrecipitationDrop* d = p->GetDrops();
    d->position = {-3.0f, 250.0f, 50.0f};
    d->speed = 1.0f;
    PrecipitationDrop* e = d->next;
    e->position = {100.0f, 250.0f, 0.5f};
    e->speed = 1.0f;
    p->ProcessTick(nullptr);
    EXPECT_NEAR(d->position.x, 197.0f, 1e-3f) << "3 outside the minimum: 3 inside the maximum";
    EXPECT_NEAR(d->position.z, 49.0f, 1e-3f);
    EXPECT_NEAR(e->position.z, 99.5f, 1e-3f) << "out of the bottom: back in at the top";
}

TEST_F(PrecipitationTest, aDropStoppedByTheFloorPlaysAFourFrameSplash)
{
    m_floor = std::make_unique<TestFloor>(500.0f, 10.0f);
    gClientObjectDB.AddObject(m_floor.get());
    Precipitation* p = Ghost(First(1, "Rain", true));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->SplashesOn());
    m_camera.at = {0.0f, -25.0f, 50.0f}; // box 0 .. 100 high about the origin
    p->ProcessTick(nullptr);
    PrecipitationDrop* d = p->GetDrops();
    // Out through the bottom: back at the top with its cutoff found on the floor.
    d->position = {0.0f, 0.0f, 0.5f};
    d->speed = 1.0f;
    p->ProcessTick(nullptr);
    EXPECT_NEAR(d->cutoff.z, 10.0f, 1e-3f);
    EXPECT_TRUE(d->valid);
    EXPECT_GT(d->position.z, 95.0f);
    d->position = {0.0f, 0.0f, 10.5f};
    d->speed = 1.0f;
    p->ProcessTick(nullptr);
    EXPECT_FALSE(d->valid) << "its path met the floor";
    EXPECT_FALSE(d->toRender);
    EXPECT_NEAR(d->position.z, 10.5f, 1e-3f) << "the step is undone";
    ASSERT_EQ(p->GetSplashes(), d);
    std::vector<RHXi32> frames;
    for (int i = 0; i < 4; ++i)
    {
        frames.push_back(d->splashFrame);
        AdvanceGameTimeMs(63);
        p->ProcessTick(nullptr);
    }
    EXPECT_EQ(frames, (std::vector<RHXi32>{0, 1, 2, 3}));
    EXPECT_EQ(p->GetSplashes(), nullptr) << "over after 250 ms";
}

TEST_F(PrecipitationTest, aStormChangeMovesThePercentageOverItsDuration)
{
    Precipitation* p = Ghost(First(1000));
    ASSERT_NE(p, nullptr);
    PrecipitationUpdate change;
    change.storm = PrecipitationUpdate::Storm{0.25f, 10000};
    Apply(*p, change);
    AdvanceGameTimeMs(5000);
    p->ProcessTick(nullptr);
    EXPECT_NEAR(p->GetPercentage(), 0.625f, 1e-6f);
    EXPECT_EQ(p->GetDropCount(), 625u);
    AdvanceGameTimeMs(5000);
    p->ProcessTick(nullptr);
    EXPECT_EQ(p->GetPercentage(), 0.25f);
    // A target beyond 1 is clamped.
    p->ModifyStorm(7.0f, 0);
    p->ProcessTick(nullptr);
    EXPECT_EQ(p->GetPercentage(), 1.0f);

    // A full first update carrying the storm bit sends no storm change.
    Precipitation source;
    std::vector<RHXu8> buffer(256, 0);
    CPacketStream out(buffer.data(), 256);
    RHXu32 remaining2 = 0;
    source.PackUpdate(nullptr, 0x1 | Precipitation::kFieldsMask | Precipitation::kPercentageMask |
                                   Precipitation::kStormMask,
                      0, &out, remaining2);
    CPacketStream in(buffer.data(), 256, 0);
    EXPECT_FALSE(in.ReadFlag()) << "no datablock";
    EXPECT_TRUE(in.ReadFlag());
    in.ReadInt(32);
    for (int i = 0; i < 8; ++i)
        in.ReadRawFloat();
    in.ReadFlag(), in.ReadFlag(), in.ReadFlag();
    EXPECT_TRUE(in.ReadFlag());
    in.ReadRawFloat();
    EXPECT_FALSE(in.ReadFlag()) << "no storm change in a full update";
    CPacketStream out2(buffer.data(), 256);
    source.ModifyStorm(0.5f, 3000);
    source.PackUpdate(nullptr, Precipitation::kStormMask, 0, &out2, remaining2);
    CPacketStream in2(buffer.data(), 256, 0);
    EXPECT_FALSE(in2.ReadFlag());
    EXPECT_FALSE(in2.ReadFlag());
    EXPECT_FALSE(in2.ReadFlag());
    ASSERT_TRUE(in2.ReadFlag()) << "the storm change alone";
    EXPECT_EQ(in2.ReadRawFloat(), 0.5f);
    EXPECT_EQ(in2.ReadInt(32), 3000u);
}

TEST_F(PrecipitationTest, aBoxWithoutExtentNeitherWrapsNorDrawsItsDrops)
{
    PrecipitationUpdate u = First(50);
    u.settings->boxWidth = 0.0f;
    Precipitation* p = Ghost(u);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 3; ++i)
        p->ProcessTick(nullptr);
    for (const PrecipitationDrop* d = p->GetDrops(); d; d = d->next)
    {
        EXPECT_TRUE(std::isfinite(d->position.x) && std::isfinite(d->position.y) && std::isfinite(d->position.z));
        EXPECT_FALSE(d->toRender);
    }
    CDynamicArray<PrecipitationVertex> v;
    CDynamicArray<RHXu16> i;
    EXPECT_EQ(p->BuildDropQuads({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, v, i), 0u);
}

TEST_F(PrecipitationTest, aGhostNamingNoTableEntryIsRefused)
{
    ConsoleCapture console;
    auto* ghost = new Precipitation;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    Apply(*ghost, First(10, "NoSuchRain"));
    EXPECT_EQ(ghost->GetDataBlock(), nullptr);
    delete ghost;
}

namespace
{
// Drops of an object placed by hand: each at its point, drawn.
void Place(Precipitation& p, const std::vector<CPoint3F>& points)
{
    PrecipitationDrop* d = p.GetDrops();
    for (const CPoint3F& q : points)
    {
        ASSERT_NE(d, nullptr);
        d->renderPosition = q;
        d->toRender = true;
        d = d->next;
    }
    for (; d; d = d->next)
        d->toRender = false;
}

int CountWhite(const GLTestContext& gl)
{
    int count = 0;
    for (int y = 0; y < gl.Height(); ++y)
        for (int x = 0; x < gl.Width(); ++x)
        {
            unsigned char rgba[4];
            gl.ReadPixel(x, y, rgba);
            count += rgba[0] > 200 && rgba[1] > 200 && rgba[2] > 200;
        }
    return count;
}

std::vector<unsigned char> Frame(const GLTestContext& gl)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(gl.Width() * gl.Height() * 4));
    GLActiveTable.glReadPixels(0, 0, gl.Width(), gl.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
} // namespace

TEST_F(PrecipitationTest, threeDropsInFrontOfAPlainBackgroundCoverTheirQuads)
{
    Precipitation* p = Ghost(First(3, "Plain"));
    ASSERT_NE(p, nullptr);
    // 8 pixels a unit at the drops' distance of 5: each drop 1 x 1 unit, 8 x 8 pixels.
    m_gl.LookAlongY({0.0f, -5.0f, 0.0f}, 0.8);
    GLActiveTable.glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    Place(*p, {{0.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 1.0f}, {2.0f, 0.0f, -2.0f}});
    p->RenderObject(nullptr, nullptr);
    EXPECT_EQ(CountWhite(m_gl), 3 * 64);
    m_gl.ExpectPixels({{32, 32, {255, 255, 255, 255}}, {1, 1, {51, 77, 102, 255}}}, 2);

    // Without a game connection nothing is drawn.
    m_camera.connected = false;
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    p->RenderObject(nullptr, nullptr);
    EXPECT_EQ(CountWhite(m_gl), 0);
}

TEST_F(PrecipitationTest, largePassesSplitIntoCallsOf16BitIndicesWithTheSamePixels)
{
    Precipitation* p = Ghost(First(20000, "Plain"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetDropCount(), 20000u);
    CRandomGenLC random(7);
    std::vector<CPoint3F> points;
    for (int i = 0; i < 20000; ++i)
        points.push_back({random.RandF() * 8.0f - 4.0f, random.RandF() * 4.0f, random.RandF() * 8.0f - 4.0f});
    Place(*p, points);
    CDynamicArray<PrecipitationVertex> vertices;
    CDynamicArray<RHXu16> indices;
    const RHXu32 quads = p->BuildDropQuads({0, -5, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, vertices, indices);
    ASSERT_EQ(quads, 20000u);
    ASSERT_EQ(vertices.Count(), 80000u);
    // The vertices keep the drops' order; the one index run covers a whole call.
    EXPECT_NEAR(vertices.Data()[4 * 19999].x, points[19999].x + 0.5f, 1e-4f);
    ASSERT_EQ(indices.Count(), 6u * Precipitation::kQuadsPerDraw);
    EXPECT_EQ(RHXu32(indices.Data()[indices.Count() - 2]), 4 * (Precipitation::kQuadsPerDraw - 1) + 3);

    m_gl.LookAlongY({0.0f, -5.0f, 0.0f}, 0.8);
    GLActiveTable.glEnable(GL_BLEND);
    GLActiveTable.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLActiveTable.glEnableClientState(GL_VERTEX_ARRAY);
    GLActiveTable.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const auto draw = [&](RHXu32 count, RHXu32 perCall)
    {
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        // Faint quads: where they overlap the order of drawing shows in the pixels.
        GLActiveTable.glColor4f(0.9f, 0.6f, 0.3f, 0.1f);
        const RHXu32 calls = Precipitation::DrawQuads(vertices, indices, count, perCall);
        GLActiveTable.glFinish();
        return std::make_pair(calls, Frame(m_gl));
    };
    const auto twoCalls = draw(20000, Precipitation::kQuadsPerDraw);
    EXPECT_EQ(twoCalls.first, 2u);
    const auto fiveCalls = draw(20000, 4000);
    EXPECT_EQ(fiveCalls.first, 5u);
    EXPECT_TRUE(fiveCalls.second == twoCalls.second);
    const auto single = draw(16000, 16000);
    EXPECT_EQ(single.first, 1u);
    EXPECT_TRUE(draw(16000, 5000).second == single.second);
    EXPECT_FALSE(single.second == twoCalls.second) << "the pictures show the quads drawn";
    GLActiveTable.glDisableClientState(GL_VERTEX_ARRAY);
    GLActiveTable.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GLActiveTable.glDisable(GL_BLEND);
}
