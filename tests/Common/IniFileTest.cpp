// INI parsing and lookups, saving, and the updater-settings rewrite.
#include <gtest/gtest.h>

#include "Common/IniFile.h"
#include "TempDir.h"

namespace
{
class IniFileTest : public testing::Test
{
  protected:
    CIniFile Load(const std::string& text)
    {
        dir.WriteFile("test.ini", text);
        CIniFile ini;
        EXPECT_TRUE(ini.Load(dir.Path("test.ini")));
        return ini;
    }
    TempDir dir;
};
} // namespace

TEST_F(IniFileTest, findsTheServerListKeysWithTheValueAsWritten)
{
    CIniFile ini = Load("[Current Server]\r\nCurrent Account Server=10.0.0.1:7000\r\nCurrent Server= map one \r\n");
    EXPECT_EQ(ini.GetValue("Current Server", "Current Account Server"), "10.0.0.1:7000");
    EXPECT_EQ(ini.GetValue("Current Server", "Current Server"), " map one");
    EXPECT_EQ(ini.GetValue("Current Server", "Missing"), "");
    EXPECT_EQ(ini.GetValue("Other", "Current Server"), "");
    EXPECT_TRUE(ini.HasSection("Current Server"));
    EXPECT_TRUE(ini.HasKey("Current Server", "Current Server"));
    EXPECT_FALSE(ini.HasKey("Current Server", "current server")) << "keys compare with case";
}

TEST_F(IniFileTest, parsesSectionsKeysAndOtherLinesAsTheRulesSay)
{
    CIniFile ini = Load("top=1\n"
                        "  [ Sec ]  trailing\n"
                        "key = value\n"
                        "key=second\n"
                        "[a=b]\n"
                        "just words\n"
                        "\n"
                        "[Open\n"
                        "k=v\n");
    EXPECT_EQ(ini.GetValue("", "top"), "1") << "a key before any section belongs to the empty section";
    // Blanks around the brackets do not matter, text after "]" is dropped and the section keeps
    // the blank inside the brackets, which lookups trim.
    EXPECT_EQ(ini.GetValue("Sec", "key"), " value");
    EXPECT_EQ(ini.GetValue("[a=b", "a"), "");
    EXPECT_EQ(ini.GetValue("a=b", "a"), "b");
    EXPECT_EQ(ini.GetValue("Open", "k"), "v") << "a section line with no ] keeps loading";

    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    // The [a=b] line is a key entry only; "just words" is an entry with three empty texts. The
    // lookups above trimmed the stored " Sec " in place.
    const std::vector<std::string> expected = {"Sec", "", "Open"};
    EXPECT_EQ(sections, expected);
    EXPECT_EQ(ini.Entries().size(), 8u);

    std::vector<IniEntry> entries;
    ini.GetSectionEntries(entries, "Sec");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].value, "second") << "both kept; GetValue returns the first";
}

TEST_F(IniFileTest, longLinesAreKeptWhole)
{
    const std::string value(5000, 'v');
    CIniFile ini = Load("[S]\nk=" + value + "\n");
    EXPECT_EQ(ini.GetValue("S", "k"), value);
}

TEST_F(IniFileTest, aMissingFileFailsAndKeepsTheEntries)
{
    CIniFile ini = Load("[S]\nk=v\n");
    EXPECT_FALSE(ini.Load(dir.Path("absent.ini")));
    EXPECT_EQ(ini.GetValue("S", "k"), "v");
}

TEST_F(IniFileTest, setValueInsertsAfterTheSectionAndSaves)
{
    CIniFile ini = Load("[A]\nx=1\n[B]\ny=2\n");
    EXPECT_TRUE(ini.SetValue("A", "z", "3"));
    EXPECT_TRUE(ini.SetValue("B", "y", "9"));
    EXPECT_TRUE(ini.SetValue("C", "w", "4"));
    EXPECT_EQ(dir.ReadFile("test.ini"), "[A]\r\nz=3\r\nx=1\r\n[B]\r\ny=9\r\n[C]\r\nw=4\r\n");
    CIniFile again;
    ASSERT_TRUE(again.Load(dir.Path("test.ini")));
    EXPECT_EQ(again.GetValue("C", "w"), "4");
}

TEST_F(IniFileTest, resetUpdateStateRewritesTheVersionLines)
{
    const std::string longLine(300, 'L');
    dir.WriteFile("Config/ZEV.ini", "lastversion=7\r\nVERSION=7\r\nlastupdatesuc=1\r\n" + longLine + "\r\nother\r\n");
    ResetUpdateState(dir.Path("config\\zev.INI"));
    EXPECT_EQ(dir.ReadFile("Config/ZEV.ini"),
              "version = 1\r\nVERSION=7\r\nlastupdatesuc = 0\r\n" + longLine + "\r\nother\r\n");

    {
        ScopedWorkingDir here(dir.Path());
        dir.WriteFile("Config/ZEV.ini", "version=3\n");
        ResetUpdateState();
    }
    EXPECT_EQ(dir.ReadFile("Config/ZEV.ini"), "version = 1\r\n");
}

TEST(SampleContent, theBundledServerListNamesTheAccountServerAndTheErrorReport)
{
    CIniFile ini;
    ASSERT_TRUE(ini.Load(std::string(ZEV_SOURCE_DIR) + "/content/config/serverlist.ini"));
    EXPECT_FALSE(ini.GetValue("Current Server", "Current Account Server").empty());
    EXPECT_FALSE(ini.GetValue("Error Report", "FTP Server").empty());
    EXPECT_FALSE(ini.GetValue("Error Report", "EMAIL Address").empty());
}
