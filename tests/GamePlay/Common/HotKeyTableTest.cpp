// The hot-key table's file in a folder of its own: the player's file or the default one, every
// malformed form with its box, the bounded texts and the bytes the save writes.
#include "GamePlay/Common/HotKeyTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{
// The four texts of action k in a file made by Lines.
std::string TextOf(RHXi32 k, RHXi32 t)
{
    static const char* const kinds[] = {"key", "alt", "Key", "Alt"};
    return std::string(kinds[t]) + std::to_string(k);
}

// A well-formed file's lines (without line ends) with a tag in every text.
std::vector<std::string> Lines(const std::string& tag)
{
    std::vector<std::string> lines = {HotKeyTable::kBeginMarker};
    for (RHXi32 k = 1; k <= HotKeyTable::kActionCount; ++k)
        lines.push_back(std::to_string(k) + "," + tag + TextOf(k, 0) + "," + tag + TextOf(k, 1) + "," + tag +
                        TextOf(k, 2) + "," + tag + TextOf(k, 3));
    lines.push_back(HotKeyTable::kEndMarker);
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + end;
    return bytes;
}

// The boxes shown while it lives.
class RecordingAlerts
{
  public:
    RecordingAlerts()
    {
        Current() = this;
        SetReportAlerts({&RecordingAlerts::OK, &RecordingAlerts::Retry});
    }
    ~RecordingAlerts()
    {
        ResetReportAlerts();
        Current() = nullptr;
    }
    RecordingAlerts(const RecordingAlerts&) = delete;
    RecordingAlerts& operator=(const RecordingAlerts&) = delete;

    std::vector<std::string> boxes;

  private:
    static RecordingAlerts*& Current()
    {
        static RecordingAlerts* current = nullptr;
        return current;
    }
    static void OK(const char* caption, const char* text)
    {
        Current()->boxes.push_back(std::string("OK ") + caption + ": " + text);
    }
    static bool Retry(const char* caption, const char* text)
    {
        Current()->boxes.push_back(std::string("Retry ") + caption + ": " + text);
        return true;
    }
};

class HotKeyTableTest : public testing::Test
{
  protected:
    // The path layer remembers its case matches by relative path: each folder starts afresh.
    void SetUp() override { ClearFilePathCache(); }
    void TearDown() override
    {
        m_env.reset();
        ClearFilePathCache();
    }
    // Starts the resource manager on the folder once its files are written, with the client's two
    // folders of the hot-key files.
    void Start()
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        const char* folders[] = {"Config", "Data"};
        gResourceManager->SetModPaths(2, folders);
    }
    bool Load()
    {
        if (!m_env)
            Start();
        return m_table.Load();
    }
    std::string Current(RHXi32 k, RHXi32 t) { return m_table.GetEntry(k - 1)->texts[t]; }
    std::string Default(RHXi32 k, RHXi32 t) { return m_table.GetDefaultEntry(k - 1)->texts[t]; }

    static constexpr const char* kMissing = "OK Error: Default Hot Key Config File Missing";
    static constexpr const char* kFileError = "Retry Error: Key Config File Error";

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    RecordingAlerts m_alerts;
    HotKeyTable m_table;
};
} // namespace

TEST_F(HotKeyTableTest, aNewTableHoldsEmptyTexts)
{
    for (RHXi32 k = 1; k <= HotKeyTable::kActionCount; ++k)
        for (RHXi32 t = 0; t < HotKeyEntry::TextCount; ++t)
            ASSERT_TRUE(Current(k, t).empty() && Default(k, t).empty());
    EXPECT_FALSE(m_table.IsLoaded());
}

TEST_F(HotKeyTableTest, thePlayerFileFillsTheCurrentEntriesAndTheDefaultFileTheDefaults)
{
    m_dir.WriteFile("Config/HotkeyConfig.cfg", Join(Lines("p")));
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(Lines("d")));
    ASSERT_TRUE(Load());
    EXPECT_TRUE(m_table.IsLoaded());
    EXPECT_EQ(Current(1, 0), "pkey1");
    EXPECT_EQ(Current(86, 3), "pAlt86");
    EXPECT_EQ(Default(1, 0), "dkey1");
    EXPECT_EQ(Default(86, 3), "dAlt86");
    EXPECT_TRUE(m_alerts.boxes.empty());
}

