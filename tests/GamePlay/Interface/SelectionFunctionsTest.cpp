// The play screen's selection, prompt and housekeeping script functions: the window closed for each
// operation, the stack and buy prompts, the quest and level checks, the map transfer's steps and
// the window text reader's path rules.
#include "GamePlay/Interface/SelectionFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "ConsoleCapture.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/GameObjects/SpellCastHost.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayScriptFixture.h"
#include "Graphics/Scene/SceneGraph.h"
#include "ItemTableWriter.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TempDir.h"
#include "UI/Controls/UIButton.h"
#include "UI/Core/UIClassRecord.h"
#include "UI/Core/UIControlBase.h"

namespace
{
// A control of the script class the equipment window's skill slots have; the slot control itself
// lives in the HUD above the gameplay library.
class FakeShortcutSlot : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() {}
    static CUIClass<FakeShortcutSlot> sClassRecord;
};
CUIClass<FakeShortcutSlot> FakeShortcutSlot::sClassRecord("UIShortcutSlot");

constexpr RHXu32 kPotion = 50001;
constexpr const char* kPotionCode = "ITEM05_0_001";

class SelectionFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = kPotionCode;
        potion.kind = 5;
        potion.name = "Potion";
        potion.stackLimit = 1;
        potion.price = 3;
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({potion});
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "items"));
        for (const char* name :
             {"CloseGUIWindow70", "CloseGUIWindow95", "CloseGUIWindow20", "CloseGUIWindow36", "CloseGUIWindow71",
              "CloseEquipWnd", "CloseWindow", "Close_WND104_NpcDialog", "disconnect"})
            m_console.Define(name);
    }
    void TearDown() override
    {
        GetClientGameplayState().ClearDragShortcut();
        GetClientGameplayState().SetTalkNpc(nullptr);
        GetClientGameplayState().SetPurchasePending(false);
        m_controls.reset();
        Fixture::TearDown();
        g_ItemRepository.Clear();
    }
    // A stack of the potion in inventory cell 3, dragged.
    ItemShortcut* DragStack(RHXi32 count)
    {
        OwnedItemShortcut owned = MakeOwnedItemShortcut(kPotionCode, count);
        ItemShortcut* stack = owned.get();
        EXPECT_TRUE(m_player->SetInventorySlot(3, std::move(owned)));
        GetClientGameplayState().BeginDragShortcut(1, 3, 0, 4, 0, 0);
        return stack;
    }
    std::vector<std::string> MiddleTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : m_chat.middleLines)
            texts.push_back(line.colourCode == 2 ? line.text : std::to_string(line.colourCode) + ":" + line.text);
        return texts;
    }

    GameplayDoubles::RecordingConsole m_console;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
};
} // namespace

TEST_F(SelectionFunctionsTest, theCurrentOperationsWindowIsClosedByTheFirstMatchingRule)
{
    struct Case
    {
        RHXu32 flags;
        bool alive;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> tradeWindows = {"CloseGUIWindow70()", "CloseWindow(72)", "CloseGUIWindow95()",
                                                   "CloseWindow(95)"};
    const Case cases[] = {
        {0x6, true, tradeWindows},
        {0x26, true, tradeWindows},
        {0x26, false, {"CloseWindow(28)"}},
        {0x2, false, {}},
        {0x10, true, {"CloseWindow(19)"}},
        {0x11, true, {"CloseWindow(19)"}},
        {0x1, true, {"CloseGUIWindow20()"}},
        {0x1, false, {}},
        {0x40, true, {"CloseGUIWindow36()", "CloseWindow(37)"}},
        {0x40, false, {}},
        {0x400, true, {"CloseGUIWindow71()"}},
        {0x2000, true, {"CloseEquipWnd()"}},
        {0x2000, false, {}},
        {0x280, false, {"CloseWindow(78)"}},
        {0x80, true, {"CloseWindow(74)"}},
        {0x800, true, {"CloseWindow(18)"}},
        {0x1000, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.flags) + (c.alive ? " alive" : " dead"));
        m_player->m_operationFlags = c.flags;
        m_player->m_lifeState = c.alive ? CGameObject::kAlive : CGameObject::kDead;
        m_player->SetInteractObject(m_other.get());
        m_console.Clear();
        Eval("ClearCurrentOperator()");
        EXPECT_EQ(m_console.Calls(), c.calls);
        EXPECT_EQ(m_player->GetInteractObject(), nullptr);
    }
}

