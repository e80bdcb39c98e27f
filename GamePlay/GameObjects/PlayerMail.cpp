// Player: the mailbox (at most 24 mails in id order), the current mail, the attachment items
// made for the slot controls, the outgoing attachment slot and the mail pages.
#include <cstdio>
#include <cstring>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
constexpr const char* kSetMailSlotError = " SetMailSlot error!";
// The placeholder items of a mail without an item: money or points only, or nothing at all.
constexpr RHXu32 kAmountPlaceholderId = 0;
constexpr RHXu32 kEmptyPlaceholderId = 2;

void CallWithNumbers(const char* function, std::initializer_list<RHXi32> values)
{
    if (!Con::isFunction(function))
        return;
    char text[2][16] = {};
    RHXi32 i = 0;
    for (RHXi32 value : values)
        std::snprintf(text[i++], sizeof text[0], "%d", static_cast<int>(value));
    if (i == 1)
        Con::callFunction(2, function, text[0]);
    else
        Con::callFunction(3, function, text[0], text[1]);
}
} // namespace

// ---- The outgoing attachment ----

bool Player::SetMailSlot(RHXi32 index, OwnedItemShortcut& item)
{
    if (index != 0)
    {
        Con::error("%s", kSetMailSlotError);
        return false;
    }
    return m_itemSlots.SetTableSlot(PlayerItemSlots::kMailSlot, std::move(item));
}

void Player::ClearMailSlot(RHXi32 index)
{
    if (index == 0)
        m_itemSlots.ClearTableSlot(PlayerItemSlots::kMailSlot);
}

// ---- The mail map ----

bool Player::AddMail(RHXu32 mailId, MailEntry entry)
{
    if (GetMailCount() >= kMaxMails || m_mails.count(mailId) != 0)
        return false;
    entry.mailId = mailId;
    m_mails.emplace(mailId, std::move(entry));
    return true;
}

MailEntry* Player::FindMail(RHXu32 mailId)
{
    auto it = m_mails.find(mailId);
    return it == m_mails.end() ? nullptr : &it->second;
}

bool Player::RemoveMail(RHXu32 mailId)
{
    return m_mails.erase(mailId) != 0;
}

void Player::SetMailIndex(RHXi32 position)
{
    if (position < 1 || position > GetMailCount())
    {
        m_currentMailId = 0;
        return;
    }
    m_currentMailId = std::next(m_mails.begin(), position - 1)->first;
}

MailEntry* Player::GetCurrentMail()
{
    return m_currentMailId == 0 ? nullptr : FindMail(m_currentMailId);
}

RHXi32 Player::GetCurrentMailPosition() const
{
    auto it = m_currentMailId == 0 ? m_mails.end() : m_mails.find(m_currentMailId);
    return it == m_mails.end() ? 0 : static_cast<RHXi32>(std::distance(m_mails.begin(), it)) + 1;
}

RHXi32 Player::GetMailData(RHXu32 mailId, RHXi32 field) const
{
    auto it = m_mails.find(mailId);
    if (it == m_mails.end())
        return 0;
    const MailEntry& mail = it->second;
    switch (field)
    {
    case 1: return mail.attachmentKind == MailEntry::kChargedAttachment ? 1 : 0;
    case 2: return mail.money;
    case 3: return mail.remainingDays;
    case 4: return mail.points;
    case 5: return (mail.item.Value0 != 0 || mail.item.Value4 != 0) ? 1 : 0;
    default: return 0;
    }
}

// ---- Attachment items ----

ItemShortcut* Player::BuildMailItem(MailEntry& mail, bool lock)
{
    if (!mail.builtItem || mail.rebuild)
    {
        mail.rebuild = false;
        mail.builtItem.reset();
        if (mail.attachmentKind == MailEntry::kItemById)
        {
            OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
            if (item->SetItemById(mail.item.ItemId, mail.item.Count))
                mail.builtItem = std::move(item);
        }
        else if (mail.attachmentKind != MailEntry::kNoAttachment)
            mail.builtItem = OwnItemShortcut(CreateItemShortcut(mail.item));
        else
        {
            ItemDataRecord placeholder = mail.item;
            placeholder.Value0 = placeholder.Value4 = 0;
            placeholder.Count = 0;
            placeholder.ItemId = (mail.money != 0 || mail.points != 0) ? kAmountPlaceholderId : kEmptyPlaceholderId;
            mail.builtItem = OwnItemShortcut(CreateItemShortcut(placeholder));
        }
    }
    if (mail.builtItem)
        mail.builtItem->State = (lock && mail.item.Count > 1) ? 1 : 0;
    return mail.builtItem.get();
}

ItemShortcut* Player::GetMailAttachment(bool lock)
{
    MailEntry* mail = GetCurrentMail();
    return mail ? BuildMailItem(*mail, lock) : nullptr;
}

ItemShortcut* Player::GetMailItemAt(RHXi32 n, bool lock)
{
    if (n < 0 || n >= GetMailCount())
        return nullptr;
    return BuildMailItem(std::next(m_mails.begin(), n)->second, lock);
}

// ---- Pages and the list query ----

void Player::RefreshMailPage()
{
    ClientGameplayState& state = GetClientGameplayState();
    const RHXi32 page = state.GetCurrentSelectPage(kMailListPageType);
    const RHXi32 pages = state.GetMaxPages(kMailListPageType);
    RHXi32 position = GetCurrentMailPosition();
    if (position < 1)
        CallWithNumbers("OpenMailPage", {page, pages});
    else
    {
        const RHXi32 mailPage = (position - 1) / kMailsPerPage + 1;
        if (pages < mailPage)
        {
            state.SetCurrentSelectPage(kMailListPageType, 1);
            position = 0;
        }
        else
            state.SetCurrentSelectPage(kMailListPageType, mailPage);
    }
    CallWithNumbers("UISeleMailPosEx", {position});
    QueryMoreMails();
}

void Player::QueryMoreMails()
{
    if (!GetServerGameConn() || m_mailListFlags != kMailListIdle)
        return;
    const RHXi64 wanted =
        static_cast<RHXi64>(kMailsPerPage) * GetClientGameplayState().GetCurrentSelectPage(kMailListPageType);
    if (GetMailCount() >= wanted)
        return;
    m_mailListFlags |= kMailListQuerying;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_MailHandle>());
    auto param = std::make_unique<ClientGameplayParam_MailHandleInfo>(kMailListQuery);
    param->mailId = static_cast<RHXi32>(m_highestMailId);
    ClientGameplayParamPtr offered = std::move(param);
    state.AddParam(std::move(offered));
}

// ---- Clean-ups ----

void Player::ResetMail()
{
    m_highestMailId = 0;
    m_newMailCount = 0;
    m_mailListFlags = kMailListIdle;
    m_currentMailId = 0;
    m_mails.clear();
}

void Player::ResetMailSend()
{
    m_highestMailId = 0;
    m_mailListFlags = kMailListIdle;
    ClearMailSlot(0);
    SetInteractObject(nullptr);
}

void Player::ClearMailbox()
{
    ResetMailSend();
    m_mails.clear(); // each mail frees its built item
    m_currentMailId = 0;
}
