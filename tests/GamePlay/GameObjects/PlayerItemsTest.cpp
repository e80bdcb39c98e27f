// The player's item containers: every slot type resolved over marked shortcuts, the setters' and
// clearers' ownership and console texts, the shortcut bar, the item windows' operation flags,
// the bank requests on a capturing game connection, the inventory counts and the skill-base page.
#include <climits>
#include <string>

#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "ItemTableWriter.h"
#include "PlayerItemsTestSupport.h"
#include "SpellTableWriter.h"

namespace
{
constexpr std::int32_t kFirstTabSkill = 40001;

// The spell table holds skills 40001 on; the player has the first count of them, in both maps
// and in tab list 2.
void LoadTabSkills(Player& player, RHXi32 count)
{
    std::vector<SpellRecordFixture> spells(16);
    for (std::size_t i = 0; i < spells.size(); ++i)
        spells[i].id = kFirstTabSkill + static_cast<std::int32_t>(i);
    const std::vector<std::uint8_t> table = WriteSpellTable(spells);
    g_SpellData.Clear();
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    player.ClearSkills();
    player.GetSkillList().ClearSecondary();
    for (RHXi32 i = 0; i < count; ++i)
    {
        player.GetSkillList().AddSkill(kFirstTabSkill + i, 0, 0);
        player.GetSkillList().AddSecondarySkill(kFirstTabSkill + i, 0, 0, 2);
    }
}
class PlayerItemsTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        m_plain = &Template("ITEM05_1_001", 5, 1);
    }
    void TearDown() override
    {
        ClientGameplayState& state = GetClientGameplayState();
        for (RHXi32 type : {3, 5})
        {
            state.SetCurrentSelectPage(type, -1);
            state.SetPageItemNums(type, -1);
            state.SetMaxPages(type, 1);
        }
        PlayerItemsTestBase::TearDown();
    }
    // Stores a fresh shortcut with setter and names it.
    template <class Setter> ItemShortcut* Mark(const std::string& name, Setter setter)
    {
        OwnedItemShortcut item = Make(m_plain);
        ItemShortcut* raw = item.get();
        EXPECT_TRUE(setter(std::move(item))) << name;
        m_marks[name] = raw;
        return raw;
    }
    const ItemTemplate* m_plain = nullptr;
    std::map<std::string, ShortcutObject*> m_marks;
};
} // namespace

