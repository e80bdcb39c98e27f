// Object text: the object and set texts, save with its marker splicing, and dump.
#include "Script/Objects/ObjectText.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/DynamicArray.h"
#include "Common/FileStream.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/DynamicFieldDictionary.h"
#include "Script/Objects/FieldRecord.h"
#include "Script/Library/FileObject.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/SetBase.h"
#include "Script/Library/StringFunctions.h"

void WriteIndent(CStream& stream, RHXu32 levels)
{
    static const char kSpaces[] = "                                                                ";
    RHXu32 remaining = levels * ObjectText::kIndentSpaces;
    while (remaining > 0)
    {
        const RHXu32 chunk = std::min<RHXu32>(remaining, sizeof kSpaces - 1);
        stream.Write(chunk, kSpaces);
        remaining -= chunk;
    }
}

namespace
{
void WriteText(CStream& stream, const std::string& text)
{
    stream.Write(static_cast<RHXu32>(text.size()), text.data());
}

// A filename value under the saved file's folder becomes "./rest", under its first folder
// "~/rest"; both roots end with "/", which stays in the shortened value.
std::string ShortenedFileName(const char* value)
{
    const std::size_t length = std::strlen(value);
    for (const auto& [root, mark] : {std::pair{"$DocRoot", "."}, std::pair{"$ModRoot", "~"}})
    {
        const char* prefix = Con::getVariable(root);
        const std::size_t prefixLength = std::strlen(prefix);
        if (prefixLength > 0 && prefixLength <= length && strncasecmp(value, prefix, prefixLength) == 0)
            return std::string(mark) + (value + prefixLength - 1);
    }
    return value;
}

// Line text: name (with "[index]" for several elements), " = ", the escaped value in quotes.
std::string FieldLine(const char* name, RHXi32 count, RHXi32 index, const std::string& value)
{
    std::string line = name;
    if (count > 1)
    {
        line += '[';
        line += std::to_string(index);
        line += ']';
    }
    line += " = \"";
    line += ScriptText::ExpandEscape(value);
    line += "\"";
    return line;
}

bool IsMemberName(const CObjectBase* object, const char* name)
{
    const CClassBase* record = object->GetClassRecord();
    return record && record->FindField(name) != nullptr;
}

void WriteHeaderAndFields(CObjectBase* object, CStream& stream, RHXu32 indent)
{
    WriteIndent(stream, indent);
    const CClassBase* record = object->GetClassRecord();
    WriteText(stream, std::string("new ") + (record ? record->m_className : "") + "(" +
                          (object->GetName() ? object->GetName() : "") + ") {\r\n");
    object->WriteFieldLines(stream, indent + 1);
}
} // namespace

void CObjectBase::WriteFieldLines(CStream& stream, RHXu32 indent)
{
    if (const CClassBase* record = GetClassRecord())
        for (RHXu32 i = 0; i < record->m_fields.Count(); ++i)
        {
            const CFieldRecord& field = record->m_fields[i];
            if (field.IsNameOnly())
                continue;
            for (RHXi32 element = 0; element < field.m_count; ++element)
            {
                const char* text = Con::getTypedData(field.m_type, FieldAddress(field), static_cast<RHXu32>(element),
                                                     field.m_enumTable, field.m_flagMask);
                if (!text || !*text)
                    continue;
                const std::string value = field.m_type == TypeFilename ? ShortenedFileName(text) : std::string(text);
                WriteIndent(stream, indent);
                WriteText(stream, FieldLine(field.m_name, field.m_count, element, value) + ";\r\n");
            }
        }
    if (!m_dynamicFields)
        return;
    for (RHXu32 bucket = 0; bucket < DynamicFieldDictionary::kBucketCount; ++bucket)
        for (const DynamicFieldDictionary::Entry* entry = m_dynamicFields->Bucket(bucket); entry; entry = entry->next)
        {
            if (IsMemberName(this, entry->name) || !entry->value || !*entry->value)
                continue;
            WriteIndent(stream, indent + 1);
            WriteText(stream, FieldLine(entry->name, 1, 0, entry->value) + ";\r\n");
        }
}

void CObjectBase::Write(CStream& stream, RHXu32 indent, bool selectedOnly)
{
    if (selectedOnly && !IsFlagSet(ObjectFlags::Selected))
        return;
    WriteHeaderAndFields(this, stream, indent);
    WriteIndent(stream, indent);
    WriteText(stream, "};\r\n");
}

namespace
{
// Writing recurses once per nested set; a set holding itself (or a chain of sets holding each
// other) would recurse without end. Members deeper than this are left out with an error; the
// parser could not read such a text back anyway.
constexpr RHXu32 kMaxWriteDepth = 256;
RHXu32 gWriteDepth = 0;

struct WriteDepthScope
{
    WriteDepthScope() { ++gWriteDepth; }
    ~WriteDepthScope() { --gWriteDepth; }
};
} // namespace

