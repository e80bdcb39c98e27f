// CChatProtocol: its state, the frame body cipher, the dispatch of received frames by main and
// sub type, the envelope dispatch by category, and the handlers of the connection-control
// messages, the notices, the chat ticket and welcome, stored messages and the map redirect.
#include "Network/ChatProtocol.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <zlib.h>

#include "Common/CipherSuite.h"
#include "Common/MD5.h"
#include "Common/StringUtil.h"
#include "Common/Memory.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Network/ServiceMessageTable.h"
#include "Network/TcpObject.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"

namespace
{
// The banner of the ticket proof. The real chat service's text is a setting; this default is a
// dummy that the stand-in chat server of the tests shares.
char gBanner[CChatProtocol::kBannerLength + 1] = "ZevChatServiceBanner01";
static_assert(sizeof("ZevChatServiceBanner01") == CChatProtocol::kBannerLength + 1);

// Colour of the system lines of the welcome text and of notice 15/26.
constexpr RHXu32 kSystemLineColour = 0xFF1E28C8;
// A stored message inside a stored message is handled again; deeper nesting is only acknowledged.
constexpr RHXi32 kMaxStoredDepth = 8;
constexpr RHXi32 kNoticeTextSize = 110;
constexpr RHXi32 kWelcomeTextSize = 1024;

CChatNoticeSink* Sink()
{
    return GetChatNoticeSink();
}

void Notice(const char* text)
{
    if (CChatNoticeSink* sink = Sink())
        sink->AddNoticeToChat(text);
}
} // namespace

CChatProtocol::CChatProtocol()
{
    m_sendBuffer = static_cast<RHXu8*>(MEM_ALLOC(kSendBufferSize));
    m_textBuffer = static_cast<char*>(MEM_ALLOC(kTextBufferSize));
    m_textBuffer[0] = '\0';
}

CChatProtocol::~CChatProtocol()
{
    MemFree(m_sendBuffer);
    MemFree(m_textBuffer);
}

void CChatProtocol::ReadSettings()
{
    const char* banner = Con::getVariable("$Config::Chat::Banner");
    if (!banner || !*banner)
        return;
    if (std::strlen(banner) != kBannerLength)
    {
        Con::warn("$Config::Chat::Banner must have %u characters; the banner is unchanged.", kBannerLength);
        return;
    }
    SetBanner(banner);
}

void CChatProtocol::SetBanner(const char* banner)
{
    std::memset(gBanner, 0, sizeof(gBanner));
    std::strncpy(gBanner, banner, kBannerLength);
}

const char* CChatProtocol::GetBanner()
{
    return gBanner;
}

// ---- The frame body cipher ----

void CChatProtocol::BuildKeyText(const RHXu8* header, char* out)
{
    const RHXi32 tick = static_cast<RHXi8>(header[0]);
    const RHXu32 length = TcpFrameHeader::ReadLength(header - 1);
    std::snprintf(out, kKeyTextSize, "%d%u%u%u", tick, static_cast<unsigned>(header[1]),
                  static_cast<unsigned>(header[2]), length);
}

namespace
{
// A frame body is enciphered and deciphered in place with a fresh suite keyed by the frame's key
// text; an empty body is left alone.
void CipherFrameBody(const RHXu8* header, RHXu8* body, RHXi32 cipherId, bool encrypt)
{
    const RHXu32 length = TcpFrameHeader::ReadLength(header - 1);
    if (length == 0)
        return;
    char key[CChatProtocol::kKeyTextSize];
    CChatProtocol::BuildKeyText(header, key);
    CCipherSuite suite;
    suite.SetKey(cipherId, key);
    if (encrypt)
        suite.Encrypt(body, body, static_cast<RHXi32>(length));
    else
        suite.Decrypt(body, body, static_cast<RHXi32>(length));
}
} // namespace

RHXi32 CChatProtocol::EncryptBody(const RHXu8* header, RHXu8* body)
{
    CipherFrameBody(header, body, CipherBlowfishECB, true);
    return 1;
}

RHXi32 CChatProtocol::DecryptBody(const RHXu8* header, RHXu8* body)
{
    CipherFrameBody(header, body, CipherStream, false);
    return 1;
}

