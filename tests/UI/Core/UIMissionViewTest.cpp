// The quest view over a recording host and the window's controls built by script: the log and
// its rows, the counter, following and the tracker entries, the timed refresh, the NPC marks, the
// query tree and list with the filters, the details, the offer window and the big map's lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Common/FilePath.h"
#include "QuestFileWriter.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/MissionViewHost.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/Lists/UITextList2.h"
#include "UI/Menus/UIHelpTreeView.h"
#include "UITestSupport.h"
#include "NullPlayControl.h"

namespace
{
template <class T> T* Get(const char* name)
{
    return dynamic_cast<T*>(CUIControlBase::AsControl(LookupObject(name)));
}

// Records what the view asks of the game and answers from tables the tests fill.
class RecordingHost : public IMissionViewHost
{
  public:
    bool HasPlayer() override { return player; }
    bool HasConnection() override { return connection; }
    bool ControlIsPlayer() override { return player; }
    RHXu32 TickCount() override { return now; }
    std::vector<RHXi32> AcceptedQuests() override
    {
        std::vector<RHXi32> ids;
        for (const auto& [id, variables] : accepted)
            ids.push_back(id);
        return ids;
    }
    bool QuestVariables(RHXi32 questId, Variables& variables) override
    {
        for (const auto& [id, vars] : accepted)
            if (id == questId)
            {
                variables = vars;
                return true;
            }
        return false;
    }
    bool IsQuestCompleted(RHXi32 questId) override { return completed.count(questId) != 0; }
    bool RefreshTimedQuest(RHXi32 questId) override
    {
        if (!timed.count(questId))
            return false;
        calls.push_back("time " + std::to_string(questId) + " @" + std::to_string(now));
        return true;
    }
    QuestTextContext TextContext() override
    {
        QuestTextContext context;
        context.hasPlayer = true;
        context.playerName = "Fern";
        return context;
    }
    void ClearQuestItems(RHXi32 questId) override { questItems.erase(questId); }
    void AddQuestItem(RHXi32 questId, RHXi32 index, const char* code, RHXi32 count) override
    {
        questItems[questId].push_back(std::to_string(index) + ":" + code + "x" + std::to_string(count));
    }
    void SetViewedQuest(RHXi32 questId) override { viewed = questId; }
    void ClearQueryItems() override { queryItems.clear(); }
    void AddQueryItem(RHXi32 index, const char* code, RHXi32 count) override
    {
        queryItems.push_back(std::to_string(index) + ":" + code + "x" + std::to_string(count));
    }
    void ShowQueryItems() override { calls.push_back("show query " + std::to_string(queryItems.size())); }
    bool HasNpc(const char* npcName) override { return npcs.count(npcName) != 0; }
    std::string NpcDisplayName(const char* npcName) override
    {
        const auto found = npcs.find(npcName);
        return found == npcs.end() ? std::string() : found->second;
    }
    bool NpcCanFinish(const char* npcName, RHXi32 questId) override { return finishable.count({npcName, questId}) != 0; }
    bool NpcCanAccept(const char* npcName, RHXi32 questId) override { return acceptable.count({npcName, questId}) != 0; }
    std::vector<RHXi32> NpcQuestList(const char* npcName, RHXi32 kind) override
    {
        return kind == 1 ? handIn[npcName] : offered[npcName];
    }
    void RefreshNpcMarks() override { calls.push_back("marks"); }
    void SendTraceRequest(bool follow, RHXi32 questId) override
    {
        requests.push_back("67:" + std::to_string(follow ? 1 : 0) + "," + std::to_string(questId));
    }
    void ClearMissionItemSlots() override { missionSlots.clear(); }
    bool IsItemSlot(CUIControlBase* control) override { return control->GetName() && std::string(control->GetName()).find("Item") != std::string::npos; }
    void SetMissionItemSlot(RHXi32 index, const char* code) override { missionSlots[index] = code; }

