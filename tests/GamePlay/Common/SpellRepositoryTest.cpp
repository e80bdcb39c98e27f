// The spell and status tables: the writers' bytes against offsets worked by hand, what the
// loaders read, and the files they refuse or cut.
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Common/StatusRepository.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "SpellTableWriter.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

TEST(SpellTableWriterTest, oneRecordMatchesItsHandWorkedBytes)
{
    SpellRecordFixture strike;
    strike.id = 10001; // 0x2711
    strike.level = 2;
    strike.coolDown = 1500; // 0x5DC
    strike.mpCost = -3;     // 0xFFFD
    strike.name = "Strike";
    strike.icon = "Skill/strike";
    strike.page = 2;
    strike.casterStatus = {7};
    const Bytes table = WriteSpellTable({strike});
    ASSERT_EQ(table.size(), 16u + 1836u);
    const Bytes header = {'Z', 'E', 'V', 'S', 'S', 'P', 'E', 'L', 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 16), header);
    const std::size_t r = 16;
    EXPECT_EQ(Bytes(table.begin() + r, table.begin() + r + 8), (Bytes{0x11, 0x27, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Bytes(table.begin() + r + 20, table.begin() + r + 24), (Bytes{0xDC, 0x05, 0, 0}));
    EXPECT_EQ(Bytes(table.begin() + r + 102, table.begin() + r + 104), (Bytes{0xFD, 0xFF}));
    EXPECT_EQ(table[r + 140], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&table[r + 740])), "Strike");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&table[r + 900])), "Skill/strike");
    EXPECT_EQ(table[r + 932], 2);

    StatusRecordFixture regen;
    regen.id = 90001; // 0x15F91
    regen.effectFlags = 0x10;
    regen.name = "Regen";
    const Bytes status = WriteStatusTable({regen});
    ASSERT_EQ(status.size(), 16u + 776u);
    EXPECT_EQ(Bytes(status.begin() + 8, status.begin() + 16), (Bytes{1, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Bytes(status.begin() + 16 + 32, status.begin() + 16 + 36), (Bytes{0x91, 0x5F, 0x01, 0}));
    EXPECT_EQ(status[16 + 464], 0x10);
    EXPECT_EQ(status[16 + 472], 'R');
}

TEST(SpellRepositoryTest, readsEveryNamedFieldAndKeepsTheFirstOfTwoIds)
{
    SpellRecordFixture strike;
    strike.id = 10001;
    strike.level = 2;
    strike.kind = 0;
    strike.weaponSlot = 1;
    strike.castTime = 800;
    strike.coolDown = 1500;
    strike.range = 4;
    strike.targetFlags = 0x4;
    strike.areaRadius = 2.5f;
    strike.requiredLevel = 3;
    strike.nextLevel = 10002;
    strike.mpCost = 12;
    strike.hpDamage = -40;
    strike.name = "Strike";
    strike.description = "A blow";
    strike.icon = "strike";
    strike.page = 2;
    strike.animation = 2;
    strike.areaShape = 2;
    strike.castSound = "swing";
    strike.casterStatus = std::vector<std::int32_t>(50, 9); // full: no terminator inside
    strike.targetStatus = {5, 6};
    SpellRecordFixture second = strike;
    second.level = 7;
    SpellRecordFixture zero;
    zero.id = 0;
    zero.name = std::string(40, 'x'); // longer than the field
    const Bytes table = WriteSpellTable({strike, second, zero});
    SpellRepository spells;
    ASSERT_TRUE(spells.LoadBytes(table.data(), table.size(), "spell.dat"));
    PSpellData s = spells.Find(10001);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Level, 2) << "the first record of an id stays";
    EXPECT_EQ(s->WeaponSlot, 1);
    EXPECT_EQ(s->CastTime, 800);
    EXPECT_EQ(s->CoolDown, 1500);
    EXPECT_EQ(s->Range, 4);
    EXPECT_EQ(s->TargetFlags, 0x4u);
    EXPECT_FLOAT_EQ(s->AreaRadius, 2.5f);
    EXPECT_EQ(s->RequiredLevel, 3);
    EXPECT_EQ(s->NextLevel, 10002);
    EXPECT_EQ(s->MpCost, 12);
    EXPECT_EQ(s->HpDamage, -40);
    EXPECT_STREQ(s->Name, "Strike");
    EXPECT_STREQ(s->Description, "A blow");
    EXPECT_STREQ(s->Icon, "strike");
    EXPECT_EQ(s->Page, 2);
    EXPECT_EQ(s->Animation, 2);
    EXPECT_EQ(s->AreaShape, 2);
    EXPECT_STREQ(s->CastSound, "swing");
    EXPECT_EQ(s->CasterStatus[49], 9);
    EXPECT_EQ(s->TargetStatus[0], 5);
    EXPECT_EQ(s->TargetStatus[2], 0);
    EXPECT_EQ(spells.Find(0), nullptr) << "id 0 is never a skill";
    ASSERT_NE(spells.FindAny(0), nullptr);
    EXPECT_EQ(std::strlen(spells.FindAny(0)->Name), 31u) << "the name keeps its terminator";
    EXPECT_EQ(spells.Find(4), nullptr);
    // Clear forgets the ids; a pointer held elsewhere still reads its record.
    spells.Clear();
    EXPECT_EQ(spells.Find(10001), nullptr);
    EXPECT_EQ(s->Level, 2);
}

