// Item shortcuts and instances: initial values, the wire layout against hand-worked bits, items
// built from ids, codes and packed records, copies, icons and the containers' maker.
#include <cstring>
#include <ctime>
#include <memory>

#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTestSupport.h"
#include "Network/PacketStream.h"

namespace
{
// Appends values least significant bit first, as the bit stream lays them out.
class BitAppender
{
  public:
    void Zeros(int bits)
    {
        for (int i = 0; i < bits; ++i)
            Put(0, 1);
    }
    // bits is 1 to 32.
    void Put(std::uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i)
        {
            if (m_bit % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() |= static_cast<std::uint8_t>(1 << (m_bit % 8));
            ++m_bit;
        }
    }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
    int m_bit = 0;
};

class ItemShortcutTest : public ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        ItemRecordFixture sword = Record(12003, "ITEM01_2_003", 1);
        sword.maxDurability = 120;
        sword.defaultBindState = 1;
        sword.itemLevel = 2;
        sword.icon = "sword.png";
        sword.stackLimit = 1;
        ItemRecordFixture arrows = Record(8001, "ITEM00_8_001", 8);
        arrows.chargeCapacity = 500;
        arrows.stackLimit = 20;
        ItemRecordFixture potion = Record(3001, "ITEM00_3_001", 5);
        potion.maxDurability = 9;
        LoadRecords({sword, arrows, potion});
        // Row 2 of the embedding table: column 13 (code 55) holds 33.
        Read(ItemPropertyTables::File::InlayValues, Zeros(34) + Zeros(13) + "33\t");
    }
};

TEST_F(ItemShortcutTest, newItemsHoldTheInitialValues)
{
    const std::time_t before = std::time(nullptr);
    CItem item;
    for (int i = 0; i < CItem::kAttributeCount; ++i)
    {
        const int code = (i >= 5 && i <= 14) ? 254 : (i >= 15 && i <= 22) ? 255 : 0;
        EXPECT_EQ(item.Attributes[i].Code, code) << i;
        EXPECT_EQ(item.Attributes[i].Param, 0) << i;
    }
    EXPECT_EQ(item.Template, nullptr);
    EXPECT_GE(item.TimeStamp, before);
    ItemShortcut shortcut;
    EXPECT_EQ(shortcut.GetType(), 2);
    EXPECT_TRUE(shortcut.HasState);
    EXPECT_EQ(shortcut.Item, nullptr);
    EXPECT_EQ(shortcut.GetIconPath(), nullptr);
}

// One item in the wire layout, worked bit by bit from its rows.
TEST_F(ItemShortcutTest, unpackReadsTheWireLayout)
{
    BitAppender bits;
    bits.Put(1, 1);           // has state
    bits.Put(2, 4);           // state
    bits.Put(7, 8);           // state value
    bits.Put(12003, 32);      // item id
    bits.Put(5, 16);          // count
    bits.Put(100, 16);        // maximum durability
    bits.Put(90, 16);         // current durability
    bits.Put(3, 16);          // enhancement level
    bits.Put(9, 16);          // extra value
    bits.Put(1, 32);          // bind state
    bits.Put(0x01020304, 32); // time stamp
    bits.Put(0xAABBCCDD, 32); // extra word
    bits.Put(1, 1);           // amounts follow
    bits.Put(50, 16);
    bits.Put(40, 16);
    for (int i = 0; i < 25; ++i)
    {
        struct Entry
        {
            int code, flag;
        };
        Entry e = {0, 0};
        if (i == 0)
            e = {55, 1}; // extension: Param 1 from the flag
        else if (i == 2)
            e = {7, 1};
        else if (i == 5)
            e = {55, 0}; // gem: Param from the embedding table
        else if (i == 7)
            e = {254, 1}; // no place: Param 0 whatever the flag
        else if (i >= 5 && i <= 14)
            e = {254, 0};
        else if (i >= 15 && i <= 22)
            e = {255, 0};
        else if (i == 24)
            e = {255, 1}; // all nine bits set
        bits.Put(static_cast<std::uint32_t>(e.code), 8);
        bits.Put(static_cast<std::uint32_t>(e.flag), 1);
    }
    std::vector<std::uint8_t>& bytes = bits.Bytes();
    // flag 1, state 0010 and the low bits of 7 fill the first byte; the id starts at bit 13.
    ASSERT_EQ(bytes[0], 0xE5);
    ASSERT_EQ(bytes[1], 0x60);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>((13 + 32 + 16 * 5 + 32 * 3 + 1 + 32 + 225 + 7) / 8));

    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    ItemShortcut shortcut;
    shortcut.Unpack(nullptr, &stream);
    EXPECT_FALSE(stream.GetError());
    EXPECT_EQ(stream.GetBitPosition(), 13 + 32 + 80 + 96 + 1 + 32 + 225);
    EXPECT_EQ(shortcut.State, 2);
    EXPECT_EQ(shortcut.StateValue, 7);
    EXPECT_EQ(shortcut.Count, 5);
    const CItem* item = shortcut.Item;
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->Template, nullptr);
    EXPECT_EQ(item->GetItemId(), 12003u);
    EXPECT_EQ(item->StackLimit, 1);
    EXPECT_EQ(item->MaxDurability, 100);
    EXPECT_EQ(item->CurrentDurability, 90);
    EXPECT_EQ(item->StrengthenLevel, 3);
    EXPECT_EQ(item->ExtraValue, 9);
    EXPECT_EQ(item->BindState, 1);
    EXPECT_EQ(item->TimeStamp, 0x01020304);
    EXPECT_EQ(static_cast<std::uint32_t>(item->ExtraWord), 0xAABBCCDDu);
    EXPECT_EQ(item->MaxAmount, 50);
    EXPECT_EQ(item->CurrentAmount, 40);
    EXPECT_EQ(item->Attributes[0].Code, 55);
    EXPECT_EQ(item->Attributes[0].Param, 1);
    EXPECT_EQ(item->Attributes[2].Param, 1);
    EXPECT_EQ(item->Attributes[1].Param, 0);
    EXPECT_EQ(item->Attributes[5].Param, 33);
    EXPECT_EQ(item->Attributes[7].Code, 254);
    EXPECT_EQ(item->Attributes[7].Param, 0);
    EXPECT_EQ(item->Attributes[24].Code, 255);
    EXPECT_EQ(item->Attributes[24].Param, 0);
    EXPECT_STREQ(shortcut.GetIconPath(), "Data/Item/sword.png");
}