    bool player = true;
    bool connection = true;
    RHXu32 now = 0;
    std::vector<std::pair<RHXi32, Variables>> accepted;
    std::set<RHXi32> completed;
    std::set<RHXi32> timed;
    std::map<std::string, std::string> npcs;
    std::set<std::pair<std::string, RHXi32>> finishable;
    std::set<std::pair<std::string, RHXi32>> acceptable;
    std::map<std::string, std::vector<RHXi32>> handIn;
    std::map<std::string, std::vector<RHXi32>> offered;
    std::map<RHXi32, std::vector<std::string>> questItems;
    std::vector<std::string> queryItems;
    std::map<RHXi32, std::string> missionSlots;
    std::vector<std::string> calls;
    std::vector<std::string> requests;
    RHXi32 viewed = -2;
};

class UpperMessages : public NullPlayControl
{
  public:
    void PostUpperScreenMessage(const char* text, RHXi32 colour, RHXi32 mode) override
    {
        lines.push_back(std::to_string(colour) + ":" + std::to_string(mode) + ":" + text);
    }
    std::vector<std::string> lines;
};

QuestStepFixture Step(RHXi16 id, RHXi16 level, const char* value, const char* tracking = "Go;;there")
{
    QuestStepFixture s;
    s.questId = id;
    s.level = level;
    s.name = "Quest" + std::to_string(id);
    s.description = "About " + std::to_string(id) + " [hidden]";
    s.objective = "Do it";
    s.tracking = tracking;
    s.conditionName = "STEP";
    s.conditionValue = value;
    s.npcName = "NPC_01_002";
    s.experience = 100;
    s.ec = 20;
    s.difficulty = 2;
    s.items[1] = {"ITEM01_0_001", 2};
    return s;
}

const char* const kWindow =
    "new CUIControlBase(Dialog) { extent = \"64 64\";"
    " new CUITextList2(GUIWindow24_execute_mission_list) {};"
    " new CUITextLabel(GUIWindow24_MissionInfo) {};"
    " new CUITextLabel(GUIWindow24_MissionSchedule) {};"
    " new CUIText(GUIWindow24_execute_mission_name) {};"
    " new CUIText(GUIWindow24_execute_mission_difficulty) {};"
    " new CUIText(GUIWindow24_Exp) {};"
    " new CUIText(GUIWindow24_EC) {};"
    " new CUIText(GUIWindow24_MissionNum) {};"
    " new CUICheckBox(GUIWindow24_Lock_Mission) {};"
    " new CUIHelpTreeView(GUIWindow24_Query_MissionList) {};"
    " new CUITextList2(GUIWindow24_query_Label) {};"
    " new CUIText(GUIWindow24_EC2) {};"
    " new CUIText(GUIWindow24_Exp2) {};"
    " new CUIText(GUIWindow24_query_mission_place) {};"
    " new CUIText(GUIWindow24_query_mission_name) {};"
    " new CUIText(GUIWindow24_query_mission_level) {};"
    " new CUITextLabel(GUIWindow24_query_mission_info) {};"
    " new CUICheckBox(GUIWindow24_Filter_Acceptable) {};"
    " new CUICheckBox(GUIWindow24_Filter_Unacceptable) {};"
    " new CUICheckBox(GUIWindow24_Filter_Done) {};"
    " new CUIText(GUIWindow104_TextNpcName) {};"
    " new CUITextLabel(GUIWindow104_MissText) {};"
    " new CUICheckBox(GUIWindow104_Item1) {}; new CUICheckBox(GUIWindow104_Item2) {};"
    " new CUICheckBox(GUIWindow104_Item3) {}; new CUICheckBox(GUIWindow104_Item4) {};"
    " new CUIMissionView(MissionView) {};"
    "}; TestCanvas.addObject(Dialog);";

class MissionViewTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        DeclareDefaultProfile();
        IMissionViewHost::Set(&host);
        CUIMainWnd::MapNameTable() = {{"7", "Pond"}, {"12", "Sample Plain"}};
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
    }
    void TearDown() override
    {
        IMissionViewHost::Set(nullptr);
        CUIMainWnd::MapNameTable().clear();
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    // Writes the quest files and builds the window.
    void Build(const std::map<RHXi32, std::vector<QuestStepFixture>>& quests, const std::vector<QuestQueryFixture>& query = {})
    {
        for (const auto& [id, steps] : quests)
            m_dir.WriteFile("Data/Mission/" + std::to_string(id) + ".mi", QuestFileWriter::StepFile(steps));
        m_dir.WriteFile("Data/Mission/MissionQuery.miq", QuestFileWriter::QueryFile(query));
        UseDataFolder();
        Eval(kWindow);
        view = Get<CUIMissionView>("MissionView");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(CUIMissionView::Instance(), view);
    }
    // Makes the files written so far visible, with "Data" beside the fixture's folder.
    static void UseDataFolder()
    {
        ClearFilePathCache();
        const char* folders[] = {UITest::kModFolder, "Data"};
        gResourceManager->SetModPaths(2, folders);
    }
    void Accept(RHXi32 id, const char* step, IMissionViewHost::Variables more = {})
    {
        IMissionViewHost::Variables variables = {{"step", step}};
        variables.insert(variables.end(), more.begin(), more.end());
        for (auto& [questId, vars] : host.accepted)
            if (questId == id)
            {
                vars = variables;
                return;
            }
        host.accepted.push_back({id, variables});
    }
    std::vector<std::string> ListRows(const char* name = "GUIWindow24_execute_mission_list")
    {
        std::vector<std::string> rows;
        auto* list = Get<CUITextList2>(name);
        for (RHXu32 i = 0; list && i < list->RowCount(); ++i)
            rows.push_back(std::to_string(list->RowId(static_cast<RHXi32>(i))) + " " + list->RowText(static_cast<RHXi32>(i)));
        return rows;
    }
    static std::string Text(const char* name) { return Get<CUIText>(name)->GetText(); }
    static std::string Label(const char* name) { return Get<CUITextLabel>(name)->GetText(); }
    static bool Ticked(const char* name) { return Get<CUIButtonBase>(name)->IsCheckedFlag(); }

    RecordingHost host;
    CUIMissionView* view = nullptr;
    RecordingCanvas* m_canvas = nullptr;
};

