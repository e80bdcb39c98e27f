// The big map: the mapping of the world onto the control, the arrow's animation, the map shown by
// SetBigMap, the query index and quest NPC kinds, the tooltips of the marks, and the clicks: the
// left one walking the player along a route of the navigation map, the right one handing over to
// the script; and the play control's query lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Common/MemoryStream.h"
#include "MapViewFixture.h"
#include "NavMapWriter.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TableWriter.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/GameView/UIBigViewMap.h"
#include "UI/GameView/UIMouseGamePlay.h"
#include "UI/Lists/UITextList2.h"

namespace
{
// Rays of the navigation searches meet nothing.
class OpenWorld : public CObjectDB
{
  public:
    bool CastRay(const CPoint3F&, const CPoint3F&, RHXu32, CRayInfo*) override { return false; }
};

void LoadTable(CGameDataTable& table, const char* kind, const std::string& rows)
{
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(TableWriter::Write(kind, TableWriter::ParseRows(rows), bytes, error)) << error;
    ASSERT_TRUE(table.LoadBytes(bytes.data(), static_cast<RHXu32>(bytes.size()), kind));
}

class BigMapTest : public MapTest::MapFixture
{
  protected:
    void SetUp() override
    {
        MapTest::MapFixture::SetUp();
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {1024, 768};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        terrain.directory = "ui/Data/Scene";
        const RHXu8 green[4] = {40, 160, 60, 255}, white[4] = {255, 255, 255, 255};
        InstallImage("ui/Data/Scene/BirdViewMap/MAP1401B.jpg", 32, 32, green, true);
        for (const char* name : {"ui/arrow.png", "ui/npc.png", "ui/query.png", "ui/monster.png", "ui/aim.png",
                                 "ui/ring_0.png", "ui/ring_1.png", "ui/ring_2.png", "ui/ring_3.png"})
            InstallImage(name, 8, 8, white);
        // Two NPCs and a monster of map 1401 (the second NPC's game link id is not 10 characters
        // long, so it has no place), and their game link targets.
        LoadTable(NpcLocationTable::Instance(), "npclocation",
                  "Rowan\tnpcRowan\tROWAN00001\t0x1001\t1401\nAster\tnpcAster\tASTER\t0x1\t1401\n"
                  "Wolf\tmonWolf\tWOLF000001\t0x10000\t1401\nFar\tnpcFar\tFAR0000001\t0x1\t1402\n");
        LoadTable(GameLinkTargetTable::Instance(), "pointlink",
                  "ROWAN00001\tRowan\t1\t512\t0\t0\nWOLF000001\tWolf\t1\t-512\t-512\t0\n");
        Eval("new CUITextLabel(GUITeammateMsgText) { profile = style_default; extent = \"200 40\"; visible = false; };"
             "new CUIControlBase(GUIWindow01_Top) { profile = style_default; };");
    }
    void TearDown() override
    {
        NpcLocationTable::Instance().Clear();
        GameLinkTargetTable::Instance().Clear();
        CNavigationMap::Instance().ClearRoute();
        CNavigationMap::Instance().SetContainer(nullptr);
        GetControllingBot().ClearGoal(true);
        MapTest::MapFixture::TearDown();
    }
    // A 512 x 512 big map over the terrain map1401 (square size 8: extent 2048).
    CUIBigViewMap* Make(const std::string& fields = "")
    {
        LocalPlayer();
        m_player->SetName("Aster");
        Eval("new CUIBigViewMap(BigMap) { profile = style_default; extent = \"512 512\"; IconFileName = \"ui/arrow\";"
             " IconBoundary = \"0 0 8 8\"; NPCIconFileName = \"ui/npc\"; NPCQueryName = \"ui/query\";"
             " MonsterIconFileName = \"ui/monster\"; AimIconFileName = \"ui/aim\"; AimRect = \"0 0 8 8\"; " +
             fields + " }; TestCanvas.addObject(BigMap);");
        return dynamic_cast<CUIBigViewMap*>(LookupObject("BigMap"));
    }
    void Render(CUIBigViewMap* map)
    {
        CRectI all;
        all.Set(0, 0, 1024, 768);
        map->OnRender({0, 0}, all);
    }
    std::string Tooltip(CUIBigViewMap* map, CPoint2I at)
    {
        UIEvent e{};
        e.point = at;
        map->OnMouseMove(e);
        auto* label = dynamic_cast<CUITextLabel*>(LookupObject("GUITeammateMsgText"));
        return label->IsVisible() ? label->GetText() : "";
    }
    RecordingCanvas* m_canvas = nullptr;
};
} // namespace

