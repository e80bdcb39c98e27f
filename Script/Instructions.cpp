// The script instruction set: conversion words and instruction names.
#include "Script/Instructions.h"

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
    switch (code[position])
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
} // namespace Op