using Rows = std::vector<std::string>;

TEST_F(MissionViewTest, InitMissionDataSortsByLevelKeepingOrderAndWritesTheCounter)
{
    Build({{1001, {Step(1001, 5, "1")}},
           {1002, {Step(1002, 3, "1")}},
           {1003, {Step(1003, 5, "1")}},
           {1004, {Step(1004, 1, "1"), Step(1004, 9, "2")}},
           {1005, {Step(1005, 1, "1")}}});
    for (RHXi32 id : {1001, 1002, 1003, 1004})
        Accept(id, id == 1004 ? "2" : "1");
    Accept(1005, "-1"); // no current step: no row
    Accept(1006, "1");  // no file: no row
    host.finishable.insert({"NPC_01_002", 1003});
    host.npcs["NPC_01_002"] = "Briar";
    view->InitMissionData();
    EXPECT_EQ(ListRows(), (Rows{"1002 [3] Quest1002", "1001 [5] Quest1001",
                                "1003 <color:FFCC00>[5] Quest1003 [Done]", "1004 [9] Quest1004"}));
    EXPECT_EQ(Text("GUIWindow24_MissionNum"), "6/20");
    // The step's items went to the player's quest item list.
    EXPECT_EQ(host.questItems[1001], (std::vector<std::string>{"1:ITEM01_0_001x2"}));
}

