// CNetConn: a connection to one peer over the game socket (or paired in memory with a local
// one): send pacing and rates, per-packet notices, round-trip time, keep-alive pings and
// time-outs, simulated loss and delay, and the address table that finds a connection by address.
#include "Network/NetConn.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Math/RandomGen.h"
#include "Network/NetAddress.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/NetStringTable.h"
#include "Script/Objects/ObjectRegistry.h"

CClass<CNetConn> CNetConn::sClassRecord("CNetConn");

RHXi32 CNetConn::sPacketRateToServer = kDefaultPacketRateToServer;
RHXi32 CNetConn::sPacketRateToClient = kDefaultPacketRateToClient;
RHXi32 CNetConn::sPacketSize = kDefaultPacketSize;
RHXu32 CNetConn::sServerSendInterval = kRateTimeBase / kDefaultPacketRateToServer;
CBlockPool gPacketNotifyPool;
CNetConn* CNetConn::sConnectionList = nullptr;
CNetConn* CNetConn::sAddressTable[kAddressBuckets] = {};
char CNetConn::sLastError[kLastErrorSize] = {};

namespace
{
// The server connection as the object the pointer watch clears.
CObjectBase* gServerConnection = nullptr;
// The uniform source of the simulated loss.
CRandomGenLC gLossRandom(0x5EED);

RHXi32 Clamp(RHXi32 value, RHXi32 low, RHXi32 high)
{
    return value < low ? low : (value > high ? high : value);
}

// True when the time has reached stamp + interval (wrap-safe: game time wraps at 2^32).
bool IntervalPassed(RHXu32 now, RHXu32 stamp, RHXu32 interval)
{
    return static_cast<RHXi32>(now - stamp) >= static_cast<RHXi32>(interval);
}
} // namespace

NetDelayEvent::NetDelayEvent(const void* bytes, RHXi32 length)
{
    m_length = Clamp(length, 0, static_cast<RHXi32>(kMaxEventData));
    std::memcpy(m_buffer, bytes, static_cast<std::size_t>(m_length));
}

void NetDelayEvent::Process(CObjectBase* target)
{
    auto* connection = dynamic_cast<CNetConn*>(target);
    if (!connection)
        return;
    CPacketStream stream(m_buffer, m_length);
    stream.SetBitPosition(m_length * 8);
    connection->SendPacket(&stream);
}

CNetConn::CNetConn(bool ghostFrom, bool ghostTo, bool eventsAllowed)
    : m_eventsAllowed(eventsAllowed), m_ghostFrom(ghostFrom), m_ghostTo(ghostTo)
{
    checkMaxRate();
    m_lastPingSendTime = GetGameTimeMs();
    if (m_ghostTo)
        m_localGhosts = new CNetObject*[kMaxGhostCount]();
}

CNetConn::~CNetConn()
{
    LeaveAddressTable();
    // A connection that was registered lost its notices in OnRemove; one that never was frees them here.
    FreeEvents();
    FreeNotices();
    ReleaseStringMap();
    // The ghosts themselves belong to the group.
    delete[] m_localGhosts;
    m_localGhosts = nullptr;
    if (gServerConnection == static_cast<CObjectBase*>(this))
        SetServerConnection(nullptr);
}

CClassBase* CNetConn::GetClassRecord() const
{
    return &sClassRecord;
}

void CNetConn::BindRateVariables()
{
    Con::bindVariable("Config::CNetworkManager::PacketRateToServer", TypeS32, &sPacketRateToServer);
    Con::bindVariable("Config::CNetworkManager::PacketRateToClient", TypeS32, &sPacketRateToClient);
    Con::bindVariable("Config::CNetworkManager::PacketSize", TypeS32, &sPacketSize);
}

void CNetConn::InitPersistFields()
{
    CGroupBase::InitPersistFields();
    BindRateVariables();
}

bool CNetConn::OnAdd()
{
    if (!CGroupBase::OnAdd())
        return false;
    m_prevConnection = nullptr;
    m_nextConnection = sConnectionList;
    if (sConnectionList)
        sConnectionList->m_prevConnection = this;
    sConnectionList = this;
    m_inConnectionList = true;
    return true;
}

