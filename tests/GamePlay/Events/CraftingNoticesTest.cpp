// The crafting and item window notices (info types 17-21 and 27-30), dispatched as the server
// notice does, against a control player and an NPC ghost on a capturing game connection, with a
// recording console, recorded sounds and chat lines, and the windows' controls registered by name.
#include "GamePlay/Events/CraftingNotices.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "ItemTableWriter.h"
#include "SpellTableWriter.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Menus/UIHelpTreeView.h"

namespace
{
constexpr RHXi32 kNpcGhost = 5;
constexpr RHXi32 kPlayerGhost = 1;
constexpr RHXu32 kSword = 11001;

class RecordingText : public CUIText
{
  public:
    void ApplyText(const char* text) override { texts.emplace_back(text ? text : "(null)"); }
    std::vector<std::string> texts;
};

std::vector<CraftingWindows::ProgressSound> gStopped;

// Records the progress sounds stopped.
class StopRecorder : public CraftingWindows::ISoundPlayer
{
  public:
    void Play(const char*) override {}
    void PlayKept(CraftingWindows::ProgressSound, const char*) override {}
    void Stop(CraftingWindows::ProgressSound sound) override { gStopped.push_back(sound); }
};
StopRecorder gStopRecorder;

class CraftingNoticesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        ItemRecordFixture sword;
        sword.itemId = kSword;
        sword.code = ItemIdToCode(kSword);
        sword.kind = 1;
        sword.subKind = 1;
        sword.name = "Iron Sword";
        sword.displayName = "Iron Sword";
        const std::vector<std::uint8_t> items = ItemTableWriter::WriteRepository({sword});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(items.data(), items.size(), "test"));
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name :
             {"ReNewCompose", "OpenWindow", "OnSelPuritySelected", "CloseGUIWindow78", "OpenGUIWindow18",
              "OpenGUIWindow31", "OpenSaleRoomWnd", "OpenWindow81", "OpenEquipWnd"})
            m_console->Define(name);
        m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
        for (const char* name : {"GUIWindow74_EC", "GUIWindow75_Amount1", "GUIWindow75_Amount2", "GUIWindow78_Money"})
        {
            auto* text = new RecordingText();
            ASSERT_TRUE(m_controls->Add(name, text));
            m_texts[name] = text;
        }
        for (const char* name : {"GUIWindow74_Attribute_Append_0", "GUIWindow74_Attribute_Name", "GUIWindow75_Desc"})
        {
            auto* label = new CUITextLabel();
            label->AssignText("old", 3);
            ASSERT_TRUE(m_controls->Add(name, label));
            m_labels[name] = label;
        }
        for (const char* name : {"GUIWindow74_OK", "GUIWindow97_OK", "GUIWindow78_Strengthen"})
        {
            auto* button = new CUIButtonBase();
            button->SetEnable(true);
            ASSERT_TRUE(m_controls->Add(name, button));
            m_buttons[name] = button;
        }
        m_tree = new CUIHelpTreeView();
        ASSERT_TRUE(m_controls->Add("GUIWindow75_Tree", m_tree));
        m_tree->ResetTree();
        m_tree->AddItem(0, "Stale");

        SetGameplayRequestPoster(&m_poster);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_player->SetName("Rook");
        m_connection->SetGhostAlwaysObject(m_player, kPlayerGhost);
        m_connection->SetControlObject(m_player);
        m_npc = new CNpcObject();
        m_connection->SetGhostAlwaysObject(m_npc, kNpcGhost);
        gStopped.clear();
        CraftingWindows::SetSoundPlayer(&gStopRecorder);
        CraftingNotices::Install();
    }
    void TearDown() override
    {
        CServerNoticeDispatcher::ClearHandlers();
        CraftingWindows::SetSoundPlayer(nullptr);
        GetClientGameplayState().CancelAction();
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        SetGameplayRequestPoster(nullptr);
        m_controls.reset();
        m_console.reset();
        g_ItemRepository.Clear();
        g_SpellData.Clear();
        GameplayDoubles::StopScriptWorld();
    }
    static void Notice(RHXu32 type, RHXi32 value, RHXi32 second = 0, bool shortSelector = false)
    {
        CServerGamePlayEvent notice(type);
        if (shortSelector)
        {
            notice.SetShortArgs(1, value);
            notice.SetIntArgs(2, second, 0);
        }
        else
            notice.SetIntArgs(2, value, second);
        CServerNoticeDispatcher::Dispatch(notice);
    }
    void Detach() { m_connection->SetControlObject(nullptr); }
    std::vector<std::string> Red() const
    {
        std::vector<std::string> lines;
        for (const auto& line : m_chat.middleLines)
            lines.push_back(line.text);
        return lines;
    }
    static OwnedItemShortcut Sword()
    {
        OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
        item->SetItemById(kSword, 1);
        return item;
    }

    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls;
    std::map<std::string, RecordingText*> m_texts;
    std::map<std::string, CUITextLabel*> m_labels;
    std::map<std::string, CUIButtonBase*> m_buttons;
    CUIHelpTreeView* m_tree = nullptr;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // ghosts of the connection
    CNpcObject* m_npc = nullptr;
    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingSoundSink m_sounds;
};
} // namespace

