// Sorting the inventory and the bank: the swap list a container's items give, as the request sends
// it, and the bank order that needs more swaps than one request carries.
#include "GamePlay/Interface/InventorySortFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GamePlay/Interface/NeatenSwapList.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayScriptFixture.h"
#include "ItemTableWriter.h"

namespace
{
// Item ids by kind and sub-kind; the level value of the consumables gives their grade.
constexpr RHXu32 kSword = 11001;      // kind 1, sub-kind 1
constexpr RHXu32 kHelmet = 14001;     // kind 1, sub-kind 4
constexpr RHXu32 kVehicle = 31001;    // kind 3: never sorted
constexpr RHXu32 kPotion = 51001;     // kind 5, sub-kind 1, level value 3: grade 2
constexpr RHXu32 kElixir = 51002;     // kind 5, sub-kind 1, level value 9: grade 8, never placed
constexpr RHXu32 kQuestItem = 101001; // kind 10, any sub-kind

class InventorySortFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        std::vector<ItemRecordFixture> records;
        auto add = [&records](RHXu32 id, RHXu32 kind, RHXu32 subKind, RHXu32 levelValue)
        {
            ItemRecordFixture record;
            record.itemId = id;
            record.code = ItemIdToCode(id);
            record.kind = kind;
            record.subKind = subKind;
            record.levelValue = levelValue;
            record.stackLimit = 10;
            records.push_back(record);
        };
        add(kSword, 1, 1, 0);
        add(kHelmet, 1, 4, 0);
        add(kVehicle, 3, 1, 0);
        add(kPotion, 5, 1, 3);
        add(kElixir, 5, 1, 9);
        add(kQuestItem, 10, 3, 0);
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    }
    void TearDown() override
    {
        Fixture::TearDown();
        g_ItemRepository.Clear();
    }

    // An item of that id; equipment gets grade attributes in its first entries.
    static OwnedItemShortcut Item(RHXu32 id, RHXi32 equipmentGrade = 0)
    {
        OwnedItemShortcut shortcut = OwnItemShortcut(new ItemShortcut());
        EXPECT_TRUE(shortcut->SetItemById(id, 1)) << id;
        for (RHXi32 i = 0; i < equipmentGrade; ++i)
            shortcut->Item->Attributes[i] = {static_cast<RHXu8>(i + 1), 1};
        return shortcut;
    }
    // The container value and the order text of the one request the call posts.
    std::pair<RHXi32, std::string> SortRequest(const char* call)
    {
        const RHXu32 before = PostedCount();
        Con::evaluate(call);
        EXPECT_EQ(PostedCount(), before + 1) << call;
        const CClientGamePlayEvent* posted = m_connection->Posted(before);
        if (!posted || posted->GetIntCount() != 1 || posted->GetStringCount() != 1)
            return {-1, "malformed"};
        EXPECT_EQ(posted->GetRequestCode(), 103u);
        return {posted->GetIntArg(0), std::string(posted->GetStringSlot(0), strnlen(posted->GetStringSlot(0), 255))};
    }
    static std::string Bytes(std::initializer_list<int> values)
    {
        std::string text;
        for (int v : values)
            text.push_back(static_cast<char>(v));
        return text;
    }
};
} // namespace

TEST_F(InventorySortFunctionsTest, swapsAreSentAsPositionsPlusOneInOneRequest)
{
    // Two swords of one group: the higher grade (at 3) goes first, then the one at 7.
    ASSERT_TRUE(m_player->SetInventorySlot(7, Item(kSword, 1)));
    ASSERT_TRUE(m_player->SetInventorySlot(3, Item(kSword, 2)));
    EXPECT_EQ(SortRequest("NeatenInventory();"), std::make_pair(0, Bytes({4, 1, 8, 2})));
}

TEST_F(InventorySortFunctionsTest, unsortedKindsMoveBackAndHighGradesStay)
{
    ASSERT_TRUE(m_player->SetInventorySlot(0, Item(kVehicle)));
    ASSERT_TRUE(m_player->SetInventorySlot(5, Item(kSword)));
    EXPECT_EQ(SortRequest("NeatenInventory();").second, Bytes({6, 1})) << "(5, 0): the vehicle goes to 5";

    m_player->ClearBagSlots();
    ASSERT_TRUE(m_player->SetInventorySlot(0, Item(kElixir)));
    ASSERT_TRUE(m_player->SetInventorySlot(4, Item(kPotion)));
    EXPECT_EQ(SortRequest("NeatenInventory();").second, Bytes({5, 1})) << "the grade-8 elixir is not placed";

    m_player->ClearBagSlots();
    ASSERT_TRUE(m_player->SetInventorySlot(2, Item(kElixir)));
    EXPECT_EQ(SortRequest("NeatenInventory();").second, "") << "an elixir alone is never moved";
}

