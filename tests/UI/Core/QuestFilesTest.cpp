// The quest files: the fixture writer against hand-worked bytes, the record reader on good and
// damaged files, the step and query records, the query entries and the text substitution.
#include <gtest/gtest.h>

#include <vector>

#include "Common/MemoryStream.h"
#include "QuestFileWriter.h"
#include "UI/Core/QuestFiles.h"
#include "UI/Core/QuestTextSubstitution.h"

namespace
{
std::vector<std::string> ReadAll(std::string bytes, RHXu32 recordSize, bool* valid = nullptr)
{
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    std::vector<std::string> records;
    const bool ok = QuestFiles::ReadRecords(stream, recordSize, [&](const RHXu8* record)
                                            { records.emplace_back(reinterpret_cast<const char*>(record), recordSize); });
    if (valid)
        *valid = ok;
    return records;
}

QuestStepFixture SampleStep()
{
    QuestStepFixture s;
    s.experience = 0x01020304;
    s.ec = -2;
    s.questId = 1001;
    s.difficulty = 3;
    s.level = 12;
    s.mapId = 7;
    s.name = "Wolves";
    s.description = "Hunt";
    s.conditionName = "step";
    s.conditionValue = "1";
    s.npcName = "NPC_01_002";
    s.items[0] = {"ITEM02_1_005", 4};
    return s;
}
} // namespace