// ---- Received frames ----

void CChatProtocol::Dispatch(RHXu8* frame)
{
    const TcpFrameHeader header = TcpFrameHeader::Read(frame);
    if (header.bodyLength > kTcpMaxBodyLength)
        return;
    RHXu8* body = frame + kTcpFrameHeaderSize;
    m_reader.Start(body, body + header.bodyLength);
    if (header.mainType == ChatMainControl)
    {
        switch (header.subType)
        {
        case 0:
            HandleKeepAlive();
            break;
        case 4:
            HandleChallenge();
            break;
        case 6:
            HandleConnected();
            break;
        default:
            break;
        }
        return;
    }
    if (header.mainType != ChatMainAccount)
        return;
    DecryptBody(frame + 1, body);
    switch (header.subType)
    {
    case 8:
        OnLoginResult();
        break;
    case 10:
        OnCharacterList();
        break;
    case 11:
        OnBackToCharacterSelect();
        break;
    case 13:
        OnCreateCharacterResult();
        break;
    case 15:
        OnDeleteCharacterResult();
        break;
    case 18:
        HandleRedirect();
        break;
    case 20:
        OnRenameResult();
        break;
    case kChatEnvelopeSub:
    {
        ChatEnvelope envelope;
        RHXu16 reserved;
        m_reader.ReadU8(envelope.category);
        m_reader.ReadU8(envelope.kind);
        m_reader.ReadU16(reserved);
        m_reader.ReadU32(envelope.length);
        envelope.payload = m_reader.Position();
        if (m_reader.Failed() || envelope.length > m_reader.Remaining())
            return;
        HandleEnvelope(envelope);
        break;
    }
    default:
        break;
    }
}

void CChatProtocol::HandleKeepAlive()
{
    SendKeepAliveAnswer();
}

void CChatProtocol::HandleChallenge()
{
    RHXu8 challenge[16];
    if (m_reader.ReadBytes(challenge, sizeof(challenge)))
        SendChallengeAnswer(challenge);
}

void CChatProtocol::HandleConnected()
{
    m_connected = true;
    if (m_owner)
        Con::callMethod(m_owner, 1, "OnConnected");
}

// ---- Account answers ----

namespace
{
// The failure texts of a character list stopped by a bad record (rows of the message table).
constexpr RHXi32 kLengthErrorRow = 29;     // "The length of data are different."
constexpr RHXi32 kDecompressErrorRow = 30; // "Data decompression error."

RHXu32 ReadLittle32(const RHXu8* at)
{
    return static_cast<RHXu32>(at[0]) | (static_cast<RHXu32>(at[1]) << 8) | (static_cast<RHXu32>(at[2]) << 16) |
           (static_cast<RHXu32>(at[3]) << 24);
}

void WriteLittle32(RHXu8* at, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<RHXu8>(value >> (8 * i));
}

// The message shortcuts' texts after a reset, by index.
constexpr const char* kChatShortcutDefaults[CChatProtocol::kShortcutCount] = {
    "Enemy was killed.",
    "Go,go,go! Attack marked target!",
    "Fall back!",
    "Gather! Regroup team!",
    "You have acquired the control of marked place.",
    "Occupy the marked place!",
    "Adhere to the marked place!",
    "Taking fire, need assistance!",
    "Enemy spotted!",
    "Cover me!",
};

const char* CodeText(RHXi32 code)
{
    return ServiceMessageTable::Text(code);
}
} // namespace

