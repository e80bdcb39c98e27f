// The player's mailbox: the current mail by position, the mail data fields, the attachment items
// made on demand, the outgoing attachment slot, the pages and the list query on a capturing game
// connection, the clean-ups and the remaining days of a mail.
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "ItemTableWriter.h"
#include "PlayerItemsTestSupport.h"

namespace
{
constexpr RHXu32 kPotion = 50001; // ITEM05_0_001

class PlayerMailTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.kind = 5;
        potion.stackLimit = 20;
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({potion});
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "items"));
    }
    void TearDown() override
    {
        ClientGameplayState& state = GetClientGameplayState();
        state.CancelAction();
        state.SetCurrentSelectPage(Player::kMailListPageType, -1);
        state.SetPageItemNums(Player::kMailListPageType, -1);
        state.SetMaxPages(Player::kMailListPageType, 1);
        PlayerItemsTestBase::TearDown();
    }
    static MailEntry Mail(RHXu8 kind, RHXi32 money = 0, RHXi32 points = 0, RHXu32 itemId = 0, RHXu8 count = 0)
    {
        MailEntry mail;
        mail.attachmentKind = kind;
        mail.money = money;
        mail.points = points;
        mail.item.ItemId = itemId;
        mail.item.Count = count;
        return mail;
    }
    static RHXu32 IdOf(const ItemShortcut* item) { return item && item->Item ? item->Item->GetItemId() : 99999; }
};
} // namespace

