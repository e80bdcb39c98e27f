// The text built-ins: the word, field and record lists, substrings and searches, trimming, tagged
// texts and escapes, called by name as scripts call them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LibraryTestSupport.h"
#include "Script/Console/Console.h"
#include "Script/Library/StringFunctions.h"

namespace
{
using LibraryTest::LibraryFixture;

struct CallCase
{
    std::vector<std::string> call; // name and arguments
    std::string expected;
};

std::string Describe(const std::vector<std::string>& call)
{
    std::string text = call[0] + "(";
    for (std::size_t i = 1; i < call.size(); ++i)
        text += (i > 1 ? ", \"" : "\"") + call[i] + "\"";
    return text + ")";
}

class StringFunctionsTest : public LibraryFixture
{
  protected:
    void Check(const std::vector<CallCase>& cases)
    {
        for (const CallCase& c : cases)
            EXPECT_EQ(Call(c.call), c.expected) << Describe(c.call);
    }
};

TEST_F(StringFunctionsTest, wordsSplitAtSpacesTabsAndNewlinesWithEmptyUnitsBetweenSeparators)
{
    Check({
        {{"getWord", "a  b", "1"}, ""},
        {{"getWord", "a  b", "2"}, "b"},
        {{"getWord", "a\tb\nc", "2"}, "c"},
        {{"getWord", "a\rb c", "0"}, "a\rb"},
        {{"getWord", "a b", "5"}, ""},
        {{"getWord", "a b", "-1"}, ""},
        {{"getWordCount", "a  b"}, "3"},
        {{"getWordCount", " b "}, "2"},
        {{"getWordCount", " "}, "1"},
        {{"getWordCount", ""}, "0"},
        {{"getWords", "a b c", "1"}, "b c"},
        {{"getWords", "a b c", "1", "1"}, "b"},
        {{"getWords", "a b c", "5"}, ""},
        {{"getWords", "a b c ", "0", "2"}, "a b c "},
        {{"getWords", "a b c d", "0", "1"}, "a b"},
        {{"getWords", "a b c", "2", "1"}, ""},
        {{"getWords", "a b c", "-1", "-2"}, ""},
        {{"setWord", "a", "3", "x"}, "a   x"},
        {{"setWord", "a b c", "1", "x"}, "a x c"},
        {{"setWord", "a b c", "2", ""}, "a b "},
        {{"setWord", "a b", "-1", "x"}, "a b"},
        {{"removeWord", "a b c", "1"}, "a c"},
        {{"removeWord", "a b c", "2"}, "a b "},
        {{"removeWord", "a b c", "7"}, "a b c"},
        {{"removeWord", "a b c", "0"}, "b c"},
        {{"firstWord", "a\tb c"}, "a\tb"},
        {{"firstWord", "abc"}, "abc"},
        {{"restWords", "a\tb c d"}, "c d"},
        {{"restWords", "abc"}, ""},
    });
}

TEST_F(StringFunctionsTest, fieldsSplitAtTabsAndNewlinesOnly)
{
    Check({
        {{"getField", "a b\tc", "0"}, "a b"},
        {{"getField", "a b\tc\nd", "2"}, "d"},
        {{"getFieldCount", "a b\tc"}, "2"},
        {{"getFields", "a\tb\tc", "1"}, "b\tc"},
        {{"setField", "a", "2", "x"}, "a\t\tx"},
        {{"removeField", "a\tb\tc", "1"}, "a\tc"},
    });
}

TEST_F(StringFunctionsTest, recordsSplitAtNewlinesOnly)
{
    Check({
        {{"getRecord", "a\tb\nc d", "0"}, "a\tb"},
        {{"getRecord", "a\tb\nc d", "1"}, "c d"},
        {{"getRecordCount", "a\tb\nc d\n"}, "2"},
        {{"getRecords", "a\nb\nc", "0", "1"}, "a\nb"},
        {{"setRecord", "a", "1", "x"}, "a\nx"},
        {{"removeRecord", "a\nb\nc", "2"}, "a\nb\n"},
    });
}

TEST_F(StringFunctionsTest, substringsAndSearchesRespectTheirBounds)
{
    Check({
        {{"getSubStr", "abc", "1", "10"}, "bc"},
        {{"getSubStr", "abc", "4", "1"}, ""},
        {{"getSubStr", "abc", "0", "2"}, "ab"},
        {{"strpos", "abcabc", "c", "3"}, "5"},
        {{"strpos", "abcabc", "c", "-1"}, "-1"},
        {{"strpos", "abcabc", "c", "99"}, "-1"},
        {{"strpos", "abc", "x"}, "-1"},
        {{"strstr", "abc", "bc"}, "1"},
        {{"strstr", "abc", ""}, "0"},
        {{"strstr", "abc", "x"}, "-1"},
        {{"strreplace", "aaa", "aa", "b"}, "ba"},
        {{"strreplace", "abc", "", "x"}, "abc"},
        {{"strreplace", "a.b.c", ".", "--"}, "a--b--c"},
        {{"strchr", "a/b/c", "/x"}, "/b/c"},
        {{"strchr", "abc", "x"}, ""},
        {{"strcmp", "a", "b"}, "-1"},
        {{"strcmp", "b", "a"}, "1"},
        {{"strcmp", "\xB5\xC7", "a"}, "1"},
        {{"strcmp", "a", "a"}, "0"},
        {{"stricmp", "ABC", "abc"}, "0"},
        {{"strncmp", "abcd", "abxx", "2"}, "0"},
        {{"strlen", "\xB5\xC7\xC2\xBC"}, "4"},
    });
}

TEST_F(StringFunctionsTest, negativeSubstringArgumentsReportAnErrorAndGiveTheEmptyText)
{
    EXPECT_EQ(Call({"getSubStr", "abc", "-1", "2"}), "");
    EXPECT_EQ(Joined(), "getSubStr(...): error, starting position and desired length must be >= 0: (-1, 2)");
    ClearMessages();
    EXPECT_EQ(Call({"getSubStr", "abc", "0", "-2"}), "");
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(StringFunctionsTest, trimmingCaseAndCharacterClasses)
{
    Check({
        {{"ltrim", " \t\na b "}, "a b "},
        {{"rtrim", " a b \n\t"}, " a b"},
        {{"trim", "\t a b \n"}, "a b"},
        {{"trim", "   "}, ""},
        {{"stripChars", "a-b_c", "-_"}, "abc"},
        {{"strlwr", "AbC\xB5\xC7"}, "abc\xB5\xC7"},
        {{"strupr", "aBc"}, "ABC"},
        {{"IsAlpha", "a1"}, "1"},
        {{"IsAlpha", "1a"}, "0"},
        {{"IsAlpha", "\xB5\xC7"}, "0"},
        {{"IsDigit", "7x"}, "1"},
        {{"IsDigit", ""}, "0"},
    });
}

TEST_F(StringFunctionsTest, tagsAndEscapes)
{
    Check({
        {{"detag", "\x01" "12 hello there"}, "hello there"},
        {{"detag", "\x01" "12"}, ""},
        {{"detag", "plain text"}, "plain text"},
        {{"getTag", "\x01" "12 hello"}, "12"},
        {{"getTag", "\x01" "12"}, "12"},
        {{"getTag", "plain"}, "plain"},
        {{"expandEscape", std::string("a\tb\nc\rd\"e'f\\g")}, "a\\tb\\nc\\rd\\\"e\\'f\\\\g"},
        {{"expandEscape", std::string("\x02\x0e\x0f\x10\x01")}, "\\c0\\c9\\cr\\x10\\x01"},
        {{"collapseEscape", "\\cp\\co\\cr\\c0"}, "\x10\x11\x0f\x02"},
        {{"collapseEscape", "\\x4a\\x4B\\q"}, "JKq"},
        {{"collapseEscape", "ab\\czcd"}, "ab"},
        {{"collapseEscape", "ab\\xG1cd"}, "ab"},
        {{"collapseEscape", "a\\n\\t\\r"}, "a\n\t\r"},
    });
}

TEST(EscapeRoundTrip, everyByteSurvivesExpandThenCollapse)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string expanded = ScriptText::ExpandEscape(all);
    for (char c : expanded)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 32) << "control byte left in the expanded text";
    EXPECT_EQ(ScriptText::CollapseEscape(expanded), all);
}

