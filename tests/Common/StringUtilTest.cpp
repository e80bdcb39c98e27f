// Formatting, scanning, GBK conversion, wildcard matching, hashing and the pattern filter.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/FilePatternList.h"
#include "Common/Memory.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"

TEST(FormatString, cutsAtTheBufferAndReturnsTheWholeLength)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(FormatString(buffer, sizeof buffer, "%s", "01234567890123456789"), 20);
    EXPECT_STREQ(buffer, "0123456");

    char guard[16];
    std::memset(guard, '#', sizeof guard);
    FormatString(guard, 4, "%d", 123456);
    EXPECT_STREQ(guard, "123");
    EXPECT_EQ(guard[4], '#') << "wrote past the given size";
}

// The fast number texts must be exactly what the formatter gives.
TEST(FormatNumbers, giveTheFormattersTexts)
{
    const RHXi32 integers[] = {0, 7, -7, 9, 10, 99, 100, -100, 12345, 999999, 1000000, -1000000, 2147483647,
                               -2147483647 - 1};
    for (const RHXi32 value : integers)
    {
        char fast[kNumberTextRoom];
        char expected[kNumberTextRoom];
        std::snprintf(expected, sizeof expected, "%d", value);
        EXPECT_EQ(FormatDecimal(fast, value), std::strlen(expected));
        EXPECT_STREQ(fast, expected) << value;
    }
    const RHXf64 floats[] = {0.0,  -0.0,      1.0,       -1.0,    0.5,      999999.0, 1e6,     -999999.0, 999999.5,
                             1e-5, 123456.7,  -2.5e+11, 3.0e38,  1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0, 2147483648.0,
                             -2147483649.0};
    for (const RHXf64 value : floats)
    {
        char fast[kNumberTextRoom];
        char expected[kNumberTextRoom];
        std::snprintf(expected, sizeof expected, "%g", value);
        EXPECT_EQ(FormatGeneral(fast, value), std::strlen(expected));
        EXPECT_STREQ(fast, expected) << value;
    }
}

// The values taken for short whole numbers print as their digits, read back exactly, and fit a
// 32-bit float exactly; the others are all the rest.
TEST(IsShortWholeNumber, holdsForTheWholeNumbersBelowAMillionOtherThanMinusZero)
{
    const struct
    {
        RHXf64 value;
        bool whole;
    } cases[] = {{0.0, true},           {-0.0, false},         {1.0, true},        {-1.0, true},   {999999.0, true},
                 {-999999.0, true},     {1e6, false},          {-1e6, false},      {0.5, false},   {999999.5, false},
                 {-0.25, false},        {1e-300, false},       {2147483648.0, false}, {-4294967296.0, false},
                 {1.0 / 0.0, false},    {-1.0 / 0.0, false},   {0.0 / 0.0, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsShortWholeNumber(c.value), c.whole) << c.value;
        if (!c.whole)
            continue;
        char text[kNumberTextRoom];
        FormatGeneral(text, c.value);
        EXPECT_EQ(std::strtod(text, nullptr), c.value) << text;
        EXPECT_EQ(static_cast<RHXf64>(static_cast<RHXf32>(c.value)), c.value) << text;
    }
}

TEST(FormatTemp, formatsIntoTheSharedBufferBoundedByItsSize)
{
    EXPECT_STREQ(FormatTemp("%s-%d", "a", 7), "a-7");
    const std::string huge(10000, 'q');
    EXPECT_EQ(std::strlen(FormatTemp("%s", huge.c_str())), kFormatTempSize - 1);
}

TEST(StrCatList, copiesTheTextsAndCutsAtTheSize)
{
    char buffer[6];
    EXPECT_STREQ(StrCatList(buffer, sizeof buffer, "ab", "cd", "ef", nullptr), "abcde");
    char one[1];
    EXPECT_STREQ(StrCatList(one, sizeof one, "ab", nullptr), "");
}

