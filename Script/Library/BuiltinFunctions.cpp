// The engine's built-in script functions: running and compiling script files, calls by name,
// variable export and removal, console output and trace control.
#include "Script/Library/BuiltinFunctions.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/Process.h"
#include "Platform/ResourceManager.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Runtime/Namespace.h"

namespace ScriptText
{
void LinkStringFunctions();
}
namespace FileFunctions
{
void LinkFileFunctions();
}
namespace MathFunctions
{
void LinkMathFunctions();
}
namespace RandomFunctions
{
void LinkRandomFunctions();
}
void LinkFileObject();
void LinkObjectText();
void LinkSplineObject();

namespace Con
{
void linkLibraryFunctions()
{
    ScriptText::LinkStringFunctions();
    FileFunctions::LinkFileFunctions();
    MathFunctions::LinkMathFunctions();
    RandomFunctions::LinkRandomFunctions();
    LinkFileObject();
    LinkObjectText();
    LinkSplineObject();
}
} // namespace Con

namespace Builtins
{
namespace
{
// A script file larger than this is refused rather than read whole into memory.
constexpr RHXu32 kMaxScriptFileSize = 64u * 1024u * 1024u;

RHXu32 gExecDepth = 0;
RHXu32 gJournalDepth = 1;

// The modification time of a loose file of the file table, at full resolution; false for a
// missing or packaged file.
bool LooseFileTime(CResourceEntry* entry, DiskFileStamp& time)
{
    if (!entry || entry->kind != CResourceEntry::KindLoose)
        return false;
    const std::string path = gResourceManager->JoinPath(entry->fileName, entry->directory);
    return GetFileModifyStamp(path.c_str(), time);
}

// Reads the whole file through the resource manager; false when it cannot be opened, is empty or
// is too large.
bool ReadSource(const char* name, std::vector<char>& text)
{
    CStream* stream = gResourceManager ? gResourceManager->OpenStream(name) : nullptr;
    if (!stream)
        return false;
    const RHXu32 size = stream->GetStatus() == CStream::StreamOk ? stream->GetStreamSize() : 0;
    bool ok = size > 0 && size <= kMaxScriptFileSize;
    if (ok)
    {
        text.assign(size + 1, '\0');
        ok = stream->Read(size, text.data());
    }
    gResourceManager->CloseStream(stream);
    return ok;
}

// The compiled file opened with its version word read; null when it cannot be opened.
CStream* OpenCompiled(const char* name, RHXu32& version)
{
    CStream* stream = gResourceManager->OpenStream(name);
    if (!stream)
        return nullptr;
    if (stream->GetStatus() != CStream::StreamOk || !stream->ReadUInt32(version))
    {
        gResourceManager->CloseStream(stream);
        return nullptr;
    }
    return stream;
}

// Removes a compiled file from the disk and from the file table.
void DeleteCompiled(const char* name)
{
    CResourceEntry* entry = gResourceManager->Find(name);
    if (!entry || entry->kind != CResourceEntry::KindLoose)
        return;
    const std::string path = gResourceManager->JoinPath(entry->fileName, entry->directory);
    std::remove(path.c_str());
    gResourceManager->RemoveEntry(entry);
}

// The file name with ".cmp" appended into compiledName (which may be null); false when it does
// not fit in kCompiledNameSize bytes.
bool CompiledName(const char* name, char* compiledName)
{
    const std::size_t length = std::strlen(name);
    if (length + sizeof ".cmp" > kCompiledNameSize)
        return false;
    if (compiledName)
    {
        std::memcpy(compiledName, name, length);
        std::memcpy(compiledName + length, ".cmp", sizeof ".cmp");
    }
    return true;
}

bool EndsWithMis(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot && strcasecmp(dot, ".mis") == 0;
}

// Runs a compiled file whose version word has been read; false when the unit refuses it.
bool RunCompiled(const char* name, CStream* stream, bool noCalls)
{
    auto* block = new CCodeBlock;
    const bool read = block->Read(name, *stream);
    gResourceManager->CloseStream(stream);
    if (!read)
    {
        delete block;
        return false;
    }
    block->Exec(0, name, nullptr, 0, nullptr, noCalls, true);
    return true;
}

bool ExecExpanded(const char* expanded, bool noCalls, bool journalScript)
{
    if (!std::strchr(expanded, '.'))
    {
        Con::errorTyped(0, "exec: invalid script file name %s.", expanded);
        return false;
    }
    const char* name = gStringTable->Intern(expanded);
    if (!gResourceManager)
    {
        Con::warnTyped(0, "Missing file: %s!", name);
        return false;
    }
    // A name whose compiled name would not fit is run from its source without a compiled file.
    const bool compileToDisk = !EndsWithMis(name) && !journalScript && CompiledName(name, nullptr);
    CResourceEntry* source = gResourceManager->Find(name);

    char compiledName[kCompiledNameSize];
    CStream* compiled = nullptr;
    bool sourceIsNewer = false;
    if (compileToDisk)
    {
        CompiledName(name, compiledName);
        CResourceEntry* compiledEntry = gResourceManager->Find(compiledName);
        if (compiledEntry)
        {
            DiskFileStamp sourceTime{};
            DiskFileStamp compiledTime{};
            const bool sourceTimed = LooseFileTime(source, sourceTime);
            const bool compiledTimed = LooseFileTime(compiledEntry, compiledTime);
            // A file without a disk time (packaged) counts as older than any loose one. Equal times
            // count as a newer source: a source rewritten within one tick of a coarse clock, or
            // given the compiled file's time, must be compiled again, never run stale.
            sourceIsNewer = source && sourceTimed && (!compiledTimed || compiledTime.Compare(sourceTime) <= 0);
            if (!source || !sourceIsNewer)
            {
                RHXu32 version = 0;
                compiled = OpenCompiled(compiledName, version);
                if (compiled && version != kCompiledFileVersion)
                {
                    gResourceManager->CloseStream(compiled);
                    compiled = nullptr;
                }
            }
        }
    }

    std::vector<char> text;
    if (source && !compiled)
    {
        if (!ReadSource(name, text))
        {
            Con::errorTyped(0, "exec: invalid script file %s.", name);
            return false;
        }
        if (compileToDisk)
        {
            if (CCodeBlock::Compile(compiledName, name, text.data()))
            {
                RHXu32 version = 0;
                compiled = OpenCompiled(compiledName, version);
            }
            else
            {
                // The compile wrote nothing: an older compiled file of this name must not run in
                // place of the newer source, so it is removed.
                DeleteCompiled(compiledName);
            }
        }
    }

    if (compiled && RunCompiled(name, compiled, noCalls))
        return true;
    if (source)
    {
        // A compiled file that could not be opened or was refused: the source runs from memory.
        if (text.empty() && !ReadSource(name, text))
        {
            Con::errorTyped(0, "exec: invalid script file %s.", name);
            return false;
        }
        CCodeBlock::CompileExec(name, text.data(), noCalls);
        return true;
    }
    Con::warnTyped(0, "Missing file: %s!", name);
    return false;
}
} // namespace

bool Exec(const char* fileName, bool noCalls, bool journalScript)
{
    ++gExecDepth;
    bool journal = true;
    if (gJournalDepth >= gExecDepth)
    {
        gJournalDepth = gExecDepth + 1;
        journal = false;
    }
    if (journalScript && !journal)
    {
        journal = true;
        gJournalDepth = gExecDepth;
    }
    char expanded[kExpandedNameSize];
    if (!Con::expandScriptFileName(expanded, sizeof expanded, fileName))
        expanded[0] = '\0';
    const bool result = ExecExpanded(expanded, noCalls, journal);
    --gExecDepth;
    return result;
}

bool Compile(const char* fileName)
{
    char expanded[kExpandedNameSize];
    if (!Con::expandScriptFileName(expanded, sizeof expanded, fileName))
        expanded[0] = '\0';
    char compiledName[kCompiledNameSize];
    std::vector<char> text;
    if (!CompiledName(expanded, compiledName) || !ReadSource(expanded, text))
    {
        Con::errorTyped(0, "exec: invalid script file %s.", expanded);
        return false;
    }
    return CCodeBlock::Compile(compiledName, expanded, text.data());
}

RHXu32 GetExecDepth()
{
    return gExecDepth;
}

void Quit()
{
    Con::callFunction(2, "RootGroupDeleteNamedGroup", "ServerConnection");
    PostQuit(0);
}

namespace
{
bool ExecFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    const bool noCalls = argc > 2 && Con::readInt(argv[2]) != 0;
    const bool journal = argc > 3 && Con::readInt(argv[3]) != 0;
    return Exec(argv[1], noCalls, journal);
}

bool CompileFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Compile(argv[1]);
}