TEST_F(MissionViewTest, RefreshOneQuestAndAllAndTheCounterAbove20)
{
    Build({{1001, {Step(1001, 5, "1"), Step(1001, 6, "2")}}, {1002, {Step(1002, 3, "1")}}, {1003, {Step(1003, 4, "1")}}});
    Accept(1001, "1");
    Accept(1002, "1");
    view->InitMissionData();
    ASSERT_EQ(ListRows(), (Rows{"1002 [3] Quest1002", "1001 [5] Quest1001"}));
    // The quest advanced: its row's title follows; the selected quest shows its content.
    Accept(1001, "2");
    view->RefreshMissionLog(1001, 1001);
    EXPECT_EQ(ListRows(), (Rows{"1002 [3] Quest1002", "1001 [6] Quest1001"}));
    EXPECT_EQ(view->SelectedQuest(), 1001);
    EXPECT_EQ(Label("GUIWindow24_MissionInfo"), "About 1001 ");
    EXPECT_EQ(Text("GUIWindow24_execute_mission_name"), "Quest1001 []"); // map 0 has no name
    EXPECT_EQ(Text("GUIWindow24_execute_mission_difficulty"), "\xA1\xEF\xA1\xEF");
    EXPECT_EQ(Text("GUIWindow24_Exp"), "100");
    EXPECT_EQ(host.viewed, 1001);
    // A new quest is appended and the rows sorted again.
    Accept(1003, "1");
    view->RefreshMissionLog(1003, 0);
    EXPECT_EQ(ListRows(), (Rows{"1002 [3] Quest1002", "1003 [4] Quest1003", "1001 [6] Quest1001"}));
    // -1: every quest again, in the table's order, nothing selected.
    view->ClearMissionLists(false);
    view->RefreshMissionLog(-1, 0);
    EXPECT_EQ(ListRows(), (Rows{"1001 [6] Quest1001", "1002 [3] Quest1002", "1003 [4] Quest1003"}));
    EXPECT_EQ(view->SelectedQuest(), 0);
    EXPECT_EQ(Label("GUIWindow24_MissionInfo"), "");
    EXPECT_EQ(host.viewed, -1);
    // A quest not accepted, an id out of range: only the counter.
    for (RHXi32 id = 2001; id < 2023; ++id)
        Accept(id, "-1");
    view->RefreshMissionLog(1004, 0);
    view->RefreshMissionLog(77, 0);
    EXPECT_EQ(ListRows().size(), 3u);
    EXPECT_EQ(Text("GUIWindow24_MissionNum"), "25/20");
    // Without a local player nothing changes.
    host.player = false;
    view->ClearMissionLists(false);
    Accept(1001, "1");
    view->RefreshMissionLog(-1, 0);
    EXPECT_TRUE(ListRows().empty());
}

TEST_F(MissionViewTest, FollowingUpToFiveWithTheRefusalsAndRequests)
{
    std::map<RHXi32, std::vector<QuestStepFixture>> quests;
    for (RHXi16 id = 1001; id <= 1006; ++id)
        quests[id] = {Step(id, 1, "1", "Find the wolf;Bring its pelt[x]")};
    quests[1007] = {Step(1007, 1, "1", "")};
    Build(quests);
    for (RHXi32 id = 1001; id <= 1007; ++id)
        Accept(id, "1");
    UpperMessages messages;
    view->InitMissionData();
    for (RHXi32 id = 1001; id <= 1005; ++id)
        view->TraceMission(id);
    EXPECT_TRUE(Ticked("GUIWindow24_Lock_Mission"));
    view->TraceMission(1006);
    EXPECT_FALSE(Ticked("GUIWindow24_Lock_Mission"));
    view->TraceMission(1007);
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"1:0:You have reached the maximum of quest following.!",
                                                        "1:0:Can not be followed!"}));
    ASSERT_EQ(view->TracedMissions().size(), 5u);
    EXPECT_FALSE(view->IsTraced(1006));
    // The tracker entry: the title with the level and the tracking text cut at "[" split at ";".
    const QuestTraceEntry& entry = view->TracedMissions().at(1001);
    EXPECT_EQ(entry.title, "[1] Quest1001");
    EXPECT_EQ(entry.lines, (std::vector<std::string>{"Find the wolf", "Bring its pelt"}));
    // Stopping one frees a place.
    view->TraceMission(1001);
    EXPECT_FALSE(view->IsTraced(1001));
    EXPECT_FALSE(Ticked("GUIWindow24_Lock_Mission"));
    view->AutoTraceMission(1006);
    EXPECT_TRUE(view->IsTraced(1006));
    EXPECT_EQ(host.requests, (std::vector<std::string>{"67:1,1001", "67:1,1002", "67:1,1003", "67:1,1004", "67:1,1005",
                                                       "67:0,1001", "67:1,1006"}));
    // Deleting a followed quest stops following it; the new control object empties the followed set.
    view->DeleteMissionFromLog(1002);
    EXPECT_FALSE(view->IsTraced(1002));
    EXPECT_EQ(host.requests.back(), "67:0,1002");
    EXPECT_EQ(ListRows().size(), 6u);
    view->ClearMissionLists(false);
    EXPECT_EQ(view->TracedMissions().size(), 4u);
    view->ClearMissionLists(true);
    EXPECT_TRUE(view->TracedMissions().empty());
    EXPECT_TRUE(ListRows().empty());
}