void CNetConn::OnRemove()
{
    ReleaseStringMap();
    if (IsServerConnection())
        SetServerConnection(nullptr);
    if (m_inConnectionList)
    {
        if (m_prevConnection)
            m_prevConnection->m_nextConnection = m_nextConnection;
        else
            sConnectionList = m_nextConnection;
        if (m_nextConnection)
            m_nextConnection->m_prevConnection = m_prevConnection;
        m_nextConnection = m_prevConnection = nullptr;
        m_inConnectionList = false;
    }
    while (m_notifyQueueHead)
        HandleNotify(false);
    FreeEvents();
    CGroupBase::OnRemove();
}

namespace
{
// A reused string id must be sent again on every connection.
const bool gIdTakenHandlerInstalled = (CNetStringTable::SetIdTakenHandler(&CNetConn::ForgetSentString), true);
} // namespace

void CNetConn::ForgetSentString(RHXu32 id)
{
    if (id >= 4096)
        return;
    for (CNetConn* c = sConnectionList; c; c = c->m_nextConnection)
        c->m_sentStrings[id / 32] &= ~(1u << (id % 32));
}

bool CNetConn::IsStringSent(RHXu32 id) const
{
    return id < 4096 && (m_sentStrings[id / 32] & (1u << (id % 32)));
}

void CNetConn::MapString(RHXu32 peerId, RHXu32 localId)
{
    if (peerId >= 4096)
        return;
    if (m_stringMap[peerId])
        NetStrings::Release(m_stringMap[peerId]);
    m_stringMap[peerId] = static_cast<RHXu16>(localId);
}

RHXu32 CNetConn::GetMappedString(RHXu32 peerId) const
{
    return peerId < 4096 ? m_stringMap[peerId] : 0;
}

void CNetConn::ReleaseStringMap()
{
    for (RHXu16& id : m_stringMap)
        if (id)
        {
            NetStrings::Release(id);
            id = 0;
        }
}

void CNetConn::FreeNotices()
{
    while (CPacketNotify* notice = m_notifyQueueHead)
    {
        m_notifyQueueHead = notice->nextPacket;
        delete notice;
    }
    m_notifyQueueTail = nullptr;
}

RHXu32 CNetConn::GetNotifyQueueLength() const
{
    RHXu32 count = 0;
    for (const CPacketNotify* notice = m_notifyQueueHead; notice; notice = notice->nextPacket)
        ++count;
    return count;
}

void CNetConn::SetConnectIdentifiers(RHXu32 serverId, RHXu32 connectSequence)
{
    m_serverId = serverId;
    m_connectSequenceId = connectSequence;
    SetConnectSequence(connectSequence);
}

// ---- Rates ----

void CNetConn::checkMaxRate()
{
    sPacketRateToServer = Clamp(sPacketRateToServer, kMinPacketRateToServer, kMaxPacketRateToServer);
    sPacketRateToClient = Clamp(sPacketRateToClient, kMinPacketRateToClient, kMaxPacketRateToClient);
    sPacketSize = Clamp(sPacketSize, kMinPacketSize, kMaxPacketSize);
    sServerSendInterval = kRateTimeBase / static_cast<RHXu32>(sPacketRateToServer);

    const RHXu32 wantedInterval = kRateTimeBase / static_cast<RHXu32>(sPacketRateToClient);
    const RHXu32 wantedSize = static_cast<RHXu32>(sPacketSize);
    if (wantedInterval != m_maxRate.updateDelay || wantedSize != m_maxRate.packetSize)
    {
        m_maxRate.updateDelay = wantedInterval;
        m_maxRate.packetSize = wantedSize;
        m_maxRate.changed = true;
    }
}

void CNetConn::SetSimulatedNetParams(RHXf32 packetLoss, RHXu32 delayMs)
{
    m_simulatedLoss = packetLoss;
    m_simulatedDelay = delayMs;
}

// ---- Sending ----