TEST_F(ItemShortcutTest, unpackIntoAnItemKeepsWhatTheStreamDoesNotCarry)
{
    // No state, an id the repository lacks, count 0, no amounts, all entries zero.
    BitAppender bits;
    bits.Put(0, 1);
    bits.Put(4242, 32);
    bits.Zeros(16 * 5 + 32 * 3 + 1 + 225);
    ItemShortcut shortcut;
    shortcut.State = 3;
    ASSERT_NE(shortcut.SetItemById(8001, 4), nullptr);
    CItem* before = shortcut.Item;
    CPacketStream stream(bits.Bytes().data(), static_cast<RHXi32>(bits.Bytes().size()));
    shortcut.Unpack(nullptr, &stream);
    EXPECT_FALSE(stream.GetError());
    EXPECT_EQ(shortcut.Item, before) << "the item is updated in place";
    EXPECT_FALSE(shortcut.HasState);
    EXPECT_EQ(shortcut.State, 3);
    EXPECT_EQ(shortcut.Count, 0);
    EXPECT_EQ(before->Template, nullptr) << "an unknown id must not keep the old template";
    EXPECT_EQ(before->StackLimit, 0);
    EXPECT_EQ(before->MaxAmount, 500);
    EXPECT_EQ(before->CurrentAmount, 500);
    EXPECT_EQ(shortcut.GetIconPath(), nullptr);
}

TEST_F(ItemShortcutTest, itemsBuiltFromTheRepositoryTakeTheirTemplateValues)
{
    ItemShortcut shortcut;
    CItem* sword = shortcut.SetItemById(12003, 0);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->IsEquipment());
    EXPECT_EQ(sword->MaxDurability, 120);
    EXPECT_EQ(sword->CurrentDurability, 120);
    EXPECT_EQ(sword->BindState, 1);
    EXPECT_EQ(shortcut.Count, 0) << "a count of 0 is not set";
    CItem* arrows = shortcut.SetItemByCode("ITEM00_8_001", 7);
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(arrows->IsAmmo());
    EXPECT_EQ(arrows->MaxAmount, 500);
    EXPECT_EQ(arrows->MaxDurability, 0);
    EXPECT_EQ(shortcut.Count, 7);
    for (const char* bad : {"ITEM00_8_00", "ITEM00_8_0010", " ITEM00_8_001", "ITEM77_7_777"})
    {
        EXPECT_EQ(shortcut.SetItemByCode(bad, 3), nullptr) << bad;
        EXPECT_EQ(shortcut.Item, arrows) << bad;
        EXPECT_EQ(shortcut.Count, 7) << bad;
    }
    EXPECT_FALSE(arrows->SetTemplateByCode("ITEM77_7_777"));
    EXPECT_EQ(arrows->GetKind(), 8u);
    EXPECT_TRUE(arrows->SetTemplateByCode("item01_2_003"));
    EXPECT_EQ(arrows->StackLimit, 1);
    shortcut.Reset();
    EXPECT_EQ(shortcut.Item, nullptr);
    delete arrows; // Reset forgets the item without deleting it
}