void CChatProtocol::OnLoginResult()
{
    RHXu8 status = 0;
    if (!m_reader.ReadU8(status))
        return;
    if (status != 2)
    {
        Con::callFunction(2, "OnLoginRejected", CodeText(status));
        return;
    }
    RHXu32 first = 0, second = 0;
    RHXu8 count = 0;
    m_reader.ReadU32(first);
    m_reader.ReadU32(second);
    if (m_reader.Failed())
        return;
    CChatGameplayHost& host = GetChatGameplayHost();
    host.SetLoginValues(first, second);
    host.ClearServerList();
    if (!m_reader.ReadU8(count))
        return;
    for (RHXu32 i = 0; i < count; ++i)
    {
        char area[20], name[20], address[22], chatAddress[22];
        RHXi16 load = 0;
        m_reader.ReadString(area, sizeof(area));
        m_reader.ReadString(name, sizeof(name));
        m_reader.ReadString(address, sizeof(address));
        m_reader.ReadString(chatAddress, sizeof(chatAddress));
        m_reader.ReadI16(load);
        // A short list keeps the entries that arrived whole; the login still succeeds.
        if (m_reader.Failed())
            break;
        host.AddServerEntry(area, name, address, chatAddress, load);
    }
    Con::callFunction(1, "OnLoginSucceed");
}

void CChatProtocol::OnCharacterList()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    RHXu8 status = 0;
    const bool haveStatus = m_reader.ReadU8(status);
    host.ClearCharacterList();
    if (!haveStatus)
        return;
    RHXi32 failureRow = status;
    if (status == 0)
    {
        Con::setVariable("$QueueCount", "");
        host.ClearNameFixTable();
        RHXu8 count = 0;
        bool stopped = !m_reader.ReadU8(count);
        if (stopped)
            failureRow = kLengthErrorRow;
        RHXu8 record[kCharacterRecordSize];
        for (RHXu32 i = 0; i < count && !stopped; ++i)
        {
            RHXu8 compressed = 0;
            RHXu32 size = 0;
            m_reader.ReadU8(compressed);
            m_reader.ReadU32(size);
            // The record's bytes must lie inside the body.
            if (m_reader.Failed() || size > m_reader.Remaining())
            {
                Con::error("Character data decompress error!");
                failureRow = kLengthErrorRow;
                stopped = true;
                break;
            }
            const RHXu8* bytes = m_reader.Position();
            if (compressed)
            {
                uLongf length = sizeof(record);
                if (uncompress(record, &length, bytes, size) != Z_OK || length != kCharacterRecordSize)
                {
                    Con::error("Character data decompress error!");
                    failureRow = kDecompressErrorRow;
                    stopped = true;
                    break;
                }
            }
            else
            {
                if (size != kCharacterRecordSize)
                {
                    Con::error("Character data size error!");
                    failureRow = kLengthErrorRow;
                    stopped = true;
                    break;
                }
                std::memcpy(record, bytes, kCharacterRecordSize);
            }
            m_reader.Skip(size);
            RHXu32 nameFix = 0;
            if (!m_reader.ReadU32(nameFix))
            {
                failureRow = kLengthErrorRow;
                stopped = true;
                break;
            }
            host.SetNameFix(ReadLittle32(record + kCharacterIdOffset), nameFix);
            host.AddCharacterRecord(record);
        }
        if (!stopped)
        {
            Con::callFunction(1, "DisConnectAccount");
            Con::callFunction(1, "OnResetPreview");
            Con::callFunction(1, "OnQueryPlayerDataSucceed");
            return;
        }
        status = 0;
    }
    else if (status == 20)
    {
        RHXi16 position = 0;
        if (!m_reader.ReadI16(position))
            return;
        // The whole position: a four-character cut would show 12345 as 1234.
        char text[kNumberTextRoom];
        FormatDecimal(text, position);
        Con::setVariable("$QueueCount", text);
        Con::callFunction(1, "OnStartQueue");
        return;
    }
    if (host.IsBackSelectState())
    {
        Con::callFunction(1, status == 7 ? "OnBackSelectError" : "DisConnectBackToLogin");
        return;
    }
    Con::callFunction(2, "OnQueryPlayerFailed", CodeText(failureRow));
}

void CChatProtocol::OnBackToCharacterSelect()
{
    if (CGameConn* connection = GetServerGameConn())
        connection->DeleteObject();
    GetChatGameplayHost().ClearWorldSelection();
    if (gResourceManager)
        gResourceManager->Purge();
    OnCharacterList();
}

