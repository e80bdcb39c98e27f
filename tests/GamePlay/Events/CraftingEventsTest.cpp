// The compose, embed, purity and split slot events and the lucky-star draw, written by a test
// encoder (the shortest forms also as hand-worked bytes) and read against a control player, with
// the crafting windows' controls registered by name and the split preview over a recipe table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/ItemComposeEvent.h"
#include "GamePlay/Events/ItemEmbedEvent.h"
#include "GamePlay/Events/ItemPurityEvent.h"
#include "GamePlay/Events/ItemSplitEvent.h"
#include "GamePlay/Events/LuckyStarEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "ItemTableWriter.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "PrescriptionTableWriter.h"
#include "UI/Bars/UIComposeRate.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"

namespace
{
constexpr RHXu32 kSword = 11001;  // ITEM01_1_001, has split recipes
constexpr RHXu32 kAxe = 11002;    // ITEM01_1_002, its recipe names an unknown material
constexpr RHXu32 kShield = 11003; // ITEM01_1_003, no recipe
constexpr RHXu32 kOre = 51001;    // ITEM05_1_001
constexpr RHXu32 kGem = 51002;    // ITEM05_1_002

// A text control that records every text it is given.
class RecordingText : public CUIText
{
  public:
    void ApplyText(const char* text) override { texts.emplace_back(text ? text : "(null)"); }
    std::vector<std::string> texts;
};

class CraftingEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        std::vector<ItemRecordFixture> records;
        for (RHXu32 id : {kSword, kAxe, kShield, kOre, kGem, 91124u, 91125u, 91126u, 91127u})
        {
            ItemRecordFixture r;
            r.itemId = id;
            r.code = ItemIdToCode(id);
            r.kind = id / 10000;
            r.subKind = 1;
            r.stackLimit = 20;
            records.push_back(r);
        }
        const std::vector<std::uint8_t> items = ItemTableWriter::WriteRepository(records);
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(items.data(), items.size(), "test"));
        PrescriptionFixture one, two, broken;
        one.id = 31;
        one.product = "ITEM01_1_001";
        one.grade = 1;
        one.materials = {{"ITEM05_1_001", 2}};
        two = one;
        two.id = 32;
        two.grade = 2;
        two.materials = {{"ITEM05_1_001", 1}, {"ITEM05_1_002", 1}};
        broken.id = 41;
        broken.product = "ITEM01_1_002";
        broken.grade = 1;
        broken.materials = {{"ITEM05_1_001", 1}, {"ITEM07_7_777", 1}, {"ITEM05_1_002", 1}};
        const std::vector<std::uint8_t> recipes = PrescriptionTableWriter::WriteTable({one, two, broken});
        ASSERT_TRUE(g_PrescriptionTable.LoadBytes(recipes.data(), recipes.size(), "test"));

        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        m_console->Define("GUIWindow99_StartLuckyStar");
        m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
        for (const char* name :
             {"GUIWindow74_EC", "GUIWindow78_NeedNum", "GUIWindow78_Money", "GUIWindow78_succeful_proportion"})
        {
            auto* text = new RecordingText();
            ASSERT_TRUE(m_controls->Add(name, text));
            m_texts[name] = text;
        }
        for (const char* name : {"GUIWindow74_Attribute_Append_0", "GUIWindow74_Attribute_Name"})
        {
            auto* label = new CUITextLabel();
            ASSERT_TRUE(m_controls->Add(name, label));
            m_labels.push_back(label);
        }
        m_ok = new CUIButtonBase();
        ASSERT_TRUE(m_controls->Add("GUIWindow74_OK", m_ok));
        m_rate = new UIComposeRate();
        ASSERT_TRUE(m_controls->Add("GUIComposeRate", m_rate));

        m_player = std::make_unique<Player>();
        m_connection = std::make_unique<CGameConn>();
        m_connection->SetControlObject(m_player.get());
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        m_controls.reset();
        m_console.reset();
        GetClientGameplayState().ClearPrescriptionMaterials();
        LuckyStarData::Clear();
        g_PrescriptionTable.Reset();
        g_ItemRepository.Clear();
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    template <class E> RHXi32 Deliver(const std::vector<RHXu8>& bytes, CNetConn* connection = nullptr)
    {
        std::vector<RHXu8> copy = bytes;
        copy.resize(copy.size() + 1, 0);
        CPacketStream stream(copy.data(), static_cast<RHXi32>(bytes.size()));
        E().Unpack(connection ? connection : m_connection.get(), &stream);
        return stream.GetBitPosition();
    }
    // Gives every reset control a value to lose.
    void Dirty()
    {
        for (auto& [name, text] : m_texts)
            text->texts.clear();
        for (CUITextLabel* label : m_labels)
            label->AssignText("old", 3);
        m_ok->SetEnable(true);
        m_rate->ApplyVisible(true);
    }
    std::vector<std::string> Texts(const char* name) { return m_texts[name]->texts; }
    static RHXu32 IdOf(const ItemShortcut* item) { return item && item->Item ? item->Item->GetItemId() : 0; }
    static std::vector<std::string> PreviewMaterials()
    {
        std::vector<std::string> codes;
        for (const OwnedItemShortcut& m : GetClientGameplayState().GetPrescriptionMaterials())
            codes.emplace_back(m->Item && m->Item->Template ? m->Item->Template->Code : "(none)");
        return codes;
    }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls;
    std::map<std::string, RecordingText*> m_texts;
    std::vector<CUITextLabel*> m_labels;
    CUIButtonBase* m_ok = nullptr;
    UIComposeRate* m_rate = nullptr;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CGameConn> m_connection;
};
} // namespace

