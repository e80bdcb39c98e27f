// The socket layer on POSIX sockets: the game UDP socket, TCP connects with asynchronous name
// lookup, listening sockets, and the event records of everything that arrives.
#include "Network/SocketLayer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Common/ListMark.h"
#include "Network/NetAddress.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Telnet/TelnetConsoleSockets.h"

namespace
{
// The largest port number of an address text.
constexpr long kMaxPort = 65535;

// What the poll watches a TCP socket for.
enum class WatchKind
{
    Connecting, // connect under way: writable means connected or failed
    Connected,  // data and the peer's close
    Listening,  // pending connections
};

struct WatchedSocket
{
    RHXi32 socket;
    WatchKind kind;
    RHXu64 serial; // tells a socket apart from a later one that reuses its number
};

// One pending name lookup of a TCP connect; the records form a list, newest first.
struct NameLookupRecord
{
    gaicb request;
    addrinfo hints;
    char host[kMaxAddressText + 1];
    RHXi32 socket;
    RHXu16 port; // network byte order
    NameLookupRecord* next;
};

RHXi32 gUdpSocket = kInvalidSocket;
RHXu16 gUdpPort = 0;
bool gDispatching = false;
// Never destroyed: objects of static storage (the chat socket) close their sockets from their
// destructors at exit, after this file's own statics would be gone.
std::vector<WatchedSocket>& Watched()
{
    static auto* watched = new std::vector<WatchedSocket>;
    return *watched;
}
RHXu64 gNextSerial = 1;
NameLookupRecord* gLookups = nullptr;
// Cancelled lookups that the resolver had already started: freed once it has finished with them.
NameLookupRecord* gAbandonedLookups = nullptr;

// The TCP records are built in static storage and reused; a handler must not keep the pointer.
TcpReceiveEvent gTcpReceiveEvent;
TcpAcceptEvent gTcpAcceptEvent;
TcpStateEvent gTcpStateEvent;
// Run at the end of every poll (the TCP objects send what their sockets would not take before).
void (*gPollHook)() = nullptr;

NetError ErrorFromErrno(int error)
{
    return (error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS) ? NetErrorWouldBlock : NetErrorOther;
}

void Watch(RHXi32 socket, WatchKind kind)
{
    for (WatchedSocket& watched : Watched())
    {
        if (watched.socket == socket)
        {
            watched.kind = kind;
            return;
        }
    }
    Watched().push_back({socket, kind, gNextSerial++});
}

void Unwatch(RHXi32 socket)
{
    std::vector<WatchedSocket>& watched = Watched();
    for (std::size_t i = 0; i < watched.size(); ++i)
    {
        if (watched[i].socket == socket)
        {
            watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

WatchedSocket* FindWatched(RHXi32 socket, RHXu64 serial)
{
    for (WatchedSocket& watched : Watched())
        if (watched.socket == socket && watched.serial == serial)
            return &watched;
    return nullptr;
}

void PostTcpState(RHXu32 state, RHXi32 socket)
{
    gTcpStateEvent.header.type = GameEventTcpState;
    gTcpStateEvent.header.size = sizeof(TcpStateEvent);
    gTcpStateEvent.state = state;
    gTcpStateEvent.tcpSocket = static_cast<RHXu32>(socket);
    DispatchGameEvent(&gTcpStateEvent.header);
}

void PostTcpData(RHXi32 socket, RHXi32 count)
{
    gTcpReceiveEvent.header.type = GameEventTcpReceive;
    gTcpReceiveEvent.header.size = static_cast<RHXu16>(count + kTcpReceiveHeaderSize);
    gTcpReceiveEvent.tcpSocket = static_cast<RHXu32>(socket);
    DispatchGameEvent(&gTcpReceiveEvent.header);
}

// The address that SocketBind uses: $Config::BindAddress when it is a dotted IPv4 address,
// otherwise the fallback (with a warning when the setting is there but unusable).
in_addr_t BindAddressOrDefault(in_addr_t fallback)
{
    const char* text = Con::readVariable("$Config::BindAddress");
    if (text[0] == '\0')
    {
        Con::printf(" bind server port to default ip address");
        return fallback;
    }
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1)
    {
        Con::warn("inet_addr() failed for %s while binding!", text);
        return fallback;
    }
    Con::printf(" bind server port to IP : %s", text);
    return parsed.s_addr;
}

NetError BindTo(RHXi32 socket, RHXu16 port, in_addr_t fallback)
{
    if (socket == kInvalidSocket)
        return NetErrorOther;
    int reuse = 1;
    if (setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0)
        return ErrorFromErrno(errno);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = BindAddressOrDefault(fallback);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

void FreeLookup(NameLookupRecord* record)
{
    if (record->request.ar_result != nullptr)
        freeaddrinfo(record->request.ar_result);
    delete record;
}

// Unlinks the record from a list; true when it was there.
bool UnlinkLookup(NameLookupRecord*& head, NameLookupRecord* record)
{
    for (NameLookupRecord** link = &head; *link != nullptr; link = &(*link)->next)
    {
        if (*link == record)
        {
            *link = record->next;
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

// Cancels a pending lookup; when the resolver is already working on it, the record waits in
// the abandoned list until it has finished.
void AbandonLookup(NameLookupRecord* record)
{
    gaicb* requests[1] = {&record->request};
    if (gai_cancel(requests[0]) == EAI_NOTCANCELED && gai_error(requests[0]) == EAI_INPROGRESS)
    {
        record->next = gAbandonedLookups;
        gAbandonedLookups = record;
        return;
    }
    FreeLookup(record);
}

NameLookupRecord* FindLookupBySocket(RHXi32 socket)
{
    for (NameLookupRecord* record = gLookups; record != nullptr; record = record->next)
        if (record->socket == socket)
            return record;
    return nullptr;
}

void FreeFinishedAbandonedLookups()
{
    NameLookupRecord** link = &gAbandonedLookups;
    while (*link != nullptr)
    {
        NameLookupRecord* record = *link;
        if (gai_error(&record->request) == EAI_INPROGRESS)
        {
            link = &record->next;
            continue;
        }
        *link = record->next;
        FreeLookup(record);
    }
}

// A finished lookup connects its socket to the first address found (state 0), or reports state 1
// and closes the socket.
void CompleteLookup(NameLookupRecord* record)
{
    const RHXi32 socket = record->socket;
    const bool found = gai_error(&record->request) == 0 && record->request.ar_result != nullptr;
    sockaddr_in address{};
    if (found)
    {
        std::memcpy(&address, record->request.ar_result->ai_addr, sizeof(address));
        address.sin_port = record->port;
    }
    FreeLookup(record);

    if (!found)
    {
        PostTcpState(TcpDnsFailed, socket);
        SocketClose(socket);
        return;
    }
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
        ErrorFromErrno(errno) != NetErrorWouldBlock)
    {
        PostTcpState(TcpDnsFailed, socket);
        SocketClose(socket);
        return;
    }
    Watch(socket, WatchKind::Connecting);
    PostTcpState(TcpNameLookupComplete, socket);
}

void PollLookups()
{
    FreeFinishedAbandonedLookups();
    // Completion handlers may connect or close sockets, which changes the list: restart the walk
    // after each completed record.
    bool completed = true;
    while (completed)
    {
        completed = false;
        for (NameLookupRecord* record = gLookups; record != nullptr; record = record->next)
        {
            if (gai_error(&record->request) == EAI_INPROGRESS)
                continue;
            UnlinkLookup(gLookups, record);
            CompleteLookup(record);
            completed = true;
            break;
        }
    }
}

void PollUdp()
{
    // Built on the stack with its 1500-byte data area; no allocation per datagram.
    PacketReceiveEvent event;
    // Datagrams dropped unread count too, so that no sender can keep the main loop here.
    for (RHXu32 read = 0; gUdpSocket != kInvalidSocket && read < kMaxDatagramsPerPoll; ++read)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t length = recvfrom(gUdpSocket, event.data, sizeof(event.data), MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (length < 0)
            return;
        // A datagram longer than the data area is no packet of the protocol: it is dropped whole
        // rather than passed on cut.
        if (static_cast<std::size_t>(length) > sizeof(event.data))
            continue;
        std::memset(&event.sourceAddress, 0, sizeof(event.sourceAddress));
        SockAddrToNetAddress(from, event.sourceAddress);
        const RHXu8* ip = event.sourceAddress.netNum;
        if (ip[0] == 127 && ip[1] == 0 && ip[2] == 0 && ip[3] == 1 && event.sourceAddress.port == gUdpPort)
            continue; // the socket's own traffic
        if (length == 0)
            return;
        if (!gDispatching)
            continue;
        event.header.type = GameEventPacketReceive;
        event.header.size = static_cast<RHXu16>(length + kPacketReceiveHeaderSize);
        DispatchGameEvent(&event.header);
    }
}

// Reads a connected socket until nothing is waiting: one data record per chunk, then state 4
// when the peer has closed or the connection failed. Stops when a handler closes the socket.
void ReadConnected(RHXi32 socket, RHXu64 serial)
{
    while (FindWatched(socket, serial) != nullptr)
    {
        const ssize_t count = recv(socket, gTcpReceiveEvent.data, sizeof(gTcpReceiveEvent.data), 0);
        if (count > 0)
        {
            PostTcpData(socket, static_cast<RHXi32>(count));
            continue;
        }
        if (count < 0 && ErrorFromErrno(errno) == NetErrorWouldBlock)
            return;
        Unwatch(socket);
        PostTcpState(TcpDisconnected, socket);
        return;
    }
}

void AcceptPending(RHXi32 listener, RHXu64 serial)
{
    while (FindWatched(listener, serial) != nullptr)
    {
        NetAddress peer{};
        const RHXi32 accepted = SocketAccept(listener, peer);
        if (accepted == kInvalidSocket)
            return;
        SocketSetBlocking(accepted, false);
        Watch(accepted, WatchKind::Connected);
        gTcpAcceptEvent.header.type = GameEventTcpAccept;
        gTcpAcceptEvent.header.size = sizeof(TcpAcceptEvent);
        gTcpAcceptEvent.portTag = static_cast<RHXu32>(listener);
        gTcpAcceptEvent.connectionTag = static_cast<RHXu32>(accepted);
        gTcpAcceptEvent.address = peer;
        DispatchGameEvent(&gTcpAcceptEvent.header);
    }
}

// The sockets every PollTcp under way took, outermost first, with their poll records: a handler
// may poll again, so each call puts its own above the ones before and takes them off when it
// ends (`CListMark`), and every pass after the first reuses the room.
std::vector<WatchedSocket>& PolledSockets()
{
    static auto* sockets = new std::vector<WatchedSocket>;
    return *sockets;
}
std::vector<pollfd>& PolledRecords()
{
    static auto* records = new std::vector<pollfd>;
    return *records;
}

void PollTcp()
{
    if (Watched().empty())
        return;
    // Handlers change the list while it is worked through, so the ready sockets are taken first
    // and each is looked up again (by number and serial) before it is served.
    std::vector<WatchedSocket>& sockets = PolledSockets();
    std::vector<pollfd>& records = PolledRecords();
    // Both lists hold one entry per socket of the calls under way, so they share their marks.
    const CListMark<std::vector<WatchedSocket>> socketsMark(sockets);
    const CListMark<std::vector<pollfd>> recordsMark(records);
    const std::size_t first = socketsMark.First();
    const std::size_t count = Watched().size();
    sockets.insert(sockets.end(), Watched().begin(), Watched().end());
    records.resize(first + count);
    for (std::size_t i = first; i < first + count; ++i)
        records[i] = {sockets[i].socket,
                      static_cast<short>(sockets[i].kind == WatchKind::Connecting ? POLLOUT : POLLIN), 0};
    if (poll(records.data() + first, count, 0) <= 0)
        return;
    for (std::size_t i = first; i < first + count; ++i)
    {
        if (records[i].revents == 0)
            continue;
        const WatchedSocket taken = sockets[i];
        WatchedSocket* watched = FindWatched(taken.socket, taken.serial);
        if (watched == nullptr || watched->kind != taken.kind)
            continue;
        const RHXi32 socket = taken.socket;
        const RHXu64 serial = taken.serial;
        switch (taken.kind)
        {
        case WatchKind::Listening:
            AcceptPending(socket, serial);
            break;
        case WatchKind::Connecting:
        {
            int error = 0;
            socklen_t errorLength = sizeof(error);
            if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0)
                error = errno;
            if (error != 0)
            {
                Unwatch(socket);
                PostTcpState(TcpConnectFailed, socket);
                break;
            }
            watched->kind = WatchKind::Connected;
            PostTcpState(TcpConnected, socket);
            // Data that came with the connection is read in the same pass.
            pollfd again{socket, POLLIN, 0};
            if (FindWatched(socket, serial) != nullptr && poll(&again, 1, 0) > 0)
                ReadConnected(socket, serial);
            break;
        }
        case WatchKind::Connected:
            ReadConnected(socket, serial);
            break;
        }
    }
}

// The socket services of the telnet console and debugger: their listeners bind to the loopback
// address unless $Config::BindAddress names another.
class CTelnetSocketsImpl final : public ITelnetSockets
{
  public:
    RHXi32 OpenListener(RHXi32 port) override
    {
        if (port <= 0 || port > 65535)
            return kInvalidSocket;
        const RHXi32 socket = SocketOpenTcp();
        if (socket == kInvalidSocket)
            return kInvalidSocket;
        if (BindTo(socket, static_cast<RHXu16>(port), htonl(INADDR_LOOPBACK)) != NetErrorNone ||
            SocketListen(socket, kListenBacklog) != NetErrorNone || SocketSetBlocking(socket, false) != NetErrorNone)
        {
            SocketClose(socket);
            return kInvalidSocket;
        }
        return socket;
    }
    RHXi32 Accept(RHXi32 listener, NetAddress& peer) override
    {
        const RHXi32 socket = SocketAccept(listener, peer);
        if (socket != kInvalidSocket)
            SocketSetBlocking(socket, false);
        return socket;
    }
    TelnetSocketResult Receive(RHXi32 socket, void* buffer, RHXi32 size, RHXi32& count) override
    {
        switch (SocketRecv(socket, buffer, size, count))
        {
        case NetErrorNone:
            return TelnetSocketOk;
        case NetErrorWouldBlock:
            return TelnetSocketWouldBlock;
        default:
            return TelnetSocketFailed;
        }
    }
    TelnetSocketResult Send(RHXi32 socket, const void* bytes, RHXi32 length) override
    {
        const NetError result = SocketSend(socket, bytes, length);
        return result == NetErrorNone ? TelnetSocketOk
                                      : (result == NetErrorWouldBlock ? TelnetSocketWouldBlock : TelnetSocketFailed);
    }
    void Close(RHXi32 socket) override { SocketClose(socket); }
};

CTelnetSocketsImpl gTelnetSockets;
} // namespace

bool SocketStartup()
{
    SetTelnetSockets(&gTelnetSockets);
    return true;
}

void SocketShutdown()
{
    while (gLookups != nullptr)
    {
        NameLookupRecord* record = gLookups;
        gLookups = record->next;
        close(record->socket);
        AbandonLookup(record);
    }
    // The resolver may still hold abandoned requests: wait for it before freeing them.
    while (gAbandonedLookups != nullptr)
    {
        NameLookupRecord* record = gAbandonedLookups;
        gAbandonedLookups = record->next;
        const gaicb* requests[1] = {&record->request};
        while (gai_error(&record->request) == EAI_INPROGRESS)
            gai_suspend(requests, 1, nullptr);
        FreeLookup(record);
    }
    Watched().clear();
    SocketCloseUdpPort();
    if (GetTelnetSockets() == &gTelnetSockets)
        SetTelnetSockets(nullptr);
}

void SocketSetDispatching(bool on)
{
    gDispatching = on;
}

bool SocketOpenUdpPort(RHXu16 port)
{
    SocketCloseUdpPort();
    gUdpPort = port;
    NetError error = NetErrorOther;
    gUdpSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (gUdpSocket != kInvalidSocket)
    {
        error = SocketBind(gUdpSocket, port);
        if (error == NetErrorNone)
            error = SocketSetBufferSizes(gUdpSocket, kUdpBufferSize);
        if (error == NetErrorNone)
            error = SocketSetBlocking(gUdpSocket, false);
    }
    if (error != NetErrorNone)
    {
        if (gUdpSocket != kInvalidSocket)
            close(gUdpSocket);
        gUdpSocket = kInvalidSocket;
        Con::printf("UDP Port initialization failed, error number [%d].", error);
        return false;
    }
    Con::printf("UDP Port initialization: %d.", port);
    return true;
}

void SocketCloseUdpPort()
{
    if (gUdpSocket != kInvalidSocket)
        close(gUdpSocket);
    gUdpSocket = kInvalidSocket;
}

RHXi32 SocketGetUdpSocket()
{
    return gUdpSocket;
}

RHXu16 SocketGetUdpPort()
{
    return gUdpPort;
}

void SocketPoll()
{
    PollUdp();
    PollLookups();
    PollTcp();
    if (gPollHook)
        gPollHook();
}

NetError SocketSendTo(const NetAddress& address, const void* bytes, RHXi32 length)
{
    if (gUdpSocket == kInvalidSocket)
        return NetErrorOther;
    sockaddr_in to{};
    NetAddressToSockAddr(address, to);
    if (sendto(gUdpSocket, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&to), sizeof(to)) < 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

bool SplitAddressText(const char* text, char* host, RHXu16& port)
{
    std::strncpy(host, text, kMaxAddressText);
    host[kMaxAddressText] = '\0';
    port = kDefaultNetPort;
    char* colon = std::strchr(host, ':');
    if (colon == nullptr)
        return true;
    *colon = '\0';
    // Only decimal digits naming a port from 1 to 65535: a larger number would otherwise wrap to
    // some other port ("h:70000" to 4464), and text or nothing would become port 0.
    const char* digits = colon + 1;
    long value = 0;
    const char* p = digits;
    for (; *p >= '0' && *p <= '9' && value <= kMaxPort; ++p)
        value = value * 10 + (*p - '0');
    if (p == digits || *p != '\0' || value < 1 || value > kMaxPort)
    {
        Con::error("Invalid port in network address \"%s\": a port is a number from 1 to %ld", text, kMaxPort);
        port = 0;
        return false;
    }
    port = static_cast<RHXu16>(value);
    return true;
}

RHXi32 SocketConnectTo(const char* addressText)
{
    if (addressText == nullptr || std::strlen(addressText) > kMaxAddressText)
        return kInvalidSocket;
    char host[kMaxAddressText + 1];
    RHXu16 port = kDefaultNetPort;
    if (!SplitAddressText(addressText, host, port))
        return kInvalidSocket;
    if (strcasecmp(host, "broadcast") == 0)
        return kInvalidSocket;

    const RHXi32 socket = SocketOpenTcp();
    if (socket == kInvalidSocket)
        return kInvalidSocket;
    SocketSetBlocking(socket, false);

    in_addr numeric{};
    if (inet_pton(AF_INET, host, &numeric) == 1)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr = numeric;
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
            ErrorFromErrno(errno) == NetErrorWouldBlock)
        {
            Watch(socket, WatchKind::Connecting);
            return socket;
        }
        close(socket);
        return kInvalidSocket;
    }

    NameLookupRecord* record = new NameLookupRecord{};
    std::strcpy(record->host, host);
    record->socket = socket;
    record->port = htons(port);
    record->hints.ai_family = AF_INET;
    record->hints.ai_socktype = SOCK_STREAM;
    record->request.ar_name = record->host;
    record->request.ar_request = &record->hints;
    gaicb* requests[1] = {&record->request};
    sigevent notice{};
    notice.sigev_notify = SIGEV_NONE;
    if (getaddrinfo_a(GAI_NOWAIT, requests, 1, &notice) != 0)
    {
        delete record;
        close(socket);
        return kInvalidSocket;
    }
    record->next = gLookups;
    gLookups = record;
    return socket;
}

void SocketCloseConnect(RHXi32 socket)
{
    SocketClose(socket);
}

RHXi32 SocketOpenListenPort(RHXu16 port)
{
    const RHXi32 socket = SocketOpenTcp();
    if (socket == kInvalidSocket)
        return kInvalidSocket;
    SocketBind(socket, port);
    SocketListen(socket, kListenBacklog);
    SocketSetBlocking(socket, false);
    Watch(socket, WatchKind::Listening);
    return socket;
}

RHXi32 SocketOpenTcp()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    return fd < 0 ? kInvalidSocket : fd;
}

NetError SocketBind(RHXi32 socket, RHXu16 port)
{
    return BindTo(socket, port, htonl(INADDR_ANY));
}

NetError SocketSetBufferSizes(RHXi32 socket, RHXi32 size)
{
    if (setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) != 0)
        return ErrorFromErrno(errno);
    if (setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) != 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

NetError SocketSetBlocking(RHXi32 socket, bool blocking)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0)
        return ErrorFromErrno(errno);
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (fcntl(socket, F_SETFL, wanted) != 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

NetError SocketListen(RHXi32 socket, RHXi32 backlog)
{
    if (listen(socket, backlog) != 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

RHXi32 SocketAccept(RHXi32 listener, NetAddress& peer)
{
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    const int fd = accept(listener, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (fd < 0)
        return kInvalidSocket;
    SockAddrToNetAddress(from, peer);
    return fd;
}

NetError SocketConnect(RHXi32 socket, const NetAddress& address)
{
    if (address.type != kNetAddressIp)
        return NetErrorWrongAddressType;
    sockaddr_in to{};
    NetAddressToSockAddr(address, to);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

NetError SocketRecv(RHXi32 socket, void* buffer, RHXi32 size, RHXi32& count)
{
    const ssize_t received = recv(socket, buffer, static_cast<std::size_t>(size), 0);
    if (received < 0)
    {
        count = -1;
        return ErrorFromErrno(errno);
    }
    count = static_cast<RHXi32>(received);
    return NetErrorNone;
}

NetError SocketSend(RHXi32 socket, const void* bytes, RHXi32 length)
{
    // A send to a peer that has gone must fail, not raise SIGPIPE.
    if (send(socket, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL) < 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

NetError SocketSendSome(RHXi32 socket, const void* bytes, RHXi32 length, RHXi32& sent)
{
    sent = 0;
    const ssize_t count = send(socket, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (count < 0)
        return ErrorFromErrno(errno);
    sent = static_cast<RHXi32>(count);
    return NetErrorNone;
}

void SocketSetPollHook(void (*hook)())
{
    gPollHook = hook;
}

NetError SocketClose(RHXi32 socket)
{
    if (socket == kInvalidSocket)
        return NetErrorInvalidSocket;
    Unwatch(socket);
    // A lookup still pending for the socket would later connect whatever reuses the number.
    if (NameLookupRecord* record = FindLookupBySocket(socket))
    {
        UnlinkLookup(gLookups, record);
        AbandonLookup(record);
    }
    if (close(socket) != 0)
        return ErrorFromErrno(errno);
    return NetErrorNone;
}

NetError SocketLastError()
{
    return ErrorFromErrno(errno);
}
