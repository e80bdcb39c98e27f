// The trade, bank and mail notices, dispatched as the server notice does, against a control
// player on a capturing game connection; the mail lists come from the little-endian writer,
// plain and compressed.
#include "GamePlay/Events/ItemWindowNotices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "MailListWriter.h"
#include "Network/MessageReader.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
using MailListWriter::Group;
using MailListWriter::Mail;
constexpr RHXu32 kDay = 86400;
constexpr RHXu32 kSent = 1700000000;

class ItemWindowNoticesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name : {"InitTradeResponseBuild", "UICloseMessageBox", "OpenGUIWindow20", "EnabledTradeButton",
                                 "CloseGUIWindow20", "ShowBank", "OpenNewMailInfo", "CloseNewMailInfo", "OpenMailWnd",
                                 "OpenMailPage", "UISeleMailPosEx"})
            m_console->Define(name);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_player->SetName("Rook");
        m_connection->SetGhostAlwaysObject(m_player, 1);
        m_connection->SetControlObject(m_player);
        ItemWindowNotices::Install();
    }
    void TearDown() override
    {
        CServerNoticeDispatcher::ClearHandlers();
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_console.reset();
        ClientGameplayState& state = GetClientGameplayState();
        state.CancelAction();
        state.SetCurrentSelectPage(Player::kMailListPageType, -1);
        state.SetPageItemNums(Player::kMailListPageType, -1);
        state.SetMaxPages(Player::kMailListPageType, 1);
        GameplayDoubles::StopScriptWorld();
    }
    // A player ghost of that name at that index.
    Player* Ghost(RHXi32 index, const char* name)
    {
        auto* other = new Player();
        other->SetName(name);
        m_connection->SetGhostAlwaysObject(other, index);
        return dynamic_cast<Player*>(m_connection->ResolveGhost(index));
    }
    static void Trade(RHXi32 op, RHXi32 ghost = 0)
    {
        CServerGamePlayEvent notice(ItemWindowNotices::kTradeNotice);
        notice.SetIntArgs(2, op, ghost);
        CServerNoticeDispatcher::Dispatch(notice);
    }
    static void MailOp(RHXi32 op, RHXi32 result, RHXi32 mailId = 0, RHXi32 time = 0, const char* text = nullptr)
    {
        CServerGamePlayEvent notice(ItemWindowNotices::kMailNotice);
        notice.SetShortArgs(2, op, result);
        notice.SetIntArgs(2, mailId, time);
        if (text)
            notice.SetStringArgs(1, text);
        CServerNoticeDispatcher::Dispatch(notice);
    }
    static void MailList(const MailListWriter::Bytes& blob)
    {
        CServerGamePlayEvent notice(ItemWindowNotices::kMailNotice);
        notice.SetShortArgs(2, 20, 0);
        notice.SetData(static_cast<RHXi32>(blob.size()), blob.data());
        CServerNoticeDispatcher::Dispatch(notice);
    }
    static Mail Plain(RHXu32 id, RHXu32 ageDays, RHXu32 money = 0)
    {
        Mail mail;
        mail.id = id;
        mail.mailTime = kSent;
        mail.now = kSent + ageDays * kDay;
        mail.title = "Hello " + std::to_string(id);
        mail.content = "Text";
        mail.money = money;
        return mail;
    }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // a ghost of the connection
    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingSoundSink m_sounds;
};
} // namespace

TEST_F(ItemWindowNoticesTest, tradeRequestsNeedTheSwitchAndAKnownPlayer)
{
    Ghost(5, "Fern");
    Trade(1, 5);
    EXPECT_TRUE(m_console->Calls().empty()) << "the trade switch is clear";
    m_player->m_optionWord = Player::OptionTrade;
    Trade(1, 0);
    Trade(1, 9);
    EXPECT_TRUE(m_console->Calls().empty()) << "ghost 0 and an unknown ghost";
    Trade(1, 5);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"InitTradeResponseBuild(Fern want to trade with you!\n)"});
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"GUI_0009"});
}