TEST_F(CraftingEventsTest, composeFillsItsSlotsAndResetsTheWindowAfterEach)
{
    ConsoleCapture console;
    Dirty();
    GameplayEventEncoder all;
    all.Flag(true).Flag(true).Item(kOre, 2).Empty().Item(kSword, 1);
    EXPECT_EQ(Deliver<ItemComposeEvent>(all.Bytes()), all.Bits());
    EXPECT_EQ(IdOf(m_player->GetComposeSlot(0)), kOre);
    EXPECT_EQ(m_player->GetComposeSlot(1), nullptr);
    EXPECT_EQ(IdOf(m_player->GetComposeSlot(2)), kSword);
    EXPECT_EQ(Texts("GUIWindow74_EC"), (std::vector<std::string>{"", "", ""})) << "one reset after each slot";
    EXPECT_FALSE(m_ok->IsEnabled());
    for (CUITextLabel* label : m_labels)
        EXPECT_STREQ(label->GetText(), "");

    // Slot 2 emptied, hand-worked: flag, all clear, index 2 in eight bits, entry absent.
    GameplayEventEncoder clear;
    clear.Flag(true).Flag(false).Int(2, 8).Empty();
    ASSERT_EQ(clear.Bytes(), (std::vector<RHXu8>{0x09, 0x00}));
    Dirty();
    EXPECT_EQ(Deliver<ItemComposeEvent>(clear.Bytes()), 11);
    EXPECT_EQ(m_player->GetComposeSlot(2), nullptr);
    EXPECT_EQ(Texts("GUIWindow74_EC"), std::vector<std::string>{""});

    // Index 3 is refused and its item read and dropped; the stream stays in step.
    GameplayEventEncoder beyond;
    beyond.Flag(true).Flag(false).Int(3, 8).Item(kGem, 1);
    EXPECT_EQ(Deliver<ItemComposeEvent>(beyond.Bytes()), beyond.Bits());
    EXPECT_TRUE(console.Contains("SetComposeSlot error"));
    EXPECT_EQ(CNetConn::GetLastError(), std::string());

    // A cut event changes nothing and resets nothing.
    Dirty();
    GameplayEventEncoder cut;
    cut.Flag(true).Flag(false).Int(0, 8).Item(kGem, 1);
    Deliver<ItemComposeEvent>(cut.Bytes(9));
    EXPECT_EQ(CNetConn::GetLastError(), std::string("Invalid packet in ItemComposeEvent::Unpack()"));
    EXPECT_EQ(IdOf(m_player->GetComposeSlot(0)), kOre);
    EXPECT_TRUE(Texts("GUIWindow74_EC").empty());
    EXPECT_TRUE(m_ok->IsEnabled());

    // Without a control player the event is read and dropped.
    CGameConn bare;
    EXPECT_EQ(Deliver<ItemComposeEvent>(all.Bytes(), &bare), all.Bits());
}

