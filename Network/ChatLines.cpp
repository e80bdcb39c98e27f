// CChatProtocol's chat lines: sending by channel with the throttles, whispers and the whisper
// prefix, the emote forms, the item-tag marking for the word filter, and the received lines.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Common/StringUtil.h"
#include "Network/ChatEmoteTable.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

RHXu32 ChatWhisperMode = 0;

namespace
{
constexpr RHXu32 kBitAround = 1;
constexpr RHXu32 kBitMap = 2;
constexpr RHXu32 kBitTeam = 4;
constexpr RHXu32 kBitTrade = 32;
constexpr RHXu32 kBitLegion = 64;
constexpr RHXu32 kBitWorld = 128;
constexpr RHXu32 kWhisperMode = 16;
constexpr std::size_t kMaxWhisperName = 19;
// Texts built from received lines stay within the text buffer.
constexpr std::size_t kMaxOutput = CChatProtocol::kTextBufferSize - 1;
// The item tag: "{i^", a flag byte, three id bytes, ..., "*" at 27, the count byte at 28.
constexpr std::size_t kTagStarOffset = 27;
constexpr std::size_t kTagCountOffset = 28;
constexpr std::size_t kTagAttributeFlags = 29;

CChatGameplayHost& Host()
{
    return GetChatGameplayHost();
}

void Notice(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

// The text cut to its first max bytes at a character boundary.
std::string Cut(const std::string& text, std::size_t max)
{
    return text.substr(0, GbkCutLength(text.c_str(), max));
}

// Every "from" in text replaced by "to", searching on after what was inserted; bounded.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size())
        out.append(text, at, found - at).append(to);
    out.append(text, at, std::string::npos);
    return Cut(out, kMaxOutput);
}

std::string TrimSpaces(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool IsOwnName(const char* name, const char* own)
{
    return name && own && *own && strcasecmp(name, own) == 0;
}

int PopCount25(RHXu32 value)
{
    return __builtin_popcount(value & 0x1FFFFFFu);
}
} // namespace

bool CChatProtocol::IsSocketConnected() const
{
    return m_owner && m_owner->GetState() == TcpStateConnected;
}

// ---- Whispers ----

RHXi32 CChatProtocol::SplitWhisperLine(const char* line, std::string& name, std::string& text)
{
    const std::size_t length = line ? std::strlen(line) : 0;
    if (length < kLineHeadLength + 4 || std::strncmp(line + kLineHeadLength, "/5 ", 3) != 0)
        return -1;
    const char* nameStart = line + kLineHeadLength + 3;
    const char* space = std::strchr(nameStart, ' ');
    if (!space)
        return -1;
    name.assign(nameStart, space);
    text.assign(line, kLineHeadLength);
    text.append(space);
    return static_cast<RHXi32>(space - line + 1);
}

bool CChatProtocol::SetWhisperTarget(const char* name)
{
    if (IsOwnName(name, m_ownName))
    {
        m_whisperTarget.clear();
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage("You can not whisper to yourself.", 2, 0);
        return false;
    }
    m_whisperTarget = name ? name : "";
    ChatWhisperMode = kWhisperMode;
    return true;
}

void CChatProtocol::SetWindowPartner(const char* name)
{
    m_whisperPartner = IsOwnName(name, m_ownName) || !name ? "" : name;
}

void CChatProtocol::SetSelectedBuddy(const char* name)
{
    m_selectedBuddy = IsOwnName(name, m_ownName) || !name ? "" : name;
}

void CChatProtocol::ReplyToLastWhisper()
{
    if (!Host().HasLocalPlayer() || m_lastWhisperer.empty())
        return;
    const std::string whisperer = m_lastWhisperer;
    if (!SetWhisperTarget(whisperer.c_str()))
        return;
    Con::setBoolVariable("$isreplaymiliao", false);
    Con::callFunction(2, "OnUpdata2", whisperer.c_str());
}

// ---- Sending ----

void CChatProtocol::SendChatLine(const char* line, RHXi32 type)
{
    if (!Host().HasLocalPlayer() || !line || !*line)
        return;
    const std::string cut = Cut(line, kMaxLineLength);
    if (ParseChatCommand(cut.c_str()))
        return;
    SendLine(cut, type, false);
}

void CChatProtocol::SendActionLine(const char* line, RHXi32 type)
{
    if (!Host().HasLocalPlayer() || !line || !*line)
        return;
    SendLine(Cut(line, kMaxLineLength), type, true);
}

void CChatProtocol::SendLine(std::string line, RHXi32 type, bool action)
{
    if (!IsSocketConnected())
        return;
    bool filter = true;
    std::string name, rest;
    if (SplitWhisperLine(line.c_str(), name, rest) >= 0)
    {
        // The typed part "/5 name " with nothing after the space sends nothing.
        if (rest.size() <= kLineHeadLength + 1)
            return;
        name = TrimSpaces(name);
        if (name.size() > kMaxWhisperName)
            filter = false;
        else if (IsOwnName(name.c_str(), m_ownName))
        {
            Notice("You can not whisper to yourself.");
            return;
        }
        else if (!name.empty())
        {
            SendWhisper(name.c_str(), rest.c_str());
            return;
        }
    }
    else if (line.compare(kLineHeadLength, 3, "/5 ") == 0)
        return; // "/5 name" without a text after the name sends nothing
    if (filter)
    {
        std::vector<RHXi32> starts, lengths;
        MarkItemTags(line.c_str(), starts, lengths);
        char buffer[kTextBufferSize];
        GbkCopy(buffer, sizeof(buffer), line.c_str());
        if (Host().FilterText(buffer, starts.data(), lengths.data(), static_cast<RHXi32>(starts.size())))
            line = buffer;
    }
    const char* selected = Host().GetSelectedObjectName();
    if (!selected)
        selected = "";
    const char* text = line.c_str();
    const bool teamOk = Host().IsInTeam() && Host().GetTeamId() != -1;
    const RHXu32 legion = Host().GetPlayerLegionId();
    switch (type)
    {
    case 1:
        if (teamOk)
            SendChatLine(kBitTeam, static_cast<RHXu32>(Host().GetTeamId()), text, 1);
        return;
    case 3:
        if (legion != 0 && Host().HasLegionFlag())
            SendChatLine(kBitLegion, legion, text, 3);
        return;
    case 0:
        break;
    default:
        return;
    }
    if (action)
    {
        PostGameplayRequest(kShoutRequest, {0}, {}, {text, selected});
        return;
    }
    const RHXu32 now = GetGameTimeMs();
    switch (m_currentChannel)
    {
    case kBitAround:
        PostGameplayRequest(kShoutRequest, {0}, {}, {text, selected});
        break;
    case kBitMap:
        if (m_lastMapChatTime != 0 && now - m_lastMapChatTime < kChannelThrottleMs)
        {
            Notice("Too fast to send this message!");
            return;
        }
        SendChatLine(kBitMap, CurrentMapId(), text, static_cast<RHXu32>(m_mapChannelNumber));
        m_lastMapChatTime = now ? now : 1;
        break;
    case kBitTeam:
        if (Host().IsInTeam())
            SendChatLine(kBitTeam, static_cast<RHXu32>(Host().GetTeamId()), text, 0);
        break;
    case kBitTrade:
        if (!m_tradeShoutAllowed)
            return;
        if (m_lastTradeShoutTime != 0 && now - m_lastTradeShoutTime < kChannelThrottleMs)
        {
            Notice("Too fast to send this message!");
            return;
        }
        PostWorldLine(3, text, selected);
        m_lastTradeShoutTime = now ? now : 1;
        break;
    case kBitLegion:
        if (legion == 0)
            return;
        if (Host().HasLegionFlag())
            SendChatLine(kBitLegion, legion, text, 0);
        else
            Notice("Cann't send message!");
        break;
    case kBitWorld:
        PostWorldLine(m_worldSubMode == 1 ? 2 : 1, text, selected);
        break;
    default:
        break;
    }
}

void CChatProtocol::PostWorldLine(RHXi32 mode, const char* line, const char* selected)
{
    if (!m_connected)
        return;
    PostGameplayRequest(kWorldRequest, {}, {mode, m_chatTicketNumber}, {line, selected});
}

void CChatProtocol::SendWhisperLine(const char* line)
{
    SetCurrentChannel(GetCurrentChannel());
    if (ChatWhisperMode != kWhisperMode)
    {
        SendChatLine(line, 0);
        return;
    }
    if (m_whisperTarget.empty() || !line || !*line)
        return;
    if (IsOwnName(m_whisperTarget.c_str(), m_ownName))
    {
        Notice("You can not whisper to yourself.");
        return;
    }
    SendWhisper(m_whisperTarget.c_str(), Cut(line, kMaxLineLength).c_str());
    ChatWhisperMode = m_currentChannel;
}

// ---- Emotes ----

bool CChatProtocol::ApplyEmoteMarkup(const char* actor, const char* target, std::string& typed)
{
    if (typed.compare(0, 4, "/em ") != 0)
        return false;
    typed = ReplaceAll(typed.substr(4), "%s", actor ? actor : "");
    typed = ReplaceAll(typed, "%t", target ? target : "");
    return true;
}

bool CChatProtocol::ApplyEmote(const char* actor, const char* target, const char* text, std::string& output)
{
    const std::string whole = text ? text : "";
    output = whole;
    if (whole.size() < kLineHeadLength)
        return false;
    const std::string head = whole.substr(0, kLineHeadLength);
    std::string typed = whole.substr(kLineHeadLength);
    if (ApplyEmoteMarkup(actor, target, typed))
    {
        output = Cut(head + typed, kMaxOutput);
        return true;
    }
    if (typed.empty() || typed[0] != '/')
        return false;
    const std::size_t space = typed.find(' ');
    if (space != std::string::npos && space + 1 < typed.size())
        return false;
    const std::string word = typed.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    const ChatEmoteEntry* emote = FindChatEmote(word);
    if (!emote)
    {
        output = head + "/" + word + " ";
        return false;
    }
    const bool hasTarget = target && *target;
    std::string form = ReplaceAll(hasTarget ? emote->withTarget : emote->withoutTarget, "#", hasTarget ? target : "");
    form = ReplaceAll(form, "*", actor ? actor : "");
    output = Cut(head + form, kMaxOutput);
    return true;
}

// ---- Item tags ----

void CChatProtocol::MarkItemTags(const char* text, std::vector<RHXi32>& starts, std::vector<RHXi32>& lengths)
{
    starts.clear();
    lengths.clear();
    if (!text)
        return;
    const auto* bytes = reinterpret_cast<const RHXu8*>(text);
    const std::size_t size = std::strlen(text);
    std::size_t at = 0;
    while (at < size)
    {
        const char* brace = static_cast<const char*>(std::memchr(text + at, '{', size - at));
        if (!brace)
            break;
        const std::size_t start = static_cast<std::size_t>(brace - text);
        at = start + 1;
        const RHXu8* tag = bytes + start;
        const std::size_t left = size - start;
        if (left <= kTagAttributeFlags || (tag[1] | 0x20) != 'i' || tag[2] != '^' || tag[kTagStarOffset] != '*')
            continue;
        const std::size_t count = tag[kTagCountOffset];
        // The closing brace and the whole tag lie inside the text.
        if (kTagCountOffset + count >= left || tag[kTagCountOffset + count] != '}')
            continue;
        const RHXu8 flags = tag[3];
        const RHXu32 itemId = ((flags & 4) ? static_cast<RHXu32>(tag[4]) << 16 : 0) |
                              ((flags & 2) ? static_cast<RHXu32>(tag[5]) << 8 : 0) | ((flags & 1) ? tag[6] : 0u);
        std::size_t length = 30;
        if (count != 1)
        {
            const RHXu8 attributeFlags = tag[kTagAttributeFlags];
            std::size_t attributeBytes = 0;
            RHXu32 value = 0;
            for (const RHXu8 bit : {0x10, 8, 4, 2, 1})
            {
                if (!(attributeFlags & bit))
                    continue;
                const std::size_t offset = kTagAttributeFlags + 1 + attributeBytes;
                if (offset >= left)
                    break;
                value = (value << 8) | tag[offset];
                ++attributeBytes;
            }
            length = 31 + attributeBytes + static_cast<std::size_t>(PopCount25(value));
        }
        // The computed length must end exactly at the closing brace.
        if (length != count + 29 || length > left)
            continue;
        if (!Host().IsKnownItem(itemId))
            continue;
        starts.push_back(static_cast<RHXi32>(start));
        lengths.push_back(static_cast<RHXi32>(length));
        at = start + length;
    }
}

// ---- Received lines ----

bool CChatProtocol::ParseChatText(const char* text, const char* second, const char* sender, std::string& shown)
{
    std::vector<char> buffer(kTextBufferSize, '\0');
    GbkCopy(buffer.data(), buffer.size(), text ? text : "");
    std::vector<RHXi32> starts, lengths;
    MarkItemTags(buffer.data(), starts, lengths);
    Host().FilterText(buffer.data(), starts.data(), lengths.data(), static_cast<RHXi32>(starts.size()));
    return ApplyEmote(sender, second, buffer.data(), shown);
}

void CChatProtocol::HandleChatLine(const ChatEnvelope& envelope)
{
    CMessageReader reader(envelope.payload, envelope.payload + envelope.length);
    CChatGameplayHost& host = Host();
    const RHXu8 kind = envelope.kind;
    char sender[kNameSize] = {}, second[kNameSize] = {};
    RHXu32 ignored = 0, noticeFlag = 0;
    RHXu8 mode = 0;
    char* text = m_textBuffer;
    text[0] = '\0';
    switch (kind)
    {
    case 1:
    case 2:
        reader.ReadU32(ignored);
        reader.ReadString(sender, kNameSize);
        reader.ReadString(second, kNameSize);
        reader.ReadString(text, kTextBufferSize);
        break;
    case 4:
    case 8:
        reader.ReadString(sender, kNameSize);
        reader.ReadString(second, kNameSize);
        reader.ReadString(text, kTextBufferSize);
        reader.ReadU32(noticeFlag);
        break;
    case 6:
    case 17:
        reader.ReadString(sender, kNameSize);
        reader.ReadString(second, kNameSize);
        reader.ReadString(text, kTextBufferSize);
        break;
    case 11:
        reader.ReadU8(mode);
        reader.ReadString(sender, kNameSize);
        reader.ReadString(second, kNameSize);
        reader.ReadString(text, kTextBufferSize);
        break;
    case 18:
        reader.ReadU32(ignored);
        reader.ReadString(sender, kNameSize);
        reader.ReadString(text, kTextBufferSize);
        break;
    default:
        return;
    }
    if (reader.Failed())
        return;
    const bool player = host.HasLocalPlayer();
    const bool chatOn = player && host.GetChatSwitch();
    if ((kind == 1 || kind == 2) && !(chatOn && host.GetWhisperSwitch()))
        return;
    if ((kind == 6 || kind == 8 || kind == 11 || kind == 17) && !chatOn)
        return;
    if ((kind == 4 || kind == 8) && noticeFlag != 0)
    {
        Notice(text);
        return;
    }
    if (kind == 4 && !chatOn)
        return;
    if (kind == 1 || kind == 18)
        m_lastWhisperer = sender;
    const char* actor = sender;
    const char* target = second;
    if (kind == 1 || kind == 18)
        target = m_ownName;
    else if (kind == 2)
        actor = m_ownName;
    std::string shown;
    const bool emote = ParseChatText(text, target, actor, shown);
    if ((kind == 1 || kind == 18) && !m_whisperPartner.empty() && m_whisperPartner == sender)
        return;
    if (kind == 2 && !m_whisperPartner.empty() && m_whisperPartner == sender)
        return;
    const char* channel = "5";
    switch (kind)
    {
    case 4:
        channel = "3";
        break;
    case 6:
        channel = "2";
        break;
    case 8:
        channel = "7";
        break;
    case 11:
        channel = mode == 2 ? "9" : "8";
        break;
    case 17:
        channel = "6";
        break;
    default:
        break;
    }
    if (emote)
        channel = "11";
    const char* name1 = sender;
    const char* name2 = "Everybody";
    if (kind == 1 || kind == 18)
        name2 = "";
    else if (kind == 2)
    {
        name1 = "";
        name2 = second;
    }
    Con::callFunction(6, "AddChatMessage", channel, name1, name2, shown.c_str(), "");
}
