// The table formats against golden bytes worked out by hand: zevtable writes exactly these bytes
// from a row of text, and the readers take exactly these fields from them.
#include <cmath>
#include <cstring>
#include <vector>

#include "DataTableTestSupport.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/GlobalParam.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "TableWriter.h"

namespace
{
using namespace std::string_literals;

struct GoldenCase
{
    const char* kind;
    std::string rows; // the zevtable text source
    std::string bytes;
};

// One record of every table, the bytes counted out from the documented layouts.
const GoldenCase kGolden[] = {
    {"monster", "monA\ta.dts\tWolf\t\tw.png\t0\t2\t1\t7\t1\t2\t3\t0x01020304\n",
     "ZTB1MONR\x01\0\0\0"s
     "\x04\0monA\x05\0a.dts\x04\0Wolf\0\0\x05\0w.png"s
     "\x00\x02\x01\x07"s
     "\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\x03\x02\x01"s},
    {"npc", "npcA\tN1\tBo\t\t\tn.dts\t1\t1001\t1\t0\n",
     "ZTB1NPCR\x01\0\0\0"s
     "\x04\0npcA\x02\0N1\x02\0Bo\0\0\0\0\x05\0n.dts"s
     "\x01\0\xe9\x03\x01\0"s
     "1\0\0"s},
    {"player", "P1\tp.dts\t1\thair\t0\t2\ta\tb\n",
     "ZTB1PLDR\x01\0\0\0"s
     "\x02\0P1\x05\0p.dts\x01\0\x04\0hair\0\0\x02\0\x01\0a\x01\0b"s},
    {"machine", "M1\tm.dts\t0\t0\t0\n", "ZTB1MCHD\x01\0\0\0\x02\0M1\x05\0m.dts\0\0\0\0\0\0"s},
    {"shop", "7\t1\t2\tI1\tI22\n", "ZTB1SHOP\x01\0\0\0\x07\0\0\0\x01\0\0\0\x02\0\x02\0I1\x03\0I22"s},
    {"addon", "300008\t2\tm.dts\t3\n", "ZTB1ADDN\x01\0\0\0\xe8\x93\x04\0\x02\0\0\0\x05\0m.dts\x03\0\0\0"s},
    {"pointlink", "ABCDEFGHIJ\tGate\t2\t1\t-2.5\t0.5\n",
     "ZTB1PLNK\x01\0\0\0"
     "ABCDEFGHIJ\x04\0Gate\x02\0"s
     "\0\0\x80\x3f\0\0\x20\xc0\0\0\0\x3f"s},
    {"title", "3\tHero\n", "ZTB1TITL\x01\0\0\0\x03\0\0\0\x04\0Hero"s},
    {"globalparam", "k\t2\n", "ZTB1GPRM\x01\0\0\0\x01\0k\0\0\0\x40"s},
    {"roletext", "\nMerchant\n", "ZTB1ROLE\x02\0\0\0\0\0\x08\0Merchant"s},
    {"actionsequence", "Stand\n", "ZTB1ACTS\x01\0\0\0\x05\0Stand"s},
    {"npclocation", "Bo\tnpcA\tABCDEFGHIJ\t0x5\t1001\n",
     "Bo"s + std::string(62, '\0') + "npcA"s + std::string(16, '\0') + "ABCDEFGHIJ"s + std::string(2, '\0') +
         "\x05\0\0\0\xe9\x03\0\0"s},
    {"npcmark", "1\t110004\n102\t110012\n",
     "ZTB1NMRK\x02\0\0\0\x01\0\0\0\xb4\xad\x01\0\x66\0\0\0\xbc\xad\x01\0"s},
};

TEST(DataTableFormat, zevtableWritesTheGoldenBytesOfEveryTable)
{
    for (const GoldenCase& c : kGolden)
    {
        std::vector<unsigned char> out;
        std::string error;
        ASSERT_TRUE(TableWriter::Write(c.kind, TableWriter::ParseRows(c.rows), out, error)) << c.kind << ": " << error;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.kind;
    }
    EXPECT_EQ(kGolden[11].bytes.size(), NpcLocationTable::kRecordSize);
}

const std::string& Golden(const char* kind)
{
    for (const GoldenCase& c : kGolden)
        if (std::strcmp(c.kind, kind) == 0)
            return c.bytes;
    static const std::string none;
    return none;
}

class DataTableReadTest : public testing::Test
{
  protected:
    void SetUp() override { ClearAll(); }
    void TearDown() override { ClearAll(); }
    static void ClearAll()
    {
        MonsterDataRepository::Instance().Clear();
        NpcDataRepository::Instance().Clear();
        PlayerDataRepository::Instance().Clear();
        ShopGoodsList::Instance().Clear();
        CObjectAddonRepository::Instance().Clear();
        GameLinkTargetTable::Instance().Clear();
        CTitleTable::Instance().Clear();
        CGlobalParam::Clear();
        NpcRoleTextTable::Instance().Clear();
        ActionSequenceTable::Instance().Clear();
        NpcLocationTable::Instance().Clear();
        NpcMarkAddonTable::Instance().Clear();
    }
    template <class Table> static bool Load(Table& table, const char* kind)
    {
        return table.LoadBytes(Bytes(Golden(kind)), Size(Golden(kind)), kind);
    }
    ScopedStringTable m_strings;
};

TEST_F(DataTableReadTest, theDatablockRepositoriesReadEveryFieldOfTheGoldenRecords)
{
    ASSERT_TRUE(Load(MonsterDataRepository::Instance(), "monster"));
    const CMonsterObjectData* monster = MonsterDataRepository::Instance().Find("MONA");
    ASSERT_NE(monster, nullptr);
    EXPECT_STREQ(monster->GetName(), "monA");
    EXPECT_STREQ(monster->GetShapeName(), "a.dts");
    EXPECT_EQ(monster->m_displayName, "Wolf");
    EXPECT_EQ(monster->m_title, "");
    EXPECT_EQ(monster->GetFacePath(), "Data/Character/Monster/face/w.png");
    EXPECT_EQ(monster->m_hostility, 0);
    EXPECT_EQ(monster->m_attackMode, 2);
    EXPECT_EQ(monster->m_rank, 1);
    EXPECT_EQ(monster->m_kind, 7);
    EXPECT_TRUE(monster->IsResource());
    EXPECT_EQ(monster->m_composition[0], 1u);
    EXPECT_EQ(monster->m_composition[2], 3u);
    EXPECT_EQ(monster->m_passive, 0x01020304u);

    ASSERT_TRUE(Load(NpcDataRepository::Instance(), "npc"));
    const CNpcObjectData* npc = NpcDataRepository::Instance().Find("npcA");
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->m_code, "N1");
    EXPECT_EQ(npc->m_displayName, "Bo");
    EXPECT_EQ(npc->GetFacePath(), "");
    EXPECT_STREQ(npc->GetShapeName(), "n.dts");
    ASSERT_EQ(npc->m_finishEntries.size(), 1u);
    EXPECT_EQ(npc->m_finishEntries[0].questId, 1001);
    EXPECT_EQ(npc->m_finishEntries[0].condition, "1");
    EXPECT_TRUE(npc->m_acceptEntries.empty());

