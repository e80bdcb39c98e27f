// The trade, bank and mail notices.
#include "GamePlay/Events/ItemWindowNotices.h"

#include <zlib.h>

#include <cstdio>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Network/MessageReader.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"

namespace
{
constexpr const char* kFailSound = "SYS_0001";
constexpr const char* kDoneSound = "Item_0017";
constexpr const char* kTradeRequestSound = "GUI_0009";
constexpr RHXi32 kMiddleRed = 2;
constexpr RHXi32 kTradeCompleted = 5, kTradeCancelled = 9, kNewMail = 15, kPlayerBusy = 24, kTradeRejected = 97;
constexpr const char* kOverFullMailbox = "There are over 24 mails in your mailbox, please check.";
constexpr const char* kBinFull = "Bin is full, so you can not get the item from mail.";

void Chat(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

void Red(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text, kMiddleRed, 0);
}

void Sound(const char* profile)
{
    UIControlHooks::PlayInterfaceSound(profile, 1);
}

// Texts from the wire go in as arguments only.
void Call(const char* function, const char* a = nullptr, const char* b = nullptr)
{
    const char* argv[] = {function, a, b};
    Con::executeGlobal(b ? 3 : (a ? 2 : 1), argv);
}

template <class T> T* Ghost(RHXi32 index)
{
    CGameConn* connection = GetServerGameConn();
    return connection && index > 0 ? dynamic_cast<T*>(connection->ResolveGhost(index)) : nullptr;
}

// Pages of six for n mails (at most 24), at least one; with pullDown the current page is pulled
// down to them.
void StoreMailPages(RHXi64 mails, bool pullDown = true)
{
    ClientGameplayState& state = GetClientGameplayState();
    const RHXi32 perPage = Player::kMailsPerPage;
    state.SetPageItemNums(Player::kMailListPageType, perPage);
    const RHXi64 n = mails < Player::kMaxMails ? mails : Player::kMaxMails;
    RHXi32 pages = static_cast<RHXi32>(n / perPage + (n % perPage != 0 ? 1 : 0));
    if (pages < 1)
        pages = 1;
    state.SetMaxPages(Player::kMailListPageType, pages);
    if (!pullDown)
        return;
    RHXi32 page = state.GetCurrentSelectPage(Player::kMailListPageType);
    if (page < 1)
        page = 1;
    if (pages < page)
        state.SetCurrentSelectPage(Player::kMailListPageType, pages);
}

void MailFailure(RHXi32 result)
{
    if (result == 48)
    {
        Chat(kBinFull);
        Red(kBinFull);
        Sound(kFailSound);
    }
    else if (result == 79)
    {
        Chat("Failed to get the mail.");
        Sound(kFailSound);
    }
}

void StoreContent(MailEntry& mail, const char* text)
{
    MailEntry::StoreText(mail.content, text, MailEntry::kContentSize);
}
} // namespace

void ItemWindowNotices::Install()
{
    CServerNoticeDispatcher::SetHandler(kTradeNotice, &HandleTrade);
    CServerNoticeDispatcher::SetHandler(kBankNotice, &HandleBank);
    CServerNoticeDispatcher::SetHandler(kMailNotice, &HandleMail);
}

// ---- Trade ----

void ItemWindowNotices::HandleTrade(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    const RHXi32 ghost = notice.GetIntArg(1);
    switch (notice.GetIntArg(0))
    {
    case 1:
    {
        const Player* requester = Ghost<Player>(ghost);
        if (!requester || !player->GetTradeSwitch())
            return;
        const std::string text = std::string(requester->GetName()) + " want to trade with you!\n";
        Call("InitTradeResponseBuild", text.c_str());
        Sound(kTradeRequestSound);
        return;
    }
    case 2:
    {
        Player* partner = Ghost<Player>(ghost);
        if (!partner)
            return;
        player->SetInteractObject(partner);
        Call("UICloseMessageBox");
        Call("OpenGUIWindow20", player->GetName(), partner->GetName());
        return;
    }
    case 3:
        if (!Ghost<CNetObject>(ghost))
            return;
        Red(gSystemMessages.Fixed(kTradeRejected));
        Sound(kFailSound);
        return;
    case 4:
    {
        player->m_tradeState = Player::kTradeLocked;
        const auto* partner = dynamic_cast<Player*>(player->GetInteractObject());
        if (partner && partner->m_tradeState == Player::kTradeLocked)
            Call("EnabledTradeButton");
        return;
    }
    case 5:
        if (auto* partner = dynamic_cast<Player*>(player->GetInteractObject()))
            partner->ClearTrade(false);
        player->ClearTrade(false);
        Call("CloseGUIWindow20");
        Red(gSystemMessages.Fixed(kTradeCompleted));
        Sound(kDoneSound);
        return;
    case 6:
        player->EndTradeBoth(dynamic_cast<Player*>(player->GetInteractObject()));
        Call("CloseGUIWindow20");
        Red(gSystemMessages.Fixed(kTradeCancelled));
        Sound(kFailSound);
        return;
    case 7:
        Red(gSystemMessages.Fixed(kPlayerBusy));
        Sound(kFailSound);
        return;
    default: return;
    }
}

