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

// ---- Combined instructions ----
// Codes from kFirstCombined up are never compiled or written to a file. When a unit is loaded,
// each common run of instructions on one line gets one of them in its first code word (see
// CCodeBlock); the run's other words stay as compiled. The interpreter then runs the whole run
// with one dispatch, while positions, jump targets (a jump into a run runs its compiled words),
// lines and breakpoints still see the compiled instructions. The runs are given after each name
// (v a variable-name word, k a float-table index, f a field name, t a jump target).
enum Combined : RHXu32
{
    kFirstCombined = 128,
    // PushFloatConstant k, SelectVariable v, LoadVariableFloat, FloatAdd (and the other three).
    AddLocalConstant = kFirstCombined,
    SubtractLocalConstant,
    MultiplyLocalConstant,
    DivideLocalConstant,
    // SelectVariable v, LoadVariableFloat, FloatAdd (and the other three).
    AddLocal,
    SubtractLocal,
    MultiplyLocal,
    DivideLocal,
    // SelectVariable v, LoadVariableFloat, FloatAdd (and the other three), SelectVariableCreate w,
    // StoreVariableFloat, DiscardFloat: w = v op the value below.
    AddLocalStore,
    SubtractLocalStore,
    MultiplyLocalStore,
    DivideLocalStore,
    // SelectVariableCreate v, LoadVariableFloat, FloatAdd (and the other three), StoreVariableFloat,
    // DiscardFloat: v = v op the value below.
    AddIntoLocal,
    SubtractIntoLocal,
    MultiplyIntoLocal,
    DivideIntoLocal,
    // SelectVariableCreate v, StoreVariableFloat, DiscardFloat (Int and String alike).
    StoreLocalFloat,
    StoreLocalInt,
    StoreLocalText,
    // PushFloatConstant k, SelectVariableCreate v, LoadVariableFloat, FloatAdd (FloatSubtract),
    // StoreVariableFloat, DiscardFloat: the variable counted up (down) by k.
    IncrementLocal,
    DecrementLocal,
    // IncrementLocal's run then JumpIfLocalEqualConstant's (to NotEqual): a loop's count and test.
    IncrementJumpIfLocalEqualConstant,
    IncrementJumpIfLocalGreaterConstant,
    IncrementJumpIfLocalGreaterEqualConstant,
    IncrementJumpIfLocalLessConstant,
    IncrementJumpIfLocalLessEqualConstant,
    IncrementJumpIfLocalNotEqualConstant,
    // DecrementLocal's run then JumpIfLocalEqualConstant's (to NotEqual).
    DecrementJumpIfLocalEqualConstant,
    DecrementJumpIfLocalGreaterConstant,
    DecrementJumpIfLocalGreaterEqualConstant,
    DecrementJumpIfLocalLessConstant,
    DecrementJumpIfLocalLessEqualConstant,
    DecrementJumpIfLocalNotEqualConstant,
    // PushFloatConstant k, SelectVariable v, LoadVariableFloat, CompareEqual (to CompareNotEqual
    // in the order of their codes), JumpIfIntNonZero t.
    JumpIfLocalEqualConstant,
    JumpIfLocalGreaterConstant,
    JumpIfLocalGreaterEqualConstant,
    JumpIfLocalLessConstant,
    JumpIfLocalLessEqualConstant,
    JumpIfLocalNotEqualConstant,
    // The same with JumpIfIntZero t.
    JumpUnlessLocalEqualConstant,
    JumpUnlessLocalGreaterConstant,
    JumpUnlessLocalGreaterEqualConstant,
    JumpUnlessLocalLessConstant,
    JumpUnlessLocalLessEqualConstant,
    JumpUnlessLocalNotEqualConstant,
    // SelectVariable v, LoadVariableString.
    LoadLocalText,
    // SelectVariable v, LoadVariableString, Return.
    ReturnLocal,
    // FloatToString, Return.
    ReturnFloat,
    // SelectVariable v, LoadVariableString, PushArgument.
    PushLocalArgument,
    // FloatToString, PushArgument.
    PushFloatArgument,
    // FloatToString, StringAdvance.
    AdvanceFloat,
    // SelectVariable v, LoadVariableString, SelectObject, SelectField f, LoadFieldFloat.
    LoadLocalObjectFieldFloat,
    // SelectVariable v, LoadVariableString, SelectObject, SelectField f, StringTerminateRewind,
    // StoreFieldString, DiscardString.
    StoreLocalObjectField,
    // FloatToString, StringAdvance, SelectVariable v, LoadVariableString, SelectObject,
    // SelectField f, StringTerminateRewind, StoreFieldString, DiscardString.
    StoreFloatLocalObjectField,
    // PushFloatConstant k, SelectVariable v, LoadVariableString, SelectObject, SelectField f,
    // LoadFieldFloat, FloatAdd (and the other three).
    AddConstantField,
    SubtractConstantField,
    MultiplyConstantField,
    DivideConstantField,
    // Arithmetic on local numbers.
    // SelectVariable c, LoadVariableFloat, SelectVariable b, LoadVariableFloat, SelectVariable a,
    // LoadVariableFloat, FloatMultiply, FloatAdd: a * b + c.
    MultiplyAddLocals,
    // PushFloatConstant k, SelectVariable v, LoadVariableFloat, FloatMultiply, SelectVariable w,
    // LoadVariableFloat, FloatAdd, SelectVariableCreate u, StoreVariableFloat, DiscardFloat:
    // u = w + v * k.
    MultiplyAddConstantStore,
    // FloatToInt, Remainder, IntToFloat, CompareEqual (CompareNotEqual), JumpIfIntZero t: the
    // remainder of a float value by the integer below it compared with the float below that.
    JumpUnlessFloatRemainderEqual,
    JumpUnlessFloatRemainderNotEqual,
    // SelectVariable v, LoadVariableString, StringAdvanceChar c, SelectVariable w, LoadVariableString,
    // StringRewind, SelectVariableCreate v, StoreVariableString, DiscardString: "v = v SPC w", the
    // text joined in v's own buffer. The same with StringAdvance ("v = v @ w"), and each with
    // PushStringConstant s in place of w's two instructions ("v = v SPC "text"").
    AppendCharLocal,
    AppendLocal,
    AppendCharConstant,
    AppendConstant,
    // The same four runs where the code that follows never reads the text they leave (see
    // TextUnreadAfter): the joined text is not copied to the string stack.
    AppendCharLocalUnread,
    AppendLocalUnread,
    AppendCharConstantUnread,
    AppendConstantUnread,
    // SelectVariable r, LoadVariableFloat, SelectVariable l, LoadVariableFloat, CompareEqual (to
    // CompareNotEqual in the order of their codes), JumpIfIntNonZero t: l compared with r.
    JumpIfLocalEqualLocal,
    JumpIfLocalGreaterLocal,
    JumpIfLocalGreaterEqualLocal,
    JumpIfLocalLessLocal,
    JumpIfLocalLessEqualLocal,
    JumpIfLocalNotEqualLocal,
    // The same with JumpIfIntZero t.
    JumpUnlessLocalEqualLocal,
    JumpUnlessLocalGreaterLocal,
    JumpUnlessLocalGreaterEqualLocal,
    JumpUnlessLocalLessLocal,
    JumpUnlessLocalLessEqualLocal,
    JumpUnlessLocalNotEqualLocal,
    // PushIdentifier a, StringAdvance, SelectVariable v, LoadVariableString, StringRewind,
    // SelectArrayVariable (SelectArrayVariableCreate): the element a[v], formed only for an array
    // name that CVariableDictionary::CanNumberElements.
    SelectElement,
    SelectElementCreate,
    // IncrementLocal's run followed by JumpIfLocalLessLocal's (a loop's `%i++` and `%i < %n`).
    IncrementJumpIfLocalLessLocal,
    // PushIntConstant k, SelectVariable v, LoadVariableInt, Remainder: v's integer reading modulo k.
    RemainderLocalConstant,
    // PushArgumentFrame, then AddLocalConstant's run (to DivideLocalConstant's) and FloatToString,
    // PushArgument: a call's first argument v op k (`f(%n - 1)`).
    FrameArgumentAddLocalConstant,
    FrameArgumentSubtractLocalConstant,
    FrameArgumentMultiplyLocalConstant,
    FrameArgumentDivideLocalConstant,
    // FloatAdd, FloatToString, Return: `return a + b`.
    AddReturnFloat,
    // RemainderLocalConstant's run, SelectElementCreate's, StoreVariableInt and DiscardInt:
    // `%a[%w] = %v % k`, formed only for an array name that CanNumberElements.
    StoreRemainderElement,
    // SelectElement's run, LoadVariableFloat and AddLocalStore's run storing into the local it
    // reads: `%s = %s + %a[%w]`, formed only for an array name that CanNumberElements.
    AddElementStore,
    // FrameArgumentAddLocalConstant's run (to FrameArgumentDivideLocalConstant's) followed by a call
    // of a function with that argument alone (`f(%n - 1)`).
    FrameArgumentAddLocalConstantCall,
    FrameArgumentSubtractLocalConstantCall,
    FrameArgumentMultiplyLocalConstantCall,
    FrameArgumentDivideLocalConstantCall,
    // The same run followed by one to three locals pushed as arguments (PushLocalArgument's runs)
    // and a call of a function with those arguments (`f(%x - 1, %y, %z)`).
    FrameArgumentAddLocalConstantLocalsCall,
    FrameArgumentSubtractLocalConstantLocalsCall,
    FrameArgumentMultiplyLocalConstantLocalsCall,
    FrameArgumentDivideLocalConstantLocalsCall,
    // PushArgumentFrame, PushIdentifier c, PushArgument, PushStringConstant n, PushArgument,
    // CreateObject p d f: `new c(n)` with a constant class name and object name and no further
    // arguments.
    CreateConstantObject,
    // AddObject 1, EndObject 1: a declaration at the root without sub-objects added and closed.
    AddEndRootObject,
    // StringAdvance, SelectNewObject, SelectField f, StringTerminateRewind, StoreFieldString: a
    // declaration's field assigned the text just made.
    StoreNewObjectField,
    // PushArgumentFrame, then PushLocalArgument's run (SelectVariable v, LoadVariableString,
    // PushArgument) followed by zero to three more locals pushed as arguments and a method call on
    // the first (`%o.inc(%n)`).
    FrameLocalMethodCall,
    // PushStringConstant s, PushArgument: a constant argument (`f(18)`), which goes to the call as
    // the number its text is when that text is a short whole number's own.
    PushConstantArgument,
    kCombinedEnd
};

// The instruction code a code word holds: for a combined code, the first instruction of its run.
struct CombinedOriginals
{
    RHXu8 codes[kCombinedEnd - kFirstCombined];
};
extern const CombinedOriginals kCombinedOriginal;
inline RHXu32 Original(CodeWord word)
{
    return word >= kFirstCombined && word < kCombinedEnd ? kCombinedOriginal.codes[word - kFirstCombined]
                                                          : static_cast<RHXu32>(word);
}
// The combined instruction for the run of instructions at position (code words before end), or
// none (code 0, length 0). The length counts the run's words.
struct Combination
{
    RHXu32 code;
    RHXu32 length;
};
Combination FindCombination(const CodeWord* code, RHXu32 position, RHXu32 end);
// Whether every way on from position (code words before end) sets the current text before
// anything reads it: a bare return or the end of the code give it as the result, so reaching one
// (or any instruction not known to leave the text alone) answers false. The ways are followed
// through jumps for a bounded number of instructions.
bool TextUnreadAfter(const CodeWord* code, RHXu32 position, RHXu32 end);
} // namespace Op

// Call kinds of Call and CallResolve.
enum CallKind : RHXu32
{
    CallFunction = 0,
    CallMethod = 1,
    CallParent = 2,
};
