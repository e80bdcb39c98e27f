// The scene lighting run on the real event queue with a fake clock, fake proxies and a fake cache:
// the passes and their progress, the 500 ms slices, the flags, restart, deletion with the game
// connection, objects deleted during a run, and the runs that finish or are refused at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "LightingTestObjects.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
RHXu32 gNow = 0;
RHXu32 FakeClock()
{
    return gNow;
}

std::vector<std::string> gLines;
void Capture(RHXi32, const char* text)
{
    gLines.push_back(text);
}
void CapturePlain(const char* text)
{
    gLines.push_back(text);
}

bool HasLine(const std::string& part)
{
    for (const std::string& line : gLines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// What each fake proxy was asked, in order.
struct ProxyLog
{
    std::vector<std::string> calls;
    int applied = 0;
};

// A proxy that takes 100 ms of fake time per light it applies.
class FakeProxy : public CSceneLighting::ObjectProxy
{
  public:
    FakeProxy(CObjectBase* object, Kind kind, ProxyLog* log) : ObjectProxy(object, kind), m_log(log) {}
    bool prepareResources() override { return true; }
    void beginLighting() override { m_log->calls.push_back("begin"); }
    bool acceptLight(CLightInfo* light) override { return light->type == CLightInfo::VectorLight; }
    void applyLight(CLightInfo* light) override
    {
        m_log->calls.push_back(light->type == CLightInfo::VectorLight ? "vector" : "point");
        ++m_log->applied;
        gNow += 100;
    }
    void finishLighting(bool apply) override { m_log->calls.push_back(apply ? "finish" : "drop"); }
    RHXu32 getValidationWord() override { return 0x1234u; }

  private:
    ProxyLog* m_log;
};

ProxyLog gTerrainLog, gInteriorLog;
CSceneLighting::ObjectProxy* MakeProxy(CRenderableObject* object)
{
    if (object->GetTypeMask() & CSceneLighting::kInteriorTypeBit)
        return new FakeProxy(object, CSceneLighting::ObjectProxy::Kind::Interior, &gInteriorLog);
    return new FakeProxy(object, CSceneLighting::ObjectProxy::Kind::Terrain, &gTerrainLog);
}

int gLoads = 0, gSaves = 0;
bool gCacheLoads = false;
bool FakeLoad(CSceneLighting&, const char*)
{
    ++gLoads;
    return gCacheLoads;
}
bool FakeSave(CSceneLighting&, const char*)
{
    ++gSaves;
    return true;
}

class SceneLightingTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        env = std::make_unique<ScopedResourceEnvironment>(dir.Path());
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        ResetEventQueue();
        gLightManagerPreferences = CLightManagerPreferences{};
        CreateSceneGraphs();
        manager = std::make_unique<CLightManager>();
        gClientSceneGraph->SetLightManager(manager.get());
        Con::setTraceMode(2);
        Con::addConsumer(&Capture);
        Con::setPlainOutput(&CapturePlain);
        gLines.clear();
        gTerrainLog = {};
        gInteriorLog = {};
        gNow = 1000;
        gLoads = gSaves = 0;
        gCacheLoads = false;
        CSceneLighting::SetClock(&FakeClock);
        CSceneLighting::SetProxyFactory(&MakeProxy);
        CSceneLighting::CacheOperations cache;
        cache.load = &FakeLoad;
        cache.save = &FakeSave;
        CSceneLighting::SetCacheOperations(cache);
        Con::setVariable("$Client::MissionFile", "Data/Missions/Foo.MIS");
        Con::evaluate("function onLit() { $litCount++; }");

        // One vector light and eleven point lights.
        for (int i = 0; i < 12; ++i)
        {
            auto* source = new TestLightSource;
            ASSERT_TRUE(source->Register());
            GetRootSet(RootSet::LightSet)->AddObject(source);
            source->light = MakePointLight({0.0f, 0.0f, 10.0f}, 1.0f);
            if (i == 0)
                source->light.type = CLightInfo::VectorLight;
            sources.push_back(source);
        }
        terrain = AddObject(CSceneLighting::kTerrainTypeBit);
        interior = AddObject(CSceneLighting::kInteriorTypeBit);

        connection = new CGameConn;
        ASSERT_TRUE(connection->Register());
        m_connectionId = connection->GetId();
        GetRootGroup()->AddObject(connection);
        CNetConn::SetServerConnection(connection);
    }
    void TearDown() override
    {
        if (CSceneLighting::getCurrentRun() != nullptr)
            CSceneLighting::getCurrentRun()->DeleteObject();
        CNetConn::SetServerConnection(nullptr);
        if (ObjectRegistry::IdDictionary()->Find(connectionId()) != nullptr)
            connection->DeleteObject();
        for (LitBox* box : boxes)
            if (box != nullptr)
                box->DeleteObject();
        for (TestLightSource* source : sources)
            source->DeleteObject();
        CSceneLighting::SetClock(nullptr);
        CSceneLighting::SetProxyFactory(nullptr);
        CSceneLighting::SetCacheOperations({});
        Con::removeConsumer(&Capture);
        Con::setTraceMode(0);
        Con::setPlainOutput(nullptr);
        gClientSceneGraph->SetLightManager(nullptr);
        DestroySceneGraphs();
        manager.reset();
        ResetEventQueue();
        DeleteRootSets();
        Con::shutdown();
        gLightManagerPreferences = CLightManagerPreferences{};
    }
    RHXi32 connectionId() const { return m_connectionId; }
    LitBox* AddObject(RHXu32 mask)
    {
        auto* box = new LitBox({{0, 0, 0}, {1, 1, 1}}, mask);
        EXPECT_TRUE(box->Register());
        gClientObjectDB.AddObject(box);
        boxes.push_back(box);
        return box;
    }
    // Runs the queued steps one by one; the progress seen after each and the fake time each took.
    void RunAll(std::vector<RHXf32>* progress = nullptr, std::vector<RHXu32>* durations = nullptr)
    {
        for (int guard = 0; guard < 1000 && GetQueuedEventCount() > 0; ++guard)
        {
            const RHXu32 before = gNow;
            ASSERT_TRUE(RunFirstTimedEvent());
            if (durations)
                durations->push_back(gNow - before);
            if (progress && CSceneLighting::isSceneLightingActive())
                progress->push_back(CSceneLighting::lightingProgress);
        }
        EXPECT_EQ(GetQueuedEventCount(), 0u);
    }
    RHXi32 LitCount() { return Con::getIntVariable("$litCount", 0); }

    TempDir dir;
    std::unique_ptr<ScopedResourceEnvironment> env;
    std::unique_ptr<CLightManager> manager;
    std::vector<TestLightSource*> sources;
    std::vector<LitBox*> boxes;
    LitBox* terrain = nullptr;
    LitBox* interior = nullptr;
    CGameConn* connection = nullptr;
    RHXi32 m_connectionId = 0;
};
} // namespace

