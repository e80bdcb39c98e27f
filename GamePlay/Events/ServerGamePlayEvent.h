// CServerGamePlayEvent: the map server's generic notice to the client.
#pragma once

#include <cstdarg>
#include <memory>

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CMessageReader;
class CNetConn;

// An 8-bit info type saying what happened, and a small bag of arguments: unsigned 16-bit numbers
// (the short list), 32-bit numbers (the int list), two lists of short texts and one byte blob.
// Server to client; it answers most requests and carries unsolicited news. Process hands it to
// the handler of its info type (CServerNoticeDispatcher), which reads the blob through a bounded
// CMessageReader.
//
// Wire form: info type (8 bits); short count (4) and the values (16 each); int count (4) and the
// values (32 each); text count (3) and the texts in the stream's string form; second text count
// (3) and those texts; data length (13) and that many raw bytes. So at most 15 numbers and 7 texts
// per list and 8191 data bytes travel: the setters cut longer lists to that (with a debug
// assertion) rather than send a count the peer would misread.
class CServerGamePlayEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(CServerGamePlayEvent);

  public:
    static constexpr RHXi32 kInfoTypeBits = 8;
    static constexpr RHXi32 kValueCountBits = 4;
    static constexpr RHXi32 kTextCountBits = 3;
    static constexpr RHXi32 kDataLengthBits = 13;
    static constexpr RHXi32 kMaxValues = 16;
    static constexpr RHXi32 kMaxTexts = 8;
    static constexpr RHXi32 kMaxSentValues = (1 << kValueCountBits) - 1;
    static constexpr RHXi32 kMaxSentTexts = (1 << kTextCountBits) - 1;
    static constexpr RHXi32 kMaxData = (1 << kDataLengthBits) - 1;
    // A text holds at most 255 bytes; its slot keeps one more, always zero, so that every slot
    // reads as a terminated text.
    static constexpr RHXi32 kTextLength = 255;

    CServerGamePlayEvent() : CServerGamePlayEvent(0) {}
    explicit CServerGamePlayEvent(RHXu32 infoType);
    ~CServerGamePlayEvent() override;

    // Each replaces its whole list: count values follow, each a 32-bit integer (texts as
    // zero-terminated pointers, a null one the empty text). A count beyond what the wire carries
    // (15, 7) is cut to it; a count below 1 empties the list.
    void SetShortArgs(RHXi32 count, ...);
    void SetIntArgs(RHXi32 count, ...);
    void SetStringArgs(RHXi32 count, ...);
    void SetStringArgs2(RHXi32 count, ...);
    void SetShortArgArray(const RHXi32* values, RHXi32 count);
    void SetStringArgArray(const char* const* texts, RHXi32 count);
    // Copies length bytes (cut to 8191; below 1 empties the blob) into the blob, whose buffer is
    // made on first use.
    void SetData(RHXi32 length, const void* bytes);
    // The blob and its length; null and 0 while the notice has none.
    const RHXu8* GetData(RHXi32& length) const;

    RHXu32 GetInfoType() const { return m_infoType; }
    RHXi32 GetShortCount() const { return m_shortCount; }
    RHXi32 GetIntCount() const { return m_intCount; }
    RHXi32 GetStringCount() const { return m_stringCount; }
    RHXi32 GetStringCount2() const { return m_stringCount2; }
    // Entry i of a list; an index outside the list gives 0 or the empty text.
    RHXi32 GetShortArg(RHXi32 i) const { return IsIndex(i, kMaxValues) ? m_shortArgs[i] : 0; }
    RHXi32 GetIntArg(RHXi32 i) const { return IsIndex(i, kMaxValues) ? m_intArgs[i] : 0; }
    const char* GetString(RHXi32 i) const { return IsIndex(i, kMaxTexts) ? m_strings[i] : ""; }
    const char* GetString2(RHXi32 i) const { return IsIndex(i, kMaxTexts) ? m_strings2[i] : ""; }

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // A notice that runs past the end of the packet makes the packet bad: its zeros would reach
    // the handlers as real values.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Hands the notice to the handler of its info type (see CServerNoticeDispatcher).
    void Process(CNetConn* connection) override;

  private:
    using TextSlot = char[kTextLength + 1];

    static bool IsIndex(RHXi32 i, RHXi32 size) { return i >= 0 && i < size; }
    static RHXi32 TakeTexts(va_list args, RHXi32 count, TextSlot* slots);
    static void CopyText(TextSlot& slot, const char* text);
    static void PackTexts(CPacketStream* stream, const TextSlot* slots, RHXi32 count);
    static RHXi32 UnpackTexts(CPacketStream* stream, TextSlot* slots);

    RHXu32 m_infoType;
    RHXi32 m_shortCount = 0;
    RHXi32 m_shortArgs[kMaxValues] = {};
    RHXi32 m_intCount = 0;
    RHXi32 m_intArgs[kMaxValues] = {};
    // Only the texts up to their terminators are ever read: the constructor empties each slot
    // and the setters and Unpack copy a text and its terminator, never clearing the whole slot.
    RHXi32 m_stringCount = 0;
    TextSlot m_strings[kMaxTexts];
    RHXi32 m_stringCount2 = 0;
    TextSlot m_strings2[kMaxTexts];
    RHXi32 m_dataLength = 0;
    std::unique_ptr<RHXu8[]> m_data;
};
