// The script instruction set: conversion words and instruction names.
#include "Script/Runtime/Instructions.h"

#include <algorithm>

#include "Script/Runtime/VariableDictionary.h"

namespace Op
{
namespace
{
// Indexed by code; the no-operation codes have no name of their own.
constexpr const char* kNames[kCodeCount] = {
    "DeclareFunction",
    "CreateObject",
    "",
    "",
    "AddObject",
    "EndObject",
    "JumpIfFloatZero",
    "JumpIfIntZero",
    "JumpIfFloatNonZero",
    "JumpIfIntNonZero",
    "JumpIfIntZeroKeep",
    "JumpIfIntNonZeroKeep",
    "Jump",
    "Return",
    "CompareEqual",
    "CompareGreater",
    "CompareGreaterEqual",
    "CompareLess",
    "CompareLessEqual",
    "CompareNotEqual",
    "BitXor",
    "Remainder",
    "BitAnd",
    "BitOr",
    "LogicalNot",
    "FloatLogicalNot",
    "BitNot",
    "ShiftRight",
    "ShiftLeft",
    "LogicalAnd",
    "LogicalOr",
    "FloatAdd",
    "FloatSubtract",
    "FloatMultiply",
    "FloatDivide",
    "FloatNegate",
    "SelectVariable",
    "SelectVariableCreate",
    "SelectArrayVariable",
    "SelectArrayVariableCreate",
    "LoadVariableInt",
    "LoadVariableFloat",
    "LoadVariableString",
    "StoreVariableInt",
    "StoreVariableFloat",
    "StoreVariableString",
    "SelectObject",
    "SelectNewObject",
    "SelectField",
    "SelectFieldIndex",
    "LoadFieldInt",
    "LoadFieldFloat",
    "LoadFieldString",
    "StoreFieldInt",
    "StoreFieldFloat",
    "StoreFieldString",
    "StringToInt",
    "StringToFloat",
    "DiscardString",
    "FloatToInt",
    "FloatToString",
    "DiscardFloat",
    "IntToFloat",
    "IntToString",
    "DiscardInt",
    "PushIntConstant",
    "PushFloatConstant",
    "PushTaggedString",
    "PushStringConstant",
    "PushIdentifier",
    "CallResolve",
    "Call",
    "",
    "StringAdvance",
    "StringAdvanceChar",
    "StringAdvanceUnderscore",
    "StringAdvanceTerminate",
    "StringRewind",
    "StringTerminateRewind",
    "StringCompare",
    "PushArgument",
    "PushArgumentFrame",
    "Breakpoint",
};
} // namespace

Code ConversionFor(ValueKind produced, ValueKind wanted)
{
    // Rows: produced string, float, integer; columns: wanted none, integer, float, string.
    switch (produced)
    {
    case KindString:
        return wanted == KindNone    ? DiscardString
               : wanted == KindInt   ? StringToInt
               : wanted == KindFloat ? StringToFloat
                                     : Invalid;
    case KindFloat:
        return wanted == KindNone     ? DiscardFloat
               : wanted == KindInt    ? FloatToInt
               : wanted == KindString ? FloatToString
                                      : Invalid;
    case KindInt:
        return wanted == KindNone     ? DiscardInt
               : wanted == KindFloat  ? IntToFloat
               : wanted == KindString ? IntToString
                                      : Invalid;
    default:
        return Invalid;
    }
}

const char* Name(RHXu32 code)
{
    if (code >= kCodeCount)
        return "?";
    return kNames[code][0] ? kNames[code] : "NoOperation";
}
RHXu32 Length(const CodeWord* code, RHXu32 position)
{
    switch (Original(code[position]))
    {
    case DeclareFunction:
        return 7 + static_cast<RHXu32>(code[position + 6]);
    case CreateObject:
    case CallResolve:
    case Call:
        return 4;
    case AddObject:
    case EndObject:
    case JumpIfFloatZero:
    case JumpIfIntZero:
    case JumpIfFloatNonZero:
    case JumpIfIntNonZero:
    case JumpIfIntZeroKeep:
    case JumpIfIntNonZeroKeep:
    case Jump:
    case SelectVariable:
    case SelectVariableCreate:
    case SelectField:
    case PushIntConstant:
    case PushFloatConstant:
    case PushTaggedString:
    case PushStringConstant:
    case PushIdentifier:
    case StringAdvanceChar:
        return 2;
    default:
        return 1;
    }
}

namespace
{
// The runs of the combined instructions, by instruction code; a run may not be a prefix of a
// later one (the first run that matches is taken), but for the Unread twins of the append runs,
// which FindCombination picks itself.
struct CombinedRun
{
    Combined code;
    RHXu32 count;
    Code codes[13];
};
// A loop's count (PushFloatConstant k, SelectVariableCreate v, LoadVariableFloat, the operation,
// StoreVariableFloat, DiscardFloat) and test (PushFloatConstant k, SelectVariable v,
// LoadVariableFloat, the comparison, JumpIfIntNonZero t).
#define ZEV_COUNT_JUMP_RUN(combined, operation, comparison)                                                             \
    {                                                                                                                  \
        combined, 11,                                                                                                  \
        {                                                                                                              \
            PushFloatConstant, SelectVariableCreate, LoadVariableFloat, operation, StoreVariableFloat, DiscardFloat,   \
                PushFloatConstant, SelectVariable, LoadVariableFloat, comparison, JumpIfIntNonZero                     \
        }                                                                                                              \
    }
// The four append runs (see AppendCharLocal).
#define ZEV_APPEND_RUNS(local, charLocal, constant, charConstant)                                                      \
    {charLocal,                                                                                                        \
     9,                                                                                                                \
     {SelectVariable, LoadVariableString, StringAdvanceChar, SelectVariable, LoadVariableString, StringRewind,         \
      SelectVariableCreate, StoreVariableString, DiscardString}},                                                      \
        {local,                                                                                                        \
         9,                                                                                                            \
         {SelectVariable, LoadVariableString, StringAdvance, SelectVariable, LoadVariableString, StringRewind,         \
          SelectVariableCreate, StoreVariableString, DiscardString}},                                                  \
        {charConstant,                                                                                                 \
         8,                                                                                                            \
         {SelectVariable, LoadVariableString, StringAdvanceChar, PushStringConstant, StringRewind,                     \
          SelectVariableCreate, StoreVariableString, DiscardString}},                                                  \
    {                                                                                                                  \
        constant, 8,                                                                                                   \
        {                                                                                                              \
            SelectVariable, LoadVariableString, StringAdvance, PushStringConstant, StringRewind, SelectVariableCreate, \
                StoreVariableString, DiscardString                                                                     \
        }                                                                                                              \
    }
constexpr CombinedRun kRuns[] = {
    // First, as LoadLocalText's run begins theirs. The Unread twins come second, so FindCombination
    // finds the plain ones and picks a twin itself.
    ZEV_APPEND_RUNS(AppendLocal, AppendCharLocal, AppendConstant, AppendCharConstant),
    ZEV_APPEND_RUNS(AppendLocalUnread, AppendCharLocalUnread, AppendConstantUnread, AppendCharConstantUnread),
    ZEV_COUNT_JUMP_RUN(IncrementJumpIfLocalEqualConstant, FloatAdd, CompareEqual),
    ZEV_COUNT_JUMP_RUN(IncrementJumpIfLocalGreaterConstant, FloatAdd, CompareGreater),
    ZEV_COUNT_JUMP_RUN(IncrementJumpIfLocalGreaterEqualConstant, FloatAdd, CompareGreaterEqual),
    ZEV_COUNT_JUMP_RUN(IncrementJumpIfLocalLessConstant, FloatAdd, CompareLess),
    ZEV_COUNT_JUMP_RUN(IncrementJumpIfLocalLessEqualConstant, FloatAdd, CompareLessEqual),
    ZEV_COUNT_JUMP_RUN(IncrementJumpIfLocalNotEqualConstant, FloatAdd, CompareNotEqual),
    ZEV_COUNT_JUMP_RUN(DecrementJumpIfLocalEqualConstant, FloatSubtract, CompareEqual),
    ZEV_COUNT_JUMP_RUN(DecrementJumpIfLocalGreaterConstant, FloatSubtract, CompareGreater),
    ZEV_COUNT_JUMP_RUN(DecrementJumpIfLocalGreaterEqualConstant, FloatSubtract, CompareGreaterEqual),
    ZEV_COUNT_JUMP_RUN(DecrementJumpIfLocalLessConstant, FloatSubtract, CompareLess),
    ZEV_COUNT_JUMP_RUN(DecrementJumpIfLocalLessEqualConstant, FloatSubtract, CompareLessEqual),
    ZEV_COUNT_JUMP_RUN(DecrementJumpIfLocalNotEqualConstant, FloatSubtract, CompareNotEqual),
    // Before IncrementLocal, whose run begins it.
    {IncrementJumpIfLocalLessLocal,
     12,
     {PushFloatConstant, SelectVariableCreate, LoadVariableFloat, FloatAdd, StoreVariableFloat, DiscardFloat,
      SelectVariable, LoadVariableFloat, SelectVariable, LoadVariableFloat, CompareLess, JumpIfIntNonZero}},
    {IncrementLocal,
     6,
     {PushFloatConstant, SelectVariableCreate, LoadVariableFloat, FloatAdd, StoreVariableFloat, DiscardFloat}},
    {DecrementLocal,
     6,
     {PushFloatConstant, SelectVariableCreate, LoadVariableFloat, FloatSubtract, StoreVariableFloat, DiscardFloat}},
    {JumpIfLocalEqualConstant, 5, {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareEqual, JumpIfIntNonZero}},
    {JumpIfLocalGreaterConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareGreater, JumpIfIntNonZero}},
    {JumpIfLocalGreaterEqualConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareGreaterEqual, JumpIfIntNonZero}},
    {JumpIfLocalLessConstant, 5, {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareLess, JumpIfIntNonZero}},
    {JumpIfLocalLessEqualConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareLessEqual, JumpIfIntNonZero}},
    {JumpIfLocalNotEqualConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareNotEqual, JumpIfIntNonZero}},
    {JumpUnlessLocalEqualConstant, 5, {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareEqual, JumpIfIntZero}},
    {JumpUnlessLocalGreaterConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareGreater, JumpIfIntZero}},
    {JumpUnlessLocalGreaterEqualConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareGreaterEqual, JumpIfIntZero}},
    {JumpUnlessLocalLessConstant, 5, {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareLess, JumpIfIntZero}},
    {JumpUnlessLocalLessEqualConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareLessEqual, JumpIfIntZero}},
    {JumpUnlessLocalNotEqualConstant,
     5,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, CompareNotEqual, JumpIfIntZero}},
    {StoreLocalObjectField,
     7,
     {SelectVariable, LoadVariableString, SelectObject, SelectField, StringTerminateRewind, StoreFieldString,
      DiscardString}},
    {LoadLocalObjectFieldFloat, 5, {SelectVariable, LoadVariableString, SelectObject, SelectField, LoadFieldFloat}},
    // Before MultiplyLocalConstant, whose run begins it.
    {MultiplyAddConstantStore,
     10,
     {PushFloatConstant, SelectVariable, LoadVariableFloat, FloatMultiply, SelectVariable, LoadVariableFloat, FloatAdd,
      SelectVariableCreate, StoreVariableFloat, DiscardFloat}},
    {AddLocalConstant, 4, {PushFloatConstant, SelectVariable, LoadVariableFloat, FloatAdd}},
    {SubtractLocalConstant, 4, {PushFloatConstant, SelectVariable, LoadVariableFloat, FloatSubtract}},
    {MultiplyLocalConstant, 4, {PushFloatConstant, SelectVariable, LoadVariableFloat, FloatMultiply}},
    {DivideLocalConstant, 4, {PushFloatConstant, SelectVariable, LoadVariableFloat, FloatDivide}},
    {PushLocalArgument, 3, {SelectVariable, LoadVariableString, PushArgument}},
    {ReturnLocal, 3, {SelectVariable, LoadVariableString, Return}},
    {AddLocalStore,
     6,
     {SelectVariable, LoadVariableFloat, FloatAdd, SelectVariableCreate, StoreVariableFloat, DiscardFloat}},
    {SubtractLocalStore,
     6,
     {SelectVariable, LoadVariableFloat, FloatSubtract, SelectVariableCreate, StoreVariableFloat, DiscardFloat}},
    {MultiplyLocalStore,
     6,
     {SelectVariable, LoadVariableFloat, FloatMultiply, SelectVariableCreate, StoreVariableFloat, DiscardFloat}},
    {DivideLocalStore,
     6,
     {SelectVariable, LoadVariableFloat, FloatDivide, SelectVariableCreate, StoreVariableFloat, DiscardFloat}},
    {AddIntoLocal, 5, {SelectVariableCreate, LoadVariableFloat, FloatAdd, StoreVariableFloat, DiscardFloat}},
    {SubtractIntoLocal, 5, {SelectVariableCreate, LoadVariableFloat, FloatSubtract, StoreVariableFloat, DiscardFloat}},
    {MultiplyIntoLocal, 5, {SelectVariableCreate, LoadVariableFloat, FloatMultiply, StoreVariableFloat, DiscardFloat}},
    {DivideIntoLocal, 5, {SelectVariableCreate, LoadVariableFloat, FloatDivide, StoreVariableFloat, DiscardFloat}},
    {AddLocal, 3, {SelectVariable, LoadVariableFloat, FloatAdd}},
    {SubtractLocal, 3, {SelectVariable, LoadVariableFloat, FloatSubtract}},
    {MultiplyLocal, 3, {SelectVariable, LoadVariableFloat, FloatMultiply}},
    {DivideLocal, 3, {SelectVariable, LoadVariableFloat, FloatDivide}},
    {StoreLocalFloat, 3, {SelectVariableCreate, StoreVariableFloat, DiscardFloat}},
    {StoreLocalInt, 3, {SelectVariableCreate, StoreVariableInt, DiscardInt}},
    {StoreLocalText, 3, {SelectVariableCreate, StoreVariableString, DiscardString}},
    {LoadLocalText, 2, {SelectVariable, LoadVariableString}},
    {PushFloatArgument, 2, {FloatToString, PushArgument}},
    {ReturnFloat, 2, {FloatToString, Return}},
