// The main loop on a test producer: datagrams reach the application through the socket poll and
// the dispatch point only from step 5 on, the pass runs its steps in order, and the update-check
// lock is held while the loop runs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Client/ClientApp.h"
#include "Client/ClientClock.h"
#include "ClientTestSupport.h"
#include "LoopbackPort.h"
#include "Network/SocketLayer.h"
#include "TempDir.h"

using namespace ClientTest;

namespace
{
void SendDatagram(RHXu16 port, const std::string& bytes)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// True when an exclusive lock on the file cannot be had: somebody holds it.
bool LockIsHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::string gLockPath;
bool gLockHeldInLoop = false;

// The start-up and shutdown steps a loop needs here: the socket layer and the game socket.
class LoopApp : public ClientApp
{
  public:
    explicit LoopApp(RHXu16 port) : m_port(port) {}
    bool Init() override { return SocketStartup() && SocketOpenUdpPort(m_port); }
    bool LoadGameData() override
    {
        // Before step 5 a datagram is read and dropped.
        SendDatagram(m_port, std::string("\x02") + "early");
        ::usleep(20000);
        SocketPoll();
        SendDatagram(m_port, std::string("\x02") + "late");
        ::usleep(20000);
        return true;
    }
    void Shutdown() override
    {
        Log().push_back("shutdown");
        SocketShutdown();
    }

    RHXu16 m_port;
};

TEST(MainLoop, runsItsPassesOnATestProducerUntilTheQuitEvent)
{
    TempDir runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    gLockPath = runtime.Path(kUpdateCheckLockName);
    gLockHeldInLoop = false;
    Log().clear();

    RecordingServices services;
    services.m_onFrameInput = [](RecordingServices& self) {
        gLockHeldInLoop = gLockHeldInLoop || LockIsHeld(gLockPath);
        if (self.m_frameInputs == 3)
        {
            const CGameEvent quit{GameEventQuit, sizeof(CGameEvent)};
            DispatchGameEvent(&quit);
        }
    };
    SetClientServices(&services);
    int result = -1;
    const RHXu16 port = FreeLoopbackPort(SOCK_DGRAM);
    {
        LoopApp app(port);
        SetTimeEventStamp(ClientTickCount());
        char program[] = "ZevClient";
        char* argv[] = {program, nullptr};
        result = app.Main(1, argv);
    }
    SetClientServices(nullptr);
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(result, 0);
    const std::string log = Joined(Log());
    const std::vector<std::string> datagrams = Entries("connectionless 127.0.0.1:");
    ASSERT_EQ(datagrams.size(), 1u) << "only the datagram after step 5 is dispatched: " << log;
    EXPECT_NE(datagrams[0].find(" type 2 late"), std::string::npos) << datagrams[0];
    // Each pass: the poll's events, the frame input, the time event (when due), the shutdown
    // notice; the quit event ends the loop after the pass in which it came.
    EXPECT_EQ(log.find("connectionless"), 0u) << log;
    EXPECT_EQ(Entries("frame input").size(), 3u);
    EXPECT_EQ(Entries("shutdown notice").size(), 3u);
    EXPECT_EQ(Log().back(), "shutdown");
    EXPECT_TRUE(gLockHeldInLoop) << "the update-check lock is held while the loop runs";
    EXPECT_FALSE(LockIsHeld(gLockPath)) << "and dropped after shutdown";
    Log().clear();
}
} // namespace