TEST_F(StringFunctionsTest, nextTokenStoresTheTokenAndReturnsTheRest)
{
    EXPECT_EQ(Call({"NextToken", ",,a,b,,c", "tok", ","}), "b,,c");
    EXPECT_EQ(Con::getVariable("$tok"), std::string("a"));
    EXPECT_EQ(Eval("function f() { %rest = nextToken(\"x y z\", \"t\", \" \"); return %t @ \"|\" @ %rest; }"
                   "return f();"),
              "x|y z");
    EXPECT_EQ(Call({"NextToken", "", "tok", ","}), "");
    EXPECT_EQ(Con::getVariable("$tok"), std::string(""));
}

TEST_F(StringFunctionsTest, wrongArgumentCountsAreRefusedBeforeTheFunctionRuns)
{
    EXPECT_EQ(Call({"getWord", "a b"}), "");
    EXPECT_FALSE(Messages().empty());
}

TEST(UnitLists, everyUnitOfALongTextIsFoundWhereverItsSeparatorsFall)
{
    // Units of every length from 0 to 20 (so separators fall at every offset of a block of bytes),
    // with bytes next to the separators in value and GBK bytes inside them, split by each list's
    // separators and by sets too large for block scans; every unit is checked against a plain split.
    const char kSeparators[] = {' ', '\t', '\n'};
    const std::string unitBytes = "a\x1F!\r\x0B\x80\xA0\xFE\xC1\x09b";
    std::string text;
    for (int i = 0; i < 300; ++i)
    {
        for (int k = 0; k < (i * 7) % 21; ++k)
            text += unitBytes[static_cast<std::size_t>(i + k) % unitBytes.size()];
        text += kSeparators[i % 3];
    }
    for (const char* separators : {ScriptText::kWordSeparators, ScriptText::kFieldSeparators,
                                   ScriptText::kRecordSeparators, "\x80\xA0\xFE\xC1 \n", "\t\t"})
    {
        std::vector<std::string> units(1);
        for (char c : text)
        {
            if (std::string(separators).find(c) != std::string::npos)
                units.emplace_back();
            else
                units.back() += c;
        }
        for (std::size_t i = 0; i < units.size(); ++i)
            ASSERT_EQ(ScriptText::GetUnit(text, static_cast<RHXu32>(i), separators), units[i])
                << "unit " << i << " of separators " << testing::PrintToString(separators);
        EXPECT_EQ(ScriptText::GetUnit(text, static_cast<RHXu32>(units.size()), separators), "");
        const std::size_t last = units.size() / 2;
        EXPECT_EQ(ScriptText::GetUnits(text, static_cast<RHXu32>(last), static_cast<RHXu32>(last), separators),
                  units[last]);
    }
}