#define ZEV_CONSTANT_FIELD_RUN(combined, operation)                                                                    \
    {                                                                                                                  \
        combined, 7,                                                                                                   \
        {                                                                                                              \
            PushFloatConstant, SelectVariable, LoadVariableString, SelectObject, SelectField, LoadFieldFloat,          \
                operation                                                                                              \
        }                                                                                                              \
    }
    ZEV_CONSTANT_FIELD_RUN(AddConstantField, FloatAdd),
    ZEV_CONSTANT_FIELD_RUN(SubtractConstantField, FloatSubtract),
    ZEV_CONSTANT_FIELD_RUN(MultiplyConstantField, FloatMultiply),
    ZEV_CONSTANT_FIELD_RUN(DivideConstantField, FloatDivide),
#undef ZEV_CONSTANT_FIELD_RUN
    // Before AdvanceFloat, whose run begins it.
    {StoreFloatLocalObjectField,
     9,
     {FloatToString, StringAdvance, SelectVariable, LoadVariableString, SelectObject, SelectField,
      StringTerminateRewind, StoreFieldString, DiscardString}},
    {AdvanceFloat, 2, {FloatToString, StringAdvance}},
    {MultiplyAddLocals,
     8,
     {SelectVariable, LoadVariableFloat, SelectVariable, LoadVariableFloat, SelectVariable, LoadVariableFloat,
      FloatMultiply, FloatAdd}},
    {JumpUnlessFloatRemainderEqual, 5, {FloatToInt, Remainder, IntToFloat, CompareEqual, JumpIfIntZero}},
    {JumpUnlessFloatRemainderNotEqual, 5, {FloatToInt, Remainder, IntToFloat, CompareNotEqual, JumpIfIntZero}},
