// The script runner behind zevscript: engine start-up with the resource package, plain output on
// standard output, quit for scripts, running files and driving the scheduler.
#include "ScriptRunner.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Network/NetStringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace ScriptRunner
{
namespace
{
std::FILE* gOut = stdout;
std::FILE* gErr = stderr;
bool gQuit = false;
int gQuitCode = 0;
// Warnings and errors carry a date-time prefix of this length; the runner drops it so that output
// can be compared across runs.
constexpr std::size_t kPrefixLength = 22;
// Events that may run at one simulated time before the run counts as endless.
constexpr RHXu32 kMaxEventsAtOneTime = 100000;

void ToError(RHXi32, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::fprintf(gErr, "%s\n", length >= kPrefixLength ? text + kPrefixLength : text);
}

// Every plain print of the engine (echo, export, backtrace, dump, trace lines, Con::printf from
// native code) on a line of standard output. Only this tool prints plain output; the client
// discards it.
void ToOutput(const char* text)
{
    std::fputs(text, gOut);
    std::fputc('\n', gOut);
    std::fflush(gOut);
}

// quit([code]): the runner ends after the running script with that exit status.
void Quit(CObjectBase*, RHXi32 argc, const char** argv)
{
    gQuit = true;
    gQuitCode = argc > 1 ? std::atoi(argv[1]) : 0;
}

// The client's mod folders; those present in the working directory are scanned, so scripts can
// exec, save and open files below them as they do in the client.
const char* const kModFolders[] = {"Client", "Config", "Data", "ScreenShot", "Log", "Packs"};
const char* const kPackagePath = "Packs/ResPack.zevpi";

void StartResources()
{
    ScratchCreate(kScratchBlockSize);
    CreateResourceManager();
    const char* present[std::size(kModFolders)];
    RHXu32 count = 0;
    for (const char* folder : kModFolders)
        if (DirectoryHasSubfolder(".", folder))
            present[count++] = folder;
    if (count > 0)
        gResourceManager->SetModPaths(count, present);
    // As the program's start-up does, right after the mod paths: the resource package, so that
    // exec, the file object, the file searches and the CRC functions find the files it holds.
    if (gResourceManager->Exists(kPackagePath) && !gResourceManager->OpenPackage(kPackagePath))
        std::fprintf(gErr, "zevscript: cannot read the package %s\n", kPackagePath);
}

bool Compiles(const char* name, const char* text)
{
    Compiler::CompiledScript compiled;
    return Compiler::CompileText(name, text, Compiler::IdentifierForm::InMemory, compiled);
}
} // namespace

void Start(std::FILE* out, std::FILE* err)
{
    gOut = out;
    gErr = err;
    gQuit = false;
    gQuitCode = 0;
    CStringTable::Create();
    // Tagged strings get their ids from the same table the client's network layer uses.
    CNetStringTable::Create();
    StartResources();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    CreateRootSets();
    Con::setTraceMode(2);
    Con::addConsumer(ToError);
    Con::setPlainOutput(ToOutput);
    // The engine's quit posts the platform's quit request; the runner's own replaces it so that
    // scripts end the run.
    Con::addVoidFunction("quit", Quit, "quit([code])", 1, 2);
}

void Stop()
{
    Con::setPlainOutput(nullptr);
    Con::removeConsumer(ToError);
    DeleteRootSets();
    Con::shutdown();
    DestroyResourceManager();
    CNetStringTable::Destroy();
    ScratchDestroy();
}

bool RunText(const char* text)
{
    if (!Compiles(nullptr, text))
        return false;
    Con::evaluate(text);
    return true;
}

bool RunFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(gErr, "zevscript: cannot read %s\n", path);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    if (!Compiles(path, source.c_str()))
        return false;
    Con::evaluate(source.c_str(), false, path);
    return true;
}

bool RunScheduledEvents(unsigned maxMs)
{
    const RHXu32 start = GetEventClock();
    RHXu32 due = 0;
    RHXu32 lastDue = start;
    RHXu32 runAtOneTime = 0;
    while (!gQuit && GetFirstTimedEventDueTime(due))
    {
        // Differences of the 32-bit clock, so that a run across its wrap measures alike.
        if (due - start > maxMs)
        {
            std::fprintf(gErr, "zevscript: events still pending after %u ms of simulated time\n",
                         static_cast<unsigned>(maxMs));
            return false;
        }
        // An event that schedules another without delay never moves the clock, so the time bound
        // cannot stop it: bound the events that run at one simulated time as well.
        runAtOneTime = due == lastDue ? runAtOneTime + 1 : 1;
        lastDue = due;
        if (runAtOneTime > kMaxEventsAtOneTime)
        {
            std::fprintf(gErr, "zevscript: more than %u events at %u ms of simulated time: an event "
                               "schedules another without delay\n",
                         static_cast<unsigned>(kMaxEventsAtOneTime), static_cast<unsigned>(due - start));
            return false;
        }
        RunFirstTimedEvent();
    }
    return true;
}

bool QuitRequested()
{
    return gQuit;
}

int QuitCode()
{
    return gQuitCode;
}
} // namespace ScriptRunner
