// The NPC shop lists: the goods loaded from the shop table, the buy split by stack size and its
// six entries, the sell list's reservations and its twelve entries, the sums and OK controls of
// both windows, and the shop requests on a capturing game connection.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "ItemTableWriter.h"
#include "PlayerItemsTestSupport.h"
#include "TableWriter.h"
#include "UI/Core/UIControlBase.h"

namespace
{
// Ids name their codes: 50001 is "ITEM05_0_001".
constexpr RHXu32 kPotion = 50001, kArrows = 50002, kBoundless = 50003, kUnlimited = 50004, kQuestItem = 100001,
                 kFree = 50005;

// A control that keeps the value written to it, as the sum texts of the shop windows.
class RecordingText : public CUIControlBase
{
  public:
    const char* GetScriptValue() override { return m_value.c_str(); }
    void SetScriptValue(const char* value) override { m_value = value ? value : ""; }

  private:
    std::string m_value;
};

class PlayerShopTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        const auto item = [](RHXu32 id, const char* code, RHXu32 kind, RHXi32 stack, RHXu32 price, RHXu32 base)
        {
            ItemRecordFixture record;
            record.itemId = id;
            record.code = code;
            record.kind = kind;
            record.name = code;
            record.stackLimit = stack;
            record.price = price;
            record.basePrice = base;
            return record;
        };
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({
            item(kPotion, "ITEM05_0_001", 5, 10, 7, 3),
            item(kArrows, "ITEM05_0_002", 5, 1, 11, 5),
            item(kBoundless, "ITEM05_0_003", 5, -1, 2, 1),
            item(kUnlimited, "ITEM05_0_004", 5, 0, 3, 1),
            item(kQuestItem, "ITEM10_0_001", 10, 1, 1, 1),
            item(kFree, "ITEM05_0_005", 5, 1, 1, 0),
        });
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "items"));
        // Shop 1 sells the four goods; shop 2 (a reputation shop) lists one code its "ITEM" form
        // lacks after one that makes no item; shop 3 stops at an unknown code.
        std::vector<unsigned char> table;
        std::string error;
        ASSERT_TRUE(TableWriter::Write("shop",
                                       {{"1", "0", "4", "ITEM05_0_001", "ITEM05_0_002", "ITEM05_0_003", "ITEM05_0_004"},
                                        {"2", "1", "2", "GOOD05_0_001", "ITEM05_0_002"},
                                        {"3", "0", "3", "ITEM05_0_001", "ITEM99_9_999", "ITEM05_0_002"}},
                                       table, error))
            << error;
        ASSERT_TRUE(ShopGoodsList::Instance().LoadBytes(table.data(), static_cast<RHXu32>(table.size()), "shop"));
        m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
        for (const char* window : {"70", "72", "95", "96"})
        {
            ASSERT_TRUE(m_controls->Add(std::string("GUIWindow") + window + "_SumMoney", new RecordingText()));
            ASSERT_TRUE(m_controls->Add(std::string("GUIWindow") + window + "_OK", new CUIControlBase()));
        }
    }
    void TearDown() override
    {
        m_controls.reset();
        ShopGoodsList::Instance().Clear();
        GetClientGameplayState().CancelAction();
        PlayerItemsTestBase::TearDown();
    }
    static CUIControlBase* Control(const std::string& name)
    {
        return dynamic_cast<CUIControlBase*>(LookupObject(name.c_str()));
    }
    static std::string Sum(const char* window)
    {
        return Control(std::string("GUIWindow") + window + "_SumMoney")->GetScriptValue();
    }
    static bool Ok(const char* window) { return Control(std::string("GUIWindow") + window + "_OK")->IsActive(); }
    // The buy list as "index:count" entries in key order.
    static std::string BuyList(const Player& player)
    {
        std::string text;
        for (RHXi32 n = 0; n < player.GetBuyListSize(); ++n)
            text += (n ? " " : "") + std::to_string(player.GetBuyListGoodsIndex(n)) + ":" +
                    std::to_string(player.GetBuyListCount(n));
        return text;
    }
    // A request's code and short values.
    static std::string Request(const GameplayDoubles::CapturingGameConn& connection, RHXu32 index)
    {
        const CClientGamePlayEvent* posted = connection.Posted(index);
        if (!posted)
            return "none";
        std::string text = std::to_string(posted->GetRequestCode());
        for (RHXi32 i = 0; i < posted->GetShortCount(); ++i)
            text += " " + std::to_string(posted->GetShortArg(i));
        return text;
    }
    static OwnedItemShortcut Held(RHXu32 id, RHXi32 count)
    {
        OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
        item->SetItemById(id, count);
        return item;
    }

    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls;
};
} // namespace

