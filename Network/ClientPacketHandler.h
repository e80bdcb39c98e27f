// ClientPacketHandler: the client's connectionless messages with the map server, the connect
// handshake that makes the game connection, and the drop notice.
#pragma once

#include "Common/Types.h"
#include "Network/PacketHandler.h"
#include "Platform/GameEvent.h"

// The handshake's one global state. The client asks (21) and waits for the server id (22), then
// sends its credentials (23) and waits for the acceptance (24); every answer must come from the
// map server's address, in the waiting state, with this attempt's sequence (and, for 24, the
// server id), so a late answer to an earlier attempt changes nothing.
struct MapServerConnectState
{
    enum : RHXi32
    {
        kIdle = 0,
        kAsking = 1,     // 21 sent, waiting for 22
        kConnecting = 2, // 23 sent, waiting for 24
    };
    RHXi32 state = kIdle;
    NetAddress address{};
    // The game time (ms) when the attempt started; names the attempt.
    RHXu32 clientSequence = 0;
    RHXu32 serverId = 0;
    // Messages 21 or 23 sent in the current state.
    RHXu32 sendCount = 0;
    RHXu32 lastSendTime = 0;
    // Extra connect arguments: the client always sends none.
    RHXu32 argumentCount = 0;
};

// Registered as the network layer's packet handler by InitNetwork (when no other handler is) and
// freed by ShutdownNetwork; the handshake state outlives it. Main thread only.
class ClientPacketHandler : public PacketHandler
{
  public:
    // Message types of the connectionless family.
    static constexpr RHXu8 kAsk = 21;
    static constexpr RHXu8 kAskAnswer = 22;
    static constexpr RHXu8 kConnect = 23;
    static constexpr RHXu8 kConnectAnswer = 24;
    static constexpr RHXu8 kDisconnect = 25;
    static constexpr RHXu8 kAvoidMapLock = 132;
    // The byte after the type of 21 and 132, and the fixed word of 21.
    static constexpr RHXu8 kClientMark = 6;
    static constexpr RHXu32 kAskWord = 0xFFFFFFFFu;
    // Status codes of the answers (rows of the service message table).
    static constexpr RHXu8 kAskAccepted = 17;
    static constexpr RHXu8 kConnectAccepted = 18;
    // An unanswered message is sent again after this much game time, at most kMaxSends times.
    static constexpr RHXu32 kRetryIntervalMs = 2500;
    static constexpr RHXu32 kMaxSends = 5;
    // Texts of connect arguments and account names travel with at most this many characters.
    static constexpr RHXi32 kMaxTextLength = 255;

    // Reads the type byte: 22, 24 and 25 are handled, anything else (or a datagram too short to
    // hold its fields) is dropped silently.
    void HandleConnectMessage(const NetAddress& address, CPacketStream* stream) override;
    // Kind 6 only: type 21 or 23 is sent to the map server; anything else does nothing.
    void SendConnectMessage(RHXu8 kind, RHXu8 type) override;

    // The start (the gameplay state's ConnectToMapServer): with a server list and an address text
    // "a.b.c.d:port" (a host name is refused: the main thread never waits for a name lookup), the
    // host part goes to the ping thread and a new attempt starts (asking, sequence = game time, no
    // arguments) whatever the state was, with message 21 sent. False, changing nothing, otherwise.
    static bool ConnectToMapServer(const char* addressText);
    // The retries, from the network time step: a message unanswered for more than 2500 ms is sent
    // again while fewer than 5 have gone; after the fifth the attempt ends with
    // "FailedToConnectZoneServer".
    static void CheckConnectTimeout(RHXu32 now);
    // Message 132 (2, 132, 6) to the map server; false when no map server address is known.
    static bool SendAvoidMapLock();

    // The bytes of the client's messages, from the start of the stream.
    static void WriteAsk(CPacketStream& stream, RHXu32 clientSequence);
    static void WriteConnect(CPacketStream& stream, RHXu32 serverId, RHXu32 clientSequence, RHXu32 loginFirst,
                             RHXu32 loginSecond, RHXu32 characterId, const char* accountName, RHXu32 argumentCount,
                             const char* const* arguments);
    static void WriteAvoidMapLock(CPacketStream& stream);

    static const MapServerConnectState& GetConnectState();

  private:
    void HandleAskAnswer(const NetAddress& address, CPacketStream* stream);
    void HandleConnectAnswer(const NetAddress& address, CPacketStream* stream);
    void HandleDropped(const NetAddress& address, CPacketStream* stream);
};

// Empties the handshake state (idle, no address, no sequence): the load step runs it before the
// start-up script.
void ResetConnectState();