namespace
{
// Hands its texts on as an argument list, as a caller of the second variant does.
char* CatThrough(char* buffer, std::size_t size, const char* text, ...)
{
    va_list rest;
    va_start(rest, text);
    StrCatListV(buffer, size, text, rest);
    va_end(rest);
    return buffer;
}

std::vector<std::string> gPrinted;
void Printed(const char* text)
{
    gPrinted.push_back(text);
}
} // namespace

TEST(StrCatList, theArgumentListVariantCopiesAndCutsAlike)
{
    char buffer[6];
    EXPECT_STREQ(CatThrough(buffer, sizeof buffer, "ab", "cd", "ef", nullptr), "abcde");
    EXPECT_STREQ(CatThrough(buffer, sizeof buffer, "", "x", nullptr), "x");
    EXPECT_STREQ(CatThrough(buffer, sizeof buffer, nullptr), "");
}

TEST(MultiByteLength, countsAGbkLeadByteAndItsTrailAsOneCharacter)
{
    struct Case
    {
        const char* text;
        RHXu32 length;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"登录", 2}, {"a登b", 3}, {"\x81", 1}, {"ab\xFE", 3}, {"\x80\xFF", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiByteLength(c.text), c.length) << c.text;
    EXPECT_EQ(MultiByteLength(nullptr), 0u);
}

TEST(PrintText, printsPlainlyWhereTheConsolesPlainPrintsGo)
{
    gPrinted.clear();
    PrintText("dropped %d", 1);
    Con::setPlainOutput(Printed);
    PrintText("%s and %d", "text", 2);
    Con::setPlainOutput(nullptr);
    ASSERT_EQ(gPrinted.size(), 1u);
    EXPECT_EQ(gPrinted[0], "text and 2");
}

TEST(ScanString, passesOnAsManyPointersAsConversions)
{
    int a = 0, b = 0;
    EXPECT_EQ(ScanString("3 4", "%d %d", &a, &b), 2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);

    int c = -1;
    EXPECT_EQ(ScanString("50%", "%d%%", &c), 1);
    EXPECT_EQ(c, 50);

    // 21 conversions parse nothing and write nothing.
    int v[21];
    for (int& x : v)
        x = -7;
    std::string format;
    for (int i = 0; i < 21; ++i)
        format += "%d ";
    EXPECT_EQ(ScanString("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21", format.c_str(), &v[0], &v[1], &v[2],
                         &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15],
                         &v[16], &v[17], &v[18], &v[19], &v[20]),
              0);
    for (int x : v)
        EXPECT_EQ(x, -7);
    EXPECT_EQ(ScanString("12", "plain"), 0);
}

struct WildcardCase
{
    const char* pattern;
    const char* text;
    bool caseSensitive;
    bool expected;
};

class MatchWildcardTest : public testing::TestWithParam<WildcardCase>
{
};

TEST_P(MatchWildcardTest, shouldMatchAsTheRulesSay)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(MatchWildcard(c.pattern, c.text, c.caseSensitive), c.expected) << c.pattern << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchWildcardTest,
                         testing::Values(WildcardCase{"a?c", "abc", true, true}, WildcardCase{"a?c", "aXc", true, true},
                                         WildcardCase{"a*b", "aaab", true, true},
                                         WildcardCase{"ABC", "abc", false, true},
                                         WildcardCase{"ABC", "abc", true, false},
                                         WildcardCase{"a*X", "axyX", false, true},
                                         // the character after "*" is searched exactly
                                         WildcardCase{"a*X", "axyx", false, false},
                                         WildcardCase{"$Config::*", "$Config::Volume", false, true},
                                         WildcardCase{"$Config::*", "$Pref::Volume", false, false},
                                         WildcardCase{"*", "anything", true, true},
                                         WildcardCase{"a*c", "abcbc", true, true},
                                         WildcardCase{"abc", "ab", true, false},
                                         WildcardCase{"", "", true, true}));

