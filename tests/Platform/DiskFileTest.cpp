// Disk files: open modes, status codes, sharing, folder scans, folder-path creation, times, delete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Platform/DiskFile.h"
#include "TempDir.h"

namespace
{
bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

class DiskFileTest : public testing::Test
{
  protected:
    TempDir dir;
};
} // namespace

TEST_F(DiskFileTest, aNewFileIsClosedAndRefusesEverything)
{
    CDiskFile file;
    EXPECT_EQ(file.GetStatus(), CDiskFile::StreamClosed);
    EXPECT_EQ(file.GetCapabilities(), 0u);
    char buffer[4];
    EXPECT_EQ(file.Read(4, buffer), CDiskFile::StreamClosed);
    EXPECT_EQ(file.Write(4, "abcd"), CDiskFile::StreamClosed);
    EXPECT_EQ(file.SetPosition(0, true), CDiskFile::StreamClosed);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.Close(), CDiskFile::StreamClosed);
}

TEST_F(DiskFileTest, openModesCreateTruncateOrKeepAsTheirTableSays)
{
    struct Case
    {
        RHXi32 mode;
        bool fileExists;
        RHXi32 status;
        RHXu32 capabilities;
        RHXu32 sizeAfterOpen; // -1: file must not exist
    };
    const Case cases[] = {
        {CDiskFile::ModeRead, true, CDiskFile::StreamOk, 1, 5},
        {CDiskFile::ModeRead, false, CDiskFile::StreamIOError, 0, RHXu32(-1)},
        {CDiskFile::ModeWrite, true, CDiskFile::StreamOk, 2, 0},
        {CDiskFile::ModeWrite, false, CDiskFile::StreamOk, 2, 0},
        {CDiskFile::ModeReadWrite, true, CDiskFile::StreamOk, 3, 5},
        {CDiskFile::ModeReadWrite, false, CDiskFile::StreamOk, 3, 0},
        {CDiskFile::ModeAppend, true, CDiskFile::StreamOk, 2, 5},
        {CDiskFile::ModeAppend, false, CDiskFile::StreamOk, 2, 0},
        {4, true, CDiskFile::StreamUnknownError, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.fileExists ? " existing" : " missing"));
        const std::string path = dir.Path("f.bin");
        ::unlink(path.c_str());
        if (c.fileExists)
            dir.WriteFile("f.bin", "hello");
        CDiskFile file;
        EXPECT_EQ(file.Open(path.c_str(), c.mode), c.status);
        EXPECT_EQ(file.GetCapabilities(), c.capabilities);
        EXPECT_EQ(file.IsOpen(), c.status == CDiskFile::StreamOk);
        if (c.status == CDiskFile::StreamOk)
        {
            EXPECT_EQ(file.GetPosition(), 0u) << "append opens at position 0; callers move to the end";
            EXPECT_EQ(file.GetSize(), c.sizeAfterOpen);
        }
        file.Close();
        if (c.sizeAfterOpen == RHXu32(-1))
            EXPECT_FALSE(Exists(path));
        else
            EXPECT_EQ(dir.ReadFile("f.bin").size(), c.sizeAfterOpen);
    }
}

TEST_F(DiskFileTest, aShortReadDeliversWhatIsLeftAndThenStopsAtEndOfStream)
{
    dir.WriteFile("data.bin", std::string(100, 'x'));
    CDiskFile file;
    ASSERT_EQ(file.Open(dir.Path("data.bin").c_str(), CDiskFile::ModeRead), CDiskFile::StreamOk);
    ASSERT_EQ(file.SetPosition(60, true), CDiskFile::StreamOk);
    char buffer[100];
    RHXu32 got = 0;
    EXPECT_EQ(file.Read(100, buffer, &got), CDiskFile::StreamEOS);
    EXPECT_EQ(got, 40u);
    EXPECT_EQ(file.Read(1, buffer, &got), CDiskFile::StreamEOS);
    EXPECT_EQ(got, 0u) << "after end of stream nothing more is read";
    EXPECT_EQ(file.GetPosition(), 100u);
}

TEST_F(DiskFileTest, seekingToTheEndSetsEndOfStreamAndSeekingBackClearsIt)
{
    dir.WriteFile("data.bin", "0123456789");
    CDiskFile file;
    ASSERT_EQ(file.Open(dir.Path("data.bin").c_str(), CDiskFile::ModeReadWrite), CDiskFile::StreamOk);
    EXPECT_EQ(file.SetPosition(10, true), CDiskFile::StreamEOS);
    EXPECT_EQ(file.GetSize(), 10u) << "the size is still given at end of stream";
    EXPECT_EQ(file.SetPosition(-4, false), CDiskFile::StreamOk);
    EXPECT_EQ(file.GetPosition(), 6u);
    char buffer[4] = {};
    EXPECT_EQ(file.Read(4, buffer), CDiskFile::StreamOk);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.SetPosition(-1, true), CDiskFile::StreamUnknownError) << "a seek before the start fails";
    EXPECT_EQ(file.SetPosition(0, true), CDiskFile::StreamUnknownError) << "and the status stays until reopened";
}

