// exec and compile: compiled files used when current, rebuilt when stale or of another version,
// never run in place of a newer source that fails to compile; bad names and missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LibraryTestSupport.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Console/Console.h"

namespace
{
using LibraryTest::LibraryFixture;

class ExecFunctionsTest : public LibraryFixture
{
  protected:
    void Write(const std::string& name, const std::string& text)
    {
        m_dir.WriteFile(name, text);
        Rescan();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_dir.Path(name)); }
    // Moves the file's modification time by seconds relative to now.
    void Age(const std::string& name, int seconds)
    {
        std::filesystem::last_write_time(m_dir.Path(name),
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }
};

TEST_F(ExecFunctionsTest, execRunsTheSourceAndWritesAVersion33CompiledFile)
{
    Write("Data/a.spt", "$ran = $ran + 1;");
    EXPECT_EQ(Call({"exec", "Data/a.spt"}), "1");
    EXPECT_EQ(Con::getIntVariable("ran"), 1);
    ASSERT_TRUE(Exists("Data/a.spt.cmp"));
    const std::string compiled = m_dir.ReadFile("Data/a.spt.cmp");
    ASSERT_GE(compiled.size(), 4u);
    EXPECT_EQ(compiled.substr(0, 4), std::string("\x21\x00\x00\x00", 4));
    // The compiled file is current now: it runs without the source being compiled again.
    Age("Data/a.spt", -100);
    const auto before = std::filesystem::last_write_time(m_dir.Path("Data/a.spt.cmp"));
    EXPECT_EQ(Call({"exec", "Data/a.spt"}), "1");
    EXPECT_EQ(Con::getIntVariable("ran"), 2);
    EXPECT_EQ(std::filesystem::last_write_time(m_dir.Path("Data/a.spt.cmp")), before);
}

TEST_F(ExecFunctionsTest, aCompiledFileRunsWhenItsSourceIsGone)
{
    Write("Data/b.spt", "$b = 7;");
    ASSERT_EQ(Call({"compile", "Data/b.spt"}), "1");
    std::filesystem::remove(m_dir.Path("Data/b.spt"));
    Rescan();
    EXPECT_EQ(Call({"exec", "Data/b.spt"}), "1") << Joined();
    EXPECT_EQ(Con::getIntVariable("b"), 7);
}

TEST_F(ExecFunctionsTest, aNewerSourceIsCompiledAgain)
{
    Write("Data/c.spt", "$c = 1;");
    Call({"exec", "Data/c.spt"});
    Age("Data/c.spt.cmp", -100);
    Write("Data/c.spt", "$c = 2;");
    EXPECT_EQ(Call({"exec", "Data/c.spt"}), "1");
    EXPECT_EQ(Con::getIntVariable("c"), 2);
}

TEST_F(ExecFunctionsTest, aNewerSourceThatFailsToCompileNeverRunsTheOlderCompiledFile)
{
    Write("Data/d.spt", "$d = 1;");
    Call({"exec", "Data/d.spt"});
    ASSERT_TRUE(Exists("Data/d.spt.cmp"));
    Age("Data/d.spt.cmp", -100);
    Write("Data/d.spt", "$d = ;");
    Con::setIntVariable("d", 0);
    ClearMessages();
    Call({"exec", "Data/d.spt"});
    EXPECT_EQ(Con::getIntVariable("d"), 0);
    EXPECT_FALSE(Exists("Data/d.spt.cmp"));
    EXPECT_EQ(gResourceManager->Find("Data/d.spt.cmp"), nullptr);
}

TEST_F(ExecFunctionsTest, aCompiledFileOfAnotherVersionIsRebuiltFromTheSource)
{
    Write("Data/e.spt", "$e = 5;");
    Write("Data/e.spt.cmp", std::string("\x20\x00\x00\x00garbage", 11));
    Age("Data/e.spt", -100);
    EXPECT_EQ(Call({"exec", "Data/e.spt"}), "1");
    EXPECT_EQ(Con::getIntVariable("e"), 5);
    EXPECT_EQ(m_dir.ReadFile("Data/e.spt.cmp").substr(0, 4), std::string("\x21\x00\x00\x00", 4));
}

TEST_F(ExecFunctionsTest, aDamagedCompiledFileFallsBackToTheSource)
{
    Write("Data/f.spt", "$f = 6;");
    Write("Data/f.spt.cmp", std::string("\x21\x00\x00\x00\xff\xff\xff\x7f", 8));
    Age("Data/f.spt", -100);
    EXPECT_EQ(Call({"exec", "Data/f.spt"}), "1");
    EXPECT_EQ(Con::getIntVariable("f"), 6);
}

TEST_F(ExecFunctionsTest, misFilesAndJournalScriptsAreNeverCompiledToDisk)
{
    Write("Data/m.mis", "$m = 3;");
    EXPECT_EQ(Call({"exec", "Data/m.MIS"}), "1");
    EXPECT_EQ(Con::getIntVariable("m"), 3);
    EXPECT_FALSE(Exists("Data/m.mis.cmp"));
    Write("Data/j.spt", "$j = 4;");
    EXPECT_EQ(Call({"exec", "Data/j.spt", "0", "1"}), "1");
    EXPECT_EQ(Con::getIntVariable("j"), 4);
    EXPECT_FALSE(Exists("Data/j.spt.cmp"));
}

TEST_F(ExecFunctionsTest, badNamesAndMissingOrEmptyFilesReturnFalseWithTheirMessages)
{
    EXPECT_EQ(Call({"exec", "Data/noextension"}), "0");
    EXPECT_EQ(Joined(), "exec: invalid script file name Data/noextension.");
    ClearMessages();
    EXPECT_EQ(Call({"exec", "Data/missing.spt"}), "0");
    EXPECT_EQ(Joined(), "Missing file: Data/missing.spt!");
    ClearMessages();
    Write("Data/empty.spt", "");
    EXPECT_EQ(Call({"exec", "Data/empty.spt"}), "0");
    EXPECT_EQ(Joined(), "exec: invalid script file Data/empty.spt.");
    ClearMessages();
    EXPECT_EQ(Call({"compile", "Data/missing.spt"}), "0");
    EXPECT_EQ(Joined(), "exec: invalid script file Data/missing.spt.");
}

TEST_F(ExecFunctionsTest, aScriptTooLargeToReadIsRefused)
{
    Write("Data/huge.spt", "$huge = 1;");
    std::filesystem::resize_file(m_dir.Path("Data/huge.spt"), 65u * 1024u * 1024u);
    Rescan();
    ClearMessages();
    EXPECT_EQ(Call({"exec", "Data/huge.spt"}), "0");
    EXPECT_EQ(Joined(), "exec: invalid script file Data/huge.spt.");
    EXPECT_FALSE(Exists("Data/huge.spt.cmp"));
}

TEST_F(ExecFunctionsTest, compileReportsWhetherTheCompiledFileWasWritten)
{
    Write("Data/g.spt", "$g = 1;");
    EXPECT_EQ(Call({"compile", "Data/g.spt"}), "1");
    EXPECT_TRUE(Exists("Data/g.spt.cmp"));
    Write("Data/h.spt", "function (");
    EXPECT_EQ(Call({"compile", "Data/h.spt"}), "0");
    EXPECT_FALSE(Exists("Data/h.spt.cmp"));
}

TEST_F(ExecFunctionsTest, nestedExecAndNoCallsRunFromScripts)
{
    Write("Data/inner.spt", "$inner = $inner + 1; function innerFn() { return 9; }");
    Write("Data/outer.spt", "exec(\"./inner.spt\"); $outer = innerFn();");
    EXPECT_EQ(Call({"exec", "Data/outer.spt"}), "1");
    EXPECT_EQ(Con::getIntVariable("inner"), 1);
    EXPECT_EQ(Con::getIntVariable("outer"), 9);
}

TEST_F(ExecFunctionsTest, evalCallExportAndDeleteVariables)
{
    EXPECT_EQ(Call({"eval", "return 3 + 4;"}), "7");
    EXPECT_EQ(Call({"call", "strlen", "abcd"}), "4");
    ClearMessages();
    EXPECT_EQ(Call({"call", "noSuchFunction"}), "");
    EXPECT_EQ(Joined(), "noSuchFunction: Unknown command.");
    Con::setVariable("pref::a", "1");
    Con::setVariable("pref::b", "two");
    Con::setVariable("other", "x");
    Call({"export", "$pref::*", "Data/prefs.cs"});
    const std::string exported = m_dir.ReadFile("Data/prefs.cs");
    EXPECT_NE(exported.find("$pref::a"), std::string::npos);
    EXPECT_NE(exported.find("two"), std::string::npos);
    EXPECT_EQ(exported.find("$other"), std::string::npos);
    Call({"deleteVariables", "$pref::*"});
    EXPECT_FALSE(Con::isVariable("$pref::a"));
    EXPECT_TRUE(Con::isVariable("$other"));
    EXPECT_EQ(Call({"isFunction", "strlen"}), "1");
    EXPECT_EQ(Call({"isFunction", "nothing"}), "0");
    EXPECT_EQ(Call({"IsServer"}), "0");
}

TEST_F(ExecFunctionsTest, warnAndErrorJoinTheirArguments)
{
    Call({"warn", "a", "b", "c"});
    Call({"error", "x", "1"});
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].level, 1);
    EXPECT_EQ(Messages()[0].text, "abc");
    EXPECT_EQ(Messages()[1].level, 2);
    EXPECT_EQ(Messages()[1].text, "x1");
}
} // namespace