    // Both player files join the one repository.
    PlayerDataRepository& players = PlayerDataRepository::Instance();
    ASSERT_TRUE(Load(players, "player"));
    ASSERT_TRUE(Load(players, "machine"));
    ASSERT_EQ(players.Count(), 2u);
    EXPECT_STREQ(players.At(0)->GetName(), "P1");
    EXPECT_STREQ(players.At(1)->GetName(), "M1");
    EXPECT_STREQ(players.At(1)->GetShapeName(), "m.dts");
    const PlayerData* p1 = players.Find("P1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->m_modelNames[0], std::vector<std::string>{"hair"});
    EXPECT_TRUE(p1->m_modelNames[1].empty());
    EXPECT_EQ(p1->m_modelNames[2], (std::vector<std::string>{"a", "b"}));
}

TEST_F(DataTableReadTest, theOtherTablesReadEveryFieldOfTheGoldenRecords)
{
    ASSERT_TRUE(Load(ShopGoodsList::Instance(), "shop"));
    const ShopGoodsList::Shop* shop = ShopGoodsList::Instance().Find(7);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->kind, ShopGoodsList::kReputationShop);
    EXPECT_EQ(shop->itemCodes, (std::vector<std::string>{"I1", "I22"}));
    EXPECT_EQ(ShopGoodsList::Instance().Find(8), nullptr);

