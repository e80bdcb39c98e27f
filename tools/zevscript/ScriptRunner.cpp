// The script runner behind zevscript: engine start-up, echo and quit for scripts, running files.
#include "ScriptRunner.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Script/Compiler.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/MathConsoleTypes.h"
#include "Script/RootSets.h"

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

void ToError(RHXi32, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::fprintf(gErr, "%s\n", length >= kPrefixLength ? text + kPrefixLength : text);
}

// echo(text, ...): the texts joined, on a line of standard output. Only this tool prints plain
// output; the client discards it.
void Echo(CObjectBase*, RHXi32 argc, const char** argv)
{
    for (RHXi32 i = 1; i < argc; ++i)
        std::fputs(argv[i], gOut);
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
    StartResources();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    CreateRootSets();
    Con::setTraceMode(2);
    Con::addConsumer(ToError);
    // The engine's echo prints plainly (which the client discards) and its quit posts the platform's
    // quit request; the runner's own replace them so that scripts print and end the run.
    Con::addVoidFunction("echo", Echo, "echo(text, ...)", 2, 0);
    Con::addVoidFunction("quit", Quit, "quit([code])", 1, 2);
}

void Stop()
{
    Con::removeConsumer(ToError);
    DeleteRootSets();
    Con::shutdown();
    DestroyResourceManager();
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

bool QuitRequested()
{
    return gQuit;
}

int QuitCode()
{
    return gQuitCode;
}
} // namespace ScriptRunner