TEST_F(PlayerItemsTest, everySlotTypeResolvesToItsContainerOrToNothing)
{
    // The repository's built-in records give the placeholder of slot type 26 its template.
    ASSERT_TRUE(g_ItemRepository.LoadBytes(ItemTableWriter::WriteRepository({}).data(), 4, "empty"));
    TestItemListHost lists;
    Player player;
    Player partner;
    player.SetInteractObject(&partner);
    PlayerItemSlots& slots = player.GetItemSlots();
    using Owned = OwnedItemShortcut;
    for (RHXi32 i : {0, 5, 99, 100, 101, 119})
        Mark("inv" + std::to_string(i), [&](Owned o) { return player.SetInventorySlot(i, std::move(o)); });
    for (RHXi32 i : {0, 149})
        Mark("bank" + std::to_string(i), [&](Owned o) { return player.SetBankSlot(i, std::move(o)); });
    for (RHXi32 i : {0, 17, 25})
    {
        Mark("eq" + std::to_string(i), [&](Owned o) { return player.SetEquipmentItem(i, std::move(o)); });
        Mark("other" + std::to_string(i), [&](Owned o) { return player.SetOtherEquipmentSlot(i, std::move(o)); });
    }
    for (RHXi32 i : {0, 15})
    {
        Mark("trade" + std::to_string(i), [&](Owned o) { return slots.SetTradeStorage(i, std::move(o)); });
        Mark("partner" + std::to_string(i),
             [&](Owned o) { return partner.GetItemSlots().SetTradeStorage(i, std::move(o)); });
    }
    const auto table = [&](const std::string& name, RHXu32 entry)
    { Mark(name, [&](Owned o) { return slots.SetTableSlot(entry, std::move(o)); }); };
    table("embed4", PlayerItemSlots::kEmbedFirst + 4);
    table("mailslot", PlayerItemSlots::kMailSlot);
    table("faction0", PlayerItemSlots::kFactionBankFirst);
    table("faction199", PlayerItemSlots::kFactionBankFirst + 199);
    table("compose2", PlayerItemSlots::kComposeFirst + 2);
    table("split0", PlayerItemSlots::kSplitFirst);
    Mark("extension", [&](Owned o) { return slots.SetExtensionBagItem(std::move(o)), true; });
    slots.SetAmmoSlotCount(2);
    auto* bar0 = new CountedShortcut();
    auto* bar23 = new CountedShortcut();
    ASSERT_TRUE(player.SetShortcutPanelSlot(0, bar0));
    ASSERT_TRUE(player.SetShortcutPanelSlot(23, bar23));
    m_marks["bar0"] = bar0;
    m_marks["bar23"] = bar23;
    for (const char* list : {"keyed", "query"})
        for (RHXi32 i : {0, 4, 11})
            m_marks[list + std::to_string(i)] = lists.Put(list, i);
    // The auction lists, the market page and the purchase page are the player's own: twelve
    // auction entries a list, market entries 0 and 11 and two purchase entries.
    for (RHXi32 list = 0; list < Player::kAuctionLists; ++list)
        for (RHXi32 i = 0; i < 12; ++i)
        {
            AuctionEntry entry;
            entry.item = Make(m_plain);
            m_marks["auction" + std::to_string(list) + std::to_string(i)] = entry.item.get();
            player.AddAuctionEntry(list, std::move(entry));
        }
    for (RHXi32 i : {0, 11})
    {
        player.GetMarketEntry(i).item = Make(m_plain);
        m_marks["market" + std::to_string(i)] = player.GetMarketPageItem(i);
    }
    for (RHXi32 i = 0; i < 2; ++i)
    {
        MarketEntry purchase;
        purchase.item = Make(m_plain);
        m_marks["purchase" + std::to_string(i)] = purchase.item.get();
        player.AddPurchaseEntry(std::move(purchase));
    }
    // The pick-up list is the player's own: five entries.
    for (RHXi32 i = 0; i < 5; ++i)
        player.AppendToPickupList(std::make_unique<DropItemShortcut>());
    m_marks["pickup4"] = player.GetPickupListSlot(4);
    // The shop's goods and a buy list of one entry for each of the first six goods.
    for (RHXi32 i = 0; i < 12; ++i)
        player.AddShopGoods(Make(m_plain));
    for (RHXi32 i = 0; i < 6; ++i)
        ASSERT_TRUE(player.AddToBuyList(i, 1));
    m_marks["goods11"] = player.GetShopGoodsSlot(11);
    m_marks["goods5"] = player.GetShopGoodsSlot(5);
    // Tab 2 entry 1 is the second tabbed skill, shown through the skills map.
    LoadTabSkills(player, 2);
    m_marks["tab2/1"] = player.GetSkillShortcut(kFirstTabSkill + 1);
    player.SetAuctionItem(Make(m_plain));
    m_marks["auctioned"] = player.GetAuctionItem();
    // Six mails: the attachment items of the list are made on demand and kept by each mail.
    for (RHXu32 id = 1; id <= 6; ++id)
        ASSERT_TRUE(player.AddMail(id * 10, MailEntry()));
    for (RHXi32 n : {0, 5})
    {
        m_marks["mail" + std::to_string(n)] = player.GetMailItemAt(n, false);
        ASSERT_NE(m_marks["mail" + std::to_string(n)], nullptr);
    }
    m_marks["mailmark5"] = m_marks["mail5"];
    player.m_operationFlags = Player::OperationMail;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetCurrentSelectPage(3, 2);
    state.SetPageItemNums(3, 4);

    struct Case
    {
        RHXi32 type, index, sub;
        const char* expected; // null: nothing
    };
    const Case cases[] = {
        {0, 0, 0, "bar0"},      {0, 23, 0, "bar23"},     {0, 24, 0, nullptr},       {0, -1, 0, nullptr},
        {1, 0, 0, "inv0"},      {1, 119, 0, "inv119"},   {1, 120, 0, nullptr},      {1, -1, 0, nullptr},
        {1, INT_MAX, 0, nullptr}, {2, 25, 0, "eq25"},    {2, 26, 0, nullptr},       {3, 2, 1, "tab2/1"},
        {30, 2, 1, "tab2/1"},   {3, 2, 2, nullptr},      {4, 15, 0, "trade15"},     {4, 16, 0, nullptr},
        {5, 0, 0, "partner0"},  {5, 15, 0, "partner15"}, {6, 11, 0, "goods11"},   {6, 12, 0, nullptr},     {27, 6, 0, nullptr},     {7, 4, 0, "keyed4"},
        {7, 11, 0, nullptr},    {8, 149, 0, "bank149"},  {8, 150, 0, nullptr},      {9, 4, 0, "pickup4"},     {9, 5, 0, nullptr},     {9, -1, 0, nullptr},
        {10, 0, 0, "eq17"},     {10, 8, 0, "eq25"},      {10, 9, 0, nullptr},       {10, -1, 0, nullptr},
        {11, 0, 0, "other17"},  {11, 8, 0, "other25"},   {11, 9, 0, nullptr},       {13, 1, 0, "mailmark5"},
        {15, 1, 0, "mail5"},    {15, -4, 0, "mail0"},    {15, -5, 0, nullptr},      {14, 0, 0, "mailslot"},
        {14, 1, 0, nullptr},    {14, -1, 0, nullptr},    {18, 4, 0, "embed4"},      {18, 5, 0, nullptr},
        {19, 2, 0, "compose2"}, {19, 3, 0, nullptr},     {20, 4, 0, "query4"},      {20, 11, 0, nullptr},
        {23, 0, 0, "other0"},   {23, 26, 0, nullptr},    {24, 0, 0, nullptr},       {25, 0, 0, "market0"},
        {25, 1, 0, nullptr},    {25, 11, 0, "market11"}, {25, 12, 0, "purchase0"},  {25, 13, 0, "purchase1"},
        {25, 14, 0, nullptr},   {25, -1, 0, nullptr},   {27, 5, 0, "goods5"},    {28, 0, 0, "split0"},      {28, 3, 0, nullptr},
        {31, 0, 0, "inv100"},   {31, 1, 0, "inv101"},    {31, 2, 0, "extension"},   {31, 3, 0, "extension"},
        {31, -1, 0, nullptr},   {32, 4, 0, "auction04"}, {36, 4, 0, "auction04"},   {33, 11, 0, "auction111"},
        {37, 0, 0, "auction10"}, {34, 0, 0, "auction20"}, {38, 4, 0, "auction24"},  {35, 7, 0, "auctioned"},
        {32, 12, 0, nullptr},   {38, -1, 0, nullptr},
        {39, 0, 0, "faction0"}, {39, 199, 0, "faction199"}, {39, 200, 0, nullptr},  {12, 0, 0, nullptr},
        {16, 0, 0, nullptr},    {17, 0, 0, nullptr},     {21, 0, 0, nullptr},       {22, 0, 0, nullptr},
        {29, 0, 0, nullptr},    {40, 0, 0, nullptr},     {41, 0, 0, nullptr},       {-1, 0, 0, nullptr},
        {INT_MAX, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        ShortcutObject* expected = c.expected ? m_marks.at(c.expected) : nullptr;
        EXPECT_EQ(player.GetShortcutBySlotType(c.type, c.index, c.sub), expected)
            << "type " << c.type << " index " << c.index << " sub " << c.sub;
    }

    // The mail pages need both page values and the mail window.
    state.SetCurrentSelectPage(3, -1);
    EXPECT_EQ(player.GetShortcutBySlotType(15, 1, 0), nullptr);
    state.SetCurrentSelectPage(3, 1);
    EXPECT_EQ(player.GetShortcutBySlotType(15, 0, 0), m_marks["mail0"]);
    state.SetPageItemNums(3, -1);
    EXPECT_EQ(player.GetShortcutBySlotType(15, 0, 0), nullptr);
    state.SetPageItemNums(3, 4);
    player.m_operationFlags = 0;
    EXPECT_EQ(player.GetShortcutBySlotType(13, 0, 0), nullptr);
    // The partner's trade needs a player to trade with.
    player.SetInteractObject(nullptr);
    EXPECT_EQ(player.GetShortcutBySlotType(5, 0, 0), nullptr);

    // Slot type 26: the player's one blank placeholder, the same each time (freed with the player).
    ShortcutObject* placeholder = player.GetShortcutBySlotType(26, 0, 0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(player.GetShortcutBySlotType(26, 5, 0), placeholder);
    auto* blank = dynamic_cast<ItemShortcut*>(placeholder);
    ASSERT_NE(blank, nullptr);
    ASSERT_NE(blank->Item, nullptr);
    EXPECT_STREQ(blank->Item->GetCode(), "ITEM00_0_000");
}

TEST_F(PlayerItemsTest, settersOwnWhatTheyHoldAndRefuseIndexesOutsideTheirRanges)
{
    ConsoleCapture console;
    {
        Player player;
        OwnedItemShortcut first = Make(m_plain);
        ItemShortcut* held = first.get();
        ASSERT_TRUE(player.SetInventorySlot(7, std::move(first)));
        ASSERT_TRUE(player.SetInventorySlot(7, OwnItemShortcut(held))) << "the held shortcut again";
        EXPECT_EQ(player.GetInventorySlot(7), held);
        EXPECT_EQ(CountedShortcut::alive, 1);
        ASSERT_TRUE(player.SetInventorySlot(7, Make(m_plain)));
        EXPECT_EQ(CountedShortcut::alive, 1) << "the replaced one is freed";
        EXPECT_FALSE(console.Contains("SetInventorySlot"));

        for (RHXi32 index : {-1, 120, INT_MAX})
            EXPECT_FALSE(player.SetInventorySlot(index, Make(m_plain))) << index;
        EXPECT_TRUE(console.Contains(" SetInventorySlot error!"));
        for (RHXi32 index : {-1, 150, INT_MAX})
            EXPECT_FALSE(player.SetBankSlot(index, Make(m_plain))) << index;
        EXPECT_TRUE(console.Contains("SetBankItem error!"));
        for (RHXi32 index : {-1, 26})
            EXPECT_FALSE(player.SetEquipmentItem(index, Make(m_plain))) << index;
        EXPECT_TRUE(console.Contains(" SetEquipmentSlot error"));
        EXPECT_EQ(CountedShortcut::alive, 1) << "refused shortcuts are freed, nothing else changes";

        ASSERT_TRUE(player.SetEquipmentItem(3, Make(m_plain)));
        ItemShortcut* worn = player.GetEquipmentSlot(3);
        EXPECT_FALSE(player.SetEquipmentItem(3, OwnedItemShortcut()));
        EXPECT_EQ(player.GetEquipmentSlot(3), worn);
        player.ClearEquipmentItem(3);
        EXPECT_EQ(player.GetEquipmentSlot(3), nullptr);

        // Bag clearing keeps the ammunition; the bank clears whole.
        ASSERT_TRUE(player.SetInventorySlot(99, Make(m_plain)));
        ASSERT_TRUE(player.SetInventorySlot(100, Make(m_plain)));
        ASSERT_TRUE(player.SetBankSlot(0, Make(m_plain)));
        ASSERT_TRUE(player.SetBankSlot(149, Make(m_plain)));
        EXPECT_EQ(CountedShortcut::alive, 5);
        player.ClearBagSlots();
        EXPECT_EQ(player.GetInventorySlot(7), nullptr);
        EXPECT_NE(player.GetInventorySlot(100), nullptr);
        EXPECT_EQ(CountedShortcut::alive, 3);
        player.ClearBankSlot(150);
        player.ClearBankSlot(-1);
        player.ClearBankSlot(0);
        EXPECT_EQ(CountedShortcut::alive, 2);
        player.ClearBank();
        EXPECT_EQ(player.GetBankSlot(149), nullptr);
        EXPECT_EQ(CountedShortcut::alive, 1);

        // The compose window lends its pointers: releasing leaves the item alive.
        CountedShortcut lent;
        ASSERT_TRUE(player.GetItemSlots().SetTableSlot(PlayerItemSlots::kComposeFirst + 1, LendItemShortcut(&lent)));
        EXPECT_EQ(player.GetComposeSlot(1), &lent);
        player.ReleaseComposeSlot(1);
        player.ReleaseComposeSlot(3);
        EXPECT_EQ(player.GetComposeSlot(1), nullptr);
        EXPECT_EQ(CountedShortcut::alive, 2);

        // The trade slots' getter names its range.
        EXPECT_EQ(player.GetTradeSlot(16), nullptr);
        EXPECT_TRUE(console.Contains(" GetTradeSlot error!"));
    }
    EXPECT_EQ(CountedShortcut::alive, 0) << "the player frees what it holds";
}

TEST_F(PlayerItemsTest, theFactionBankHoldsTwoHundredSlotsReadBySlotType39)
{
    {
        Player player;
        ASSERT_TRUE(player.SetFactionBankSlot(0, Make(m_plain)));
        ASSERT_TRUE(player.SetFactionBankSlot(199, Make(m_plain)));
        EXPECT_EQ(player.GetShortcutBySlotType(39, 0, 0), player.GetFactionBankSlot(0));
        EXPECT_NE(player.GetShortcutBySlotType(39, 199, 0), nullptr);
        ASSERT_TRUE(player.SetFactionBankSlot(199, Make(m_plain)));
        EXPECT_EQ(CountedShortcut::alive, 2) << "the replaced item is freed";
        for (RHXi32 index : {-1, 200})
            EXPECT_FALSE(player.SetFactionBankSlot(index, Make(m_plain))) << index;
        EXPECT_EQ(player.GetShortcutBySlotType(39, 200, 0), nullptr);
        ItemShortcut* held = player.GetFactionBankSlot(0);
        EXPECT_FALSE(player.SetFactionBankSlot(0, OwnedItemShortcut())) << "an empty handle leaves the slot";
        EXPECT_EQ(player.GetFactionBankSlot(0), held);
        EXPECT_EQ(CountedShortcut::alive, 2);
        player.ClearFactionBankSlot(200);
        player.ClearFactionBankSlot(0);
        EXPECT_EQ(player.GetFactionBankSlot(0), nullptr);
        EXPECT_EQ(CountedShortcut::alive, 1);
    }
    EXPECT_EQ(CountedShortcut::alive, 0);
}

TEST_F(PlayerItemsTest, theShortcutBarFreesItsItemsButNeverItsSkills)
{
    SkillShortcutStandIn skill;
    SkillShortcutStandIn otherSkill;
    {
        Player player;
        ASSERT_TRUE(player.SetShortcutPanelSlot(0, &skill));
        ASSERT_TRUE(player.SetShortcutPanelSlot(0, new CountedShortcut())) << "a skill replaced is not freed";
        ASSERT_TRUE(player.SetShortcutPanelSlot(0, player.GetShortcutPanelSlot(0))) << "the same one again";
        EXPECT_EQ(CountedShortcut::alive, 1);
        ASSERT_TRUE(player.SetShortcutPanelSlot(0, &otherSkill));
        EXPECT_EQ(CountedShortcut::alive, 0) << "an item replaced is freed";
        player.ClearShortcutPanelSlot(0);
        EXPECT_EQ(player.GetShortcutPanelSlot(0), nullptr);
        EXPECT_FALSE(player.SetShortcutPanelSlot(24, new CountedShortcut()));
        EXPECT_FALSE(player.SetShortcutPanelSlot(-1, &skill));
        EXPECT_EQ(CountedShortcut::alive, 0) << "an item refused is freed";
        ASSERT_TRUE(player.SetShortcutPanelSlot(5, &skill));
        ASSERT_TRUE(player.SetShortcutPanelSlot(6, new CountedShortcut()));
        player.ClearShortcutPanelSlot(24);
        EXPECT_EQ(CountedShortcut::alive, 1);
    }
    EXPECT_EQ(CountedShortcut::alive, 0);
    EXPECT_EQ(skill.GetType(), 1) << "the skills outlive the bar";
}

TEST_F(PlayerItemsTest, theItemWindowsFlagsAndTheTradeEnd)
{
    Player player;
    player.SetComposeState(false);
    EXPECT_EQ(player.m_operationFlags, 0x80u);
    player.SetComposeState(true);
    EXPECT_EQ(player.m_operationFlags, 0u);
    player.ClearMaskBits(~0u);
    player.SetWatchingOtherEquipment(true);
    EXPECT_EQ(player.m_operationFlags, 0x1000u);
    EXPECT_EQ(player.GetDirtyMask() & 0x80000u, 0x80000u);
    player.ClearMaskBits(~0u);
    player.SetWatchingOtherEquipment(false);
    EXPECT_EQ(player.m_operationFlags, 0u);
    EXPECT_EQ(player.GetDirtyMask() & 0x80000u, 0x80000u);

    // CanOperateItems: death state, the timed operation slot, the shop sell window.
    ClientGameplayState& state = GetClientGameplayState();
    struct Case
    {
        RHXi32 lifeState;
        RHXu32 flags;
        bool timedOperation;
        bool expected;
    } const cases[] = {
        {0, 0, false, true}, {1, 0, false, false}, {0, 0, true, false}, {0, 0x4, false, false},
        {0, 0x2, false, true}, {2, 0x4, false, true},
    };
    for (const Case& c : cases)
    {
        player.m_lifeState = c.lifeState;
        player.m_operationFlags = c.flags;
        if (c.timedOperation)
        {
            ASSERT_TRUE(state.TryBeginOperation(3, 1));
        }
        EXPECT_EQ(player.CanOperateItems(), c.expected) << c.lifeState << " " << c.flags << " " << c.timedOperation;
        state.EndOperation();
    }
    player.m_lifeState = 0;

    // The trade ends on both sides only while trading is the one operation.
    Player partner;
    player.SetInteractObject(&partner);
    player.m_tradeState = partner.m_tradeState = Player::kTradeLocked;
    ASSERT_TRUE(player.SetTradeSlot(0, Make(m_plain)));
    ASSERT_TRUE(partner.SetTradeSlot(15, Make(m_plain)));
    player.m_operationFlags = 0x1 | 0x10;
    player.EndTradeWithPartner();
    EXPECT_EQ(player.GetInteractObject(), &partner);
    EXPECT_NE(player.GetTradeSlot(0), nullptr);
    player.m_operationFlags = 0x1;
    player.EndTradeWithPartner();
    EXPECT_EQ(player.GetInteractObject(), nullptr);
    EXPECT_EQ(player.GetTradeSlot(0), nullptr);
    EXPECT_EQ(partner.GetTradeSlot(15), nullptr);
    EXPECT_EQ(player.m_tradeState, 0);
    EXPECT_EQ(partner.m_tradeState, 0);
}

TEST_F(PlayerItemsTest, bankRequestsGoOutOnlyWhenTheBankAndTheItemAllowThem)
{
    CClientRequestPoster poster;
    SetGameplayRequestPoster(&poster);
    Player player;
    ItemTemplate& bankable = Template("ITEM05_1_002", 5, 1);
    bankable.UseFlags = 0x1;
    const ItemTemplate& kept = Template("ITEM05_1_003", 5, 1);
    ASSERT_TRUE(player.SetInventorySlot(4, Make(&bankable)));
    ASSERT_TRUE(player.SetInventorySlot(5, Make(&kept)));
    ASSERT_TRUE(player.SetInventorySlot(6, Make(&bankable)));
    player.GetInventorySlot(6)->State = 2; // reserved by a trade
    ASSERT_TRUE(player.SetBankSlot(149, Make(&kept)));
    ASSERT_TRUE(player.SetInventorySlot(7, Make(&bankable)));
    ItemIn(player.GetInventorySlot(7)).SetTemplate(nullptr); // an item without template

    {
        // No connection: nothing goes out.
        player.m_operationFlags = Player::OperationBank;
        EXPECT_FALSE(player.DepositToBank(4));
    }
    GameplayDoubles::CapturingGameConn connection;
    player.m_operationFlags = 0;
    EXPECT_FALSE(player.DepositToBank(4)) << "the bank window is closed";
    player.m_operationFlags = Player::OperationBank;
    player.m_lifeState = 1;
    EXPECT_FALSE(player.DepositToBank(4)) << "dead";
    EXPECT_FALSE(player.WithdrawFromBank(149)) << "dead";
    player.m_lifeState = 0;
    for (RHXi32 refused : {5, 6, 7, 8, -1, 120})
        EXPECT_FALSE(player.DepositToBank(refused)) << refused;
    for (RHXi32 refused : {0, -1, 150})
        EXPECT_FALSE(player.WithdrawFromBank(refused)) << refused;
    EXPECT_EQ(connection.PostedCount(), 0u);

    EXPECT_TRUE(player.DepositToBank(4));
    EXPECT_TRUE(player.WithdrawFromBank(149)) << "withdrawing ignores the use flags";
    ASSERT_EQ(connection.PostedCount(), 2u);
    const std::pair<RHXu32, RHXi32> expected[] = {{28u, 4}, {29u, 149}};
    for (RHXu32 i = 0; i < 2; ++i)
    {
        const CClientGamePlayEvent* posted = connection.Posted(i);
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->GetRequestCode(), expected[i].first);
        EXPECT_EQ(posted->GetShortCount(), 0);
        ASSERT_EQ(posted->GetIntCount(), 1);
        EXPECT_EQ(posted->GetIntArg(0), expected[i].second);
        EXPECT_EQ(posted->GetStringCount(), 0);
    }
    // Closing sends the bank action's request 27 with (1, 0) and lets the clerk go.
    Player clerk;
    player.SetInteractObject(&clerk);
    player.CloseBank();
    ASSERT_EQ(connection.PostedCount(), 3u);
    const CClientGamePlayEvent* closing = connection.Posted(2);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->GetRequestCode(), 27u);
    ASSERT_EQ(closing->GetIntCount(), 2);
    EXPECT_EQ(closing->GetIntArg(0), 1);
    EXPECT_EQ(closing->GetIntArg(1), 0);
    EXPECT_EQ(player.GetInteractObject(), nullptr);
    SetGameplayRequestPoster(nullptr);
}

