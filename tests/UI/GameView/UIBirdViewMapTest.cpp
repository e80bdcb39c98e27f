// The mini map: zoom steps, object filters, the coordinate and clock labels, the ping report, the
// disc that clips markers, the special map, the arrow's animation, and one frame on Mesa.
#include <gtest/gtest.h>

#include <tuple>

#include "GamePlay/Common/GameClock.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "MapViewFixture.h"
#include "Network/PingThread.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIText.h"
#include "UI/GameView/UIBirdViewMap.h"

namespace
{
class MiniMapTest : public MapTest::MapFixture
{
  protected:
    void SetUp() override
    {
        MapTest::MapFixture::SetUp();
        terrain.fileName = "map1402.ter";
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {1024, 768};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
    }
    // A 150 x 150 mini map over the computed height picture (256 texels) with a window of 75
    // texels: with the player at the origin a world unit is 1/16 pixel, (0, 0) at (75, 75).
    CUIBirdViewMap* Make(const std::string& fields = "")
    {
        Eval("new CUIBirdViewMap(MiniMap) { profile = style_default; extent = \"150 150\"; RenderType = 0;"
             " curMapArea = 75; AimIconName = \"ui/aim\"; AimRect = \"0 0 8 8\"; IconFileName = \"ui/arrow\";"
             " IconBoundary = \"0 0 10 10\"; " + fields + " }; TestCanvas.addObject(MiniMap);");
        return dynamic_cast<CUIBirdViewMap*>(LookupObject("MiniMap"));
    }
    void Render(CUIBirdViewMap* map)
    {
        CRectI all;
        all.Set(0, 0, 1024, 768);
        map->OnRender({0, 0}, all);
    }
    void InstallMarkers()
    {
        const RHXu8 red[4] = {255, 0, 0, 255}, yellow[4] = {255, 230, 0, 255};
        InstallImage("ui/aim.png", 4, 4, red);
        InstallImage("ui/arrow.png", 4, 4, yellow);
    }
    RecordingCanvas* m_canvas = nullptr;
};
} // namespace

TEST_F(MiniMapTest, zoomStepsPassTheirLimitsOnceAndThenStop)
{
    CUIBirdViewMap* map = Make("curMapArea = 80;");
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 4; ++i)
        Eval("MiniMap.AddArea();");
    EXPECT_FLOAT_EQ(map->m_curMapArea, 160.0f);
    EXPECT_EQ(Eval("return MiniMap.IsAddAble();"), "1");
    Eval("MiniMap.AddArea();");
    EXPECT_FLOAT_EQ(map->m_curMapArea, 160.0f);
    EXPECT_EQ(Eval("return MiniMap.IsAddAble();"), "0");
    map->m_curMapArea = 80.0f;
    Eval("MiniMap.SubArea(); MiniMap.SubArea();");
    EXPECT_FLOAT_EQ(map->m_curMapArea, 40.0f);
    EXPECT_EQ(Eval("return MiniMap.IsAddAble() @ MiniMap.IsSubAble();"), "11");
    Eval("MiniMap.SubArea();");
    EXPECT_EQ(Eval("return MiniMap.IsSubAble();"), "0");
    // No clamp: one step from 150 passes the largest area.
    map->m_curMapArea = 150.0f;
    Eval("MiniMap.AddArea();");
    EXPECT_FLOAT_EQ(map->m_curMapArea, 170.0f);
}

TEST_F(MiniMapTest, theObjectFilterCyclesNpcsMonstersTeammatesAll)
{
    CUIBirdViewMap* map = Make();
    // filter, NPCs, monsters, teammates
    const std::tuple<int, bool, bool, bool> steps[] = {
        {1, true, false, false}, {2, false, true, false}, {3, false, false, true}, {0, true, true, true}};
    for (const auto& [filter, npcs, monsters, teammates] : steps)
    {
        Eval("MiniMap.ChangeObjectRenderType();");
        EXPECT_EQ(map->GetObjectFilter(), filter);
        EXPECT_EQ(map->m_displayNpc, npcs) << filter;
        EXPECT_EQ(map->m_displayMonsters, monsters) << filter;
        EXPECT_EQ(map->m_displayTeammates, teammates) << filter;
    }
}

TEST_F(MiniMapTest, eachRenderReportsThePingAndWritesCoordinatesAndClock)
{
    Eval("new CUIText(GUIWindow04_MapCoordinate) { profile = style_default; };"
         "new CUIText(GUIWindow04_GMTtime) { profile = style_default; };");
    CUIBirdViewMap* map = Make();
    Render(map); // no player: only the ping
    EXPECT_EQ(Eval("return $Pings;"), "1");
    EXPECT_EQ(Eval("return $Ping;"), std::to_string(GetPingThread().GetResult()));
    EXPECT_STREQ(dynamic_cast<CUIText*>(LookupObject("GUIWindow04_MapCoordinate"))->GetText(), "");
    EXPECT_TRUE(painter.calls.empty());

    LocalPlayer();
    g_GameClock.Set(0, 7, 5, 9);
    Render(map);
    EXPECT_EQ(Eval("return $Pings;"), "2");
    EXPECT_EQ(Eval("return GUIWindow04_MapCoordinate.getValue();"), "102,102");
    EXPECT_EQ(Eval("return GUIWindow04_GMTtime.getValue();"), "GMT 7:5:9");
    ASSERT_FALSE(painter.calls.empty());
    EXPECT_EQ(painter.calls[0].kind, "picture");
    EXPECT_EQ(painter.calls[0].texture, "tfImage");
    // The window of 2 x 75 texels of the 256 centred on the player.
    EXPECT_FLOAT_EQ(painter.calls[0].s0, 0.5f - 75.0f / 256.0f);
    EXPECT_FLOAT_EQ(painter.calls[0].t1, 0.5f + 75.0f / 256.0f);
    Eval("MiniMap.SwitchShowCoordinate();");
    Render(map);
    EXPECT_EQ(Eval("return GUIWindow04_MapCoordinate.getValue();"), "  0,  0");
}