TEST_F(PlayerMailTest, theCurrentMailFollowsItsPositionInIdOrder)
{
    Player player;
    for (RHXu32 id : {30u, 10u, 20u})
        ASSERT_TRUE(player.AddMail(id, Mail(0)));
    EXPECT_FALSE(player.AddMail(20, Mail(0))) << "an id held already";
    player.SetMailIndex(2);
    EXPECT_EQ(player.GetCurrentMailId(), 20u);
    EXPECT_EQ(player.GetCurrentMailPosition(), 2);
    ASSERT_NE(player.GetCurrentMail(), nullptr);
    EXPECT_EQ(player.GetCurrentMail()->mailId, 20u);
    for (RHXi32 cleared : {0, 4, -1})
    {
        player.SetMailIndex(3);
        player.SetMailIndex(cleared);
        EXPECT_EQ(player.GetCurrentMailId(), 0u) << cleared;
        EXPECT_EQ(player.GetCurrentMail(), nullptr);
        EXPECT_EQ(player.GetMailAttachment(false), nullptr);
    }
    // The map keeps at most 24.
    for (RHXu32 id = 100; id < 130; ++id)
        player.AddMail(id, Mail(0));
    EXPECT_EQ(player.GetMailCount(), Player::kMaxMails);

    // The data fields of a mail.
    MailEntry charged = Mail(2, 500, 7, kPotion, 1);
    charged.remainingDays = 27;
    Player reader;
    ASSERT_TRUE(reader.AddMail(5, std::move(charged)));
    ASSERT_TRUE(reader.AddMail(6, Mail(1)));
    reader.FindMail(6)->item.Value4 = 1;
    const struct
    {
        RHXu32 id;
        RHXi32 field, value;
    } fields[] = {{5, 1, 1}, {5, 2, 500}, {5, 3, 27}, {5, 4, 7}, {5, 5, 0}, {5, 6, 0}, {5, 0, 0},
                  {6, 1, 0}, {6, 5, 1},   {7, 2, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(reader.GetMailData(f.id, f.field), f.value) << f.id << " field " << f.field;
}

TEST_F(PlayerMailTest, attachmentItemsAreMadeOnDemandAndKeptByTheirMail)
{
    Player player;
    ASSERT_TRUE(player.AddMail(1, Mail(0, 500)));         // money only: placeholder 0
    ASSERT_TRUE(player.AddMail(2, Mail(0)));              // nothing: placeholder 2
    ASSERT_TRUE(player.AddMail(3, Mail(3, 0, 0, kPotion, 5))); // an item by id and count
    ASSERT_TRUE(player.AddMail(4, Mail(3, 0, 0, 77777, 1)));   // an id the repository lacks
    ASSERT_TRUE(player.AddMail(5, Mail(1, 0, 0, kPotion, 1))); // an item by its record
    ItemShortcut* money = player.GetMailItemAt(0, false);
    EXPECT_EQ(IdOf(money), 0u);
    EXPECT_EQ(IdOf(player.GetMailItemAt(1, false)), 2u);
    ItemShortcut* stack = player.GetMailItemAt(2, true);
    EXPECT_EQ(IdOf(stack), kPotion);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Count, 5);
    EXPECT_EQ(stack->State, 1) << "a stack, locked";
    EXPECT_EQ(player.GetMailItemAt(2, false), stack) << "kept by the mail";
    EXPECT_EQ(stack->State, 0);
    EXPECT_EQ(player.GetMailItemAt(3, false), nullptr);
    ItemShortcut* single = player.GetMailItemAt(4, true);
    EXPECT_EQ(IdOf(single), kPotion);
    EXPECT_EQ(single->State, 0) << "no stack";
    EXPECT_EQ(player.GetMailItemAt(5, false), nullptr);
    EXPECT_EQ(player.GetMailItemAt(-1, false), nullptr);
    // The rebuild flag makes it again.
    player.FindMail(1)->money = 0;
    player.FindMail(1)->rebuild = true;
    EXPECT_EQ(IdOf(player.GetMailItemAt(0, false)), 2u);
    EXPECT_FALSE(player.FindMail(1)->rebuild);
    // The current mail's attachment.
    player.SetMailIndex(3);
    EXPECT_EQ(player.GetMailAttachment(false), stack);
    // Slot types 13 (locked) and 15 read the page while the post office is open.
    ClientGameplayState& state = GetClientGameplayState();
    state.SetPageItemNums(Player::kMailListPageType, 6);
    state.SetCurrentSelectPage(Player::kMailListPageType, 1);
    player.m_operationFlags = Player::OperationMail;
    EXPECT_EQ(player.GetShortcutBySlotType(13, 2, 0), stack);
    EXPECT_EQ(stack->State, 1);
    EXPECT_EQ(player.GetShortcutBySlotType(15, 2, 0), stack);
    EXPECT_EQ(stack->State, 0);
}

TEST_F(PlayerMailTest, theOutgoingAttachmentSlotHasIndexZeroOnly)
{
    ConsoleCapture console;
    Player player;
    OwnedItemShortcut item = Make(&Template("ITEM05_1_001", 5, 1));
    EXPECT_FALSE(player.SetMailSlot(1, item));
    EXPECT_TRUE(console.Contains(" SetMailSlot error!"));
    ASSERT_NE(item, nullptr) << "the refused item stays with the caller";
    ItemShortcut* raw = item.get();
    ASSERT_TRUE(player.SetMailSlot(0, item));
    EXPECT_EQ(player.GetMailSlot(0), raw);
    EXPECT_EQ(player.GetShortcutBySlotType(14, 0, 0), raw);
    for (RHXi32 other : {1, -1})
        EXPECT_EQ(player.GetMailSlot(other), nullptr) << other;
    player.ClearMailSlot(1);
    EXPECT_EQ(player.GetMailSlot(0), raw);
    EXPECT_EQ(CountedShortcut::alive, 1);

    // Leaving the writing counter frees the attachment and lets the clerk go; leaving the post
    // office also empties the mailbox.
    Player clerk;
    player.SetInteractObject(&clerk);
    player.m_highestMailId = 40;
    player.m_mailListFlags = Player::kMailListIdle | Player::kMailListQuerying;
    ASSERT_TRUE(player.AddMail(40, Mail(0)));
    ASSERT_NE(player.GetMailItemAt(0, false), nullptr);
    player.ResetMailSend();
    EXPECT_EQ(player.GetMailSlot(0), nullptr);
    EXPECT_EQ(CountedShortcut::alive, 0);
    EXPECT_EQ(player.GetInteractObject(), nullptr);
    EXPECT_EQ(player.m_highestMailId, 0u);
    EXPECT_EQ(player.m_mailListFlags, Player::kMailListIdle);
    EXPECT_EQ(player.GetMailCount(), 1);
    player.SetMailIndex(1);
    player.ClearMailbox();
    EXPECT_EQ(player.GetMailCount(), 0);
    EXPECT_EQ(player.GetCurrentMailId(), 0u);
}

TEST_F(PlayerMailTest, pagingSelectsTheCurrentMailsPageAndAsksForMoreOnce)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("OpenMailPage");
    console.Define("UISeleMailPosEx");
    GameplayDoubles::CapturingGameConn connection;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetPageItemNums(Player::kMailListPageType, 6);
    state.SetMaxPages(Player::kMailListPageType, 3);
    state.SetCurrentSelectPage(Player::kMailListPageType, 1);
    Player player;
    for (RHXu32 id = 1; id <= 13; ++id)
        ASSERT_TRUE(player.AddMail(id, Mail(0)));
    player.m_highestMailId = 13;

    // No current mail: the page as it is; 13 mails fill the first page, so no query.
    player.RefreshMailPage();
    EXPECT_EQ(console.Calls(), (std::vector<std::string>{"OpenMailPage(1,3)", "UISeleMailPosEx(0)"}));
    EXPECT_EQ(connection.PostedCount(), 0u);

    // The 13th mail is on page 3, which is not filled: one query for the mails after id 13.
    console.Clear();
    player.SetMailIndex(13);
    player.RefreshMailPage();
    EXPECT_EQ(console.Calls(), std::vector<std::string>{"UISeleMailPosEx(13)"});
    EXPECT_EQ(state.GetCurrentSelectPage(Player::kMailListPageType), 3);
    ASSERT_EQ(connection.PostedCount(), 1u);
    const CClientGamePlayEvent* query = connection.Posted(0);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetRequestCode(), 6u);
    ASSERT_EQ(query->GetShortCount(), 1);
    EXPECT_EQ(query->GetShortArg(0), 19);
    ASSERT_EQ(query->GetIntCount(), 1);
    EXPECT_EQ(query->GetIntArg(0), 13);
    EXPECT_EQ(player.m_mailListFlags, Player::kMailListIdle | Player::kMailListQuerying);
    // While it is outstanding no second query goes out.
    player.RefreshMailPage();
    EXPECT_EQ(connection.PostedCount(), 1u);

    // A page count below the mail's page: page 1 and no selection.
    console.Clear();
    state.SetMaxPages(Player::kMailListPageType, 2);
    player.RefreshMailPage();
    EXPECT_EQ(console.Calls(), std::vector<std::string>{"UISeleMailPosEx(0)"});
    EXPECT_EQ(state.GetCurrentSelectPage(Player::kMailListPageType), 1);
}

