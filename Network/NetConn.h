// CNetConn: a connection to one peer over the game socket (or paired in memory with a local
// one): send pacing and rates, per-packet notices, round-trip time, keep-alive pings and
// time-outs, simulated loss and delay, and the address table that finds a connection by address.
#pragma once

#include <memory>
#include <vector>

#include "Common/BlockPool.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Network/ConnProtocol.h"
#include "Platform/GameEvent.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/GroupBase.h"

class CNetObject;
class CNetworkEvent;
class CPacketStream;
struct EventNote;

// Formats the text that declares the packet being read bad (at most 255 characters). Any reader
// (event, ghost, datablock or gameplay code) calls it; the connection reports the text through
// ConnectionError once the packet is read.
void SetLastNetError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The storage of the packet notices, reused from packet to packet.
extern CBlockPool gPacketNotifyPool;

// One record per data packet sent, created by AllocNotify and freed once HandleNotify has told
// the layers above whether it arrived. Derived connections extend it with fields of their own;
// every kind lives in the notice pool, so a steady stream of packets takes nothing from the heap.
struct CPacketNotify
{
    virtual ~CPacketNotify() = default;

    static void* operator new(std::size_t size) { return gPacketNotifyPool.Take(size); }
    static void operator delete(void* block, std::size_t size) { gPacketNotifyPool.Give(block, size); }

    bool rateChanged = false;    // the packet carried the current rate
    bool maxRateChanged = false; // the packet carried the maximum rate
    RHXu32 sendTime = 0;         // game ms
    CPacketNotify* nextPacket = nullptr;
    EventNote* eventList = nullptr; // the events the packet carried, in the order written
};

// A packet held back by the simulated delay, sent when the scheduler runs it.
class NetDelayEvent : public CGameEventBase
{
  public:
    // Copies up to 1500 bytes.
    NetDelayEvent(const void* bytes, RHXi32 length);
    // Sends the copy through the target connection's SendPacket.
    void Process(CObjectBase* target) override;

    RHXi32 GetLength() const { return m_length; }

  private:
    RHXu8 m_buffer[kMaxEventData];
    RHXi32 m_length;
};

// A connection is a group in the object system (a connection created from script by class name
// gets no ghosting and no events) and the protocol header below it. Received datagrams reach it
// through FindByAddress and ProcessRawPacket; it sends from CheckPacketSend, which the time event
// calls once per frame for the server connection.
//
// Sending and receiving are split into steps that derived connections fill (the event, ghost and
// game-connection layers): WritePacket and ReadPacket carry the payload after the rate fields,
// PacketReceived and PacketDropped see each notice. Here they carry the event section (when the
// connection allows events) and then the ghost section (when it has the ghost-to flag).
//
// A reader that finds a packet bad calls SetLastNetError; the text goes to ConnectionError once
// the packet is read. Main thread only.
class CNetConn : public CGroupBase, public CConnProtocol
{
  public:
    // Update interval (ms) and packet size (bytes) of a rate.
    struct NetRate
    {
        RHXu32 updateDelay;
        RHXu32 packetSize;
        bool changed;
    };

    // The rate variables' defaults and clamps.
    static constexpr RHXi32 kDefaultPacketRateToServer = 32;
    static constexpr RHXi32 kDefaultPacketRateToClient = 10;
    static constexpr RHXi32 kDefaultPacketSize = 500;
    static constexpr RHXi32 kMinPacketRateToServer = 8;
    static constexpr RHXi32 kMaxPacketRateToServer = 32;
    static constexpr RHXi32 kMinPacketRateToClient = 1;
    static constexpr RHXi32 kMaxPacketRateToClient = 32;
    static constexpr RHXi32 kMinPacketSize = 200;
    static constexpr RHXi32 kMaxPacketSize = 700;
    // Rates are per 1024 ms: the interval is 1024 / packets per "second".
    static constexpr RHXu32 kRateTimeBase = 1024;
    // Rate fields travel in 10 bits each.
    static constexpr RHXi32 kRateFieldBits = 10;
    // No data packet is built while this many are unacknowledged.
    static constexpr RHXu32 kMaxUnackedPackets = 30;
    // A silent peer is pinged this often, and given up after kDefaultPingLimit unanswered pings.
    static constexpr RHXu32 kPingIntervalMs = 6000;
    static constexpr RHXu32 kDefaultPingLimit = 8;
    // The buckets of the address table.
    static constexpr RHXu32 kAddressBuckets = 4095;
    // The last-error text, terminator included.
    static constexpr RHXu32 kLastErrorSize = 256;

