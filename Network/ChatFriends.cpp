// CChatProtocol's friend and black lists: the list messages of the chat server, the redraw of the
// friend windows, other players' friend requests and the script operations on the lists.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"

namespace
{
constexpr RHXu8 kOfflineState = 4;
constexpr RHXu8 kBlackKind = 1;
// Page and online-state counts of 128 or more are not lists the server sends.
constexpr RHXu8 kMaxListCount = 128;

void Notice(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

bool IsOffline(RHXu8 state)
{
    return state == 1 || state == kOfflineState;
}

void CopyName(char* destination, const char* name, std::size_t size)
{
    std::snprintf(destination, size, "%s", name);
}
} // namespace

// ---- Envelope routing ----

void CChatProtocol::HandleFriendEnvelope(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    switch (envelope.kind)
    {
    case 1:
        OnFriendRequestResult(reader);
        break;
    case 2:
        OnFriendRequest(reader);
        break;
    case 6:
        OnEntryRemoved(reader);
        break;
    case 14:
        OnEntryMoved(reader);
        break;
    default:
        break;
    }
}

void CChatProtocol::HandleOnlineEnvelope(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    if (envelope.kind == 1)
        OnOnlineState(reader);
    else if (envelope.kind == 3 || envelope.kind == 4)
        OnOnlineStates(reader, envelope.kind == 4);
}

void CChatProtocol::HandleFriendListEnvelope(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    switch (envelope.kind)
    {
    case 1:
        OnFriendDetails(reader);
        break;
    case 3:
    case 4:
        OnFriendListPage(reader, envelope.kind == 4);
        break;
    case 6:
    case 7:
        OnGroupList(reader);
        break;
    case 9:
    case 10:
        OnSecondList(reader);
        break;
    case 12:
        OnLevelAndMap(reader);
        break;
    default:
        break;
    }
}

// ---- Counts and redraw ----

void CChatProtocol::RecountFriends()
{
    // Counted from the map after every change, so replaced, re-added or unknown entries never
    // make the counts drift.
    m_friendCount = 0;
    m_blackCount = 0;
    for (const auto& [id, record] : m_friends)
        ++(record.listKind == kBlackKind ? m_blackCount : m_friendCount);
}

void CChatProtocol::RefreshFriendLists()
{
    auto* friendList = dynamic_cast<CUITextList2*>(LookupObject("FriendList"));
    auto* blackList = dynamic_cast<CUITextList2*>(LookupObject("BlackNameList"));
    if (!friendList || !blackList)
        return;
    auto* windowList = dynamic_cast<CUITextList*>(LookupObject("GUIWindow64_FriendList"));
    friendList->ClearRows();
    blackList->ClearRows();
    if (windowList)
        windowList->ClearRows();
    CChatGameplayHost& host = GetChatGameplayHost();
    RHXi32 friendRow = 0;
    RHXi32 blackRow = 0;
    char row[64];
    for (const bool onlinePass : {true, false})
    {
        for (const auto& [id, record] : m_friends)
        {
            if (IsOffline(record.onlineState) == onlinePass)
                continue;
            if (onlinePass)
            {
                char idText[16];
                std::snprintf(idText, sizeof(idText), "%u", static_cast<unsigned>(record.mapId));
                // The row holds 63 bytes: a name of 19, a level of 6 and two tabs leave 36 for the
                // map name.
                char mapName[37];
                const char* lookedUp = host.LookupMapNameByIdText(idText);
                GbkCopy(mapName, sizeof(mapName), lookedUp ? lookedUp : "");
                std::snprintf(row, sizeof(row), "%s\t%d\t%s", record.name, static_cast<int>(record.level), mapName);
            }
            else
                std::snprintf(row, sizeof(row), "%s\t%s\t%s", record.name, "Offline", "Offline");
            if (record.listKind == kBlackKind)
                blackList->AppendRowActive(blackRow++, row, onlinePass);
            else
            {
                friendList->AppendRowActive(friendRow, row, onlinePass);
                if (windowList)
                    windowList->AppendRowActive(friendRow, record.name, true);
                ++friendRow;
            }
        }
    }
}

// ---- Received messages ----

void CChatProtocol::OnFriendRequestResult(CMessageReader& reader)
{
    RHXu8 code = 0;
    RHXu32 entryId = 0;
    char name[kNameSize];
    RHXu8 kind = 0;
    reader.ReadU8(code);
    reader.ReadU32(entryId);
    reader.ReadString(name, sizeof(name));
    reader.ReadU8(kind);
    if (reader.Failed())
        return;
    const bool black = kind != 0;
    char text[128];
    switch (code)
    {
    case 0:
    {
        RHXu32 groupId = 0;
        if (!reader.ReadU32(groupId))
            return;
        FriendRecord& record = m_friends[entryId];
        record.entryId = entryId;
        record.groupId = groupId;
        record.listKind = black ? kBlackKind : 0;
        RecountFriends();
        SendFriendDetailsRequest(entryId);
        std::snprintf(text, sizeof(text),
                      black ? "%s has been added to your blacklist!" : "%s has been added as your friend!", name);
        Notice(text);
        break;
    }
    case 37:
    case 79:
        Notice("The character does not exist or is offline.");
        break;
    case 38:
        Notice(black ? "This character is already in your blacklist!" : "This character is already your friend!");
        break;
    case 39:
        Notice(black ? "This character is already your friend!" : "This character is already in your blacklist!");
        break;
    case 40:
        Notice(black ? "Blacklist is full, failed to add!" : "Friend list is full, failed to add!");
        break;
    case 41:
    case 42:
        Notice("The player rejected your friend application.");
        break;
    case 43:
        Notice("Please wait for reply.");
        break;
    case 44:
    case 45:
        Notice("The player has not deal with your friend request.");
        break;
    default:
        break;
    }
}

void CChatProtocol::OnFriendRequest(CMessageReader& reader)
{
    RHXu32 requestId = 0;
    char name[kNameSize];
    RHXu32 value = 0;
    RHXu8 first = 0;
    RHXu8 second = 0;
    reader.ReadU32(requestId);
    reader.ReadString(name, sizeof(name));
    reader.ReadU32(value);
    reader.ReadU8(first);
    reader.ReadU8(second);
    if (reader.Failed())
        return;
    CChatGameplayHost& host = GetChatGameplayHost();
    if (!host.HasGameConnection() || !host.HasLocalPlayer())
        return;
    PendingFriendRequest* pending = host.GetPendingFriendRequest();
    if (!pending)
        return;
    if (pending->pending)
    {
        SendFriendRequestAnswerCode(requestId, 44, value, first, second);
        return;
    }
    if (!host.GetFriendSwitch())
    {
        SendFriendRequestAnswerCode(requestId, 41, value, first, second);
        return;
    }
    pending->pending = 1;
    pending->first = first;
    pending->value = value;
    pending->requestId = requestId;
    pending->second = second;
    char text[256];
    std::snprintf(text, sizeof(text), "[%s]requests to add you to friend list, accept or not?\n", name);
    Con::callFunction(2, "InitAddFriendResponseBuild", text);
    host.PlayInterfaceSound("GUI_0009");
}

void CChatProtocol::OnEntryRemoved(CMessageReader& reader)
{
    RHXu8 status = 0;
    RHXu32 entryId = 0;
    RHXu8 kind = 0;
    reader.ReadU8(status);
    reader.ReadU32(entryId);
    reader.ReadU8(kind);
    if (reader.Failed() || status != 0)
        return;
    m_friends.erase(entryId);
    RecountFriends();
    RefreshFriendLists();
}

void CChatProtocol::OnEntryMoved(CMessageReader& reader)
{
    RHXu8 status = 0;
    RHXu32 entryId = 0;
    RHXu32 groupId = 0;
    reader.ReadU8(status);
    reader.ReadU32(entryId);
    reader.ReadU32(groupId);
    if (reader.Failed() || status != 0)
        return;
    FriendRecord& record = m_friends[entryId];
    record.entryId = entryId;
    if (groupId != 0)
    {
        record.listKind = 0;
        record.groupId = groupId;
    }
    else
        record.listKind = kBlackKind;
    RecountFriends();
    RefreshFriendLists();
}

void CChatProtocol::OnOnlineState(CMessageReader& reader)
{
    RHXu32 entryId = 0;
    RHXu8 state = 0;
    reader.ReadU32(entryId);
    reader.ReadU8(state);
    if (reader.Failed())
        return;
    const auto entry = m_friends.find(entryId);
    if (entry == m_friends.end())
    {
        const auto second = m_secondList.find(entryId);
        if (second != m_secondList.end())
            second->second.onlineState = state;
        return;
    }
    FriendRecord& record = entry->second;
    record.onlineState = state;
    if (record.listKind == 0 && state != 1 && Con::getBoolVariable("$Config::ChatFriendLine"))
    {
        char text[32];
        std::snprintf(text, sizeof(text), state == kOfflineState ? "%sOffline" : "%sOnline", record.name);
        Notice(text);
    }
    if (state == kOfflineState && !m_whisperPartner.empty() && strcasecmp(record.name, m_whisperPartner.c_str()) == 0)
        Con::callFunction(1, "CloseGUIWindow30");
    RefreshFriendLists();
}

void CChatProtocol::OnOnlineStates(CMessageReader& reader, bool last)
{
    RHXu8 count = 0;
    if (!reader.ReadU8(count) || count >= kMaxListCount)
        return;
    for (RHXu8 i = 0; i < count; ++i)
    {
        RHXu32 entryId = 0;
        RHXu8 state = 0;
        reader.ReadU32(entryId);
        reader.ReadU8(state);
        if (reader.Failed())
            break;
        FriendRecord& record = m_friends[entryId];
        record.entryId = entryId;
        record.onlineState = state;
    }
    RecountFriends();
    if (last)
        RefreshFriendLists();
}

void CChatProtocol::OnFriendDetails(CMessageReader& reader)
{
    RHXu8 status = 0;
    if (!reader.ReadU8(status) || status != 0)
        return;
    FriendRecord details;
    reader.ReadU32(details.entryId);
    reader.ReadU32(details.characterId);
    reader.ReadString(details.name, sizeof(details.name));
    reader.ReadU8(details.sex);
    reader.ReadU8(details.onlineState);
    reader.ReadU32(details.value);
    reader.ReadU32(details.legionId);
    reader.ReadU8(details.legionRank);
    reader.ReadString(details.legionName, sizeof(details.legionName));
    reader.ReadI16(details.level);
    reader.ReadU32(details.mapId);
    if (reader.Failed())
        return;
    const auto entry = m_friends.find(details.entryId);
    if (entry == m_friends.end())
        return;
    details.listKind = entry->second.listKind;
    details.groupId = entry->second.groupId;
    entry->second = details;
    RefreshFriendLists();
}

void CChatProtocol::OnFriendListPage(CMessageReader& reader, bool last)
{
    RHXu8 status = 0;
    RHXu8 count = 0;
    if (!reader.ReadU8(status) || status != 0 || !reader.ReadU8(count))
        return;
    if (count >= kMaxListCount)
        count = 0;
    RHXu8 read = 0;
    for (; read < count; ++read)
    {
        FriendRecord record;
        reader.ReadU32(record.entryId);
        reader.ReadU32(record.characterId);
        reader.ReadString(record.name, sizeof(record.name));
        reader.ReadU8(record.sex);
        reader.ReadU32(record.value);
        reader.ReadU32(record.groupId);
        reader.ReadU8(record.listKind);
        reader.ReadI16(record.level);
        reader.ReadU32(record.mapId);
        if (reader.Failed())
            break;
        record.onlineState = kOfflineState;
        m_friends[record.entryId] = record;
    }
    RecountFriends();
    if (!last)
        return;
    if (read > 0)
        SendEnvelope(ChatCategoryOnline, 2, nullptr, 0);
    else
        RefreshFriendLists();
}

void CChatProtocol::OnGroupList(CMessageReader& reader)
{
    RHXu8 status = 0;
    RHXu8 count = 0;
    if (!reader.ReadU8(status) || status != 0 || !reader.ReadU8(count) || count >= kMaxListCount)
        return;
    for (RHXu8 i = 0; i < count; ++i)
    {
        FriendGroupRecord group;
        reader.ReadU32(group.groupId);
        reader.ReadU8(group.isDefault);
        reader.ReadString(group.name, sizeof(group.name));
        if (reader.Failed())
            break;
        if (group.isDefault)
        {
            CopyName(group.name, "My Friend", sizeof(group.name));
            m_defaultFriendGroup = static_cast<RHXi32>(group.groupId);
        }
        m_friendGroups[group.groupId] = group;
    }
}

void CChatProtocol::OnSecondList(CMessageReader& reader)
{
    RHXu8 count = 0;
    if (!reader.ReadU8(count) || count >= kMaxListCount)
        return;
    for (RHXu8 i = 0; i < count; ++i)
    {
        FriendRecord record;
        reader.ReadU32(record.entryId);
        reader.ReadString(record.name, sizeof(record.name));
        reader.ReadU8(record.sex);
        reader.ReadU8(record.onlineState);
        reader.ReadU32(record.value);
        if (reader.Failed())
            break;
        m_secondList[record.entryId] = record;
    }
}

void CChatProtocol::OnLevelAndMap(CMessageReader& reader)
{
    RHXu32 entryId = 0;
    RHXi16 level = 0;
    RHXu32 mapId = 0;
    reader.ReadU32(entryId);
    reader.ReadI16(level);
    reader.ReadU32(mapId);
    if (reader.Failed())
        return;
    const auto entry = m_friends.find(entryId);
    if (entry == m_friends.end())
        return;
    entry->second.level = level;
    entry->second.mapId = mapId;
    RefreshFriendLists();
}

// ---- Script operations ----

bool CChatProtocol::CanSendListRequest() const
{
    return m_owner && m_owner->GetState() == TcpStateConnected && m_defaultFriendGroup != -1;
}

void CChatProtocol::AddFriendByNameText(const char* name)
{
    if (m_friendCount >= kFullListCount)
    {
        Notice("Friend list is full, failed to add!");
        return;
    }
    if (CanSendListRequest() && name && *name)
        SendAddListEntry(name, static_cast<RHXu32>(m_defaultFriendGroup), 0);
}

void CChatProtocol::AddFriendByIndex(RHXi32 number)
{
    if (m_friendCount >= kFullListCount)
    {
        Notice("Friend list is full, failed to add!");
        return;
    }
    CChatGameplayHost& host = GetChatGameplayHost();
    const char* name = number == -1 ? host.GetSelectedObjectName() : host.GetTeamMemberName(number);
    if (CanSendListRequest() && name && *name)
        SendAddListEntry(name, static_cast<RHXu32>(m_defaultFriendGroup), 0);
}

void CChatProtocol::AddSelectedBuddyAsFriend()
{
    if (m_selectedBuddy.empty())
        return;
    if (m_friendCount >= kFullListCount)
    {
        Notice("Friend list is full, failed to add!");
        return;
    }
    if (FriendRecord* record = FindSelectedBuddy())
    {
        if (record->listKind != kBlackKind)
            Notice("This character is already your friend!");
        else if (record->groupId == 0)
            Notice("This character is already in your blacklist!");
        else if (m_owner && m_owner->GetState() == TcpStateConnected)
            SendMoveListEntry(record->entryId,
                              m_defaultFriendGroup != -1 ? static_cast<RHXu32>(m_defaultFriendGroup) : record->groupId);
        return;
    }
    if (CanSendListRequest())
        SendAddListEntry(m_selectedBuddy.c_str(), static_cast<RHXu32>(m_defaultFriendGroup), 0);
}

void CChatProtocol::AddSelectedBuddyToBlackList()
{
    if (m_selectedBuddy.empty())
        return;
    if (m_blackCount >= kFullListCount)
    {
        Notice("Blacklist is full, failed to add!");
        return;
    }
    if (FriendRecord* record = FindSelectedBuddy())
    {
        if (record->listKind == kBlackKind)
            Notice("This character is already in your blacklist!");
        else if (m_owner && m_owner->GetState() == TcpStateConnected)
            SendMoveListEntry(record->entryId, 0);
        return;
    }
    if (CanSendListRequest())
        SendAddListEntry(m_selectedBuddy.c_str(), static_cast<RHXu32>(m_defaultFriendGroup), kBlackKind);
}

void CChatProtocol::AddSelectedObjectToBlackList()
{
    if (m_blackCount >= kFullListCount)
    {
        Notice("Blacklist is full, failed to add!");
        return;
    }
    SetSelectedBuddy(GetChatGameplayHost().GetSelectedObjectName());
    Con::callFunction(1, "AddInBlackList");
}

void CChatProtocol::AddTargetToBlackList()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    if (!host.HasLocalPlayer() || !host.IsSelectedObjectPlayer())
        return;
    if (m_blackCount >= kFullListCount)
    {
        Notice("Blacklist is full, failed to add!");
        return;
    }
    SetSelectedBuddy(host.GetSelectedObjectName());
    AddSelectedBuddyToBlackList();
}

