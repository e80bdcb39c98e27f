// Bounded formatting, scanning, GBK conversion, wildcard matching, the string hash and the sort entry.
#pragma once

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "Common/Types.h"

// Size of the shared buffer behind FormatTemp.
constexpr std::size_t kFormatTempSize = 4096;
// Most output pointers ScanString passes on; a format with more conversions parses nothing.
constexpr int kScanStringMaxOutputs = 20;

// printf into buffer: at most size - 1 characters, always terminated (when size > 0). Returns the
// length of the whole formatted text before cutting.
int FormatString(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int FormatStringV(char* buffer, std::size_t size, const char* format, va_list args);

// The room FormatDecimal and FormatGeneral need, terminator included.
constexpr std::size_t kNumberTextRoom = 32;
// "%d" of value without the formatter; out holds kNumberTextRoom bytes. Returns the length.
RHXu32 FormatDecimal(char* out, RHXi32 value);
// Whether value is a whole number of magnitude below a million, other than -0: "%g" prints such a
// value as its decimal digits, reading that text back gives the value exactly, and a 32-bit float
// holds it exactly too.
inline bool IsShortWholeNumber(RHXf64 value)
{
    if (!(std::fabs(value) < 1e6))
        return false;
    // The integer part as a double has the value's very bits exactly when the value is whole and
    // not -0 (which becomes +0).
    return std::bit_cast<RHXu64>(static_cast<RHXf64>(static_cast<RHXi32>(value))) == std::bit_cast<RHXu64>(value);
}
// "%g" of value; whole numbers of magnitude below a million (which "%g" prints as their digits)
// take the FormatDecimal path. out holds kNumberTextRoom bytes. Returns the length.
RHXu32 FormatGeneral(char* out, RHXf64 value);

// Whether the first and the last sizeof(Word) of length bytes are the same in a and b.
template <class Word> bool SameEndWords(const char* a, const char* b, std::size_t length)
{
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof a0);
    std::memcpy(&a1, a + length - sizeof a1, sizeof a1);
    std::memcpy(&b0, b, sizeof b0);
    std::memcpy(&b1, b + length - sizeof b1, sizeof b1);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}
// Whether the first length bytes of a and b are equal, for a length from 1 to 16, read with loads
// that stay inside both texts: two overlapping words cover lengths 8 to 16 (or 4 to 7), and the
// first, middle and last bytes cover 1 to 3.
inline bool SameShortBytes(const char* a, const char* b, std::size_t length)
{
    if (length >= 8)
        return SameEndWords<RHXu64>(a, b, length);
    if (length >= 4)
        return SameEndWords<RHXu32>(a, b, length);
    return a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1];
}

// Formats into one shared 4096-byte buffer and returns it; valid until the next call. Main thread.
const char* FormatTemp(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies the texts (ending with a null argument) one after another, at most size - 1 characters in
// all, and terminates. size must be at least 1. Returns buffer.
char* StrCatList(char* buffer, std::size_t size, const char* text, ...) __attribute__((sentinel));
// The same with the texts after the first in an argument list (still ending with a null).
char* StrCatListV(char* buffer, std::size_t size, const char* text, va_list rest);

// The number of characters of a GBK text: a lead byte (0x81 to 0xFE) and the byte after it are
// one character; a lead byte with nothing after it counts alone. Nothing in the system calls it yet.
RHXu32 MultiByteLength(const char* text);

// Formatted plain prints: they go where the console's plain prints go (Con::printf), which the
// client discards. Nothing in the system calls them yet.
void PrintText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintTextV(const char* format, va_list args);

// sscanf with as many output pointers as the format has conversions, up to 20. Counts the "%" not
// followed by another "%"; none, or more than 20, parses nothing and returns 0.
int ScanString(const char* text, const char* format, ...);

// Converts code page 936 (GBK) text to UTF-16. byteCount < 0 converts up to the terminating zero
// (not included). Returns the count of code units written, never more than wideCount; with a null
// wide buffer returns the count needed. Bytes that start no valid character become '?'.
int GbkToWide(const char* gbk, int byteCount, RHXwchar* wide, int wideCount);

// Matches text against a pattern of "*" (any run) and "?" (one character). The character after a
// "*" is searched in the text exactly, even when the match is not case-sensitive.
bool MatchWildcard(const char* pattern, const char* text, bool caseSensitive);

// The ELF symbol hash, with every byte sign-extended first (bytes of 128 and above enter as
// negative values); resource paths are keyed with it.
RHXu32 HashString(const char* text);

// Sorts in place like qsort (not stable).
void QuickSort(void* base, std::size_t count, std::size_t elementSize, int (*compare)(const void*, const void*));

// Upper-cases a-z in place; other bytes (GBK included) are left alone.
void UpperCaseAscii(char* text);

// The longest prefix of the first length bytes of a GBK text that ends on a character boundary:
// a double-byte character (lead byte 0x81 to 0xFE) that the cut would split is left out whole.
std::size_t GbkCutLength(const char* text, std::size_t length);
// Copies text into a field of size bytes (size >= 1): at most size - 1 bytes, cut at a character
// boundary, always terminated. Returns the length copied.
std::size_t GbkCopy(char* field, std::size_t size, const char* text);