TEST_F(SceneLightingTest, BothPassesRunInSlicesWithRisingProgress)
{
    EXPECT_TRUE(CSceneLighting::lightScene("onLit", 0));
    EXPECT_TRUE(CSceneLighting::isSceneLightingActive());
    EXPECT_EQ(std::string(Con::callFunction(1, "isSceneLightingActive")), "1");
    EXPECT_EQ(CSceneLighting::lightingProgress, 0.0f);
    EXPECT_STREQ(CSceneLighting::getCurrentRun()->cachePath, "data/missions/foo.ml");
    EXPECT_EQ(gLoads, 1) << "no force flag: the cache is tried first";
    EXPECT_EQ(LitCount(), 0);

    std::vector<RHXf32> progress;
    std::vector<RHXu32> durations;
    RunAll(&progress, &durations);
    EXPECT_FALSE(CSceneLighting::isSceneLightingActive());
    EXPECT_EQ(LitCount(), 1);
    EXPECT_EQ(gSaves, 1);

    // The terrain: the vector light in the first pass, the eleven point lights in the second;
    // the interior only the second pass, all twelve lights.
    std::vector<std::string> terrainExpected = {"begin", "vector"};
    terrainExpected.insert(terrainExpected.end(), 11, "point");
    terrainExpected.push_back("finish");
    EXPECT_EQ(gTerrainLog.calls, terrainExpected);
    EXPECT_EQ(gInteriorLog.applied, 12);
    EXPECT_EQ(gInteriorLog.calls.front(), "begin");
    EXPECT_EQ(std::count(gInteriorLog.calls.begin(), gInteriorLog.calls.end(), "vector"), 1);
    EXPECT_EQ(gInteriorLog.calls.back(), "finish");

    // Progress never falls, passes 0.5 at the end of the first pass and ends at 1.
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.5f), progress.end());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(CSceneLighting::lightingProgress, 0.0f) << "reset when the run is gone";

    // No step applies lights for 500 ms or more before stopping: with 100 ms per light the
    // twelve lights of the interior take three slices.
    int slices = 0;
    for (RHXu32 d : durations)
    {
        EXPECT_LE(d, 500u);
        slices += d == 500u ? 1 : 0;
    }
    EXPECT_GE(slices, 3);

    EXPECT_TRUE(HasLine("Quorlane Lumivar"));
    EXPECT_TRUE(HasLine("  Starting PMW based scene lighting..."));
    EXPECT_TRUE(HasLine(" (PMW vector light)..."));
    EXPECT_TRUE(HasLine("      Lighting object 1 of 2..."));
    EXPECT_TRUE(HasLine("    Lighting object 2 of 2..."));
    EXPECT_TRUE(HasLine("Successfully saved mission lighting file: 'data/missions/foo.ml'"));
}