    ASSERT_TRUE(Load(CObjectAddonRepository::Instance(), "addon"));
    auto addon = CObjectAddonRepository::Instance().Find(300008);
    ASSERT_TRUE(addon);
    EXPECT_EQ(addon->grade, 2u);
    EXPECT_EQ(addon->modelPath, "m.dts");
    EXPECT_EQ(addon->GetLinkPointName(), "Link03Point");
    EXPECT_FALSE(CObjectAddonRepository::Instance().Find(300009));

    ASSERT_TRUE(Load(GameLinkTargetTable::Instance(), "pointlink"));
    const GameLinkTarget* gate = GameLinkTargetTable::Instance().Find("ABCDEFGHIJ");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->displayName, "Gate");
    EXPECT_EQ(gate->kind, 2);
    CPoint3F position;
    gate->GetPosition(position);
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.y, -2.5f);
    EXPECT_EQ(position.z, 0.5f);

    ASSERT_TRUE(Load(CTitleTable::Instance(), "title"));
    EXPECT_STREQ(CTitleTable::Instance().GetName(3), "Hero");
    EXPECT_STREQ(CTitleTable::Instance().GetName(4), "");

    ASSERT_TRUE(CGlobalParam::LoadBytes(Bytes(Golden("globalparam")), Size(Golden("globalparam")), "globalparam"));
    EXPECT_EQ(CGlobalParam::Get("K", -1.0f), 2.0f);
    EXPECT_EQ(CGlobalParam::Get("other", -1.0f), -1.0f);

    ASSERT_TRUE(Load(NpcRoleTextTable::Instance(), "roletext"));
    EXPECT_STREQ(NpcRoleTextTable::Instance().GetWord(0), "");
    EXPECT_STREQ(NpcRoleTextTable::Instance().GetWord(1), "Merchant");

    ASSERT_TRUE(Load(ActionSequenceTable::Instance(), "actionsequence"));
    EXPECT_STREQ(GetActionSequenceName(0, 0), "Stand");

    ASSERT_TRUE(Load(NpcLocationTable::Instance(), "npclocation"));
    const NpcLocationRecord* record = NpcLocationTable::Instance().At(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "Bo");
    EXPECT_EQ(record->npcKey, "npcA");
    EXPECT_EQ(record->pointLinkId, "ABCDEFGHIJ");
    EXPECT_EQ(record->flags, 5u);
    EXPECT_EQ(record->mapNumber, 1001u);

    ASSERT_TRUE(Load(NpcMarkAddonTable::Instance(), "npcmark"));
    EXPECT_EQ(NpcMarkAddonTable::Instance().Find(NpcMarkAddonTable::kMarkHandIn), 110004u);
    EXPECT_EQ(NpcMarkAddonTable::Instance().Find(NpcMarkAddonTable::kMarkRoleBase + 2), 110012u);
    EXPECT_EQ(NpcMarkAddonTable::Instance().Find(NpcMarkAddonTable::kMarkOffer), 0u);
    EXPECT_EQ(NpcMarkAddonTable::Instance().AddonIds(), (std::vector<RHXu32>{110004u, 110012u}));
}

TEST(DataTableFormat, zevtableRefusesRowsThatDoNotFitTheirKind)
{
    struct Case
    {
        const char* kind;
        std::string rows;
        const char* error;
    };
    const Case cases[] = {
        {"title", "3\n", "row 1, column 2: the row ends too early"},
        {"title", "3\tHero\textra\n", "row 1, column 3: the row has 1 columns too many"},
        {"title", "x\tHero\n", "row 1, column 1: \"x\" is not a number"},
        {"monster", "m\ta\tb\tc\td\t256\t0\t0\t0\t0\t0\t0\t0\n", "column 6: \"256\" is not a number of 0 to 255"},
        {"pointlink", "ABCDEFGHI\tGate\t2\t1\t2\t3\n", "column 1: the text must be exactly 10 bytes"},
        {"npclocation", "Bo\tnpcA\tABCDEFGHIJKL\t0\t1\n", "column 3: the text needs at most 11 bytes"},
        {"npc", std::string(33, 'n') + "\tc\td\tt\tf\ts\t0\t0\n", "column 1: the text is longer than 32"},
        {"table", "1\n", "unknown table kind"},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> out;
        std::string error;
        EXPECT_FALSE(TableWriter::Write(c.kind, TableWriter::ParseRows(c.rows), out, error)) << c.rows;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}
} // namespace