TEST_F(MissionViewTest, FollowedQuestWithoutTrackingTextLeavesTheTracker)
{
    Build({{1001, {Step(1001, 1, "1", "Go"), Step(1001, 2, "2", "[only hidden]")}}});
    Accept(1001, "1");
    view->InitMissionData();
    view->TraceMission(1001);
    ASSERT_TRUE(view->IsTraced(1001));
    Accept(1001, "2");
    view->RefreshMissionLog(1001, 0);
    EXPECT_FALSE(view->IsTraced(1001));
}

TEST_F(MissionViewTest, TimedQuestsRefreshOnceASecond)
{
    Build({{1001, {Step(1001, 1, "1")}}, {1002, {Step(1002, 1, "1")}}});
    Accept(1001, "1", {{"time", "10S"}});
    Accept(1002, "1");
    host.timed = {1001};
    view->InitMissionData();
    host.calls.clear();
    for (RHXu32 now : {5000u, 5500u, 5999u, 6000u, 7100u})
    {
        host.now = now;
        view->TickTimedMissions();
    }
    // Each refresh of a timed quest is seen twice: the tick's and the reload's.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"time 1001 @5000", "time 1001 @5000", "time 1001 @6000",
                                                    "time 1001 @6000", "time 1001 @7100", "time 1001 @7100"}));
}

TEST_F(MissionViewTest, NpcMarksAndTheGlobalView)
{
    Build({});
    view->CollectMissionNpcs();
    host.player = false;
    view->CollectMissionNpcs();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"marks"}));
    auto* second = new CUIMissionView;
    EXPECT_EQ(CUIMissionView::Instance(), second);
    delete second;
    EXPECT_EQ(CUIMissionView::Instance(), nullptr);
    view->DeleteObject();
    EXPECT_EQ(CUIMissionView::Instance(), nullptr);
}

TEST_F(MissionViewTest, MissionNames)
{
    Build({{1001, {Step(1001, 1, "1"), Step(1001, 2, "2")}}, {1002, {}}});
    m_dir.WriteFile("Data/Mission/1003.mi", QuestFileWriter::Header(1, 0x01000000, "ZEVX") +
                                                QuestFileWriter::StepRecord(Step(1003, 1, "1")));
    UseDataFolder();
    EXPECT_STREQ(GetMissionName(1001), "Quest1001");
    EXPECT_STREQ(GetMissionName(1002), "");
    EXPECT_STREQ(GetMissionName(1003), "");
    EXPECT_EQ(GetMissionName(1004), nullptr);
    // A refused file also leaves the log without the quest.
    Accept(1003, "1");
    EXPECT_FALSE(view->ReadMissionFile(1003, {}));
    EXPECT_EQ(view->StepsOf(1003), nullptr);
}

TEST_F(MissionViewTest, ControlsAreFoundAgainByName)
{
    Build({{1001, {Step(1001, 1, "1")}}});
    Accept(1001, "1");
    Get<CUIControlBase>("GUIWindow24_execute_mission_list")->DeleteObject();
    view->InitMissionData();
    EXPECT_EQ(view->LogRows().size(), 1u);
    Eval("new CUITextList2(GUIWindow24_execute_mission_list) {}; Dialog.addObject(GUIWindow24_execute_mission_list);");
    view->InitMissionData();
    EXPECT_EQ(ListRows(), (Rows{"1001 [1] Quest1001"}));
}

// ---- The query page ----

QuestQueryFixture Query(RHXi16 id, RHXi16 map, RHXi16 level, RHXu8 category, const char* npc)
{
    QuestQueryFixture q;
    q.questId = id;
    q.mapId = map;
    q.level = level;
    q.category = category;
    q.name = "Q" + std::to_string(id);
    q.npcName = npc;
    q.experience = 10;
    q.ec = 5;
    q.difficulty = 1;
    q.description = "Text of " + std::to_string(id);
    return q;
}

class MissionQueryTest : public MissionViewTest
{
  protected:
    void BuildQuery()
    {
        QuestQueryFixture withItems = Query(1004, 12, 1, 1, "NPC_05_012");
        withItems.items = {QuestItemFixture{"ITEM02_1_002", 2}, {"ITEM01_0_001", 1}, {}, {}, {}};
        Build({{1003, {Step(1003, 1, "1")}}},
              {Query(1001, 12, 3, 1, "NPC_05_012"), Query(1002, 12, 2, 1, "NPC_05_012"), Query(1003, 12, 2, 1, "NPC_05_012"),
               withItems, Query(1005, 12, 1, 0, "NPC_05_012"), Query(1001, 99, 1, 2, "NPC_05_012") /* duplicate: dropped */,
               Query(1006, 0, 1, 1, "NPC_05_012") /* no map: dropped */, Query(1007, 7, 1, 2, "Rowan")});
        host.npcs["NPC_05_012"] = "Aster";
        host.acceptable.insert({"NPC_05_012", 1002});
        host.completed.insert(1001);
        Accept(1003, "1");
        view->InitMissionQueryData();
    }
};