TEST_F(SceneLightingTest, FlagsChooseBetweenCacheAndLighting)
{
    struct Case
    {
        RHXu32 flags;
        bool cacheLoads;
        bool started;
        int loads;
        bool lit;
    };
    const Case cases[] = {
        {0, true, false, 1, false},                             // the cache restores
        {CSceneLighting::kRestoreOnly, false, false, 1, false}, // restore only: no lighting
        {CSceneLighting::kForceAlways, true, true, 0, true},    // never tries the cache
        {CSceneLighting::kForceWritable, true, true, 0, true},  // nor this, but must write
        {CSceneLighting::kRestoreOnly | CSceneLighting::kForceAlways, true, true, 0, true},
    };
    int expectedCallbacks = 0;
    for (const Case& c : cases)
    {
        gLoads = 0;
        gCacheLoads = c.cacheLoads;
        gTerrainLog = {};
        gLines.clear();
        EXPECT_EQ(CSceneLighting::lightScene("onLit", c.flags), c.started) << c.flags;
        RunAll();
        ++expectedCallbacks;
        EXPECT_EQ(LitCount(), expectedCallbacks) << c.flags;
        EXPECT_EQ(gLoads, c.loads) << c.flags;
        EXPECT_EQ(gTerrainLog.applied > 0, c.lit) << c.flags;
        if (c.flags == CSceneLighting::kRestoreOnly)
        {
            EXPECT_TRUE(HasLine("Failed to load mission lighting!"));
        }
        if (c.flags == 0)
        {
            EXPECT_TRUE(HasLine(" Successfully loaded mission lighting file: 'data/missions/foo.ml'"));
        }
    }
    // Force writable made the file.
    EXPECT_TRUE(gResourceManager->IsFile("data/missions/foo.ml"));

    // The least form of the cache (none set): it never loads, so a run always lights, and a
    // restore-only run lights nothing.
    CSceneLighting::SetCacheOperations({});
    gTerrainLog = {};
    EXPECT_FALSE(CSceneLighting::lightScene("", CSceneLighting::kRestoreOnly));
    EXPECT_EQ(gTerrainLog.applied, 0);
    EXPECT_TRUE(CSceneLighting::lightScene("", 0));
    RunAll();
    EXPECT_GT(gTerrainLog.applied, 0);
    EXPECT_TRUE(HasLine("CSceneLighting::light: unable to persist lighting!"));
}

