// The byte forms carried inside chat text: item links (read and written) and player codes, shared
// by the chat lists and the text edit so that both read links with the same bounds checks.
#pragma once

#include <cstddef>
#include <string>

#include "Common/Types.h"
#include "Math/Color.h"

// The item a link names, as the items subsystem describes it.
struct TextEditItemInfo
{
    bool hasTemplate = false; // false: the tag shows "[]" in grey
    std::string name;         // the template's name (GBK)
    RHXi32 kind = 0;          // template kind: 1, 2 and 4 are coloured by the item's grade value
    RHXi32 grade = 0;         // the template's grade (quality) field (the other kinds)
    RHXi32 gradeValue = 0;    // the item's grade value with the link's attributes applied
    std::string code;         // the template's item code (12 characters)
};

// Attribute i of a link is set (values[i] = the stored byte - 1) when bit i of the mask is set.
constexpr RHXu32 kItemLinkAttributeCount = 25;
struct ItemLinkAttributes
{
    RHXu64 mask = 0; // 40 bits as read; only bits 0..24 carry values
    RHXi32 values[kItemLinkAttributeCount] = {};
};

// The four item values of a link, in the order they are carried.
enum ItemLinkValue
{
    LinkMaximum = 0,
    LinkCurrent = 1,
    LinkLevel = 2,
    LinkTime = 3,
    kItemLinkValueCount = 4
};

// One item link read from the text at a brace: its encoded length and what it names. False when
// the bytes there form no valid link (then the brace is plain text). Every byte read lies inside
// the text: the star at 27, the length byte d at 28, the closing brace at 28 + d, and for d > 1
// the mask flags, the n mask bytes and the k attribute bytes must fill the link exactly
// (2 + n + k == d).
struct ItemLinkReading
{
    RHXu32 id = 0;
    ItemLinkAttributes attributes;
    RHXi32 values[kItemLinkValueCount] = {}; // each carried value minus 1
    RHXi32 length = 0;                       // bytes from the brace to the closing brace, both included
};
bool ReadItemLink(const char* text, RHXi32 textLength, RHXi32 at, ItemLinkReading& link);

// What an item link carries, for writing one.
struct ItemLinkContent
{
    RHXu32 id = 0;
    RHXi32 values[kItemLinkValueCount] = {}; // maximum, current, level, time
    RHXu8 attributes[kItemLinkAttributeCount] = {}; // 0 = absent, else attribute value + 1
};
// Writes the link's bytes and a terminating 0 into out; the byte count, or 0 when nothing was
// written: an id wider than 24 bits or an encoding that would hold a 0 byte (an id of 0 or a value
// of -1), which would cut the chat line, or a buffer too small (a link takes at most 61 bytes
// with its terminator).
RHXi32 WriteItemLink(const ItemLinkContent& content, char* out, size_t size);
// The numeric id of an item code: after its first 4 characters, three integers separated by one
// character each (p, q, r) give p * 10000 + q * 1000 + r. False when the code does not read so.
bool ItemIdFromCode(const char* code, RHXu32& id);

// Player codes: "T", "&", number / 10 + 1, number % 10 + 1, flag + 1, "C", "@".
constexpr RHXi32 kPlayerCodeLength = 7;
// True when the seven bytes at text + at (inside length) form a player code.
bool ReadPlayerCode(const char* text, RHXi32 length, RHXi32 at, RHXi32& codeFlag, RHXi32& codeNumber);
// Writes the code and a terminating 0 (8 bytes); a flag or number out of range writes the bytes
// 1, 1, 1 (the code of no code).
void WritePlayerCode(char out[kPlayerCodeLength + 1], RHXi32 codeFlag, RHXi32 codeNumber, bool hasCode);

// The colour of an item link's text: kinds 1, 2 and 4 by the item's grade value (0 white .. 5
// gold), the others by the template's quality (0 grey, 1 white .. 6 gold); beyond the tables,
// and without a template, grey.
CColorI ItemTagColor(const TextEditItemInfo& info);