void CNetConn::CheckPacketSend()
{
    const RHXu32 now = GetGameTimeMs();
    const RHXu32 interval = IsServerConnection() ? sServerSendInterval : m_currentRate.updateDelay;
    if (!IntervalPassed(now, m_lastUpdateTime, interval))
        return;
    if (m_lastSendSeq - m_highestAckedSeq >= kMaxUnackedPackets)
        return;

    CPacketStream* stream = GetPacketStream(static_cast<RHXi32>(m_currentRate.packetSize));
    WriteDataHeader(stream);
    m_lastUpdateTime = now;

    CPacketNotify* notice = AllocNotify();
    if (m_notifyQueueTail)
        m_notifyQueueTail->nextPacket = notice;
    else
        m_notifyQueueHead = notice;
    m_notifyQueueTail = notice;
    notice->nextPacket = nullptr;
    notice->sendTime = now;
    notice->rateChanged = m_currentRate.changed;
    notice->maxRateChanged = m_maxRate.changed;

    if (stream->WriteFlag(m_currentRate.changed))
    {
        stream->WriteInt(m_currentRate.updateDelay, kRateFieldBits);
        stream->WriteInt(m_currentRate.packetSize, kRateFieldBits);
        m_currentRate.changed = false;
    }
    if (stream->WriteFlag(m_maxRate.changed))
    {
        stream->WriteInt(m_maxRate.updateDelay, kRateFieldBits);
        stream->WriteInt(m_maxRate.packetSize, kRateFieldBits);
        m_maxRate.changed = false;
    }

    WritePacket(stream, notice);

    // A simulated loss drops the packet after it was built; its notice stays queued and is
    // reported lost when later acknowledgements pass it.
    if (m_simulatedLoss != 0.0f && gLossRandom.RandF() < m_simulatedLoss)
        return;
    if (m_simulatedDelay != 0)
    {
        auto* event = new NetDelayEvent(stream->GetBuffer(), stream->GetBytePosition());
        PostTimedEvent(this, event, GetEventClock() + m_simulatedDelay);
        return;
    }
    SendPacket(stream);
}

void CNetConn::SendPacket(CPacketStream* stream)
{
    // A played-back connection answers nobody: its peer is a recording.
    if (IsPlayingDemo())
        return;
    const RHXi32 length = stream->GetBytePosition();
    if (m_remoteConnection == 0)
    {
        SocketSendTo(m_netAddress, stream->GetBuffer(), length);
        return;
    }
    // A partner that is gone (or is no connection) gets nothing: the packet is lost, as it would
    // be on the wire.
    auto* partner = dynamic_cast<CNetConn*>(LookupObjectById(m_remoteConnection));
    if (!partner)
        return;
    // The partner reads a copy of exactly the bytes written, as a datagram of that size: the
    // shared send stream may be reused by whatever the partner does while it reads.
    RHXu8 copy[kPacketStreamBufferSize];
    const RHXi32 size = Clamp(length, 0, kPacketStreamBufferSize);
    std::memcpy(copy, stream->GetBuffer(), static_cast<std::size_t>(size));
    CPacketStream received(copy, size, 0);
    partner->ProcessRawPacket(&received);
}

// ---- Receiving ----

void CNetConn::ProcessRawPacket(CPacketStream* stream)
{
    if (IsRecordingDemo())
        RecordDemoBlock(kDemoBlockPacket, static_cast<RHXu32>(stream->GetByteSize()), stream->GetBuffer(),
                        GetGameTimeMs());
    CConnProtocol::ProcessRawPacket(stream);
}

void CNetConn::HandlePacket(CPacketStream* stream)
{
    sLastError[0] = '\0';

    NetRate current = m_currentRate;
    if (stream->ReadFlag())
    {
        current.updateDelay = stream->ReadInt(kRateFieldBits);
        current.packetSize = stream->ReadInt(kRateFieldBits);
    }
    bool maxRateSent = false;
    RHXu32 wantedInterval = 0;
    RHXu32 wantedSize = 0;
    if (stream->ReadFlag())
    {
        maxRateSent = true;
        wantedInterval = stream->ReadInt(kRateFieldBits);
        wantedSize = stream->ReadInt(kRateFieldBits);
    }
    // Fields cut short would read as zeros: a rate of 0 must never be taken from them.
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet: the rate fields are cut short.");
        ConnectionError(sLastError);
        return;
    }
    m_currentRate.updateDelay = current.updateDelay;
    m_currentRate.packetSize = current.packetSize;
    if (maxRateSent)
    {
        const RHXu32 interval = wantedInterval > m_maxRate.updateDelay ? wantedInterval : m_maxRate.updateDelay;
        const RHXu32 size = wantedSize < m_maxRate.packetSize ? wantedSize : m_maxRate.packetSize;
        if (interval != m_currentRate.updateDelay || size != m_currentRate.packetSize)
        {
            m_currentRate.updateDelay = interval;
            m_currentRate.packetSize = size;
            m_currentRate.changed = true;
        }
    }

    ReadPacket(stream);
    if (sLastError[0] != '\0')
        ConnectionError(sLastError);
}

