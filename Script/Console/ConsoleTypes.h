// Console types: how native values of each kind become script texts and are set from script arguments.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// The rows of an enumeration field: each value with its script text.
struct CEnumTable
{
    struct Row
    {
        RHXi32 value;
        const char* text;
    };
    RHXi32 count;
    const Row* rows;
};

// Reads the element at data as text. The text lives in a shared return buffer (or is an interned
// or static text) and stays valid until the next conversion.
using ConsoleGetConverter = const char* (*)(void* data, const CEnumTable* enumTable, RHXu32 flagMask);
// Sets the element at data from argc script argument texts.
using ConsoleSetConverter = void (*)(void* data, RHXi32 argc, const char** argv, const CEnumTable* enumTable,
                                     RHXu32 flagMask);

// The type ids every subsystem agrees on. 0 to 14 are built in; the math library registers 15 to
// 23 and other subsystems their own ids above.
enum ConsoleTypeId : RHXi32
{
    TypeU8 = 0,
    TypeS32 = 1,
    TypeS32Vector = 2,
    TypeBool = 3,
    TypeBoolVector = 4,
    TypeF32 = 5,
    TypeF32Vector = 6,
    TypeString = 7,
    TypeCaseString = 8,
    TypeFilename = 9,
    TypeEnum = 10,
    TypeFlag = 11,
    TypeColorI = 12,
    TypeColorF = 13,
    TypeObjectBasePtr = 14,
};

// The console type table has one slot per id.
constexpr RHXi32 kConsoleTypeSlots = 256;
// Single values are formatted into a buffer of this size, list texts into one of kListTextSize;
// a list that does not fit is cut after its last whole element.
constexpr std::size_t kValueTextSize = 256;
constexpr std::size_t kListTextSize = 1024;

namespace Con
{
// Fills slot typeId (0-255; others are ignored). A later registration of the same id replaces
// the earlier one.
void registerType(const char* name, RHXi32 typeId, RHXu32 elementSize, ConsoleGetConverter get,
                  ConsoleSetConverter set);
// The element at base + index * element size as text; "" for an id whose slot is empty.
const char* getTypedData(RHXi32 typeId, void* base, RHXu32 index, const CEnumTable* enumTable = nullptr,
                         RHXu32 flagMask = 0);
// Sets that element from the arguments; nothing happens for an id whose slot is empty.
void setTypedData(RHXi32 typeId, void* base, RHXu32 index, RHXi32 argc, const char** argv,
                  const CEnumTable* enumTable = nullptr, RHXu32 flagMask = 0);
// The registered name, or null for an empty slot.
const char* getTypeName(RHXi32 typeId);
// The element size, 0 for an empty slot.
RHXu32 getTypeSize(RHXi32 typeId);
// Whether the slot has converters.
bool isTypeRegistered(RHXi32 typeId);
// Registers the built-in types 0 to 14 (console start-up).
void registerBuiltinTypes();
// Empties every slot (tests and shutdown of a test console).
void clearTypes();

// The bool rule of the console: "true" in any letter case, or a text whose number reading is not 0.
bool textIsTrue(const char* text);
// Number reading: leading spaces skipped, then as many characters as form a decimal or
// floating-point number; 0 when there is none.
RHXf64 readNumber(const char* text);
// Decimal integer reading (leading spaces, a sign, digits); 0 when there is none; values beyond
// 32 bits are clamped.
RHXi32 readInt(const char* text);
// Truncation toward zero, clamped to the 32-bit range (NaN gives 0). Inline: every number stored
// into a script variable takes it.
inline RHXi32 truncToInt(RHXf64 value)
{
    constexpr RHXf64 kIntLimit = 2147483648.0; // 2^31: the first value beyond the 32-bit range
    if (value > -kIntLimit && value < kIntLimit - 1.0)
        return static_cast<RHXi32>(value);
    if (value >= kIntLimit - 1.0)
        return 2147483647;
    if (value <= -kIntLimit)
        return -2147483647 - 1;
    return 0; // NaN: every comparison is false
}
} // namespace Con