TEST_F(DiskFileTest, writingAtEndOfStreamIsAllowedAndAppendsBytes)
{
    const std::string path = dir.Path("log.txt");
    dir.WriteFile("log.txt", "abc");
    CDiskFile file;
    ASSERT_EQ(file.Open(path.c_str(), CDiskFile::ModeAppend), CDiskFile::StreamOk);
    ASSERT_EQ(file.SetPosition(file.GetSize(), true), CDiskFile::StreamEOS);
    RHXu32 put = 0;
    EXPECT_EQ(file.Write(3, "def", &put), CDiskFile::StreamOk);
    EXPECT_EQ(put, 3u);
    EXPECT_EQ(file.Write(0, "x"), CDiskFile::StreamOk);
    char buffer[1];
    EXPECT_EQ(file.Read(1, buffer), CDiskFile::StreamUnknownError) << "a write-only file refuses reads";
    EXPECT_EQ(file.Write(1, "g"), CDiskFile::StreamUnknownError) << "and the failure status sticks";
    EXPECT_EQ(file.Close(), CDiskFile::StreamClosed);
    EXPECT_EQ(dir.ReadFile("log.txt"), "abcdef");
}

TEST_F(DiskFileTest, readersShareAndWritersAreExclusive)
{
    const std::string path = dir.Path("shared.bin");
    dir.WriteFile("shared.bin", "content");
    CDiskFile reader1, reader2, writer;
    ASSERT_EQ(reader1.Open(path.c_str(), CDiskFile::ModeRead), CDiskFile::StreamOk);
    EXPECT_EQ(reader2.Open(path.c_str(), CDiskFile::ModeRead), CDiskFile::StreamOk);
    EXPECT_EQ(writer.Open(path.c_str(), CDiskFile::ModeWrite), CDiskFile::StreamIOError) << "sharing violation";
    EXPECT_EQ(dir.ReadFile("shared.bin"), "content") << "a refused writer does not truncate";
    reader1.Close();
    reader2.Close();
    ASSERT_EQ(writer.Open(path.c_str(), CDiskFile::ModeReadWrite), CDiskFile::StreamOk);
    EXPECT_EQ(reader1.Open(path.c_str(), CDiskFile::ModeRead), CDiskFile::StreamIOError);
}

TEST_F(DiskFileTest, pathsResolveWithoutLetterCaseAndBackslashes)
{
    dir.WriteFile("Config/ServerList.ini", "[x]");
    CDiskFile file;
    ASSERT_EQ(file.Open((dir.Path("config\\SERVERLIST.INI")).c_str(), CDiskFile::ModeRead), CDiskFile::StreamOk);
    EXPECT_EQ(file.GetSize(), 3u);
    file.Close();
    // A new file goes into the existing folder whatever case the caller wrote, in the given case.
    ASSERT_EQ(file.Open(dir.Path("CONFIG/Game.cfg").c_str(), CDiskFile::ModeWrite), CDiskFile::StreamOk);
    file.Close();
    EXPECT_TRUE(Exists(dir.Path("Config/Game.cfg")));
}

