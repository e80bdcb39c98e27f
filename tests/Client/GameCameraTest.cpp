// The camera query and the field of view against a connection double.
#include <gtest/gtest.h>

#include <cmath>

#include "Client/ClientApp.h"
#include "Client/GameCamera.h"
#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "ShellWorldDoubles.h"
#include "UI/GameView/GameViewWorld.h"

using namespace WorldTest;

namespace
{
class GameCameraTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        BindCameraFovVariable();
        ResetCameraFov();
        SetShellWorldServices(&m_world);
    }
    void TearDown() override
    {
        SetShellWorldServices(nullptr);
        ResetCameraFov();
        Con::shutdown();
        CStringTable::Destroy();
    }
    RecordingWorld m_world;
    CameraConnectionDouble m_connection;
};

struct FovCase
{
    RHXf32 set;
    RHXf32 expected;
};

TEST_F(GameCameraTest, setCameraFovClampsTo15Through90AndMovesTargetAndCurrentTogether)
{
    const FovCase cases[] = {{10.0f, 15.0f}, {120.0f, 90.0f}, {90.0f, 90.0f}, {15.0f, 15.0f}, {42.5f, 42.5f},
                             {NAN, 15.0f}};
    for (const FovCase& c : cases)
    {
        SetCameraFov(c.set);
        EXPECT_FLOAT_EQ(GetCameraFov(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(GetCurrentCameraFov(), c.expected) << c.set;
    }
    ResetCameraFov();
    EXPECT_FLOAT_EQ(GetCameraFov(), 90.0f);
    EXPECT_FLOAT_EQ(GetCurrentCameraFov(), 90.0f);
}

TEST_F(GameCameraTest, withoutAConnectionUpdateOnlyMirrorsTheValueAndTheQueryFails)
{
    SetCameraFov(40.0f);
    UpdateCameraFov();
    EXPECT_FLOAT_EQ(Con::getFloatVariable("$cameraFov"), 40.0f);
    CameraQuery query;
    EXPECT_FALSE(GetCameraQuery(query));
    CMatrixF transform;
    CPoint3F velocity;
    EXPECT_FALSE(GetCameraTransformAndVelocity(transform, velocity));
}

TEST_F(GameCameraTest, updateSendsTheValueToTheControlCameraAndTakesBackWhatARefusingCameraKept)
{
    m_world.m_connection = &m_connection;
    SetCameraFov(70.0f);
    UpdateCameraFov();
    EXPECT_EQ(m_connection.m_setFovs, (std::vector<RHXf32>{70.0f}));
    EXPECT_FLOAT_EQ(GetCameraFov(), 70.0f) << "an accepted value stays, with no easing";
    EXPECT_FLOAT_EQ(Con::getFloatVariable("$cameraFov"), 70.0f);

    // The camera takes 30..60 only: 70 is set anyway, the camera keeps 60 and so do we.
    m_connection.m_minValid = 30.0f;
    m_connection.m_maxValid = 60.0f;
    UpdateCameraFov();
    EXPECT_EQ(m_connection.m_setFovs.back(), 70.0f);
    EXPECT_FLOAT_EQ(GetCameraFov(), 60.0f);
    EXPECT_FLOAT_EQ(GetCurrentCameraFov(), 60.0f);
    EXPECT_FLOAT_EQ(Con::getFloatVariable("$cameraFov"), 60.0f);

    // Without a camera to read back, the value is kept.
    m_connection.m_hasCamera = false;
    SetCameraFov(80.0f);
    UpdateCameraFov();
    EXPECT_FLOAT_EQ(GetCameraFov(), 80.0f);
}

TEST_F(GameCameraTest, theQueryCarriesTheControlCameraWithNearFarAndFieldOfViewInRadians)
{
    ControlProbe probe;
    m_connection.m_control = &probe;
    m_connection.m_transform.Identity();
    m_connection.m_transform.SetColumn(3, {1.0f, 2.0f, 3.0f});
    m_connection.m_fov = 90.0f;
    m_world.m_connection = &m_connection;

    CameraQuery query;
    ASSERT_TRUE(GetCameraQuery(query));
    EXPECT_EQ(query.cameraObject.Get(), &probe);
    EXPECT_FLOAT_EQ(query.nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(query.farPlane, 1000.0f) << "no sky";
    EXPECT_NEAR(query.fov, 3.14159265f / 2.0f, 1e-6f);
    EXPECT_EQ(query.cameraTransform.GetColumn(3).z, 3.0f);
    EXPECT_EQ(m_connection.m_transformSteps, (std::vector<RHXf32>{0.032f}));

    m_world.m_hasSky = true;
    m_world.m_skyDistance = 750.0f;
    ASSERT_TRUE(GetCameraQuery(query));
    EXPECT_FLOAT_EQ(query.farPlane, 750.0f);

    m_connection.m_velocity = {3.0f, 4.0f, 0.0f};
    CMatrixF transform;
    CPoint3F velocity;
    ASSERT_TRUE(GetCameraTransformAndVelocity(transform, velocity));
    EXPECT_EQ(m_connection.m_transformSteps.back(), 0.0f);
    EXPECT_EQ(velocity.y, 4.0f);

    m_connection.m_hasCamera = false;
    EXPECT_FALSE(GetCameraQuery(query));
}
} // namespace

namespace
{
TEST(GameViewWorld, theViewsReachTheShellsCameraOnceTheApplicationRegistersIt)
{
    IGameViewWorld::Set(nullptr);
    CameraQuery query;
    EXPECT_FALSE(IGameViewWorld::Get().GetCameraQuery(query)) << "the default has no world";
    IGameViewWorld::Get().SetCameraFov(10.0f);
    EXPECT_FLOAT_EQ(GetCameraFov(), 90.0f) << "the default reaches nothing";
    {
        ClientApp app;
        app.RegisterShellHooks();
        IGameViewWorld::Get().SetCameraFov(10.0f);
        EXPECT_FLOAT_EQ(IGameViewWorld::Get().GetCameraFov(), 15.0f);
        IGameViewWorld::Get().ResetCameraFov();
        EXPECT_FLOAT_EQ(GetCameraFov(), 90.0f);
    }
    IGameViewWorld::Get().SetCameraFov(30.0f);
    EXPECT_FLOAT_EQ(GetCameraFov(), 90.0f) << "withdrawn with the application";
}
} // namespace
