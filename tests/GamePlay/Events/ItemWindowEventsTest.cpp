// The shop, bank, mail, trade and sale events, written by a test encoder (and, for the bank's
// signed page index and the trade money, as hand-worked bytes) and read against a control player
// on a game connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/BankEvent.h"
#include "GamePlay/Events/MailEvent.h"
#include "GamePlay/Events/NpcShopEvent.h"
#include "GamePlay/Events/SaleItemEvent.h"
#include "GamePlay/Events/TradeDataEvent.h"
#include "GamePlay/Events/TradeStateEvent.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TableWriter.h"

namespace
{
constexpr RHXu32 kPotion = 50001; // ITEM05_0_001
constexpr RHXu32 kElixir = 50002; // ITEM05_0_002
constexpr RHXi32 kNpcGhost = 7;

class ItemWindowEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.kind = 5;
        potion.stackLimit = 20;
        ItemRecordFixture elixir = potion;
        elixir.itemId = kElixir;
        elixir.code = "ITEM05_0_002";
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({potion, elixir});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name : {"OpenGuiWindow70", "OpenGUIWindow95", "OpenGuiWindow72", "OpenGUIWindow96",
                                 "GUIWindow20_ShowLockImage", "ShowTradeMoney", "EnabledTradeButton"})
            m_console->Define(name);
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
        m_console.reset();
        ShopGoodsList::Instance().Clear();
        ClientGameplayState& state = GetClientGameplayState();
        state.SetCurrentSelectPage(1, -1);
        state.SetPageItemNums(1, -1);
        state.SetMaxPages(1, 1);
        state.SetPurchasePending(false);
        g_ItemRepository.Clear();
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    // Reads one event of class E from the bytes; answers the bits read.
    template <class E> RHXi32 Deliver(const std::vector<RHXu8>& bytes, CNetConn* connection = nullptr)
    {
        std::vector<RHXu8> copy = bytes;
        copy.resize(copy.size() + 1, 0);
        CPacketStream stream(copy.data(), static_cast<RHXi32>(bytes.size()));
        E().Unpack(connection ? connection : m_connection.get(), &stream);
        return stream.GetBitPosition();
    }
    static std::string NetError() { return CNetConn::GetLastError(); }
    static OwnedItemShortcut Held(RHXu32 id, RHXi32 count)
    {
        OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
        item->SetItemById(id, count);
        return item;
    }
    static RHXu32 IdOf(const ItemShortcut* item) { return item && item->Item ? item->Item->GetItemId() : 0; }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CGameConn> m_connection;
};
} // namespace