// A packed record worked by hand: id 12003 at 8, time 0x11223344 at 12, durability 30 of 60 at 16
// and 18, count 2, level 4, extra value 6, extra word 0x0A0B0C0D at 23 (unaligned), bound, and the
// attribute bytes copied as they are.
TEST_F(ItemShortcutTest, createItemShortcutReadsThePackedRecord)
{
    std::array<std::uint8_t, 78> golden = {};
    const std::uint8_t head[28] = {0xFF, 0xFF, 0xFF, 0xFF, 1,  2, 3, 4, 0xE3, 0x2E, 0,    0,    0x44, 0x33,
                                   0x22, 0x11, 30,   0,    60, 0, 2, 4, 6,    0x0D, 0x0C, 0x0B, 0x0A, 1};
    std::memcpy(golden.data(), head, sizeof head);
    golden[28 + 10] = 55; // entry 5: code 55, Param 9 (not looked up)
    golden[28 + 11] = 9;
    ItemTableWriter::ItemDataFixture f;
    f.itemId = 12003;
    f.timeStamp = 0x11223344;
    f.currentValue = 30;
    f.maxValue = 60;
    f.count = 2;
    f.strengthenLevel = 4;
    f.extraValue = 6;
    f.extraWord = 0x0A0B0C0D;
    f.bindState = 1;
    f.attributes[10] = 55;
    f.attributes[11] = 9;
    std::array<std::uint8_t, 78> written = ItemTableWriter::WriteItemData(f);
    written[0] = written[1] = written[2] = written[3] = 0xFF; // the two words the client skips
    written[4] = 1, written[5] = 2, written[6] = 3, written[7] = 4;
    ASSERT_EQ(written, golden);

    const ItemDataRecord record = ItemDataRecord::FromBytes(golden.data());
    std::unique_ptr<ItemShortcut> shortcut(CreateItemShortcut(record));
    ASSERT_NE(shortcut, nullptr);
    const CItem& item = *shortcut->Item;
    EXPECT_EQ(shortcut->Count, 2);
    EXPECT_EQ(item.CurrentDurability, 30);
    EXPECT_EQ(item.MaxDurability, 60);
    EXPECT_EQ(item.StrengthenLevel, 4);
    EXPECT_EQ(item.ExtraValue, 6);
    EXPECT_EQ(item.ExtraWord, 0x0A0B0C0D);
    EXPECT_EQ(item.BindState, 1);
    EXPECT_EQ(item.TimeStamp, 0x11223344);
    EXPECT_EQ(item.Attributes[5].Code, 55);
    EXPECT_EQ(item.Attributes[5].Param, 9);
    EXPECT_EQ(item.Attributes[6].Code, 0) << "the record's bytes replace the initial entries";

    ItemDataRecord unknown = record;
    unknown.ItemId = 4242;
    EXPECT_EQ(CreateItemShortcut(unknown), nullptr);
    // The blank record names the built-in item 0 and keeps its count of 0.
    std::unique_ptr<ItemShortcut> blank(CreateItemShortcut(ItemDataRecord::Blank()));
    ASSERT_NE(blank, nullptr);
    EXPECT_STREQ(blank->Item->GetCode(), "ITEM00_0_000");
    EXPECT_EQ(blank->Count, 0);
    EXPECT_EQ(blank->Item->Attributes[9].Code, 254);
    EXPECT_EQ(blank->Item->Attributes[20].Code, 255);
}

TEST_F(ItemShortcutTest, cloneCopiesTheStateButNotTheStamps)
{
    ItemShortcut shortcut;
    CItem* sword = shortcut.SetItemById(12003, 1);
    sword->CurrentDurability = 11;
    sword->StrengthenLevel = 6;
    sword->BindState = 0;
    sword->TimeStamp = 5;
    sword->ExtraWord = 77;
    sword->Attributes[3] = {55, 1};
    std::unique_ptr<ItemShortcut> copy(shortcut.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Item, sword);
    EXPECT_EQ(copy->Item->CurrentDurability, 11);
    EXPECT_EQ(copy->Item->StrengthenLevel, 6);
    EXPECT_EQ(copy->Item->BindState, 0);
    EXPECT_NE(copy->Item->TimeStamp, 5);
    EXPECT_EQ(copy->Item->ExtraWord, 0);
    EXPECT_EQ(copy->Item->Attributes[3].Code, 55);
    ItemShortcut empty;
    EXPECT_EQ(empty.Clone(), nullptr);
}

TEST_F(ItemShortcutTest, theContainersMakerGivesOwnedShortcutsOrNone)
{
    ItemShortcutHooks::SetMaker(MakeOwnedItemShortcut);
    OwnedItemShortcut made = ItemShortcutHooks::Make("ITEM00_3_001", 3);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Count, 3);
    EXPECT_EQ(made->Item->MaxDurability, 0) << "not equipment: the durability stays 0";
    EXPECT_FALSE(ItemShortcutHooks::Make("ITEM77_7_777", 1));
    ItemShortcutHooks::SetMaker(nullptr);
}
} // namespace