TEST(SpellRepositoryTest, shortAndEmptyTablesAreReadAsFarAsTheyGo)
{
    SpellRecordFixture one;
    one.id = 10001;
    SpellRecordFixture two;
    two.id = 10002;
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool loaded;
        std::size_t count;
        const char* warning;
    };
    Bytes cut = WriteSpellTable({one, two});
    cut.resize(cut.size() - 1);
    Bytes huge = WriteSpellTable({one});
    huge[15] = 0x80; // 2^31 records announced
    Bytes empty;
    AppendTableHeader(empty, "ZEVSSPEL", 1, 0);
    const Case cases[] = {
        {"nothing", {}, false, 0, "shorter than its header"},
        {"a cut header", Bytes(10, 0), false, 0, "shorter than its header"},
        {"no records", empty, true, 0, nullptr},
        {"a cut record", cut, true, 1, "holds 1 of its 2 records"},
        {"a count of 2^31", huge, true, 1, "holds 1 of its 2147483649 records"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        SpellRepository spells;
        EXPECT_EQ(spells.LoadBytes(c.bytes.data(), c.bytes.size(), "spell.dat"), c.loaded) << c.what;
        EXPECT_EQ(spells.GetCount(), c.count) << c.what;
        if (c.warning)
        {
            EXPECT_TRUE(console.Contains(c.warning)) << c.what;
        }
    }
}

StatusRecordFixture Status(std::int32_t id, const char* name)
{
    StatusRecordFixture s;
    s.id = id;
    s.name = name;
    s.equipAmount = 5;
    s.bytes = {{136, 1}, {140, 9}, {300, 0x77}};
    return s;
}

TEST(StatusRepositoryTest, theDerivedRecordCopiesItsSourceWithTheFixedValues)
{
    struct Case
    {
        std::vector<StatusRecordFixture> records;
        const char* sourceName;
    };
    const Case cases[] = {
        {{Status(5, "first"), Status(90001, "bonus"), Status(7, "other")}, "bonus"},
        {{Status(5, "first"), Status(7, "other")}, "first"},
    };
    for (const Case& c : cases)
    {
        const Bytes table = WriteStatusTable(c.records);
        StatusRepository statuses;
        ASSERT_TRUE(statuses.LoadBytes(table.data(), table.size(), "Status.dat"));
        const StatusData* derived = statuses.Find(StatusRepository::kDerivedId);
        ASSERT_NE(derived, nullptr) << c.sourceName;
        EXPECT_STREQ(derived->Name(), c.sourceName);
        EXPECT_EQ(derived->Id(), 99998);
        EXPECT_EQ(derived->DerivedFlag(), 1);
        EXPECT_EQ(derived->Bytes[136], 0) << "percent flag cleared";
        EXPECT_EQ(derived->I32(140), 10000);
        EXPECT_EQ(derived->I32(276), 10000);
        EXPECT_EQ(derived->I32(156), 20000);
        EXPECT_EQ(derived->EffectFlags(), 0x20000u);
        EXPECT_EQ(derived->EquipAmount(), 10000000);
        EXPECT_EQ(derived->Value772(), 100);
        EXPECT_EQ(derived->Bytes[300], 0x77) << "other bytes travel along";
        const StatusData* first = statuses.Find(5);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->I32(140), 9) << "the source keeps its values";
        EXPECT_EQ(first->EquipAmount(), 5);
    }
}