    // The rates are clamped and the maximum rate taken from the variables (checkMaxRate); the
    // ping limit is 8 and the last-packet time now.
    explicit CNetConn(bool ghostFrom = false, bool ghostTo = false, bool eventsAllowed = false);
    // Leaves the address table; notices still queued (a connection never registered) are freed.
    ~CNetConn() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CNetConn> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGroupBase::sClassRecord; }
    // Binds the rate variables (again: InitNetwork binds them too).
    static void InitPersistFields();

    // The object-system add, then the head of the connection list.
    bool OnAdd() override;
    // Clears the server connection when it is this one, leaves the connection list, reports every
    // outstanding notice lost, then the group removal.
    void OnRemove() override;

    // ---- Protocol steps ----
    // Nothing while the partner of a paired connection is gone; otherwise the bytes written so
    // far go to the peer address (SocketSendTo) or, paired, to the partner's ProcessRawPacket.
    void SendPacket(CPacketStream* stream) override;
    void KeepAlive() override;
    // Takes the oldest notice: a lost one re-flags the rates it carried; a delivered one updates
    // the round-trip time. Called with an empty queue it asserts in debug builds and does nothing
    // otherwise (the header's tests make that unreachable).
    void HandleNotify(bool delivered) override;
    // The rate fields, then ReadPacket; a last-error text afterwards goes to ConnectionError.
    void HandlePacket(CPacketStream* stream) override;
    void ProcessRawPacket(CPacketStream* stream) override;

    // ---- Steps of the layers above ----
    virtual CPacketNotify* AllocNotify();
    virtual void ReadPacket(CPacketStream* stream);
    virtual void WritePacket(CPacketStream* stream, CPacketNotify* notice);
    virtual void PacketReceived(CPacketNotify* notice);
    virtual void PacketDropped(CPacketNotify* notice);
    // A packet was declared bad; nothing here.
    virtual void ConnectionError(const char* text);
    // Puts the object into scope on a ghosting connection. The client builds no ghost records for
    // sending (it only receives ghosts), so nothing is recorded here; the scene graph's scope query
    // calls it.
    virtual void AddToScope(CNetObject* object);

    // ---- Sending and time-outs ----
    // Builds and sends one data packet when the send interval has passed and fewer than 30 are
    // unacknowledged.
    void CheckPacketSend();
    // For a network connection: true when the ping limit is reached with no answer; otherwise
    // sends a ping once 6000 ms have passed since the last packet or ping.
    bool CheckTimeout(RHXu32 now);
    // Clamps the rate variables, sets the send interval to the server and takes the maximum rate.
    void checkMaxRate();

    // ---- Addresses ----
    // Leaves the old address bucket, copies the address and heads the new bucket.
    void SetNetAddress(const NetAddress& address);
    const NetAddress& GetNetAddress() const { return m_netAddress; }
    // The first connection in the address's bucket with an equal address, or null.
    static CNetConn* FindByAddress(const NetAddress& address);

    // ---- The server connection and the connection list ----
    // A watched pointer: it becomes null when that connection leaves the registry.
    static void SetServerConnection(CNetConn* connection);
    static CNetConn* GetServerConnection();
    bool IsServerConnection() const { return GetServerConnection() == this; }
    // The connection registered last, and the next in the list.
    static CNetConn* GetConnectionList() { return sConnectionList; }
    CNetConn* GetNextConnection() const { return m_nextConnection; }
    // The clamped rate variables and the send interval to the server.
    static RHXi32 GetPacketRateToServer() { return sPacketRateToServer; }
    static RHXi32 GetPacketRateToClient() { return sPacketRateToClient; }
    static RHXi32 GetPacketSize() { return sPacketSize; }
    static RHXu32 GetServerSendInterval() { return sServerSendInterval; }
    // The three rate variables bound to their native integers.
    static void BindRateVariables();
    // The last-error text ("" when the packet read so far is good).
    static const char* GetLastError() { return sLastError; }
    // The last-error buffer itself (kLastErrorSize bytes), for steps that write their own error
    // text (a datablock's preload); a non-empty text after an event makes the packet bad.
    static char* GetLastErrorBuffer() { return sLastError; }

    // ---- State ----
    const NetRate& GetCurrentRate() const { return m_currentRate; }
    const NetRate& GetMaxRate() const { return m_maxRate; }
    RHXf32 GetRoundTripTime() const { return m_roundTripTime; }
    RHXf32 GetPacketLoss() const { return m_packetLoss; }
    void SetSimulatedNetParams(RHXf32 packetLoss, RHXu32 delayMs);
    RHXf32 GetSimulatedLoss() const { return m_simulatedLoss; }
    RHXu32 GetSimulatedDelay() const { return m_simulatedDelay; }
    // Pairs this connection with a registered local one (by id; 0 unpairs). Packets then travel
    // in memory to the partner's ProcessRawPacket.
    void SetRemoteConnectionObject(RHXi32 id) { m_remoteConnection = id; }
    RHXi32 GetRemoteConnectionObject() const { return m_remoteConnection; }
    bool IsLocalConnection() const { return m_remoteConnection != 0; }
    // Pings and time-outs run only for a network connection (the handshake sets the flag).
    void SetNetworkConnection(bool on) { m_isNetworkConnection = on; }
    bool IsNetworkConnection() const { return m_isNetworkConnection; }
    RHXu32 GetPingSendCount() const { return m_pingSendCount; }
    RHXu32 GetPingLimit() const { return m_pingLimit; }
    RHXu32 GetLastPingSendTime() const { return m_lastPingSendTime; }
    RHXu32 GetLastUpdateTime() const { return m_lastUpdateTime; }
    // Notices queued, oldest first.
    CPacketNotify* GetNotifyQueueHead() const { return m_notifyQueueHead; }
    RHXu32 GetNotifyQueueLength() const;
    void SetConnectionKind(RHXi32 kind) { m_connectionKind = kind; }
    RHXi32 GetConnectionKind() const { return m_connectionKind; }
    void SetConnectIdentifiers(RHXu32 serverId, RHXu32 connectSequence);
    RHXu32 GetServerId() const { return m_serverId; }
    RHXu32 GetConnectSequenceId() const { return m_connectSequenceId; }
    void SetAcceptValue(RHXu32 value) { m_acceptValue = value; }
    RHXu32 GetAcceptValue() const { return m_acceptValue; }
    void SetPathsTransmitted(bool on) { m_pathsTransmitted = on; }
    bool ArePathsTransmitted() const { return m_pathsTransmitted; }
    // ---- Events ----
    // More ordered events than this past the last acknowledged one wait in the queue.
    static constexpr RHXi32 kMaxOutstandingOrderedEvents = 126;
    // Ordered sequences travel in 7 bits.
    static constexpr RHXi32 kEventSequenceBits = 7;
    // Takes the event over (allocated by the caller): false, the event deleted, when the
    // connection does not allow events; otherwise queued (ordered with the next send sequence, or
    // unordered) and true.
    bool PostNetEvent(CNetworkEvent* event);
    // The event section of a data packet; the written records go to the notice.
    void EventWritePacket(CPacketStream* stream, CPacketNotify* notice);
    // Reads the event section: unordered events are processed at once, ordered ones wait for
    // their turn. A bad section sets the last-error text and stops.
    void eventReadPacket(CPacketStream* stream);
    void EventPacketReceived(CPacketNotify* notice);
    void EventPacketDropped(CPacketNotify* notice);
    // Demo start blocks: the next receive sequence (4 bytes), then each waiting event as flag 1,
    // its 6-bit class and its Write, then flag 0. Read back, the waiting events take the
    // sequences after the next receive sequence in the order written (the block carries none).
    void EventWriteStartBlock(CPacketStream* stream);
    void EventReadStartBlock(CPacketStream* stream);
    // Releases every queued, waiting and undelivered event (and those of queued notices).
    void FreeEvents();
    // The name of the last event class read on any connection ("" before any), for error texts.
    static const char* GetLastEventClassName() { return sLastEventClassName; }
    RHXi32 GetNextSendEventSequence() const { return m_nextSendEventSeq; }
    RHXi32 GetNextReceiveEventSequence() const { return m_nextRecvEventSeq; }
    RHXi32 GetLastAckedEventSequence() const { return m_lastAckedEventSeq; }
    // Counts of the queues, for tests and diagnostics.
    RHXu32 GetOrderedSendQueueLength() const;
    // The waiting ordered event at that place of the send queue (0 first), null past its end.
    const CNetworkEvent* GetOrderedSendEvent(RHXu32 index) const;
    RHXu32 GetUnorderedSendQueueLength() const;
    RHXu32 GetWaitingEventCount() const;

    // ---- Ghosts (the receiving side; the client sends none) ----
    static constexpr RHXi32 kMaxGhostCount = 16384;
    // The ghost at that index, or null (a negative index or one past the table, or no ghost-to
    // flag).
    CNetObject* ResolveGhost(RHXi32 index) const;
    // Without the ghost-from flag, the object's net index; with it, the index of its ghost record
    // (none are kept in the client: -1).
    RHXi32 GetGhostIndex(CNetObject* object) const;
    // The object of the ghost record with that index on the paired sending connection: none in
    // the client. An index of 16384 or more prints an error.
    CNetObject* resolveGhostParent(RHXi32 index) const;
    // Reads the ghost section of a data packet (a ghost-to connection only): new ghosts by class
    // id, updates, deletes. A bad record sets the last-error text and stops.
    void ghostReadPacket(CPacketStream* stream);
    // Ghosting messages (GhostingMessageEvent types 0 to 3).
    virtual void handleGhostMessage(RHXi32 type, RHXu32 sequence, RHXu32 ghostCount);
    // Takes over a ghost-always object: registered into this connection's group at its index with
    // the ghost-to flag, deleted without it (both bad outcomes set the last-error text).
    void SetGhostAlwaysObject(CNetObject* object, RHXi32 index);
    // Demo start blocks: the ghosting sequence (4 bytes), then each local ghost in index order as
    // flag 1, index (14 bits), class id (7 bits) and its full update, then flag 0.
    void GhostWriteStartBlock(CPacketStream* stream);
    void GhostReadStartBlock(CPacketStream* stream);
    // Runs the ghost-removed hooks and deletes every local ghost.
    void DeleteLocalGhosts();
    RHXu32 GetGhostingSequence() const { return m_ghostingSequence; }
    bool IsGhosting() const { return m_ghosting; }
    // A ghost that leaves the group (deleted by a script, say) also leaves its slot.
    void RemoveObject(CObjectBase* object) override;

    // ---- Net strings ----
    // For a tagged argument sent on this connection: posts a NetStringEvent for the id once
    // (nothing for 0 or an id already sent).
    void CheckString(RHXu32 id);
    // Clears the sent bit of a (re)used local id on every connection.
    static void ForgetSentString(RHXu32 id);
    bool IsStringSent(RHXu32 id) const;
    // Releases the local id the map held for the peer's id, if any, and stores the new one.
    void MapString(RHXu32 peerId, RHXu32 localId);
    // The local id of the peer's id, 0 when not mapped.
    RHXu32 GetMappedString(RHXu32 peerId) const;

    bool IsGhostFrom() const { return m_ghostFrom; }
    bool IsGhostTo() const { return m_ghostTo; }
    bool AreEventsAllowed() const { return m_eventsAllowed; }

    // ---- Demo recording and playback ----
    // A demo stream holds the connection kind (4 bytes), the start block's size (4 bytes) and the
    // start block, then blocks: the recording time in ms since the start, rounded down to the
    // block interval (4 bytes), the type (1 byte), the size (2 bytes) and the data. Nothing in
    // the client records or plays a demo yet.
    enum DemoBlockType : RHXu8
    {
        kDemoBlockPacket = 0, // a received datagram, played back through ProcessRawPacket
        kDemoBlockMove = 1,   // a move of the game connection
    };
    static constexpr RHXu32 kDemoBlockIntervalMs = 32;
    static constexpr RHXu32 kMaxDemoBlockSize = 0xFFFF;
    // Takes the stream over, writes the header and the start block: false (the stream deleted)
    // when it cannot be written.
    bool StartDemoRecording(std::unique_ptr<CStream> stream, RHXu32 now);
    void StopDemoRecording();
    bool IsRecordingDemo() const { return m_demoRecording != nullptr; }
    // Appends a block stamped with now; a block the stream does not take ends the recording.
    void RecordDemoBlock(RHXu8 type, RHXu32 size, const void* data, RHXu32 now);
    // Takes the stream over and reads the header and the start block into this connection:
    // false (the stream deleted) for another connection kind or a bad start block.
    bool StartDemoPlayback(std::unique_ptr<CStream> stream, RHXu32 now);
    bool IsPlayingDemo() const { return m_demoPlayback != nullptr; }
    // Handles every block that is due by now; at the end of the stream (or at a bad block) the
    // playback ends with DemoPlaybackDone.
    void AdvanceDemoPlayback(RHXu32 now);
    // The start block: the protocol state, the packet loss, the string map, the path table, the
    // waiting events and the ghosts. The string map is each mapped peer id as a flag 1, the id (12
    // bits) and its text (WriteString), then a flag 0; reading adds each text to the string table
    // and maps the id to it. The path table is written and read by the hooks set with
    // SetStartBlockPaths (the network path table's owner lies above this library); without them
    // it is an empty table (a u32 0), and a block that holds paths cannot be read.
    virtual void WriteDemoStartBlock(CPacketStream* stream);
    virtual bool ReadDemoStartBlock(CPacketStream* stream);
    using StartBlockPart = bool (*)(CStream& stream);
    static void SetStartBlockPaths(StartBlockPart write, StartBlockPart read);
    // A block of the playback: a packet goes to ProcessRawPacket, other types are ignored.
    virtual void HandleDemoBlock(RHXu8 type, RHXu32 size, const RHXu8* data);
    virtual RHXu32 GetDemoBlockInterval() const { return kDemoBlockIntervalMs; }
    // Sets $Demo::playbackTime to the playback's duration in ms.
    virtual void DemoPlaybackDone();

  private:
    friend void SetLastNetError(const char* format, ...);

    static RHXu32 BucketOf(const NetAddress& address);
    void LeaveAddressTable();
    void FreeNotices();

    RHXu32 m_lastUpdateTime = 0;
    RHXf32 m_roundTripTime = 0.0f;
    RHXf32 m_packetLoss = 0.0f;
    RHXi32 m_connectionKind = 0;
    RHXu32 m_simulatedDelay = 0;
    RHXf32 m_simulatedLoss = 0.0f;
    RHXu32 m_serverId = 0;
    RHXu32 m_connectSequenceId = 0;
    NetRate m_currentRate{102, 500, false};
    NetRate m_maxRate{102, 500, false};
    CPacketNotify* m_notifyQueueHead = nullptr;
    CPacketNotify* m_notifyQueueTail = nullptr;
    RHXi32 m_remoteConnection = 0;
    RHXu32 m_acceptValue = 0;
    bool m_pathsTransmitted = false;
    NetAddress m_netAddress{};
    RHXu32 m_pingSendCount = 0;
    RHXu32 m_pingLimit = kDefaultPingLimit;
    RHXu32 m_lastPingSendTime = 0;
    CNetConn* m_nextInBucket = nullptr;
    bool m_inAddressTable = false;
    bool m_isNetworkConnection = false;
    bool m_eventsAllowed;
    CNetConn* m_nextConnection = nullptr;
    CNetConn* m_prevConnection = nullptr;
    bool m_inConnectionList = false;
    bool m_ghostFrom;
    bool m_ghostTo;

    EventNote* m_sendEventQueueHead = nullptr;
    EventNote* m_sendEventQueueTail = nullptr;
    EventNote* m_unorderedSendEventQueueHead = nullptr;
    EventNote* m_unorderedSendEventQueueTail = nullptr;
    EventNote* m_waitSeqEvents = nullptr;
    EventNote* m_notifyEventList = nullptr;
    RHXi32 m_nextSendEventSeq = 0;
    RHXi32 m_nextRecvEventSeq = 0;
    RHXi32 m_lastAckedEventSeq = -1;
    static const char* sLastEventClassName;

    // The ghost-to table (16384 slots), allocated with the ghost-to flag.
    CNetObject** m_localGhosts = nullptr;
    RHXu32 m_ghostingSequence = 0;
    bool m_ghosting = false;

    std::unique_ptr<CStream> m_demoRecording;
    RHXu32 m_demoRecordStart = 0;
    std::unique_ptr<CStream> m_demoPlayback;
    RHXu32 m_demoPlaybackStart = 0;
    RHXu32 m_demoPlaybackNow = 0;
    // The next block of the playback, read ahead.
    bool m_demoBlockPending = false;
    RHXu32 m_demoBlockTime = 0;
    RHXu8 m_demoBlockType = 0;
    std::vector<RHXu8> m_demoBlock;

    // The peer's string ids mapped to local ones, and the local ids sent on this connection.
    RHXu16 m_stringMap[4096] = {};
    RHXu32 m_sentStrings[4096 / 32] = {};

  protected:
    void ReleaseStringMap();
    void MarkStringSent(RHXu32 id) { m_sentStrings[id / 32] |= 1u << (id % 32); }

  private:
    static RHXi32 sPacketRateToServer;
    static RHXi32 sPacketRateToClient;
    static RHXi32 sPacketSize;
    static RHXu32 sServerSendInterval;
    static CNetConn* sConnectionList;
    static CNetConn* sAddressTable[kAddressBuckets];
    static char sLastError[kLastErrorSize];
};
