// The script instruction set: instruction codes, value kinds and the code word of compiled script.
#pragma once

#include <cstdint>

#include "Common/Types.h"

// One word of compiled script code in memory. The compiled file keeps 32-bit words; in memory a
// word is wide enough for the two kinds of word that hold references: identifiers (interned texts)
// and the function entries that a resolving call stores over its namespace word. Every other word
// (instruction codes, immediates, table slots, positions) holds a 32-bit value, zero-extended.
using CodeWord = std::uintptr_t;
static_assert(sizeof(CodeWord) >= sizeof(RHXu32) && sizeof(CodeWord) >= sizeof(void*));

// The identifier word of an interned text, and back.
inline CodeWord IdentifierToWord(const char* identifier)
{
    return reinterpret_cast<CodeWord>(identifier);
}
inline const char* WordToIdentifier(CodeWord word)
{
    return reinterpret_cast<const char*>(word);
}

// The kind of value an expression is compiled for.
enum ValueKind : RHXu32
{
    KindNone = 0, // the value is not used
    KindInt = 1,
    KindFloat = 2,
    KindString = 3,
};

namespace Op
{
// Instruction codes with their operand words (see the interpreter for the effects).
enum Code : RHXu32
{
    DeclareFunction = 0,       // name, namespace or 0, package or 0, has-body, end, N, N parameter names
    CreateObject = 1,          // parent name, datablock flag, failure position
    NoOperation2 = 2,          // does nothing
    NoOperation3 = 3,          // does nothing
    AddObject = 4,             // place-at-root flag
    EndObject = 5,             // keep-id flag
    JumpIfFloatZero = 6,       // target
    JumpIfIntZero = 7,         // target
    JumpIfFloatNonZero = 8,    // target
    JumpIfIntNonZero = 9,      // target
    JumpIfIntZeroKeep = 10,    // target
    JumpIfIntNonZeroKeep = 11, // target
    Jump = 12,                 // target
    Return = 13,
    CompareEqual = 14,
    CompareGreater = 15,
    CompareGreaterEqual = 16,
    CompareLess = 17,
    CompareLessEqual = 18,
    CompareNotEqual = 19,
    BitXor = 20,
    Remainder = 21,
    BitAnd = 22,
    BitOr = 23,
    LogicalNot = 24,
    FloatLogicalNot = 25,
    BitNot = 26,
    ShiftRight = 27,
    ShiftLeft = 28,
    LogicalAnd = 29, // never emitted
    LogicalOr = 30,  // never emitted
    FloatAdd = 31,
    FloatSubtract = 32,
    FloatMultiply = 33,
    FloatDivide = 34,
    FloatNegate = 35,
    SelectVariable = 36,       // name
    SelectVariableCreate = 37, // name
    SelectArrayVariable = 38,
    SelectArrayVariableCreate = 39,
    LoadVariableInt = 40,
    LoadVariableFloat = 41,
    LoadVariableString = 42,
    StoreVariableInt = 43,
    StoreVariableFloat = 44,
    StoreVariableString = 45,
    SelectObject = 46,
    SelectNewObject = 47,
    SelectField = 48, // field name
    SelectFieldIndex = 49,
    LoadFieldInt = 50,
    LoadFieldFloat = 51,
    LoadFieldString = 52,
    StoreFieldInt = 53,
    StoreFieldFloat = 54,
    StoreFieldString = 55,
    StringToInt = 56,
    StringToFloat = 57,
    DiscardString = 58,
    FloatToInt = 59,
    FloatToString = 60,
    DiscardFloat = 61,
    IntToFloat = 62,
    IntToString = 63,
    DiscardInt = 64,
    PushIntConstant = 65,    // value
    PushFloatConstant = 66,  // float-table index
    PushTaggedString = 67,   // string-table offset
    PushStringConstant = 68, // string-table offset
    PushIdentifier = 69,     // identifier
    CallResolve = 70,        // function name, namespace name or 0, call kind
    Call = 71,               // function name, resolved entry or namespace name, call kind
    NoOperation72 = 72,      // does nothing
    StringAdvance = 73,
    StringAdvanceChar = 74, // character
    StringAdvanceUnderscore = 75,
    StringAdvanceTerminate = 76,
    StringRewind = 77,
    StringTerminateRewind = 78,
    StringCompare = 79,
    PushArgument = 80,
    PushArgumentFrame = 81,
    Breakpoint = 82,
    // Not an instruction: the code of an impossible conversion, and what the interpreter treats as
    // Return. Also the instruction code reported for a position outside the line-break table.
    Invalid = 83,
};

// Number of instruction codes (0 to 82).
constexpr RHXu32 kCodeCount = 83;

// The conversion instruction from the kind an expression produces to the kind wanted. Equal kinds
// need no conversion word (callers emit none); a pair without a conversion (a produced kind of
// none) gives Invalid, which valid syntax trees never meet.
Code ConversionFor(ValueKind produced, ValueKind wanted);

// The number of words of the instruction at position, its code word included. The code must be
// well formed (compiled, or read and checked); an unknown code counts as one word.
RHXu32 Length(const CodeWord* code, RHXu32 position);

// The system's name of an instruction code ("?" outside 0 to 82), for listings and test messages.
const char* Name(RHXu32 code);
} // namespace Op

// Call kinds of Call and CallResolve.
enum CallKind : RHXu32
{
    CallFunction = 0,
    CallMethod = 1,
    CallParent = 2,
};