void CChatProtocol::DeleteBuddyByName(const char* name)
{
    const FriendRecord* record = FindFriend(name);
    if (record)
        SendRemoveListEntry(record->entryId, record->listKind);
}

void CChatProtocol::AnswerFriendRequest(bool accepted)
{
    PendingFriendRequest* pending = GetChatGameplayHost().GetPendingFriendRequest();
    if (!pending || !pending->pending)
        return;
    SendFriendRequestAnswer(pending->requestId, accepted, pending->value, pending->first, pending->second);
    pending->pending = 0;
}

RHXi32 CChatProtocol::GetFriendSex(const char* name)
{
    const FriendRecord* record = FindFriend(name);
    return record ? record->sex : -1;
}

bool CChatProtocol::IsSameSex(const char* name)
{
    const FriendRecord* record = FindFriend(name);
    CChatGameplayHost& host = GetChatGameplayHost();
    return record && host.HasGameConnection() && host.HasLocalPlayer() && record->sex == host.GetPlayerSex();
}

const char* CChatProtocol::GetIMListName(const char* rowText)
{
    const char* tab = rowText ? std::strchr(rowText, '\t') : nullptr;
    if (!tab || tab == rowText || !gStringTable)
        return "";
    const std::size_t length = static_cast<std::size_t>(tab - rowText);
    return gStringTable->InternN(rowText, static_cast<RHXu32>(length > 255 ? 255 : length));
}
