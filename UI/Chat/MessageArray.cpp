// The message array: its lines, its spectators, its script methods and its dump file.
#include "UI/Chat/MessageArray.h"

#include <cstdlib>
#include <string>

#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Library/FileObject.h"
#include "Script/Library/StringFunctions.h"

CClass<CMessageArray> CMessageArray::sClassRecord("CMessageArray");

CMessageArray::~CMessageArray()
{
    const std::vector<Spectator> spectators = m_spectators;
    m_spectators.clear();
    for (const Spectator& s : spectators)
        s.callback(s.spectator, ArrayRemoved, 0);
}

CClassBase* CMessageArray::GetClassRecord() const
{
    return &sClassRecord;
}

void CMessageArray::Notify(RHXi32 event, RHXi32 index)
{
    // A spectator may unsubscribe from inside its callback: the walk uses a copy of the list.
    const std::vector<Spectator> spectators = m_spectators;
    for (const Spectator& s : spectators)
        s.callback(s.spectator, event, index);
}

bool CMessageArray::InsertLine(RHXu32 index, const char* text, RHXi32 tag)
{
    if (index > m_lines.size())
        return false;
    m_lines.insert(m_lines.begin() + index, Line{text ? text : "", tag});
    Notify(LineInserted, static_cast<RHXi32>(index));
    return true;
}

bool CMessageArray::DeleteLine(RHXu32 index)
{
    if (index >= m_lines.size())
        return false;
    m_lines[index].tag = -1;
    m_lines.erase(m_lines.begin() + index);
    Notify(LineRemoved, static_cast<RHXi32>(index));
    return true;
}

void CMessageArray::Clear()
{
    while (!m_lines.empty())
        DeleteLine(LineCount() - 1);
}

RHXi32 CMessageArray::IndexOfTag(RHXi32 tag) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].tag == tag)
            return static_cast<RHXi32>(i);
    return -1;
}

void CMessageArray::OnRemove()
{
    const std::vector<Spectator> spectators = m_spectators;
    for (RHXi32 i = static_cast<RHXi32>(m_lines.size()) - 1; i >= 0; --i)
        for (const Spectator& s : spectators)
            s.callback(s.spectator, LineRemoved, i);
    for (const Spectator& s : spectators)
        s.callback(s.spectator, ArrayRemoved, 0);
    m_spectators.clear();
    CObjectBase::OnRemove();
}

void CMessageArray::RegisterSpectator(SpectatorCallback callback, void* spectator)
{
    if (!callback)
        return;
    for (const Spectator& s : m_spectators)
        if (s.spectator == spectator)
            return;
    m_spectators.push_back({callback, spectator});
    for (size_t i = 0; i < m_lines.size(); ++i)
        callback(spectator, LineInserted, static_cast<RHXi32>(i));
}

void CMessageArray::UnregisterSpectator(void* spectator)
{
    for (size_t at = 0; at < m_spectators.size(); ++at)
    {
        if (m_spectators[at].spectator != spectator)
            continue;
        const Spectator s = m_spectators[at];
        for (RHXi32 i = static_cast<RHXi32>(m_lines.size()) - 1; i >= 0; --i)
            s.callback(s.spectator, LineRemoved, i);
        // The callback may have changed the list: find the entry again.
        for (size_t j = 0; j < m_spectators.size(); ++j)
            if (m_spectators[j].spectator == spectator)
            {
                m_spectators.erase(m_spectators.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        return;
    }
    Con::error("CMessageArray::unregisterSpectator: tried to unregister a spectator that isn't subscribed!");
}

bool CMessageArray::Dump(const char* fileName, const char* header) const
{
    CFileObject file;
    if (!file.OpenForWrite(fileName))
        return false;
    if (header)
        file.WriteLine(header);
    file.WriteLine(std::to_string(m_lines.size()).c_str());
    for (const Line& line : m_lines)
        file.WriteLine((std::to_string(line.tag) + " " + ScriptText::ExpandEscape(line.text)).c_str());
    file.Close();
    return true;
}

namespace
{
CMessageArray* AsArray(CObjectBase* object)
{
    return dynamic_cast<CMessageArray*>(object);
}

// A line index as an unsigned number: negative texts count as out of range.
RHXu32 LineIndex(const char* text)
{
    return static_cast<RHXu32>(std::strtoul(text, nullptr, 10) > 0xFFFFFFFFul ? 0xFFFFFFFFu
                                                                                : std::strtoul(text, nullptr, 10));
}

RHXi32 TagArgument(RHXi32 argc, const char** argv, RHXi32 at)
{
    return argc > at ? static_cast<RHXi32>(std::atoi(argv[at])) : 0;
}

void PushBackLine(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CMessageArray* a = AsArray(object))
        a->InsertLine(a->LineCount(), argv[2], TagArgument(argc, argv, 3));
}

void PushFrontLine(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CMessageArray* a = AsArray(object))
        a->InsertLine(0, argv[2], TagArgument(argc, argv, 3));
}

bool PopBackLine(CObjectBase* object, RHXi32, const char**)
{
    CMessageArray* a = AsArray(object);
    if (!a)
        return false;
    if (a->LineCount() == 0)
    {
        Con::error("CMessageArray::popBackLine(): underflow");
        return false;
    }
    return a->DeleteLine(a->LineCount() - 1);
}

bool PopFrontLine(CObjectBase* object, RHXi32, const char**)
{
    CMessageArray* a = AsArray(object);
    if (!a)
        return false;
    if (a->LineCount() == 0)
    {
        Con::error("CMessageArray::popFrontLine(): underflow");
        return false;
    }
    return a->DeleteLine(0);
}

bool InsertLineMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CMessageArray* a = AsArray(object);
    return a && a->InsertLine(LineIndex(argv[2]), argv[3], TagArgument(argc, argv, 4));
}