TEST(QuestFileWriter, HeaderAndRecordMatchHandWorkedBytes)
{
    const std::string header = QuestFileWriter::Header(2);
    EXPECT_EQ(header, std::string("ZEV MISI\x00\x00\x00\x01\x02\x00\x00\x00", 16));
    const std::string record = QuestFileWriter::StepRecord(SampleStep());
    ASSERT_EQ(record.size(), 3688u);
    EXPECT_EQ(record.substr(0, 16), std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFF\xE9\x03\x00\x03\x0C\x00\x07\x00", 16));
    EXPECT_EQ(record.substr(16, 7), std::string("Wolves\0", 7));
    EXPECT_EQ(record.substr(3120, 5), std::string("step\0", 5));
    EXPECT_EQ(record.substr(3168, 10), "NPC_01_002");
    EXPECT_EQ(record.substr(3588, 12), "ITEM02_1_005");
    EXPECT_EQ(record.substr(3604, 4), std::string("\x04\x00\x00\x00", 4));
}

TEST(QuestFileReader, GoodDamagedAndShortFiles)
{
    const std::string step = QuestFileWriter::StepRecord(SampleStep());
    bool valid = false;
    // Two whole records.
    EXPECT_EQ(ReadAll(QuestFileWriter::Header(2) + step + step, 3688, &valid).size(), 2u);
    EXPECT_TRUE(valid);
    // A count of 0: valid, nothing read.
    EXPECT_TRUE(ReadAll(QuestFileWriter::Header(0) + step, 3688, &valid).empty());
    EXPECT_TRUE(valid);
    // A short last record is taken zero-padded.
    const auto shortTail = ReadAll(QuestFileWriter::Header(2) + step + step.substr(0, 100), 3688);
    ASSERT_EQ(shortTail.size(), 2u);
    EXPECT_EQ(shortTail[1].substr(0, 100), step.substr(0, 100));
    EXPECT_EQ(shortTail[1].substr(100), std::string(3588, '\0'));
    // A huge count ends at the end of the data.
    EXPECT_EQ(ReadAll(QuestFileWriter::Header(0xFFFFFFFFu) + step, 3688, &valid).size(), 1u);
    EXPECT_TRUE(valid);
    // Bad magic, bad version, a short header: refused.
    EXPECT_TRUE(ReadAll(QuestFileWriter::Header(1, 0x01000000, "ZEVX") + step, 3688, &valid).empty());
    EXPECT_FALSE(valid);
    EXPECT_TRUE(ReadAll(QuestFileWriter::Header(1, 0x00000001) + step, 3688, &valid).empty());
    EXPECT_FALSE(valid);
    ReadAll(QuestFileWriter::Header(1).substr(0, 10), 3688, &valid);
    EXPECT_FALSE(valid);
}

TEST(QuestStepRecord, FieldsAndUnterminatedTexts)
{
    QuestStepFixture fixture = SampleStep();
    fixture.name = std::string(40, 'N');           // fills its 32 bytes, no terminator
    fixture.conditionName = "stepstepstepstep";    // cut to the 10-byte field
    fixture.description = std::string(1024, 'd'); // fills its field
    const std::string bytes = QuestFileWriter::StepRecord(fixture);
    const QuestStepRecord r = QuestStepRecord::Parse(reinterpret_cast<const RHXu8*>(bytes.data()));
    EXPECT_EQ(r.experience, 0x01020304);
    EXPECT_EQ(r.ec, -2);
    EXPECT_EQ(r.questId, 1001);
    EXPECT_EQ(r.difficulty, 3);
    EXPECT_EQ(r.level, 12);
    EXPECT_EQ(r.mapId, 7);
    EXPECT_EQ(r.name, std::string(32, 'N'));
    EXPECT_EQ(r.description, std::string(1024, 'd'));
    EXPECT_EQ(r.objective, "");
    EXPECT_EQ(r.conditionName, "stepstepst");
    EXPECT_EQ(r.npcName, "NPC_01_002");
    EXPECT_EQ(r.items[0].code, "ITEM02_1_005");
    EXPECT_EQ(r.items[0].count, 4);
    EXPECT_TRUE(r.items[1].IsEmpty());
}

TEST(QuestQueryEntry, AcceptanceEntryAndStars)
{
    QuestQueryFixture q;
    q.experience = 300;
    q.ec = 50;
    q.questId = 1002;
    q.mapId = 12;
    q.level = 4;
    q.difficulty = 3;
    q.category = 2;
    q.name = "Rowan";
    q.description = "Find the rowan.";
    q.npcName = "NPC_05_012";
    q.items = {QuestItemFixture{"ITEM02_1_009", 1}, {"ITEM01_0_001", 2}, {"", 9}, {"ITEM02_1_009", 3}, {}};
    const std::string bytes = QuestFileWriter::QueryRecord(q);
    const QuestQueryRecord record = QuestQueryRecord::Parse(reinterpret_cast<const RHXu8*>(bytes.data()));
    EXPECT_TRUE(record.IsAcceptable());
    const QuestQueryEntry e = QuestQueryEntry::FromRecord(record, "Briar");
    EXPECT_EQ(e.questId, 1002);
    EXPECT_EQ(e.mapId, 12);
    EXPECT_EQ(e.category, 2);
    EXPECT_EQ(e.title, "[4] Rowan");
    EXPECT_EQ(e.expText, "300");
    EXPECT_EQ(e.ecText, "50");
    EXPECT_EQ(e.difficultyText, "\xA1\xEF\xA1\xEF\xA1\xEF");
    EXPECT_EQ(e.npcDisplayName, "Briar");
    // The empty code is left out; a code given twice keeps its last count; ascending codes.
    ASSERT_EQ(e.rewards.size(), 2u);
    EXPECT_EQ(e.rewards.begin()->first, "ITEM01_0_001");
    EXPECT_EQ(e.rewards.at("ITEM02_1_009"), 3);
    EXPECT_EQ(QuestFiles::Stars(0), "");

    for (auto change : {+[](QuestQueryFixture& f) { f.mapId = 0; }, +[](QuestQueryFixture& f) { f.name.clear(); },
                        +[](QuestQueryFixture& f) { f.npcName.clear(); }})
    {
        QuestQueryFixture bad = q;
        change(bad);
        const std::string b = QuestFileWriter::QueryRecord(bad);
        EXPECT_FALSE(QuestQueryRecord::Parse(reinterpret_cast<const RHXu8*>(b.data())).IsAcceptable());
    }
}

TEST(QuestFiles, NpcNumbers)
{
    struct Case
    {
        const char* name;
        bool ok;
        RHXi32 number;
    };
    for (const Case& c : {Case{"NPC_05_012", true, 5012}, Case{"NPC_00_000", true, 0}, Case{"NPC_123_4", true, 123004},
                          Case{"npc_05_012", false, 0}, Case{"NPC_05", false, 0}, Case{"NPC_05_012x", false, 0},
                          Case{"NPC__012", false, 0}, Case{"NPC_05_1000", false, 0}, Case{"Rowan", false, 0}})
    {
        RHXi32 number = -1;
        EXPECT_EQ(QuestFiles::NpcNumberFromName(c.name, number), c.ok) << c.name;
        if (c.ok)
        {
            EXPECT_EQ(number, c.number) << c.name;
        }
    }
    EXPECT_EQ(QuestFiles::NpcNameFromNumber(5012), "NPC_05_012");
    EXPECT_EQ(QuestFiles::NpcNameFromNumber(123004), "NPC_123_004");
    EXPECT_EQ(QuestFiles::StepFilePath(1001), "Data/Mission/1001.mi");
}

TEST(QuestFiles, CutKeepsDoubleByteCharactersWhole)
{
    std::string text = "ab\xB0\xA1\xB0\xA1";
    QuestFiles::CutText(text, 5);
    EXPECT_EQ(text, "ab\xB0\xA1");
    text = "abc";
    QuestFiles::CutText(text, 5);
    EXPECT_EQ(text, "abc");
}

namespace
{
QuestTextContext Player(RHXi32 sex, RHXi32 owned)
{
    QuestTextContext c;
    c.hasPlayer = true;
    c.sex = sex;
    c.playerName = "Fern";
    c.countItems = [owned](const char* code) { return std::string(code) == "ITEM02_1_005" ? owned : 0; };
    c.dialogText = [](const char* name) { return std::string(name) == "greet" ? std::string("Hello <b>") : std::string(); };
    return c;
}

std::string Substituted(const std::string& text, const QuestTextSubstitution::Variables& variables,
                        const QuestTextContext& context)
{
    QuestStepRecord r;
    r.description = text;
    r.objective = text;
    r.tracking = text;
    QuestTextSubstitution::Apply(r, variables, context);
    EXPECT_EQ(r.objective, r.description);
    EXPECT_EQ(r.tracking, r.description);
    return r.description;
}
} // namespace

TEST(QuestTextSubstitution, Table)
{
    using V = QuestTextSubstitution::Variables;
    const V items = {{"I021005", "x"}, {"I0210051", "5"}};
    struct Case
    {
        const char* what;
        std::string text;
        V variables;
        QuestTextContext context;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"first occurrence only", "<<step>> and <<step>>", {{"step", "2"}}, Player(0, 0), "2 and <<step>>"},
        {"owned 3 of 5", "<<I021005>>/5", items, Player(0, 3), "3/5"},
        {"owned 7 of 5", "<<I021005>>/5", items, Player(0, 7), "5/5"},
        {"no companion", "<<I021005>>", {{"I021005", "x"}}, Player(0, 7), "0"},
        {"no player: plain", "<<I021005>>", items, QuestTextContext(), "x"},
        {"dialog text with its mark-up", "<<dialog>>", {{"dialog", "greet"}}, Player(0, 0), "Hello <b>"},
        {"value escaped", "<<v>>", {{"v", "<color:FF0000>"}}, Player(0, 0), "\xA3\xBC" "color:FF0000>"},
        {"kinship, male", "<old brother/older sister>, <young fellow/little girl>", {}, Player(0, 0),
         "older brother, young fellow"},
        {"kinship, female", "<young fellow/little girl> <young fellow/little girl>", {}, Player(1, 0),
         "little girl little girl"},
        {"kinship, other sex", "<young fellow/little girl>", {}, Player(2, 0), "<young fellow/little girl>"},
        {"player name", "<PLAYNAME>! <PLAYNAME>.", {}, Player(0, 0), "Fern! Fern."},
        {"no player: name kept", "<PLAYNAME>", {}, QuestTextContext(), "<PLAYNAME>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Substituted(c.text, c.variables, c.context), c.expected) << c.what;
}

TEST(QuestTextSubstitution, FieldBoundedAt1023Bytes)
{
    QuestTextContext context = Player(0, 0);
    context.playerName = std::string(100, 'P');
    // A long value and a long name grow the text past its field: 1023 bytes stay, and a
    // double-byte character at the edge is dropped whole.
    const std::string filled = Substituted(std::string(1000, 'a') + "<<v>>", {{"v", std::string(100, 'b')}}, context);
    EXPECT_EQ(filled.size(), 1023u);
    const std::string named = Substituted(std::string(1022, 'a') + "<PLAYNAME>", {}, context);
    EXPECT_EQ(named.size(), 1023u);
    const std::string wide = Substituted(std::string(1022, 'a') + "<<v>>", {{"v", "\xB0\xA1"}}, context);
    EXPECT_EQ(wide, std::string(1022, 'a'));
}