// A long list is remembered with the starts of its units; every answer must still be the one a
// fresh scan gives, whichever texts come in between: the same text again (in another buffer),
// one byte changed at the same length, the text cut short or grown, other separator sets, and
// indexes past the end, huge and negative (read as huge).
TEST(UnitLists, aRememberedListAnswersAsAFreshScanWhicheverTextsComeBetween)
{
    struct Unit
    {
        std::string text;
        char separator; // after the unit; 0 for the last one
    };
    auto build = [](const std::vector<Unit>& units)
    {
        std::string text;
        for (const Unit& unit : units)
            text += unit.text + (unit.separator ? std::string(1, unit.separator) : std::string());
        return text;
    };
    // Units of lengths 0 to 16, so that separators fall on every offset of a 16-byte block, with
    // GBK bytes, bytes next to the separators in value, and runs of separators (empty units).
    std::vector<Unit> units;
    const std::string bytes = "w\x81\x40\xB0\xA1!\x1F\x0B\r\xFE"
                              "9";
    for (int i = 0; i < 120; ++i)
    {
        std::string unit;
        for (int k = 0; k < (i * 5) % 17; ++k)
            unit += bytes[static_cast<std::size_t>(i + k) % bytes.size()];
        units.push_back({unit, " \t\n"[i % 3]});
    }
    units.back().separator = 0;
    const std::string text = build(units);
    ASSERT_GE(text.size(), 256u);

    auto expectUnits = [&](const std::string& list, const char* separators, const std::string& what)
    {
        std::vector<std::string> expected(1);
        for (char c : list)
        {
            if (std::strchr(separators, c) && c)
                expected.emplace_back();
            else
                expected.back() += c;
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(ScriptText::GetUnit(list, static_cast<RHXu32>(i), separators), expected[i])
                << what << ": unit " << i;
        // Backwards too: the table is made as far as asked, then used below that.
        for (std::size_t i = expected.size(); i-- > 0;)
            ASSERT_EQ(ScriptText::GetUnit(list, static_cast<RHXu32>(i), separators), expected[i])
                << what << ": unit " << i << " again";
        for (RHXu32 past : {static_cast<RHXu32>(expected.size()), 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
        {
            EXPECT_EQ(ScriptText::GetUnit(list, past, separators), "") << what << ": index " << past;
            EXPECT_EQ(ScriptText::SetUnit(list, past, "x", separators).size(),
                      past - expected.size() + 1 <= ScriptText::kMaxUnitPadding ? list.size() + 2 : list.size())
                << what << ": index " << past;
            EXPECT_EQ(ScriptText::RemoveUnit(list, past, separators), list) << what << ": index " << past;
        }
    };
    expectUnits(text, ScriptText::kWordSeparators, "words");
    expectUnits(std::string(text), ScriptText::kWordSeparators, "the same words in another buffer");
    expectUnits(text, ScriptText::kFieldSeparators, "fields of the same text");
    expectUnits(text, ScriptText::kRecordSeparators, "records of the same text");
    for (std::size_t at : {std::size_t{0}, std::size_t{15}, std::size_t{16}, text.size() / 2, text.size() - 1})
        for (char c : {'q', ' ', '\t', '\n'})
        {
            std::string changed = text;
            if (changed[at] == c)
                continue;
            changed[at] = c;
            expectUnits(changed, ScriptText::kWordSeparators, "one byte changed at " + std::to_string(at));
            expectUnits(text, ScriptText::kWordSeparators, "the first text again");
        }
    expectUnits(text.substr(0, text.size() - 1), ScriptText::kWordSeparators, "one byte shorter");
    expectUnits(text + " ", ScriptText::kWordSeparators, "a separator more at the end");

    // The other unit functions over the remembered list, against the units they are built from.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{57}, units.size() - 2, units.size() - 1})
    {
        std::vector<Unit> replaced = units;
        replaced[i].text = "new";
        EXPECT_EQ(ScriptText::SetUnit(text, static_cast<RHXu32>(i), "new", ScriptText::kWordSeparators),
                  build(replaced))
            << "setting " << i;
        std::vector<Unit> removed = units;
        removed.erase(removed.begin() + static_cast<std::ptrdiff_t>(i));
        // Removing the last unit keeps the separator before it.
        EXPECT_EQ(ScriptText::RemoveUnit(text, static_cast<RHXu32>(i), ScriptText::kWordSeparators), build(removed))
            << "removing " << i;
        if (i + 2 < units.size())
        {
            EXPECT_EQ(ScriptText::GetUnits(text, static_cast<RHXu32>(i), static_cast<RHXu32>(i + 1),
                                           ScriptText::kWordSeparators),
                      units[i].text + units[i].separator + units[i + 1].text)
                << "units from " << i;
        }
    }
}

TEST(UnitLists, largeIndexesAndLongTextsStayLinear)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += (i ? " w" : "w") + std::to_string(i);
    EXPECT_EQ(ScriptText::GetUnit(text, 999, ScriptText::kWordSeparators), "w999");
    EXPECT_EQ(ScriptText::GetUnitCount(text, ScriptText::kWordSeparators), 1000u);
    const std::string set = ScriptText::SetUnit(text, 500, "x", ScriptText::kWordSeparators);
    EXPECT_EQ(ScriptText::GetUnit(set, 500, ScriptText::kWordSeparators), "x");
    EXPECT_EQ(ScriptText::GetUnit(set, 501, ScriptText::kWordSeparators), "w501");
    // Padding is bounded: an index far beyond the text leaves it unchanged.
    EXPECT_EQ(ScriptText::SetUnit("a", 0xFFFFFFFFu, "x", ScriptText::kWordSeparators), "a");
    EXPECT_EQ(ScriptText::SetUnit("a", ScriptText::kMaxUnitPadding, "x", ScriptText::kWordSeparators).size(),
              1 + ScriptText::kMaxUnitPadding + 1);
}
} // namespace