TEST_F(MissionQueryTest, TablesTreeIdsAndNpcIndex)
{
    BuildQuery();
    ASSERT_EQ(view->QueryEntries().size(), 6u);
    EXPECT_EQ(view->QueryEntries().at(1001).mapId, 12); // the first of the duplicates stays
    EXPECT_EQ(view->QueryEntries().count(1006), 0u);
    // Category 0 is in no category table but in the NPC index; the lists are sorted by level.
    const auto& mainline = view->CategoryTable(1).at(12);
    std::vector<RHXi32> ids;
    for (const QuestQueryEntry* e : mainline)
        ids.push_back(e->questId);
    EXPECT_EQ(ids, (std::vector<RHXi32>{1004, 1002, 1003, 1001}));
    EXPECT_EQ(view->NpcIndex().at(12).at("NPC_05_012").size(), 5u);
    auto* tree = Get<CUIHelpTreeView>("GUIWindow24_Query_MissionList");
    for (RHXi32 id : {1, 2, 3, 4, 5, 6, 1 + 12 * 100000, 2 + 7 * 100000, 6 + 12 * 10, 5012 * 100000 + 126})
        EXPECT_NE(tree->FindById(id), nullptr) << id;
    ASSERT_NE(tree->FindById(5012 * 100000 + 126), nullptr);
    EXPECT_STREQ(tree->FindById(5012 * 100000 + 126)->name, "Aster");
    EXPECT_STREQ(tree->FindById(1 + 12 * 100000)->name, "Sample Plain");
    // "Rowan" has no NPC number, so no NPC item under map 7.
    ASSERT_NE(tree->FindById(6 + 7 * 10), nullptr);
    EXPECT_EQ(tree->FindById(6 + 7 * 10)->children.size(), 0u);
    EXPECT_EQ(CUIMissionView::NpcItemId(126, 21474), 2147400126);
    EXPECT_EQ(CUIMissionView::NpcItemId(126, 21475), -1);
}

TEST_F(MissionQueryTest, ListByTreeItemWithFiltersAndStates)
{
    BuildQuery();
    for (const char* filter : {"GUIWindow24_Filter_Acceptable", "GUIWindow24_Filter_Unacceptable", "GUIWindow24_Filter_Done"})
        Get<CUIButtonBase>(filter)->SetCheckedFlag(true);
    view->UpdateMissionQuery(1 + 12 * 100000);
    EXPECT_EQ(ListRows("GUIWindow24_query_Label"),
              (Rows{"1004 <color:FF3300>[1] Q1004", "1002 [2] Q1002", "1003 [2] Q1003 [Execute]",
                    "1001 <color:FFCC00>[3] Q1001 [Done]"}));
    // Only "done".
    Get<CUIButtonBase>("GUIWindow24_Filter_Acceptable")->SetCheckedFlag(false);
    Get<CUIButtonBase>("GUIWindow24_Filter_Unacceptable")->SetCheckedFlag(false);
    EXPECT_EQ(view->FilterMask(), 4);
    view->UpdateMissionQuery(1 + 12 * 100000);
    EXPECT_EQ(ListRows("GUIWindow24_query_Label"), (Rows{"1001 <color:FFCC00>[3] Q1001 [Done]"}));
    // Only "acceptable": the quest in progress is listed too.
    Get<CUIButtonBase>("GUIWindow24_Filter_Acceptable")->SetCheckedFlag(true);
    Get<CUIButtonBase>("GUIWindow24_Filter_Done")->SetCheckedFlag(false);
    EXPECT_EQ(view->FilterMask(), 1);
    view->UpdateMissionQuery(5012u * 100000u + 126u);
    EXPECT_EQ(ListRows("GUIWindow24_query_Label"), (Rows{"1002 [2] Q1002", "1003 [2] Q1003 [Execute]"}));
    // The top items and "Shop Item Quest" fill nothing; nor does an id that matches nothing.
    for (RHXu32 id : {1u, 4u, 5u, 6u, 3u + 12u * 100000u, 4000000000u})
    {
        view->UpdateMissionQuery(id);
        EXPECT_TRUE(ListRows("GUIWindow24_query_Label").empty()) << id;
    }
}

