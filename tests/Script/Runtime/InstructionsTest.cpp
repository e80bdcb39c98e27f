// The instruction set: the conversion words between value kinds.
#include <gtest/gtest.h>

#include "Script/Runtime/Instructions.h"

namespace
{
TEST(Instructions, shouldChooseTheConversionWordOfEveryKindPair)
{
    const struct
    {
        ValueKind produced;
        ValueKind wanted;
        RHXu32 code;
    } cases[] = {
        {KindString, KindNone, 58}, {KindString, KindInt, 56},   {KindString, KindFloat, 57}, {KindFloat, KindNone, 61},
        {KindFloat, KindInt, 59},   {KindFloat, KindString, 60}, {KindInt, KindNone, 64},     {KindInt, KindFloat, 62},
        {KindInt, KindString, 63},  {KindNone, KindInt, 83},     {KindNone, KindString, 83},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Op::ConversionFor(c.produced, c.wanted), c.code) << c.produced << " -> " << c.wanted;
}

TEST(Instructions, shouldNameCodesAndNothingBeyondThem)
{
    EXPECT_STREQ(Op::Name(0), "DeclareFunction");
    EXPECT_STREQ(Op::Name(36), "SelectVariable");
    EXPECT_STREQ(Op::Name(72), "NoOperation");
    EXPECT_STREQ(Op::Name(82), "Breakpoint");
    EXPECT_STREQ(Op::Name(83), "?");
}
} // namespace
