// CChatProtocol's senders: every frame the client sends to the account and chat server, the chat
// login with its ticket proof, and the message-shortcut sender with its throttle.
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Common/MD5.h"
#include "Common/StringUtil.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Platform/Clock.h"

namespace
{
// Writes little-endian fields into a buffer it never passes; a write that would not fit is
// dropped and marks the writer failed.
class CBodyWriter
{
  public:
    CBodyWriter(RHXu8* begin, std::size_t capacity) : m_begin(begin), m_at(begin), m_end(begin + capacity) {}

    void U8(RHXu8 value) { Bytes(&value, 1); }
    void U16(RHXu16 value)
    {
        const RHXu8 bytes[2] = {static_cast<RHXu8>(value), static_cast<RHXu8>(value >> 8)};
        Bytes(bytes, 2);
    }
    void U32(RHXu32 value)
    {
        const RHXu8 bytes[4] = {static_cast<RHXu8>(value), static_cast<RHXu8>(value >> 8),
                                static_cast<RHXu8>(value >> 16), static_cast<RHXu8>(value >> 24)};
        Bytes(bytes, 4);
    }
    void Bytes(const void* bytes, std::size_t count)
    {
        if (m_failed || count > static_cast<std::size_t>(m_end - m_at))
        {
            m_failed = true;
            return;
        }
        if (count)
            std::memcpy(m_at, bytes, count);
        m_at += count;
    }
    // String(N): an int16 count and at most N - 1 bytes of the text, no terminator.
    void String(const char* text, std::size_t fieldSize)
    {
        // Cut at a character boundary: never a lone GBK lead byte at the end.
        const std::size_t length = text ? GbkCutLength(text, fieldSize - 1) : 0;
        U16(static_cast<RHXu16>(length));
        Bytes(text, length);
    }
    // A 16-byte digest the gameplay state keeps; without one, the digest of the empty text.
    void Digest(const RHXu8* digest)
    {
        Bytes(digest ? digest : GetMD5("", 0), MD5::kDigestSize);
    }
    void LoginValues()
    {
        RHXu32 first = 0, second = 0;
        GetChatGameplayHost().GetLoginValues(first, second);
        U32(first);
        U32(second);
    }

    RHXu32 Length() const { return static_cast<RHXu32>(m_at - m_begin); }
    const RHXu8* Data() const { return m_begin; }
    bool Failed() const { return m_failed; }

  private:
    RHXu8* m_begin;
    RHXu8* m_at;
    RHXu8* m_end;
    bool m_failed = false;
};

// Envelope payloads are assembled here before they are framed (the longest is well below).
using PayloadBuffer = std::array<RHXu8, CChatProtocol::kTextBufferSize>;

constexpr RHXu8 kLoginKindByte = 6;
constexpr RHXu8 kChatLoginClosingByte = 3;

bool IsEnciphered(RHXu8 mainType)
{
    return mainType == ChatMainLogin || mainType == ChatMainCharacter || mainType == ChatMainChat;
}

CBodyWriter BodyWriter(RHXu8* sendBuffer)
{
    return CBodyWriter(sendBuffer + kTcpFrameHeaderSize, CChatProtocol::kSendBufferSize - kTcpFrameHeaderSize);
}
} // namespace

RHXu8* CChatProtocol::BeginFrame(RHXu8 mainType, RHXu8 subType)
{
    TcpFrameHeader header;
    header.tick = static_cast<RHXu8>(GetGameTimeMs());
    header.mainType = mainType;
    header.subType = subType;
    header.Write(m_sendBuffer);
    return m_sendBuffer + kTcpFrameHeaderSize;
}

void CChatProtocol::FinishFrame(RHXu32 bodyLength)
{
    TcpFrameHeader header = TcpFrameHeader::Read(m_sendBuffer);
    header.bodyLength = bodyLength;
    header.Write(m_sendBuffer);
    if (IsEnciphered(header.mainType))
        EncryptBody(m_sendBuffer + 1, m_sendBuffer + kTcpFrameHeaderSize);
    if (header.mainType == ChatMainControl || m_connected)
        SendFrame(kTcpFrameHeaderSize + bodyLength);
}

void CChatProtocol::SendFrame(RHXu32 frameLength)
{
    if (m_owner)
        m_owner->Send(m_sendBuffer, static_cast<RHXi32>(frameLength));
}

void CChatProtocol::SendKeepAliveAnswer()
{
    BeginFrame(ChatMainControl, 1);
    FinishFrame(0);
}

void CChatProtocol::SendConnectedNotice()
{
    BeginFrame(ChatMainControl, 3);
    FinishFrame(0);
}