TEST_F(PlayerItemsTest, countsAndSearchesFollowTheUsableSlotsAndTheItemsSameness)
{
    ItemRecordFixture potion;
    potion.itemId = 51001;
    potion.code = "ITEM05_1_001";
    potion.kind = 5;
    potion.subKind = 1;
    potion.stackLimit = 20;
    ItemRecordFixture ring = potion;
    ring.itemId = 41002;
    ring.code = "ITEM04_1_002";
    ring.kind = 4;
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({potion, ring});
    ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    const ItemTemplate* potionRecord = g_ItemRepository.FindByCode("ITEM05_1_001");
    const ItemTemplate* ringRecord = g_ItemRepository.FindByCode("ITEM04_1_002");
    ASSERT_NE(potionRecord, nullptr);
    ASSERT_NE(ringRecord, nullptr);

    Player player;
    player.m_bagFlags = 0x5; // bags 1 and 3: slots 0-39 and 60-79 usable
    ASSERT_TRUE(player.SetInventorySlot(3, Make(potionRecord, 2)));
    ASSERT_TRUE(player.SetInventorySlot(45, Make(potionRecord, 1))); // in a missing bag
    ASSERT_TRUE(player.SetInventorySlot(61, Make(potionRecord, 4)));
    ItemIn(player.GetInventorySlot(61)).BindState = 1;
    ASSERT_TRUE(player.SetInventorySlot(110, Make(potionRecord, 5))); // an ammunition slot not open
    player.GetInventorySlot(110)->State = 3;
    ASSERT_TRUE(player.SetInventorySlot(101, Make(ringRecord)));
    player.GetItemSlots().SetAmmoSlotCount(25);

    EXPECT_EQ(player.GetInventoryItemCount(), 2) << "slot 45 is not usable";
    EXPECT_EQ(player.GetEmptyInventoryCount(), 97 - 40);
    EXPECT_EQ(player.GetAmmoSlotCount(), 20);
    EXPECT_EQ(player.GetEmptyAmmoSlotCount(), 18);
    player.m_bagFlags = 0;
    EXPECT_EQ(player.GetEmptyInventoryCount(), 17);
    for (int i = 20; i < 23; ++i)
        ASSERT_TRUE(player.SetInventorySlot(i, Make(ringRecord)));
    EXPECT_EQ(player.GetEmptyInventoryCount(), 14) << "filled closed slots still lower the count";
    player.m_bagFlags = 0x5;

    // By code: every slot 0-119, any case, any bind state; free only: State 0.
    EXPECT_EQ(player.CountInventoryItems("item05_1_001", false), 12);
    EXPECT_EQ(player.CountInventoryItems("ITEM05_1_001", true), 7);
    EXPECT_EQ(player.CountInventoryItems("ITEM09_9_999", false), 0);
    EXPECT_EQ(player.FindInventoryItem("Item04_1_002"), player.GetInventorySlot(20));
    EXPECT_EQ(player.FindInventoryItem("ITEM09_9_999"), nullptr);
    EXPECT_EQ(player.FindInventoryItem(nullptr), nullptr);

    // By sameness: the bound stack is another item.
    EXPECT_EQ(player.CountSameItems(player.GetInventorySlot(3)), 8);
    EXPECT_EQ(player.CountSameItems(player.GetInventorySlot(61)), 4);
    EXPECT_EQ(player.CountSameItems(nullptr), 0);
    struct Has
    {
        const char* code;
        RHXi32 count;
        bool exact, expected;
    } const hasCases[] = {
        {"ITEM05_1_001", 8, true, true},   {"ITEM05_1_001", 3, true, false}, {"ITEM05_1_001", 3, false, true},
        {"ITEM05_1_001", 9, false, false}, {"ITEM05_1_001", 0, false, false}, {"ITEM05_1_001", -1, false, false},
        {"ITEM05_1_01", 1, false, false},  {"ITEM09_9_999", 1, false, false}, {" ITEM05_1_001", 1, false, false},
    };
    for (const Has& c : hasCases)
        EXPECT_EQ(player.HasItemCount(c.code, c.count, c.exact), c.expected) << c.code << " " << c.count;

    // The equipped-item search passes over position 11 and trims the code.
    ASSERT_TRUE(player.SetEquipmentItem(11, Make(ringRecord)));
    EXPECT_FALSE(player.HasEquippedItem("ITEM04_1_002"));
    ASSERT_TRUE(player.SetEquipmentItem(4, Make(ringRecord)));
    EXPECT_TRUE(player.HasEquippedItem(" ITEM04_1_002\t"));
    EXPECT_FALSE(player.HasEquippedItem("item04_1_002")) << "exact case";

    // FindSameItemSlot: bag, open ammunition slots, the bar; other types find nothing.
    RHXi32 index = 0;
    RHXi32 other = 0;
    EXPECT_TRUE(player.FindSameItemSlot(1, player.GetInventorySlot(61), index, other));
    EXPECT_EQ(index, 61);
    EXPECT_EQ(other, -1);
    EXPECT_TRUE(player.FindSameItemSlot(31, player.GetInventorySlot(101), index, other));
    EXPECT_EQ(index, 1);
    player.GetItemSlots().SetAmmoSlotCount(1);
    EXPECT_FALSE(player.FindSameItemSlot(31, player.GetInventorySlot(110), index, other));
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(player.SetShortcutPanelSlot(9, Make(ringRecord).release()));
    EXPECT_TRUE(player.FindSameItemSlot(0, player.GetInventorySlot(20), index, other));
    EXPECT_EQ(index, 9);
    for (RHXi32 type : {2, 8, 26, -1})
    {
        EXPECT_FALSE(player.FindSameItemSlot(type, player.GetInventorySlot(3), index, other)) << type;
        EXPECT_EQ(index, -1);
        EXPECT_EQ(other, -1);
    }
}