TEST_F(InventorySortFunctionsTest, groupsFollowTheirOrderAndTheAmmunitionIsLeftOut)
{
    ASSERT_TRUE(m_player->SetInventorySlot(0, Item(kPotion)));
    ASSERT_TRUE(m_player->SetInventorySlot(1, Item(kQuestItem)));
    ASSERT_TRUE(m_player->SetInventorySlot(2, Item(kHelmet)));
    ASSERT_TRUE(m_player->SetInventorySlot(105, Item(kSword, 5)));
    // The helmet (group 4) to 0, the potion (group 16) then found at 2 to 1, the quest item (29)
    // is left at 2; the sword in the ammunition slots is not looked at.
    EXPECT_EQ(SortRequest("NeatenInventory();").second, Bytes({3, 1, 3, 2}));
}

TEST_F(InventorySortFunctionsTest, anOrderedOrEmptyContainerSendsAnEmptyOrder)
{
    EXPECT_EQ(SortRequest("NeatenInventory();"), std::make_pair(0, std::string()));
    EXPECT_EQ(SortRequest("NeatenBank();"), std::make_pair(1, std::string()));
    ASSERT_TRUE(m_player->SetBankSlot(0, Item(kSword)));
    EXPECT_EQ(SortRequest("NeatenBank();"), std::make_pair(1, std::string()));

    m_connection->SetControlObject(nullptr);
    const RHXu32 before = PostedCount();
    Con::evaluate("NeatenInventory(); NeatenBank();");
    EXPECT_EQ(PostedCount(), before) << "no local player, no request";
}

// A vehicle at 0 before 149 swords: each sword is swapped past it, 149 swaps in all. One request
// holds 127 whole pairs; once the server applied them, the next sort sends the other 22.
TEST_F(InventorySortFunctionsTest, aLongBankOrderIsSentInWholePairsOverTwoCalls)
{
    std::vector<RHXu32> bank(Player::kBankSlots, kSword);
    bank[0] = kVehicle;
    auto fill = [&]
    {
        for (RHXi32 i = 0; i < Player::kBankSlots; ++i)
            ASSERT_TRUE(m_player->SetBankSlot(i, Item(bank[i])));
    };
    auto apply = [&](const std::string& order)
    {
        ASSERT_EQ(order.size() % 2, 0u);
        for (std::size_t i = 0; i < order.size(); i += 2)
            std::swap(bank[static_cast<RHXu8>(order[i]) - 1], bank[static_cast<RHXu8>(order[i + 1]) - 1]);
    };
    fill();
    const std::string first = SortRequest("NeatenBank();").second;
    EXPECT_EQ(first.size(), 254u);
    EXPECT_EQ(first.substr(0, 4), Bytes({2, 1, 3, 2}));
    apply(first);
    EXPECT_EQ(bank[127], kVehicle);
    fill();
    const std::string second = SortRequest("NeatenBank();").second;
    EXPECT_EQ(second.size(), 2u * 22u);
    EXPECT_EQ(second.substr(0, 2), Bytes({129, 128}));
    apply(second);
    EXPECT_EQ(bank[149], kVehicle);
    fill();
    EXPECT_EQ(SortRequest("NeatenBank();").second, "") << "the order is complete";
}

TEST_F(InventorySortFunctionsTest, anOrderAreaTooShortForEverySwapTakesWholePairsOnly)
{
    const OwnedItemShortcut vehicle = Item(kVehicle), first = Item(kSword), second = Item(kSword);
    const NeatenSwapList list({vehicle.get(), first.get(), second.get()});
    ASSERT_EQ(list.Swaps().size(), 2u);
    RHXu8 order[3];
    list.WriteOrder(order, sizeof order);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], NeatenSwapList::kEmpty) << "the second pair does not fit whole";
    EXPECT_EQ(list.Slots()[2], vehicle.get());
}
