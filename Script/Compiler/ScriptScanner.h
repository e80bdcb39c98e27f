// The script scanner: tokens of script text, the escape routines and the syntax-error report.
#pragma once

#include "Common/Types.h"

// The token buffer: a token (string quotes included) must fit in it with its terminator. A longer
// token is a lexical error reported through the syntax-error report; comments need no buffer.
constexpr RHXu32 kScanTokenBufferSize = 4096;
constexpr RHXu32 kScanMaxTokenLength = kScanTokenBufferSize - 1;

// The excerpt of the syntax-error report: at most this many bytes with its terminator.
constexpr RHXu32 kScanExcerptSize = 256;
// $ScriptError holds at most 255 bytes.
constexpr RHXu32 kScriptErrorSize = 256;

// Value of the latest token: the interned text of an identifier or variable, the collapsed text of
// a string (in the node allocator), the number of a constant, the line of a keyword, the byte of a
// concatenation, the token itself for an operator.
struct ScanTokenValue
{
    const char* text = nullptr;
    RHXi32 intValue = 0;
    RHXf64 floatValue = 0;
};

// Starts scanning text (zero-terminated; kept, not copied) with a file name (interned, or null for
// anonymous text): position 0, both line counters 1.
void ScanInit(const char* text, const char* fileName);
// The next token's kind (the grammar's token codes; 0 at the end of the text), its value set.
int ScanNextToken();
const ScanTokenValue& ScanGetValue();
const char* ScanGetFileName();
// The token line: raised by every line-feed token.
RHXi32 ScanGetLine();
// The reader line: raised by every carriage return and line feed the reader has handed out.
RHXi32 ScanGetReaderLine();
// The number of bytes the reader has handed out.
RHXu32 ScanGetReaderPosition();

// The syntax-error report: console errors and warnings with an excerpt around the reader position,
// and $ScriptError. Sets the compiler's syntax-error flag. The message is not used.
void ScanSyntaxError(const char* message);
// The excerpt of the report for reader position position in text (exposed for tests).
void ScanBuildExcerpt(const char* text, RHXu32 position, char (&excerpt)[kScanExcerptSize]);

// Where the report reads and writes $ScriptError: the console's global variables unless a test
// installs its own store. Null functions restore the console's.
struct ScanErrorVariableStore
{
    const char* (*get)(const char* name);
    void (*set)(const char* name, const char* value);
};
void ScanSetErrorVariableStore(const ScanErrorVariableStore& store);

// Collapses the escape sequences of text in place. False when an escape was invalid ("\x" without
// two hex digits, "\c" without a colour code); the text is then partly collapsed.
bool CollapseEscapes(char* text);
// Writes text with its special bytes as escape sequences. destination must hold 4 bytes per byte
// of text plus the terminator. Returns a pointer to the terminator written.
char* ExpandEscapes(char* destination, const char* text);