TEST_F(MiniMapTest, markersAreDrawnOnlyInsideTheDisc)
{
    InstallMarkers();
    LocalPlayer();
    CUIBirdViewMap* map = Make();
    // The disc's centre is (72, 72) with radius 70: 68 pixels right of it is inside, 70 is not.
    Eval("MiniMap.SetAimPostion(1, 1040, 48); MiniMap.SetAimPostion(2, 1072, 48);"
         "MiniMap.SetAimPostion(0, 0, 0); MiniMap.SetAimPostion(6, 0, 0);");
    EXPECT_FALSE(map->AimSlotUsed(3));
    Render(map);
    const auto aims = painter.Markers("ui/aim");
    ASSERT_EQ(aims.size(), 1u);
    EXPECT_EQ(aims[0].dst.point.x, 140 - 4);
    EXPECT_EQ(aims[0].dst.point.y, 72 - 4);
    // The arrow at the centre, turned to the heading (forward +y: 180 degrees).
    const auto arrow = painter.Markers("ui/arrow");
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].dst.point.x, 75 - 5);
    EXPECT_EQ(arrow[0].dst.point.y, 75 - 5);
    EXPECT_FLOAT_EQ(arrow[0].degrees, 180.0f);
}

TEST_F(MiniMapTest, theSpecialMapShowsOnlyThePicture)
{
    InstallMarkers();
    LocalPlayer();
    terrain.fileName = "MAP1401.ter";
    terrain.directory = "ui/Data/Scene";
    const RHXu8 green[4] = {40, 160, 60, 255};
    InstallImage("ui/Data/Scene/BirdViewMap/MAP1401.jpg", 16, 16, green, true);
    CUIBirdViewMap* map = Make("RenderType = 2;");
    Eval("MiniMap.SetAimPostion(1, 0, 0);");
    Render(map);
    EXPECT_TRUE(map->IsSpecialMap());
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].kind, "picture");
}

TEST_F(MiniMapTest, registeredAimsAndTheArrowAnimationFollowTheRegisterAndTheClock)
{
    const RHXu8 white[4] = {255, 255, 255, 255};
    for (int i = 0; i < 4; ++i)
        InstallImage("ui/ring_" + std::to_string(i) + ".png", 2, 2, white);
    InstallImage("ui/gold.png", 2, 2, white);
    // The register's key is the map's display name ("Unknown area" without a map-name table).
    AimRegister::AddAim("Unknown area", 16, 0, "gold");
    LocalPlayer();
    CUIBirdViewMap* map = Make("IconFileName = \"ui/ring\"; count = 4; Interval = 100; IconAimBoundary = \"0 0 6 6\";"
                               " GoldBoxName = \"ui/gold\";");
    ASSERT_TRUE(map->AimSlotUsed(1));
    EXPECT_EQ(map->AimPosition(1).x, 16);
    std::vector<int> shown;
    RHXu32 now = 50000;
    for (int step = 0; step < 7; ++step)
    {
        UITest::SetGameTime(now);
        Render(map);
        shown.push_back(map->GetCurrentFrame());
        now += 100;
    }
    // The frame after each render: 0 shown then 1, ... 3 shown then back to 1 at once.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(painter.Markers("ui/gold").size(), 7u);
}

TEST_F(MiniMapTest, onMesaThePictureFillsTheControlWithTheArrowAtItsCentre)
{
    IMapPainter::Set(nullptr); // the GL painter
    InstallMarkers();
    LocalPlayer();
    // A flat terrain's slope picture is an opaque grey 85; the yellow arrow covers the centre.
    Eval("new CUIBirdViewMap(MiniMap) { profile = style_default; extent = \"64 64\"; RenderType = 1;"
         " IconFileName = \"ui/arrow\"; IconBoundary = \"0 0 12 12\"; }; TestCanvas.addObject(MiniMap);");
    auto* map = dynamic_cast<CUIBirdViewMap*>(LookupObject("MiniMap"));
    ASSERT_NE(map, nullptr);
    GLActiveTable.glClearColor(0, 0, 0, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    CRectI screen;
    screen.Set(0, 0, 64, 64);
    GSurface::setClipRect(screen);
    map->OnRender({0, 0}, screen);
    m_gl.ExpectPixels({{32, 32, CColorI{255, 230, 0, 255}},
                       {29, 29, CColorI{255, 230, 0, 255}},
                       {3, 3, CColorI{85, 85, 85, 255}},
                       {60, 10, CColorI{85, 85, 85, 255}},
                       {10, 60, CColorI{85, 85, 85, 255}}},
                      3);
}
