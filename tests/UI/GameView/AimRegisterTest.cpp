// The map aim register through its script functions: the five-aim limit, case-sensitive map names,
// the joined info texts with their cut, number reading and the clear.
#include <gtest/gtest.h>

#include <string>

#include "UI/GameView/AimRegister.h"
#include "UITestSupport.h"

namespace
{
class AimRegisterTest : public UITest::ConsoleTest
{
  protected:
    void TearDown() override
    {
        AimRegister::Clear();
        UITest::ConsoleTest::TearDown();
    }
};
} // namespace

TEST_F(AimRegisterTest, fiveAimsAMapThenTheSixthIsRefused)
{
    EXPECT_EQ(Eval("return GetCurAimCount(\"Plain\");"), "0");
    EXPECT_EQ(Eval("return GetMapAllAimInfo(\"Plain\");"), "");
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Eval("return AddReInfo(\"Plain\", " + std::to_string(10 * i) + ", -7, \"aim" + std::to_string(i) +
                       "\");"),
                  "1");
    EXPECT_EQ(Eval("return AddReInfo(\"Plain\", 1, 1, \"sixth\");"), "0");
    EXPECT_EQ(Eval("return GetCurAimCount(\"Plain\");"), "5");
    EXPECT_EQ(Eval("return GetMapAllAimInfo(\"Plain\");"), "aim1\naim2\naim3\naim4\naim5\n");
    RHXi32 x = 128, y = 128;
    AimRegister::GetAimPosition("Plain", 3, x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -7);
    x = y = 128;
    AimRegister::GetAimPosition("Plain", 6, x, y); // absent: the preset stays
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 128);
    EXPECT_STREQ(AimRegister::GetAimInfo("Plain", 5), "aim5");
    EXPECT_EQ(AimRegister::GetAimInfo("Plain", 0), nullptr);
    EXPECT_EQ(AimRegister::GetAimInfo("Hills", 1), nullptr);
}

TEST_F(AimRegisterTest, namesDifferByLetterCaseAndNumbersReadTheirLeadingDigits)
{
    Eval("AddReInfo(\"plain\", \"12abc\", \"  -7\", \"A\"); AddReInfo(\"plain\", \"east\", 3, \"B\");"
         "AddReInfo(\"PLAIN\", 1, 2, \"C\"); AddReInfo(\"\", 5, 6, \"D\");");
    EXPECT_EQ(Eval("return GetCurAimCount(\"plain\") @ GetCurAimCount(\"PLAIN\") @ GetCurAimCount(\"\");"), "211");
    EXPECT_EQ(Eval("return GetMapAllAimInfo(\"plain\");"), "A\nB\n");
    RHXi32 x = 0, y = 0;
    AimRegister::GetAimPosition("plain", 1, x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -7);
    AimRegister::GetAimPosition("plain", 2, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 3);
    // The clear empties every map; ids start again at 1.
    const char* kept = AimRegister::GetAimInfo("PLAIN", 1);
    Eval("ClearAimRegister();");
    EXPECT_STREQ(kept, "C"); // handed-out texts outlive the register
    EXPECT_EQ(Eval("return GetCurAimCount(\"plain\") @ GetCurAimCount(\"PLAIN\") @ GetCurAimCount(\"\");"), "000");
    Eval("AddReInfo(\"plain\", 4, 4, \"again\");");
    EXPECT_STREQ(AimRegister::GetAimInfo("plain", 1), "again");
}

TEST_F(AimRegisterTest, theJoinedInfosAreCutAt1023CharactersOnAWholeCharacter)
{
    // 1022 single bytes then a double-byte character: the pair would end past 1023, so it goes.
    std::string info(1022, 'a');
    info += "\xB5\xD8"; // one GBK character
    AimRegister::AddAim("Plain", 0, 0, info.c_str());
    std::string all = AimRegister::GetAllInfo("Plain");
    EXPECT_EQ(all, std::string(1022, 'a'));
    AimRegister::Clear();
    AimRegister::AddAim("Plain", 0, 0, std::string(600, 'b').c_str());
    AimRegister::AddAim("Plain", 0, 0, std::string(600, 'c').c_str());
    all = Eval("return GetMapAllAimInfo(\"Plain\");");
    ASSERT_EQ(all.size(), 1023u);
    EXPECT_EQ(all.substr(0, 601), std::string(600, 'b') + "\n");
    EXPECT_EQ(all.back(), 'c');
}