TEST_F(CraftingEventsTest, embedResetsAfterEmptiedSlotsOrBeforeTheSingleSlot)
{
    Dirty();
    GameplayEventEncoder all;
    all.Flag(true).Flag(true).Item(kGem, 3).Empty().Item(kSword, 1).Empty().Item(kOre, 1);
    EXPECT_EQ(Deliver<ItemEmbedEvent>(all.Bytes()), all.Bits());
    EXPECT_EQ(IdOf(m_player->GetItemEmbedSlot(0)), kGem);
    EXPECT_EQ(m_player->GetItemEmbedSlot(0)->Count, 3);
    EXPECT_EQ(IdOf(m_player->GetItemEmbedSlot(2)), kSword);
    EXPECT_EQ(IdOf(m_player->GetItemEmbedSlot(4)), kOre);
    EXPECT_EQ(Texts("GUIWindow78_NeedNum"), (std::vector<std::string>{"", ""})) << "once per emptied slot";
    EXPECT_EQ(Texts("GUIWindow78_Money"), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(Texts("GUIWindow78_succeful_proportion").empty());
    EXPECT_FALSE(m_rate->IsVisible());

    Dirty();
    GameplayEventEncoder single;
    single.Flag(true).Flag(false).Int(2, 8).Item(kAxe, 1);
    EXPECT_EQ(Deliver<ItemEmbedEvent>(single.Bytes()), single.Bits());
    EXPECT_EQ(IdOf(m_player->GetItemEmbedSlot(2)), kAxe);
    for (const char* name : {"GUIWindow78_NeedNum", "GUIWindow78_Money", "GUIWindow78_succeful_proportion"})
        EXPECT_EQ(Texts(name), std::vector<std::string>{""}) << name;
    EXPECT_FALSE(m_rate->IsVisible());

    // Without the window's controls the slots are still filled.
    m_controls.reset();
    m_texts.clear();
    ConsoleCapture console;
    GameplayEventEncoder beyond;
    beyond.Flag(true).Flag(false).Int(5, 8).Item(kOre, 1);
    EXPECT_EQ(Deliver<ItemEmbedEvent>(beyond.Bytes()), beyond.Bits());
    EXPECT_TRUE(console.Contains(" SetItemEmbedSlot error"));
    EXPECT_EQ(Deliver<ItemEmbedEvent>(all.Bytes()), all.Bits());
    EXPECT_EQ(IdOf(m_player->GetItemEmbedSlot(2)), kSword);
}

TEST_F(CraftingEventsTest, purityFillsItsSlotsInBothForms)
{
    ConsoleCapture console;
    GameplayEventEncoder all;
    all.Flag(true).Flag(true).Item(kOre, 1).Item(kGem, 2).Empty();
    EXPECT_EQ(Deliver<ItemPurityEvent>(all.Bytes()), all.Bits());
    EXPECT_EQ(IdOf(m_player->GetPuritySlot(1)), kGem);
    GameplayEventEncoder single;
    single.Flag(true).Flag(false).Int(1, 8).Empty();
    Deliver<ItemPurityEvent>(single.Bytes());
    EXPECT_EQ(m_player->GetPuritySlot(1), nullptr);
    EXPECT_EQ(IdOf(m_player->GetPuritySlot(0)), kOre);
    GameplayEventEncoder beyond;
    beyond.Flag(true).Flag(false).Int(3, 8).Item(kOre, 1);
    EXPECT_EQ(Deliver<ItemPurityEvent>(beyond.Bytes()), beyond.Bits());
    EXPECT_TRUE(console.Contains(" SetPuritySlot error"));
    GameplayEventEncoder cut;
    cut.Flag(true).Flag(true).Item(kOre, 1).Item(kGem, 2).Empty();
    Deliver<ItemPurityEvent>(cut.Bytes(12));
    EXPECT_EQ(CNetConn::GetLastError(), std::string("Invalid packet in ItemPurityEvent::Unpack()"));
    EXPECT_EQ(m_player->GetPuritySlot(1), nullptr);
}

TEST_F(CraftingEventsTest, theSplitPreviewFollowsSocketsAndStrengthenLevel)
{
    struct Case
    {
        RHXu32 item;
        RHXu32 sockets; // bits of the active extension entries
        RHXu32 level;
        RHXi32 recipe; // the split recipe id afterwards
        RHXu32 product;
        std::vector<std::string> materials;
    } const cases[] = {
        {kSword, 0x00, 0, 31, kSword, {"ITEM05_1_001", "ITEM09_1_125"}},                  // n 0: key 1
        {kSword, 0x07, 3, 31, kSword, {"ITEM05_1_001", "ITEM09_1_124"}},                  // n 3: key 1
        {kSword, 0x1B, 4, 32, kSword, {"ITEM05_1_001", "ITEM05_1_002", "ITEM09_1_125"}},  // n 4: key 2
        {kSword, 0x1F, 10, 32, kSword, {"ITEM05_1_001", "ITEM05_1_002", "ITEM09_1_127"}}, // n 5: key 2
        {kAxe, 0x00, 7, 41, kAxe, {"ITEM05_1_001"}},   // the unknown material ends it, no extra
        {kShield, 0x00, 8, 0, kAxe, {"ITEM09_1_126"}}, // no recipe: the product stays
    };
    for (const Case& c : cases)
    {
        GameplayEventEncoder split;
        split.Flag(true).Flag(false).Int(0, 8).Item(c.item, 1, c.level, c.sockets);
        EXPECT_EQ(Deliver<ItemSplitEvent>(split.Bytes()), split.Bits());
        EXPECT_EQ(m_player->m_splitRecipe, c.recipe) << c.item << " " << c.sockets;
        const ItemShortcut* product = GetClientGameplayState().GetPrescriptionProduct();
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(IdOf(product), c.product);
        EXPECT_EQ(product->Count, 1);
        EXPECT_EQ(PreviewMaterials(), c.materials) << c.item << " level " << c.level;
    }
    // Split slot 0 emptied, or holding an item without template: materials cleared, no preview.
    m_player->m_splitRecipe = 7;
    GameplayEventEncoder unknown;
    unknown.Flag(true).Flag(false).Int(0, 8).Item(99999, 1);
    Deliver<ItemSplitEvent>(unknown.Bytes());
    EXPECT_TRUE(PreviewMaterials().empty());
    EXPECT_EQ(m_player->m_splitRecipe, 7);
    GameplayEventEncoder emptied;
    emptied.Flag(true).Flag(true).Empty().Empty().Empty();
    Deliver<ItemSplitEvent>(emptied.Bytes());
    EXPECT_EQ(m_player->GetSplitSlot(0), nullptr);
    EXPECT_TRUE(PreviewMaterials().empty());

    EXPECT_EQ(ItemSplitEvent::ExtraMaterial(-3), std::string("ITEM09_1_125"));
    EXPECT_EQ(ItemSplitEvent::ExtraMaterial(9), std::string("ITEM09_1_126"));
}

TEST_F(CraftingEventsTest, theLuckyStarDrawIsStoredAndStartsTheWindow)
{
    g_LuckyStarData = new LuckyStarData();
    for (RHXu32 finalSlot : {31u, 32u})
    {
        m_console->Clear();
        GameplayEventEncoder draw;
        draw.Flag(true).Int(0x01020304, 32).Int(finalSlot, 32);
        for (RHXu32 i = 0; i < 32; ++i)
            draw.Int(kOre, 32);
        for (RHXu32 i = 0; i < 160; ++i)
            draw.Int(i % 7, 32);
        // Hand-worked: the flag in bit 0, then the draw value from bit 1.
        const std::vector<RHXu8> bytes = draw.Bytes();
        ASSERT_EQ(std::vector<RHXu8>(bytes.begin(), bytes.begin() + 4), (std::vector<RHXu8>{0x09, 0x06, 0x04, 0x02}));
        EXPECT_EQ(Deliver<LuckyStarEvent>(bytes), 1 + 32 * 194);
        EXPECT_EQ(g_LuckyStarData->GetDrawValue(), 0x01020304);
        EXPECT_EQ(g_LuckyStarData->GetFinalSlotNum(), static_cast<RHXi32>(finalSlot));
        EXPECT_EQ(m_console->Calls(),
                  std::vector<std::string>{"GUIWindow99_StartLuckyStar(" + std::to_string(finalSlot) + ",16909060)"});
        std::unique_ptr<ItemShortcut> item(g_LuckyStarData->CreateSlotItem(g_LuckyStarData->GetFinalSlotNum()));
        EXPECT_EQ(item != nullptr, finalSlot == 31) << "slot " << finalSlot;
    }
    // A cut draw changes nothing.
    m_console->Clear();
    GameplayEventEncoder cut;
    cut.Flag(true).Int(5, 32).Int(1, 32);
    Deliver<LuckyStarEvent>(cut.Bytes());
    EXPECT_EQ(CNetConn::GetLastError(), std::string("Invalid packet in LuckyStarEvent::Unpack()"));
    EXPECT_EQ(g_LuckyStarData->GetDrawValue(), 0x01020304);
    EXPECT_TRUE(m_console->Calls().empty());
}