TEST_F(CraftingNoticesTest, windowsOpenAtTheNoticesNpc)
{
    struct Case
    {
        RHXu32 type;
        RHXi32 value, second;
        bool shortSelector;
        std::vector<std::string> calls;
        RHXu32 operationFlags; // afterwards, from none
        RHXi32 auctionKind;
    } const cases[] = {
        {17, 4, kNpcGhost, false, {"ReNewCompose()", "OpenWindow(74)"}, Player::OperationCompose, 0},
        {17, 3, kNpcGhost, false, {"OpenWindow(74)"}, Player::OperationCompose, 0},
        {18, 3, kNpcGhost, false, {"OpenWindow(97)"}, Player::OperationLivingSplit, 0},
        {19, 3, kNpcGhost, false, {"OpenWindow(75)"}, 0, 0},
        {19, 2, 0, false, {"OnSelPuritySelected()"}, 0, 0},
        {20, 2, kNpcGhost, true, {"OpenWindow(78)", "OpenWindow(78)"}, Player::OperationEnhancement, 0},
        {21, 0, kNpcGhost, true, {"OpenGUIWindow18()"}, 0, 0},
        {27, kNpcGhost, 1, false, {"OpenGUIWindow31()"}, 0, 2},
        {27, kNpcGhost, 0, false, {"OpenSaleRoomWnd()"}, 0, 1},
        {29, kNpcGhost, 0, false, {"OpenWindow81()"}, 0, 0},
        {30, kNpcGhost, 0, false, {"OpenEquipWnd()"}, 0, 0},
        {21, 1, kNpcGhost, true, {}, 0, 0},     // another selector
        {29, kPlayerGhost, 0, false, {}, 0, 0}, // not an NPC
        {17, 7, kNpcGhost, false, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        m_console->Clear();
        m_player->m_operationFlags = 0;
        m_player->SetInteractObject(nullptr);
        m_player->SetAuctionWindowKind(0);
        Notice(c.type, c.value, c.second, c.shortSelector);
        EXPECT_EQ(m_console->Calls(), c.calls) << c.type << " " << c.value;
        EXPECT_EQ(m_player->m_operationFlags, c.operationFlags) << c.type << " " << c.value;
        EXPECT_EQ(m_player->GetInteractObject(),
                  c.calls.empty() || c.calls[0] == "OnSelPuritySelected()" ? nullptr : static_cast<CGameObject*>(m_npc))
            << c.type << " " << c.value;
        EXPECT_EQ(m_player->GetAuctionWindowKind(), c.auctionKind) << c.type;
    }
    EXPECT_TRUE(Red().empty());
}

TEST_F(CraftingNoticesTest, composeAndSplitResetTheirWindowsAndRefuseWithoutAnNpc)
{
    // Compose reset: labels, result text and OK button, the progress sound stopped.
    Notice(17, 2);
    EXPECT_STREQ(m_labels["GUIWindow74_Attribute_Append_0"]->GetText(), "");
    EXPECT_STREQ(m_labels["GUIWindow74_Attribute_Name"]->GetText(), "");
    EXPECT_EQ(m_texts["GUIWindow74_EC"]->texts, std::vector<std::string>{""});
    EXPECT_FALSE(m_buttons["GUIWindow74_OK"]->IsEnabled());
    EXPECT_EQ(gStopped, std::vector<CraftingWindows::ProgressSound>{CraftingWindows::kComposeSound});
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"GUI_0020"});

    // Opening without an NPC: the flag is set, the texts cleared, and the refusal shown.
    Notice(17, 3, 99);
    EXPECT_EQ(Red(), std::vector<std::string>{"Compose failed."});
    EXPECT_NE(m_player->m_operationFlags & Player::OperationCompose, 0u);
    Notice(18, 3, 99);
    Notice(19, 3, 99);
    EXPECT_EQ(Red(), (std::vector<std::string>{"Compose failed.", "Decompose failed.", "Decompose failed."}));
    EXPECT_EQ(m_sounds.sounds, (std::vector<std::string>{"GUI_0020", "SYS_0001", "SYS_0001", "SYS_0001"}));
    EXPECT_TRUE(m_console->Calls().empty());

    // Split done: the item in split slot 0 frees its inventory slot and goes; the flag ends.
    ASSERT_TRUE(m_player->SetInventorySlot(6, Sword()));
    m_player->GetInventorySlot(6)->State = 4;
    OwnedItemShortcut placed = Sword();
    placed->StateValue = 6;
    ASSERT_TRUE(m_player->SetSplitSlot(0, std::move(placed)));
    m_player->SetSplitState(false);
    Notice(18, 1);
    EXPECT_EQ(m_player->GetInventorySlot(6)->State, 0);
    EXPECT_EQ(m_player->GetSplitSlot(0), nullptr);
    EXPECT_EQ(m_player->m_operationFlags & Player::OperationLivingSplit, 0u);
    // Value 2 does the same and leaves the flag.
    ItemShortcut lent;
    lent.StateValue = 6;
    m_player->GetInventorySlot(6)->State = 4;
    ASSERT_TRUE(m_player->SetSplitSlot(0, LendItemShortcut(&lent)));
    m_player->SetSplitState(false);
    Notice(18, 2);
    EXPECT_EQ(m_player->GetInventorySlot(6)->State, 0);
    EXPECT_EQ(m_player->GetSplitSlot(0), nullptr) << "a lent shortcut is let go without a free";
    EXPECT_NE(m_player->m_operationFlags & Player::OperationLivingSplit, 0u);

    // Opening the split window disables its OK button and empties split slot 0.
    ASSERT_TRUE(m_player->SetSplitSlot(0, Sword()));
    Notice(18, 3, kNpcGhost);
    EXPECT_FALSE(m_buttons["GUIWindow97_OK"]->IsEnabled());
    EXPECT_EQ(m_player->GetSplitSlot(0), nullptr);

    // Without a control player nothing at all happens, not even "ReNewCompose".
    Detach();
    m_console->Clear();
    Notice(17, 4, kNpcGhost);
    Notice(18, 3, kNpcGhost);
    EXPECT_TRUE(m_console->Calls().empty());
    EXPECT_EQ(Red().size(), 3u);
}