TEST_F(SelectionFunctionsTest, withoutAnOperationOnlyTheNpcDialogIsClosed)
{
    m_player->m_operationFlags = 0;
    m_player->SetInteractObject(m_other.get());
    Eval("ClearCurrentOperator()");
    EXPECT_TRUE(m_console.Calls().empty());
    EXPECT_EQ(m_player->GetInteractObject(), m_other.get()) << "no operation: the object stays";

    GetClientGameplayState().SetTalkNpc(m_other.get());
    m_player->m_operationFlags = 0x10;
    Eval("ClearCurrentOperator()");
    EXPECT_EQ(m_console.Calls(), (std::vector<std::string>{"CloseWindow(19)", "Close_WND104_NpcDialog()"}));

    m_console.Clear();
    m_connection->SetControlObject(nullptr);
    Eval("ClearCurrentOperator()");
    EXPECT_TRUE(m_console.Calls().empty()) << "no player, nothing closed";
}

TEST_F(SelectionFunctionsTest, aSplitTakesOneToTheStacksCountUpTo255)
{
    struct Case
    {
        RHXi32 stack;
        const char* count;
        bool drags;
    } const cases[] = {{500, "0", false}, {500, "300", false}, {500, "256", false}, {500, "255", true},
                       {500, "5", true},  {4, "5", false},     {4, "4", true},      {500, "-3", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stack) + " split " + c.count);
        m_chat.middleLines.clear();
        DragStack(c.stack);
        Eval(std::string("SplitItemYes(") + c.count + ")");
        const ClientGameplayState& state = GetClientGameplayState();
        if (c.drags)
        {
            EXPECT_TRUE(MiddleTexts().empty());
            EXPECT_EQ(state.GetDragKind(), 5);
            EXPECT_EQ(state.GetDragValue(), ScriptArguments::Int(c.count));
            EXPECT_EQ(state.GetDragSlotIndex(), 3);
        }
        else
        {
            EXPECT_EQ(MiddleTexts(), (std::vector<std::string>{"Not enough item to split."}));
            EXPECT_FALSE(state.HasDragShortcut());
        }
    }
}

TEST_F(SelectionFunctionsTest, promptsWithoutADraggedItemDoNothing)
{
    Eval("SplitItemYes(5)");
    Eval("PrepareBuyItmesYes(5)");
    DragStack(5);
    m_connection->SetControlObject(nullptr);
    Eval("SplitItemYes(0)");
    EXPECT_TRUE(m_chat.middleLines.empty());
    EXPECT_TRUE(GetClientGameplayState().HasDragShortcut());
}

