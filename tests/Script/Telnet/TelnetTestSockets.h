// Test doubles of the telnet services' surroundings: loopback socket services written directly on
// POSIX sockets, a terminal-like test client, and a recorder of dispatched console lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/GameEvent.h"
#include "Script/Telnet/TelnetConsoleSockets.h"

namespace TelnetTest
{
// Listeners on 127.0.0.1, non-blocking sockets, sends without SIGPIPE. Counts what was opened.
class LoopbackSockets final : public ITelnetSockets
{
  public:
    RHXi32 OpenListener(RHXi32 port) override;
    RHXi32 Accept(RHXi32 listener, NetAddress& peer) override;
    TelnetSocketResult Receive(RHXi32 socket, void* buffer, RHXi32 size, RHXi32& count) override;
    TelnetSocketResult Send(RHXi32 socket, const void* bytes, RHXi32 length) override;
    void Close(RHXi32 socket) override;

    int listenersOpened = 0;
};

// A free TCP port on the loopback address.
RHXi32 FreePort();

// A blocking-connect, non-blocking-read client of a service on the loopback address.
class Client
{
  public:
    explicit Client(RHXi32 port);
    ~Client();
    bool Connected() const { return m_socket >= 0; }
    void Send(const std::string& bytes);
    // Runs the pump and gathers what arrives until the received text ends with the expected
    // text, the peer closes, or the time passes; returns everything gathered and clears it.
    std::string ReadUntilEnds(const std::string& expected, const std::function<void()>& pump, int milliseconds = 2000);
    // Runs the pump for the time and returns whatever arrived.
    std::string ReadFor(int milliseconds, const std::function<void()>& pump);
    // Whether the peer has closed the connection (seen by a read).
    bool PeerClosed() const { return m_closed; }
    void Close();

  private:
    void Gather();
    int m_socket = -1;
    bool m_closed = false;
    std::string m_received;
};

// Records the console lines (type 5 records) dispatched while it exists, and runs an action for
// each one.
class ConsoleLineRecorder
{
  public:
    explicit ConsoleLineRecorder(std::function<void(const std::string&)> action = nullptr);
    ~ConsoleLineRecorder();
    std::vector<std::string> lines;
    std::vector<RHXu16> sizes;

  private:
    static void Handle(const CGameEvent* event);
    std::function<void(const std::string&)> m_action;
};
} // namespace TelnetTest
