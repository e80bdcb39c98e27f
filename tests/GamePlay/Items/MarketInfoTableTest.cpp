// The market table: one record from bytes worked by hand in file order, the writer agreeing with
// them, the lists, the lookup by exact key, the effective price, and files cut short or with huge
// counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GamePlay/Items/MarketInfoTable.h"
#include "MarketTableWriter.h"

namespace
{
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, const char* text)
{
    std::memcpy(bytes.data() + at, text, std::strlen(text));
}

class MarketInfoTableTest : public ::testing::Test
{
  protected:
    void SetUp() override { MarketInfoTable::Instance().Clear(); }
    void TearDown() override { MarketInfoTable::Instance().Clear(); }
    static MarketInfoTable& Table() { return MarketInfoTable::Instance(); }
};
} // namespace

TEST_F(MarketInfoTableTest, oneRecordReadsFromItsBytesInFileOrder)
{
    // Count 1; Flags 0x8 at 4; Key at 8; Caption at 40; Title at 104; Extra 7 at 136; Price 250
    // at 140; DiscountPercent 80 at 144; Text1-3 at 148, 276, 404; then list 0 of two numbers
    // and seven empty lists.
    std::vector<std::uint8_t> bytes(4 + 528, 0);
    bytes[0] = 1;
    bytes[4] = 0x08;
    Put(bytes, 8, "YB0001");
    Put(bytes, 40, "Healing draught");
    Put(bytes, 104, "ITEM05_0_001");
    bytes[136] = 7;
    bytes[140] = 250;
    bytes[144] = 80;
    Put(bytes, 148, "Heals");
    Put(bytes, 276, "a little");
    Put(bytes, 404, "at once");
    const std::uint8_t lists[] = {2, 0, 0, 0, 0x10, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
    bytes.insert(bytes.end(), std::begin(lists), std::end(lists));
    bytes.resize(bytes.size() + 7 * 4, 0);

    MarketRecordFixture record;
    record.flags = 0x8;
    record.key = "YB0001";
    record.caption = "Healing draught";
    record.title = "ITEM05_0_001";
    record.extra = 7;
    record.price = 250;
    record.discountPercent = 80;
    record.texts = {"Heals", "a little", "at once"};
    EXPECT_EQ(MarketTableWriter::Write({record}, {{0x10, 0x04030201}}), bytes) << "the writer agrees";

    Table().LoadBytes(bytes.data(), bytes.size(), "market");
    ASSERT_EQ(Table().Records().size(), 1u);
    const MarketInfoRecord* found = Table().Find("YB0001");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Flags, 0x8u);
    EXPECT_EQ(found->Caption, "Healing draught");
    EXPECT_EQ(found->Title, "ITEM05_0_001");
    EXPECT_EQ(found->Extra, 7u);
    EXPECT_EQ(found->Price, 250);
    EXPECT_EQ(found->DiscountPercent, 80);
    EXPECT_EQ(found->Text[0], "Heals");
    EXPECT_EQ(found->Text[1], "a little");
    EXPECT_EQ(found->Text[2], "at once");
    EXPECT_EQ(Table().List(0), (std::vector<RHXu32>{0x10, 0x04030201}));
    EXPECT_TRUE(Table().List(7).empty());
    EXPECT_EQ(Table().Find("yb0001"), nullptr) << "keys match exactly";
    EXPECT_EQ(Table().Find("YB000"), nullptr);
}

TEST_F(MarketInfoTableTest, theDiscountAppliesOnlyWithItsFlagAndTheFirstKeyWins)
{
    struct Price
    {
        RHXi32 price, percent;
        RHXu32 flags;
        RHXi32 expected;
    } const prices[] = {{250, 80, 0x8, 200}, {99, 50, 0x8, 49},   {250, 80, 0, 250},
                        {250, 80, 0x7, 250}, {-99, 50, 0x8, -49}, {2147483647, 200, 0x8, 2147483647}};
    for (const Price& p : prices)
    {
        MarketInfoRecord record;
        record.Price = p.price;
        record.DiscountPercent = p.percent;
        record.Flags = p.flags;
        EXPECT_EQ(record.GetEffectivePrice(), p.expected) << p.price << " " << p.percent << " " << p.flags;
    }
    MarketRecordFixture first, second;
    first.key = second.key = "YB0002";
    first.price = 1;
    second.price = 2;
    const std::vector<std::uint8_t> bytes = MarketTableWriter::Write({first, second});
    Table().LoadBytes(bytes.data(), bytes.size(), "market");
    ASSERT_NE(Table().Find("YB0002"), nullptr);
    EXPECT_EQ(Table().Find("YB0002")->Price, 1);
}

TEST_F(MarketInfoTableTest, countsOfZeroHugeCountsAndCutFilesKeepWhatWasWhole)
{
    MarketRecordFixture record;
    record.key = "YB0003";
    // Count 0 still reads the lists.
    std::vector<std::uint8_t> none = MarketTableWriter::Write({}, {{5}, {6, 7}});
    Table().LoadBytes(none.data(), none.size(), "none");
    EXPECT_TRUE(Table().Records().empty());
    EXPECT_EQ(Table().List(1), (std::vector<RHXu32>{6, 7}));
    Table().Clear();

    // A huge record count reads the one record the bytes hold.
    std::vector<std::uint8_t> huge = MarketTableWriter::Write({record});
    huge[0] = huge[1] = huge[2] = 0xff;
    huge[3] = 0x7f;
    Table().LoadBytes(huge.data(), huge.size(), "huge");
    EXPECT_EQ(Table().Records().size(), 1u);

    // Cut inside the second record: the first is kept; cut inside a list: the lists before stay.
    Table().Clear();
    std::vector<std::uint8_t> cut = MarketTableWriter::Write({record, record}, {{1}, {2, 3}});
    cut.resize(4 + 528 + 100);
    Table().LoadBytes(cut.data(), cut.size(), "cut");
    EXPECT_EQ(Table().Records().size(), 1u);
    Table().Clear();
    std::vector<std::uint8_t> lists = MarketTableWriter::Write({}, {{1}, {2, 3}});
    lists.resize(4 + 8 + 4 + 4);
    Table().LoadBytes(lists.data(), lists.size(), "lists");
    EXPECT_EQ(Table().List(0), std::vector<RHXu32>{1});
    EXPECT_EQ(Table().List(1), std::vector<RHXu32>{2}) << "a list's count is capped by its bytes";
    Table().LoadBytes(nullptr, 0, "empty");
}