TEST_F(ItemWindowEventsTest, bankPagesAndSingleSlotsFollowTheSignedIndex)
{
    ConsoleCapture console;
    // Index -15, hand-worked: the flag, the sign, 15 in nine bits, then ten absent entries.
    GameplayEventEncoder page15;
    page15.Flag(true).Signed(-15, 10);
    for (int i = 0; i < 10; ++i)
        page15.Empty();
    ASSERT_EQ(page15.Bytes(), (std::vector<RHXu8>{0x3F, 0x00, 0x00}));
    for (RHXi32 i = 139; i < 150; ++i)
        ASSERT_TRUE(m_player->SetBankSlot(i, Held(kPotion, 1)));
    EXPECT_EQ(Deliver<BankEvent>(page15.Bytes()), 21);
    for (RHXi32 i = 140; i < 150; ++i)
        EXPECT_EQ(m_player->GetBankSlot(i), nullptr) << i;
    EXPECT_NE(m_player->GetBankSlot(139), nullptr);

    // Index -1: slots 0-9; an entry updates the shortcut already there.
    ASSERT_TRUE(m_player->SetBankSlot(3, Held(kElixir, 1)));
    ItemShortcut* held = m_player->GetBankSlot(3);
    GameplayEventEncoder page1;
    page1.Flag(true).Signed(-1, 10);
    for (int i = 0; i < 10; ++i)
        page1.Item(kPotion, static_cast<RHXu32>(i + 1));
    EXPECT_EQ(Deliver<BankEvent>(page1.Bytes()), page1.Bits());
    for (RHXi32 i = 0; i < 10; ++i)
    {
        EXPECT_EQ(IdOf(m_player->GetBankSlot(i)), kPotion) << i;
        EXPECT_EQ(m_player->GetBankSlot(i)->Count, i + 1);
    }
    EXPECT_EQ(m_player->GetBankSlot(3), held);

    // Index -16 names slots 150-159: read and dropped, the next event still in step.
    GameplayEventEncoder beyond;
    beyond.Flag(true).Signed(-16, 10);
    for (int i = 0; i < 10; ++i)
        beyond.Item(kElixir, 1);
    EXPECT_EQ(Deliver<BankEvent>(beyond.Bytes()), beyond.Bits());
    EXPECT_EQ(NetError(), "");

    // Single slots: 149 is the last; 150 is refused by the setter and its item dropped.
    for (const auto& [index, refused] : {std::pair<RHXi32, bool>{149, false}, {150, true}})
    {
        GameplayEventEncoder single;
        single.Flag(true).Signed(index, 10).Item(kElixir, 4);
        EXPECT_EQ(Deliver<BankEvent>(single.Bytes()), single.Bits()) << index;
        EXPECT_EQ(console.Contains("SetBankItem error!"), refused) << index;
    }
    EXPECT_EQ(IdOf(m_player->GetBankSlot(149)), kElixir);

    // A cut event changes nothing and makes the packet bad.
    GameplayEventEncoder cut;
    cut.Flag(true).Signed(0, 10).Item(kElixir, 9);
    Deliver<BankEvent>(cut.Bytes(20));
    EXPECT_EQ(NetError(), "Invalid packet in BankEvent::Unpack()");
    EXPECT_EQ(m_player->GetBankSlot(0)->Count, 1);
    // Without a control player the event is read and dropped.
    CGameConn bare;
    EXPECT_EQ(Deliver<BankEvent>(page1.Bytes(), &bare), page1.Bits());
}

TEST_F(ItemWindowEventsTest, theMailAttachmentHasSlotZeroOnly)
{
    ConsoleCapture console;
    GameplayEventEncoder first;
    first.Flag(true).Flag(true).Item(kPotion, 2);
    EXPECT_EQ(Deliver<MailEvent>(first.Bytes()), first.Bits());
    EXPECT_EQ(IdOf(m_player->GetMailSlot(0)), kPotion);

    GameplayEventEncoder other;
    other.Flag(true).Flag(false).Int(3, 8).Item(kElixir, 1);
    EXPECT_EQ(Deliver<MailEvent>(other.Bytes()), other.Bits());
    EXPECT_TRUE(console.Contains(" SetMailSlot error!"));
    EXPECT_EQ(IdOf(m_player->GetMailSlot(0)), kPotion);

    GameplayEventEncoder cleared;
    cleared.Flag(true).Flag(false).Int(0, 8).Empty();
    Deliver<MailEvent>(cleared.Bytes());
    EXPECT_EQ(m_player->GetMailSlot(0), nullptr);
    EXPECT_EQ(NetError(), "");
}

