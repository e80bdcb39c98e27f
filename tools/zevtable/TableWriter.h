// The writer of the game-object data tables: rows of tab-separated text into table files.
#pragma once

#include <string>
#include <vector>

// A table kind, by its command-line name, gives the file's tag and the columns of a row:
//   npc monster player machine shop addon pointlink title globalparam roletext actionsequence npcmark
//     ("ZTB1" tables), npclocation (the fixed 104-byte records with no header), and sound and
//     audioprofile (a 32-bit record count, then the records), lightobject and autodirect (a 32-bit
//     version and record count, then the records).
// A row is the fields of one record in the order its reader documents; a list field is a count
// column followed by the columns of each item. Texts are copied byte for byte (write GBK sources
// for texts beyond ASCII).
namespace TableWriter
{
// The kinds known, for the usage text.
std::vector<std::string> Kinds();
// Writes rows of one kind into out; false with a message (naming the row and column) when a row
// does not fit its kind.
bool Write(const std::string& kind, const std::vector<std::vector<std::string>>& rows, std::vector<unsigned char>& out,
           std::string& error);
// Splits a tab-separated text into rows: lines that start with '#' are skipped; an empty line is a
// row of one empty field (the one-text tables have empty rows); a trailing carriage return is
// dropped. The last line needs no newline.
std::vector<std::vector<std::string>> ParseRows(const std::string& text);
} // namespace TableWriter
