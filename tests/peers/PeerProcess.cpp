// Starting the stand-in servers from tests.
#include "PeerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{
long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int RemainingMs(long long end)
{
    const long long left = end - NowMs();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

bool ReadPeerPorts(int fd, int timeoutMs, RHXu16& accountPort, RHXu16& chatPort, RHXu16* mapPort)
{
    const long long end = NowMs() + timeoutMs;
    std::string text;
    bool haveAccount = false;
    bool haveChat = false;
    bool haveMap = false;
    while (!(haveAccount && haveChat) && !haveMap)
    {
        pollfd waiting{fd, POLLIN, 0};
        const int left = RemainingMs(end);
        if (left == 0 || poll(&waiting, 1, left) <= 0)
            return false;
        char byte = 0;
        if (read(fd, &byte, 1) != 1)
            return false;
        if (byte != '\n')
        {
            if (text.size() < 64)
                text.push_back(byte);
            continue;
        }
        const std::size_t space = text.find(' ');
        if (space != std::string::npos)
        {
            const long port = std::strtol(text.c_str() + space + 1, nullptr, 10);
            if (text.compare(0, space, "account-port") == 0 && port > 0 && port < 65536)
            {
                accountPort = static_cast<RHXu16>(port);
                haveAccount = true;
            }
            else if (text.compare(0, space, "chat-port") == 0 && port > 0 && port < 65536)
            {
                chatPort = static_cast<RHXu16>(port);
                haveChat = true;
            }
            else if (mapPort && text.compare(0, space, "map-port") == 0 && port > 0 && port < 65536)
            {
                *mapPort = static_cast<RHXu16>(port);
                haveMap = true;
            }
        }
        text.clear();
    }
    return true;
}

PeerProcess::~PeerProcess()
{
    Stop();
}

bool PeerProcess::Start(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        m_error = "no pipe";
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    m_output = pipeEnds[0];
    if (m_pid < 0)
    {
        m_error = "fork failed";
        return false;
    }
    if (!ReadPeerPorts(m_output, timeoutMs, m_accountPort, m_chatPort, &m_mapPort))
    {
        m_error = "the server printed no ports";
        return false;
    }
    return true;
}

int PeerProcess::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    const long long end = NowMs() + timeoutMs;
    for (;;)
    {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1;
            close(m_output);
            m_output = -1;
            return status;
        }
        if (RemainingMs(end) == 0)
            return -1;
        usleep(10000);
    }
}

int PeerProcess::Stop(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    const int status = Wait(timeoutMs);
    if (status != -1)
        return status;
    kill(m_pid, SIGKILL);
    return Wait(timeoutMs);
}

KilledStarter KillStarterOf(const std::string& program, const std::string& scenario, bool mapServer)
{
    KilledStarter result;
    int ends[2];
    if (pipe(ends) != 0)
        return result;
    const pid_t starter = fork();
    if (starter == 0)
    {
        close(ends[0]);
        if (fork() == 0)
        {
            dup2(ends[1], STDOUT_FILENO);
            execl(program.c_str(), program.c_str(), "--scenario", scenario.c_str(), nullptr);
            _exit(127);
        }
        close(ends[1]);
        pause();
        _exit(0);
    }
    close(ends[1]);
    result.portsRead = ReadPeerPorts(ends[0], 5000, result.accountPort, result.chatPort,
                                     mapServer ? &result.mapPort : nullptr);
    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    pollfd waiting{ends[0], POLLIN, 0};
    char byte;
    for (int i = 0; i < 50 && !result.ended; ++i)
        result.ended = poll(&waiting, 1, 100) > 0 && read(ends[0], &byte, 1) == 0;
    close(ends[0]);
    return result;
}