TEST_F(HotKeyTableTest, withoutThePlayerFileBothCopiesComeFromTheDefaultFile)
{
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(Lines("d")));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Current(40, 2), "dKey40");
    EXPECT_EQ(Default(40, 2), "dKey40");
}

TEST_F(HotKeyTableTest, thePlayerFileIsFoundInAnyLetterCase)
{
    m_dir.WriteFile("Config/HOTKEYCONFIG.cfg", Join(Lines("p")));
    m_dir.WriteFile("Data/defaulthotkeyconfig.CFG", Join(Lines("d")));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Current(2, 1), "palt2");
    EXPECT_EQ(Default(2, 1), "dalt2");
}

TEST_F(HotKeyTableTest, aMissingDefaultFileShowsItsBoxWhetherOrNotThePlayerFileExists)
{
    EXPECT_FALSE(Load());
    m_env.reset();
    m_dir.WriteFile("Config/HotkeyConfig.cfg", Join(Lines("p")));
    Start();
    HotKeyTable second;
    EXPECT_FALSE(second.Load());
    EXPECT_EQ(m_alerts.boxes, (std::vector<std::string>{kMissing, kMissing}));
    EXPECT_EQ(std::string(second.GetEntry(0)->texts[0]), "pkey1") << "what was read stays";
    EXPECT_FALSE(second.IsLoaded());
}

TEST_F(HotKeyTableTest, everyMalformedPlayerFileShowsTheFileErrorBox)
{
    std::vector<std::string> wrongNumber = Lines("p");
    wrongNumber[5] = "6,a,b,c,d"; // line 5 of the file holds action 5
    std::vector<std::string> noCommas = Lines("p");
    noCommas[30] = "30 a b c d";
    std::vector<std::string> fewTexts = Lines("p");
    fewTexts[86] = "86,a,b";
    std::vector<std::string> wrongMarker = Lines("p");
    wrongMarker[0] = "#RHXQuilo Begin Keymap";
    std::vector<std::string> cut = Lines("p");
    cut.resize(40);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong marker", Join(wrongMarker)},
        {"marker only", std::string(HotKeyTable::kBeginMarker) + "\r\n"},
        {"marker without line end", HotKeyTable::kBeginMarker},
        {"wrong number", Join(wrongNumber)},
        {"no commas", Join(noCommas)},
        {"too few texts at the end", Join(fewTexts)},
        {"ends after 39 actions", Join(cut)},
        {"carriage returns only", Join(Lines("p"), "\r")},
        {"a 200-character number", Join({HotKeyTable::kBeginMarker, std::string(199, ' ') + "1,a,b,c,d"})},
    };
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(Lines("d")));
    for (const auto& c : cases)
    {
        m_env.reset();
        m_dir.WriteFile("Config/HotkeyConfig.cfg", c.bytes);
        Start();
        m_alerts.boxes.clear();
        HotKeyTable table;
        EXPECT_FALSE(table.Load()) << c.name;
        EXPECT_EQ(m_alerts.boxes, (std::vector<std::string>{kFileError})) << c.name;
        EXPECT_FALSE(table.IsLoaded()) << c.name;
    }
}

TEST_F(HotKeyTableTest, aMalformedDefaultFileShowsTheFileErrorBox)
{
    std::vector<std::string> defaults = Lines("d");
    defaults[86] = "85,a,b,c,d";
    m_dir.WriteFile("Config/HotkeyConfig.cfg", Join(Lines("p")));
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(defaults));
    EXPECT_FALSE(Load());
    EXPECT_EQ(m_alerts.boxes, (std::vector<std::string>{kFileError}));
    EXPECT_EQ(Current(86, 0), "pkey86") << "the player's file was read";
}