TEST_F(DiskFileTest, badPathsFailCleanly)
{
    CDiskFile file;
    EXPECT_EQ(file.Open(nullptr, CDiskFile::ModeRead), CDiskFile::StreamUnknownError);
    const std::string longPath = dir.Path(std::string(300, 'a'));
    EXPECT_EQ(file.Open(longPath.c_str(), CDiskFile::ModeWrite), CDiskFile::StreamUnknownError);
    EXPECT_FALSE(Exists(longPath.substr(0, 255)));
    EXPECT_EQ(file.Open(dir.Path().c_str(), CDiskFile::ModeRead), CDiskFile::StreamUnknownError) << "a folder";
    EXPECT_EQ(file.Open(dir.Path("missing/sub/x.txt").c_str(), CDiskFile::ModeWrite), CDiskFile::StreamIOError);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(DiskFileTest, createDirectoryPathMakesTheFoldersButNotTheFile)
{
    EXPECT_TRUE(CreateDirectoryPath(dir.Path("a/b/c.txt").c_str()));
    EXPECT_TRUE(IsFolder(dir.Path("a")));
    EXPECT_TRUE(IsFolder(dir.Path("a/b")));
    EXPECT_FALSE(Exists(dir.Path("a/b/c.txt")));

    // Existing folders in another case are reused; backslashes separate too.
    EXPECT_TRUE(CreateDirectoryPath((dir.Path("A\\B\\new\\")).c_str()));
    EXPECT_TRUE(IsFolder(dir.Path("a/b/new")));
    EXPECT_FALSE(Exists(dir.Path("A")));

    const std::string tooLong = dir.Path(std::string(1100, 'z') + "/f");
    EXPECT_TRUE(CreateDirectoryPath(tooLong.c_str()));
    EXPECT_TRUE(CreateDirectoryPath(nullptr));
}

TEST_F(DiskFileTest, subfolderLookupIsExactAboutLetterCase)
{
    dir.WriteFile("Client/x.spt", "");
    dir.WriteFile("file", "");
    EXPECT_TRUE(DirectoryHasSubfolder(dir.Path().c_str(), "Client"));
    EXPECT_FALSE(DirectoryHasSubfolder(dir.Path().c_str(), "client"));
    EXPECT_FALSE(DirectoryHasSubfolder(dir.Path().c_str(), "file")) << "a plain file is no folder";
    EXPECT_FALSE(DirectoryHasSubfolder(dir.Path().c_str(), ""));
    EXPECT_FALSE(DirectoryHasSubfolder(nullptr, "Client"));
}

class FolderScanTest : public DiskFileTest
{
  protected:
    void SetUp() override { CStringTable::Create(); }
    void TearDown() override { CStringTable::Destroy(); }

    static std::vector<std::string> Names(const CDynamicArray<DiskFileRecord>& files)
    {
        std::vector<std::string> names;
        for (const DiskFileRecord& r : files)
            names.push_back(std::string(r.path) + "|" + r.fileName + "|" + std::to_string(r.size));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FolderScanTest, scanningATreeListsEveryPlainFileWithItsFolder)
{
    dir.WriteFile("Data/top.dat", "12345");
    dir.WriteFile("Data/Sub/One.TXT", "1");
    dir.WriteFile("Data/Sub/two.txt", "22");
    ScopedWorkingDir cwd(dir.Path());
    CDynamicArray<DiskFileRecord> files;
    ASSERT_TRUE(ScanFolderTreeAll("Data", files));
    const std::vector<std::string> expected = {"Data/Sub|One.TXT|1", "Data/Sub|two.txt|2", "Data|top.dat|5"};
    EXPECT_EQ(Names(files), expected);
    // Names are interned: the same folder text is one pointer.
    const char* sub = gStringTable->Lookup("Data/Sub");
    ASSERT_NE(sub, nullptr);
    for (const DiskFileRecord& r : files)
    {
        if (std::string(r.path) == "Data/Sub")
        {
            EXPECT_EQ(r.path, sub);
        }
    }

    CDynamicArray<DiskFileRecord> texts;
    ASSERT_TRUE(ScanFolderTree("data", "*.txt", texts)) << "the folder resolves without case; the pattern too";
    // Interning ignores case and keeps the form stored first, so "data/Sub" comes back as "Data/Sub".
    const std::vector<std::string> expectedTexts = {"Data/Sub|One.TXT|1", "Data/Sub|two.txt|2"};
    EXPECT_EQ(Names(texts), expectedTexts);
}

TEST_F(FolderScanTest, linksToFoldersAreNotFollowedSoLoopsEnd)
{
    dir.WriteFile("Tree/a/file.txt", "x");
    ASSERT_EQ(::symlink("..", dir.Path("Tree/a/up").c_str()), 0);
    ASSERT_EQ(::symlink("file.txt", dir.Path("Tree/a/alias.txt").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir.Path("Tree/a/broken").c_str()), 0);
    CDynamicArray<DiskFileRecord> files;
    ASSERT_TRUE(ScanFolderTreeAll(dir.Path("Tree").c_str(), files));
    ASSERT_EQ(files.Count(), 2u) << "the file and the link to a file; the folder link and broken link are skipped";
}

TEST_F(FolderScanTest, unreadableOrMissingFoldersFailAndUnreadableSubfoldersAreSkipped)
{
    CDynamicArray<DiskFileRecord> files;
    EXPECT_FALSE(ScanFolderTreeAll(dir.Path("missing").c_str(), files));
    EXPECT_FALSE(ScanFolderTreeAll(nullptr, files));
    dir.WriteFile("T/ok.txt", "x");
    dir.WriteFile("T/locked/hidden.txt", "x");
    ASSERT_EQ(::chmod(dir.Path("T/locked").c_str(), 0), 0);
    const bool root = ::geteuid() == 0;
    EXPECT_TRUE(ScanFolderTreeAll(dir.Path("T").c_str(), files));
    if (!root)
    {
        EXPECT_EQ(files.Count(), 1u);
    }
    ::chmod(dir.Path("T/locked").c_str(), 0755);
    EXPECT_GE(files.Count(), 1u);
}

TEST_F(FolderScanTest, theCurrentDirectoryIsReadOnceAndInterned)
{
    const char* first = GetCurrentDirectoryPath();
    char real[4096];
    ASSERT_NE(::getcwd(real, sizeof real), nullptr);
    EXPECT_STREQ(first, real);
    ScopedWorkingDir cwd(dir.Path());
    EXPECT_EQ(GetCurrentDirectoryPath(), first) << "never refreshed";
    EXPECT_EQ(gStringTable->Lookup(real), first);
}

TEST_F(DiskFileTest, fileTimesCompareAndTouchMovesTheWriteTime)
{
    dir.WriteFile("old.txt", "a");
    dir.WriteFile("new.txt", "b");
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}}; // 2001-09-09 01:46:40 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path("old.txt").c_str(), times, 0), 0);
    DiskFileTime created = 0, written = 0, newWritten = 0;
    ASSERT_TRUE(GetFileTimes(dir.Path("OLD.TXT").c_str(), &created, &written));
    // 100 ns units since 1601: the Unix epoch is 11644473600 s later.
    EXPECT_EQ(written, (11644473600ull + 1000000000ull) * 10000000ull);
    EXPECT_NE(created, 0u);
    ASSERT_TRUE(GetFileTimes(dir.Path("new.txt").c_str(), nullptr, &newWritten));
    EXPECT_EQ(CompareFileTimes(newWritten, written), 1);
    EXPECT_EQ(CompareFileTimes(written, newWritten), -1);
    EXPECT_EQ(CompareFileTimes(written, written), 0);
    EXPECT_EQ(CompareFileTimes(0x100000000ull, 0xFFFFFFFFull), 1) << "the high part counts first";
    EXPECT_FALSE(GetFileTimes(dir.Path("none.txt").c_str(), &created, &written));

    ASSERT_TRUE(TouchDiskFile(dir.Path("old.txt").c_str()));
    ASSERT_TRUE(GetFileTimes(dir.Path("old.txt").c_str(), nullptr, &written));
    EXPECT_GE(CompareFileTimes(written, newWritten), 0);
    EXPECT_FALSE(TouchDiskFile(dir.Path("none.txt").c_str()));
}

