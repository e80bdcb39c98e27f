// Object text: objects written as script text that re-creates them, saved into files between two
// marker lines, and listed on the console.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

class CObjectBase;
class CStream;

namespace ObjectText
{
// Each indentation level is this many spaces.
constexpr RHXu32 kIndentSpaces = 7;
constexpr const char* kBeginMarker = "// ========== AUTOMATICALLY GENERATED CODE ==========";
constexpr const char* kEndMarker = "// ================== END OF CODE ===================";

// Splices the object's text into the file between the marker lines, keeping the rest of the file.
// False, with the file untouched, when the file cannot be opened for writing.
bool Save(CObjectBase* object, const char* fileName, bool selectedOnly);
// The lines of Dump: "Member Fields:", "Tagged Fields:" and "Methods:", each followed by its
// items sorted by name without regard to case.
std::vector<std::string> DumpLines(CObjectBase* object);
// Lists the member fields, the dynamic fields and the methods with plain console output.
void Dump(CObjectBase* object);
} // namespace ObjectText

// Writes levels indentation levels.
void WriteIndent(CStream& stream, RHXu32 levels);