#define ZEV_LOCAL_LOCAL_JUMP_RUN(combined, comparison, jump)                                                           \
    {                                                                                                                  \
        combined, 6, { SelectVariable, LoadVariableFloat, SelectVariable, LoadVariableFloat, comparison, jump }        \
    }
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpIfLocalEqualLocal, CompareEqual, JumpIfIntNonZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpIfLocalGreaterLocal, CompareGreater, JumpIfIntNonZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpIfLocalGreaterEqualLocal, CompareGreaterEqual, JumpIfIntNonZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpIfLocalLessLocal, CompareLess, JumpIfIntNonZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpIfLocalLessEqualLocal, CompareLessEqual, JumpIfIntNonZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpIfLocalNotEqualLocal, CompareNotEqual, JumpIfIntNonZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpUnlessLocalEqualLocal, CompareEqual, JumpIfIntZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpUnlessLocalGreaterLocal, CompareGreater, JumpIfIntZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpUnlessLocalGreaterEqualLocal, CompareGreaterEqual, JumpIfIntZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpUnlessLocalLessLocal, CompareLess, JumpIfIntZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpUnlessLocalLessEqualLocal, CompareLessEqual, JumpIfIntZero),
    ZEV_LOCAL_LOCAL_JUMP_RUN(JumpUnlessLocalNotEqualLocal, CompareNotEqual, JumpIfIntZero),
