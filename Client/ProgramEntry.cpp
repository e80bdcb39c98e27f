// Program entry: pinning, the sibling program, the server-list check and the argument vector.
#include "Client/ProgramEntry.h"

#include <unistd.h>

#include <cstring>

#include "Client/AlertBox.h"
#include "Client/ClientApp.h"
#include "Client/ClientClock.h"
#include "Client/GameInterface.h"
#include "Client/WindowPlacement.h"
#include "Common/Memory.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "Platform/Process.h"

std::string GetProgramPath()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line += ' ';
        line += argv[i] ? argv[i] : "";
    }
    return line;
}

namespace
{
char* CopyText(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}
} // namespace

CArgumentVector BuildArgumentVector(const char* programPath, const char* commandLine)
{
    const char* line = commandLine ? commandLine : "";
    int words = 0;
    for (const char* p = line; *p;)
    {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        ++words;
        while (*p && *p != ' ')
            ++p;
    }
    CArgumentVector vector;
    vector.argv = static_cast<char**>(MEM_ALLOC(sizeof(char*) * static_cast<std::size_t>(words + 2)));
    const char* path = programPath ? programPath : "";
    vector.argv[vector.argc++] = CopyText(path, std::strlen(path));
    for (const char* p = line; *p;)
    {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        if (p > start)
            vector.argv[vector.argc++] = CopyText(start, static_cast<std::size_t>(p - start));
    }
    vector.argv[vector.argc] = nullptr;
    return vector;
}

void FreeArgumentVector(CArgumentVector& vector)
{
    if (!vector.argv)
        return;
    for (int i = 0; i < vector.argc; ++i)
        MemFree(vector.argv[i]);
    MemFree(vector.argv);
    vector = CArgumentVector{};
}

bool TerminateSiblingProcesses()
{
    const std::string program = GetProgramPath();
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = program.substr(0, slash);
    return TerminateProcessesByName(GetSiblingProcessName(), folder.c_str());
}

int RunGameInterface(int argc, char** argv)
{
    ClearRecordedWindowPlacement();
    SetTimeEventStamp(ClientTickCount());
    CGameInterface* game = GetGameInterface();
    return game ? game->Main(argc, argv) : 1;
}

int ProgramEntry(int argc, char** argv)
{
    PinProcessToFirstProcessor();
    TerminateSiblingProcesses();
    if (!ClientGameplayState::LoadServerList())
    {
        AlertOK("Please choose a server.", "System Error");
        return 1;
    }
    CArgumentVector arguments = BuildArgumentVector(GetProgramPath().c_str(), JoinCommandLine(argc, argv).c_str());
    const int result = RunGameInterface(arguments.argc, arguments.argv);
    FreeArgumentVector(arguments);
    return result;
}
