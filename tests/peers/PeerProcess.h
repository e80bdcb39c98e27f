// Starting the stand-in servers from tests: the program's ports, its stop and its exit status.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "Common/Types.h"

// Runs zevpeers or zevmap as a child process. Start reads the port lines from its standard
// output (zevpeers prints two, zevmap one); Stop sends SIGTERM and waits for the exit. The
// destructor stops a running server.
class PeerProcess
{
  public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess();

    // False (with the reason in Error()) when the program cannot start or prints no ports within
    // the time-out.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs = 5000);
    // SIGTERM, then the exit status (as waitpid gives it); -1 when nothing runs.
    int Stop(int timeoutMs = 5000);
    // Waits for the program to end by itself; the waitpid status, -1 when it did not end in time.
    int Wait(int timeoutMs);

    pid_t Pid() const { return m_pid; }
    RHXu16 AccountPort() const { return m_accountPort; }
    RHXu16 ChatPort() const { return m_chatPort; }
    RHXu16 MapPort() const { return m_mapPort; }
    const std::string& Error() const { return m_error; }

  private:
    pid_t m_pid = -1;
    int m_output = -1;
    RHXu16 m_accountPort = 0;
    RHXu16 m_chatPort = 0;
    RHXu16 m_mapPort = 0;
    std::string m_error;
};

// Reads lines "account-port N" and "chat-port N" from fd until both came (or one line
// "map-port N" when mapPort is given), the stream ends or the time-out passes.
bool ReadPeerPorts(int fd, int timeoutMs, RHXu16& accountPort, RHXu16& chatPort, RHXu16* mapPort = nullptr);

// What became of a program started through a starter process of its own that was then killed.
struct KilledStarter
{
    bool portsRead = false; // the program printed its ports on the pipe it shares with the starter
    bool ended = false;     // and ended within five seconds of the starter's death
    RHXu16 accountPort = 0;
    RHXu16 chatPort = 0;
    RHXu16 mapPort = 0;
};
// Starts program with "--scenario scenario" from a forked starter, reads its ports (one map port
// when mapServer is set, else the account and chat ports), kills the starter with SIGKILL and
// waits for the program to go too: the pipe reaches its end only when its last writer is gone.
KilledStarter KillStarterOf(const std::string& program, const std::string& scenario, bool mapServer);