#undef ZEV_LOCAL_LOCAL_JUMP_RUN
    // Before SelectElement, whose run begins it.
    {AddElementStore,
     13,
     {PushIdentifier, StringAdvance, SelectVariable, LoadVariableString, StringRewind, SelectArrayVariable,
      LoadVariableFloat, SelectVariable, LoadVariableFloat, FloatAdd, SelectVariableCreate, StoreVariableFloat,
      DiscardFloat}},
    {SelectElement,
     6,
     {PushIdentifier, StringAdvance, SelectVariable, LoadVariableString, StringRewind, SelectArrayVariable}},
    {SelectElementCreate,
     6,
     {PushIdentifier, StringAdvance, SelectVariable, LoadVariableString, StringRewind, SelectArrayVariableCreate}},
    // Before RemainderLocalConstant, whose run begins it.
    {StoreRemainderElement,
     12,
     {PushIntConstant, SelectVariable, LoadVariableInt, Remainder, PushIdentifier, StringAdvance, SelectVariable,
      LoadVariableString, StringRewind, SelectArrayVariableCreate, StoreVariableInt, DiscardInt}},
    {RemainderLocalConstant, 4, {PushIntConstant, SelectVariable, LoadVariableInt, Remainder}},
#define ZEV_FRAME_ARGUMENT_RUN(combined, operation)                                                                    \
    {                                                                                                                  \
        combined, 7,                                                                                                   \
        {                                                                                                              \
            PushArgumentFrame, PushFloatConstant, SelectVariable, LoadVariableFloat, operation, FloatToString,         \
                PushArgument                                                                                           \
        }                                                                                                              \
    }
    // First, as the same run without the call after it is theirs (see AcceptsOperands).
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentAddLocalConstantLocalsCall, FloatAdd),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentSubtractLocalConstantLocalsCall, FloatSubtract),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentMultiplyLocalConstantLocalsCall, FloatMultiply),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentDivideLocalConstantLocalsCall, FloatDivide),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentAddLocalConstantCall, FloatAdd),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentSubtractLocalConstantCall, FloatSubtract),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentMultiplyLocalConstantCall, FloatMultiply),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentDivideLocalConstantCall, FloatDivide),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentAddLocalConstant, FloatAdd),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentSubtractLocalConstant, FloatSubtract),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentMultiplyLocalConstant, FloatMultiply),
    ZEV_FRAME_ARGUMENT_RUN(FrameArgumentDivideLocalConstant, FloatDivide),
