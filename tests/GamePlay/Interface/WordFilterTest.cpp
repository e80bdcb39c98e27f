// The bad-word filter: the word files, the occurrence tests, masking by file order and the
// protected ranges of chat tags.
#include "GamePlay/Interface/WordFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "TempDir.h"

namespace
{
// The resource manager looks into the mod folder "Data", as the client's does.
void UseDataFolder()
{
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
}

class WordFilter : public testing::Test
{
  protected:
    // Writes both files into a fresh resource folder and reads them with the console running;
    // the console's lines go to lines when given.
    void Read(const std::string& badWords, const std::string& badNames, std::vector<std::string>* lines = nullptr)
    {
        const std::string folder = "run" + std::to_string(++reads);
        files.WriteFile(folder + "/Data/BadWord.dat", badWords);
        files.WriteFile(folder + "/Data/BadName.dat", badNames);
        ScopedResourceEnvironment environment(files.Path(folder));
        UseDataFolder();
        Con::registerBuiltinTypes();
        Con::init();
        {
            ConsoleCapture capture;
            filter.Read("Data/BadWord.dat", "Data/BadName.dat");
            if (lines)
                *lines = capture.Lines();
        }
        Con::shutdown();
    }
    std::string Masked(const std::string& text) const
    {
        std::string copy = text;
        filter.MaskBadWords(copy.data());
        return copy;
    }

    TempDir files;
    int reads = 0;
    CBadWordFilter filter;
};
} // namespace

TEST_F(WordFilter, theFilesAreReadLineByLine)
{
    Read("foo\r\n\n  spaced  \nEND \nend\nafter\n", "Boss\nbad\xff\x01\nEND");
    // "END " is a word; "end" ends the list; the blanks of a line belong to its word.
    EXPECT_EQ(filter.GetBadWordCount(), 3u);
    EXPECT_TRUE(filter.HasBadWord("a FOO b"));
    EXPECT_TRUE(filter.HasBadWord("x  SPACED  y"));
    EXPECT_TRUE(filter.HasBadWord("the end is near"));
    EXPECT_FALSE(filter.HasBadWord("afterwards"));
    // The invalid GBK line is skipped (and said), the name list holds the rest.
    EXPECT_EQ(filter.GetBadNameCount(), 1u);

    std::vector<std::string> lines;
    Read("ok\nbad\x81\n", "", &lines);
    EXPECT_EQ(filter.GetBadWordCount(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("line 2 of Data/BadWord.dat is not a valid GBK text"), std::string::npos) << lines[0];

    // Missing files leave the lists empty; nothing is masked.
    {
        ScopedResourceEnvironment environment(files.Path());
        UseDataFolder();
        filter.Read("Data/None.dat", "Data/None.dat");
    }
    EXPECT_EQ(filter.GetBadWordCount() + filter.GetBadNameCount(), 0u);
    std::string text = "foo";
    EXPECT_FALSE(filter.MaskBadWords(text.data()));
}

TEST_F(WordFilter, namesAreTestedAgainstBothListsAndChatAgainstTheBadWords)
{
    Read("DUMB\n", "admin\n");
    EXPECT_TRUE(filter.HasBadWordOrName("TheAdmin"));
    EXPECT_FALSE(filter.HasBadWord("TheAdmin"));
    EXPECT_EQ(Masked("theadmin"), "theadmin") << "names are never masked";
    EXPECT_TRUE(filter.HasBadWordOrName("so dumb"));
}

TEST_F(WordFilter, maskingKeepsCaseAndEveryUnlistedByte)
{
    Read("CAT\n坏蛋\nab\nabcd\ncat\n", "");
    const struct
    {
        std::string text;
        std::string masked;
    } kRows[] = {
        {"a cat sat", "a *** sat"},
        {"CatCAT", "******"},
        {"concatenate", "con***enate"},
        // A two-character GBK word masks its four bytes.
        {"你是坏蛋!", "你是****!"},
        // A shorter word listed first masks only its own letters: "abcd" finds no match after.
        {"abcdx", "**cdx"},
        {"nothing here", "nothing here"},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(Masked(row.text), row.masked) << row.text;
    std::string clean = "dog";
    EXPECT_FALSE(filter.MaskBadWords(clean.data()));
    std::string dirty = "cat";
    EXPECT_TRUE(filter.MaskBadWords(dirty.data()));

    // Longer texts are masked over their first 1023 bytes, the rest left as it is.
    std::string longText = std::string(1020, 'x') + "catcat";
    filter.MaskBadWords(longText.data());
    EXPECT_EQ(longText.substr(1020), "***cat");
}

TEST_F(WordFilter, protectedRangesAreNeverMasked)
{
    Read("CAT\n", "");
    // Occurrences at 0 (inside the range 0-4), at 5 (right after it) and at 9.
    std::string text = "catcacat cat";
    const RHXi32 starts[] = {0};
    const RHXi32 lengths[] = {5};
    EXPECT_TRUE(filter.FilterText(text.data(), starts, lengths, 1));
    EXPECT_EQ(text, "catca*** ***");

    std::string inside = "[cat]";
    const RHXi32 tagStart[] = {0};
    const RHXi32 tagLength[] = {5};
    EXPECT_FALSE(filter.FilterText(inside.data(), tagStart, tagLength, 1));
    EXPECT_EQ(inside, "[cat]");

    // An occurrence that begins before a range is masked up to it (the range's bytes are not
    // upper-cased, so they match only as they are).
    std::string across = "xcaT";
    const RHXi32 lateStart[] = {3};
    const RHXi32 lateLength[] = {1};
    EXPECT_TRUE(filter.FilterText(across.data(), lateStart, lateLength, 1));
    EXPECT_EQ(across, "x**T");
}

TEST_F(WordFilter, aWordListedTwiceOrOfAsterisksEnds)
{
    Read("cat\ncat\n**\n", "");
    EXPECT_EQ(Masked("cat"), "***");
    EXPECT_EQ(Masked("a**b"), "a**b");
}

TEST_F(WordFilter, theChatHostFiltersThroughTheOneFilter)
{
    files.WriteFile("Data/BadWord.dat", "cat\n");
    files.WriteFile("Data/BadName.dat", "");
    {
        ScopedResourceEnvironment environment(files.Path());
        UseDataFolder();
        ASSERT_TRUE(CBadWordFilter::Load("Data/BadWord.dat", "Data/BadName.dat"));
    }
    CGameplayChatHost host(GetClientGameplayState());
    std::string line = "my cat [cat]";
    const RHXi32 tagStart[] = {7};
    const RHXi32 tagLength[] = {5};
    EXPECT_TRUE(host.FilterText(line.data(), tagStart, tagLength, 1));
    EXPECT_EQ(line, "my *** [cat]");
    CBadWordFilter::Get().Read("", "");
    EXPECT_FALSE(host.FilterText(line.data(), nullptr, nullptr, 0));
}
