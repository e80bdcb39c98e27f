// The text built-ins of scripts: comparisons, trimming, the word, field and record lists, tagged
// texts and escapes. The native operations below are what the script functions run.
#pragma once

#include <string>
#include <string_view>

#include "Common/Types.h"

namespace ScriptText
{
// Separator sets of the unit lists: each character ends one unit.
constexpr const char* kWordSeparators = " \t\n";
constexpr const char* kFieldSeparators = "\t\n";
constexpr const char* kRecordSeparators = "\n";
// Default end index of getWords and its twins.
constexpr RHXu32 kDefaultEndIndex = 1000000;
// setWord and its twins pad a text that has too few units with separators; an index that needs
// more than this many new separators (a negative index reads as a huge one) leaves the text as it
// was, so a bad index cannot make the result grow without bound.
constexpr RHXu32 kMaxUnitPadding = 65536;

// Unit index of the list: the part of text, empty when the unit is missing.
std::string_view GetUnit(std::string_view text, RHXu32 index, const char* separators);
// Units first to last, the separators between them included; empty when last < first.
std::string_view GetUnits(std::string_view text, RHXu32 first, RHXu32 last, const char* separators);
std::string SetUnit(std::string_view text, RHXu32 index, std::string_view replacement, const char* separators);
std::string RemoveUnit(std::string_view text, RHXu32 index, const char* separators);
RHXu32 GetUnitCount(std::string_view text, const char* separators);

// Control characters written as escapes, and back. CollapseEscape stops at a bad escape and gives
// the text as far as it was collapsed.
std::string ExpandEscape(std::string_view text);
std::string CollapseEscape(std::string_view text);

// Copies text into the interpreter's return buffer (the text may lie anywhere, even in that buffer).
const char* ReturnText(std::string_view text);
} // namespace ScriptText
