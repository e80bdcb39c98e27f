// The file built-ins of scripts: file-name parts and expansion, searches of the resource file
// system, CRCs, and BatchExec.
#include <cstring>
#include <string>
#include <string_view>

#include "Common/FileStream.h"
#include "Platform/ResourceManager.h"
#include "Script/Library/BuiltinFunctions.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Library/StringFunctions.h"

namespace FileFunctions
{
namespace
{
// The entry of the last match of the open file search; null when no search is open.
CResourceEntry* gSearchPosition = nullptr;

// The expanded name, or "" when it cannot be expanded.
std::string Expanded(const char* name)
{
    char buffer[Builtins::kExpandedNameSize];
    if (!Con::expandScriptFileName(buffer, sizeof buffer, name))
        return {};
    return buffer;
}

const char* ExpandFilenameFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ScriptText::ReturnText(Expanded(argv[1]));
}

const char* MatchResult(const char* pattern, CResourceEntry* after)
{
    if (!gResourceManager)
        return "";
    const char* fullPath = nullptr;
    gSearchPosition = gResourceManager->FindMatch(pattern, &fullPath, after);
    return gSearchPosition && fullPath ? ScriptText::ReturnText(fullPath) : "";
}

const char* FindFirstFileFunction(CObjectBase*, RHXi32, const char** argv)
{
    gSearchPosition = nullptr;
    const std::string pattern = Expanded(argv[1]);
    if (pattern.empty())
        return "";
    return MatchResult(pattern.c_str(), nullptr);
}

const char* FindNextFileFunction(CObjectBase*, RHXi32, const char** argv)
{
    if (!gSearchPosition)
        return "";
    return MatchResult(argv[1], gSearchPosition);
}

RHXi32 GetFileCountFunction(CObjectBase*, RHXi32, const char** argv)
{
    gSearchPosition = nullptr;
    if (!gResourceManager)
        return 0;
    RHXi32 count = 0;
    const char* fullPath = nullptr;
    for (CResourceEntry* entry = gResourceManager->FindMatch(argv[1], &fullPath, nullptr); entry;
         entry = gResourceManager->FindMatch(argv[1], &fullPath, entry))
        ++count;
    return count;
}

void BatchExecFunction(CObjectBase*, RHXi32, const char** argv)
{
    const std::string pattern = Expanded(argv[1]);
    if (pattern.empty() || !gResourceManager)
        return;
    const char* fullPath = nullptr;
    for (CResourceEntry* entry = gResourceManager->FindMatch(pattern.c_str(), &fullPath, nullptr); entry;
         entry = gResourceManager->FindMatch(pattern.c_str(), &fullPath, entry))
    {
        // The manager's match buffer is reused by the script that runs.
        const std::string path = fullPath;
        Con::callFunction(2, "exec", path.c_str());
    }
}

RHXi32 GetFileCRCFunction(CObjectBase*, RHXi32, const char** argv)
{
    const std::string name = Expanded(argv[1]);
    RHXu32 crc = 0;
    if (!gResourceManager || !gResourceManager->GetFileCRC(name.c_str(), crc, 0xFFFFFFFFu))
        return -1;
    return static_cast<RHXi32>(crc);
}

bool IsFileFunction(CObjectBase*, RHXi32, const char** argv)
{
    const std::string name = Expanded(argv[1]);
    return gResourceManager && !name.empty() && gResourceManager->Find(name.c_str()) != nullptr;
}

bool IsWriteableFileNameFunction(CObjectBase*, RHXi32, const char** argv)
{
    const std::string name = Expanded(argv[1]);
    if (!gResourceManager || name.empty() || !gResourceManager->IsValidWritePath(name.c_str()))
        return false;
    if (CStream* stream = gResourceManager->OpenStream(name.c_str()))
    {
        gResourceManager->CloseStream(stream);
        return true;
    }
    CFileStream stream;
    return stream.Open(name.c_str(), CFileStream::ModeReadWrite);
}

const char* FileExtFunction(CObjectBase*, RHXi32, const char** argv)
{
    const char* dot = std::strrchr(argv[1], '.');
    return dot ? dot : "";
}

std::string_view AfterLastSlash(const char* name)
{
    const char* slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

const char* FileBaseFunction(CObjectBase*, RHXi32, const char** argv)
{
    std::string_view base = AfterLastSlash(argv[1]);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos)
        base = base.substr(0, dot);
    return ScriptText::ReturnText(base);
}

const char* FileNameFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ScriptText::ReturnText(AfterLastSlash(argv[1]));
}

const char* FilePathFunction(CObjectBase*, RHXi32, const char** argv)
{
    const char* slash = std::strrchr(argv[1], '/');
    return slash ? ScriptText::ReturnText(std::string_view(argv[1], static_cast<std::size_t>(slash - argv[1]))) : "";
}

CConsoleFunctionDecl gExpandFilenameDecl(nullptr, "ExpandFilename", ExpandFilenameFunction, "ExpandFilename(filename)",
                                         2, 2);
CConsoleFunctionDecl gFindFirstFileDecl(
    nullptr, "findFirstFile", FindFirstFileFunction,
    "(string pattern)returns the first file in the directory system matching the given pattern", 2, 2);
CConsoleFunctionDecl gFindNextFileDecl(nullptr, "findNextFile", FindNextFileFunction,
                                       "(string pattern)returns the next file matching a search begun in findFirstFile",
                                       2, 2);
CConsoleFunctionDecl gGetFileCountDecl(
    nullptr, "getFileCount", GetFileCountFunction,
    "(string pattern)returns the number of files in the directory tree that match the given pattern", 2, 2);
CConsoleFunctionDecl gBatchExecDecl(nullptr, "BatchExec", BatchExecFunction, "BatchExec(file_spec)", 2, 2);
CConsoleFunctionDecl gGetFileCRCDecl(nullptr, "getFileCRC", GetFileCRCFunction, "getFileCRC(filename)", 2, 2);
CConsoleFunctionDecl gIsFileDecl(nullptr, "IsFile", IsFileFunction, "IsFile(fileName)", 2, 2);
CConsoleFunctionDecl gIsWriteableFileNameDecl(nullptr, "isWriteableFileName", IsWriteableFileNameFunction,
                                              "isWriteableFileName(fileName)", 2, 2);
CConsoleFunctionDecl gFileExtDecl(nullptr, "FileExt", FileExtFunction, "FileExt(filename)", 2, 2);
CConsoleFunctionDecl gFileBaseDecl(nullptr, "FileBase", FileBaseFunction, "FileBase(filename)", 2, 2);
CConsoleFunctionDecl gFileNameDecl(nullptr, "FileName", FileNameFunction, "FileName(filePathName)", 2, 2);
CConsoleFunctionDecl gFilePathDecl(nullptr, "FilePath", FilePathFunction, "FilePath(fileName)", 2, 2);
} // namespace

void LinkFileFunctions() {}
} // namespace FileFunctions
