// Decals: the datablock's preload checks and packed form, the manager's pool and limit, the
// ageing and fading of each kind on a fake game clock, the sort that binds each texture once, the
// corner cycle, ground decals dropped onto a test floor, and on Mesa a decal drawn on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoxRayObject.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "Graphics/Effects/DecalData.h"
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
// Counts texture bindings and passes them on.
decltype(GLFunctionTable::glBindTexture) gRealBind = nullptr;
std::vector<GLuint> gBound;
void APIENTRY CountingBind(GLenum target, GLuint name)
{
    gBound.push_back(name);
    gRealBind(target, name);
}

class DecalTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CTextureManager::init();
        m_saved = {CDecalManager::sDecalsOn, CDecalManager::sMaxNumDecals, CDecalManager::sDecalTimeout};
        m_manager = CDecalManager::Create();
        ASSERT_NE(m_manager, nullptr);
        ASSERT_EQ(gDecalManager, m_manager);
    }
    void TearDown() override
    {
        for (CDecalData* data : m_data)
            delete data;
        CDecalManager::Destroy();
        if (m_floor)
        {
            gClientObjectDB.RemoveObject(m_floor.get());
            m_floor.reset();
        }
        CDecalManager::sDecalsOn = m_saved.on;
        CDecalManager::sMaxNumDecals = m_saved.max;
        CDecalManager::sDecalTimeout = m_saved.timeout;
        if (gRealBind)
            GLActiveTable.glBindTexture = gRealBind;
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // A datablock whose texture is a square of one colour.
    CDecalData* Data(const char* textureName, CColorI colour = {255, 0, 0, 255})
    {
        auto* data = new CDecalData;
        auto* image = new CGraphicImage(8, 8, false, RGBA);
        for (RHXu32 i = 0; i < image->getByteSize(); i += 4)
        {
            image->getBits()[i] = colour.r;
            image->getBits()[i + 1] = colour.g;
            image->getBits()[i + 2] = colour.b;
            image->getBits()[i + 3] = colour.a;
        }
        data->m_texture.set(textureName, image, 4, false);
        data->m_textureName = gStringTable->Intern(textureName);
        m_data.push_back(data);
        return data;
    }
    void AddFloor(RHXf32 z = 0.0f)
    {
        m_floor = std::make_unique<TestFloor>(50.0f, z);
        gClientObjectDB.AddObject(m_floor.get());
    }
    // One traversal pass (a new key each time).
    void Prepare() { m_manager->PrepareRenderImage(nullptr, ++m_key, 0, false); }
    static CPoint3F At(RHXf32 x) { return {x, 0.0f, 0.0f}; }

    struct Saved
    {
        bool on;
        RHXi32 max;
        RHXi32 timeout;
    };
    GLTestContext m_gl{64, 64};
    Saved m_saved{};
    CDecalManager* m_manager = nullptr;
    std::vector<CDecalData*> m_data;
    std::unique_ptr<TestFloor> m_floor;
    RHXu32 m_key = 0;
};

const CPoint3F kUp{0.0f, 0.0f, 1.0f};

TEST_F(DecalTest, theSettingsAreScriptVariablesWithTheirDefaults)
{
    EXPECT_EQ(Con::evaluate("return $Config::decalsOn;"), std::string("1"));
    EXPECT_EQ(Con::evaluate("return $Config::Decal::maxNumDecals;"), std::string("256"));
    EXPECT_EQ(Con::evaluate("return $Config::Decal::decalTimeout;"), std::string("1650"));
    Con::evaluate("$Config::Decal::decalTimeout = 900;");
    EXPECT_EQ(CDecalManager::sDecalTimeout, 900);
    EXPECT_TRUE(m_manager->GetTypeMask() & TypeMasks::DecalManager);
    EXPECT_LE(m_manager->GetWorldBox().min.x, -1e7f);
    EXPECT_GE(m_manager->GetWorldBox().max.z, 1e7f);
}