void CNetConn::HandleNotify(bool delivered)
{
    CPacketNotify* notice = m_notifyQueueHead;
    assert(notice && "a notice arrived for a packet that was never sent");
    if (!notice)
        return;
    m_notifyQueueHead = notice->nextPacket;
    if (!m_notifyQueueHead)
        m_notifyQueueTail = nullptr;

    if (!delivered)
    {
        // What a lost packet announced is announced again by the next one.
        if (notice->rateChanged)
            m_currentRate.changed = true;
        if (notice->maxRateChanged)
            m_maxRate.changed = true;
        PacketDropped(notice);
    }
    else
    {
        const RHXu32 elapsed = GetGameTimeMs() - notice->sendTime;
        m_roundTripTime = (m_roundTripTime + static_cast<RHXf32>(elapsed)) * 0.5f;
        PacketReceived(notice);
    }
    delete notice;
}

CPacketNotify* CNetConn::AllocNotify()
{
    return new CPacketNotify;
}

void CNetConn::ReadPacket(CPacketStream* stream)
{
    if (m_eventsAllowed)
        eventReadPacket(stream);
    if (m_ghostTo && sLastError[0] == '\0')
        ghostReadPacket(stream);
}

void CNetConn::WritePacket(CPacketStream* stream, CPacketNotify* notice)
{
    if (m_eventsAllowed)
        EventWritePacket(stream, notice);
    // The client never sends ghosts: a ghost-to connection's own packets carry an empty section.
    if (m_ghostTo)
        stream->WriteFlag(false);
}

void CNetConn::PacketReceived(CPacketNotify* notice)
{
    EventPacketReceived(notice);
}

void CNetConn::PacketDropped(CPacketNotify* notice)
{
    EventPacketDropped(notice);
}

void CNetConn::AddToScope(CNetObject*) {}

void CNetConn::ConnectionError(const char*) {}

// ---- Keep-alive ----

void CNetConn::KeepAlive()
{
    m_lastPingSendTime = GetGameTimeMs();
    m_pingSendCount = 0;
}

bool CNetConn::CheckTimeout(RHXu32 now)
{
    if (!m_isNetworkConnection)
        return false;
    if (static_cast<RHXi32>(now - m_lastPingSendTime) <= static_cast<RHXi32>(kPingIntervalMs))
        return false;
    if (m_pingSendCount >= m_pingLimit)
        return true;
    m_lastPingSendTime = now;
    ++m_pingSendCount;
    SendPingPacket();
    return false;
}

// ---- Addresses and the server connection ----

RHXu32 CNetConn::BucketOf(const NetAddress& address)
{
    RHXu32 key;
    std::memcpy(&key, address.netNum, sizeof(key));
    return key % kAddressBuckets;
}

void CNetConn::LeaveAddressTable()
{
    if (!m_inAddressTable)
        return;
    for (CNetConn** link = &sAddressTable[BucketOf(m_netAddress)]; *link; link = &(*link)->m_nextInBucket)
    {
        if (*link == this)
        {
            *link = m_nextInBucket;
            break;
        }
    }
    m_nextInBucket = nullptr;
    m_inAddressTable = false;
}

void CNetConn::SetNetAddress(const NetAddress& address)
{
    LeaveAddressTable();
    m_netAddress = address;
    CNetConn*& bucket = sAddressTable[BucketOf(m_netAddress)];
    m_nextInBucket = bucket;
    bucket = this;
    m_inAddressTable = true;
}

CNetConn* CNetConn::FindByAddress(const NetAddress& address)
{
    for (CNetConn* connection = sAddressTable[BucketOf(address)]; connection; connection = connection->m_nextInBucket)
        if (NetAddressEquals(connection->m_netAddress, address))
            return connection;
    return nullptr;
}

