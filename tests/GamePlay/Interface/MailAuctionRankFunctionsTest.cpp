// The post office, auction entry and rank list functions: the mail list read and paged, mails sent
// and received with their requests and refusals, the next-bid price and the rank cache's reads.
#include "GamePlay/Interface/MailAuctionRankFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamePlay/Common/RankListCache.h"
#include "GamePlay/Interface/MailSendingFunctions.h"
#include "GameplayScriptFixture.h"
#include "Network/MessageReader.h"
#include "RankPageWriter.h"
#include "UI/Core/UIControlBase.h"

namespace
{
class MailFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_console.Define("ShowReceiveMail");
    }
    void TearDown() override
    {
        ClientGameplayState& state = GetClientGameplayState();
        state.SetCurrentSelectPage(Player::kMailListPageType, 0);
        state.SetPageItemNums(Player::kMailListPageType, 0);
        Fixture::TearDown();
    }
    // Mails 1..count with the given ids (or 10, 20, 30, ...), each with money id x 10.
    void AddMails(RHXu32 count)
    {
        for (RHXu32 i = 1; i <= count; ++i)
        {
            MailEntry mail;
            mail.money = static_cast<RHXi32>(i * 100);
            mail.remainingDays = 5;
            ASSERT_TRUE(m_player->AddMail(i * 10, std::move(mail)));
        }
        m_player->m_highestMailId = count * 10;
    }

    GameplayDoubles::RecordingConsole m_console;
};
} // namespace

TEST_F(MailFunctionsTest, aPositionInTheWholeListSelectsTheCurrentMail)
{
    AddMails(3);
    struct Row
    {
        const char* index;
        const char* id;
    } rows[] = {{"1", "10"}, {"3", "30"}, {"4", "0"},  {"2", "20"},        {"0", "0"},
                {"2", "20"}, {"-1", "0"}, {"2", "20"}, {"4294967297", "0"}};
    for (const Row& row : rows)
    {
        Con::evaluate(("GamePlay::SetMailIndexX(" + std::string(row.index) + ");").c_str());
        EXPECT_EQ(Eval("GamePlay::GetCurMailID()"), row.id) << row.index;
    }
    EXPECT_EQ(Eval("GetMailData(20, 2)"), "200");
    EXPECT_EQ(Eval("GetMailData(20, 3)"), "5");
    EXPECT_EQ(Eval("GetMailData(21, 2)"), "0");
}

TEST_F(MailFunctionsTest, thePagePositionCountsThePagesBeforeIt)
{
    AddMails(14);
    ClientGameplayState& state = GetClientGameplayState();
    state.SetCurrentSelectPage(Player::kMailListPageType, 3);
    state.SetPageItemNums(Player::kMailListPageType, 5);
    EXPECT_EQ(RequestOf("GamePlay::SetCurMailIndexX(2)"), "none") << "no reading window";
    EXPECT_EQ(Eval("GamePlay::GetCurMailID()"), "120") << "the twelfth mail";
    EXPECT_EQ(RequestOf("GamePlay::SetCurMailIndexX(0)"), "none");
    EXPECT_EQ(Eval("GamePlay::GetCurMailID()"), "0");

    // With the reading window open the selected mail is read.
    GameplayDoubles::ControlRegistry controls;
    auto* window = new CUIControlBase();
    ASSERT_TRUE(controls.Add("guiwindow37", window));
    window->ApplyVisible(true);
    EXPECT_EQ(RequestOf("GamePlay::SetCurMailIndexX(1)"), "6;7;110;");
    state.SetPageItemNums(Player::kMailListPageType, 0);
    EXPECT_EQ(RequestOf("GamePlay::SetCurMailIndexX(1)"), "6;7;10;") << "no page size: the whole list";
}

TEST_F(MailFunctionsTest, theListQueryStartsAtOrPastTheLoadedMails)
{
    m_player->m_highestMailId = 10;
    EXPECT_EQ(RequestOf("QueryMailList(9)"), "none");
    EXPECT_EQ(RequestOf("QueryMailList(10)"), "6;19;10;");
    EXPECT_EQ(RequestOf("QueryMailList(\"4294967295\")"), "6;19;-1;") << "compared unsigned";
    EXPECT_EQ(RequestOf("QueryMailList(-1)"), "6;19;-1;");
}