const char* CallFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    return Con::executeGlobal(argc - 1, argv + 1);
}

const char* EvalFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Con::evaluate(argv[1], false, nullptr);
}

void QuitFunction(CObjectBase*, RHXi32, const char**)
{
    Quit();
}

void ExportFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    char fileName[kExpandedNameSize];
    const char* file = nullptr;
    if (argc > 2 && Con::expandScriptFileName(fileName, sizeof fileName, argv[2]))
        file = fileName;
    const bool append = argc > 3 && Con::textIsTrue(argv[3]);
    gEvalState.m_globalVars.ExportMatching(argv[1], file, append);
}

void DeleteVariablesFunction(CObjectBase*, RHXi32, const char** argv)
{
    gEvalState.m_globalVars.DeleteMatching(argv[1]);
}

void TraceFunction(CObjectBase*, RHXi32, const char** argv)
{
    const bool on = Con::textIsTrue(argv[1]);
    Con::setTraceFlag(on);
    Con::printf("Console trace is %s", on ? "on." : "off.");
}

void SetTraceModeFunction(CObjectBase*, RHXi32, const char** argv)
{
    Con::setTraceMode(Con::readInt(argv[1]));
}

void SetEchoFileLoadsFunction(CObjectBase*, RHXi32, const char** argv)
{
    if (gResourceManager)
        gResourceManager->SetEchoFileLoads(Con::textIsTrue(argv[1]));
}