// ---- Bank ----

void ItemWindowNotices::HandleBank(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (notice.GetShortArg(0) != 0)
        return;
    auto* npc = Ghost<CNpcObject>(notice.GetIntArg(0));
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!npc || !player)
        return;
    player->SetInteractObject(npc);
    Call("ShowBank");
}

// ---- Mail ----

void ItemWindowNotices::HandleMail(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    const RHXi32 op = notice.GetShortArg(0);
    const RHXi32 result = notice.GetShortArg(1);
    const auto mailId = static_cast<RHXu32>(notice.GetIntArg(0));
    const RHXi64 time = static_cast<RHXu32>(notice.GetIntArg(1));
    switch (op)
    {
    case 6:
    {
        struct SendResult
        {
            RHXi32 result;
            const char* text;
        };
        static constexpr SendResult kResults[] = {
            {47, "Input too much money."},
            {49, "No item with reserved charge!"},
            {50, "You can not send more mail today."},
            {51, "You have not enough money to send a mail."},
            {53, "There is something wrong with the name of receiver."},
            {75, "You can not send mail to yourself."},
            {79, "Failed to send the mail."},
        };
        if (result == 0)
        {
            Chat("Succeeded to send mail.");
            return;
        }
        for (const SendResult& r : kResults)
            if (r.result == result)
            {
                Chat(r.text);
                Sound(kFailSound);
            }
        return;
    }
    case 8:
    case 10:
    case 12:
    case 14:
    case 16:
    case 18:
    {
        MailEntry* mail = player->FindMail(mailId);
        if (!mail)
            return;
        if (result != 0)
        {
            MailFailure(result);
            return;
        }
        if (op == 8)
        {
            StoreContent(*mail, notice.GetString(0));
            mail->MarkRead();
        }
        else if (op == 10)
        {
            mail->builtItem.reset();
            if (mail->attachmentKind == MailEntry::kChargedAttachment)
                mail->money = 0;
            mail->attachmentKind = MailEntry::kNoAttachment;
            mail->ComputeRemainingDays(time, time);
        }
        else if (op == 12 || op == 18)
        {
            (op == 12 ? mail->money : mail->points) = 0;
            mail->ComputeRemainingDays(time, time);
            mail->rebuild = true;
        }
        else
        {
            player->RemoveMail(mailId);
            StoreMailPages(player->GetMailCount());
            player->QueryMoreMails();
            player->RefreshMailPage();
            Sound(kDoneSound);
        }
        return;
    }
    case 20: ReadMailList(*player, blob); return;
    case 21:
    {
        const RHXi32 count = result;
        const RHXi32 difference = count - player->m_newMailCount;
        player->m_newMailCount = count;
        if (count != 0)
        {
            if (difference > 0)
                Chat(gSystemMessages.Fixed(kNewMail));
            Call("OpenNewMailInfo");
        }
        else
            Call("CloseNewMailInfo");
        if (difference > 0 && player->IsOperatingWindow36())
        {
            StoreMailPages(static_cast<RHXi64>(difference) + player->GetMailCount());
            player->m_mailListFlags &= static_cast<RHXu8>(~Player::kMailListQuerying);
            player->RefreshMailPage();
        }
        return;
    }
    case 23:
        if (MailEntry* mail = player->FindMail(mailId))
            StoreContent(*mail, notice.GetString(0));
        return;
    default: return;
    }
}