#undef ZEV_FRAME_ARGUMENT_RUN
    {AddReturnFloat, 3, {FloatAdd, FloatToString, Return}},
    {CreateConstantObject,
     6,
     {PushArgumentFrame, PushIdentifier, PushArgument, PushStringConstant, PushArgument, CreateObject}},
    {AddEndRootObject, 2, {AddObject, EndObject}},
    {StoreNewObjectField, 5, {StringAdvance, SelectNewObject, SelectField, StringTerminateRewind, StoreFieldString}},
    {FrameLocalMethodCall, 4, {PushArgumentFrame, SelectVariable, LoadVariableString, PushArgument}},
    {PushConstantArgument, 2, {PushStringConstant, PushArgument}},
};

#undef ZEV_COUNT_JUMP_RUN
#undef ZEV_APPEND_RUNS

constexpr bool EveryCombinedCodeHasOneRun()
{
    for (RHXu32 c = kFirstCombined; c < kCombinedEnd; ++c)
    {
        RHXu32 found = 0;
        for (const CombinedRun& run : kRuns)
            found += run.code == c ? 1 : 0;
        if (found != 1)
            return false;
    }
    return true;
}
static_assert(EveryCombinedCodeHasOneRun());
static_assert(kCombinedEnd <= 256, "combined codes must fit a code word's low byte");