TEST(MailEntryTest, remainingDaysCountFromTheMailsTime)
{
    const RHXi64 sent = 1700000000;
    const RHXi64 day = MailEntry::kSecondsPerDay;
    struct Case
    {
        RHXu8 kind;
        RHXi32 money, points;
        RHXi64 age;
        RHXi32 days;
    } const cases[] = {
        {0, 500, 0, 3 * day, 27},      {0, 0, 0, 3 * day, 4},      {0, 0, 0, 9 * day, 1},
        {0, 0, 0, 6 * day + 5, 1},     {0, 0, 0, -day, 7},         {3, 0, 0, 20 * day, 10},
        {1, 0, 0, 21 * day, 1},        {0, 0, 9, 0, 30},           {0, 0, 0, day - 1, 7},
    };
    for (const Case& c : cases)
    {
        MailEntry mail;
        mail.attachmentKind = c.kind;
        mail.money = c.money;
        mail.points = c.points;
        EXPECT_EQ(mail.ComputeRemainingDays(sent + c.age, sent), c.days) << c.age;
        EXPECT_EQ(mail.remainingDays, c.days);
    }
    // Reading marks 0 as 2 and 1 as 3.
    MailEntry mail;
    for (const auto& [before, after] : {std::pair<RHXu8, RHXu8>{0, 2}, {1, 3}, {2, 2}, {3, 3}, {7, 7}})
    {
        mail.readState = before;
        mail.MarkRead();
        EXPECT_EQ(mail.readState, after) << static_cast<int>(before);
    }
}
