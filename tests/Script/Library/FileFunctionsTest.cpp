// File built-ins over the resource file system: name parts, expansion, searches, CRCs, write
// checks and BatchExec; and the console-control built-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "LibraryTestSupport.h"
#include "Math/Crc32.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Process.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"

namespace
{
using LibraryTest::LibraryFixture;

class FileFunctionsTest : public LibraryFixture
{
  protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        m_dir.WriteFile("Data/ui/one.gui", "1");
        m_dir.WriteFile("Data/ui/two.gui", "22");
        m_dir.WriteFile("Data/ui/three.png", "333");
        m_dir.WriteFile("Client/run/a.spt", "$batch = $batch @ \"a\";");
        m_dir.WriteFile("Client/run/b.spt", "$batch = $batch @ \"b\";");
        Rescan();
    }
};

TEST_F(FileFunctionsTest, namePartsComeFromTheLastSlashAndDot)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"FileBase", "a/b.c.d"}, "b.c"},
        {{"FileBase", "noext"}, "noext"},
        {{"FileExt", "a/b.c.d"}, ".d"},
        {{"FileExt", "a/b"}, ""},
        {{"FileName", "a/b/c.txt"}, "c.txt"},
        {{"FileName", "c.txt"}, "c.txt"},
        {{"FilePath", "a/b/c.txt"}, "a/b"},
        {{"FilePath", "c.txt"}, ""},
        {{"ExpandFilename", "Data/x.txt"}, "Data/x.txt"},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(Call(call), expected) << call[0] << "(" << call[1] << ")";
}

TEST_F(FileFunctionsTest, searchesWalkEveryMatchOnceAndCountThem)
{
    std::set<std::string> found;
    for (std::string name = Call({"findFirstFile", "Data/ui/*.gui"}); !name.empty();
         name = Call({"findNextFile", "Data/ui/*.gui"}))
        EXPECT_TRUE(found.insert(name).second) << name;
    EXPECT_EQ(found, (std::set<std::string>{"Data/ui/one.gui", "Data/ui/two.gui"}));
    EXPECT_EQ(Call({"findNextFile", "Data/ui/*.gui"}), "");
    EXPECT_EQ(Call({"getFileCount", "Data/ui/*"}), "3");
    EXPECT_EQ(Call({"getFileCount", "*.none"}), "0");
    EXPECT_EQ(Call({"findFirstFile", "*.none"}), "");
    EXPECT_EQ(Call({"findNextFile", "*"}), "");
}

TEST_F(FileFunctionsTest, isFileCrcAndWriteChecks)
{
    EXPECT_EQ(Call({"IsFile", "data/UI/one.gui"}), "1");
    EXPECT_EQ(Call({"IsFile", "Data/ui/none.gui"}), "0");
    const RHXu32 crc = ComputeCRC32("22", 2, 0xFFFFFFFFu);
    EXPECT_EQ(Call({"getFileCRC", "Data/ui/two.gui"}), std::to_string(static_cast<RHXi32>(crc)));
    EXPECT_EQ(Call({"getFileCRC", "Data/ui/none.gui"}), "-1");
    EXPECT_EQ(Call({"isWriteableFileName", "Data/ui/one.gui"}), "1");
    EXPECT_EQ(Call({"isWriteableFileName", "Data/new.txt"}), "1");
    EXPECT_EQ(Call({"isWriteableFileName", "/etc/passwd"}), "0");
    EXPECT_EQ(Call({"isWriteableFileName", "Data/../../x.txt"}), "0");
}

TEST_F(FileFunctionsTest, batchExecRunsEveryMatch)
{
    Call({"BatchExec", "Client/run/*.spt"});
    const std::string batch = Con::getVariable("$batch");
    EXPECT_TRUE(batch == "ab" || batch == "ba") << batch;
}

TEST_F(FileFunctionsTest, consoleControl)
{
    Call({"trace", "TRUE"});
    EXPECT_TRUE(Con::getTraceFlag());
    Call({"trace", "0"});
    EXPECT_FALSE(Con::getTraceFlag());
    Call({"SetTraceMode", "1"});
    EXPECT_EQ(Con::getTraceMode(), 1);
    Call({"SetTraceMode", "2"});
    Call({"setEchoFileLoads", "1"});
    EXPECT_TRUE(gResourceManager->GetEchoFileLoads());
    Call({"setEchoFileLoads", "false"});
    EXPECT_FALSE(gResourceManager->GetEchoFileLoads());
    RHXi32 code = -1;
    TakeQuitRequest(&code);
    Eval("function RootGroupDeleteNamedGroup(%name) { $deleted = %name; }");
    Call({"quit"});
    EXPECT_EQ(Con::getVariable("$deleted"), std::string("ServerConnection"));
    EXPECT_TRUE(TakeQuitRequest(&code));
    EXPECT_EQ(code, 0);
}
} // namespace
