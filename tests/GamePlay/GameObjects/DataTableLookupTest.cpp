// The lookups of the game-object tables and what they do with bad files: refused whole with one
// warning, duplicates keeping the first record, the monster name retry, the location collections
// and role words, the game-link ids and the action rows.
#include <vector>

#include "ConsoleCapture.h"
#include "DataTableTestSupport.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "TableWriter.h"
#include "UI/Core/UIMarkupTags.h"

namespace
{
using namespace std::string_literals;

std::string Table(const char* kind, const std::string& rows)
{
    std::vector<unsigned char> out;
    std::string error;
    EXPECT_TRUE(TableWriter::Write(kind, TableWriter::ParseRows(rows), out, error)) << error;
    return std::string(out.begin(), out.end());
}

template <class T> bool Load(T& table, const std::string& bytes)
{
    return table.LoadBytes(Bytes(bytes), Size(bytes), "test.dat");
}

class DataTableLookupTest : public testing::Test
{
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        MonsterDataRepository::Instance().Clear();
        CTitleTable::Instance().Clear();
        NpcLocationTable::Instance().Clear();
        NpcRoleTextTable::Instance().Clear();
        GameLinkTargetTable::Instance().Clear();
        ActionSequenceTable::Instance().Clear();
        CObjectAddonRepository::Instance().Clear();
    }
    ScopedStringTable m_strings;
};

