// The display form of a received chat or notice text: item links become the item's name in
// brackets, emoticon codes and player codes are dropped.
#pragma once

#include <string>

// Reads text (at most 1023 characters; null reads as empty) and appends its display form to
// output: "#1".."#50" are dropped (a "#" before anything else stays), a well-formed item link
// whose id names a repository item becomes "[name]" (a link that names nothing, or whose star,
// length byte or closing brace would lie past the end of the text, keeps its "{" as text), and
// the seven-byte player codes "T&abcC@" are dropped. Everything else is copied.
void ExpandItemLinks(const char* text, std::string& output);