void CNetConn::SetServerConnection(CNetConn* connection)
{
    CObjectBase* object = connection;
    if (gServerConnection == object)
        return;
    if (gServerConnection)
        gServerConnection->RemovePointerWatch(&gServerConnection);
    gServerConnection = object;
    if (gServerConnection)
        gServerConnection->AddPointerWatch(&gServerConnection);
}

CNetConn* CNetConn::GetServerConnection()
{
    return static_cast<CNetConn*>(gServerConnection);
}

void SetLastNetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(CNetConn::sLastError, sizeof(CNetConn::sLastError), format, args);
    va_end(args);
}

// ---- Script methods ----

namespace
{
CNetConn* AsConnection(CObjectBase* object)
{
    return dynamic_cast<CNetConn*>(object);
}

// A whole decimal number (leading and trailing blanks allowed).
bool ParseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

void TransmitPathsMethod(CObjectBase* object, RHXi32, const char**)
{
    // The path manager sends nothing in this client; the flag records that paths were sent.
    if (CNetConn* connection = AsConnection(object))
        connection->SetPathsTransmitted(true);
}

void ClearPathsMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CNetConn* connection = AsConnection(object))
        connection->SetPathsTransmitted(false);
}

const char* GetAddressMethod(CObjectBase* object, RHXi32, const char**)
{
    CNetConn* connection = AsConnection(object);
    if (!connection)
        return "";
    if (connection->IsLocalConnection())
        return "local";
    static char text[kAddressTextSize];
    NetAddressToText(connection->GetNetAddress(), text);
    return text;
}

constexpr const char* kSimulatedNetParamsUsage = "conn.setSimulatedNetParams(packetLoss, delayMs)";

void SetSimulatedNetParamsMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CNetConn* connection = AsConnection(object);
    if (!connection)
        return;
    double loss = 0.0;
    double delay = 0.0;
    // A text that is not a number is refused: it would otherwise read as 0 and switch the
    // simulation off unnoticed.
    if (!ParseNumber(argv[2], loss) || !ParseNumber(argv[3], delay))
    {
        Con::warn("Usage:\n%s", kSimulatedNetParamsUsage);
        return;
    }
    loss = loss < 0.0 ? 0.0 : (loss > 1.0 ? 1.0 : loss);
    delay = delay < 0.0 ? 0.0 : (delay > 1e9 ? 1e9 : delay);
    connection->SetSimulatedNetParams(static_cast<RHXf32>(loss), static_cast<RHXu32>(delay));
}

RHXi32 GetPingMethod(CObjectBase* object, RHXi32, const char**)
{
    CNetConn* connection = AsConnection(object);
    return connection ? static_cast<RHXi32>(connection->GetRoundTripTime()) : 0;
}

RHXi32 GetPacketLossMethod(CObjectBase* object, RHXi32, const char**)
{
    CNetConn* connection = AsConnection(object);
    return connection ? static_cast<RHXi32>(connection->GetPacketLoss() * 100.0f) : 0;
}

void CheckMaxRateMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CNetConn* connection = AsConnection(object))
        connection->checkMaxRate();
}

CConsoleFunctionDecl gTransmitPathsDecl("CNetConn", "TransmitPaths", TransmitPathsMethod, "conn.TransmitPaths()", 2, 2);
CConsoleFunctionDecl gClearPathsDecl("CNetConn", "clearPaths", ClearPathsMethod, "conn.clearPaths()", 2, 2);
CConsoleFunctionDecl gGetAddressDecl("CNetConn", "getAddress", GetAddressMethod, "conn.getAddress()", 2, 2);
CConsoleFunctionDecl gSetSimulatedNetParamsDecl("CNetConn", "setSimulatedNetParams", SetSimulatedNetParamsMethod,
                                                kSimulatedNetParamsUsage, 4, 4);
CConsoleFunctionDecl gGetPingDecl("CNetConn", "getPing", GetPingMethod, "conn.getPing()", 2, 2);
CConsoleFunctionDecl gGetPacketLossDecl("CNetConn", "getPacketLoss", GetPacketLossMethod, "conn.getPacketLoss()", 2, 2);
CConsoleFunctionDecl gCheckMaxRateDecl("CNetConn", "checkMaxRate", CheckMaxRateMethod, "conn.checkMaxRate()", 2, 2);
} // namespace