TEST(HashString, isTheElfHashWithSignExtendedBytes)
{
    EXPECT_EQ(HashString(""), 0u);
    EXPECT_EQ(HashString("A"), 65u);
    EXPECT_EQ(HashString("AB"), (65u << 4) + 66u);
    // A byte of 0x80 and above enters as a negative value: (0 << 4) + (-1) wraps to all ones,
    // and the top nibble is then folded away.
    const RHXu32 h1 = 0xFFFFFFFFu;
    const RHXu32 expected = h1 ^ ((h1 & 0xF0000000u) >> 24) ^ (h1 & 0xF0000000u);
    EXPECT_EQ(HashString("\xFF"), expected);
    // A long text keeps folding its top nibble, so it never sets bits 28 to 31 at the end.
    EXPECT_EQ(HashString("abcdefghijklmnopqrstuvwxyz0123456789") & 0xF0000000u, 0u);
}

TEST(GbkToWide, convertsGbkTextToUtf16)
{
    // The literal is compiled to GBK bytes.
    const char* login = "登录 ok";
    EXPECT_EQ(std::strlen(login), 7u);
    RHXwchar wide[16] = {};
    ASSERT_EQ(GbkToWide(login, -1, wide, 16), 5);
    EXPECT_EQ(std::u16string(wide, 5), u"登录 ok");
    EXPECT_EQ(GbkToWide(login, -1, nullptr, 0), 5);
}

TEST(GbkToWide, invalidAndCutTextConvertsWhatIsValidWithinTheBuffer)
{
    RHXwchar wide[8];
    for (auto& w : wide)
        w = u'#';
    // 0xFF is no lead byte; a lead byte at the very end has no trail byte.
    const char bad[] = {'a', '\xFF', 'b', '\xB5', '\xC7', '\xB5'};
    const int n = GbkToWide(bad, sizeof bad, wide, 8);
    EXPECT_EQ(std::u16string(wide, n), u"a?b登?");

    // Never more than the wide count.
    for (auto& w : wide)
        w = u'#';
    EXPECT_EQ(GbkToWide("abcdefgh", -1, wide, 3), 3);
    EXPECT_EQ(wide[3], u'#');
    EXPECT_EQ(GbkToWide("abc", -1, wide, 0), 0);
}

TEST(QuickSort, sortsInPlace)
{
    int values[] = {5, -1, 9, 3, 3, 0};
    QuickSort(values, 6, sizeof(int), [](const void* a, const void* b) {
        return *static_cast<const int*>(a) - *static_cast<const int*>(b);
    });
    const int sorted[] = {-1, 0, 3, 3, 5, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(values[i], sorted[i]);
}

TEST(StrDup, copiesIntoHeapMemory)
{
    char* copy = StrDup("name", __FILE__, __LINE__);
    EXPECT_STREQ(copy, "name");
    MemFree(copy);
    MemFree(nullptr);
}

TEST(CFilePatternList, keepsTheCallersPointersOfMatchingNamesUpToTheMaximum)
{
    const char* names[] = {"main.spt", "Readme.txt", "GUI.SPT", "other.spt"};
    CFilePatternList list("*.spt", 2);
    EXPECT_TRUE(list.AddIfMatch(names[0], false));
    EXPECT_FALSE(list.AddIfMatch(names[1], false));
    EXPECT_TRUE(list.AddIfMatch(names[2], true)) << "both sides are upper-cased";
    EXPECT_FALSE(list.AddIfMatch(names[3], false)) << "the list is full";
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Name(0), names[0]);
    EXPECT_EQ(list.Name(1), names[2]);

    const std::string longName(2000, 'a');
    CFilePatternList longList("A*", 1);
    EXPECT_TRUE(longList.AddIfMatch(longName.c_str(), false));
    longList.Clear();
    EXPECT_EQ(longList.Count(), 0u);
    EXPECT_FALSE(longList.AddIfMatch("abc", false));
}