TEST_F(PlayerShopTest, goodsComeFromTheShopTableInTheirOrder)
{
    GameplayDoubles::ScopedChatSink chat;
    Player player;
    RHXu8 kind = 9;
    EXPECT_EQ(player.LoadShopGoods(1, kind), 4);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(player.GetShopId(), 1);
    ASSERT_EQ(player.GetShopGoodsCount(), 4);
    const RHXu32 ids[] = {kPotion, kArrows, kBoundless, kUnlimited};
    for (RHXi32 i = 0; i < 4; ++i)
    {
        ASSERT_NE(player.GetShortcutBySlotType(6, i, 0), nullptr) << i;
        EXPECT_EQ(player.GetShopGoodsSlot(i)->Item->GetItemId(), ids[i]);
        EXPECT_EQ(player.GetShopGoodsSlot(i)->Count, 1);
    }
    EXPECT_EQ(player.GetShortcutBySlotType(6, 4, 0), nullptr);
    EXPECT_EQ(player.GetShortcutBySlotType(6, -1, 0), nullptr);

    // The code count of the table even where a code made no item.
    EXPECT_EQ(player.LoadShopGoods(2, kind), 2);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(player.GetShopGoodsCount(), 1);
    EXPECT_EQ(player.GetShopGoodsSlot(0)->Item->GetItemId(), kArrows);
    // An unknown code ends the load: 0, the goods before it kept.
    EXPECT_EQ(player.LoadShopGoods(3, kind), 0);
    EXPECT_EQ(player.GetShopGoodsCount(), 1);
    EXPECT_TRUE(chat.notices.empty());
    EXPECT_EQ(player.LoadShopGoods(4, kind), 0);
    EXPECT_EQ(player.GetShopGoodsCount(), 0);
    EXPECT_EQ(player.GetShopId(), -1);
    EXPECT_EQ(chat.notices, std::vector<std::string>{"No item in the shop for trade."});
}