TEST_F(BigMapTest, theControlSpansTheTerrainWithTheWorldOriginAtItsCentre)
{
    CUIBigViewMap* map = Make();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Eval("return BigMap.GetCurrentMapID();"), "MAP1401");
    EXPECT_EQ(CUIControlBase::sGameLinkCode, 1401);
    CPoint2I p;
    ASSERT_TRUE(map->MapPoint(0, 0, p));
    EXPECT_EQ(p.x, 256);
    EXPECT_EQ(p.y, 256);
    ASSERT_TRUE(map->MapPoint(1024, 1024, p));
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 0);
    RHXf32 x = 0, y = 0;
    ASSERT_TRUE(map->WorldPoint({512, 0}, x, y));
    EXPECT_FLOAT_EQ(x, 1024.0f);
    EXPECT_FLOAT_EQ(y, 1024.0f);
    Render(map);
    ASSERT_FALSE(painter.calls.empty());
    EXPECT_EQ(painter.calls[0].texture, "tfBImage");
    EXPECT_FLOAT_EQ(painter.calls[0].s0, 0.25f);
    EXPECT_FLOAT_EQ(painter.calls[0].t1, 0.75f);
}

// A control of no size maps no point: the picture is drawn into nothing, and neither the route nor
// the player's marks are placed anywhere.
TEST_F(BigMapTest, aControlOfNoSizeDrawsNoMarks)
{
    CUIBigViewMap* map = Make();
    ASSERT_NE(map, nullptr);
    map->SetExtentRaw(0, 0);
    CPoint2I p;
    EXPECT_FALSE(map->MapPoint(0, 0, p));
    Render(map);
    for (const auto& call : painter.calls)
        EXPECT_EQ(call.texture, "tfBImage") << "only the picture";
}

TEST_F(BigMapTest, theArrowsMarkRunsItsFramesAndTooManyFramesAreCut)
{
    ConsoleCapture console;
    CUIBigViewMap* cut = Make("count = 40;");
    EXPECT_EQ(cut->m_count, 30);
    EXPECT_TRUE(console.Contains("Error : CUIBigViewMap::m_count has been change to 30 "));
    Eval("BigMap.delete();");
    CUIBigViewMap* map = Make("IconFileName = \"ui/ring\"; count = 4; Interval = 100; IconAimBoundary = \"0 0 6 6\";");
    std::vector<int> shown;
    RHXu32 now = 70000;
    for (int i = 0; i < 7; ++i, now += 100)
    {
        UITest::SetGameTime(now);
        shown.push_back(map->GetCurrentFrame());
        Render(map);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 1, 2, 3}));
}

TEST_F(BigMapTest, setBigMapShowsTheCurrentMapAnotherMapOrRefusesTheId)
{
    CUIBigViewMap* map = Make();
    Eval("BigMap.SetAimInfo(1, 0, 0); BigMap.SetAimInfo(6, 0, 0);");
    Render(map);
    EXPECT_EQ(painter.Markers("ui/arrow").size(), 1u);
    // The current map in another case: shown with its marks.
    Eval("BigMap.SetBigMap(\"map1402\");");
    EXPECT_FALSE(map->IsShowingCurrentMap());
    EXPECT_EQ(map->GetShownMapName(), "map1402");
    painter.calls.clear();
    Render(map); // no picture of map1402: nothing at all
    EXPECT_TRUE(painter.calls.empty());
    // The special map: its picture and aims, no other marks.
    AimRegister::AddAim("Unknown area", 0, 0, "Here");
    Eval("BigMap.SetBigMap(\"Map1401\");");
    EXPECT_TRUE(map->IsShowingCurrentMap());
    EXPECT_TRUE(map->IsSpecialMap());
    EXPECT_TRUE(map->AimSlotUsed(1));
    painter.calls.clear();
    Render(map);
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls[1].texture, "ui/aim");
    EXPECT_EQ(painter.calls[1].dst.point.x, 256 - 14);
    // Ids that do not fit or could leave the picture folder change nothing.
    ConsoleCapture console;
    for (const std::string& id : {std::string("../map1402"), std::string("a/b"), std::string(32, 'm')})
    {
        Eval("BigMap.SetBigMap(\"" + id + "\");");
        EXPECT_TRUE(map->IsShowingCurrentMap()) << id;
    }
    EXPECT_TRUE(console.Contains("is refused"));
}

TEST_F(BigMapTest, marksAndTheirTooltipsFollowTheFiltersAndTheQueryIndex)
{
    CUIBigViewMap* map = Make("DisplayNpc = true; DisplayMonsters = true;");
    ASSERT_EQ(map->NpcCount(), 2u);
    ASSERT_EQ(map->MonsterCount(), 1u);
    EXPECT_EQ(map->GetQueryIndex(), -1);
    Eval("BigMap.SetQueryNpcIndex(0);");
    EXPECT_EQ(map->GetQueryIndex(), -1);
    Render(map);
    // Rowan at world (512, 0): pixel (384, 256); Aster has no place; the wolf at (128, 384).
    auto npcs = painter.Markers("ui/npc");
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0].dst.point.x, 384 - 4);
    EXPECT_EQ(painter.Markers("ui/monster").size(), 1u);
    EXPECT_EQ(Tooltip(map, {384, 256}), "Rowan\n<spush><color:ff0000>Quest\n<spop>");
    EXPECT_EQ(Tooltip(map, {128, 384}), "Wolf\n<spush><color:ff0000>Elite\n<spop>");
    EXPECT_EQ(Tooltip(map, {256, 256}), "Aster\n");
    EXPECT_EQ(Tooltip(map, {20, 20}), "");
    Eval("BigMap.SetQueryNpcIndex(1);");
    painter.calls.clear();
    Render(map);
    EXPECT_EQ(painter.Markers("ui/query").size(), 1u);
    EXPECT_TRUE(painter.Markers("ui/npc").size() == 1u); // the queried NPC's own mark under it
    // Quest NPC kinds: without the quest view nothing is listed.
    Eval("BigMap.SetMissionNpcType(3);");
    EXPECT_EQ(map->GetMissionNpcKind(), 3);
    EXPECT_TRUE(map->MissionTexts(3).empty());
}