TEST_F(SelectionFunctionsTest, buyingFromTheShopFillsTheBuyListUntilItIsFull)
{
    m_player->AddShopGoods(MakeOwnedItemShortcut(kPotionCode, 1));
    ClientGameplayState& state = GetClientGameplayState();

    // A split of shop goods adds to the buy list and forgets the drag.
    state.BeginDragShortcut(6, 0, 0, 4, 0, 0);
    Eval("SplitItemYes(2)");
    EXPECT_EQ(m_player->GetBuyListCount(0), 1);
    EXPECT_EQ(m_player->GetBuyListCount(1), 1);
    EXPECT_FALSE(state.HasDragShortcut());
    EXPECT_TRUE(m_chat.middleLines.empty());

    // The prepared buy adds too, then drags the goods with kind 9; a list past six entries is full.
    state.BeginDragShortcut(6, 0, 0, 4, 0, 0);
    Eval("PrepareBuyItmesYes(2)");
    EXPECT_TRUE(m_chat.middleLines.empty());
    EXPECT_EQ(state.GetDragKind(), 9);
    EXPECT_EQ(state.GetDragValue(), 0);
    Eval("PrepareBuyItmesYes(3)");
    EXPECT_EQ(MiddleTexts(), (std::vector<std::string>{"Purchase list is full, please pay first!"}));
    EXPECT_EQ(state.GetDragKind(), 9);

    m_chat.middleLines.clear();
    state.BeginDragShortcut(6, 0, 0, 4, 0, 0);
    Eval("SplitItemYes(1)");
    EXPECT_EQ(MiddleTexts(), (std::vector<std::string>{"Purchase list is full, please pay first!"}));
    EXPECT_FALSE(state.HasDragShortcut());
}

TEST_F(SelectionFunctionsTest, questDeletionSendsOnlyKnownQuestIds)
{
    GameplayDoubles::RecordingSoundSink sounds;
    EXPECT_EQ(RequestOf("DeleteMission(1000)"), "none");
    EXPECT_EQ(RequestOf("DeleteMission(6000)"), "none");
    EXPECT_EQ(MiddleTexts(),
              (std::vector<std::string>{"Wrong quest data, deletion failed.", "Wrong quest data, deletion failed."}));
    EXPECT_TRUE(sounds.sounds.empty());
    EXPECT_EQ(RequestOf("DeleteMission(1001)"), "66;1001;;");
    EXPECT_EQ(RequestOf("DeleteMission(5999)"), "66;5999;;");
    EXPECT_EQ(sounds.sounds, (std::vector<std::string>{"PLAYER_0012", "PLAYER_0012"}));
}

TEST_F(SelectionFunctionsTest, requestsOfEmotesRepairAndSkillLearning)
{
    EXPECT_EQ(RequestOf("PlayActExpression(3)"), "68;3;;");
    EXPECT_EQ(RequestOf("PlayActExpression(-1)"), "none");
    EXPECT_EQ(RequestOf("RepairAllEquip()"), "46;0 0 0;;");

    EXPECT_EQ(RequestOf("CloseSkillLearnPage()"), "none") << "not learning";
    m_player->m_operationFlags = Player::OperationSkillLearning;
    EXPECT_EQ(RequestOf("CloseSkillLearnPage()"), "19;;2 0;");
    EXPECT_EQ(m_player->m_operationFlags & Player::OperationSkillLearning, 0u);

    m_console.Define("HideBGPostAni");
    m_console.Clear();
    Eval("ClearRepairState()");
    EXPECT_TRUE(m_console.Calls().empty()) << "not repairing";
    m_player->m_repairMode = 1;
    Eval("ClearRepairState()");
    EXPECT_EQ(m_player->m_repairMode, 0);
    EXPECT_EQ(m_console.Calls(), (std::vector<std::string>{"HideBGPostAni()"})) << "the cursor mode set";
}

TEST_F(SelectionFunctionsTest, theDungeonLevelCheckNamesTheRangeWhenRefused)
{
    m_player->m_level = 41;
    EXPECT_EQ(Eval("canJoinTaskLevel(30, 41)"), "1");
    EXPECT_EQ(Eval("canJoinTaskLevel(41, 50)"), "1");
    EXPECT_TRUE(m_chat.middleLines.empty());
    EXPECT_EQ(Eval("canJoinTaskLevel(30, 40)"), "0");
    EXPECT_EQ(MiddleTexts(), (std::vector<std::string>{"Beyond level limiting! (level of this dungeon: 30 - 40)"}));
    m_connection->SetControlObject(nullptr);
    EXPECT_EQ(Eval("canJoinTaskLevel(1, 100)"), "0");
}

