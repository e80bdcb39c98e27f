// CServerGamePlayEvent: the argument setters, the wire form, the dispatch, and the two script
// functions that build notices.
#include "GamePlay/Events/ServerGamePlayEvent.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "GamePlay/Events/EventArguments.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Objects/ObjectRegistry.h"

IMPLEMENT_NET_EVENT(CServerGamePlayEvent, kEventDirectionServerToClient);

CServerGamePlayEvent::CServerGamePlayEvent(RHXu32 infoType) : m_infoType(infoType)
{
    for (RHXi32 i = 0; i < kMaxTexts; ++i)
    {
        m_strings[i][0] = '\0';
        m_strings2[i][0] = '\0';
    }
}

CServerGamePlayEvent::~CServerGamePlayEvent() = default;

void CServerGamePlayEvent::CopyText(TextSlot& slot, const char* text)
{
    const std::size_t length = text ? strnlen(text, kTextLength) : 0;
    if (length)
        std::memcpy(slot, text, length);
    slot[length] = '\0';
}

RHXi32 CServerGamePlayEvent::TakeTexts(va_list args, RHXi32 count, TextSlot* slots)
{
    count = EventArguments::CutCount(count, kMaxSentTexts);
    for (RHXi32 i = 0; i < count; ++i)
        CopyText(slots[i], va_arg(args, const char*));
    return count;
}

void CServerGamePlayEvent::SetShortArgs(RHXi32 count, ...)
{
    m_shortCount = EventArguments::CutCount(count, kMaxSentValues);
    va_list args;
    va_start(args, count);
    EventArguments::TakeInts(args, m_shortCount, m_shortArgs);
    va_end(args);
}

void CServerGamePlayEvent::SetIntArgs(RHXi32 count, ...)
{
    m_intCount = EventArguments::CutCount(count, kMaxSentValues);
    va_list args;
    va_start(args, count);
    EventArguments::TakeInts(args, m_intCount, m_intArgs);
    va_end(args);
}

void CServerGamePlayEvent::SetStringArgs(RHXi32 count, ...)
{
    va_list args;
    va_start(args, count);
    m_stringCount = TakeTexts(args, count, m_strings);
    va_end(args);
}

void CServerGamePlayEvent::SetStringArgs2(RHXi32 count, ...)
{
    va_list args;
    va_start(args, count);
    m_stringCount2 = TakeTexts(args, count, m_strings2);
    va_end(args);
}

void CServerGamePlayEvent::SetShortArgArray(const RHXi32* values, RHXi32 count)
{
    m_shortCount = EventArguments::CutCount(count, kMaxSentValues);
    for (RHXi32 i = 0; i < m_shortCount; ++i)
        m_shortArgs[i] = values ? values[i] : 0;
}

void CServerGamePlayEvent::SetStringArgArray(const char* const* texts, RHXi32 count)
{
    m_stringCount = EventArguments::CutCount(count, kMaxSentTexts);
    for (RHXi32 i = 0; i < m_stringCount; ++i)
        CopyText(m_strings[i], texts ? texts[i] : nullptr);
}

void CServerGamePlayEvent::SetData(RHXi32 length, const void* bytes)
{
    m_dataLength = EventArguments::CutCount(length, kMaxData);
    if (m_dataLength == 0)
        return;
    if (!m_data)
        m_data = std::make_unique_for_overwrite<RHXu8[]>(kMaxData);
    if (bytes)
        std::memcpy(m_data.get(), bytes, static_cast<std::size_t>(m_dataLength));
    else
        std::memset(m_data.get(), 0, static_cast<std::size_t>(m_dataLength));
}

const RHXu8* CServerGamePlayEvent::GetData(RHXi32& length) const
{
    length = m_data ? m_dataLength : 0;
    return m_data.get();
}

void CServerGamePlayEvent::PackTexts(CPacketStream* stream, const TextSlot* slots, RHXi32 count)
{
    stream->WriteInt(static_cast<RHXu32>(count), kTextCountBits);
    for (RHXi32 i = 0; i < count; ++i)
        stream->WriteString(slots[i], kTextLength);
}

void CServerGamePlayEvent::Pack(CNetConn*, CPacketStream* stream)
{
    stream->WriteInt(m_infoType, kInfoTypeBits);
    stream->WriteInt(static_cast<RHXu32>(m_shortCount), kValueCountBits);
    for (RHXi32 i = 0; i < m_shortCount; ++i)
        stream->WriteInt(static_cast<RHXu32>(m_shortArgs[i]) & 0xFFFF, 16);
    stream->WriteInt(static_cast<RHXu32>(m_intCount), kValueCountBits);
    for (RHXi32 i = 0; i < m_intCount; ++i)
        stream->WriteInt(static_cast<RHXu32>(m_intArgs[i]), 32);
    PackTexts(stream, m_strings, m_stringCount);
    PackTexts(stream, m_strings2, m_stringCount2);
    RHXi32 length = 0;
    const RHXu8* data = GetData(length);
    stream->WriteInt(static_cast<RHXu32>(length), kDataLengthBits);
    if (length > 0)
        stream->Write(static_cast<RHXu32>(length), data);
}

