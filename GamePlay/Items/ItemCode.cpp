// ItemCode: formats and interns the code of an item id, and converts codes to numbers and back.
#include "GamePlay/Items/ItemCode.h"

#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"

namespace
{
// Where the six digits of a code stand.
constexpr int kDigitPositions[6] = {4, 5, 7, 9, 10, 11};
} // namespace

const char* ItemIdToCode(RHXu32 itemId)
{
    char text[32];
    std::snprintf(text, sizeof text, "ITEM%02u_%01u_%03u", itemId / 10000, (itemId / 1000) % 10, itemId % 1000);
    return gStringTable ? gStringTable->Intern(text, true) : "";
}

RHXi32 ItemCode::ToNumber(const char* code)
{
    if (!code || std::strlen(code) < kLength)
        return -1;
    RHXi32 number = 0;
    for (int position : kDigitPositions)
    {
        const char c = code[position];
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool ItemCode::FromNumber(RHXi32 number, char (&out)[kLength + 1])
{
    out[0] = '\0';
    if (number < kFirstNumber || number > kLastNumber)
        return false;
    // Five-digit numbers lead with a 0, so both forms fill the same six places.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", static_cast<int>(number));
    std::memcpy(out, "ITEM", 4);
    out[4] = digits[0];
    out[5] = digits[1];
    out[6] = '_';
    out[7] = digits[2];
    out[8] = '_';
    out[9] = digits[3];
    out[10] = digits[4];
    out[11] = digits[5];
    out[kLength] = '\0';
    return true;
}
