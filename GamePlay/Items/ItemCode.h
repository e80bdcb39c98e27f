// ItemCode: the 12-character text key of an item ("ITEM%02d_%01d_%03d") and its six-digit number.
#pragma once

#include "Common/Types.h"

// An item code such as "ITEM01_2_003" and the number its digits spell (12003). Codes made here are
// interned in the string table, so equal codes share one copy.
struct ItemCode
{
    static constexpr RHXu32 kLength = 12;
    // Numbers of five or six digits have a code.
    static constexpr RHXi32 kFirstNumber = 10000;
    static constexpr RHXi32 kLastNumber = 999999;

    // The digits at positions 4, 5, 7, 9, 10 and 11 read as one decimal number ("ITEM05_1_011"
    // gives 51011). -1 for a text shorter than 12 characters or with anything but digits there.
    static RHXi32 ToNumber(const char* code);
    // "ITEM" and the digits of a number of 10000-999999 in the code's groups (51011 gives
    // "ITEM05_1_011"), 12 characters and the terminator in out. False, with out empty, for other
    // numbers.
    static bool FromNumber(RHXi32 number, char (&out)[kLength + 1]);
};

// "ITEM%02d_%01d_%03d" of (id / 10000, id / 1000 mod 10, id mod 1000), interned (case kept); item
// 12003 is "ITEM01_2_003". Ids of a million and above give longer texts, which name no item. Needs
// the string table; "" without one.
const char* ItemIdToCode(RHXu32 itemId);
