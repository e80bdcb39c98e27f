// Process-level services: the orderly quit request, the immediate exit, processor pinning and
// ending other programs by name.
#include "Platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool gQuitPosted = false;
RHXi32 gQuitCode = 0;
std::string gSiblingName = kDefaultSiblingProcessName;
// The processors the process could run on before it was pinned, less the one it was pinned to;
// empty until then.
cpu_set_t gOtherProcessors;
bool gPinned = false;

// A link's target, or empty.
std::string LinkTarget(const std::string& link)
{
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return std::string();
    std::string path(target, static_cast<std::size_t>(n));
    // A file replaced while the program runs reads "path (deleted)".
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

// The last component of a path.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path without its last component ("/" stays "").
std::string FolderName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ReadCommandName(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return std::string();
    std::string name(text, static_cast<std::size_t>(n));
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// Linux keeps at most 15 characters of a command name.
constexpr std::size_t kCommandNameLength = 15;
} // namespace

void PostQuit(RHXi32 exitCode)
{
    gQuitPosted = true;
    gQuitCode = exitCode;
}

bool TakeQuitRequest(RHXi32* exitCode)
{
    if (!gQuitPosted)
        return false;
    gQuitPosted = false;
    if (exitCode)
        *exitCode = gQuitCode;
    return true;
}

void ExitProcessNow(RHXi32 exitCode)
{
    std::fflush(nullptr);
    ::_exit(exitCode);
}

bool PinProcessToFirstProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t first;
        CPU_ZERO(&first);
        CPU_SET(cpu, &first);
        if (::sched_setaffinity(0, sizeof first, &first) != 0)
            return false;
        gOtherProcessors = allowed;
        CPU_CLR(cpu, &gOtherProcessors);
        gPinned = true;
        return true;
    }
    return false;
}

bool MoveThreadOffPinnedProcessor()
{
    if (!gPinned || CPU_COUNT(&gOtherProcessors) == 0)
        return false;
    return ::sched_setaffinity(0, sizeof gOtherProcessors, &gOtherProcessors) == 0;
}

const char* GetSiblingProcessName()
{
    return gSiblingName.c_str();
}

void SetSiblingProcessName(const char* name)
{
    gSiblingName = name ? name : "";
}

bool TerminateProcessesByName(const char* name, const char* folder)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const std::string wanted = name ? name : "";
    const uid_t me = ::getuid();
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (wanted.empty() || pid <= 0 || *end != 0 || pid == self)
            continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        struct stat st;
        if (::stat(base.c_str(), &st) != 0 || st.st_uid != me)
            continue;
        const std::string executable = LinkTarget(base + "/exe");
        bool match = BaseName(executable) == wanted;
        if (folder)
            // Only that folder's own program: the name alone could be anybody's.
            match = match && FolderName(executable) == folder;
        else if (!match && wanted.size() <= kCommandNameLength)
            // Programs started through a loader (a script interpreter or a compatibility layer)
            // show the name as their command name instead.
            match = ReadCommandName(base + "/comm") == wanted;
        if (match)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    ::closedir(proc);
    return true;
}
