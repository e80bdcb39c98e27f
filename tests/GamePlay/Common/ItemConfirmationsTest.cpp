// The confirmations of a dragged item: each dialog's yes button as a table of drags and the
// request, middle-band message and sound it gives, captured on a game connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemSlots.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "ItemTableWriter.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

using namespace GameplayDoubles;

namespace
{
constexpr RHXu32 kSword = 10001; // equipment
constexpr RHXu32 kPotion = 50001;

using Confirm = void (ClientGameplayState::*)();

// A posted request as "code: shorts / ints".
std::string Show(const CClientGamePlayEvent& e)
{
    std::string s = std::to_string(e.GetRequestCode()) + ":";
    for (RHXi32 i = 0; i < e.GetShortCount(); ++i)
        s += " " + std::to_string(e.GetShortArg(i));
    s += " /";
    for (RHXi32 i = 0; i < e.GetIntCount(); ++i)
        s += " " + std::to_string(e.GetIntArg(i));
    return s;
}

class ItemConfirmationsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        ItemRecordFixture sword;
        sword.itemId = kSword;
        sword.code = "ITEM01_0_001";
        sword.kind = 1;
        sword.name = "Sword";
        ItemRecordFixture potion = sword;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.kind = 5;
        potion.name = "Potion";
        potion.stackLimit = 20;
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({sword, potion});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        m_player = std::make_unique<Player>();
        m_player->SetNetIndex(12);
        m_connection = std::make_unique<CapturingGameConn>();
        m_connection->SetControlObject(m_player.get());
        Hold(2, kSword);
        m_state.SetExtendWindow(0, -1);
    }
    void TearDown() override
    {
        m_state.CancelAction();
        m_state.ClearDragShortcut();
        m_state.SetTargetSlot(-1, -1, -1);
        m_state.SetExtendWindow(0, -1);
        m_connection.reset();
        m_player.reset();
        g_ItemRepository.Clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    void Hold(RHXi32 slot, RHXu32 id)
    {
        auto* item = new ItemShortcut();
        ASSERT_NE(item->SetItemById(id, 1), nullptr);
        ASSERT_TRUE(m_player->SetInventorySlot(slot, OwnItemShortcut(item)));
    }
    CItem* Pending(RHXu32 id)
    {
        auto* item = new ItemShortcut();
        item->SetItemById(id, 1);
        m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, OwnItemShortcut(item));
        return m_player->GetPendingItemSlot()->Item;
    }
    // Runs the confirmation on a drag of inventory slot 2 and answers what it sent.
    std::vector<std::string> Run(Confirm confirm, RHXi32 kind = 0, RHXi32 value = 2, RHXi32 value2 = 3)
    {
        m_state.BeginDragShortcut(1, 2, 0, kind, value, value2);
        const RHXu32 before = m_connection->PostedCount();
        (m_state.*confirm)();
        std::vector<std::string> sent;
        for (RHXu32 i = before; i < m_connection->PostedCount(); ++i)
            sent.push_back(m_connection->Posted(i) ? Show(*m_connection->Posted(i)) : "other");
        return sent;
    }
    std::vector<std::string> Middle() const
    {
        std::vector<std::string> out;
        for (const auto& line : m_sink.middleLines)
            out.push_back(line.text + "/" + std::to_string(line.colourCode));
        return out;
    }

    ClientGameplayState& m_state = GetClientGameplayState();
    ScopedChatSink m_sink;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CapturingGameConn> m_connection;
};

TEST_F(ItemConfirmationsTest, eachConfirmationSendsItsRequestAndClearsTheDrag)
{
    m_state.SetTargetSlot(1, 3, 0);
    struct Case
    {
        const char* name;
        Confirm confirm;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"binding", &ClientGameplayState::ConfirmBindingItem, {"49: 1 2 0 1 3 0 /"}},
        {"erase", &ClientGameplayState::ConfirmEraseExt, {"51: 1 2 0 1 3 0 /"}},
        {"picture", &ClientGameplayState::ConfirmChangePicture, {"48: 1 2 0 /"}},
        {"bag", &ClientGameplayState::ConfirmAddBag, {"52: 1 2 0 /"}},
        {"pro points", &ClientGameplayState::ConfirmResetProPoint, {"53: 1 2 0 /"}},
        {"skill points", &ClientGameplayState::ConfirmResetSkillPoint, {"54: 1 2 0 /"}},
        {"pk points", &ClientGameplayState::ConfirmClearPKPoint, {"41: 1 2 0 /"}},
        // The item use: the drag source, then the local player's ghost index.
        {"use on self", &ClientGameplayState::ConfirmUseOnSelf, {"14: 1 2 0 / 12"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Run(c.confirm), c.sent) << c.name;
        EXPECT_FALSE(m_state.HasDragShortcut()) << c.name;
        EXPECT_EQ(m_state.GetAction(), nullptr) << c.name;
    }
    EXPECT_TRUE(m_sink.middleLines.empty());
    // A binding whose target slot is unset: the parameter is refused, nothing goes out, the drag
    // still clears.
    m_state.SetTargetSlot(-1, -1, -1);
    EXPECT_TRUE(Run(&ClientGameplayState::ConfirmBindingItem).empty());
    EXPECT_FALSE(m_state.HasDragShortcut());
    EXPECT_EQ(m_state.GetAction(), nullptr);
    // Without a local player nothing happens.
    m_connection->SetControlObject(nullptr);
    m_state.SetTargetSlot(1, 3, 0);
    EXPECT_TRUE(Run(&ClientGameplayState::ConfirmEraseExt).empty());
}

