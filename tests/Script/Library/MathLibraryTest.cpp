// The math console types 15 to 23 and the math and random script functions.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "LibraryTestSupport.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/RandomGen.h"
#include "Math/Rect.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Library/MathFunctions.h"

namespace
{
using LibraryTest::LibraryFixture;

class MathLibraryTest : public LibraryFixture
{
  protected:
    template <class T> void Set(RHXi32 type, T& value, std::initializer_list<const char*> args)
    {
        std::vector<const char*> argv(args);
        Con::setTypedData(type, &value, 0, static_cast<RHXi32>(argv.size()), argv.data());
    }
    template <class T> std::string Get(RHXi32 type, T& value) { return Con::getTypedData(type, &value, 0); }
};

CMatrixF Identity()
{
    CMatrixF m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

TEST_F(MathLibraryTest, typesAreRegisteredInTheirSlotsWithTheirNames)
{
    const char* names[] = {"CPoint2I", "CPoint2F", "CPoint3F",       "CPoint4F",      "CRectI",
                           "CRectF",   "MatrixPosition", "MatrixRotation", "CBox3F"};
    for (RHXi32 id = 15; id <= 23; ++id)
        EXPECT_STREQ(Con::getTypeName(id), names[id - 15]);
    EXPECT_EQ(Con::getTypeSize(TypePoint3F), 12u);
    EXPECT_EQ(Con::getTypeSize(TypeBox3F), 24u);
}

TEST_F(MathLibraryTest, pointsAndRectsReadAndWriteTheirTexts)
{
    CPoint2I p2i{1, 2};
    Set(TypePoint2I, p2i, {"3 4"});
    EXPECT_EQ(Get(TypePoint2I, p2i), "3 4");
    Set(TypePoint2I, p2i, {"7", "8"});
    EXPECT_EQ(Get(TypePoint2I, p2i), "7 8");
    CPoint2F p2f{};
    Set(TypePoint2F, p2f, {"0.5 1.5"});
    EXPECT_EQ(Get(TypePoint2F, p2f), "0.500000 1.500000");
    CPoint3F p3{1, 2, 3};
    Set(TypePoint3F, p3, {"5 6"});
    EXPECT_EQ(Get(TypePoint3F, p3), "5 6 3");
    ClearMessages();
    Set(TypePoint3F, p3, {"9", "9"});
    EXPECT_EQ(Get(TypePoint3F, p3), "5 6 3");
    CPoint4F p4{};
    Set(TypePoint4F, p4, {"1", "2", "3", "4.5"});
    EXPECT_EQ(Get(TypePoint4F, p4), "1 2 3 4.5");
    CRectI ri{};
    Set(TypeRectI, ri, {"1 2 30 40"});
    EXPECT_EQ(ri.extent.x, 30);
    EXPECT_EQ(Get(TypeRectI, ri), "1 2 30 40");
    CRectF rf{};
    Set(TypeRectF, rf, {"1", "2", "3", "4"});
    EXPECT_EQ(Get(TypeRectF, rf), "1.000000 2.000000 3.000000 4.000000");
    CBox3F box{};
    Set(TypeBox3F, box, {"-1 -2 -3 1 2 3"});
    EXPECT_EQ(Get(TypeBox3F, box), "-1 -2 -3 1 2 3");
    Set(TypeBox3F, box, {"0", "0"});
    EXPECT_EQ(Get(TypeBox3F, box), "-1 -2 -3 1 2 3");
    Set(TypePoint3F, p3, {"not numbers"});
    EXPECT_EQ(Get(TypePoint3F, p3), "5 6 3");
}

TEST_F(MathLibraryTest, matrixPositionTouchesOnlyTheTranslationColumnAndElement15)
{
    CMatrixF m = Identity();
    Set(TypeMatrixPosition, m, {"1 2 3"});
    EXPECT_EQ(m.m[3], 1.0f);
    EXPECT_EQ(m.m[7], 2.0f);
    EXPECT_EQ(m.m[11], 3.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[0], 1.0f);
    EXPECT_EQ(Get(TypeMatrixPosition, m), "1 2 3");
    Set(TypeMatrixPosition, m, {"1 2 3 2"});
    EXPECT_EQ(Get(TypeMatrixPosition, m), "1 2 3 2");
    Set(TypeMatrixPosition, m, {"4", "5"});
    EXPECT_EQ(Get(TypeMatrixPosition, m), "4 5 3 2");
}

TEST_F(MathLibraryTest, matrixRotationGivesAndTakesAxisAndDegrees)
{
    CMatrixF m = Identity();
    m.m[3] = 9.0f;
    Set(TypeMatrixRotation, m, {"0 0 1 90"});
    float axis[3], angle;
    ASSERT_EQ(std::sscanf(Get(TypeMatrixRotation, m).c_str(), "%f %f %f %f", &axis[0], &axis[1], &axis[2], &angle), 4);
    EXPECT_NEAR(axis[0], 0.0f, 1e-5f);
    EXPECT_NEAR(axis[1], 0.0f, 1e-5f);
    EXPECT_NEAR(axis[2], 1.0f, 1e-5f);
    EXPECT_NEAR(angle, 90.0f, 1e-3f);
    EXPECT_EQ(m.m[3], 9.0f);
    EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);
    // A wrong count resets the rotation to the identity and keeps the translation.
    Set(TypeMatrixRotation, m, {"0", "0", "1"});
    EXPECT_FLOAT_EQ(m.m[0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[5], 1.0f);
    EXPECT_FLOAT_EQ(m.m[1], 0.0f);
    EXPECT_EQ(m.m[3], 9.0f);
}

TEST_F(MathLibraryTest, solverFunctionsPrintTheCountAndEveryRootField)
{
    EXPECT_EQ(Call({"PEMSolveQuadratic", "1", "-3", "2"}), "2 1 2");
    EXPECT_EQ(Call({"PEMSolveQuadratic", "0", "2", "-4"}), "1 2 0");
    EXPECT_EQ(Call({"PEMSolveQuadratic", "1", "0", "1"}), "0 0 0");
    EXPECT_EQ(Call({"PEMSolveCubic", "0", "0", "0", "1"}), "0 0 0 0");
    EXPECT_EQ(Call({"PEMSolveQuartic", "1", "0", "-1", "0", "0"}).substr(0, 2), "4 ");
}

TEST_F(MathLibraryTest, elementaryFunctions)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"mFloatLength", "3.14159", "2"}, "3.14"},
        {{"mFloatLength", "3.14159", "0"}, "3"},
        {{"mFloatLength", "3.14159", "12"}, "3.141590118"},
        {{"mFloatLength", "3.14159", "-1"}, "3.141590118"},
        {{"cRound", "-2.5"}, "-3"},
        {{"cRound", "2.49"}, "2"},
        {{"cRound", "2.5"}, "3"},
        {{"cMod", "7", "3"}, "1"},
        {{"cMod", "-7", "3"}, "-1"},
        {{"cMod", "7", "0"}, "0"},
        {{"cMod", "-2147483648", "-1"}, "0"},
        {{"cInt", "12abc"}, "12"},
        {{"cInt", "abc"}, "0"},
        {{"RHXfloor", "-1.5"}, "-2"},
        {{"RHXceil", "1.2"}, "2"},
        {{"RHXabs", "-2.5"}, "2.5"},
        {{"RHXsqrt", "16"}, "4"},
        {{"RHXpow", "2", "10"}, "1024"},
        {{"RHXlog", "1"}, "0"},
        {{"RHXsin", "0"}, "0"},
        {{"RHXcos", "0"}, "1"},
        {{"RHXtan", "0"}, "0"},
        {{"RHXasin", "1"}, "1.5708"},
        {{"RHXacos", "1"}, "0"},
        {{"RHXatan2", "1", "1"}, "0.785398"},
        {{"EMRadianToDegree", "3.14159265"}, "180"},
        {{"EMDegreeToRadian", "180"}, "3.14159"},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(Call(call), expected) << call[0] << "(" << call[1] << ")";
}