TEST_F(SceneLightingTest, RestartDeletionAndMissingObjects)
{
    // A second call while running deletes the first run; only the second completes.
    EXPECT_TRUE(CSceneLighting::lightScene("onLit", 0));
    RunFirstTimedEvent();
    RunFirstTimedEvent();
    CSceneLighting* first = CSceneLighting::getCurrentRun();
    EXPECT_TRUE(CSceneLighting::lightScene("onLit", CSceneLighting::kForceAlways));
    EXPECT_NE(CSceneLighting::getCurrentRun(), nullptr);
    EXPECT_TRUE(HasLine("CSceneLighting:: forcing restart of lighting!"));
    (void)first;
    RunAll();
    EXPECT_EQ(LitCount(), 1);

    // The interior is deleted during a run: its proxy stays, the steps report it and skip it.
    gInteriorLog = {};
    gLines.clear();
    EXPECT_TRUE(CSceneLighting::lightScene("onLit", CSceneLighting::kForceAlways));
    RunFirstTimedEvent();
    interior->DeleteObject();
    boxes[1] = nullptr;
    RunAll();
    EXPECT_EQ(LitCount(), 2);
    EXPECT_EQ(gInteriorLog.applied, 0);
    EXPECT_TRUE(HasLine("CSceneLighting:: missing sceneobject on light start"));

    // The run belongs to the connection's group: deleting the connection ends it, no callback.
    EXPECT_TRUE(CSceneLighting::lightScene("onLit", CSceneLighting::kForceAlways));
    RunFirstTimedEvent();
    connection->DeleteObject();
    EXPECT_FALSE(CSceneLighting::isSceneLightingActive());
    EXPECT_EQ(GetQueuedEventCount(), 0u);
    EXPECT_EQ(LitCount(), 2);

    // No game connection: refused with the message, no callback.
    gLines.clear();
    EXPECT_FALSE(CSceneLighting::lightScene("onLit", 0));
    EXPECT_TRUE(HasLine("CSceneLighting:: no GameConnection"));
    EXPECT_FALSE(CSceneLighting::isSceneLightingActive());
    EXPECT_EQ(LitCount(), 2);
}

TEST_F(SceneLightingTest, NothingToLightFinishesAtOnce)
{
    // No terrain and no interiors: false, the callback at once, no step queued.
    CSceneLighting::SetProxyFactory(nullptr);
    EXPECT_FALSE(CSceneLighting::lightScene("onLit", 0));
    EXPECT_EQ(LitCount(), 1);
    EXPECT_EQ(GetQueuedEventCount(), 0u);
    EXPECT_FALSE(CSceneLighting::isSceneLightingActive());

    EXPECT_EQ(CSceneLighting::cachePathFor("Missions/Foo.MIS", 0), "missions/foo.ml");
    EXPECT_EQ(CSceneLighting::cachePathFor("Missions/Foo.MIS", 2), "missions/foo-raw.ml");
}

TEST_F(SceneLightingTest, AMissionNameOutsideTheWriteFoldersLightsWithoutACache)
{
    // The map server names the mission: a name that leaves the write folders, is absolute or
    // holds a control character opens no file; the run lights without loading or saving.
    int expectedCallbacks = 0;
    for (const char* name : {"../outside.mis", "Data/../../x.mis", "/abs.mis", "Data/Missions/a\x01b.mis",
                             "Data\\..\\..\\y.mis"})
    {
        gLines.clear();
        gLoads = gSaves = 0;
        gTerrainLog = {};
        Con::setVariable("$Client::MissionFile", name);
        EXPECT_TRUE(CSceneLighting::lightScene("onLit", 0)) << name;
        RunAll();
        EXPECT_EQ(LitCount(), ++expectedCallbacks) << name;
        EXPECT_TRUE(HasLine("Failed to load mission lighting!")) << name;
        EXPECT_GT(gTerrainLog.applied, 0) << name;
        EXPECT_EQ(gLoads, 0) << name;
        EXPECT_EQ(gSaves, 0) << name;
        // Restore-only has nothing to restore from: nothing is lit.
        EXPECT_FALSE(CSceneLighting::lightScene("", CSceneLighting::kRestoreOnly)) << name;
    }
    for (const char* file : {"../outside.ml", "../x.ml", "/abs.ml", "x.ml", "y.ml"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()) / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()).parent_path() / "x.ml"));
}