TEST_F(PlayerShopTest, theBuyListSplitsByStackAndHoldsSixEntries)
{
    Player player;
    RHXu8 kind = 0;
    ASSERT_EQ(player.LoadShopGoods(1, kind), 4);
    struct Step
    {
        RHXi32 goods, count;
        bool placed;
        const char* list;
        RHXi32 sum;
    } const steps[] = {
        {0, 25, true, "0:10 0:10 0:5", 175},           // stack 10: 10, 10, 5 at 7 each
        {0, 8, true, "0:10 0:10 0:10 0:3", 231},       // the third tops up, a fourth takes the rest
        {2, 40, true, "0:10 0:10 0:10 0:3 2:40", 311}, // no stack limit (-1): one entry
        {3, 9, true, "0:10 0:10 0:10 0:3 2:40 3:9", 338}, // a limit of 0: one entry too
        {0, 9, false, "0:10 0:10 0:10 0:10 2:40 3:9", 387}, // tops up the fourth; 2 find no room
        {0, 3, false, "0:10 0:10 0:10 0:10 2:40 3:9", 387}, // all full and six entries: nothing
        {1, 1, false, "0:10 0:10 0:10 0:10 2:40 3:9", 387},
        {0, 0, true, "0:10 0:10 0:10 0:10 2:40 3:9", 387},  // nothing asked, nothing done
        {7, 1, true, "0:10 0:10 0:10 0:10 2:40 3:9", 387},  // no such goods
        {-1, 1, true, "0:10 0:10 0:10 0:10 2:40 3:9", 387},
    };
    for (const Step& s : steps)
    {
        EXPECT_EQ(player.AddToBuyList(s.goods, s.count), s.placed) << s.goods << " x " << s.count;
        EXPECT_EQ(BuyList(player), s.list) << s.goods << " x " << s.count;
        EXPECT_EQ(player.GetShopSum(), s.sum) << s.goods << " x " << s.count;
        EXPECT_EQ(Sum("70"), std::to_string(s.sum));
    }
    EXPECT_TRUE(Ok("70"));
    EXPECT_EQ(player.GetShortcutBySlotType(27, 4, 0), player.GetShopGoodsSlot(2));
    EXPECT_EQ(player.GetShortcutBySlotType(27, 6, 0), nullptr);
    EXPECT_EQ(player.GetBuyListCount(6), 0);
    EXPECT_EQ(player.GetBuyListGoodsIndex(-1), -1);

    // A 25-item buy of a one-stack item on a fresh list: six entries, the rest refused.
    Player other;
    ASSERT_EQ(other.LoadShopGoods(1, kind), 4);
    EXPECT_FALSE(other.AddToBuyList(1, 25));
    EXPECT_EQ(BuyList(other), "1:1 1:1 1:1 1:1 1:1 1:1");
    EXPECT_EQ(other.GetShopSum(), 66);

    // Removing subtracts price x count; OK goes off only with the list empty.
    EXPECT_FALSE(player.RemoveFromBuyList(6));
    EXPECT_TRUE(player.RemoveFromBuyList(4));
    EXPECT_EQ(player.GetShopSum(), 307);
    EXPECT_EQ(BuyList(player), "0:10 0:10 0:10 0:10 3:9");
    while (player.GetBuyListSize() > 1)
        ASSERT_TRUE(player.RemoveFromBuyList(0));
    EXPECT_TRUE(Ok("70"));
    ASSERT_TRUE(player.RemoveFromBuyList(0));
    EXPECT_EQ(player.GetShopSum(), 0);
    EXPECT_EQ(Sum("70"), "0");
    EXPECT_FALSE(Ok("70"));
}