TEST_F(PlayerItemsTest, theSkillBasePageKeepsItsPageWithinThePageCount)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("OpenSkillBasePage");
    Player player;
    ClientGameplayState& state = GetClientGameplayState();
    struct Case
    {
        RHXi32 entries, perPage, page;
        RHXi32 pages, newPage;
    } const cases[] = {
        {10, 4, 5, 3, 3}, {10, 4, 2, 3, 2}, {10, 4, 1, 3, 1}, {10, 4, -1, 3, 1}, {8, 4, 2, 2, 2},
        {10, 0, 2, 1, 1}, {10, -1, 2, 1, 1}, {1, 4, 3, 1, 1},
    };
    for (const Case& c : cases)
    {
        LoadTabSkills(player, c.entries);
        state.SetPageItemNums(5, c.perPage);
        state.SetCurrentSelectPage(5, c.page);
        console.Clear();
        player.OpenSkillBasePage(2);
        EXPECT_EQ(state.GetMaxPages(5), c.pages) << c.entries << "/" << c.perPage;
        EXPECT_EQ(state.GetCurrentSelectPage(5), c.newPage) << c.entries << "/" << c.perPage << " page " << c.page;
        ASSERT_EQ(console.Calls().size(), 1u);
        EXPECT_EQ(console.Calls()[0],
                  "OpenSkillBasePage(" + std::to_string(c.newPage) + "," + std::to_string(c.pages) + ")");
    }
}
