// The net string table: ids by exact text, counts, free-list reuse, the full table and expansion.
#include "Network/NetStringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct NetStringTableTest : ::testing::Test
{
    CNetStringTable table;

    std::string Expand(RHXu32 id, std::initializer_list<const char*> args, RHXu32 size = 256)
    {
        std::vector<const char*> argv(args);
        std::string buffer(size, '\x7f');
        table.ExpandTaggedString(id, buffer.data(), size, static_cast<RHXi32>(argv.size()), argv.data());
        return std::string(buffer.c_str());
    }
};
} // namespace

TEST_F(NetStringTableTest, theSameTextSharesAnIdAndAFreedIdIsTakenNext)
{
    const RHXu32 id = table.AddString("orc");
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(table.AddString("orc"), id);
    EXPECT_EQ(table.GetRefCount(id), 2u);
    EXPECT_NE(table.AddString("Orc"), id) << "texts differing in case get ids of their own";
    table.Release(id);
    EXPECT_STREQ(table.GetString(id), "orc");
    table.Release(id);
    EXPECT_EQ(table.GetString(id), nullptr);
    EXPECT_EQ(table.GetRefCount(id), 0u);
    EXPECT_EQ(table.AddString("goblin"), id) << "the freed id heads the free list";
    EXPECT_STREQ(table.GetString(id), "goblin");
    EXPECT_EQ(table.GetFirstUsed(), id) << "the used list is newest first";
    table.AddRef(id);
    EXPECT_EQ(table.GetRefCount(id), 2u);
    table.Release(0);
    table.Release(4096);
    EXPECT_EQ(table.GetString(0), nullptr);
}

TEST_F(NetStringTableTest, allIdsInUseRefuseANewTextWithZero)
{
    for (RHXu32 i = 1; i < CNetStringTable::kMaxEntries; ++i)
        ASSERT_EQ(table.AddString(("t" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(table.AddString("one more"), 0u);
    EXPECT_EQ(table.AddString("t17"), 17u) << "a known text still counts up";
    table.Release(300);
    EXPECT_EQ(table.AddString("one more"), 300u);
}

TEST_F(NetStringTableTest, longTextsAndManyTextsKeepTheirBytes)
{
    const std::string big(70000, 'x');
    const RHXu32 a = table.AddString(big.c_str());
    std::string last;
    RHXu32 b = 0;
    for (int i = 0; i < 2000; ++i)
    {
        last = std::string(60, 'a' + i % 26) + std::to_string(i);
        b = table.AddString(last.c_str());
    }
    EXPECT_EQ(table.GetString(a), big);
    EXPECT_EQ(table.GetString(b), last);
}

TEST_F(NetStringTableTest, expansionTable)
{
    const RHXu32 hits = table.AddString("%1 hits %2");
    const RHXu32 odd = table.AddString("100%% %x %3%");
    const RHXu32 tagged = table.AddString("by %1!");
    const std::string prefix = "\x01" + std::to_string(hits) + " ";
    struct Case
    {
        RHXu32 id;
        std::initializer_list<const char*> args;
        std::string expected;
    } cases[] = {
        {hits, {"orc", "you"}, prefix + "orc hits you"},
        {hits, {"orc"}, prefix + "orc hits "},
        {odd, {"a"}, "\x01" + std::to_string(odd) + " 100% x "},
        {tagged, {"\x01" "7 the king"}, "\x01" + std::to_string(tagged) + " by the king!"},
        {tagged, {"\x01" "7"}, "\x01" + std::to_string(tagged) + " by !"},
        {999, {}, "\x01" "999 <NULL>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.id, c.args), c.expected);
    EXPECT_EQ(Expand(hits, {"orc", "you"}, 6), (prefix + "orc hits you").substr(0, 5)) << "cut at the buffer, terminated";
}

TEST(NetStringTableGlobal, createRegistersTheTableForTheInterpreter)
{
    CNetStringTable* table = CNetStringTable::Create();
    EXPECT_EQ(NetStrings::Registered(), table);
    const RHXu32 id = NetStrings::AddString("tag");
    EXPECT_STREQ(table->GetString(id), "tag");
    NetStrings::Release(id);
    EXPECT_EQ(table->GetString(id), nullptr);
    CNetStringTable::Destroy();
    EXPECT_EQ(NetStrings::Registered(), nullptr);
    EXPECT_EQ(NetStrings::AddString("tag"), 0u) << "no table: no id";
}