TEST_F(MailFunctionsTest, leavingReleasesTheAttachmentAndTellsTheServer)
{
    AddMails(2);
    ASSERT_TRUE(m_player->SetInventorySlot(3, OwnItemShortcut(new ItemShortcut())));
    m_player->GetInventorySlot(3)->State = Player::kReservedForMail;
    EXPECT_EQ(RequestOf("LeaveSendOffice()"), "6;3;;");
    EXPECT_EQ(m_player->GetInventorySlot(3)->State, 0);
    EXPECT_EQ(m_player->m_highestMailId, 0u);
    EXPECT_EQ(m_player->GetMailCount(), 2) << "the writing counter keeps the list";

    m_player->GetInventorySlot(3)->State = Player::kReservedForMail;
    std::string result;
    EXPECT_EQ(RequestOf("LeavePostoffice()", &result), "6;2;;");
    EXPECT_EQ(result, "1");
    EXPECT_EQ(m_player->GetInventorySlot(3)->State, 0);
    EXPECT_EQ(m_player->GetMailCount(), 0);

    m_connection.reset();
    EXPECT_EQ(Eval("LeavePostoffice()"), "0") << "no game connection";
}

TEST_F(MailFunctionsTest, aSentMailCarriesTheTrimmedReceiverAndTheMaskedTexts)
{
    CBadWordFilter::Get().ReadLists({'d', 'a', 'r', 'n', '\n'}, "BadWord.dat", {'k', 'i', 'n', 'g', '\n'},
                                    "BadName.dat");
    struct Row
    {
        const char* call;
        const char* request;
        const char* notice;
    } rows[] = {
        {"SendMail(\"  Bob  \", \"hi\", \"text\", 0, 0)", "6;5;0 0;[Bob][hi][text]", ""},
        {"SendMail(\"Bob\", \"darn it\", \"DARN\", 50, 0)", "6;5;0 50;[Bob][**** it][****]", ""},
        {"SendMail(\"Bob\", \"\", \"\", 70, 1)", "6;4;0 70;[Bob][][]", ""},
        {"SendMail(\"Bob\", \"\", \"\", 70, 7)", "6;5;0 70;[Bob][][]", ""},
        {"SendMail(\"Bob\", \"\", \"\", 0, 1)", "none", "Invalid E-currency amount."},
        {"SendMail(\"Bob\", \"\", \"\", -5, 0)", "none", "Invalid E-currency amount."},
        {"SendMail(\" Kingsley\", \"\", \"\", 5, 0)", "none", "Taboo is found in mail-receiver's name!"},
        {"SendMail(\"darnit\", \"\", \"\", 5, 0)", "none", "Taboo is found in mail-receiver's name!"},
    };
    for (const Row& row : rows)
    {
        m_chat.notices.clear();
        EXPECT_EQ(RequestOf(row.call), row.request) << row.call;
        EXPECT_EQ(m_chat.notices.empty() ? "" : m_chat.notices.back(), std::string(row.notice)) << row.call;
    }
}

// Texts longer than their fields (19, 24 and 242 bytes) are cut on a whole GBK character.
TEST_F(MailFunctionsTest, longTextsAreCutOnAWholeCharacter)
{
    const std::string receiver = std::string(18, 'r') + "\xC4\xE3";
    const std::string title = std::string(23, 't') + "\xC4\xE3";
    const std::string content = std::string(241, 'c') + "\xC4\xE3";
    const std::string call = "SendMail(\"" + receiver + "\", \"" + title + "\", \"" + content + "\", 1, 0)";
    EXPECT_EQ(RequestOf(call),
              "6;5;0 1;[" + std::string(18, 'r') + "][" + std::string(23, 't') + "][" + std::string(241, 'c') + "]");
}

TEST_F(MailFunctionsTest, openingAMailAnswersWhatItOffers)
{
    struct Row
    {
        RHXu8 readState;
        RHXu8 attachmentKind;
        RHXi32 money;
        RHXi32 days;
        const char* request;
        const char* answer;
    } rows[] = {
        {0, MailEntry::kChargedAttachment, 0, 5, "6;7;10;", "1"},
        {0, 0, 300, 5, "6;7;10;", "2"},
        {2, 1, 0, 5, "none", "2"},
        {2, 0, 300, 0, "none", "0"},    // expired
        {3, 0, 300, 5, "none", "0"},    // read and taken
        {1, 0, 300, 5, "6;7;10;", "0"}, // taken but not read: the read request first
        {2, 0, 0, 5, "none", "0"},      // nothing attached
    };
    for (const Row& row : rows)
    {
        m_player->RemoveMail(10);
        MailEntry mail;
        mail.readState = row.readState;
        mail.attachmentKind = row.attachmentKind;
        mail.money = row.money;
        mail.remainingDays = row.days;
        ASSERT_TRUE(m_player->AddMail(10, std::move(mail)));
        m_player->m_highestMailId = 10;
        m_console.Clear();
        EXPECT_EQ(RequestOf("ReceiveMail(10, 1)"), row.request) << int(row.readState) << " " << row.money;
        EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"ShowReceiveMail(" + std::string(row.answer) + ")"});
    }
    m_console.Clear();
    EXPECT_EQ(RequestOf("ReceiveMail(9, 1)"), "none");
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"ShowReceiveMail(0)"}) << "not in the list";
    m_console.Clear();
    EXPECT_EQ(RequestOf("ReceiveMail(11, 1)"), "none");
    EXPECT_TRUE(m_console.Calls().empty()) << "beyond the loaded mails";
}