TEST_F(DecalTest, thePoolKeepsTheNewest256InOrderAndRecyclesRecords)
{
    CDecalData* data = Data("DecalPool");
    for (int i = 0; i < 256; ++i)
        ASSERT_NE(m_manager->AddDecal(At(RHXf32(i)), kUp, data, 0, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(m_manager->GetBlockCount(), 1u);
    EXPECT_EQ(m_manager->GetFreeCount(), 0u);
    const CDecalInstance* oldest = m_manager->GetDecals().front();
    CDecalInstance* newest = m_manager->AddDecal(At(256.0f), kUp, data, 0, 0.0f, 0.0f);
    EXPECT_EQ(newest, oldest) << "the oldest's record is the one reused";
    ASSERT_EQ(m_manager->GetDecals().size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_FLOAT_EQ(m_manager->GetDecals()[std::size_t(i)]->position.x, RHXf32(i + 1)) << i;
    EXPECT_EQ(m_manager->GetBlockCount(), 1u);

    // A larger limit takes a second block; marked decals return to the free list.
    CDecalManager::sMaxNumDecals = 300;
    for (int i = 0; i < 10; ++i)
        m_manager->AddDecal(At(0.0f), kUp, data, DecalRemove, 0.0f, 0.0f);
    EXPECT_EQ(m_manager->GetBlockCount(), 2u);
    EXPECT_EQ(m_manager->GetFreeCount(), 246u);
    Prepare();
    EXPECT_EQ(m_manager->GetDecals().size(), 256u);
    EXPECT_EQ(m_manager->GetFreeCount(), 256u);

    // Limits of 0 and below refuse every new decal.
    for (RHXi32 limit : {0, -5})
    {
        CDecalManager::sMaxNumDecals = limit;
        EXPECT_EQ(m_manager->AddDecal(At(0.0f), kUp, data, 0, 0.0f, 0.0f), nullptr) << limit;
        EXPECT_EQ(m_manager->AddGroundDecal(1.0f, At(0.0f), kUp, data, 0, 0.0f, 0.0f), nullptr) << limit;
    }
    EXPECT_EQ(m_manager->GetDecals().size(), 256u);
}

TEST_F(DecalTest, eachKindAgesAndFadesOnTheGameClock)
{
    CDecalData* data = Data("DecalAge");
    const char* names[] = {"ordinary", "remove", "full", "animated", "untextured", "permanent"};
    CDecalInstance* decals[6];
    for (RHXi32 kind = 0; kind <= 5; ++kind)
        decals[kind] = m_manager->AddDecal(At(RHXf32(kind)), kUp, data, kind, 0.0f, 0.0f);
    const RHXu32 start = GetGameTimeMs();
    auto alive = [this](const CDecalInstance* decal) {
        for (const CDecalInstance* d : m_manager->GetDecals())
            if (d == decal)
                return true;
        return false;
    };
    auto moveTo = [start](RHXu32 age) { AdvanceGameTimeMs(start + age - GetGameTimeMs()); };

    Prepare();
    EXPECT_FALSE(alive(decals[1])) << "kind 1 goes at the next prepare";
    // Ages (ms) and the expected alpha of the ordinary kinds 0, 3, 4 and of kind 2; -1: removed.
    struct Step
    {
        RHXu32 age;
        RHXf32 ordinary;
        RHXf32 full;
    };
    const Step steps[] = {{825, 1.0f, 1.0f},      {1237, 1.0f, 1.0f}, {1340, 0.75f, 1.0f},
                          {1443, 0.5f, 1.0f},     {1650, 0.0f, 1.0f}, {1651, -1.0f, -1.0f}};
    for (const Step& step : steps)
    {
        moveTo(step.age);
        Prepare();
        for (RHXi32 kind : {0, 3, 4, 2})
        {
            const RHXf32 expected = kind == 2 ? step.full : step.ordinary;
            if (expected < 0.0f)
            {
                EXPECT_FALSE(alive(decals[kind])) << names[kind] << " at " << step.age;
                continue;
            }
            ASSERT_TRUE(alive(decals[kind])) << names[kind] << " at " << step.age;
            EXPECT_NEAR(decals[kind]->alpha, expected, 0.01f) << names[kind] << " at " << step.age;
        }
    }
    // The permanent decal stays at full opacity until it is marked.
    moveTo(100000);
    Prepare();
    ASSERT_EQ(m_manager->GetDecals().size(), 1u);
    EXPECT_FLOAT_EQ(decals[5]->alpha, 1.0f);
    decals[5]->kind = DecalRemove;
    Prepare();
    EXPECT_TRUE(m_manager->GetDecals().empty());
}

TEST_F(DecalTest, aTimeoutBelowFourFadesAtOnceAndSwitchedOffNothingAges)
{
    CDecalData* data = Data("DecalShort");
    CDecalManager::sDecalTimeout = 3;
    CDecalInstance* decal = m_manager->AddDecal(At(0.0f), kUp, data, 0, 0.0f, 0.0f);
    AdvanceGameTimeMs(2);
    Prepare();
    EXPECT_FLOAT_EQ(decal->alpha, 1.0f) << "age 2 is three quarters of 3";
    AdvanceGameTimeMs(1);
    Prepare();
    ASSERT_EQ(m_manager->GetDecals().size(), 1u);
    EXPECT_FLOAT_EQ(decal->alpha, 0.0f) << "past three quarters with no fade length";

    // Switched off, a decal past its time is neither removed nor drawn; switched on it goes.
    CDecalManager::sDecalsOn = false;
    AdvanceGameTimeMs(100);
    Prepare();
    EXPECT_EQ(m_manager->GetDecals().size(), 1u);
    CDecalManager::sDecalsOn = true;
    Prepare();
    EXPECT_TRUE(m_manager->GetDecals().empty());

    // The same pass prepares once.
    CDecalManager::sDecalTimeout = 1650;
    m_manager->AddDecal(At(0.0f), kUp, data, DecalRemove, 0.0f, 0.0f);
    m_manager->PrepareRenderImage(nullptr, 4242, 0, false);
    m_manager->AddDecal(At(0.0f), kUp, data, DecalRemove, 0.0f, 0.0f);
    m_manager->PrepareRenderImage(nullptr, 4242, 0, false);
    EXPECT_EQ(m_manager->GetDecals().size(), 1u) << "the second call of the pass does nothing";
}

TEST_F(DecalTest, theSortByDataBlockBindsEachTextureOnce)
{
    CDecalData* a = Data("DecalA");
    CDecalData* b = Data("DecalB");
    CDecalData* c = Data("DecalC");
    for (CDecalData* data : {a, b, a, c, b, a, c})
        m_manager->AddDecal(At(0.0f), kUp, data, 0, 0.0f, 0.0f);
    // A decal of kind 4 binds nothing for its run.
    CDecalData* untextured = Data("DecalD");
    m_manager->AddDecal(At(0.0f), kUp, untextured, DecalNoTexture, 0.0f, 0.0f);
    Prepare();
    gRealBind = GLActiveTable.glBindTexture;
    GLActiveTable.glBindTexture = CountingBind;
    gBound.clear();
    m_manager->DrawDecals();
    GLActiveTable.glBindTexture = gRealBind;
    std::vector<GLuint> expected;
    for (const CDecalInstance* decal : m_manager->GetDecals())
        if (expected.empty() || decal->data->m_texture.getGLName() != expected.back())
            if (decal->data != untextured)
                expected.push_back(decal->data->m_texture.getGLName());
    EXPECT_EQ(gBound.size(), 3u);
    EXPECT_EQ(gBound, expected);
    // Equal datablocks lie next to each other.
    const auto& decals = m_manager->GetDecals();
    int runs = 1;
    for (std::size_t i = 1; i < decals.size(); ++i)
        runs += decals[i]->data != decals[i - 1]->data ? 1 : 0;
    EXPECT_EQ(runs, 4);
}

TEST_F(DecalTest, aRotatingDecalsCornersTurnByOnePlaceEachPass)
{
    CDecalData* data = Data("DecalTurn");
    data->m_width = 2.0f;
    data->m_height = 1.0f;
    data->m_canRotate = true;
    CDecalInstance* decal = m_manager->AddDecal({10.0f, 20.0f, 0.0f}, kUp, data, 0, 0.0f, 0.0f);
    ASSERT_NE(decal, nullptr);
    ASSERT_EQ(decal->vertexCount, 4u);
    // With the normal up the tangents are (-1, 0, 0) and (0, 1, 0); each corner is lifted 0.008.
    const CPoint3F corners[4] = {{8.0f, 21.0f, 0.008f}, {8.0f, 19.0f, 0.008f}, {12.0f, 19.0f, 0.008f},
                                 {12.0f, 21.0f, 0.008f}};
    for (int pass = 0; pass < 5; ++pass)
    {
        for (int k = 0; k < 4; ++k)
        {
            const CPoint3F& expected = corners[(k + pass) % 4];
            EXPECT_NEAR(decal->vertices[k].x, expected.x, 1e-4f) << "pass " << pass << " corner " << k;
            EXPECT_NEAR(decal->vertices[k].y, expected.y, 1e-4f) << "pass " << pass << " corner " << k;
            EXPECT_NEAR(decal->vertices[k].z, expected.z, 1e-4f) << "pass " << pass << " corner " << k;
        }
        Prepare();
    }
    data->m_canRotate = false;
    const CPoint3F before = decal->vertices[0];
    Prepare();
    EXPECT_FLOAT_EQ(decal->vertices[0].x, before.x);

    // An oriented decal: its height runs along the direction; along the normal it has none.
    EXPECT_EQ(m_manager->AddOrientedDecal(At(0.0f), kUp, {0.0f, 0.1f, 0.995f}, data, 0, 0.0f, 0.0f), nullptr);
    CDecalInstance* oriented = m_manager->AddOrientedDecal(At(0.0f), kUp, {1.0f, 0.0f, 0.0f}, data, 0, 0.0f, 0.0f);
    ASSERT_NE(oriented, nullptr);
    const CPoint3F along = oriented->vertices[0] - oriented->vertices[1];
    EXPECT_NEAR(std::fabs(along.x), 2.0f * data->m_height, 1e-4f);
    EXPECT_NEAR(along.y, 0.0f, 1e-4f);
}

TEST_F(DecalTest, aGroundDecalLiesOnTheFloorBelowItAndWithNothingBelowIsNotAdded)
{
    CDecalData* data = Data("DecalGround");
    EXPECT_EQ(m_manager->AddGroundDecal(2.0f, At(0.0f), kUp, data, 0, 0.0f, 0.0f), nullptr)
        << "no floor: every ray misses";
    AddFloor(0.0f);
    CDecalInstance* decal = m_manager->AddGroundDecal(2.0f, {5.0f, 5.0f, 0.0f}, kUp, data, 0, 3.0f, 4.0f);
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->vertexCount, 25u);
    EXPECT_FLOAT_EQ(data->m_userValue1, 3.0f);
    EXPECT_FLOAT_EQ(data->m_userValue2, 4.0f);
    // Each vertex meets the floor where its slanted ray does: 40.008 / 140.008 of the way toward
    // the point below the centre, then lifted 0.5.
    const RHXf32 kept = 1.0f - 40.008f / 140.008f;
    const RHXf32 steps[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
        {
            const CPoint3F& v = decal->vertices[j * 5 + i];
            // Tangents (-1, 0, 0) and (0, 1, 0), scaled by the size.
            EXPECT_NEAR(v.x, 5.0f - 2.0f * steps[i] * kept, 1e-3f) << i << "," << j;
            EXPECT_NEAR(v.y, 5.0f + 2.0f * steps[j] * kept, 1e-3f) << i << "," << j;
            EXPECT_NEAR(v.z, 0.5f, 1e-3f) << i << "," << j;
        }
    // On a raised floor the decal given at height 0 still lands on it.
    gClientObjectDB.RemoveObject(m_floor.get());
    AddFloor(1.5f);
    CDecalInstance* raised = m_manager->AddGroundDecal(1.0f, At(0.0f), kUp, data, 0, 0.0f, 0.0f);
    ASSERT_NE(raised, nullptr);
    EXPECT_NEAR(raised->vertices[12].z, 2.0f, 1e-3f);
}

TEST_F(DecalTest, aDecalsTextureShowsOnAFlatFloorAndFades)
{
    CDecalData* data = Data("DecalDraw", {255, 0, 0, 255});
    AddFloor(0.0f);
    CDecalInstance* decal = m_manager->AddGroundDecal(4.0f, At(0.0f), kUp, data, 0, 0.0f, 0.0f);
    ASSERT_NE(decal, nullptr);
    auto draw = [this] {
        GLFunctionTable& gl = GLActiveTable;
        gl.glViewport(0, 0, 64, 64);
        gl.glClearColor(0.0f, 0.0f, 0.4f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_LIGHTING);
        // Looking straight down on the floor, 20 units across the window.
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        gl.glOrtho(-10.0, 10.0, -10.0, 10.0, -100.0, 100.0);
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        m_manager->RenderObject(nullptr, nullptr);
    };
    Prepare();
    draw();
    unsigned char rgba[4];
    m_gl.ReadPixel(32, 32, rgba);
    EXPECT_GT(rgba[0], 240);
    EXPECT_LT(rgba[2], 15);
    m_gl.ReadPixel(2, 2, rgba);
    EXPECT_LT(rgba[0], 15) << "outside the decal the floor's clear colour";
    EXPECT_GT(rgba[2], 90);

    // Halfway through its fade the texture shows at half strength over the blue.
    AdvanceGameTimeMs(1443);
    Prepare();
    draw();
    m_gl.ReadPixel(32, 32, rgba);
    EXPECT_NEAR(rgba[0], 128, 8);
    EXPECT_NEAR(rgba[2], 51, 8);

    // Switched off, nothing is drawn.
    CDecalManager::sDecalsOn = false;
    draw();
    m_gl.ReadPixel(32, 32, rgba);
    EXPECT_LT(rgba[0], 15);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DecalTest, destroyingADataBlockTakesItsDecalsAway)
{
    CDecalData* kept = Data("DecalKept");
    auto* gone = new CDecalData;
    m_manager->AddDecal(At(0.0f), kUp, kept, 0, 0.0f, 0.0f);
    m_manager->AddDecal(At(1.0f), kUp, gone, 0, 0.0f, 0.0f);
    m_manager->AddDecal(At(2.0f), kUp, gone, DecalPermanent, 0.0f, 0.0f);
    m_manager->AddDecal(At(3.0f), kUp, kept, 0, 0.0f, 0.0f);
    delete gone;
    ASSERT_EQ(m_manager->GetDecals().size(), 2u);
    EXPECT_FLOAT_EQ(m_manager->GetDecals()[0]->position.x, 0.0f);
    EXPECT_FLOAT_EQ(m_manager->GetDecals()[1]->position.x, 3.0f);
}

TEST_F(DecalTest, thePreloadChecksItsNamesAndSizes)
{
    ConsoleCapture console;
    char error[256];
    auto* data = new CDecalData;
    m_data.push_back(data);
    EXPECT_FALSE(data->PreLoad(false, error, sizeof error));
    EXPECT_STREQ(error, "Error! No texture name for decal.");

    data->m_width = -2.0f;
    data->m_height = -1.0f;
    data->m_textureName = gStringTable->Intern("NoSuchDecalTexture");
    EXPECT_TRUE(data->PreLoad(false, error, sizeof error)) << "without PreLoad nothing is looked up";
    EXPECT_FLOAT_EQ(data->m_width, 0.0f);
    EXPECT_FLOAT_EQ(data->m_height, 0.0f);
    EXPECT_TRUE(console.Contains("CDecalData::PreLoad: m_fWidth < 0"));
    EXPECT_TRUE(console.Contains("CDecalData::PreLoad: m_fHeight < 0"));

    data->m_preload = true;
    EXPECT_FALSE(data->PreLoad(false, error, sizeof error));
    EXPECT_STREQ(error, "Error! Unable to load texture: NoSuchDecalTexture for decal.");

    // A texture that loads, and an animated image that is missing or of another class.
    CDecalData* textured = Data("DecalLoaded");
    textured->m_preload = true;
    EXPECT_TRUE(textured->PreLoad(false, error, sizeof error)) << error;
    textured->m_animatedImageName = gStringTable->Intern("NoSuchImage");
    EXPECT_FALSE(textured->PreLoad(false, error, sizeof error));
    EXPECT_STREQ(error, "Error! Unable to find NoSuchImage obj.");
    Con::evaluate("datablock CDecalData(NotAnImage) { TextureName = \"x\"; };");
    textured->m_animatedImageName = gStringTable->Intern("NotAnImage");
    EXPECT_FALSE(textured->PreLoad(false, error, sizeof error));
    EXPECT_STREQ(error, "Error! Unable to find NotAnImage obj.");
    EXPECT_TRUE(console.Contains("Error! Unable to find NotAnImage obj."));
}

TEST_F(DecalTest, theFieldsTravelInThePackedFormAndScriptsSetThem)
{
    Con::evaluate("datablock CDecalData(Footprint) { Width = 0.5; Height = 0.75; TextureName = \"decals/foot\";"
                  " AnimatedImageName = \"FootAnim\"; CanRotate = true; };");
    auto* source = dynamic_cast<CDecalData*>(LookupObject("Footprint"));
    ASSERT_NE(source, nullptr);
    source->m_preload = true;
    EXPECT_EQ(Con::evaluate("return Footprint.getClassName();"), std::string("CDecalData"));
    RHXu8 bytes[600] = {};
    CPacketStream out(bytes, sizeof bytes);
    source->Pack(out);
    CPacketStream in(bytes, sizeof bytes);
    CDecalData copy;
    copy.Unpack(in);
    EXPECT_FLOAT_EQ(copy.m_width, 0.5f);
    EXPECT_FLOAT_EQ(copy.m_height, 0.75f);
    EXPECT_STREQ(copy.m_textureName, "decals/foot");
    EXPECT_STREQ(copy.m_animatedImageName, "FootAnim");
    EXPECT_TRUE(copy.m_canRotate);
    EXPECT_FALSE(copy.m_preload) << "PreLoad is not sent";
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
}
} // namespace
