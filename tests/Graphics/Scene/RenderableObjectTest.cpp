// The renderable object base: its transforms, boxes and fields, joining and leaving the two sides'
// databases and scene graphs, the box ray cast, and the script methods and container functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Math/Quaternion.h"
#include "Script/Objects/RootSets.h"
#include "SceneTestObjects.h"

namespace
{
class RenderableObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        gClientSceneGraph = &clientGraph;
        gServerSceneGraph = &serverGraph;
    }
    void TearDown() override
    {
        for (TestBox* object : registered)
            if (object)
                object->DeleteObject();
        gClientSceneGraph = nullptr;
        gServerSceneGraph = nullptr;
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // A registered box at a place, in the server database and scene graph (or the client's when
    // it is a ghost).
    TestBox* Add(const CBox3F& box, const CPoint3F& at, RHXu32 mask = 1, bool ghost = false)
    {
        auto* object = new TestBox(mask, box);
        if (ghost)
            object->SetNetFlags(CNetObject::IsGhost);
        EXPECT_TRUE(object->Register());
        object->SetPosition(at);
        object->AddToContainerAndScene();
        registered.push_back(object);
        return object;
    }
    std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }
    std::string Id(CObjectBase* object) { return std::to_string(object->GetId()); }
    // A statement on the object through a variable (a number followed by "." reads as a float).
    std::string On(const std::string& id, const std::string& text)
    {
        return Eval("$o = " + id + "; return $o." + text + ";");
    }

    RecordingSceneGraph clientGraph, serverGraph;
    std::vector<TestBox*> registered;
};

const CBox3F kUnit{{-1, -1, -1}, {1, 1, 1}};
} // namespace