TEST_F(HotKeyTableTest, lineFeedEndsAndAMissingEndMarkerAreAccepted)
{
    std::vector<std::string> lines = Lines("p");
    lines.pop_back();
    m_dir.WriteFile("Config/HotkeyConfig.cfg", Join(lines, "\n"));
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(Lines("d")));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Current(86, 3), "pAlt86");
    EXPECT_EQ(Current(1, 3), "pAlt1");
}

TEST_F(HotKeyTableTest, textsKeepSixtyThreeBytesAndLongerOnesAreCut)
{
    const std::string full(63, 'x');
    std::vector<std::string> lines = Lines("p");
    lines[1] = "1," + full + "," + std::string(200, 'y') + ",null," + std::string(62, 'z') + "\xb5\xc7";
    m_dir.WriteFile("Config/HotkeyConfig.cfg", Join(lines));
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(Lines("d")));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Current(1, 0), full);
    EXPECT_EQ(Current(1, 1), std::string(63, 'y'));
    EXPECT_EQ(Current(1, 2), "null") << "an unset key stays \"null\"";
    EXPECT_EQ(Current(1, 3), std::string(62, 'z')) << "a two-byte character that does not fit goes whole";
    EXPECT_EQ(Current(2, 0), "pkey2") << "the next line is read from its start";
}

TEST_F(HotKeyTableTest, theSaveWritesTheCurrentEntriesWithCarriageReturnLineFeedsIntoTheConfigFolder)
{
    m_dir.WriteFile("Config/ServerList.ini", "");
    Start();
    for (RHXi32 k = 0; k < HotKeyTable::kActionCount; ++k)
        for (RHXi32 t = 0; t < HotKeyEntry::TextCount; ++t)
            HotKeyTable::SetText(m_table.GetEntry(k)->texts[t], "null");
    HotKeyTable::SetText(m_table.GetEntry(0)->texts[0], "ctrl b");
    HotKeyTable::SetText(m_table.GetEntry(0)->texts[2], "Ctrl + B");
    HotKeyTable::SetText(m_table.GetDefaultEntry(0)->texts[0], "never written");
    ASSERT_TRUE(m_table.Save());
    std::string expected = "#RHXQuilo Begin KeyMap\r\n1,ctrl b,null,Ctrl + B,null\r\n";
    for (RHXi32 k = 2; k <= HotKeyTable::kActionCount; ++k)
        expected += std::to_string(k) + ",null,null,null,null\r\n";
    expected += "#RHXQuilo End KeyMap\r\n";
    EXPECT_EQ(m_dir.ReadFile("Config/HotkeyConfig.cfg"), expected) << "the folder there is used";
}

TEST_F(HotKeyTableTest, aSavedTableIsReadBackUnchangedIntoTheFileFoundInAnyCase)
{
    m_dir.WriteFile("Config/HOTKEYCONFIG.cfg", Join(Lines("old")));
    m_dir.WriteFile("Data/DefaultHotkeyConfig.cfg", Join(Lines("d")));
    ASSERT_TRUE(Load());
    const std::string longest = std::string(61, 'q') + "\xb5\xc7";
    HotKeyTable::SetText(m_table.GetEntry(10)->texts[1], longest.c_str());
    HotKeyTable::SetText(m_table.GetEntry(85)->texts[3], std::string(63, 'w').c_str());
    ASSERT_TRUE(m_table.Save());
    EXPECT_EQ(m_dir.ReadFile("config/HotkeyConfig.cfg"), "") << "no second file beside the first";
    HotKeyTable reread;
    ASSERT_TRUE(reread.Load());
    for (RHXi32 k = 0; k < HotKeyTable::kActionCount; ++k)
        for (RHXi32 t = 0; t < HotKeyEntry::TextCount; ++t)
            ASSERT_STREQ(reread.GetEntry(k)->texts[t], m_table.GetEntry(k)->texts[t]) << k << " " << t;
    EXPECT_EQ(std::string(reread.GetEntry(10)->texts[1]), longest);
}