TEST_F(PlayerShopTest, theSellListReservesItsItemsUntilSoldRemovedOrClosed)
{
    GameplayDoubles::ScopedChatSink chat;
    Player player;
    RHXu8 kind = 0;
    ASSERT_EQ(player.LoadShopGoods(1, kind), 4);
    for (RHXi32 i = 0; i < 14; ++i)
        ASSERT_TRUE(player.SetInventorySlot(i, Held(kPotion, 2)));
    ASSERT_TRUE(player.SetInventorySlot(20, Held(kQuestItem, 1)));
    ASSERT_TRUE(player.SetInventorySlot(21, Held(kPotion, 1)));
    player.GetInventorySlot(21)->State = Player::kReservedForTrade;
    ASSERT_TRUE(player.SetInventorySlot(22, Held(kFree, 1)));

    // Passed over without a word: a mission item, a reserved item, an empty slot, out of range.
    for (RHXi32 ignored : {20, 21, 30, -1, 120})
        EXPECT_TRUE(player.AddToSellList(ignored)) << ignored;
    EXPECT_EQ(player.GetSellListSize(), 0);
    EXPECT_EQ(player.GetInventorySlot(21)->State, Player::kReservedForTrade);

    // An item worth nothing still counts 1.
    EXPECT_TRUE(player.AddToSellList(22));
    EXPECT_EQ(player.GetShopSum(), 1);
    EXPECT_EQ(Sum("72"), "1");
    EXPECT_TRUE(Ok("72"));
    for (RHXi32 i = 0; i < 11; ++i)
        EXPECT_TRUE(player.AddToSellList(i));
    EXPECT_TRUE(player.AddToSellList(0)) << "already listed";
    EXPECT_EQ(player.GetSellListSize(), 12);
    EXPECT_EQ(player.GetShopSum(), 1 + 11 * 6);
    EXPECT_TRUE(chat.middleLines.empty());
    EXPECT_FALSE(player.AddToSellList(11)) << "the thirteenth";
    ASSERT_EQ(chat.middleLines.size(), 1u);
    EXPECT_EQ(chat.middleLines[0].text, "Selling list is full, please pay first!");
    EXPECT_EQ(chat.middleLines[0].colourCode, 2);
    EXPECT_EQ(player.GetInventorySlot(11)->State, 0);
    for (RHXi32 i = 0; i < 11; ++i)
        EXPECT_EQ(player.GetInventorySlot(i)->State, Player::kReservedForSale) << i;

    // The list shows copies in slot order.
    ShortcutObject* first = player.GetShortcutBySlotType(24, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, player.GetInventorySlot(0));
    EXPECT_EQ(static_cast<ItemShortcut*>(first)->Count, 2);
    EXPECT_EQ(player.GetShortcutBySlotType(24, 11, 0), player.GetSellListSlot(11));
    EXPECT_EQ(player.GetShortcutBySlotType(24, 12, 0), nullptr);
    // Slot 22 is the last entry; removing it subtracts its 1.
    EXPECT_TRUE(player.RemoveFromSellList(11));
    EXPECT_EQ(player.GetShopSum(), 66);
    EXPECT_EQ(player.GetInventorySlot(22)->State, 0);
    EXPECT_FALSE(player.RemoveFromSellList(11));

    // Closing the shop releases the rest.
    GameplayDoubles::CapturingGameConn connection;
    Player clerk;
    player.SetInteractObject(&clerk);
    player.CloseShop();
    for (RHXi32 i = 0; i < 14; ++i)
        EXPECT_EQ(player.GetInventorySlot(i)->State, 0) << i;
    EXPECT_EQ(player.GetInventorySlot(21)->State, Player::kReservedForTrade) << "not the shop's";
    EXPECT_EQ(player.GetSellListSize(), 0);
    EXPECT_EQ(player.GetShopGoodsCount(), 0);
    EXPECT_EQ(player.GetShopId(), -1);
    EXPECT_EQ(player.GetInteractObject(), nullptr);
    ASSERT_EQ(connection.PostedCount(), 1u);
    EXPECT_EQ(Request(connection, 0), "10 2");
    EXPECT_EQ(GetClientGameplayState().GetAction(), nullptr);
}

TEST_F(PlayerShopTest, commitsSendTheListsInOneShopRequest)
{
    GameplayDoubles::CapturingGameConn connection;
    Player player;
    RHXu8 kind = 0;
    ASSERT_EQ(player.LoadShopGoods(1, kind), 4);
    player.CommitBuyList();
    player.CommitSellList();
    EXPECT_EQ(connection.PostedCount(), 0u) << "empty lists send nothing";

    ASSERT_TRUE(player.AddToBuyList(0, 12));
    ASSERT_TRUE(player.AddToBuyList(3, 4));
    player.CommitBuyList();
    EXPECT_EQ(player.GetBuyListSize(), 0);
    EXPECT_EQ(player.GetShopSum(), 0);
    EXPECT_EQ(Sum("70"), "0");
    EXPECT_FALSE(Ok("70"));

    for (RHXi32 i = 0; i < 12; ++i)
    {
        ASSERT_TRUE(player.SetInventorySlot(i * 2, Held(kPotion, 3)));
        ASSERT_TRUE(player.AddToSellList(i * 2));
    }
    player.CommitSellList();
    EXPECT_EQ(player.GetSellListSize(), 0);
    for (RHXi32 i = 0; i < 12; ++i)
        EXPECT_EQ(player.GetInventorySlot(i * 2)->State, 0) << i;
    EXPECT_EQ(Sum("72"), "0");
    EXPECT_FALSE(Ok("72"));

    ASSERT_EQ(connection.PostedCount(), 2u);
    EXPECT_EQ(Request(connection, 0), "10 0 0 10 0 2 3 4");
    EXPECT_EQ(Request(connection, 1), "10 1 0 2 4 6 8 10 12 14 16 18 20 22");
    // The request ran out of the pending slot: nothing is left there.
    EXPECT_EQ(GetClientGameplayState().GetAction(), nullptr);
}

