// CClientGamePlayEvent: the one request event the client sends to the map server.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CNetConn;

// A request code with three argument lists: small numbers (sent as signed 16-bit), large numbers
// (signed 32-bit) and short texts (at most 255 bytes). Client to server only; the client never
// decodes one. Senders build it, fill the lists and post it (PostClientGamePlayEvent), after
// which the connection owns it.
class CClientGamePlayEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(CClientGamePlayEvent);

  public:
    static constexpr RHXi32 kMaxShortArgs = 64;
    static constexpr RHXi32 kMaxIntArgs = 64;
    static constexpr RHXi32 kMaxStringArgs = 8;
    static constexpr RHXi32 kStringSlot = 255;
    // The counts travel in 6, 6 and 3 bits.
    static constexpr RHXi32 kShortCountBits = 6;
    static constexpr RHXi32 kIntCountBits = 6;
    static constexpr RHXi32 kStringCountBits = 3;
    static constexpr RHXi32 kMaxSentShortArgs = (1 << kShortCountBits) - 1;
    static constexpr RHXi32 kMaxSentIntArgs = (1 << kIntCountBits) - 1;
    static constexpr RHXi32 kMaxSentStringArgs = (1 << kStringCountBits) - 1;

    explicit CClientGamePlayEvent(RHXu32 requestCode = 0);

    // Each replaces its whole list: count values follow, each a 32-bit integer (texts as
    // zero-terminated pointers). A count beyond what the wire carries (63, 63, 7) is cut to it,
    // with a debug assertion; a count below 1 empties the list.
    void SetShortArgs(RHXi32 count, ...);
    void SetIntArgs(RHXi32 count, ...);
    // Copies at most 255 bytes of each text (never reading further), zero-filling the slot.
    void SetStringArgs(RHXi32 count, ...);
    void SetShortArgArray(const RHXi32* values, RHXi32 count);
    void SetIntArgArray(const RHXi32* values, RHXi32 count);
    void SetStringArgArray(const char* const* texts, RHXi32 count);

    // The request code in 8 bits; the counts and values (see the class comment).
    void Pack(CNetConn* connection, CPacketStream* stream) override;

    RHXu32 GetRequestCode() const { return m_requestCode; }
    RHXi32 GetShortCount() const { return m_shortCount; }
    RHXi32 GetIntCount() const { return m_intCount; }
    RHXi32 GetStringCount() const { return m_stringCount; }
    RHXi32 GetShortArg(RHXi32 i) const { return m_shortArgs[i]; }
    RHXi32 GetIntArg(RHXi32 i) const { return m_intArgs[i]; }
    // Slot i, not terminated when it holds 255 bytes.
    const char* GetStringSlot(RHXi32 i) const { return m_stringArgs[i]; }

  private:
    RHXu32 m_requestCode;
    RHXi32 m_shortCount = 0;
    RHXi32 m_shortArgs[kMaxShortArgs] = {};
    RHXi32 m_intCount = 0;
    RHXi32 m_intArgs[kMaxIntArgs] = {};
    RHXi32 m_stringCount = 0;
    char m_stringArgs[kMaxStringArgs][kStringSlot] = {};
};

// Posts the request on the connection, which takes it over: without a connection (or on one
// that refuses events) the event is deleted and false returned.
bool PostClientGamePlayEvent(CNetConn* connection, CClientGamePlayEvent* event);
// The same on the server connection as a game connection (GetServerGameConn).
bool PostClientGamePlayEvent(CClientGamePlayEvent* event);