void CChatProtocol::SendChallengeAnswer(const RHXu8* challenge)
{
    BeginFrame(ChatMainControl, 5);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.Bytes(GetMD5(reinterpret_cast<const char*>(challenge), 16), MD5::kDigestSize);
    FinishFrame(body.Length());
}

void CChatProtocol::SendLogin()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    BeginFrame(ChatMainLogin, 7);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.U8(kLoginKindByte);
    body.String(host.GetAccountName(), kNameSize);
    body.Digest(host.GetPasswordDigest());
    FinishFrame(body.Length());
}

void CChatProtocol::SendQueryCharacters()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    BeginFrame(ChatMainCharacter, 9);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.U8(kLoginKindByte);
    body.U8(host.IsMapEntered() ? 1 : 0);
    body.String(host.GetAccountName(), kNameSize);
    body.LoginValues();
    FinishFrame(body.Length());
}

void CChatProtocol::SendCreateCharacter()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    const RHXu8* record = host.GetNewCharacterRecord();
    // Without a character being created there is nothing to send.
    if (!record)
        return;
    BeginFrame(ChatMainCharacter, 12);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.Digest(host.GetPasswordDigest());
    body.LoginValues();
    body.Bytes(record, 56);
    FinishFrame(body.Length());
}

void CChatProtocol::SendDeleteCharacter()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    BeginFrame(ChatMainCharacter, 14);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.String(host.GetAccountName(), kNameSize);
    body.U32(host.GetSelectedCharacterId());
    body.Digest(host.GetDeletePasswordDigest());
    body.LoginValues();
    FinishFrame(body.Length());
}

void CChatProtocol::SendMapServerRequest()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    BeginFrame(ChatMainCharacter, 17);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.String(host.GetAccountName(), kNameSize);
    body.U32(host.GetSelectedCharacterId());
    FinishFrame(body.Length());
}

void CChatProtocol::SendRename(RHXi32 renameFlag, const char* newName)
{
    CChatGameplayHost& host = GetChatGameplayHost();
    BeginFrame(ChatMainCharacter, 19);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.U8(static_cast<RHXu8>(renameFlag));
    body.U32(host.GetSelectedCharacterId());
    body.String(newName, kNameSize);
    FinishFrame(body.Length());
}

RHXi32 CChatProtocol::SendEnvelope(RHXu8 category, RHXu8 kind, const RHXu8* payload, RHXu32 length)
{
    if (!m_connected || length > kSendBufferSize - kTcpFrameHeaderSize - ChatEnvelope::kHeaderSize)
        return 0;
    BeginFrame(ChatMainChat, kChatEnvelopeSub);
    CBodyWriter body = BodyWriter(m_sendBuffer);
    body.U8(category);
    body.U8(kind);
    body.U16(0);
    body.U32(length);
    body.Bytes(payload, length);
    FinishFrame(body.Length());
    return m_connected ? 1 : 0;
}

RHXu8 CChatProtocol::ChatKindOfChannel(RHXu32 channelBit)
{
    switch (channelBit)
    {
    case 1:
        return 12;
    case 2:
        return 5;
    case 4:
        return 3;
    case 8:
        return 14;
    case 32:
        return 16;
    case 64:
        return 7;
    case 128:
        return 10;
    default:
        return 0;
    }
}

void CChatProtocol::SendWhisper(const char* target, const char* text)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(0);
    writer.String(target, kNameSize);
    writer.String(text, 110);
    SendEnvelope(ChatCategoryChat, 0, writer.Data(), writer.Length());
}

void CChatProtocol::SendChatLine(RHXu32 channelBit, RHXu32 scopeId, const char* text, RHXu32 value)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(scopeId);
    writer.String(m_ownName, kNameSize);
    writer.String(text, 110);
    writer.U32(value);
    SendEnvelope(ChatCategoryChat, ChatKindOfChannel(channelBit), writer.Data(), writer.Length());
}

void CChatProtocol::SendGMHelp(const char* text)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.String(m_ownName, kNameSize);
    writer.String(text, 200);
    SendEnvelope(ChatCategoryChat, 20, writer.Data(), writer.Length());
}

void CChatProtocol::SendNextStoredMessage()
{
    SendEnvelope(ChatCategoryStored, 0, nullptr, 0);
}

void CChatProtocol::SendStoredMessageDone(RHXu32 messageId)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(messageId);
    SendEnvelope(ChatCategoryStored, 2, writer.Data(), writer.Length());
}

void CChatProtocol::SendAddListEntry(const char* name, RHXu32 groupId, RHXu8 listKind)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(0);
    writer.String(name, kNameSize);
    writer.U32(groupId);
    writer.U8(listKind);
    SendEnvelope(ChatCategoryFriend, 0, writer.Data(), writer.Length());
}