TEST_F(PlayerShopTest, aReputationShopUsesItsOwnWindowsAndPrices)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("GUIWindow95OpenShoppage");
    console.Define("GUIWindow72OpenShoppage");
    Player player;
    RHXu8 kind = 0;
    ASSERT_EQ(player.LoadShopGoods(2, kind), 2);
    ASSERT_TRUE(player.IsReputationShop());
    // The reputation price of the arrows is 0: the sum stays 0 in the reputation window.
    Control("GUIWindow70_SumMoney")->SetScriptValue("untouched");
    ASSERT_TRUE(player.AddToBuyList(0, 1));
    EXPECT_EQ(Sum("95"), "0");
    EXPECT_TRUE(Ok("95"));
    EXPECT_EQ(Sum("70"), "untouched");
    ClientGameplayState& state = GetClientGameplayState();
    state.SetCurrentSelectPage(1, 2);
    state.SetMaxPages(1, 3);
    player.OpenShopPage();
    RHXu8 moneyKind = 0;
    ASSERT_EQ(player.LoadShopGoods(1, moneyKind), 4);
    player.OpenShopPage();
    EXPECT_EQ(console.Calls(), (std::vector<std::string>{"GUIWindow95OpenShoppage(2,3)", "GUIWindow72OpenShoppage(2,3)"}));
    state.SetCurrentSelectPage(1, -1);
    state.SetMaxPages(1, 1);
}

TEST_F(PlayerShopTest, aPurchaseFromTheSampleShopReachesTheGameConnection)
{
    const auto read = [](const char* path)
    {
        std::ifstream file(std::string(ZEV_SOURCE_DIR) + "/content/" + path, std::ios::binary);
        return std::vector<RHXu8>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const std::vector<RHXu8> items = read("Data/ItemRepository.dat");
    const std::vector<RHXu8> shops = read("Data/ShopGoodsList.dat");
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(shops.empty());
    g_ItemRepository.Clear();
    ASSERT_TRUE(g_ItemRepository.LoadBytes(items.data(), items.size(), "Data/ItemRepository.dat"));
    ShopGoodsList::Instance().Clear();
    ASSERT_TRUE(ShopGoodsList::Instance().LoadBytes(shops.data(), static_cast<RHXu32>(shops.size()), "shops"));

    GameplayDoubles::CapturingGameConn connection;
    Player player;
    RHXu8 kind = 0;
    ASSERT_EQ(player.LoadShopGoods(1, kind), 2);
    ASSERT_EQ(player.GetShopGoodsCount(), 2);
    EXPECT_STREQ(player.GetShopGoodsSlot(0)->Item->GetCode(), "ITEM05_1_001");
    EXPECT_STREQ(player.GetShopGoodsSlot(1)->Item->GetCode(), "ITEM08_1_001");
    // Three potions and one arrow bundle, at their prices.
    ASSERT_TRUE(player.AddToBuyList(0, 3));
    ASSERT_TRUE(player.AddToBuyList(1, 1));
    EXPECT_EQ(Sum("70"), std::to_string(3 * player.GetShopGoodsSlot(0)->Item->Template->Price +
                                         player.GetShopGoodsSlot(1)->Item->Template->Price));
    player.CommitBuyList();
    ASSERT_EQ(connection.PostedCount(), 1u);
    EXPECT_EQ(Request(connection, 0), "10 0 0 3 1 1");
}