TEST_F(DataTableLookupTest, aDamagedFileIsRefusedWholeWithOneWarningAndAddsNothing)
{
    const std::string good = "ZTB1TITL\x01\0\0\0\x03\0\0\0\x04\0Hero"s;
    ASSERT_TRUE(Load(CTitleTable::Instance(), Table("title", "9\tKept\n")));
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* warning;
    };
    const Case cases[] = {
        {"wrong magic", "ZTB2" + good.substr(4), "magic is not ZTB1"},
        {"wrong tag", "ZTB1TITX" + good.substr(8), "the table tag is not TITL"},
        {"short header", good.substr(0, 10), "the file ends inside a record"},
        {"count beyond the file", "ZTB1TITL\xff\xff\xff\x0f"s + good.substr(12), "is beyond the file"},
        {"record cut short", good.substr(0, good.size() - 1), "the file ends inside a record"},
        {"text longer than its field", "ZTB1TITL\x01\0\0\0\x03\0\0\0\x40\0"s + std::string(64, 'x'),
         "a text of 64 bytes is longer than its field (63)"},
        {"bytes after the records", good + "!", "bytes follow the last record"},
        {"empty file", "", "the file ends inside a record"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        EXPECT_FALSE(Load(CTitleTable::Instance(), c.bytes)) << c.what;
        ASSERT_EQ(console.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(console.Contains("CTitleTable: test.dat: ")) << console.Lines()[0];
        EXPECT_TRUE(console.Contains(c.warning)) << c.what << ": " << console.Lines()[0];
        EXPECT_EQ(CTitleTable::Instance().Count(), 1u) << c.what;
        EXPECT_STREQ(CTitleTable::Instance().GetName(3), "") << c.what;
    }
    EXPECT_STREQ(CTitleTable::Instance().GetName(9), "Kept");
}

TEST_F(DataTableLookupTest, aDuplicateKeyKeepsTheFirstRecordWithAWarning)
{
    ConsoleCapture console;
    ASSERT_TRUE(Load(CTitleTable::Instance(), Table("title", "1\tFirst\n1\tSecond\n2\tOther\n")));
    EXPECT_STREQ(CTitleTable::Instance().GetName(1), "First");
    EXPECT_EQ(CTitleTable::Instance().Count(), 2u);
    EXPECT_TRUE(console.Contains("CTitleTable: test.dat: the title 1 is already in the table; the first record stays"));

    console.Clear();
    const std::string monsters = "wolf\ta.dts\tFirst\t\t\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                 "WOLF\tb.dts\tSecond\t\t\t0\t0\t0\t0\t0\t0\t0\t0\n";
    ASSERT_TRUE(Load(MonsterDataRepository::Instance(), Table("monster", monsters)));
    ASSERT_NE(MonsterDataRepository::Instance().Find("Wolf"), nullptr);
    EXPECT_EQ(MonsterDataRepository::Instance().Find("Wolf")->m_displayName, "First");
    EXPECT_EQ(MonsterDataRepository::Instance().Count(), 1u);
    EXPECT_TRUE(console.Contains("the name WOLF is already in the table"));

    // Names that no lookup could reach are refused one by one.
    console.Clear();
    MonsterDataRepository::Instance().Clear();
    std::string bad =
        Table("monster", "\ta.dts\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\nbxd\tb.dts\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\n"
                         "ok\tc.dts\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\n");
    bad[bad.find("bxd") + 1] = '\0';
    ASSERT_TRUE(Load(MonsterDataRepository::Instance(), bad));
    EXPECT_EQ(MonsterDataRepository::Instance().Count(), 1u);
    EXPECT_NE(MonsterDataRepository::Instance().Find("ok"), nullptr);
    EXPECT_EQ(console.Lines().size(), 2u);
    EXPECT_TRUE(console.Contains("a record without a usable name"));
}

TEST_F(DataTableLookupTest, aMonsterNameThatMissesIsFoundUnderItsNpcName)
{
    const std::string monsters = "npcguard\tg.dts\tGuard\t\t\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                 "monwolf\tw.dts\tWolf\t\t\t0\t0\t0\t0\t0\t0\t0\t0\n";
    ASSERT_TRUE(Load(MonsterDataRepository::Instance(), Table("monster", monsters)));
    const MonsterDataRepository& repository = MonsterDataRepository::Instance();
    ASSERT_NE(repository.Find("monguard"), nullptr);
    EXPECT_STREQ(repository.Find("monguard")->GetName(), "npcguard");
    EXPECT_STREQ(repository.Find("monwolf")->GetName(), "monwolf");
    EXPECT_EQ(repository.Find("xyzguard"), repository.Find("npcguard"));
    EXPECT_EQ(repository.Find("monbear"), nullptr);
    for (const char* none : {"", "mo", "npc"})
        EXPECT_EQ(repository.Find(none), nullptr) << none;
    EXPECT_EQ(repository.Find(nullptr), nullptr);
}

TEST_F(DataTableLookupTest, theLocationTableCollectsNpcsAndMonstersOfOneMapInTableOrder)
{
    const std::string rows = "Bo\tnpc1\tL1\t0x1\t1001\n"
                             "Wolf\tmon1\tL2\t0x0\t1001\n"
                             "Cy\tnpc2\tL3\t0x3\t1002\n"
                             "Di\tnpc3\tL4\t0x5\t1001\n"
                             "Bear\tmon2\tL5\t0x8000\t1001\n";
    ASSERT_TRUE(Load(NpcLocationTable::Instance(), Table("npclocation", rows)));
    std::vector<const NpcLocationRecord*> npcs;
    npcs.push_back(nullptr); // the collections append
    NpcLocationTable::Instance().CollectNpcs(1001, npcs);
    ASSERT_EQ(npcs.size(), 3u);
    EXPECT_EQ(npcs[1]->name, "Bo");
    EXPECT_EQ(npcs[2]->name, "Di");
    std::vector<const NpcLocationRecord*> monsters;
    NpcLocationTable::Instance().CollectMonsters(1001, monsters);
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(monsters[0]->npcKey, "mon1");
    EXPECT_EQ(monsters[1]->npcKey, "mon2");
    monsters.clear();
    NpcLocationTable::Instance().CollectMonsters(1002, monsters);
    EXPECT_TRUE(monsters.empty());
}

TEST_F(DataTableLookupTest, aPartialLastLocationRecordIsRefusedAndTheWholeOnesKept)
{
    const std::string bytes = Table("npclocation", "Bo\tnpc1\tL1\t0x1\t1001\n");
    ConsoleCapture console;
    EXPECT_FALSE(Load(NpcLocationTable::Instance(), bytes + bytes.substr(0, 50)));
    EXPECT_EQ(NpcLocationTable::Instance().Count(), 1u);
    EXPECT_TRUE(console.Contains("CNpcLocationTable: test.dat: the last record is partial (50 of 104 bytes)"));
    // A name that fills its whole field is taken whole.
    NpcLocationTable::Instance().Clear();
    std::string full = bytes;
    full.replace(0, 64, std::string(64, 'n'));
    ASSERT_TRUE(Load(NpcLocationTable::Instance(), full));
    EXPECT_EQ(NpcLocationTable::Instance().At(0)->name, std::string(64, 'n'));
    EXPECT_EQ(NpcLocationTable::Instance().At(0)->npcKey, "npc1");
}

TEST_F(DataTableLookupTest, theRoleTextNamesTheSetRoleBitsInBitOrder)
{
    std::string words;
    for (int bit = 0; bit < 32; ++bit)
    {
        words += 'W';
        words += std::to_string(bit);
        words += '\n';
    }
    ASSERT_TRUE(Load(NpcRoleTextTable::Instance(), Table("roletext", words)));
    struct Case
    {
        RHXu32 flags;
        const char* text;
    };
    const Case cases[] = {
        {0x1000, ""},             // exactly 0x1000 shows nothing
        {0x1001, "W12 "},         // the NPC bit is no role
        {0x0006, "W1 W2 "},       // bit order, a blank after each
        {0x00038000, ""},         // 15-17 are monster classes
        {0x02040000, "W18 W25 "}, // the upper role bits
        {0xFC000000, ""},         // 26-31 are no roles
        {0x00004000 | 0x00040000, "W14 W18 "},
        {0, ""},
    };
    for (const Case& c : cases)
    {
        NpcLocationRecord record;
        record.flags = c.flags;
        EXPECT_EQ(record.GetRoleText(), c.text) << std::hex << c.flags;
    }
    // Bits without a word add nothing; a table of more than 32 words is refused.
    ASSERT_TRUE(Load(NpcRoleTextTable::Instance(), Table("roletext", "\nOne\n\n")));
    NpcLocationRecord record;
    record.flags = 0x6;
    EXPECT_EQ(record.GetRoleText(), "One ");
    ConsoleCapture console;
    EXPECT_FALSE(Load(NpcRoleTextTable::Instance(), Table("roletext", words + "W32\n")));
    EXPECT_TRUE(console.Contains("the table holds 33 words"));
    EXPECT_STREQ(NpcRoleTextTable::Instance().GetWord(1), "One");
}

TEST_F(DataTableLookupTest, gameLinkIdsOfExactlyTenCharactersAreFoundAndTheMarkupSeesThem)
{
    ASSERT_TRUE(Load(GameLinkTargetTable::Instance(), Table("pointlink", "ABCDEFGHIJ\tGate\t2\t1\t2\t3\n")));
    const GameLinkTargetTable& table = GameLinkTargetTable::Instance();
    EXPECT_EQ(table.Find("ABCDEFGHI"), nullptr);
    ASSERT_NE(table.Find("ABCDEFGHIJ"), nullptr);
    EXPECT_EQ(table.Find("ABCDEFGHIJK"), nullptr);
    EXPECT_EQ(table.Find("ABCDEFGHIK"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);

    UIMarkupTags::GameLinkTargetInfo info;
    ASSERT_TRUE(UIMarkupTags::LookupGameLinkTarget("ABCDEFGHIJ", info));
    EXPECT_STREQ(info.displayName, "Gate");
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.position[2], 3.0f);
    EXPECT_FALSE(UIMarkupTags::LookupGameLinkTarget("ABCDEFGHIX", info));
}

TEST_F(DataTableLookupTest, actionRowsAreStanceTimes49PlusTheAction)
{
    struct Case
    {
        RHXi32 stance, action, row;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 48, 48}, {1, 7, 56}, {4, 48, 244}, {2, 49, 98}, {2, -1, 98}, {5, 0, -1}, {-1, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetActionSequenceIndex(c.stance, c.action), c.row) << c.stance << "," << c.action;

    std::string rows;
    for (int row = 0; row < 245; ++row)
        rows += "Row" + std::to_string(row) + "\n";
    ASSERT_TRUE(Load(ActionSequenceTable::Instance(), Table("actionsequence", rows)));
    EXPECT_STREQ(GetActionSequenceName(1, 7), "Row56");
    EXPECT_STREQ(GetActionSequenceName(4, 48), "Row244");
    EXPECT_STREQ(GetActionSequenceName(3, 99), "Row147");
    EXPECT_STREQ(GetActionSequenceName(5, 0), "");
    ASSERT_TRUE(Load(ActionSequenceTable::Instance(), Table("actionsequence", "Only\n")));
    EXPECT_STREQ(GetActionSequenceName(0, 1), "");
}

TEST_F(DataTableLookupTest, addonsAreSharedRecordsAndListsDropTheIdsOfARange)
{
    ASSERT_TRUE(Load(CObjectAddonRepository::Instance(), Table("addon", "110003\t0\ta.dts\t1\n110004\t0\tb.dts\t2\n"
                                                                        "210004\t1\tc.dts\t12\n")));
    CObjectAddonRepository& repository = CObjectAddonRepository::Instance();
    EXPECT_EQ(repository.Find(210004)->GetLinkPointName(), "Link12Point");
    EXPECT_FALSE(repository.Register(GameObjectAddonData{110003, 5, "x.dts", 0}));
    EXPECT_EQ(repository.Find(110003)->modelPath, "a.dts");
    EXPECT_TRUE(repository.Register(GameObjectAddonData{300008, 0, "ring.dts", 0}));

    GameObjectAddonList list;
    for (RHXu32 id : {110003u, 210004u, 110004u, 300008u, 110003u})
        EXPECT_TRUE(list.Add(GameObjectAddon{repository.Find(id)}));
    EXPECT_FALSE(list.Add(GameObjectAddon{repository.Find(999)}));
    EXPECT_EQ(list.RemoveInRange(110003, 110003), 2u);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.RemoveInRange(110000, 210004), 2u);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0)->GetId(), 300008u);
    // The list's records stay valid after the table is cleared.
    repository.Clear();
    EXPECT_EQ(list.At(0)->data->modelPath, "ring.dts");
}
} // namespace
