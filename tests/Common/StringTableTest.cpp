// Interning: one stored copy per text, case-blind lookups, growth and the bounded N forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"

TEST(CStringTable, theFormStoredFirstIsReturnedByEveryCaseBlindLookup)
{
    CStringTable table;
    const char* foo = table.Intern("Foo");
    EXPECT_STREQ(foo, "Foo");
    EXPECT_EQ(table.Intern("foo"), foo);
    EXPECT_EQ(table.EntryCount(), 1u);

    const char* exact = table.Intern("foo", true);
    EXPECT_NE(exact, foo);
    EXPECT_STREQ(exact, "foo");
    EXPECT_EQ(table.EntryCount(), 2u);
    EXPECT_EQ(table.Intern("FOO"), foo);
    EXPECT_EQ(table.Lookup("fOo"), foo);
    EXPECT_EQ(table.Lookup("foo", true), exact);
}

TEST(CStringTable, longTextsThatEndAlikeShareAHashAndStayApart)
{
    // The engine's name hash takes in only the last 32 characters in full: these texts share it,
    // and the table must still keep them apart whatever buckets it chooses.
    CStringTable table;
    std::vector<std::string> texts;
    for (int length = 40; length < 60; ++length)
        texts.push_back(std::string(static_cast<std::size_t>(length), 'x'));
    EXPECT_EQ(StringTableHash(texts.front().c_str()), StringTableHash(texts.back().c_str()));
    std::vector<const char*> stored;
    for (const std::string& text : texts)
        stored.push_back(table.Intern(text.c_str()));
    EXPECT_EQ(table.EntryCount(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(stored[i], texts[i]);
        std::string upper(texts[i].size(), 'X');
        EXPECT_EQ(table.Intern(upper.c_str()), stored[i]);
    }
    EXPECT_EQ(table.EntryCount(), texts.size());
}

TEST(CStringTable, growsTo115BucketsAtThe59thTextAndKeepsFindingEveryText)
{
    CStringTable table;
    std::vector<const char*> stored;
    for (int i = 0; i < 58; ++i)
        stored.push_back(table.Intern(("name" + std::to_string(i)).c_str()));
    EXPECT_EQ(table.BucketCount(), 29u);
    stored.push_back(table.Intern("name58"));
    EXPECT_EQ(table.BucketCount(), 115u);
    for (int i = 0; i < 59; ++i)
        EXPECT_EQ(table.Lookup(("NAME" + std::to_string(i)).c_str()), stored[i]);

    for (int i = 59; i < 2000; ++i)
        table.Intern(("name" + std::to_string(i)).c_str());
    EXPECT_EQ(table.BucketCount(), 1835u);
    EXPECT_EQ(table.Lookup("name7"), stored[7]);
}

TEST(CStringTable, numberedNamesAreFoundByEveryFormAndStayApartFromTheirLookAlikes)
{
    // Texts ending in digits that spell the same number ("a7", "a07", "a0000000007"), or whose
    // numbers wrap around 32 bits alike, must stay apart; and every form (Intern, Lookup, the N
    // forms, which hash a bounded length) must find a numbered text the others stored.
    CStringTable table;
    const std::vector<std::string> texts = {"%a7",    "%a07",  "%a0000000007", "%A8",   "%a4294967303",
                                            "12",     "012",   "x1y2",         "x1y02", "%a[7",
                                            "%a_7_3", "%a_73", "%a_7_03",      "7",     ""};
    std::vector<const char*> stored;
    for (const std::string& text : texts)
        stored.push_back(table.Intern(text.c_str()));
    EXPECT_EQ(table.EntryCount(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const std::string& text = texts[i];
        EXPECT_STREQ(stored[i], text.c_str());
        EXPECT_EQ(table.Lookup(text.c_str()), stored[i]) << text;
        const std::string longer = text + "99";
        EXPECT_EQ(table.LookupN(longer.c_str(), static_cast<RHXu32>(text.size())), stored[i]) << text;
        EXPECT_EQ(table.InternN(longer.c_str(), static_cast<RHXu32>(text.size())), stored[i]) << text;
    }
    EXPECT_EQ(table.Intern("%a8"), stored[3]);
    EXPECT_EQ(table.Lookup("X1Y2"), stored[7]);
    EXPECT_EQ(table.EntryCount(), texts.size());
    // A million numbered names all stay found.
    for (int i = 0; i < 1000000; i += 7)
        table.Intern(("%e" + std::to_string(i)).c_str());
    for (int i = 0; i < 1000000; i += 7 * 1001)
        EXPECT_NE(table.Lookup(("%E" + std::to_string(i)).c_str()), nullptr) << i;
    EXPECT_EQ(table.Lookup("%e8"), nullptr);
}

TEST(CStringTable, caseVariantsKeepTheirOrderAcrossRehashing)
{
    CStringTable table;
    const char* first = table.Intern("Variant");
    table.Intern("variant", true);
    for (int i = 0; i < 500; ++i)
        table.Intern(("t" + std::to_string(i)).c_str());
    EXPECT_EQ(table.Lookup("VARIANT"), first);
}

TEST(CStringTable, lookupNeverInserts)
{
    CStringTable table;
    table.Intern("known");
    EXPECT_EQ(table.Lookup("unknown"), nullptr);
    EXPECT_EQ(table.EntryCount(), 1u);
}

TEST(CStringTable, theNFormsTakeExactlyTheFirstCharacters)
{
    CStringTable table;
    const char* abcd = table.Intern("abcd");
    EXPECT_EQ(table.LookupN("abc/def", 3), nullptr) << "must not return the stored abcd";
    const char* abc = table.InternN("abc/def", 3);
    EXPECT_STREQ(abc, "abc");
    EXPECT_EQ(table.LookupN("ABC/def", 3), abc);
    EXPECT_EQ(table.Lookup("abcd"), abcd);
    // A length beyond the text stops at its end.
    EXPECT_EQ(table.InternN("abc", 50), abc);
}

TEST(CStringTable, lengthsAbove255AreBoundedAndNeverOverflow)
{
    CStringTable table;
    const std::string longText(5000, 'x');
    const char* cut = table.InternN(longText.c_str(), 4000);
    EXPECT_EQ(std::string(cut).size(), CStringTable::kMaxNLength);
    EXPECT_EQ(table.LookupN(longText.c_str(), 4000), cut);
    // Interning the whole text stores it whole, even beyond a block.
    const std::string huge(20000, 'y');
    EXPECT_EQ(std::string(table.Intern(huge.c_str())), huge);
}

TEST(CStringTable, theEmptyTextIsInternedLikeAnyOther)
{
    CStringTable table;
    EXPECT_EQ(StringTableHash(""), 0u);
    const char* empty = table.Intern("");
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(table.Intern(""), empty);
    EXPECT_EQ(table.LookupN("abc", 0), empty);
}

TEST(StringTableHash, ignoresTheCaseOfLettersOnly)
{
    EXPECT_EQ(StringTableHash("MixedCase"), StringTableHash("mixedcase"));
    EXPECT_NE(StringTableHash("a"), StringTableHash("b"));
    // 'a' is 97: 97 * 97 = 9409, low byte 0xC1.
    EXPECT_EQ(StringTableHash("a"), 0xC1u);
    EXPECT_EQ(StringTableHash("aa"), (0xC1u * 2) ^ 0xC1u);
    EXPECT_EQ(StringTableHashN("abcdef", 2), StringTableHash("ab"));
}

TEST(CStringTable, theGlobalTableIsCreatedAndDestroyed)
{
    CStringTable::Create();
    ASSERT_NE(gStringTable, nullptr);
    EXPECT_STREQ(gStringTable->Intern("Global"), "Global");
    CStringTable::Destroy();
    EXPECT_EQ(gStringTable, nullptr);
}

// Memos of interned texts tell tables apart by serial, even a table made where an old one was.
TEST(CStringTable, everyTableHasASerialOfItsOwn)
{
    RHXu64 previous = 0;
    for (int i = 0; i < 3; ++i)
    {
        CStringTable::Create();
        const RHXu64 serial = gStringTable->Serial();
        EXPECT_NE(serial, 0u);
        EXPECT_NE(serial, previous);
        previous = serial;
        CStringTable::Destroy();
    }
}
