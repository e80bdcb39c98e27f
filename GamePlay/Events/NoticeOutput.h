// NoticeOutput: what the team and legion notices show and play: chat lines, middle-screen
// messages, the answer sounds, the interface script calls, and the wire names made safe for them.
#pragma once

#include <initializer_list>
#include <string>

#include "Common/Types.h"

namespace NoticeOutput
{
constexpr const char* kFailSound = "SYS_0001";
constexpr const char* kDoneSound = "Item_0017";
constexpr const char* kRequestSound = "GUI_0009";
// A name from the wire fills at most this many bytes (a 20-byte field with its terminator).
constexpr std::size_t kWireNameSize = 20;

// A white chat line (nothing without a chat sink).
void Chat(const std::string& text);
// A red middle-screen message.
void Red(const std::string& text);
// A middle-screen message in a packed 0xAABBGGRR colour.
void Middle(const std::string& text, RHXu32 colour);
void Sound(const char* profile);
// The chat line, then "SYS_0001" / "Item_0017".
void Fail(const std::string& text);
void Ok(const std::string& text);
// Calls the global script function with the texts as its arguments, when the interface scripts
// define it; nothing otherwise. Texts from the wire go in only this way.
void Call(const char* function, std::initializer_list<const char*> arguments = {});
// "%d" of a number, for script arguments.
std::string Number(RHXi64 value);
// A player or legion name from the wire: cut at its field (19 bytes, at a character boundary),
// every '<' outside double-byte characters made the full-width '<', so that the name can add no
// mark-up to the text it is put into.
std::string WireName(const char* name);
// The same without the cut: every '<' outside double-byte characters made the full-width '<'.
std::string EscapeMarkup(const char* text);
// printf into a text (at most 1023 bytes).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace NoticeOutput