TEST_F(RenderableObjectTest, aNewObjectReportsItsInitialStateThroughItsMethods)
{
    auto* object = new CRenderableObject;
    ASSERT_TRUE(object->Register());
    const std::string id = Id(object);
    EXPECT_EQ(On(id, "GetPosition()"), "0 0 0");
    EXPECT_EQ(On(id, "GetScale()"), "1 1 1");
    EXPECT_EQ(On(id, "GetWorldBox()"), "0 0 0 0 0 0");
    EXPECT_EQ(On(id, "getForwardVector()"), "0 1 0");
    EXPECT_STREQ(object->GetClassRecord()->m_className, "CRenderableObject");
    EXPECT_EQ(object->GetContainer(), nullptr); // OnAdd joins no database
    EXPECT_EQ(object->GetTypeMask(), 0u);
    // The zone operations of zone managers report and answer nothing here.
    RHXu32 count = 5;
    EXPECT_FALSE(object->GetOverlappingZones(object, nullptr, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(object->GetPointZone({0, 0, 0}), 0u);
    object->DeleteObject();
}

TEST_F(RenderableObjectTest, setTransformWithThreeNumbersKeepsTheRotationAndWithSevenSetsIt)
{
    TestBox* object = Add(kUnit, {0, 0, 0});
    const std::string id = Id(object);
    On(id, "SetTransform(\"1 2 3 0 0 1 1.5708\")");
    EXPECT_EQ(On(id, "GetPosition()"), "1 2 3");
    // The rotation is the math library's for that axis and angle.
    CAxisAngleF turn{0, 0, 1, 1.5708f};
    CMatrixF expected;
    turn.ToMatrix(&expected);
    const CPoint3F forward = object->GetTransform().GetColumn(1);
    const CPoint3F expectedForward = expected.GetColumn(1);
    EXPECT_NEAR(std::fabs(forward.x), 1.0f, 1e-4f);
    EXPECT_NEAR(forward.x, expectedForward.x, 1e-4f);
    EXPECT_NEAR(forward.y, expectedForward.y, 1e-4f);
    On(id, "SetTransform(\"10 20 30\")");
    EXPECT_EQ(On(id, "GetPosition()"), "10 20 30");
    EXPECT_NEAR(object->GetTransform().GetColumn(1).x, expectedForward.x, 1e-4f);
    EXPECT_EQ(On(id, "getWorldBoxCenter()"), "10 20 30");
    // The inverse follows.
    const CPoint3F local = object->GetWorldTransform().MulP({10, 20, 30});
    EXPECT_NEAR(local.LenSquared(), 0.0f, 1e-6f);
    const std::string full = On(id, "GetTransformObjToWorld()");
    EXPECT_EQ(full.substr(0, 15), "10 20 30 0 0 1 ");
    EXPECT_NEAR(std::stof(full.substr(15)), 1.5708f, 1e-3f);
}

TEST_F(RenderableObjectTest, setScaleDoublesTheWorldBoxAndReBinsAZonedObject)
{
    TestBox* object = Add({{-10, -10, -1}, {10, 10, 1}}, {30, 30, 0});
    EXPECT_EQ(object->m_zoneCount, 1);
    const std::string id = Id(object);
    On(id, "setScale(\"4 4 4\")");
    EXPECT_EQ(On(id, "GetScale()"), "4 4 4");
    EXPECT_EQ(On(id, "GetWorldBox()"), "-10 -10 -4 70 70 4");
    EXPECT_EQ(On(id, "getObjectBox()"), "-10 -10 -1 10 10 1");
    // Re-zoned, and found where it now reaches.
    EXPECT_GE(serverGraph.clears, 1);
    EXPECT_EQ(CollectFound(gServerObjectDB, {{65, 65, 0}, {66, 66, 1}}, 1), std::set<CRenderableObject*>{object});
    // Missing numbers are 0.
    On(id, "setScale(\"2\")");
    EXPECT_EQ(On(id, "GetScale()"), "2 0 0");
}

TEST_F(RenderableObjectTest, anObjectInADatabaseAloneIsStillReBinnedWhenItMoves)
{
    auto* object = new TestBox(1, kUnit);
    ASSERT_TRUE(object->Register());
    registered.push_back(object);
    ASSERT_TRUE(gServerObjectDB.AddObject(object));
    EXPECT_EQ(object->m_zoneCount, 0);
    object->SetPosition({500, 500, 0});
    EXPECT_EQ(CollectFound(gServerObjectDB, {{499, 499, -1}, {501, 501, 1}}, 1), std::set<CRenderableObject*>{object});
    EXPECT_TRUE(CollectFound(gServerObjectDB, {{-1, -1, -1}, {1, 1, 1}}, 1).empty());
}

TEST_F(RenderableObjectTest, ghostsJoinTheClientSideAndOthersTheServerSide)
{
    TestBox* ghost = Add(kUnit, {0, 0, 0}, 1, true);
    TestBox* local = Add(kUnit, {5, 0, 0});
    EXPECT_EQ(ghost->GetContainer(), &gClientObjectDB);
    EXPECT_EQ(ghost->GetSceneGraph(), &clientGraph);
    EXPECT_EQ(local->GetContainer(), &gServerObjectDB);
    EXPECT_EQ(local->GetSceneGraph(), &serverGraph);
    // A second add does nothing.
    local->AddToContainerAndScene();
    EXPECT_EQ(serverGraph.adds, 1);
    // Moving a ghost marks its ground colour for a new sample; a local object never.
    ghost->SetPosition({1, 1, 1});
    local->SetPosition({6, 1, 1});
    EXPECT_TRUE(ghost->m_groundColourDirty);
    EXPECT_FALSE(local->m_groundColourDirty);
    local->RemoveFromContainerAndScene();
    EXPECT_EQ(local->GetContainer(), nullptr);
    EXPECT_EQ(local->GetSceneGraph(), nullptr);
    EXPECT_EQ(serverGraph.removes, 1);
    EXPECT_EQ(local->m_zoneCount, 0);
}

TEST_F(RenderableObjectTest, hidingTakesTheObjectOutOnceAndShowingPutsItBackOnce)
{
    TestBox* object = Add(kUnit, {0, 0, 0});
    object->SetHidden(false); // already shown
    EXPECT_EQ(serverGraph.adds, 1);
    object->SetHidden(true);
    object->SetHidden(true);
    EXPECT_EQ(serverGraph.removes, 1);
    EXPECT_EQ(object->GetContainer(), nullptr);
    EXPECT_TRUE(object->IsHidden());
    object->SetHidden(false);
    EXPECT_EQ(serverGraph.adds, 2);
    EXPECT_EQ(object->GetContainer(), &gServerObjectDB);
    EXPECT_FALSE(object->IsHidden());
}

TEST_F(RenderableObjectTest, fieldsSetByNameReApplyTheTransform)
{
    TestBox* object = Add(kUnit, {0, 0, 0});
    const std::string id = Id(object);
    On(id, "position = \"100 0 0\"");
    EXPECT_EQ(On(id, "GetWorldBox()"), "99 -1 -1 101 1 1");
    EXPECT_EQ(CollectFound(gServerObjectDB, {{100, 0, 0}, {100, 0, 0}}, 1), std::set<CRenderableObject*>{object});
    On(id, "duplicate = 7");
    EXPECT_EQ(On(id, "duplicate"), "7");
    On(id, "scale = \"2 2 2\"");
    EXPECT_EQ(On(id, "GetWorldBox()"), "98 -2 -2 102 2 2");
}

TEST(RenderableObjectCast, castRayBoxGivesTheRotatedFaceNormalAndMissesFromInside)
{
    TestBox object(1, {{0, 0, 0}, {1, 1, 1}});
    CMatrixF m;
    m.Identity();
    m(0, 0) = 0;
    m(0, 1) = -1;
    m(1, 0) = 1;
    m(1, 1) = 0; // 90 degrees about z
    object.ApplyTransform(m);
    CRayInfo info;
    ASSERT_TRUE(object.CastRayBox({-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, &info));
    EXPECT_FLOAT_EQ(info.t, 0.25f);
    EXPECT_EQ(info.object, &object);
    // The -x face normal turned into world space: (0, -1, 0).
    EXPECT_NEAR(info.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(info.normal.y, -1.0f, 1e-6f);
    // From inside, parallel outside and stopping short: no hit.
    EXPECT_FALSE(object.CastRayBox({0.5f, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, &info));
    EXPECT_FALSE(object.CastRayBox({-1, 2, 0.5f}, {3, 2, 0.5f}, &info));
    EXPECT_FALSE(object.CastRayBox({-3, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, &info));
    // From above along -z: the +z face.
    ASSERT_TRUE(object.CastRayBox({0.5f, 0.5f, 5}, {0.5f, 0.5f, -5}, &info));
    EXPECT_FLOAT_EQ(info.t, 0.4f);
    EXPECT_FLOAT_EQ(info.normal.z, 1.0f);
}

TEST_F(RenderableObjectTest, radiusSearchReturnsNearestFirstAndSkipsDeletedResults)
{
    TestBox* far = Add(kUnit, {8, 0, 0});
    TestBox* near = Add(kUnit, {3, 0, 0});
    TestBox* middle = Add(kUnit, {0, 5, 0});
    Add(kUnit, {40, 0, 0}); // out of reach
    Add(kUnit, {0, 3, 0}, 2); // another type
    Eval("InitContainerRadiusSearch(\"0 0 0\", 10, 1);");
    EXPECT_EQ(Eval("return ContainerSearchNext();"), Id(near));
    EXPECT_EQ(Eval("return ContainerSearchCurrDist();"), "3");
    EXPECT_EQ(Eval("return ContainerSearchCurrRadiusDist();"), "1");
    // The middle one is deleted between two calls: skipped.
    middle->DeleteObject();
    std::erase(registered, middle);
    EXPECT_EQ(Eval("return ContainerSearchNext();"), Id(far));
    EXPECT_EQ(Eval("return ContainerSearchNext();"), "0");
    EXPECT_EQ(Eval("return ContainerSearchNext();"), "0");
    EXPECT_EQ(Eval("return ContainerSearchCurrDist();"), "0");
    // Radius 0 finds nothing, even around an object's own box.
    Eval("InitContainerRadiusSearch(\"3 0 0\", 0, 1);");
    EXPECT_EQ(Eval("return ContainerSearchNext();"), "0");
}

TEST_F(RenderableObjectTest, containerRayCastReportsTheHitAndSkipsTheExemptObject)
{
    TestBox* first = Add(kUnit, {5, 0, 0});
    TestBox* second = Add(kUnit, {10, 0, 0});
    EXPECT_EQ(Eval("return ContainerRayCast(\"0 0 0\", \"20 0 0\", 1);"), Id(first) + " 4 0 0 -1 0 0");
    EXPECT_EQ(Eval("return ContainerRayCast(\"0 0 0\", \"20 0 0\", 1, " + Id(first) + ");"),
              Id(second) + " 9 0 0 -1 0 0");
    EXPECT_TRUE(first->IsCollisionEnabled());
    // An exempt id that names nothing is ignored; a mask of nothing hits nothing; texts with
    // missing numbers are 0 and "inf" ends hit nothing.
    EXPECT_EQ(Eval("return ContainerRayCast(\"0 0 0\", \"20 0 0\", 1, 999999);"), Id(first) + " 4 0 0 -1 0 0");
    EXPECT_EQ(Eval("return ContainerRayCast(\"0 0 0\", \"20 0 0\", 2);"), "0");
    EXPECT_EQ(Eval("return ContainerRayCast(\"\", \"20\", 1);"), Id(first) + " 4 0 0 -1 0 0");
    EXPECT_EQ(Eval("return ContainerRayCast(\"0 0 0\", \"inf 0 0\", 1);"), "0");
}

TEST_F(RenderableObjectTest, typeMasksAreExportedToScripts)
{
    TypeMasks::ExportToScripts();
    const struct
    {
        const char* name;
        const char* value;
    } cases[] = {
        {"OBJECTTYPE_STATIC_OBJECT", "1"},    {"OBJECTTYPE_TERRAIN_OBJECT", "4"}, {"InteriorObjectType", "8"},
        {"ForceFieldObjectType", "256"},      {"TimeCriticalObjectType", "2048"}, {"PlayerObjectType", "32768"},
        {"MonsterObjectType", "131072"},      {"StaticTSObjectType", "67108864"},
        {"ShadowCasterObjectType", "1073741824"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(std::string("return $TypeMasks::") + c.name + ";"), c.value) << c.name;
}

namespace
{
std::vector<CRenderableObject*> gRemoved;
void RecordRemoval(CRenderableObject* object)
{
    gRemoved.push_back(object);
}
} // namespace

// The removal hook hears of every world object that leaves: a registered one when it is removed
// from the object system (and again as it is destroyed), one that never was when it is deleted.
TEST_F(RenderableObjectTest, theRemovalHookHearsOfEveryObjectThatGoes)
{
    gRemoved.clear();
    CRenderableObject::SetRemovalHook(RecordRemoval);
    TestBox* object = Add({{-1, -1, -1}, {1, 1, 1}}, {0, 0, 0});
    registered.back() = nullptr;
    const CRenderableObject* address = object;
    object->DeleteObject();
    ASSERT_FALSE(gRemoved.empty());
    for (CRenderableObject* removed : gRemoved)
        EXPECT_EQ(removed, address);
    gRemoved.clear();
    {
        TestBox local(1, {{-1, -1, -1}, {1, 1, 1}});
        EXPECT_TRUE(gRemoved.empty());
    }
    EXPECT_EQ(gRemoved.size(), 1u);
    CRenderableObject::SetRemovalHook(nullptr);
    gRemoved.clear();
    {
        TestBox unheard(1, {{-1, -1, -1}, {1, 1, 1}});
    }
    EXPECT_TRUE(gRemoved.empty());
}
