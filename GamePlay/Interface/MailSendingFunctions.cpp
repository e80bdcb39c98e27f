// Mail sending and receiving: every function does nothing (0) without the game connection and a
// local player. Texts go into the request's fixed fields (receiver 20, title 25, content 243
// bytes) cut on a whole GBK character and terminated; mail ids are unsigned 32-bit values.
#include "GamePlay/Interface/MailSendingFunctions.h"

#include <cstdint>
#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ActionRequest.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Interface/WordFilter.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"

namespace
{
using ScriptArguments::Id;
using ScriptArguments::Int;

constexpr const char* kTabooReceiver = "Taboo is found in mail-receiver's name!";
constexpr const char* kInvalidAmount = "Invalid E-currency amount.";
// The mail operations.
constexpr RHXi32 kLeavePostOffice = 2;
constexpr RHXi32 kSendCharged = 4; // payment on delivery
constexpr RHXi32 kSendPlain = 5;
constexpr RHXi32 kReadMail = 7;
// ReceiveMail's types 2-6 are the mail actions 9, 11, 13, 15 and 17.
constexpr RHXi32 kFirstMailAction = 9;
constexpr RHXi32 kOpenType = 1, kLastActionType = 6;
// The read state of a mail not yet read (0, 1) and of one whose contents are not taken (0, 2).
constexpr RHXu8 kFirstReadState = 2;
// The mail reading window, whose open page follows the selected mail.
constexpr const char* kReadingWindow = "guiwindow37";
// The answers "ShowReceiveMail" is given.
constexpr const char* kNothingToTake = "0";
constexpr const char* kChargedMail = "1";
constexpr const char* kCollectable = "2";

Player* ConnectedPlayer()
{
    return GetServerGameConn() ? ClientGameplayState::GetControlPlayer() : nullptr;
}

void ChatNotice(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

// The text with its listed bad words masked, into a field.
template <RHXu32 Size> void CopyMasked(char (&field)[Size], const char* text)
{
    std::string masked(text ? text : "");
    CBadWordFilter::Get().MaskBadWords(masked.data());
    GbkCopy(field, Size, masked.c_str());
}

void SendMail(CObjectBase*, RHXi32, const char** argv)
{
    if (!ConnectedPlayer())
        return;
    std::string receiver(argv[1] ? argv[1] : "");
    TrimSpaces(receiver.data());
    receiver.resize(std::char_traits<char>::length(receiver.c_str()));
    if (CBadWordFilter::Get().HasBadWordOrName(receiver.c_str()))
    {
        ChatNotice(kTabooReceiver);
        return;
    }
    const RHXi32 money = Int(argv[4]);
    const RHXi32 flag = Int(argv[5]);
    if (money < 0 || (flag == 1 && money == 0))
    {
        ChatNotice(kInvalidAmount);
        return;
    }
    auto param = std::make_unique<ClientGameplayParam_MailHandleInfo>(flag == 1 ? kSendCharged : kSendPlain);
    // The first 32-bit value of a sent mail is always 0; the second carries the amount.
    param->money = 0;
    param->flagValue = money;
    GbkCopy(param->recipient, sizeof param->recipient, receiver.c_str());
    CopyMasked(param->title, argv[2]);
    CopyMasked(param->content, argv[3]);
    ActionRequest::Install<ClientGameplayAction_MailHandle>(std::move(param));
}

// What the open mail offers: 1 a charged attachment, 2 money, points or an item to collect, 0
// nothing (also for a mail that is not in the list).
const char* ReceiveAnswer(const MailEntry& mail)
{
    if (mail.attachmentKind == MailEntry::kChargedAttachment)
        return kChargedMail;
    const bool hasContents = mail.attachmentKind == 1 || mail.money != 0 || mail.points != 0;
    const bool notTaken = mail.readState == 0 || mail.readState == kFirstReadState;
    return hasContents && mail.remainingDays > 0 && notTaken ? kCollectable : kNothingToTake;
}

void ReceiveMail(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = ConnectedPlayer();
    const RHXu32 mailId = static_cast<RHXu32>(Id(argv[1]));
    if (!player || player->m_highestMailId < mailId)
        return;
    const RHXi32 type = Int(argv[2]);
    if (type == kOpenType)
    {
        const char* answer = kNothingToTake;
        if (const MailEntry* mail = player->FindMail(mailId))
        {
            answer = ReceiveAnswer(*mail);
            if (mail->readState < kFirstReadState && !ActionRequest::Mail(kReadMail, mailId))
                return;
        }
        if (Con::isFunction("ShowReceiveMail"))
            Con::callFunction(2, "ShowReceiveMail", answer);
        return;
    }
    if (type > kOpenType && type <= kLastActionType)
        ActionRequest::Mail(kFirstMailAction + 2 * (type - 2), mailId);
}

// The index is a position on the shown page of the mail window (page type 3).
void SetCurMailIndexX(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = ConnectedPlayer();
    if (!player)
        return;
    RHXi64 index = Int(argv[1]);
    const ClientGameplayState& state = GetClientGameplayState();
    const RHXi32 page = state.GetCurrentSelectPage(Player::kMailListPageType);
    const RHXi32 perPage = state.GetPageItemNums(Player::kMailListPageType);
    if (index > 0 && page > 0 && perPage > 0)
        index += static_cast<RHXi64>(perPage) * (page - 1);
    // Past the signed range is past every list's end.
    player->SetMailIndex(index > INT32_MAX ? 0 : static_cast<RHXi32>(index));
    const auto* window = dynamic_cast<CUIControlBase*>(LookupObject(kReadingWindow));
    if (window && window->IsVisible())
        ActionRequest::Mail(kReadMail, player->GetCurrentMailId());
}

RHXi32 LeavePostoffice(CObjectBase*, RHXi32, const char**)
{
    Player* player = ConnectedPlayer();
    if (!player)
        return 0;
    player->ReleaseReservedItems(Player::kReservedForMail);
    player->ClearMailbox();
    return ActionRequest::Mail(kLeavePostOffice) ? 1 : 0;
}
} // namespace

void RegisterMailSendingFunctions()
{
    Con::addVoidFunction("SendMail", SendMail, "SendMail(name,title,content,money,flag);", 6, 6);
    Con::addVoidFunction("ReceiveMail", ReceiveMail, "ReceiveMail(MailId,type);", 3, 3);
    Con::addVoidMethod("GamePlay", "SetCurMailIndexX", SetCurMailIndexX, "GamePlay::SetCurMailIndexX(%index)", 2, 2);
    Con::addIntFunction("LeavePostoffice", LeavePostoffice, "LeavePostoffice();", 1, 1);
}