TEST_F(ItemWindowNoticesTest, aTradeStartsLocksAndEnds)
{
    Player* partner = Ghost(5, "Fern");
    Trade(2, 5);
    EXPECT_EQ(m_player->GetInteractObject(), partner);
    Trade(4);
    EXPECT_EQ(m_player->m_tradeState, Player::kTradeLocked);
    partner->m_tradeState = Player::kTradeLocked;
    Trade(4);
    EXPECT_EQ(m_console->Calls(), (std::vector<std::string>{"UICloseMessageBox()", "OpenGUIWindow20(Rook,Fern)",
                                                             "EnabledTradeButton()"}));
    // Cancelled: both sides end, the reservation released.
    ASSERT_TRUE(m_player->SetInventorySlot(0, OwnItemShortcut(new ItemShortcut())));
    m_player->GetInventorySlot(0)->State = Player::kReservedForTrade;
    m_console->Clear();
    Trade(6);
    EXPECT_EQ(m_player->GetInventorySlot(0)->State, 0);
    EXPECT_EQ(partner->m_tradeState, 0);
    EXPECT_EQ(m_player->m_tradeState, 0);
    EXPECT_EQ(m_player->GetInteractObject(), nullptr);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"CloseGUIWindow20()"});
    // Completed, refused (known player), busy.
    Trade(2, 5);
    Trade(5);
    EXPECT_EQ(m_player->GetInteractObject(), nullptr);
    Trade(3, 9);
    Trade(3, 5);
    Trade(7);
    ASSERT_EQ(m_chat.middleLines.size(), 4u);
    const char* const red[] = {"Trade has been cancelled.", "Trade completed", "The player rejected the trade.",
                               "The appointed player is busy now."};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_chat.middleLines[i].text, red[i]);
        EXPECT_EQ(m_chat.middleLines[i].colourCode, 2);
    }
    EXPECT_EQ(m_sounds.sounds, (std::vector<std::string>{"SYS_0001", "Item_0017", "SYS_0001", "SYS_0001"}));
}

TEST_F(ItemWindowNoticesTest, theBankOpensAtAnNpc)
{
    auto* clerk = new CNpcObject();
    m_connection->SetGhostAlwaysObject(clerk, 6);
    Ghost(5, "Fern");
    for (const auto& [refused, ghost] : {std::pair<RHXi32, RHXi32>{1, 6}, {0, 5}, {0, 9}})
    {
        CServerGamePlayEvent notice(ItemWindowNotices::kBankNotice);
        notice.SetShortArgs(1, refused);
        notice.SetIntArgs(1, ghost);
        CServerNoticeDispatcher::Dispatch(notice);
    }
    EXPECT_TRUE(m_console->Calls().empty());
    CServerGamePlayEvent notice(ItemWindowNotices::kBankNotice);
    notice.SetShortArgs(1, 0);
    notice.SetIntArgs(1, 6);
    CServerNoticeDispatcher::Dispatch(notice);
    EXPECT_EQ(m_player->GetInteractObject(), clerk);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ShowBank()"});
}

TEST_F(ItemWindowNoticesTest, aMailListFillsTheMailboxUpToTwentyFour)
{
    // 30 mails in two groups, compressed: 24 kept, the over-full notice, 4 pages.
    Group first{11, "Briar", {}};
    Group second{12, "Fern", {}};
    for (RHXu32 id = 1; id <= 15; ++id)
        first.mails.push_back(Plain(id, 3, id == 1 ? 500 : 0));
    for (RHXu32 id = 16; id <= 30; ++id)
        second.mails.push_back(Plain(id, 9));
    MailList(MailListWriter::Blob(0, 0, MailListWriter::Body({first, second}), true));
    EXPECT_EQ(m_player->GetMailCount(), 24);
    EXPECT_EQ(m_player->m_highestMailId, 30u);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"There are over 24 mails in your mailbox, please check."});
    ClientGameplayState& state = GetClientGameplayState();
    EXPECT_EQ(state.GetMaxPages(Player::kMailListPageType), 4);
    EXPECT_EQ(state.GetPageItemNums(Player::kMailListPageType), 6);
    EXPECT_EQ(state.GetCurrentSelectPage(Player::kMailListPageType), 1);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenMailWnd()"});
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"Item_0017"});
    // The fields of a kept mail: 500 money 3 days old gives 27 days; plain 3 days 4; 9 days 1.
    const MailEntry* money = m_player->FindMail(1);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->remainingDays, 27);
    EXPECT_EQ(money->senderName, "Briar");
    EXPECT_EQ(money->senderId, 11u);
    EXPECT_EQ(money->title, "Hello 1");
    EXPECT_EQ(m_player->FindMail(2)->remainingDays, 4);
    EXPECT_EQ(m_player->FindMail(16)->remainingDays, 1);
    EXPECT_EQ(m_player->FindMail(25), nullptr);

    // A list whose first id is below the highest held changes nothing.
    m_console->Clear();
    MailList(MailListWriter::Blob(29, 0, MailListWriter::Body({Group{13, "Rowan", {Plain(40, 0)}}}), false));
    EXPECT_EQ(m_player->m_highestMailId, 30u);
    EXPECT_TRUE(m_console->Calls().empty());
    // The end flag: the query bit cleared, the failure sound, nothing read.
    m_player->m_mailListFlags = Player::kMailListIdle | Player::kMailListQuerying;
    MailList(MailListWriter::Blob(31, 1, {}, false));
    EXPECT_EQ(m_player->m_mailListFlags, Player::kMailListIdle);
    EXPECT_EQ(m_sounds.sounds.back(), "SYS_0001");
}