bool ItemWindowNotices::ReadMailList(Player& player, CMessageReader& blob)
{
    RHXu32 firstId = 0, length = 0;
    RHXu8 end = 0, compressed = 0;
    blob.ReadU32(firstId);
    blob.ReadU8(end);
    blob.ReadU32(length);
    blob.ReadU8(compressed);
    if (blob.Failed() || firstId < player.m_highestMailId)
        return false;
    if (end != 0)
    {
        player.m_mailListFlags &= static_cast<RHXu8>(~Player::kMailListQuerying);
        Sound(kFailSound);
        return false;
    }
    if (length > blob.Remaining())
        return false;
    const RHXu8* stored = blob.Position();
    RHXu8 inflated[kMailListBodySize];
    const RHXu8* bodyBytes = stored;
    uLongf bodyLength = length;
    if (compressed)
    {
        bodyLength = sizeof inflated;
        if (uncompress(inflated, &bodyLength, stored, static_cast<uLong>(length)) != Z_OK)
            return false;
        bodyBytes = inflated;
    }
    else if (length > kMailListBodySize)
        return false;

    CMessageReader body(bodyBytes, bodyBytes + bodyLength);
    RHXi8 groups = 0;
    body.ReadI8(groups);
    if (firstId == 0)
    {
        ClientGameplayState& state = GetClientGameplayState();
        state.SetCurrentSelectPage(Player::kMailListPageType, 1);
        state.SetMaxPages(Player::kMailListPageType, 1);
    }
    RHXi32 mailsRead = 0;
    for (RHXi32 g = 0; g < groups && !body.Failed(); ++g)
    {
        RHXu32 senderId = 0;
        char sender[MailEntry::kSenderSize + 1] = {};
        RHXi8 mails = 0;
        body.ReadU32(senderId);
        body.ReadString(sender, sizeof sender);
        body.ReadI8(mails);
        for (RHXi32 m = 0; m < mails && !body.Failed(); ++m)
        {
            RHXu32 id = 0, mailTime = 0, now = 0, money = 0, points = 0;
            char title[MailEntry::kTitleSize + 1] = {};
            char content[MailEntry::kContentSize + 1] = {};
            RHXu8 kind = 0, itemFlag = 0;
            RHXu8 record[ItemDataRecord::kSize] = {};
            body.ReadU32(id);
            body.ReadU32(mailTime);
            body.ReadU32(now);
            body.ReadString(title, sizeof title);
            body.ReadString(content, sizeof content);
            body.ReadU8(kind);
            body.ReadU32(money);
            body.ReadU32(points);
            body.ReadU8(itemFlag);
            if (itemFlag != 0)
                body.ReadBytes(record, static_cast<RHXi32>(sizeof record));
            if (body.Failed())
                break;
            ++mailsRead;
            if (id > player.m_highestMailId)
                player.m_highestMailId = id;
            MailEntry mail;
            mail.readState = kind;
            mail.attachmentKind = itemFlag;
            mail.money = static_cast<RHXi32>(money);
            mail.points = static_cast<RHXi32>(points);
            if (itemFlag != 0)
                mail.item = ItemDataRecord::FromBytes(record);
            mail.mailTime = mailTime;
            MailEntry::StoreText(mail.title, title, MailEntry::kTitleSize);
            MailEntry::StoreText(mail.content, content, MailEntry::kContentSize);
            MailEntry::StoreText(mail.senderName, sender, MailEntry::kSenderSize);
            mail.senderId = senderId;
            mail.ComputeRemainingDays(now, mailTime);
            player.AddMail(id, std::move(mail));
        }
    }
    if (mailsRead == Player::kMaxMails)
        player.m_mailListFlags &= static_cast<RHXu8>(~Player::kMailListQuerying);
    RHXi64 count = player.GetMailCount();
    if (count >= Player::kMaxMails)
    {
        Chat(kOverFullMailbox);
        count = Player::kMaxMails;
    }
    StoreMailPages(count, false);
    ClientGameplayState& state = GetClientGameplayState();
    player.SetInteractObject(state.GetTargetObject());
    Call("OpenMailWnd");
    Sound(kDoneSound);
    return true;
}