void CChatProtocol::OnCreateCharacterResult()
{
    RHXu8 status = 0;
    if (!m_reader.ReadU8(status))
        return;
    if (status != 0)
    {
        Con::callFunction(2, "OnCreatePlayerFailed", CodeText(status));
        return;
    }
    // The body: the character id at offset 40 of the record, then the map id text and the map name.
    RHXu32 characterId = 0;
    char mapId[kCharacterTextSize], mapName[kCharacterTextSize];
    m_reader.ReadU32(characterId);
    m_reader.ReadString(mapId, sizeof(mapId));
    m_reader.ReadString(mapName, sizeof(mapName));
    if (m_reader.Failed())
        return;
    CChatGameplayHost& host = GetChatGameplayHost();
    RHXu8 record[kCharacterRecordSize] = {};
    if (const RHXu8* creation = host.GetNewCharacterRecord())
        std::memcpy(record, creation, kCreationRecordSize);
    WriteLittle32(record + kCharacterIdOffset, characterId);
    std::memcpy(record + kCharacterMapIdOffset, mapId, sizeof(mapId));
    std::memcpy(record + kCharacterMapNameOffset, mapName, sizeof(mapName));
    host.AddCharacterRecord(record);
    Con::callFunction(1, "OnCreatePLayerSucceed");
    Con::setVariable("$Config::AccountActorID", "1");
    host.PlayInterfaceSound("GUI_0027");
}

void CChatProtocol::OnDeleteCharacterResult()
{
    RHXu8 status = 0;
    if (!m_reader.ReadU8(status))
        return;
    if (status != 0)
    {
        Con::callFunction(2, "OnDeletePlayerFailed", CodeText(status));
        return;
    }
    RHXu32 characterId = 0;
    if (!m_reader.ReadU32(characterId))
        return;
    CChatGameplayHost& host = GetChatGameplayHost();
    host.RemoveCharacter(characterId);
    Con::callFunction(1, "OnDeletePlayerSucceed");
    Con::setVariable("$Config::AccountActorID", "1");
    host.PlayInterfaceSound("GUI_0028");
}

void CChatProtocol::OnRenameResult()
{
    RHXu8 status = 0;
    if (!m_reader.ReadU8(status))
        return;
    if (status != 0)
    {
        Con::callFunction(2, "OnQueryZoneIPFaild", CodeText(status));
        return;
    }
    RHXu32 characterId = 0;
    RHXu8 what = 0, flag = 0;
    char name[kNameSize];
    m_reader.ReadU32(characterId);
    m_reader.ReadU8(what);
    m_reader.ReadU8(flag);
    m_reader.ReadString(name, sizeof(name));
    if (m_reader.Failed())
        return;
    CChatGameplayHost& host = GetChatGameplayHost();
    host.SetNameFix(characterId, flag);
    if (what == 1)
    {
        host.RenameCharacter(characterId, name);
        Con::callFunction(1, "OnFixPlayerNameSucceed");
    }
    else
        Con::callFunction(1, "OnFixFactionNameSucceed");
}

// ---- Chat state ----

void CChatProtocol::SetUpperPassword(const char* password)
{
    char upper[kNameSize];
    GbkCopy(upper, sizeof(upper), password ? password : "");
    UpperCaseAscii(upper);
    std::memcpy(m_upperPasswordDigest, GetMD5(upper, static_cast<int>(std::strlen(upper))), kDigestSize);
    explicit_bzero(upper, sizeof(upper));
}

void CChatProtocol::SetUpperPasswordDigest(const RHXu8* digest)
{
    std::memcpy(m_upperPasswordDigest, digest ? digest : GetMD5("", 0), kDigestSize);
}

void CChatProtocol::Reset()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    m_chatTicketNumber = -1;
    GbkCopy(m_ownName, sizeof(m_ownName), host.HasLocalPlayer() ? host.GetPlayerName() : "");
    SetUpperPasswordDigest(host.GetUpperPasswordDigest());
    m_defaultFriendGroup = -1;
    m_welcomeReceived = false;
    m_ticketByte = 0;
    m_whisperPartner.clear();
    m_whisperTarget.clear();
    m_selectedBuddy.clear();
    m_lastWhisperer.clear();
    m_friendGroups.clear();
    m_friends.clear();
    m_secondList.clear();
    RecountFriends();
    m_shortcuts.clear();
    for (RHXi32 i = 0; i < static_cast<RHXi32>(kShortcutCount); ++i)
        m_shortcuts[i] = kChatShortcutDefaults[i];
    m_lastTradeShoutTime = 0;
    m_lastShortcutTime = 0;
    m_lastMapChatTime = 0;
    m_shortcutSent = false;
    m_friendCount = 0;
    m_blackCount = 0;
    m_worldSubMode = 0;
}