constexpr CombinedOriginals MakeOriginals()
{
    CombinedOriginals originals{};
    for (const CombinedRun& run : kRuns)
        originals.codes[run.code - kFirstCombined] = static_cast<RHXu8>(run.codes[0]);
    return originals;
}
} // namespace

constexpr CombinedOriginals kCombinedOriginal = MakeOriginals();

namespace
{
// Whether the operands of a matched run suit its combined instruction.
bool AcceptsOperands(RHXu32 combined, const CodeWord* code, RHXu32 position, RHXu32 end)
{
    if (combined == SelectElement || combined == SelectElementCreate)
        return CVariableDictionary::CanNumberElements(WordToIdentifier(code[position + 1]));
    if (combined == StoreRemainderElement)
        return CVariableDictionary::CanNumberElements(WordToIdentifier(code[position + 7]));
    // The test reads the counter that the count just stored (else IncrementLocal's run is formed
    // here, and the test's own after it).
    if (combined == IncrementJumpIfLocalLessLocal)
        return code[position + 3] == code[position + 12];
    // The sum is read and stored under one name.
    if (combined == AddElementStore)
        return CVariableDictionary::CanNumberElements(WordToIdentifier(code[position + 1])) &&
               code[position + 10] == code[position + 14];
    // The run's nine words are followed by a call of a function, not yet resolved.
    if (combined >= FrameArgumentAddLocalConstantCall && combined <= FrameArgumentDivideLocalConstantCall)
        return position + 13 <= end && code[position + 9] == CallResolve &&
               static_cast<RHXu32>(code[position + 12]) == CallFunction;
    // The run's nine words are followed by one to three locals pushed as arguments (SelectVariable
    // v, LoadVariableString, PushArgument) and a call of a function, not yet resolved.
    // Added at the root, and its id kept.
    if (combined == AddEndRootObject)
        return code[position + 1] == 1 && code[position + 3] == 1;
    if (combined >= FrameArgumentAddLocalConstantLocalsCall && combined <= FrameArgumentDivideLocalConstantLocalsCall)
    {
        RHXu32 at = position + 9;
        RHXu32 locals = 0;
        while (locals < 3 && at + 4 <= end && code[at] == SelectVariable && code[at + 2] == LoadVariableString &&
               code[at + 3] == PushArgument)
        {
            at += 4;
            ++locals;
        }
        return locals && at + 4 <= end && code[at] == CallResolve && static_cast<RHXu32>(code[at + 3]) == CallFunction;
    }
    // The run's five words are followed by zero to three locals pushed as arguments and a method
    // call (written resolved: a method is found on the object each time).
    if (combined == FrameLocalMethodCall)
    {
        RHXu32 at = position + 5;
        RHXu32 locals = 0;
        while (locals < 3 && at + 4 <= end && code[at] == SelectVariable && code[at + 2] == LoadVariableString &&
               code[at + 3] == PushArgument)
        {
            at += 4;
            ++locals;
        }
        return at + 4 <= end && code[at] == Call && static_cast<RHXu32>(code[at + 3]) == CallMethod;
    }
    return true;
}
} // namespace