TEST_F(ItemConfirmationsTest, extendAndAddPropertyNeedBothItemsAndTheOrder)
{
    EXPECT_TRUE(Run(&ClientGameplayState::ConfirmExtend).empty()) << "no pending item";
    EXPECT_TRUE(m_state.HasDragShortcut()) << "the drag stays";
    CItem* pending = Pending(kSword);
    EXPECT_TRUE(Run(&ClientGameplayState::ConfirmExtend, 0, 7).empty()) << "no item in slot 7";
    EXPECT_EQ(Run(&ClientGameplayState::ConfirmExtend), std::vector<std::string>{"40: 3 2 7 -1 /"});
    EXPECT_FALSE(m_state.HasDragShortcut());
    // Mode 1 extends the kept equipment position instead.
    m_state.SetExtendWindow(1, 5);
    EXPECT_TRUE(Run(&ClientGameplayState::ConfirmExtend).empty()) << "nothing equipped there";
    m_state.SetExtendWindow(0, -1);

    pending->Attributes[1].Code = CItem::kNone;
    pending->Attributes[2].Code = 7;
    struct Case
    {
        RHXi32 position;
        std::vector<std::string> sent;
        bool refused;
    };
    const Case cases[] = {
        {1, {"40: 5 2 5 -1 /"}, false}, {6, {"40: 5 2 10 -1 /"}, false}, {3, {"40: 5 2 7 -1 /"}, false},
        {2, {}, true},                  {0, {}, true},                   {-4, {}, true},
        {25, {"40: 5 2 29 -1 /"}, false}, {26, {}, true},
    };
    pending->Attributes[0].Code = 1;
    pending->Attributes[24].Code = 3;
    for (const Case& c : cases)
    {
        m_sink.middleLines.clear();
        EXPECT_EQ(Run(&ClientGameplayState::ConfirmAddProperty, 0, 2, c.position), c.sent) << c.position;
        EXPECT_EQ(Middle(), c.refused ? std::vector<std::string>{"Please extend in order/2"} : std::vector<std::string>{})
            << c.position;
        EXPECT_FALSE(m_state.HasDragShortcut()) << c.position;
    }
    // The window's mode 1 gives extend mode 6.
    m_state.SetExtendWindow(1, 5);
    EXPECT_EQ(Run(&ClientGameplayState::ConfirmAddProperty, 0, 2, 1), std::vector<std::string>{"40: 6 2 5 -1 /"});
    m_state.SetExtendWindow(0, -1);
    // A pending item that is not equipment takes no property (and shows no message).
    Pending(kPotion);
    m_sink.middleLines.clear();
    EXPECT_TRUE(Run(&ClientGameplayState::ConfirmAddProperty, 0, 2, 1).empty());
    EXPECT_TRUE(m_sink.middleLines.empty());
}

TEST_F(ItemConfirmationsTest, dropSendsTheSourceOrSaysInvalidTargetAndPlaysItsSound)
{
    RecordingSoundSink sounds;
    EXPECT_EQ(Run(&ClientGameplayState::ConfirmDrop), std::vector<std::string>{"13: 1 2 0 /"});
    EXPECT_FALSE(m_state.HasDragShortcut());
    EXPECT_EQ(Run(&ClientGameplayState::ConfirmDrop, 5), std::vector<std::string>{});
    EXPECT_EQ(Middle(), std::vector<std::string>{"Invalid target./2"});
    EXPECT_FALSE(m_state.HasDragShortcut());
    EXPECT_EQ(sounds.sounds, (std::vector<std::string>{"GUI_0014", "GUI_0014"}));
    // No drag source, or an empty slot: nothing at all.
    m_state.ClearDragShortcut();
    m_state.ConfirmDrop();
    m_state.BeginDragShortcut(1, 9, 0, 0, 0, 0);
    m_state.ConfirmDrop();
    EXPECT_EQ(m_connection->PostedCount(), 1u);
    EXPECT_EQ(sounds.sounds.size(), 2u);
    EXPECT_EQ(m_sink.middleLines.size(), 1u);
}
} // namespace