TEST_F(MissionQueryTest, DetailsAndOfferWindow)
{
    BuildQuery();
    view->UpdateMissionQueryList(1004);
    EXPECT_EQ(Text("GUIWindow24_query_mission_name"), "[1] Q1004");
    EXPECT_EQ(Text("GUIWindow24_query_mission_level"), "\xA1\xEF");
    EXPECT_EQ(Label("GUIWindow24_query_mission_info"), "Text of 1004");
    EXPECT_EQ(Text("GUIWindow24_Exp2"), "10");
    EXPECT_EQ(Text("GUIWindow24_EC2"), "5");
    EXPECT_EQ(host.queryItems, (std::vector<std::string>{"0:ITEM01_0_001x1", "1:ITEM02_1_002x2"}));
    EXPECT_EQ(host.calls.back(), "show query 2");
    view->ClearQueryDetails();
    EXPECT_EQ(Text("GUIWindow24_query_mission_name"), "");
    EXPECT_TRUE(host.queryItems.empty());

    // The offer shows the last step's rewards and items; a step of no rewards only the mark-up.
    QuestStepFixture first = Step(1010, 1, "1");
    QuestStepFixture last = Step(1010, 2, "2");
    last.experience = 250;
    last.ec = 0;
    last.items = {QuestItemFixture{"ITEM01_0_001", 1}, {"", 0}, {"ITEM02_1_002", 3}, {}, {"ITEM03_0_001", 1}};
    QuestStepFixture none = Step(1011, 1, "1");
    none.experience = 0;
    none.ec = 0;
    m_dir.WriteFile("Data/Mission/1010.mi", QuestFileWriter::StepFile({first, last}));
    m_dir.WriteFile("Data/Mission/1011.mi", QuestFileWriter::StepFile({none}));
    UseDataFolder();
    view->ShowMissionOffer(1010);
    EXPECT_EQ(Label("GUIWindow104_MissText"), "<lmargin:8><spush><color:FFFFFF>EXP:250\n<spop>");
    EXPECT_EQ(host.missionSlots, (std::map<RHXi32, std::string>{{0, "ITEM01_0_001"}, {2, "ITEM02_1_002"}, {4, "ITEM03_0_001"}}));
    EXPECT_TRUE(Get<CUIControlBase>("GUIWindow104_Item1")->IsVisible());
    EXPECT_FALSE(Get<CUIControlBase>("GUIWindow104_Item2")->IsVisible());
    EXPECT_TRUE(Get<CUIControlBase>("GUIWindow104_Item3")->IsVisible());
    EXPECT_FALSE(Get<CUIControlBase>("GUIWindow104_Item4")->IsVisible());
    view->ShowMissionOffer(1011);
    EXPECT_EQ(Label("GUIWindow104_MissText"), "<lmargin:8><spush><color:FFFFFF><spop>");
    // A missing file changes nothing.
    view->ShowMissionOffer(1012);
    EXPECT_EQ(Label("GUIWindow104_MissText"), "<lmargin:8><spush><color:FFFFFF><spop>");
}

TEST_F(MissionQueryTest, NpcQuestListText)
{
    BuildQuery();
    host.handIn["NPC_05_012"] = {1003, 1999};
    host.offered["NPC_05_012"] = {1002, 1004};
    std::string text = "old";
    EXPECT_TRUE(view->GetNpcQuestListText("NPC_05_012", text, 3));
    EXPECT_EQ(text, "[1] Q1004\n[2] Q1003\n[2] Q1002\n");
    EXPECT_FALSE(view->GetNpcQuestListText("NPC_05_012", text, 2));
    EXPECT_EQ(text, "[1] Q1004\n[2] Q1002\n");
    text = "kept";
    EXPECT_FALSE(view->GetNpcQuestListText("NPC_09_009", text, 3));
    EXPECT_EQ(text, "kept");
}
} // namespace