std::string Joined(RHXi32 argc, const char** argv)
{
    std::string text;
    for (RHXi32 i = 1; i < argc; ++i)
        text += argv[i];
    return text;
}

void EchoFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    // Plain output: its indentation by call depth comes from the output layer while tracing.
    Con::printf("%s", Joined(argc, argv).c_str());
}

void WarnFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    Con::warnTyped(0, "%s", Joined(argc, argv).c_str());
}

void ErrorFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    Con::errorTyped(0, "%s", Joined(argc, argv).c_str());
}

void PrintNamespace(CNamespace* ns)
{
    if (ns->m_parent)
        PrintNamespace(ns->m_parent);
    if (!ns->m_name)
        Con::printf("namespace Global {");
    else if (ns->m_parent && ns->m_parent->m_name)
        Con::printf("class %s : public %s {", ns->m_name, ns->m_parent->m_name);
    else
        Con::printf("class %s {", ns->m_name);
    for (CNamespaceEntry* entry = ns->m_entries; entry; entry = entry->m_next)
        Con::printf("   %s() - %s", entry->m_functionName, entry->m_usage ? entry->m_usage : "");
    Con::printf("};");
}

void HelpFunction(CObjectBase*, RHXi32, const char**)
{
    for (CNamespace* ns = CNamespace::First(); ns; ns = ns->m_next)
        PrintNamespace(ns);
}

bool IsServerFunction(CObjectBase*, RHXi32, const char**)
{
    return false;
}

bool IsFunctionFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Con::isFunction(argv[1]);
}

CConsoleFunctionDecl gCallDecl(nullptr, "call", CallFunction, "call(funcName [,args ...])", 2, 0);
CConsoleFunctionDecl gEvalDecl(nullptr, "eval", EvalFunction, "eval(consoleString)", 2, 2);
CConsoleFunctionDecl gExecDecl(nullptr, "exec", ExecFunction, "exec(fileName [, nocalls [,journalScript]])", 2, 4);
CConsoleFunctionDecl gCompileDecl(nullptr, "compile", CompileFunction, "compile(fileName)", 2, 2);
CConsoleFunctionDecl gQuitDecl(nullptr, "quit", QuitFunction, "quit()", 1, 1);
CConsoleFunctionDecl gExportDecl(nullptr, "export", ExportFunction, "export(searchString [, fileName [,append]])", 2,
                                 4);
CConsoleFunctionDecl gDeleteVariablesDecl(nullptr, "deleteVariables", DeleteVariablesFunction,
                                          "deleteVariables(wildCard)", 2, 2);
CConsoleFunctionDecl gTraceDecl(nullptr, "trace", TraceFunction, "trace(bool)", 2, 2);
CConsoleFunctionDecl gSetTraceModeDecl(nullptr, "SetTraceMode", SetTraceModeFunction, "SetTraceMode(%i);", 2, 2);
CConsoleFunctionDecl gSetEchoFileLoadsDecl(nullptr, "setEchoFileLoads", SetEchoFileLoadsFunction,
                                           "setEchoFileLoads(bool);", 2, 2);
CConsoleFunctionDecl gEchoDecl(nullptr, "echo", EchoFunction, "echo(text [, ... ])", 2, 0);
CConsoleFunctionDecl gWarnDecl(nullptr, "warn", WarnFunction, "warn(text [, ... ])", 2, 0);
CConsoleFunctionDecl gErrorDecl(nullptr, "error", ErrorFunction, "error(text [, ... ])", 2, 0);
CConsoleFunctionDecl gHelpDecl(nullptr, "help", HelpFunction, "Directions for output of all scripts.", 1, 1);
CConsoleFunctionDecl gIsServerDecl(nullptr, "IsServer", IsServerFunction, "IsServer();", 1, 1);
CConsoleFunctionDecl gIsFunctionDecl(nullptr, "isFunction", IsFunctionFunction, "isfunction(funcname)", 2, 2);
} // namespace
} // namespace Builtins