void CChatProtocol::SendFriendRequestAnswer(RHXu32 requestId, bool accepted, RHXu32 value, RHXu8 first,
                                            RHXu8 second)
{
    SendFriendRequestAnswerCode(requestId, accepted ? 46 : 42, value, first, second);
}

void CChatProtocol::SendFriendRequestAnswerCode(RHXu32 requestId, RHXu8 code, RHXu32 value, RHXu8 first,
                                                RHXu8 second)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(requestId);
    writer.U8(code);
    writer.U32(value);
    writer.U8(first);
    writer.U8(second);
    SendEnvelope(ChatCategoryFriend, 3, writer.Data(), writer.Length());
}

void CChatProtocol::SendRemoveListEntry(RHXu32 entryId, RHXu8 listKind)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(entryId);
    writer.U8(listKind);
    SendEnvelope(ChatCategoryFriend, 5, writer.Data(), writer.Length());
}

void CChatProtocol::SendMoveListEntry(RHXu32 entryId, RHXu32 groupId)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(entryId);
    writer.U32(groupId);
    SendEnvelope(ChatCategoryFriend, 13, writer.Data(), writer.Length());
}

void CChatProtocol::SendFriendDetailsRequest(RHXu32 entryId)
{
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(entryId);
    SendEnvelope(ChatCategoryFriendList, 0, writer.Data(), writer.Length());
}

void CChatProtocol::SendFriendListRequest()
{
    SendEnvelope(ChatCategoryFriendList, 2, nullptr, 0);
}

void CChatProtocol::SendGroupListRequest()
{
    SendEnvelope(ChatCategoryFriendList, 5, nullptr, 0);
}

void CChatProtocol::SendFriendSwitch(RHXu8 value)
{
    SendEnvelope(ChatCategoryOption, 0, &value, 1);
}

void CChatProtocol::SendChatOptionsRequest()
{
    SendEnvelope(ChatCategoryOption, 2, nullptr, 0);
}

void CChatProtocol::SendChatStart()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    // The map id is the number after the map name's first three characters ("map12" gives 12).
    const char* mapName = host.GetCurrentMapName();
    const RHXu32 mapId =
        mapName && std::strlen(mapName) > 3 ? static_cast<RHXu32>(std::strtoul(mapName + 3, nullptr, 10)) : 0;
    PayloadBuffer payload;
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(host.GetPlayerId());
    writer.U16(static_cast<RHXu16>(host.GetPlayerLevel()));
    writer.U32(mapId);
    SendEnvelope(ChatCategoryLogin, 0, writer.Data(), writer.Length());
}

void CChatProtocol::ComputeTicketProof(RHXu8* proof) const
{
    RHXu8 input[kTicketKeySize + kBannerLength + 1];
    std::memcpy(input, m_chatTicketKey, kTicketKeySize);
    std::memcpy(input + kTicketKeySize, GetBanner(), kBannerLength);
    input[kTicketKeySize + kBannerLength] = 0;
    std::memcpy(proof, GetMD5(reinterpret_cast<const char*>(input), sizeof(input)), MD5::kDigestSize);
}

void CChatProtocol::ChatLogin()
{
    CChatGameplayHost& host = GetChatGameplayHost();
    if (!host.HasLocalPlayer())
        return;
    PayloadBuffer payload;
    {
        CBodyWriter writer(payload.data(), payload.size());
        writer.U32(host.GetPlayerLegionId());
        writer.String(host.GetPlayerName(), 100);
        writer.U8(kChatLoginClosingByte);
        SendEnvelope(ChatCategoryLogin, 4, writer.Data(), writer.Length());
    }
    RHXu8 proof[MD5::kDigestSize];
    ComputeTicketProof(proof);
    CBodyWriter writer(payload.data(), payload.size());
    writer.U32(static_cast<RHXu32>(m_chatTicketNumber));
    writer.Bytes(proof, sizeof(proof));
    writer.Bytes(m_upperPasswordDigest, sizeof(m_upperPasswordDigest));
    writer.U8(kChatLoginClosingByte);
    SendEnvelope(ChatCategoryLogin, 2, writer.Data(), writer.Length());
}

void CChatProtocol::SendMessageShortcut(RHXi32 index)
{
    CChatGameplayHost& host = GetChatGameplayHost();
    if (!host.HasLocalPlayer())
        return;
    const auto shortcut = m_shortcuts.find(index);
    if (shortcut == m_shortcuts.end())
        return;
    const RHXu32 now = GetGameTimeMs();
    if (m_shortcutSent && now - m_lastShortcutTime < kShortcutIntervalMs)
    {
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->AddNoticeToChat("Too fast to send this message!");
        return;
    }
    if (!shortcut->second.empty())
        host.SendShortcutMessage(shortcut->second.c_str());
    m_lastShortcutTime = now;
    m_shortcutSent = true;
}
