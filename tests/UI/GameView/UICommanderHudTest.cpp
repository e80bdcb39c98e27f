// The commander view's pan, zoom and straight-down camera, and the compass heading.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/UICommanderHud.h"
#include "UI/GameView/UICompass.h"
#include "UITestSupport.h"

namespace
{
class CommanderTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::ConsoleTest::SetUp();
        Eval("new CUICommanderHud(Commander) {};");
        m_hud = dynamic_cast<CUICommanderHud*>(LookupObject("Commander"));
        ASSERT_NE(m_hud, nullptr);
    }
    void TearDown() override
    {
        CUICommanderHud::SetTerrainAccess({});
        UITest::ConsoleTest::TearDown();
    }
    CUICommanderHud* m_hud = nullptr;
};

TEST_F(CommanderTest, zoomToAreaCutsOrGlidesToTheAreasCentre)
{
    Eval("Commander.zoomToArea(0, 0, 400, 200, true);");
    EXPECT_FLOAT_EQ(m_hud->m_currentZoom, 2.0f);
    EXPECT_FLOAT_EQ(m_hud->m_current.x, 200.0f);
    EXPECT_FLOAT_EQ(m_hud->m_current.y, 100.0f);
    Eval("Commander.pan(0, 0); Commander.zoom(1); Commander.zoomToArea(0, 0, 400, 200);");
    EXPECT_FLOAT_EQ(m_hud->m_targetZoom, 2.0f);
    EXPECT_FLOAT_EQ(m_hud->m_currentZoom, 1.0f);
    EXPECT_FLOAT_EQ(m_hud->m_current.x, 0.0f);
    m_hud->Advance(500); // half the remaining way per 500 ms
    EXPECT_FLOAT_EQ(m_hud->m_current.x, 100.0f);
    EXPECT_FLOAT_EQ(m_hud->m_current.y, 50.0f);
    EXPECT_FLOAT_EQ(m_hud->m_currentZoom, 1.5f);
    Eval("Commander.panTo(-100, 40);");
    EXPECT_FLOAT_EQ(m_hud->m_current.x, 100.0f);
    EXPECT_FLOAT_EQ(m_hud->m_target.x, -100.0f);
}

TEST_F(CommanderTest, theWheelZoomStopsAtItsLimits)
{
    UIEvent e{};
    m_hud->m_targetZoom = 1.7f;
    EXPECT_TRUE(m_hud->OnWheelDown(e));
    EXPECT_FLOAT_EQ(m_hud->m_targetZoom, 1.7f); // 1.80625 would pass 1.75
    m_hud->m_targetZoom = 1.6f;
    m_hud->OnWheelDown(e);
    EXPECT_FLOAT_EQ(m_hud->m_targetZoom, 1.7f);
    m_hud->m_targetZoom = 0.085f;
    EXPECT_TRUE(m_hud->OnWheelUp(e));
    EXPECT_FLOAT_EQ(m_hud->m_targetZoom, 0.085f); // 0.0796875 would pass 0.08
    m_hud->m_targetZoom = 1.0f;
    m_hud->OnWheelUp(e);
    EXPECT_FLOAT_EQ(m_hud->m_targetZoom, 0.9375f);
}

TEST_F(CommanderTest, theCameraLooksStraightDownFromAboveTheTerrain)
{
    CameraQuery camera;
    EXPECT_FALSE(m_hud->GetCameraView(camera)); // no terrain to show
    CUICommanderHud::TerrainAccess access;
    access.getDimensions = [](RHXu16& d0, RHXu16& d1)
    {
        d0 = 4005;
        d1 = 2000;
        return true;
    };
    CUICommanderHud::SetTerrainAccess(access);
    Eval("Commander.pan(30, 40); Commander.zoom(0.5);");
    ASSERT_TRUE(m_hud->GetCameraView(camera));
    EXPECT_FLOAT_EQ(camera.nearPlane, 1.0f);
    EXPECT_FLOAT_EQ(camera.farPlane, 600.0f);
    EXPECT_FLOAT_EQ(camera.fov, 0.5f);
    const CPoint3F forward = camera.cameraTransform.GetColumn(1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    const CPoint3F at = camera.cameraTransform.GetColumn(3);
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    EXPECT_FLOAT_EQ(at.y, 40.0f);
    EXPECT_FLOAT_EQ(at.z, 300.0f);
}

TEST(CompassHeadingTest, theHeadingFollowsTheForwardAxisWithItsAxisCases)
{
    struct Case
    {
        float fx, fy, heading;
    };
    const Case cases[] = {{0, 1, 180},  {0, -1, 0},   {0, 0, -1},    {1, 0, 270},
                          {-1, 0, 90},  {-1, -1, 135}, {-1, 1, 45},  {1, 1, 315}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fx << " " << c.fy);
        EXPECT_NEAR(CUICompass::HeadingFor(c.fx, c.fy), c.heading, 1e-4f);
    }
}
} // namespace