TEST_F(MailFunctionsTest, theMailActionsSendTheirOperations)
{
    m_player->m_highestMailId = 40;
    const char* const expected[] = {"6;9;40;", "6;11;40;", "6;13;40;", "6;15;40;", "6;17;40;"};
    for (int type = 2; type <= 6; ++type)
        EXPECT_EQ(RequestOf("ReceiveMail(40, " + std::to_string(type) + ")"), expected[type - 2]) << type;
    EXPECT_EQ(RequestOf("ReceiveMail(40, 7)"), "none");
    EXPECT_EQ(RequestOf("ReceiveMail(40, 0)"), "none");
    EXPECT_EQ(RequestOf("ReceiveMail(41, 2)"), "none");
}

TEST_F(MailFunctionsTest, theSelectedAuctionEntryGivesTheNextBidAndItsOwner)
{
    struct Row
    {
        RHXi32 start, buyNow, bid;
        const char* price;
    } rows[] = {{50, 0, 100, "105"}, {10, 0, 20, "21"}, {300, 0, 0, "300"}, {0, 0, 100, "0"}};
    for (const Row& row : rows)
    {
        m_player->ClearAuctionList(Player::kAuctionSearch);
        AuctionEntry entry;
        entry.offerId = 1;
        entry.startPrice = row.start;
        entry.currentBid = row.bid;
        m_player->AddAuctionEntry(Player::kAuctionSearch, std::move(entry));
        m_player->SelectAuctionEntry(false, Player::kAuctionSearch, 0);
        EXPECT_EQ(Eval("GamePlay::GetSalesroomItemCompetePrice()"), row.price) << row.bid;
        EXPECT_EQ(Eval("GamePlay::SalesroomOverPrice(99999)"), "0") << "no buy-out price";
    }
    m_player->ClearAuctionList(Player::kAuctionSearch);
    AuctionEntry entry;
    entry.offerId = 2;
    entry.sellerId = 7;
    entry.buyNowPrice = 400;
    m_player->AddAuctionEntry(Player::kAuctionSearch, std::move(entry));
    EXPECT_EQ(Eval("GamePlay::SalesroomItemOwner()"), "1");
    EXPECT_EQ(Eval("GamePlay::SalesroomOverPrice(400)"), "1");
    EXPECT_EQ(Eval("GamePlay::SalesroomOverPrice(399)"), "0");
    m_player->SelectAuctionEntry(false, Player::kAuctionSearch, 1);
    EXPECT_EQ(Eval("GamePlay::SalesroomItemOwner()"), "0") << "no entry selected";
    EXPECT_EQ(Eval("GamePlay::GetSalesroomItemCompetePrice()"), "0");
}

TEST_F(MailFunctionsTest, rankPagesAreAskedForAndReadWithinTheLists)
{
    EXPECT_EQ(RequestOf("GetRank(1, 3)"), "69;1 1 3;;");
    g_RankLists.Clear();
    const RankPageWriter::Bytes blob =
        RankPageWriter::Blob(false, RankPageWriter::Payload(1, {{5, 777, "Ann", "Wolves"}}));
    CMessageReader reader(blob.data(), blob.data() + blob.size());
    g_RankLists.SetPage(reader, 1, 50);
    struct Row
    {
        const char* args;
        const char* name;
        const char* legion;
        const char* value;
    } rows[] = {{"1, 490", "Ann", "Wolves", "777"},
                {"0, 490", "", "", "0"},
                {"2, 490", "", "", "0"},
                {"-1, 490", "", "", "0"},
                {"1, 500", "", "", "0"},
                {"1, 510", "", "", "0"},
                {"1, -1", "", "", "0"},
                {"1, 1020", "", "", "0"}};
    for (const Row& row : rows)
    {
        const std::string args = row.args;
        EXPECT_EQ(Eval("GetRankPlayerName(" + args + ")"), row.name) << args;
        EXPECT_EQ(Eval("GetRankPlayerFaction(" + args + ")"), row.legion) << args;
        EXPECT_EQ(Eval("GetRankPlayerValue(" + args + ")"), row.value) << args;
    }
    g_RankLists.Clear();
}