Combination FindCombination(const CodeWord* code, RHXu32 position, RHXu32 end)
{
    for (const CombinedRun& run : kRuns)
    {
        if (run.code >= AppendCharLocalUnread && run.code <= AppendConstantUnread)
            continue;
        RHXu32 at = position;
        RHXu32 matched = 0;
        for (; matched < run.count && at < end && code[at] == run.codes[matched]; ++matched)
        {
            const RHXu32 length = Length(code, at);
            if (at + length > end)
                break;
            at += length;
        }
        if (matched == run.count && AcceptsOperands(run.code, code, position, end))
        {
            if (run.code >= AppendCharLocal && run.code <= AppendConstant && TextUnreadAfter(code, at, end))
                return {run.code + (AppendCharLocalUnread - AppendCharLocal), at - position};
            return {run.code, at - position};
        }
    }
    return {0, 0};
}

namespace
{
// What an instruction does to the current text, for TextUnreadAfter.
enum class TextUse
{
    Leaves,  // neither reads nor sets it
    Sets,    // sets it without reading it
    Unknown, // may read it (or ends the code)
};

TextUse TextUseOf(RHXu32 instruction)
{
    switch (instruction)
    {
    case LoadVariableString:
    case LoadFieldString:
    case PushStringConstant:
    case PushTaggedString:
    case PushIdentifier:
    case FloatToString:
    case IntToString:
    // A call's arguments are built above the text, and taking them empties it.
    case PushArgumentFrame:
        return TextUse::Sets;
    case JumpIfFloatZero:
    case JumpIfIntZero:
    case JumpIfFloatNonZero:
    case JumpIfIntNonZero:
    case JumpIfIntZeroKeep:
    case JumpIfIntNonZeroKeep:
    case Jump:
    case CompareEqual:
    case CompareGreater:
    case CompareGreaterEqual:
    case CompareLess:
    case CompareLessEqual:
    case CompareNotEqual:
    case BitXor:
    case Remainder:
    case BitAnd:
    case BitOr:
    case LogicalNot:
    case FloatLogicalNot:
    case BitNot:
    case ShiftRight:
    case ShiftLeft:
    case FloatAdd:
    case FloatSubtract:
    case FloatMultiply:
    case FloatDivide:
    case FloatNegate:
    case SelectVariable:
    case SelectVariableCreate:
    case LoadVariableInt:
    case LoadVariableFloat:
    case StoreVariableInt:
    case StoreVariableFloat:
    case DiscardString:
    case FloatToInt:
    case DiscardFloat:
    case IntToFloat:
    case DiscardInt:
    case PushIntConstant:
    case PushFloatConstant:
    case NoOperation2:
    case NoOperation3:
    case NoOperation72: return TextUse::Leaves;
    default: return TextUse::Unknown;
    }
}
} // namespace

bool TextUnreadAfter(const CodeWord* code, RHXu32 position, RHXu32 end)
{
    // Ways still to follow; a way that comes back to where one was followed before adds nothing.
    constexpr RHXu32 kMaxSteps = 64;
    constexpr RHXu32 kMaxWays = 8;
    RHXu32 ways[kMaxWays] = {position};
    RHXu32 wayCount = 1;
    RHXu32 seen[kMaxSteps];
    RHXu32 seenCount = 0;
    while (wayCount)
    {
        RHXu32 at = ways[--wayCount];
        for (;;)
        {
            if (at >= end)
                return false;
            if (std::find(seen, seen + seenCount, at) != seen + seenCount)
                break;
            if (seenCount == kMaxSteps)
                return false;
            seen[seenCount++] = at;
            const RHXu32 instruction = Original(code[at]);
            const TextUse use = TextUseOf(instruction);
            if (use == TextUse::Unknown)
                return false;
            if (use == TextUse::Sets)
                break;
            const RHXu32 length = Length(code, at);
            if (at + length > end)
                return false;
            if (instruction >= JumpIfFloatZero && instruction <= Jump)
            {
                const RHXu32 target = static_cast<RHXu32>(code[at + 1]);
                if (instruction == Jump)
                {
                    at = target;
                    continue;
                }
                if (wayCount == kMaxWays)
                    return false;
                ways[wayCount++] = target;
            }
            at += length;
        }
    }
    return true;
}
} // namespace Op