TEST_F(DiskFileTest, deleteRefusesLongAndNullPathsAndDeletesFilesOnly)
{
    dir.WriteFile("Gone.txt", "x");
    EXPECT_FALSE(DeleteDiskFile(nullptr));
    const std::string prefix = dir.Path("");
    std::string longPath = prefix + std::string(300 - prefix.size(), 'q');
    EXPECT_FALSE(DeleteDiskFile(longPath.c_str()));
    EXPECT_TRUE(DeleteDiskFile(dir.Path("gone.TXT").c_str()));
    EXPECT_FALSE(Exists(dir.Path("Gone.txt")));
    EXPECT_FALSE(DeleteDiskFile(dir.Path("Gone.txt").c_str()));
    dir.WriteFile("Folder/x", "");
    EXPECT_FALSE(DeleteDiskFile(dir.Path("Folder").c_str()));
}

TEST(DiskFileFolderTree, aFolderTreeBelowAModFolderIsDeletedAndNothingElse)
{
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    dir.WriteFile("Log/20260101/Client_01.txt", "a");
    dir.WriteFile("Log/20260101/deeper/more/b.txt", "b");
    dir.WriteFile("Log/keep.txt", "k");
    dir.WriteFile("outside/precious.txt", "p");
    dir.WriteFile("Data/inner/c.txt", "c");
    ASSERT_EQ(::symlink(dir.Path("outside").c_str(), dir.Path("Log/20260101/link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path("outside").c_str(), dir.Path("Data/linked").c_str()), 0);

    // Refused: outside the mod folders, a mod folder itself, climbing, absolute, a link, a file.
    for (const char* refused : {"outside", "Log", "log/", "Log/../outside", "./Log/20260101", "/tmp", "Data/linked",
                                "Log/keep.txt", "Log/missing", ""})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(DeleteFolderTree(refused));
    }
    EXPECT_FALSE(DeleteFolderTree(nullptr));
    EXPECT_EQ(dir.ReadFile("outside/precious.txt"), "p");

    // Names in any letter case and with "\": the link inside goes, what it points at stays.
    EXPECT_TRUE(DeleteFolderTree("log\\20260101"));
    struct stat status;
    EXPECT_NE(::lstat(dir.Path("Log/20260101").c_str(), &status), 0);
    EXPECT_EQ(dir.ReadFile("Log/keep.txt"), "k");
    EXPECT_EQ(dir.ReadFile("outside/precious.txt"), "p");
    EXPECT_TRUE(DeleteFolderTree("DATA/Inner"));
    EXPECT_EQ(dir.ReadFile("Data/inner/c.txt"), "");
    EXPECT_EQ(::lstat(dir.Path("Data/linked").c_str(), &status), 0) << "a refused link stays";
}