TEST_F(SelectionFunctionsTest, closingAllTipsEmptiesTheSkillSlotTipsAndNamesTheViewModeKey)
{
    for (RHXi32 i = 1; i <= 8; ++i)
    {
        auto* slot = new FakeShortcutSlot();
        slot->SetHelpText("old");
        ASSERT_TRUE(m_controls->Add("GUIWindow_EquipSkill" + std::to_string(i), slot));
    }
    auto* button = new UIButton();
    ASSERT_TRUE(m_controls->Add("GUIWindowChangeMode", button));
    m_player->m_optionWord = Player::OptionFirstPerson;
    EXPECT_EQ(Eval("CloseAllTips()"), "1");
    auto* first = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow_EquipSkill1"));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetHelpText(), "");
    EXPECT_STREQ(button->GetHelpText(), "Switch to FPS [TAB]");

    m_player->m_optionWord = 0;
    EXPECT_EQ(Eval("CloseAllTips()"), "1");
    EXPECT_STREQ(button->GetHelpText(), "");

    // A slot of another class counts as missing.
    m_controls.reset();
    m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
    ASSERT_TRUE(m_controls->Add("GUIWindow_EquipSkill1", new CUIControlBase()));
    EXPECT_EQ(Eval("CloseAllTips()"), "0");
}

TEST_F(SelectionFunctionsTest, selectionFollowAndTheMallState)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetSelectionValue(9);
    Select(m_other.get());
    EXPECT_EQ(Eval("IsValideDistance()"), "1");
    m_player->m_autoForward = 1;
    Eval("FollowSelectObject()");
    EXPECT_EQ(state.GetFollowObject(), m_other.get());
    EXPECT_EQ(m_player->m_autoForward, 0);
    Eval("ClearSelectObject()");
    EXPECT_EQ(state.GetSelectObject(), nullptr);
    EXPECT_EQ(state.GetSelectionValue(), 0);
    EXPECT_EQ(Eval("IsValideDistance()"), "0");
    state.SetFollowObject(nullptr);

    Eval("SetBackSelectedState(1)");
    EXPECT_TRUE(state.IsBackSelectState());
    Eval("SetBackSelectedState(0)");
    EXPECT_FALSE(state.IsBackSelectState());

    EXPECT_EQ(Eval("GetMarketTradeState()"), "0");
    state.SetPurchasePending(true);
    EXPECT_EQ(Eval("GetMarketTradeState()"), "1");
    EXPECT_EQ(MiddleTexts(), (std::vector<std::string>{"System is busy, can not close the mall window!"}));
}

TEST_F(SelectionFunctionsTest, screenMessagesAreRedInTheLowerBandUnlessAColourIsGiven)
{
    Eval("AddScreenMessage(\"Hello\")");
    Eval("AddScreenMessage(\"World\", 1)");
    EXPECT_EQ(m_play.lower, (std::vector<std::string>{"Hello", "1:World"}));
}

namespace
{
// Records the removal of the old map's beams and missiles together with what the transfer had done
// by then.
class RecordingSpellHost : public CSpellCastHost
{
  public:
    RecordingSpellHost() { SetSpellCastHost(this); }
    ~RecordingSpellHost() override { SetSpellCastHost(nullptr); }
    void ClearBeamsAndMissiles() override
    {
        seen.push_back(std::string("cleared: phase ") + std::to_string(g_CityWarState.phase) + ", map id \"" +
                       GetClientGameplayState().GetTransportMapId() + "\"");
    }
    std::vector<std::string> seen;
};
} // namespace