TEST(StatusRepositoryTest, wrongVersionsShortFilesAndDuplicatesAreHandled)
{
    // A record 99998 of the file stays in its place; of two records of an id the first stays.
    const Bytes table =
        WriteStatusTable({Status(99998, "file"), Status(5, "first"), Status(5, "second"), Status(90001, "bonus")});
    StatusRepository statuses;
    ASSERT_TRUE(statuses.LoadBytes(table.data(), table.size(), "Status.dat"));
    EXPECT_STREQ(statuses.Find(99998)->Name(), "file");
    EXPECT_STREQ(statuses.Find(5)->Name(), "first");

    ConsoleCapture console;
    const Bytes old = WriteStatusTable({Status(5, "first")}, 0x1000000);
    EXPECT_FALSE(statuses.LoadBytes(old.data(), old.size(), "Status.dat"));
    EXPECT_EQ(statuses.GetCount(), 0u);
    EXPECT_TRUE(console.Contains("version 0x1000000"));

    Bytes cut = WriteStatusTable({Status(5, "first"), Status(6, "second")});
    cut.resize(cut.size() - 100);
    EXPECT_TRUE(statuses.LoadBytes(cut.data(), cut.size(), "Status.dat"));
    EXPECT_EQ(statuses.GetCount(), 2u) << "the whole record and the derived one";
    EXPECT_EQ(statuses.Find(6), nullptr);
    EXPECT_TRUE(console.Contains("holds 1 of its 2 records"));

    Bytes empty;
    AppendTableHeader(empty, "ZEVSSTAT", StatusRepository::kVersion, 0);
    EXPECT_TRUE(statuses.LoadBytes(empty.data(), empty.size(), "Status.dat"));
    EXPECT_EQ(statuses.Find(99998), nullptr) << "no records, no derived record";
}
} // namespace

namespace
{
std::vector<std::uint8_t> ContentFile(const char* name)
{
    std::FILE* file = std::fopen((std::string(ZEV_SOURCE_DIR) + "/content/Data/" + name).c_str(), "rb");
    std::vector<std::uint8_t> bytes;
    if (!file)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    return bytes;
}

TEST(SampleSkillTablesTest, holdTheStrikeTheHealTheMendingCircleAndTheirStatus)
{
    const std::vector<std::uint8_t> spellBytes = ContentFile("spell.dat");
    SpellRepository spells;
    ASSERT_TRUE(spells.LoadBytes(spellBytes.data(), spellBytes.size(), "spell.dat"));
    ASSERT_EQ(spells.GetCount(), 3u);
    PSpellData strike = spells.Find(10001);
    PSpellData heal = spells.Find(10101);
    PSpellData circle = spells.Find(10201);
    ASSERT_NE(strike, nullptr);
    ASSERT_NE(heal, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_STREQ(strike->Icon, "Data/Skill/strike.png");
    EXPECT_STREQ(heal->Icon, "Data/Skill/heal.png");
    EXPECT_EQ(heal->CasterStatus[0], 90001);
    EXPECT_EQ(strike->AreaRadius, 0.0f);
    // The area skill waits for a point on the ground within its range and covers a circle there.
    EXPECT_EQ(circle->AreaRadius, 4.0f);
    EXPECT_EQ(circle->Range, 30);
    for (PSpellData spell : {strike, heal, circle})
    {
        std::FILE* icon = std::fopen((std::string(ZEV_SOURCE_DIR) + "/content/" + spell->Icon).c_str(), "rb");
        EXPECT_NE(icon, nullptr) << spell->Icon;
        if (icon)
            std::fclose(icon);
    }
    const std::vector<std::uint8_t> statusBytes = ContentFile("Status.dat");
    StatusRepository statuses;
    ASSERT_TRUE(statuses.LoadBytes(statusBytes.data(), statusBytes.size(), "Status.dat"));
    ASSERT_NE(statuses.Find(90001), nullptr);
    EXPECT_STREQ(statuses.Find(90001)->Name(), "Mending");
}
} // namespace