TEST_F(ItemWindowEventsTest, tradeDataFillsEitherSideAndClampsTheMoney)
{
    GameplayDoubles::RecordingSoundSink sounds;
    // Own side, slot 2 emptied, money 1,000,000,000, hand-worked.
    GameplayEventEncoder money;
    money.Flag(true).Flag(true).Flag(true).Flag(false).Int(2, 8).Empty().Int(1000000000u, 32);
    ASSERT_EQ(money.Bytes(), (std::vector<RHXu8>{0x27, 0x00, 0x40, 0x59, 0x73, 0x07}));
    ASSERT_TRUE(m_player->SetTradeSlot(2, Held(kPotion, 1)));
    EXPECT_EQ(Deliver<TradeDataEvent>(money.Bytes()), 45);
    EXPECT_EQ(m_player->GetTradeSlot(2), nullptr);
    EXPECT_EQ(m_player->GetTradeMoney(), 999999999);
    EXPECT_TRUE(m_console->Calls().empty()) << "the own side shows nothing";

    // A negative amount is refused: the money stays.
    GameplayEventEncoder negative;
    negative.Flag(true).Flag(true).Flag(true).Flag(false).Int(0, 8).Empty().Int(0xFFFFFFFBu, 32);
    Deliver<TradeDataEvent>(negative.Bytes());
    EXPECT_EQ(m_player->GetTradeMoney(), 999999999);

    // Partner data without a partner is read and dropped.
    GameplayEventEncoder partnerAll;
    partnerAll.Flag(true).Flag(false).Flag(true).Flag(true);
    for (int i = 0; i < 16; ++i)
        partnerAll.Item(kElixir, static_cast<RHXu32>(i + 1));
    partnerAll.Int(0, 32);
    EXPECT_EQ(Deliver<TradeDataEvent>(partnerAll.Bytes()), partnerAll.Bits());
    EXPECT_TRUE(m_console->Calls().empty());

    // With a partner: locked, its sixteen slots filled, its money shown.
    Player partner;
    m_player->SetInteractObject(&partner);
    GameplayEventEncoder partnerMoney;
    partnerMoney.Flag(true).Flag(false).Flag(true).Flag(true);
    for (int i = 0; i < 16; ++i)
        partnerMoney.Item(kElixir, static_cast<RHXu32>(i + 1));
    partnerMoney.Int(0, 32);
    Deliver<TradeDataEvent>(partnerMoney.Bytes());
    EXPECT_EQ(partner.m_tradeState, Player::kTradeLocked);
    for (RHXi32 i = 0; i < 16; ++i)
        EXPECT_EQ(partner.GetTradeSlot(i)->Count, i + 1) << i;
    EXPECT_EQ(partner.GetTradeMoney(), 0);
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"GUI_0015"});
    EXPECT_EQ(m_console->Calls(), (std::vector<std::string>{"GUIWindow20_ShowLockImage()", "ShowTradeMoney(0)"}));

    // Own side without items, both locked: only the button.
    m_console->Clear();
    m_player->m_tradeState = Player::kTradeLocked;
    GameplayEventEncoder check;
    check.Flag(true).Flag(true).Flag(false);
    EXPECT_EQ(Deliver<TradeDataEvent>(check.Bytes()), 3);
    EXPECT_EQ(m_player->GetTradeMoney(), 999999999);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"EnabledTradeButton()"});

    // A slot index above 15 is refused and its item dropped; a cut event changes nothing.
    ConsoleCapture console;
    GameplayEventEncoder beyond;
    beyond.Flag(true).Flag(true).Flag(true).Flag(false).Int(16, 8).Item(kPotion, 1).Int(5, 32);
    EXPECT_EQ(Deliver<TradeDataEvent>(beyond.Bytes()), beyond.Bits());
    EXPECT_TRUE(console.Contains(" SetTradeSlot error!"));
    EXPECT_EQ(m_player->GetTradeMoney(), 5);
    GameplayEventEncoder cut;
    cut.Flag(true).Flag(true).Flag(true).Flag(false).Int(1, 8).Item(kPotion, 1).Int(7, 32);
    Deliver<TradeDataEvent>(cut.Bytes(8));
    EXPECT_EQ(NetError(), "Invalid packet in TradeDataEvent::Unpack()");
    EXPECT_EQ(m_player->GetTradeSlot(1), nullptr);
    EXPECT_EQ(m_player->GetTradeMoney(), 5);
}