void CChatProtocol::HandleRedirect()
{
    RHXu8 status = 0;
    if (!m_reader.ReadU8(status))
        return;
    if (status != 0)
    {
        // Only these two failures have their own text here; every other status is "Unknown error.".
        const bool named = status == SERVICE_CONNECT_GAMESERVER_FAILED || status == SERVICE_MODIFY_NAME;
        const char* text = ServiceMessageTable::Text(named ? static_cast<RHXi32>(status) : SERVICE_UNKNOWN_ERROR);
        Con::callFunction(2, "OnQueryZoneIPFaild", text);
        return;
    }
    char accountName[kNameSize];
    RHXu32 characterId = 0;
    char address[22];
    m_reader.ReadString(accountName, kNameSize);
    m_reader.ReadU32(characterId);
    m_reader.ReadString(address, sizeof(address));
    if (m_reader.Failed())
        return;
    CChatGameplayHost& host = GetChatGameplayHost();
    const char* ownAccount = host.GetAccountName();
    // A redirect for another account (or before any login) is not ours to follow.
    if (!ownAccount || !*ownAccount || strcasecmp(accountName, ownAccount) != 0)
        return;
    if (!host.SelectCharacterForMap(characterId))
        return;
    Con::printf("Connect to map server: %s.", address);
    host.ConnectToMapServer(address);
}

void CChatProtocol::HandleEnvelope(const ChatEnvelope& envelope)
{
    switch (envelope.category)
    {
    case ChatCategoryChat:
        HandleChatEnvelope(envelope);
        break;
    case ChatCategoryStored:
        HandleStoredEnvelope(envelope);
        break;
    case ChatCategoryFriend:
        HandleFriendEnvelope(envelope);
        break;
    case ChatCategoryOnline:
        HandleOnlineEnvelope(envelope);
        break;
    case ChatCategoryFriendList:
        HandleFriendListEnvelope(envelope);
        break;
    case ChatCategoryLogin:
        HandleLoginEnvelope(envelope);
        break;
    case ChatCategoryNotice:
        HandleNoticeEnvelope(envelope);
        break;
    default:
        // 2, 3, 11, 13 and 14 carry nothing the client uses; the others are unknown.
        break;
    }
}

void CChatProtocol::HandleChatEnvelope(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    switch (envelope.kind)
    {
    case 1:
    case 2:
    case 4:
    case 6:
    case 8:
    case 11:
    case 17:
    case 18:
        HandleChatLine(envelope);
        break;
    case 9:
    {
        char name[100];
        RHXu8 state = 0;
        reader.ReadString(name, sizeof(name));
        reader.ReadU8(state);
        if (reader.Failed() || (state != 3 && state != 4))
            return;
        char text[100];
        std::snprintf(text, sizeof(text), state == 3 ? "Legion member %s get online" : "Legion member %s get offline",
                      name);
        Notice(text);
        break;
    }
    case 21:
    {
        RHXu8 code = 0;
        if (!reader.ReadU8(code))
            return;
        Notice(code == 0 ? "The message has been sent to GM." : ServiceMessageTable::Text(code));
        break;
    }
    default:
        break;
    }
}