bool DeleteLineMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CMessageArray* a = AsArray(object);
    return a && a->DeleteLine(LineIndex(argv[2]));
}

void ClearMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CMessageArray* a = AsArray(object))
        a->Clear();
}

void DumpMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CMessageArray* a = AsArray(object))
        a->Dump(argv[2], argc > 3 ? argv[3] : nullptr);
}

RHXi32 GetNumLines(CObjectBase* object, RHXi32, const char**)
{
    CMessageArray* a = AsArray(object);
    return a ? static_cast<RHXi32>(a->LineCount()) : 0;
}

const char* GetLineText(CObjectBase* object, RHXi32, const char** argv)
{
    CMessageArray* a = AsArray(object);
    const char* text = a ? a->LineText(LineIndex(argv[2])) : nullptr;
    if (!text)
    {
        Con::error("CMessageArray::getLineText(con): out of bounds line");
        return "";
    }
    return ScriptText::ReturnText(text);
}

RHXi32 GetLineTag(CObjectBase* object, RHXi32, const char** argv)
{
    CMessageArray* a = AsArray(object);
    const RHXu32 index = LineIndex(argv[2]);
    if (!a || index >= a->LineCount())
    {
        Con::error("CMessageArray::getLineTag(con): out of bounds line");
        return 0;
    }
    return a->LineTag(index);
}

const char* GetLineTextByTag(CObjectBase* object, RHXi32, const char** argv)
{
    CMessageArray* a = AsArray(object);
    const RHXi32 at = a ? a->IndexOfTag(std::atoi(argv[2])) : -1;
    return at < 0 ? "" : ScriptText::ReturnText(a->LineText(static_cast<RHXu32>(at)));
}

RHXi32 GetLineIndexByTag(CObjectBase* object, RHXi32, const char** argv)
{
    CMessageArray* a = AsArray(object);
    return a ? a->IndexOfTag(std::atoi(argv[2])) : -1;
}

const char* kClass = "CMessageArray";
CConsoleFunctionDecl gPushBack(kClass, "pushBackLine", PushBackLine, "[CMessageArray].pushBackLine(\"Message\"[, Tag=0])",
                               3, 4);
CConsoleFunctionDecl gPopBack(kClass, "popBackLine", PopBackLine, "[CMessageArray].popBackLine()", 2, 2);
CConsoleFunctionDecl gPushFront(kClass, "pushFrontLine", PushFrontLine,
                                "[CMessageArray].pushFrontLine(\"Message\"[, Tag=0])", 3, 4);
CConsoleFunctionDecl gPopFront(kClass, "popFrontLine", PopFrontLine, "[CMessageArray].popFrontLine()", 2, 2);
CConsoleFunctionDecl gInsert(kClass, "insertLine", InsertLineMethod,
                             "[CMessageArray].insertLine(InsertPos, \"Message\"[, Tag=0])", 4, 5);
CConsoleFunctionDecl gDelete(kClass, "deleteLine", DeleteLineMethod, "[CMessageArray].deleteLine(DeletePos)", 3, 3);
CConsoleFunctionDecl gClear(kClass, "clear", ClearMethod, "[CMessageArray].Clear()", 2, 2);
CConsoleFunctionDecl gDump(kClass, "dump", DumpMethod, "[CMessageArray].dump(filename{, header})", 3, 4);
CConsoleFunctionDecl gNumLines(kClass, "getNumLines", GetNumLines, "[CMessageArray].getNumLines()", 2, 2);
CConsoleFunctionDecl gLineText(kClass, "getLineText", GetLineText, "[CMessageArray].getLineText(Line)", 3, 3);
CConsoleFunctionDecl gLineTag(kClass, "getLineTag", GetLineTag, "[CMessageArray].getLineTag(Line)", 3, 3);
CConsoleFunctionDecl gTextByTag(kClass, "getLineTextByTag", GetLineTextByTag, "[CMessageArray].getLineTextByTag(Tag)",
                                3, 3);
CConsoleFunctionDecl gIndexByTag(kClass, "getLineIndexByTag", GetLineIndexByTag,
                                 "[CMessageArray].getLineIndexByTag(Tag)", 3, 3);
} // namespace