TEST_F(ItemWindowNoticesTest, aBadMailListBodyEndsTheNoticeOrKeepsWhatWasComplete)
{
    const MailListWriter::Bytes body = MailListWriter::Body({Group{13, "Rowan", {Plain(1, 0), Plain(2, 0)}}});
    // L past the blob, L of 7000, a corrupt zlib body: nothing.
    MailList(MailListWriter::Blob(0, 0, body, false, static_cast<std::int64_t>(body.size()) + 1));
    MailListWriter::Bytes big(7000, 0);
    MailList(MailListWriter::Blob(0, 0, big, false));
    MailListWriter::Bytes corrupt = MailListWriter::Blob(0, 0, body, true);
    corrupt[12] ^= 0xFF;
    corrupt[corrupt.size() - 1] ^= 0xFF;
    MailList(corrupt);
    EXPECT_EQ(m_player->GetMailCount(), 0);
    EXPECT_TRUE(m_console->Calls().empty());
    // A body that inflates beyond 6144 bytes ends the notice too.
    std::vector<Mail> many;
    for (RHXu32 id = 1; id <= 40; ++id)
    {
        Mail mail = Plain(id, 0);
        mail.content.assign(200, 'x');
        many.push_back(mail);
    }
    MailList(MailListWriter::Blob(0, 0, MailListWriter::Body({Group{13, "Rowan", many}}), true));
    EXPECT_EQ(m_player->GetMailCount(), 0);
    // A mail count beyond the data stops at the failed read, keeping the complete mails.
    Group cut{13, "Rowan", {Plain(1, 0), Plain(2, 0)}};
    cut.mailCountOverride = 5;
    MailList(MailListWriter::Blob(0, 0, MailListWriter::Body({cut}, 3), false));
    EXPECT_EQ(m_player->GetMailCount(), 2);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenMailWnd()"});
    // A sender name longer than its field is kept cut at 20 bytes.
    Group longName{14, std::string(30, 'n'), {Plain(3, 0)}};
    MailList(MailListWriter::Blob(3, 0, MailListWriter::Body({longName}), false));
    ASSERT_NE(m_player->FindMail(3), nullptr);
    EXPECT_EQ(m_player->FindMail(3)->senderName, std::string(20, 'n'));
}

TEST_F(ItemWindowNoticesTest, mailResultsChangeTheMailAndSpeakTheirTexts)
{
    MailList(MailListWriter::Blob(0, 0, MailListWriter::Body({Group{13, "Rowan", {Plain(1, 3, 500), Plain(2, 3)}}}), false));
    ASSERT_EQ(m_player->GetMailCount(), 2);
    m_chat.notices.clear();
    m_sounds.sounds.clear();
    // Sending: 0 without a sound, a known failure with it, an unknown result nothing.
    MailOp(6, 0);
    MailOp(6, 50);
    MailOp(6, 3);
    EXPECT_EQ(m_chat.notices, (std::vector<std::string>{"Succeeded to send mail.", "You can not send more mail today."}));
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"SYS_0001"});
    // Reading, taking the money, a bin-full failure, an unknown mail.
    MailOp(8, 0, 1, 0, "The content");
    EXPECT_EQ(m_player->FindMail(1)->content, "The content");
    EXPECT_EQ(m_player->FindMail(1)->readState, 2);
    MailOp(12, 0, 1, static_cast<RHXi32>(kSent));
    EXPECT_EQ(m_player->FindMail(1)->money, 0);
    EXPECT_EQ(m_player->FindMail(1)->remainingDays, 7);
    EXPECT_TRUE(m_player->FindMail(1)->rebuild);
    MailOp(10, 48, 2);
    EXPECT_EQ(m_chat.middleLines.size(), 1u);
    MailOp(10, 48, 99);
    EXPECT_EQ(m_chat.middleLines.size(), 1u) << "a mail not held";
    MailOp(23, 0, 2, 0, "Another");
    EXPECT_EQ(m_player->FindMail(2)->content, "Another");
    // Deleting: the mail goes, the pages are counted again.
    m_sounds.sounds.clear();
    MailOp(14, 0, 2);
    EXPECT_EQ(m_player->FindMail(2), nullptr);
    EXPECT_EQ(GetClientGameplayState().GetMaxPages(Player::kMailListPageType), 1);
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"Item_0017"});

    // The new-mail count.
    m_chat.notices.clear();
    m_console->Clear();
    MailOp(21, 2);
    MailOp(21, 1);
    MailOp(21, 0);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"You have new mail."});
    EXPECT_EQ(m_console->Calls(),
              (std::vector<std::string>{"OpenNewMailInfo()", "OpenNewMailInfo()", "CloseNewMailInfo()"}));
    EXPECT_EQ(m_player->m_newMailCount, 0);
}

TEST(ItemWindowNoticesInstall, fillsTheTradeBankAndMailSlots)
{
    ItemWindowNotices::Install();
    EXPECT_EQ(CServerNoticeDispatcher::GetHandler(10), &ItemWindowNotices::HandleTrade);
    EXPECT_EQ(CServerNoticeDispatcher::GetHandler(13), &ItemWindowNotices::HandleBank);
    EXPECT_EQ(CServerNoticeDispatcher::GetHandler(14), &ItemWindowNotices::HandleMail);
    CServerNoticeDispatcher::ClearHandlers();
}
