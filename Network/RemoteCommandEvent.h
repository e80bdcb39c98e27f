// RemoteCommandEvent: a script on one side calls a "clientCmd"/"serverCmd" function on the other.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Both ways, guaranteed ordered. The first argument is the command, always a tagged string
// ("\1" and the decimal id). Wire: the count in 5 bits, then each argument as a 2-bit form:
// 0 empty, 1 text (at most 255 characters), 2 tagged string (12-bit id), 3 integer (sign flag,
// then flag + 7 bits below 128, flag + 15 bits below 32768, else 31 bits).
class RemoteCommandEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(RemoteCommandEvent);

  public:
    static constexpr RHXi32 kMaxArgs = 20;
    static constexpr RHXi32 kCountBits = 5;
    static constexpr RHXi32 kArgSize = 1024;
    enum Form : RHXu32
    {
        FormEmpty = 0,
        FormText = 1,
        FormTag = 2,
        FormInteger = 3,
    };

    RemoteCommandEvent() = default;
    // Copies the arguments (at most kMaxArgs); each tagged one's id gets an extra reference.
    RemoteCommandEvent(RHXi32 argc, const char* const* argv);
    ~RemoteCommandEvent() override;

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // A count above kMaxArgs declares the packet bad.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Expands the tagged arguments and calls "clientCmd<name>" (from the server connection) or
    // "serverCmd<name>" with the connection's id first (from any other). A name with anything but
    // letters, digits and underscore is refused with a console error.
    void Process(CNetConn* connection) override;

    // Sends a command on the connection: false, with "Remote Command Error - command must be a
    // tag.", when argv[0] is not tagged. Trailing empty arguments are dropped; every tagged
    // argument's net string goes out first (CNetConn::CheckString).
    static bool Send(CNetConn* connection, RHXi32 argc, const char* const* argv);
    // The form an argument travels in; an integer's value goes to value. A text is an integer
    // when it starts with "-" or a digit, reads back exactly with "%d" and its magnitude is
    // below 2^31.
    static Form FormOf(const char* text, RHXi32& value);
    // Letters, digits and underscore only, and not empty.
    static bool IsCommandName(const char* name);

    RHXi32 GetArgCount() const { return m_argc; }
    const char* GetArg(RHXi32 index) const { return m_argv[index] ? m_argv[index] : ""; }

  private:
    RHXi32 m_argc = 0;
    char* m_argv[kMaxArgs] = {};
    RHXu32 m_tags[kMaxArgs] = {};
};