TEST(MathFunctionsNative, moduloNeverTraps)
{
    EXPECT_EQ(MathFunctions::Modulo(INT_MIN, -1), 0);
    EXPECT_EQ(MathFunctions::Modulo(INT_MIN, 0), 0);
    EXPECT_EQ(MathFunctions::Modulo(INT_MIN, 3), -2);
    EXPECT_EQ(MathFunctions::RoundHalfAway(-0.4f), 0);
    EXPECT_EQ(MathFunctions::RoundHalfAway(3e10f), INT_MAX);
}

TEST_F(MathLibraryTest, randomFunctionsFollowTheGlobalGenerator)
{
    Call({"setRandomSeed", "42"});
    EXPECT_EQ(Call({"getRandomSeed"}), "42");
    EXPECT_EQ(GetSavedRandomSeed(), 42);
    Call({"getRandomI", "1", "10"});
    EXPECT_EQ(Call({"getRandomSeed"}), "705894");
    for (int i = 0; i < 200; ++i)
    {
        const int v = std::atoi(Call({"getRandomI", "10", "1"}).c_str());
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 10);
        const float f = std::strtof(Call({"getRandomF", "2", "-2"}).c_str(), nullptr);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_EQ(Call({"GenerateRandomNumber", "0"}), "0");
        const int g = std::atoi(Call({"GenerateRandomNumber", "9", "5"}).c_str());
        EXPECT_GE(g, 5);
        EXPECT_LE(g, 9);
        const float r = std::strtof(Call({"GenerateRandomNumber"}).c_str(), nullptr);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
    // A width that wraps to 0 is guarded.
    EXPECT_NE(Call({"GenerateRandomNumber", "-1"}), "");
    EXPECT_EQ(Call({"getRandomI", "5", "5"}), "5");
    // The same seed gives the same draws.
    Call({"setRandomSeed", "7"});
    const std::string first = Call({"getRandomI", "0", "1000000"});
    Call({"setRandomSeed", "7"});
    EXPECT_EQ(Call({"getRandomI", "0", "1000000"}), first);
    Call({"setRandomSeed"});
    EXPECT_EQ(std::atoi(Call({"getRandomSeed"}).c_str()), GetSavedRandomSeed());
}
} // namespace
