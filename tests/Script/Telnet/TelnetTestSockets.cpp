// Test doubles of the telnet services' surroundings.
#include "LoopbackPort.h"
#include "TelnetTestSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Clock.h"

namespace TelnetTest
{
namespace
{
ConsoleLineRecorder* gRecorder = nullptr;

void MakeNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}
} // namespace

RHXi32 LoopbackSockets::OpenListener(RHXi32 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int reuse = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0)
    {
        close(fd);
        return -1;
    }
    MakeNonBlocking(fd);
    ++listenersOpened;
    return fd;
}

RHXi32 LoopbackSockets::Accept(RHXi32 listener, NetAddress& peer)
{
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    const int fd = accept(listener, reinterpret_cast<sockaddr*>(&from), &length);
    if (fd < 0)
        return -1;
    MakeNonBlocking(fd);
    peer.type = kNetAddressIp;
    std::memcpy(peer.netNum, &from.sin_addr.s_addr, 4);
    peer.port = ntohs(from.sin_port);
    return fd;
}

TelnetSocketResult LoopbackSockets::Receive(RHXi32 socket, void* buffer, RHXi32 size, RHXi32& count)
{
    const ssize_t received = recv(socket, buffer, static_cast<size_t>(size), 0);
    if (received < 0)
    {
        count = -1;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? TelnetSocketWouldBlock : TelnetSocketFailed;
    }
    count = static_cast<RHXi32>(received);
    return TelnetSocketOk;
}

TelnetSocketResult LoopbackSockets::Send(RHXi32 socket, const void* bytes, RHXi32 length)
{
    return send(socket, bytes, static_cast<size_t>(length), MSG_NOSIGNAL) < 0 ? TelnetSocketFailed : TelnetSocketOk;
}

void LoopbackSockets::Close(RHXi32 socket)
{
    if (socket >= 0)
        close(socket);
}

RHXi32 FreePort()
{
    return FreeLoopbackPort(SOCK_STREAM);
}

Client::Client(RHXi32 port)
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(m_socket);
        m_socket = -1;
        return;
    }
    MakeNonBlocking(m_socket);
}

Client::~Client()
{
    Close();
}

void Client::Close()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

void Client::Send(const std::string& bytes)
{
    if (m_socket >= 0)
        send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void Client::Gather()
{
    char buffer[4096];
    while (m_socket >= 0 && !m_closed)
    {
        const ssize_t count = recv(m_socket, buffer, sizeof(buffer), 0);
        if (count > 0)
            m_received.append(buffer, static_cast<size_t>(count));
        else
        {
            if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                m_closed = true;
            return;
        }
    }
}

std::string Client::ReadUntilEnds(const std::string& expected, const std::function<void()>& pump, int milliseconds)
{
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < static_cast<RHXu32>(milliseconds))
    {
        if (pump)
            pump();
        Gather();
        const bool ends = m_received.size() >= expected.size() &&
                          m_received.compare(m_received.size() - expected.size(), expected.size(), expected) == 0;
        if ((ends && !expected.empty()) || m_closed)
            break;
        SleepMs(1);
    }
    std::string all;
    all.swap(m_received);
    return all;
}

std::string Client::ReadFor(int milliseconds, const std::function<void()>& pump)
{
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < static_cast<RHXu32>(milliseconds))
    {
        if (pump)
            pump();
        Gather();
        SleepMs(1);
    }
    std::string all;
    all.swap(m_received);
    return all;
}

ConsoleLineRecorder::ConsoleLineRecorder(std::function<void(const std::string&)> action) : m_action(std::move(action))
{
    gRecorder = this;
    SetGameEventHandler(Handle);
}

ConsoleLineRecorder::~ConsoleLineRecorder()
{
    SetGameEventHandler(nullptr);
    gRecorder = nullptr;
}

void ConsoleLineRecorder::Handle(const CGameEvent* event)
{
    if (gRecorder == nullptr || event->type != GameEventConsole)
        return;
    const ConsoleLineEvent* line = reinterpret_cast<const ConsoleLineEvent*>(event);
    gRecorder->lines.emplace_back(line->data);
    gRecorder->sizes.push_back(event->size);
    if (gRecorder->m_action)
        gRecorder->m_action(line->data);
}
} // namespace TelnetTest