TEST_F(ItemWindowEventsTest, theShopEventOpensTheWindowOfItsKindForAKnownNpc)
{
    std::vector<std::string> codes(13, "ITEM05_0_001");
    std::vector<std::string> money{"1", "0", "13"};
    money.insert(money.end(), codes.begin(), codes.end());
    std::vector<unsigned char> table;
    std::string error;
    ASSERT_TRUE(TableWriter::Write("shop", {money, {"2", "1", "1", "ITEM05_0_002"}}, table, error)) << error;
    ASSERT_TRUE(ShopGoodsList::Instance().LoadBytes(table.data(), static_cast<RHXu32>(table.size()), "shop"));
    const auto shop = [](RHXu32 kind, RHXu32 id, RHXu32 ghost)
    {
        GameplayEventEncoder e;
        e.Flag(true).Flag(true).Int(kind, 4).Int(id, 16).Int(ghost, 32);
        return e.Bytes();
    };
    // No NPC at the ghost index: the goods load, no window opens.
    EXPECT_EQ(Deliver<NpcShopEvent>(shop(0, 1, kNpcGhost)), 54);
    EXPECT_EQ(m_player->GetShopGoodsCount(), 13);
    EXPECT_TRUE(m_console->Calls().empty());

    auto* npc = new CNpcObject();
    m_connection->SetGhostAlwaysObject(npc, kNpcGhost);
    ASSERT_EQ(m_connection->ResolveGhost(kNpcGhost), npc) << NetError();
    Deliver<NpcShopEvent>(shop(0, 1, kNpcGhost));
    ClientGameplayState& state = GetClientGameplayState();
    EXPECT_EQ(state.GetPageItemNums(1), 6);
    EXPECT_EQ(state.GetMaxPages(1), 3);
    EXPECT_EQ(state.GetCurrentSelectPage(1), 1);
    EXPECT_EQ(m_player->GetInteractObject(), npc);
    Deliver<NpcShopEvent>(shop(3, 1, kNpcGhost));
    Deliver<NpcShopEvent>(shop(0, 2, kNpcGhost));
    Deliver<NpcShopEvent>(shop(1, 2, kNpcGhost));
    EXPECT_EQ(m_console->Calls(), (std::vector<std::string>{"OpenGuiWindow70()", "OpenGuiWindow72()", "OpenGUIWindow95()",
                                                             "OpenGUIWindow96()"}));
    // A shop without goods opens no buy window; a clear goods flag reads nothing more.
    m_console->Clear();
    Deliver<NpcShopEvent>(shop(0, 9, kNpcGhost));
    GameplayEventEncoder none;
    none.Flag(true).Flag(false);
    EXPECT_EQ(Deliver<NpcShopEvent>(none.Bytes()), 2);
    EXPECT_TRUE(m_console->Calls().empty());
}

TEST_F(ItemWindowEventsTest, theSaleItemAndTheTradeStateEvents)
{
    GameplayEventEncoder item;
    item.Flag(true).Flag(true).Body(kPotion, 3);
    EXPECT_EQ(Deliver<SaleItemEvent>(item.Bytes()), item.Bits());
    EXPECT_EQ(IdOf(m_player->GetAuctionItem()), kPotion);
    EXPECT_EQ(m_player->GetShortcutBySlotType(35, 0, 0), m_player->GetAuctionItem());
    GameplayEventEncoder none;
    none.Flag(true).Flag(false);
    Deliver<SaleItemEvent>(none.Bytes());
    EXPECT_EQ(m_player->GetAuctionItem(), nullptr);

    ClientGameplayState& state = GetClientGameplayState();
    state.SetPurchasePending(true);
    GameplayEventEncoder off;
    off.Flag(false);
    Deliver<TradeStateEvent>(off.Bytes());
    EXPECT_TRUE(state.IsPurchasePending());
    GameplayEventEncoder on;
    on.Flag(true);
    EXPECT_EQ(Deliver<TradeStateEvent>(on.Bytes()), 1);
    EXPECT_FALSE(state.IsPurchasePending());
}
