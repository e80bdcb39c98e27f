// CFileObject: lines ending in CR LF, LF or CR, writing and appending through the write check,
// and the script methods.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LibraryTestSupport.h"
#include "Platform/ResourceManager.h"
#include "Script/Library/FileObject.h"

namespace
{
using LibraryTest::LibraryFixture;

class FileObjectTest : public LibraryFixture
{
  protected:
    std::vector<std::string> ReadAll(const std::string& name)
    {
        std::vector<std::string> lines;
        CFileObject file;
        EXPECT_TRUE(file.OpenForRead(name.c_str()));
        while (!file.IsEOF())
            lines.emplace_back(file.ReadLine());
        EXPECT_STREQ(file.ReadLine(), "");
        return lines;
    }
};

TEST_F(FileObjectTest, linesEndWithCrLfLfOrALoneCr)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r\n\r\nc\r", {"a", "b", "", "c"}},
        {"\n\n", {"", ""}},
        {"", {}},
        {std::string("a\0b\nc", 5), {"a", "c"}},
    };
    int n = 0;
    for (const auto& [bytes, lines] : cases)
    {
        const std::string name = "Data/lines" + std::to_string(n++) + ".txt";
        m_dir.WriteFile(name, bytes);
        Rescan();
        EXPECT_EQ(ReadAll(name), lines) << name;
    }
}

TEST_F(FileObjectTest, aFreshObjectIsAtTheEndAndReadsNothing)
{
    CFileObject file;
    EXPECT_TRUE(file.IsEOF());
    EXPECT_STREQ(file.ReadLine(), "");
    EXPECT_FALSE(file.OpenForRead("Data/none.txt"));
    EXPECT_TRUE(file.IsEOF());
    file.WriteLine("goes nowhere");
}

TEST_F(FileObjectTest, writeAndAppendGoThroughTheWriteCheck)
{
    CFileObject file;
    ASSERT_TRUE(file.OpenForWrite("Data/out/new.txt"));
    file.WriteLine("one");
    file.WriteLine("");
    file.Close();
    EXPECT_EQ(m_dir.ReadFile("Data/out/new.txt"), "one\r\n\r\n");
    ASSERT_TRUE(file.OpenForAppend("Data/out/new.txt"));
    file.WriteLine("two");
    file.Close();
    EXPECT_EQ(m_dir.ReadFile("Data/out/new.txt"), "one\r\n\r\ntwo\r\n");
    ASSERT_TRUE(file.OpenForWrite("Data/out/new.txt"));
    file.Close();
    EXPECT_EQ(m_dir.ReadFile("Data/out/new.txt"), "");
    EXPECT_FALSE(file.OpenForWrite("/tmp/outside.txt"));
    EXPECT_FALSE(file.OpenForWrite("Data/../escape.txt"));
    EXPECT_FALSE(file.OpenForAppend("Elsewhere/a.txt"));
}

TEST_F(FileObjectTest, aFileTooLargeToHoldIsRefusedWithoutReadingIt)
{
    // A sparse file: large on paper, no disk space.
    m_dir.WriteFile("Data/huge.txt", "x");
    std::filesystem::resize_file(m_dir.Path("Data/huge.txt"), CFileObject::kMaxReadSize + 1u);
    Rescan();
    CFileObject file;
    EXPECT_FALSE(file.OpenForRead("Data/huge.txt"));
    EXPECT_TRUE(file.IsEOF());
}

TEST_F(FileObjectTest, scriptsReadAndWriteThroughTheMethods)
{
    const std::string result = Eval(
        "function run() {"
        "new CFileObject(f);"
        "f.openForWrite(\"Data/s.txt\"); f.writeLine(\"x y\"); f.writeLine(\"z\"); f.Close();"
        "%ok = f.openForRead(\"Data/s.txt\");"
        "%text = %ok;"
        "while (!f.isEOF()) %text = %text @ \"|\" @ f.readLine();"
        "f.delete();"
        "return %text; }"
        "return run();");
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(result, "1|x y|z");
}
} // namespace