void CChatProtocol::HandleStoredEnvelope(const ChatEnvelope& envelope)
{
    if (envelope.kind != 1)
        return;
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    RHXu8 status = 0;
    if (!reader.ReadU8(status) || status != 0)
        return;
    RHXu32 messageId = 0;
    RHXu32 ignored = 0;
    ChatEnvelope stored;
    reader.ReadU32(messageId);
    reader.ReadU32(ignored);
    reader.ReadU8(stored.category);
    reader.ReadU8(stored.kind);
    reader.ReadU32(stored.length);
    if (reader.Failed())
        return;
    stored.payload = reader.Position();
    // A payload longer than the text buffer or than what arrived is not handled, but it is still
    // acknowledged so that the server's queue moves on.
    if (stored.length <= kTextBufferSize && stored.length <= reader.Remaining() && m_storedDepth < kMaxStoredDepth)
    {
        ++m_storedDepth;
        HandleEnvelope(stored);
        --m_storedDepth;
    }
    SendStoredMessageDone(messageId);
    SendNextStoredMessage();
}

void CChatProtocol::HandleLoginEnvelope(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    RHXu8 status = 0;
    if (envelope.kind == 1)
    {
        if (!reader.ReadU8(status) || status != 0)
            return;
        RHXu32 ticketNumber = 0;
        RHXu8 key[kTicketKeySize];
        RHXu8 ticketByte = 0;
        reader.ReadU32(ticketNumber);
        reader.ReadBytes(key, sizeof(key));
        reader.ReadU8(ticketByte);
        if (reader.Failed())
            return;
        m_chatTicketNumber = static_cast<RHXi32>(ticketNumber);
        std::memcpy(m_chatTicketKey, key, sizeof(key));
        m_ticketByte = ticketByte;
        ChatLogin();
        return;
    }
    if (envelope.kind == 3)
    {
        if (!reader.ReadU8(status))
            return;
        if (status == 0)
        {
            RHXu32 ignored = 0;
            char text[kWelcomeTextSize];
            reader.ReadU32(ignored);
            reader.ReadString(text, sizeof(text));
            if (reader.Failed())
                return;
            m_welcomeReceived = true;
            if (CChatNoticeSink* sink = Sink())
            {
                sink->AddSystemChatMessage(text, kSystemLineColour);
                sink->ShowSlipMessage(text);
            }
        }
        SendChatOptionsRequest();
        SendGroupListRequest();
        SendFriendListRequest();
        RenewSubscriptions();
    }
}

void CChatProtocol::HandleNoticeEnvelope(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    char text[kNoticeTextSize];
    CChatNoticeSink* sink = Sink();
    switch (envelope.kind)
    {
    case 23:
    case 25:
    {
        RHXu8 c0 = 0, c1 = 0, c2 = 0;
        reader.ReadU8(c0);
        reader.ReadU8(c1);
        reader.ReadU8(c2);
        reader.ReadString(text, sizeof(text));
        if (reader.Failed() || !sink)
            return;
        const RHXu32 colour = 0xFF000000u + (static_cast<RHXu32>(c2) << 16) + (static_cast<RHXu32>(c1) << 8) + c0;
        sink->AddSystemChatMessage(text, colour);
        sink->ShowSlipMessage(text);
        break;
    }
    case 26:
        if (!reader.ReadString(text, sizeof(text)) || !sink)
            return;
        sink->AddSystemChatMessage(text, kSystemLineColour);
        break;
    case 28:
        if (!reader.ReadString(text, sizeof(text)) || !sink)
            return;
        sink->AddChatLine(text);
        sink->ShowSlipMessage(text);
        break;
    default:
        break;
    }
}

// ---- Friend lookups ----

FriendRecord* CChatProtocol::FindFriend(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (auto& [id, record] : m_friends)
        if (strcasecmp(record.name, name) == 0)
            return &record;
    return nullptr;
}

FriendRecord* CChatProtocol::FindSelectedBuddy()
{
    return m_selectedBuddy.empty() ? nullptr : FindFriend(m_selectedBuddy.c_str());
}

bool CChatProtocol::IsFriend(const char* name)
{
    if (!name || !*name || strcasecmp(name, m_ownName) == 0)
        return false;
    const FriendRecord* record = FindFriend(name);
    return record && record->listKind == 0;
}

RHXu32 CChatProtocol::GetFriendId(const char* name)
{
    if (!name || !*name || strcasecmp(name, m_ownName) == 0)
        return 0;
    const FriendRecord* record = FindFriend(name);
    return record && record->listKind == 0 ? record->characterId : 0;
}