TEST_F(BigMapTest, aLeftClickWalksTheRouteToThePointAndARightClickCallsTheScript)
{
    OpenWorld world;
    CNavigationMap& navigation = CNavigationMap::Instance();
    navigation.SetContainer(&world);
    NavWriter::Graph graph;
    graph.points = {{"a", 10, 0, 0, 0}, {"b", 500, 0, 0, 0}, {"c", 1000, 990, 0, 0}};
    graph.links = {{0, 1, 1.0f}, {1, 2, 1.0f}};
    std::vector<std::uint8_t> bytes = NavWriter::Write(graph.points, NavWriter::ComputeTables(graph));
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    ASSERT_TRUE(navigation.LoadFromStream(stream, "test.afp"));
    Eval("new CUIMouseGamePlay(UiGamePlay);");
    CUIBigViewMap* map = Make();
    Render(map);
    UIEvent click{};
    click.point = {511, 6}; // close to (1024, 1024)
    map->OnMouseUp(click);
    ControllingGoal* goal = GetControllingBot().GetGoal();
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->GetRouteFlag());
    EXPECT_FALSE(navigation.GetRoute().empty());
    // The route is drawn in red while it lasts.
    painter.calls.clear();
    Render(map);
    bool line = false;
    for (const auto& c : painter.calls)
        line = line || c.kind == "line";
    EXPECT_TRUE(line);

    Eval("$AreaCalls = 0; function ShowAreaToWorld() { $AreaCalls++; }");
    map->OnRightMouseUp(click);
    EXPECT_EQ(Eval("return $AreaCalls;"), "1");
}

TEST_F(BigMapTest, withoutARouteTheWalkPostsNoNavigationPointAndLeavesTheMovementAlone)
{
    Eval("new CUIMouseGamePlay(UiGamePlay);");
    LocalPlayer();
    CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->NavigateToPoint(900, 900, 0)); // the navigation map is empty
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
    const auto& middle = play->ScreenMessages().Messages(CPlayScreenMessages::Middle);
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(middle.back().text, "No navigation point.");
    const CColorI yellow = CPlayScreenMessages::ColourFromCode(1);
    EXPECT_EQ(middle.back().colour.r, yellow.r);
    EXPECT_EQ(middle.back().colour.g, yellow.g);
    EXPECT_EQ(middle.back().colour.b, yellow.b);
}

TEST_F(BigMapTest, theQueryListsHoldTheMapsNpcsAndTheOtherPlayers)
{
    Eval("new CUIMouseGamePlay(UiGamePlay);"
         "new CUITextList2(GUIWindow04_Qurey_List1) { profile = style_default; };"
         "new CUITextList2(GUIWindow04_Qurey_List2) { profile = style_default; };");
    LocalPlayer();
    // Map numbers 9001 to 9004 share the NPCs of 9001.
    LoadTable(NpcLocationTable::Instance(), "npclocation", "Rowan\tnpcRowan\tROWAN00001\t0x5\t9001\n");
    GetClientGameplayState().SetCurrentMapName("map9003");
    auto* other = new Player;
    other->SetName("Fern");
    m_connection->AddObject(other);
    CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    Eval("UpdateNpcAndPlayerInfosX();");
    auto* npcs = dynamic_cast<CUITextList2*>(LookupObject("GUIWindow04_Qurey_List2"));
    auto* players = dynamic_cast<CUITextList2*>(LookupObject("GUIWindow04_Qurey_List1"));
    ASSERT_EQ(npcs->RowCount(), 1u);
    EXPECT_EQ(play->GetNpcQueryMap().at(1), "ROWAN00001");
    ASSERT_EQ(players->RowCount(), 1u); // the local player is never listed
    EXPECT_STREQ(players->RowText(0), "Fern");
    // A player who left since the list was built: selecting him does nothing.
    players->SelectLastRowIndex();
    m_connection->RemoveObject(other);
    Eval("SelectedNpcAndPlayerInfosX(1);");
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
    EXPECT_TRUE(play->ScreenMessages().Messages(CPlayScreenMessages::Middle).empty());
    delete other;
    GetClientGameplayState().SetCurrentMapName("");
}