TEST_F(SelectionFunctionsTest, aMapTransferDisconnectsStopsTheWarClearsEffectsStoresTheMapAndConnects)
{
    RecordingSpellHost spells;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetTransportMapId("");
    g_CityWarState.SetPhase(3);
    ConsoleCapture console;

    // No character list: the strict start refuses even a good address, and the transfer warns.
    Con::evaluate("TransportMap(\"MAP1002\", \"127.0.0.1:9000\");");
    EXPECT_EQ(m_console.Calls(), (std::vector<std::string>{"disconnect()"}));
    EXPECT_EQ(spells.seen, (std::vector<std::string>{"cleared: phase 0, map id \"\""}));
    EXPECT_STREQ(state.GetTransportMapId(), "MAP1002");
    EXPECT_EQ(g_CityWarState.phase, 0);
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_TRUE(console.Contains("127.0.0.1:9000"));

    // With a character the start still refuses whatever is not "a.b.c.d:port".
    CharacterRecord character{};
    state.AddCharacter(character.data());
    for (const char* address : {"evil.example.com:9000", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:65536",
                                "127.0.0.1:9000;rm", "1.2.3:9000", "-1.0.0.1:80"})
    {
        console.Clear();
        Con::setVariable("$mapAddress", address);
        Con::evaluate("TransportMap(\"MAP1003\", $mapAddress);");
        EXPECT_EQ(console.Lines().size(), 1u) << address;
        EXPECT_STREQ(state.GetTransportMapId(), "MAP1003");
    }
    state.ClearCharacterList();
}

namespace
{
class ReadTextTest : public SelectionFunctionsTest
{
  protected:
    void SetUp() override
    {
        SelectionFunctionsTest::SetUp();
        m_dir.WriteFile("Data/Help/window.txt", "Welcome to the plain.");
        m_dir.WriteFile("Data/Help/long.txt", std::string(10239, 'a') + "bcd");
        m_dir.WriteFile("outside.txt", "secret");
        // The resource manager runs inside the fixture's string table and goes before it.
        m_cwd = std::make_unique<ScopedWorkingDir>(m_dir.Path());
        ClearFilePathCache();
        ScratchCreate(kScratchSize);
        CreateResourceManager();
        const char* const mods[] = {"Data"};
        gResourceManager->SetModPaths(1, mods);
    }
    void TearDown() override
    {
        DestroyResourceManager();
        ScratchDestroy();
        m_cwd.reset();
        SelectionFunctionsTest::TearDown();
    }
    std::string Read(const std::string& path)
    {
        Con::setVariable("$readPath", path.c_str());
        return Eval("ReadText($readPath)");
    }

    static constexpr RHXu32 kScratchSize = 64 * 1024;
    TempDir m_dir;
    std::unique_ptr<ScopedWorkingDir> m_cwd;
};
} // namespace

TEST_F(ReadTextTest, onlyFilesOfTheResourceFoldersAreReadAndAtMost10239Bytes)
{
    EXPECT_EQ(Read("Data/Help/window.txt"), "Welcome to the plain.");
    EXPECT_EQ(Read("data\\help\\WINDOW.TXT"), "Welcome to the plain.");
    EXPECT_EQ(Read("Data/Help/long.txt"), std::string(10239, 'a'));
    EXPECT_EQ(Read("Data/Help/missing.txt"), "");
    for (const char* refused :
         {"/etc/passwd", "../x", "Data/../outside.txt", "Data\\..\\..\\x", "Data\\..\\outside.txt",
          "C:\\windows\\win.ini", "\\etc\\passwd", "Data/Help/window.txt\n"})
        EXPECT_EQ(Read(refused), "") << refused;
}

TEST_F(SelectionFunctionsTest, theFogScaleGoesToTheClientSceneAndQuestItemsAreDeleted)
{
    CSceneGraph graph(true);
    CSceneGraph* previous = gClientSceneGraph;
    gClientSceneGraph = &graph;
    Eval("SetTexFogValScale(\"0.25\")");
    EXPECT_FLOAT_EQ(graph.GetFogTextureValueScale(), 0.25f);
    gClientSceneGraph = previous;

    for (RHXi32 slot = 0; slot < 5; ++slot)
        m_player->SetMissionItemSlot(slot, MakeOwnedItemShortcut(kPotionCode, 1));
    Eval("MissionItemDelete()");
    for (RHXi32 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(m_player->GetMissionItemSlot(slot), nullptr) << slot;
}
