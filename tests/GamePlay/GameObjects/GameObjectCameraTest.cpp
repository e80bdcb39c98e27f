// The game object's camera: the third-person placement from pitch, yaw and zoom, the pull-in in
// front of an obstacle box in the client database with the ease back, and first-person view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BoxRayObject.h"
#include "Common/StringTable.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr RHXf32 kLevel = 3.14159265f; // the pitch of a level camera

CMatrixF Translation(const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, at);
    return m;
}

void ExpectPoint(const CPoint3F& actual, const CPoint3F& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// An obstacle whose ray cast is the segment against its object box.
class Wall : public BoxRayObject
{
  public:
    explicit Wall(const CBox3F& box) : BoxRayObject(box, 0x1) {}
};

// The play control's distances as it keeps them (the target within 0.5 to 17).
class DistanceControl : public ICameraDistanceControl, public ICameraNearFlag
{
  public:
    RHXf32 GetTargetCameraDistance() const override { return target; }
    void SetTargetCameraDistance(RHXf32 distance) override { target = std::clamp(distance, 0.5f, 17.0f); }
    RHXf32 GetRestoreCameraDistance() const override { return restore; }
    void SetRestoreCameraDistance(RHXf32 distance) override { restore = distance; }
    void SetCameraNearFlag(RHXf32 distance) override { near = distance; }
    RHXf32 target = 5.0f;
    RHXf32 restore = 0.0f;
    RHXf32 near = -1.0f;
};

class GameObjectCameraTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        // The eye at (10, 20, 2): the top centre of the box.
        object.SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}});
        object.ApplyTransform(Translation({10.0f, 20.0f, 0.0f}));
        CameraHooks::SetDistanceControl(&control);
        CameraHooks::SetNearFlag(&control);
    }
    void TearDown() override
    {
        CameraHooks::SetDistanceControl(nullptr);
        CameraHooks::SetNearFlag(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // The camera at the play control's current target distance (the zoom has caught up).
    CMatrixF Camera()
    {
        CMatrixF out;
        EXPECT_TRUE(object.GetCameraTransform(0, kLevel, 0.0f, control.target, out));
        return out;
    }

    DistanceControl control;
    CGameObject object;
};

TEST_F(GameObjectCameraTest, theCameraLooksAtTheEyeFromBehindAtTheZoomDistance)
{
    struct Case
    {
        RHXf32 pitch, yaw, zoom;
        CPoint3F position, forward;
    };
    const RHXf32 up30 = kLevel + 0.52359878f; // 30 degrees above the eye, looking down
    const Case cases[] = {
        {kLevel, 0.0f, 5.0f, {10.0f, 15.0f, 2.0f}, {0.0f, 1.0f, 0.0f}},
        {kLevel, 1.57079633f, 4.0f, {14.0f, 20.0f, 2.0f}, {-1.0f, 0.0f, 0.0f}},
        {up30, 0.0f, 4.0f, {10.0f, 20.0f - 4.0f * 0.8660254f, 4.0f}, {0.0f, 0.8660254f, -0.5f}},
        {kLevel, 0.0f, 0.0f, {10.0f, 20.0f, 2.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw << " zoom " << c.zoom);
        control.target = c.zoom;
        CMatrixF out;
        ASSERT_TRUE(object.GetCameraTransform(0, c.pitch, c.yaw, c.zoom, out));
        ExpectPoint(out.GetColumn(3), c.position);
        ExpectPoint(out.GetColumn(1), c.forward);
        // Right stays level, up is upright: an orthonormal frame.
        EXPECT_NEAR(out.GetColumn(0).z, 0.0f, 1e-6f);
        EXPECT_GT(out.GetColumn(2).z, 0.0f);
        EXPECT_NEAR(CPoint3F::Dot(out.GetColumn(0), out.GetColumn(1)), 0.0f, 1e-5f);
        EXPECT_NEAR(CPoint3F::Dot(out.GetColumn(2), out.GetColumn(1)), 0.0f, 1e-5f);
        EXPECT_NEAR(control.near, c.zoom, 1e-5f);
        EXPECT_EQ(control.restore, 0.0f);
    }

    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    CMatrixF out = Translation({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(object.GetCameraTransform(0, nan, 0.0f, 5.0f, out));
    EXPECT_FALSE(object.GetCameraTransform(0, kLevel, std::numeric_limits<RHXf32>::infinity(), 5.0f, out));
    EXPECT_FALSE(object.GetCameraTransform(0, kLevel, 0.0f, nan, out));
    ExpectPoint(out.GetColumn(3), {1.0f, 2.0f, 3.0f});
}

TEST_F(GameObjectCameraTest, anObstaclePullsTheCameraInAndTheTargetEasesBackOnceItIsGone)
{
    // A wall at y 16..17 between the eye (y 20) and the camera (y 15).
    auto wall = std::make_unique<Wall>(CBox3F{{9.0f, 16.0f, 0.0f}, {11.0f, 17.0f, 4.0f}});
    ASSERT_TRUE(gClientObjectDB.AddObject(wall.get()));
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        const CMatrixF out = Camera();
        // The hit at 3, less the gap of 0.1; the chosen distance is kept while the wall stays.
        ExpectPoint(out.GetColumn(3), {10.0f, 17.1f, 2.0f});
        EXPECT_NEAR(control.target, 2.9f, 1e-5f);
        EXPECT_EQ(control.restore, 5.0f);
        EXPECT_NEAR(control.near, 2.9f, 1e-5f);
    }
    EXPECT_EQ(object.GetCollisionDisableCount(), 0);

    ASSERT_TRUE(gClientObjectDB.RemoveObject(wall.get()));
    int computations = 0;
    RHXf32 previous = control.target;
    while (control.restore != 0.0f && computations < 50)
    {
        Camera();
        ++computations;
        EXPECT_GT(control.target, previous);
        EXPECT_LE(control.target - previous, 0.2f + 1e-5f);
        previous = control.target;
    }
    // 2.9 -> 4.9 in ten steps of 0.2; within 0.2 of 5 the restore distance becomes the target.
    EXPECT_EQ(computations, 11);
    EXPECT_EQ(control.target, 5.0f);
    ExpectPoint(Camera().GetColumn(3), {10.0f, 15.0f, 2.0f});
}

TEST_F(GameObjectCameraTest, withoutAPlayControlTheCameraIsStillKeptInFrontOfTheObstacle)
{
    CameraHooks::SetDistanceControl(nullptr);
    CameraHooks::SetNearFlag(nullptr);
    auto wall = std::make_unique<Wall>(CBox3F{{9.0f, 16.0f, 0.0f}, {11.0f, 17.0f, 4.0f}});
    ASSERT_TRUE(gClientObjectDB.AddObject(wall.get()));
    CMatrixF out;
    ASSERT_TRUE(object.GetCameraTransform(0, kLevel, 0.0f, 5.0f, out));
    ExpectPoint(out.GetColumn(3), {10.0f, 17.1f, 2.0f});
    // Behind the camera the wall does not matter.
    ASSERT_TRUE(object.GetCameraTransform(0, kLevel, 0.0f, 2.0f, out));
    ExpectPoint(out.GetColumn(3), {10.0f, 18.0f, 2.0f});
    EXPECT_TRUE(gClientObjectDB.RemoveObject(wall.get()));
}

TEST_F(GameObjectCameraTest, firstPersonIsTheEyeOfTheConnectionsControlGhost)
{
    CGameConn connection;
    connection.SetFirstPerson(true);
    EXPECT_FALSE(object.IsFirstPerson()) << "not the control object";
    connection.SetControlObject(&object);
    EXPECT_FALSE(object.IsFirstPerson()) << "not a ghost";
    object.SetNetFlags(object.GetNetFlags() | CNetObject::IsGhost);
    EXPECT_TRUE(object.IsFirstPerson());

    CMatrixF out;
    ASSERT_TRUE(object.GetCameraTransform(0, kLevel, 0.0f, 5.0f, out));
    ExpectPoint(out.GetColumn(3), {10.0f, 20.0f, 2.0f});
    EXPECT_EQ(control.near, 0.0f);

    connection.SetFirstPerson(false);
    EXPECT_FALSE(object.IsFirstPerson());
    ASSERT_TRUE(object.GetCameraTransform(0, kLevel, 0.0f, 5.0f, out));
    ExpectPoint(out.GetColumn(3), {10.0f, 15.0f, 2.0f});
    connection.SetControlObject(nullptr);
    EXPECT_FALSE(object.IsFirstPerson());
}
} // namespace