RHXi32 CServerGamePlayEvent::UnpackTexts(CPacketStream* stream, TextSlot* slots)
{
    const RHXi32 count = static_cast<RHXi32>(stream->ReadInt(kTextCountBits));
    for (RHXi32 i = 0; i < count; ++i)
    {
        // The stream's reader fills at most 256 bytes, a text of 255 and its terminator: the slot's
        // size. A failed read gives the empty text.
        static_assert(sizeof(TextSlot) == CPacketStream::kStringBufferBytes);
        slots[i][0] = '\0';
        stream->ReadString(slots[i]);
        slots[i][kTextLength] = '\0';
    }
    return count;
}

void CServerGamePlayEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    m_infoType = stream->ReadInt(kInfoTypeBits);
    m_shortCount = static_cast<RHXi32>(stream->ReadInt(kValueCountBits));
    for (RHXi32 i = 0; i < m_shortCount; ++i)
        m_shortArgs[i] = static_cast<RHXi32>(stream->ReadInt(16));
    m_intCount = static_cast<RHXi32>(stream->ReadInt(kValueCountBits));
    for (RHXi32 i = 0; i < m_intCount; ++i)
        m_intArgs[i] = static_cast<RHXi32>(stream->ReadInt(32));
    m_stringCount = UnpackTexts(stream, m_strings);
    m_stringCount2 = UnpackTexts(stream, m_strings2);
    m_dataLength = static_cast<RHXi32>(stream->ReadInt(kDataLengthBits));
    if (m_dataLength > 0 && !stream->GetError())
    {
        if (!m_data)
            m_data = std::make_unique_for_overwrite<RHXu8[]>(kMaxData);
        stream->Read(static_cast<RHXu32>(m_dataLength), m_data.get());
    }
    if (stream->GetError())
    {
        m_dataLength = 0;
        SetLastNetError("Invalid packet in CServerGamePlayEvent::Unpack()");
    }
}

void CServerGamePlayEvent::Process(CNetConn*)
{
    CServerNoticeDispatcher::Dispatch(*this);
}

namespace
{
CNetConn* NamedConnection(const char* id)
{
    return dynamic_cast<CNetConn*>(LookupObject(id));
}

// SendServerGamePlayEvent (%client, %info_type, %int_argc, %str_argc, numbers..., texts...): after
// the two counts come first the numbers, which fill the short list, then the texts, which fill
// the first string list. Each count is cut to the arguments actually passed after the counts
// (the numbers taken first, the texts from what is left) and to the 15 numbers and 7 texts a
// notice carries. Nothing is posted unless %client names a connection.
void SendServerGamePlayEventFn(CObjectBase*, RHXi32 argc, const char** argv)
{
    CNetConn* const connection = NamedConnection(argv[1]);
    if (!connection)
        return;
    auto* const notice = new CServerGamePlayEvent(static_cast<RHXu32>(std::atoi(argv[2])));
    constexpr RHXi32 kFirstValue = 5;
    const RHXi32 passed = argc - kFirstValue;
    const RHXi32 numbers =
        std::clamp(std::atoi(argv[3]), 0, std::min(passed, CServerGamePlayEvent::kMaxSentValues));
    const RHXi32 texts =
        std::clamp(std::atoi(argv[4]), 0, std::min(passed - numbers, CServerGamePlayEvent::kMaxSentTexts));
    RHXi32 values[CServerGamePlayEvent::kMaxSentValues] = {};
    for (RHXi32 i = 0; i < numbers; ++i)
        values[i] = std::atoi(argv[kFirstValue + i]);
    notice->SetShortArgArray(values, numbers);
    notice->SetStringArgArray(argv + kFirstValue + numbers, texts);
    connection->PostNetEvent(notice);
}

// SendSystemMessageFile (%client, %file_name): a notice of info type 1 with the file name as its
// one text.
void SendSystemMessageFileFn(CObjectBase*, RHXi32, const char** argv)
{
    CNetConn* const connection = NamedConnection(argv[1]);
    if (!connection)
        return;
    auto* const notice = new CServerGamePlayEvent(CServerNoticeDispatcher::kSystemMessageFile);
    notice->SetStringArgs(1, argv[2]);
    connection->PostNetEvent(notice);
}

CConsoleFunctionDecl gSendServerGamePlayEventDecl(
    nullptr, "SendServerGamePlayEvent", SendServerGamePlayEventFn,
    "SendServerGamePlayEvent(%client, %info_type, %int_argc, %str_argc {, {int_arg, ...}, {str_arg, ...}})", 5, 21);
CConsoleFunctionDecl gSendSystemMessageFileDecl(nullptr, "SendSystemMessageFile", SendSystemMessageFileFn,
                                                "SendSystemMessageFile(%client, %file_name)", 3, 3);
} // namespace