TEST_F(CraftingNoticesTest, purifyAndStrengthenPrepareTheirWindows)
{
    // Without a purification skill the tree keeps what it had.
    Notice(19, 3, kNpcGhost);
    EXPECT_STREQ(m_labels["GUIWindow75_Desc"]->GetText(), "");
    EXPECT_EQ(m_texts["GUIWindow75_Amount1"]->texts, std::vector<std::string>{"0"});
    EXPECT_EQ(m_texts["GUIWindow75_Amount2"]->texts, std::vector<std::string>{"0"});
    ASSERT_NE(m_tree->Root(), nullptr);
    EXPECT_NE(m_tree->FindChild(m_tree->Root(), "stale"), nullptr);

    // With one the tree holds the five headings only.
    SpellRecordFixture spell;
    spell.id = 10064;
    const std::vector<std::uint8_t> spells = WriteSpellTable({spell});
    ASSERT_TRUE(g_SpellData.LoadBytes(spells.data(), spells.size(), "test"));
    ASSERT_NE(m_player->GetSkillList().AddSkill(10064, 0, 0), nullptr);
    Notice(19, 3, kNpcGhost);
    EXPECT_EQ(m_tree->FindChild(m_tree->Root(), "Stale"), nullptr);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(m_tree->FindChild(m_tree->Root(), ("purification " + std::to_string(i)).c_str()), nullptr) << i;

    // Strengthen: the embed type action goes out with the player's net index.
    const RHXu32 before = m_connection->PostedCount();
    Notice(20, 2, kNpcGhost, true);
    EXPECT_FALSE(m_buttons["GUIWindow78_Strengthen"]->IsEnabled());
    EXPECT_EQ(m_texts["GUIWindow78_Money"]->texts, std::vector<std::string>{""});
    ASSERT_EQ(m_connection->PostedCount(), before + 1);
    const CClientGamePlayEvent* posted = m_connection->Posted(before);
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetRequestCode(), 47u);
    EXPECT_EQ(posted->GetIntArg(0), m_player->GetNetIndex());
    EXPECT_EQ(gStopped, std::vector<CraftingWindows::ProgressSound>{CraftingWindows::kEmbedSound});

    // Closing works without a control player; opening does nothing without an NPC.
    Detach();
    m_console->Clear();
    Notice(20, 2, 99, true);
    EXPECT_TRUE(m_console->Calls().empty());
    Notice(20, 3, 0, true);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"CloseGUIWindow78()"});
    EXPECT_EQ(gStopped.size(), 2u);
}

TEST_F(CraftingNoticesTest, theAuctionResultNamesTheItemAndLetsItGo)
{
    Notice(28, 0, 0, true);
    EXPECT_TRUE(m_chat.notices.empty()) << "no item put up";
    std::string link;
    Sword()->Item->BuildLinkText(link);
    ASSERT_FALSE(link.empty());
    struct Case
    {
        RHXi32 result;
        std::string text;
    } const cases[] = {
        {0, "Add auction item" + link + "Succeed"},
        {3, "Add auction item" + link + "failed"},
        {55, "Such kind of items are full in auction, so you can not sell at the moment."},
    };
    for (const Case& c : cases)
    {
        m_chat.notices.clear();
        m_player->SetAuctionItem(Sword());
        Notice(28, c.result, 0, true);
        EXPECT_EQ(m_chat.notices, std::vector<std::string>{c.text}) << c.result;
        EXPECT_EQ(m_player->GetAuctionItem(), nullptr);
    }
    // A put-up shortcut without an item instance prints nothing.
    m_chat.notices.clear();
    m_player->SetAuctionItem(OwnItemShortcut(new ItemShortcut()));
    Notice(28, 0, 0, true);
    EXPECT_TRUE(m_chat.notices.empty());
}