void CSetBase::Write(CStream& stream, RHXu32 indent, bool selectedOnly)
{
    const WriteDepthScope scope;
    if (gWriteDepth > kMaxWriteDepth)
    {
        Con::error("Object text nested deeper than %u sets: the members of %s are not written", kMaxWriteDepth,
                    GetName() ? GetName() : GetIdString());
        return;
    }
    if (selectedOnly && !IsFlagSet(ObjectFlags::Selected))
    {
        for (RHXu32 i = 0; i < Count(); ++i)
            At(i)->Write(stream, indent, selectedOnly);
        return;
    }
    WriteHeaderAndFields(this, stream, indent);
    if (Count() > 0)
    {
        WriteText(stream, "\r\n");
        for (RHXu32 i = 0; i < Count(); ++i)
            At(i)->Write(stream, indent + 1, selectedOnly);
    }
    WriteIndent(stream, indent);
    WriteText(stream, "};\r\n");
}

namespace ObjectText
{
namespace
{
std::vector<std::string> ReadLines(const char* fileName)
{
    std::vector<std::string> lines;
    CFileObject file;
    if (!file.OpenForRead(fileName))
        return lines;
    while (!file.IsEOF())
        lines.emplace_back(file.ReadLine());
    return lines;
}

std::string UpTo(const char* text, const char* separator, bool last)
{
    const char* found = last ? std::strrchr(text, *separator) : std::strchr(text, *separator);
    return found ? std::string(text, static_cast<std::size_t>(found - text) + 1) : std::string();
}
} // namespace

bool Save(CObjectBase* object, const char* fileName, bool selectedOnly)
{
    if (!object || !fileName || !gResourceManager)
        return false;
    const std::vector<std::string> old = ReadLines(fileName);
    CFileStream stream;
    if (!gResourceManager->OpenFileForWrite(stream, fileName, CFileStream::ModeWrite))
        return false;
    Con::setVariable("$DocRoot", UpTo(fileName, "/", true).c_str());
    Con::setVariable("$ModRoot", UpTo(fileName, "/", false).c_str());
    std::size_t line = 0;
    for (; line < old.size() && old[line] != kBeginMarker; ++line)
        WriteText(stream, old[line] + "\r\n");
    WriteText(stream, std::string(kBeginMarker) + "\r\n");
    object->Write(stream, 0, selectedOnly);
    WriteText(stream, std::string(kEndMarker) + "\r\n");
    while (line < old.size() && old[line] != kEndMarker)
        ++line;
    for (++line; line < old.size(); ++line)
        WriteText(stream, old[line] + "\r\n");
    Con::setVariable("$DocRoot", "");
    Con::setVariable("$ModRoot", "");
    return stream.Close();
}

namespace
{
bool NameLess(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void AppendSorted(std::vector<std::pair<std::string, std::string>>& items, std::vector<std::string>& lines)
{
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    for (const auto& item : items)
        lines.push_back(item.second);
    items.clear();
}
} // namespace

std::vector<std::string> DumpLines(CObjectBase* object)
{
    std::vector<std::string> lines;
    if (!object)
        return lines;
    std::vector<std::pair<std::string, std::string>> items;
    lines.emplace_back("Member Fields:");
    if (CClassBase* record = object->GetClassRecord())
        for (RHXu32 i = 0; i < record->m_fields.Count(); ++i)
        {
            const CFieldRecord& field = record->m_fields[i];
            if (field.IsNameOnly())
                continue;
            for (RHXi32 element = 0; element < field.m_count; ++element)
            {
                const std::string index = std::to_string(element);
                const char* text = object->GetFieldText(field.m_name, field.m_count > 1 ? index.c_str() : nullptr);
                if (text && *text)
                    items.emplace_back(field.m_name, "  " + FieldLine(field.m_name, field.m_count, element, text));
            }
        }
    AppendSorted(items, lines);
    lines.emplace_back("Tagged Fields:");
    if (const DynamicFieldDictionary* fields = object->GetDynamicFields())
        for (RHXu32 bucket = 0; bucket < DynamicFieldDictionary::kBucketCount; ++bucket)
            for (const DynamicFieldDictionary::Entry* entry = fields->Bucket(bucket); entry; entry = entry->next)
                if (!IsMemberName(object, entry->name) && entry->value && *entry->value)
                    items.emplace_back(entry->name, "  " + FieldLine(entry->name, 1, 0, entry->value));
    AppendSorted(items, lines);
    lines.emplace_back("Methods:");
    if (CNamespace* ns = object->GetNamespace())
    {
        CDynamicArray<CNamespaceEntry*> entries;
        ns->CollectEntries(entries);
        for (RHXu32 i = 0; i < entries.Count(); ++i)
            lines.push_back("  " + std::string(entries[i]->m_functionName) + "() - " +
                            (entries[i]->m_usage ? entries[i]->m_usage : ""));
    }
    return lines;
}

void Dump(CObjectBase* object)
{
    for (const std::string& line : DumpLines(object))
        Con::printf("%s", line.c_str());
}

namespace
{
bool SaveMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    return Save(object, argv[2], argc > 3 && Con::textIsTrue(argv[3]));
}

void DumpMethod(CObjectBase* object, RHXi32, const char**)
{
    Dump(object);
}

CConsoleFunctionDecl gSaveDecl("CObjectBase", "save", SaveMethod, "obj.save(fileName, <selectedOnly>)", 3, 4);
CConsoleFunctionDecl gDumpDecl("CObjectBase", "dump", DumpMethod, "obj.dump()", 2, 2);
} // namespace
} // namespace ObjectText

void LinkObjectText() {}
