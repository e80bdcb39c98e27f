// Opening a web page in the user's browser.
#include "Platform/WebBrowser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// The opener's name, the program the desktop uses to open addresses.
constexpr const char* kOpenerName = "xdg-open";
// The command line of opener and address was limited to this many characters.
constexpr std::size_t kMaxCommandLine = 1023;

std::string gOpenerPath;

bool IsExecutableFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindOpener()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return std::string();
    const std::string folders = path;
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty())
        {
            const std::string candidate = folder + "/" + kOpenerName;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

bool HasPrefixNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
    {
        const char a = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (a != *prefix)
            return false;
    }
    return true;
}

// Only web addresses go to the opener: it would open files and other schemes too.
bool IsAcceptableAddress(const char* address)
{
    std::size_t schemeLength = 0;
    if (HasPrefixNoCase(address, "http://"))
        schemeLength = 7;
    else if (HasPrefixNoCase(address, "https://"))
        schemeLength = 8;
    else
        return false;
    const std::size_t length = std::strlen(address);
    if (length == schemeLength || length + 1 + std::strlen(kOpenerName) > kMaxCommandLine)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p; ++p)
        if (*p < 0x20 || *p == 0x7F)
            return false;
    return true;
}

// Starts the opener detached: a short-lived child starts it in a new process group and ends, so
// the opener is never left a zombie of ours. Only async-signal-safe calls run after the fork.
void StartDetached(const char* program, const char* address)
{
    char* const argv[] = {const_cast<char*>(kOpenerName), const_cast<char*>(address), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0)
    {
        const pid_t opener = ::fork();
        if (opener == 0)
        {
            ::setpgid(0, 0);
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0)
                ::dup2(null, 0);
            ::execv(program, argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}
} // namespace

bool OpenWebPage(const char* address)
{
    if (!address || !IsAcceptableAddress(address))
    {
        Con::errorTyped(0, "Error! Refused to open a web page that is not an http or https address.");
        return false;
    }
    if (gOpenerPath.empty())
    {
        gOpenerPath = FindOpener();
        if (gOpenerPath.empty())
        {
            Con::errorTyped(0, "Error! This computer has no internet browser.");
            return false;
        }
    }
    StartDetached(gOpenerPath.c_str(), address);
    return true;
}

void ForgetWebBrowser()
{
    gOpenerPath.clear();
}
