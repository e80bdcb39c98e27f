// The resource manager over mod folders and fixture packages: lookups, streams, shared loads, CRCs and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "Common/FilePath.h"
#include "Common/FilePatternList.h"
#include "Common/FileStream.h"
#include "Common/FilterStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "PackageWriter.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResPackStream.h"
#include "Platform/ResourceManager.h"
#include "ConsoleCapture.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{

int gLoads = 0;
int gDestroyed = 0;

struct TestResource : CVFileBase
{
    explicit TestResource(std::string b) : bytes(std::move(b)) {}
    ~TestResource() override { ++gDestroyed; }
    std::string bytes;
};

// Reads the whole stream; files starting with "FAIL" are refused, as a loader refuses bad data.
CVFileBase* LoadTest(CStream& stream)
{
    ++gLoads;
    std::string bytes(stream.GetStreamSize(), '\0');
    if (!stream.Read(static_cast<RHXu32>(bytes.size()), bytes.data()) || bytes.rfind("FAIL", 0) == 0)
        return nullptr;
    return new TestResource(bytes);
}

std::string Content(std::size_t size, int seed)
{
    std::string s;
    for (int line = 0; s.size() < size; ++line)
        s += "row " + std::to_string(line + seed) + " of a packaged table\n";
    s.resize(size);
    return s;
}

std::string ReadStream(CStream* stream)
{
    std::string bytes(stream->GetStreamSize(), '\0');
    EXPECT_TRUE(stream->Read(static_cast<RHXu32>(bytes.size()), bytes.data()));
    return bytes;
}

RHXu32 Crc(RHXu32 initial, const std::string& bytes)
{
    return static_cast<RHXu32>(crc32(initial, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}
} // namespace

class ResourceManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        gLoads = gDestroyed = 0;
        m_console = std::make_unique<ConsoleCapture>();
    }
    void TearDown() override
    {
        m_console.reset();
        m_env.reset();
    }

    // The six folders of an installed client, scanned as start-up does.
    void ScanModPaths()
    {
        const char* names[] = {"Client", "Config", "Data", "ScreenShot", "Log", "Packs"};
        for (const char* name : names)
            std::filesystem::create_directories(m_dir.Path(name));
        gResourceManager->SetModPaths(6, names);
        EXPECT_TRUE(m_console->Lines().empty());
    }
    // Writes the package files, scans the mod folders and opens the package.
    bool ScanWithPackage(PackageWriter& writer)
    {
        writer.Build();
        writer.WriteFiles(m_dir, "Packs/ResPack");
        ScanModPaths();
        return gResourceManager->OpenPackage("Packs/ResPack.zevpi");
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    std::unique_ptr<ConsoleCapture> m_console;
};

TEST_F(ResourceManagerTest, findsLooseFilesWhateverTheSlashesAndCase)
{
    m_dir.WriteFile("Client/ui/a.png", "png!");
    m_dir.WriteFile("Data/Table.dat", "0123456789");
    m_dir.WriteFile("Other/x.txt", "not a mod folder");
    ScanModPaths();
    EXPECT_EQ(gResourceManager->EntryCount(), 2u);
    CResourceEntry* e = gResourceManager->Find("Client/ui/a.png");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, CResourceEntry::KindLoose);
    EXPECT_EQ(e->size, 4u);
    EXPECT_EQ(gResourceManager->Find("client\\ui\\A.PNG"), e);
    EXPECT_EQ(gResourceManager->Find(".\\Client/ui/a.png"), e);
    // The names are those of the latest lookup, interned: without regard to case, so a folder
    // keeps the form the table met first.
    EXPECT_EQ(gResourceManager->Find("Client\\ui\\a.png"), e);
    EXPECT_EQ(e->directory, nullptr);
    EXPECT_STREQ(e->fileName, "client\\ui\\A.PNG"); // as the earlier lookup above wrote it
    EXPECT_EQ(gResourceManager->Find("CLIENT/UI/a.png"), e);
    EXPECT_STREQ(e->directory, "Client/ui");
    EXPECT_STREQ(e->fileName, "a.png");
    // Found again by plain paths (the names are then known to match and not read), they stay.
    EXPECT_EQ(gResourceManager->Find("client/UI/A.png"), e);
    EXPECT_STREQ(e->directory, "Client/ui");
    EXPECT_STREQ(e->fileName, "a.png");
    EXPECT_EQ(gResourceManager->GetSize("data/table.DAT"), 10u);
    EXPECT_EQ(gResourceManager->GetSize("data/none.dat"), 0u);
    EXPECT_TRUE(gResourceManager->Exists("DATA\\TABLE.DAT"));
    EXPECT_FALSE(gResourceManager->Exists("Other/x.txt"));
    EXPECT_FALSE(gResourceManager->Exists(nullptr));
    EXPECT_EQ(gResourceManager->Find(nullptr), nullptr);

    CStreamGuard stream(gResourceManager->OpenStream("data\\table.dat"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadStream(stream.Get()), "0123456789");
}

TEST_F(ResourceManagerTest, invalidModPathsAreReportedAndTheOthersKept)
{
    m_dir.WriteFile("Data/a.dat", "a");
    m_dir.WriteFile("data2.txt", "a file, not a folder");
    const char* names[] = {"Nope", "Data", "data2.txt", "data"};
    gResourceManager->SetModPaths(4, names);
    EXPECT_TRUE(gResourceManager->Exists("Data/a.dat"));
    EXPECT_STREQ(gResourceManager->GetLastModPath(), "Data");
    ASSERT_EQ(m_console->Lines().size(), 3u);
    EXPECT_NE(m_console->Lines()[0].find("Error! invalid mod path directory name: 'Nope'"), std::string::npos);
    EXPECT_NE(m_console->Lines()[1].find("'data2.txt'"), std::string::npos);
    // The folder test is exact about letter case.
    EXPECT_NE(m_console->Lines()[2].find("'data'"), std::string::npos);
}

TEST_F(ResourceManagerTest, settingModPathsAgainDropsStaleEntriesWithoutInstances)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    m_dir.WriteFile("Data/a.tst", "a");
    m_dir.WriteFile("Data/b.tst", "b");
    m_dir.WriteFile("Log/c.tst", "c");
    const char* data[] = {"Data"};
    gResourceManager->SetModPaths(1, data);
    CResourceRef held(gResourceManager->Load("Data/a.tst"));
    ASSERT_TRUE(held);
    const char* log[] = {"Log"};
    gResourceManager->SetModPaths(1, log);
    EXPECT_STREQ(gResourceManager->GetLastModPath(), "Log");
    EXPECT_TRUE(gResourceManager->Exists("Log/c.tst"));
    EXPECT_FALSE(gResourceManager->Exists("Data/b.tst"));
    // The loaded one stays, stale, until its last reference is purged.
    CResourceEntry* a = gResourceManager->Find("Data/a.tst");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, CResourceEntry::KindStale);
    held.Release();
    gResourceManager->Purge();
    EXPECT_FALSE(gResourceManager->Exists("Data/a.tst"));
    EXPECT_EQ(gDestroyed, 1);
    // With no valid name nothing else changes.
    const char* none[] = {"Missing"};
    gResourceManager->SetModPaths(1, none);
    EXPECT_TRUE(gResourceManager->Exists("Log/c.tst"));
    EXPECT_STREQ(gResourceManager->GetLastModPath(), "Log");
}

TEST_F(ResourceManagerTest, rescanKeepsFilesStillThereAndDropsOnlyUnreferencedOnesThatAreGone)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    m_dir.WriteFile("Data/same.tst", "same");
    m_dir.WriteFile("Data/gone.tst", "gone");
    m_dir.WriteFile("Data/held.tst", "held");
    m_dir.WriteFile("Data/heldgone.tst", "heldgone");
    const char* data[] = {"Data"};
    gResourceManager->SetModPaths(1, data);
    CResourceRef held(gResourceManager->Load("Data/held.tst"));
    CResourceRef heldGone(gResourceManager->Load("Data/heldgone.tst"));
    ASSERT_TRUE(held);
    ASSERT_TRUE(heldGone);
    CResourceEntry* heldEntry = held.GetEntry();

    std::filesystem::remove(m_dir.Path("Data/gone.tst"));
    std::filesystem::remove(m_dir.Path("Data/heldgone.tst"));
    m_dir.WriteFile("Data/new.tst", "new!");
    gResourceManager->SetModPaths(1, data);

    // Unchanged and new files are loose files that read; the removed one is gone.
    for (const char* path : {"Data/same.tst", "Data/new.tst"})
    {
        SCOPED_TRACE(path);
        CResourceEntry* e = gResourceManager->Find(path);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, CResourceEntry::KindLoose);
        CStreamGuard stream(gResourceManager->OpenStream(path));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetStatus(), CStream::StreamOk);
    }
    EXPECT_EQ(gResourceManager->GetSize("Data/new.tst"), 4u);
    EXPECT_FALSE(gResourceManager->Exists("Data/gone.tst"));
    // A referenced entry whose file is still there is the same loose entry with its instance.
    EXPECT_EQ(gResourceManager->Find("Data/held.tst"), heldEntry);
    EXPECT_EQ(heldEntry->kind, CResourceEntry::KindLoose);
    EXPECT_EQ(held.Get<TestResource>()->bytes, "held");
    // A referenced entry whose file is gone stays for its holder, stale, and goes at the purge
    // after its last reference.
    CResourceEntry* stale = gResourceManager->Find("Data/heldgone.tst");
    ASSERT_EQ(stale, heldGone.GetEntry());
    EXPECT_EQ(stale->kind, CResourceEntry::KindStale);
    EXPECT_EQ(heldGone.Get<TestResource>()->bytes, "heldgone");
    heldGone.Release();
    held.Release();
    gResourceManager->Purge();
    EXPECT_FALSE(gResourceManager->Exists("Data/heldgone.tst"));
    EXPECT_TRUE(gResourceManager->Exists("Data/held.tst"));
    EXPECT_EQ(gDestroyed, 2);

    // An entry that is only cached (count 0, instance kept for the purge) is taken back as well,
    // and loading it again needs no second read.
    const int loads = gLoads;
    CResourceRef cached(gResourceManager->Load("Data/same.tst"));
    cached.Release();
    gResourceManager->SetModPaths(1, data);
    CResourceRef again(gResourceManager->Load("Data/same.tst"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Get<TestResource>()->bytes, "same");
    EXPECT_EQ(gLoads, loads + 1);
    EXPECT_EQ(gResourceManager->EntryCount(), 3u);
}

TEST_F(ResourceManagerTest, rescanThatKeepsNoFolderLeavesFilesReadableAndWritingRevivesAStaleEntry)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    m_dir.WriteFile("Data/a.tst", "a");
    m_dir.WriteFile("Data/b.tst", "b");
    const char* data[] = {"Data"};
    gResourceManager->SetModPaths(1, data);
    const char* none[] = {"Missing"};
    gResourceManager->SetModPaths(1, none);
    CResourceEntry* a = gResourceManager->Find("Data/a.tst");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, CResourceEntry::KindLoose);

    // b is held while its file is removed and rescanned away; writing it again makes it read.
    CResourceRef held(gResourceManager->Load("Data/b.tst"));
    ASSERT_TRUE(held);
    std::filesystem::remove(m_dir.Path("Data/b.tst"));
    gResourceManager->SetModPaths(1, data);
    ASSERT_EQ(held.GetEntry()->kind, CResourceEntry::KindStale);
    EXPECT_EQ(gResourceManager->OpenStream("Data/b.tst"), nullptr);
    {
        CFileStream out;
        ASSERT_TRUE(gResourceManager->OpenFileForWrite(out, "Data/b.tst", CFileStream::ModeWrite));
        ASSERT_TRUE(out.Write(2, "b2"));
    }
    EXPECT_EQ(held.GetEntry()->kind, CResourceEntry::KindLoose);
    CStreamGuard stream(gResourceManager->OpenStream("Data/b.tst"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadStream(stream.Get()), "b2");
}

TEST_F(ResourceManagerTest, looseFilesOverridePackagedOnesAndPackagedEntriesRead)
{
    const std::string big = Content(40000, 1);
    PackageWriter w;
    w.Add("Data/a.dat", "packaged a", PackageWriter::Storage::Stored);
    w.Add("Data/small.dat", Content(3000, 2), PackageWriter::Storage::Compressed);
    w.Add("Data/Big.dat", big, PackageWriter::Storage::Compressed, 1, 8192);
    w.Add("Client/ui/Main.spt", "packaged script", PackageWriter::Storage::Compressed);
    m_dir.WriteFile("Data/a.dat", "loose a");
    ASSERT_TRUE(ScanWithPackage(w));
    // Three package files, one loose data file, and the four records less the overridden one.
    EXPECT_EQ(gResourceManager->EntryCount(), 4u + 3u);

    CStreamGuard loose(gResourceManager->OpenStream("data\\A.DAT"));
    ASSERT_TRUE(loose);
    EXPECT_EQ(ReadStream(loose.Get()), "loose a");
    EXPECT_EQ(gResourceManager->Find("Data/a.dat")->kind, CResourceEntry::KindLoose);

    CResourceEntry* bigEntry = gResourceManager->Find("DATA/big.dat");
    ASSERT_NE(bigEntry, nullptr);
    EXPECT_EQ(bigEntry->kind, CResourceEntry::KindPackage);
    EXPECT_EQ(bigEntry->size, 40000u);
    EXPECT_EQ(bigEntry->crc, Crc(0, big));
    CStreamGuard packaged(gResourceManager->OpenStream("Data/Big.dat"));
    ASSERT_TRUE(packaged);
    EXPECT_NE(dynamic_cast<CFileSystemStream*>(packaged.Get()), nullptr);
    EXPECT_EQ(ReadStream(packaged.Get()), big);
    CStreamGuard small(gResourceManager->OpenStream("data/small.dat"));
    ASSERT_TRUE(small);
    EXPECT_EQ(ReadStream(small.Get()), Content(3000, 2));
    CStreamGuard script(gResourceManager->OpenStream("client/UI/main.spt"));
    ASSERT_TRUE(script);
    EXPECT_EQ(ReadStream(script.Get()), "packaged script");
}

// One loader reads a loose and a packaged copy of a file the same way: short reads included.
TEST_F(ResourceManagerTest, looseAndPackagedStreamsAgreeOnShortReads)
{
    const std::string data = Content(20000, 3);
    PackageWriter w;
    w.Add("Data/p.dat", data, PackageWriter::Storage::Compressed, 0, 4096);
    m_dir.WriteFile("Data/l.dat", data);
    ASSERT_TRUE(ScanWithPackage(w));
    CStreamGuard loose(gResourceManager->OpenStream("Data/l.dat"));
    CStreamGuard packaged(gResourceManager->OpenStream("Data/p.dat"));
    ASSERT_TRUE(loose && packaged);
    for (CStream* s : {loose.Get(), packaged.Get()})
    {
        SCOPED_TRACE(dynamic_cast<CFileSystemStream*>(s) ? "packaged" : "loose");
        ASSERT_TRUE(s->SetPosition(19990));
        std::string buffer(100, '\0');
        EXPECT_FALSE(s->Read(100, buffer.data()));
        EXPECT_EQ(s->GetStatus(), CStream::StreamEOS);
        EXPECT_EQ(s->GetPosition(), 20000u);
        EXPECT_EQ(buffer.substr(0, 10), data.substr(19990));
        EXPECT_FALSE(s->Read(1, buffer.data()));
        EXPECT_EQ(s->GetStatus(), CStream::StreamEOS);
        ASSERT_TRUE(s->SetPosition(4090));
        RHXu32 word = 0;
        EXPECT_TRUE(s->ReadUInt32(word));
        EXPECT_EQ(std::memcmp(&word, data.data() + 4090, 4), 0);
    }
}

TEST_F(ResourceManagerTest, readsThroughIndexesOfLongRecords)
{
    PackageWriter w;
    w.SetShortRecords(false);
    w.Add("Data/one.dat", "first", PackageWriter::Storage::Stored);
    w.Add("Data/two.dat", Content(13000, 4), PackageWriter::Storage::Compressed);
    ASSERT_TRUE(ScanWithPackage(w));
    CStreamGuard two(gResourceManager->OpenStream("data/two.dat"));
    ASSERT_TRUE(two);
    EXPECT_EQ(ReadStream(two.Get()), Content(13000, 4));
    CStreamGuard one(gResourceManager->OpenStream("data/one.dat"));
    ASSERT_TRUE(one);
    EXPECT_EQ(ReadStream(one.Get()), "first");
}

// Damage to the index or its volumes refuses the whole package and leaves the table as it was.
struct PackageDamage
{
    const char* name;
    void (*apply)(PackageWriter& w, TempDir& dir);
};

class RefusedPackageTest : public ResourceManagerTest, public ::testing::WithParamInterface<PackageDamage>
{
};

TEST_P(RefusedPackageTest, leavesTheTableUnchanged)
{
    PackageWriter w;
    w.Add("Data/a.dat", "aaaa", PackageWriter::Storage::Stored, 0);
    w.Add("Data/b.dat", "bbbb", PackageWriter::Storage::Stored, 1);
    w.Build();
    GetParam().apply(w, m_dir);
    ScanModPaths();
    const RHXu32 entries = gResourceManager->EntryCount();
    EXPECT_FALSE(gResourceManager->OpenPackage("Packs/ResPack.zevpi")) << GetParam().name;
    EXPECT_EQ(gResourceManager->EntryCount(), entries);
    EXPECT_FALSE(gResourceManager->Exists("Data/a.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RefusedPackageTest,
    ::testing::Values(
        PackageDamage{"bad first magic",
                      [](PackageWriter& w, TempDir& d) {
                          w.Index()[0] = 'X';
                          w.WriteFiles(d, "Packs/ResPack");
                      }},
        PackageDamage{"bad second magic",
                      [](PackageWriter& w, TempDir& d) {
                          w.Index()[7] = 'X';
                          w.WriteFiles(d, "Packs/ResPack");
                      }},
        PackageDamage{"truncated header",
                      [](PackageWriter& w, TempDir& d) {
                          w.Index().resize(31);
                          w.WriteFiles(d, "Packs/ResPack");
                      }},
        PackageDamage{"missing second volume",
                      [](PackageWriter& w, TempDir& d) {
                          w.WriteFiles(d, "Packs/ResPack");
                          std::remove((d.Path("Packs/ResPack2.zevpf")).c_str());
                      }},
        PackageDamage{"volume outside the mod folders",
                      [](PackageWriter& w, TempDir& d) {
                          d.WriteFile("Packs/ResPack.zevpi", w.Index());
                          d.WriteFile("Packs/ResPack1.zevpf", w.Volume(0));
                          d.WriteFile("ResPack2.zevpf", w.Volume(1));
                      }},
        PackageDamage{"more volumes than there are",
                      [](PackageWriter& w, TempDir& d) {
                          PatchU32(w.Index(), 16, 0xFFFFFFFFu);
                          w.WriteFiles(d, "Packs/ResPack");
                      }},
        PackageDamage{"no index", [](PackageWriter&, TempDir& d) { d.WriteFile("Packs/other.bin", "x"); }}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST_F(ResourceManagerTest, badRecordsAreSkippedAndTheRestRead)
{
    PackageWriter w;
    w.Add("Data/a.dat", "first a", PackageWriter::Storage::Stored);
    w.Add("Data/A.DAT", "second a", PackageWriter::Storage::Stored); // same key: the first record wins
    w.Add("Data/c.dat", "cccc", PackageWriter::Storage::Stored);
    w.Add("Data/d.dat", "dddd", PackageWriter::Storage::Stored);
    w.Add("Data/e.dat", "eeee", PackageWriter::Storage::Stored);
    w.Build();
    // c names volume 7 of a one-volume package; e's record is cut off by the end of the index.
    PatchU32(w.Index(), w.Entries()[2].recordOffset + 8, 7);
    w.Index().resize(w.Index().size() - 1);
    w.WriteFiles(m_dir, "Packs/ResPack");
    ScanModPaths();
    ASSERT_TRUE(gResourceManager->OpenPackage("packs\\respack.ZEVPI"));
    CStreamGuard a(gResourceManager->OpenStream("data/a.dat"));
    ASSERT_TRUE(a);
    EXPECT_EQ(ReadStream(a.Get()), "first a");
    EXPECT_FALSE(gResourceManager->Exists("Data/c.dat"));
    EXPECT_TRUE(gResourceManager->Exists("Data/d.dat"));
    EXPECT_FALSE(gResourceManager->Exists("Data/e.dat"));
}

TEST_F(ResourceManagerTest, aDamagedEntryFailsToOpenOrFailsItsRead)
{
    PackageWriter w;
    w.Add("Data/broken.dat", Content(30000, 5), PackageWriter::Storage::Compressed, 0, 8192);
    w.Add("Data/later.dat", Content(30000, 6), PackageWriter::Storage::Compressed, 0, 8192);
    w.Add("Data/method.dat", "xx", PackageWriter::Storage::Stored);
    w.Build();
    std::string& v = w.Volume(0);
    // broken: its offset table decreases; later: its last block is garbled; method: unknown method.
    PatchU32(v, w.Entries()[0].dataStart + 8, 1);
    const RHXu32 table = w.Entries()[1].dataStart;
    const RHXu32 lastBlock = table + 20 + ReadPackU32(reinterpret_cast<const RHXu8*>(v.data()) + table + 12);
    v[lastBlock + 5] = static_cast<char>(v[lastBlock + 5] ^ 0x40);
    v[lastBlock + 6] = static_cast<char>(v[lastBlock + 6] ^ 0x40);
    PatchU32(v, w.Entries()[2].headerOffset + 16, 7);
    w.WriteFiles(m_dir, "Packs/ResPack");
    ScanModPaths();
    ASSERT_TRUE(gResourceManager->OpenPackage("Packs/ResPack.zevpi"));
    EXPECT_EQ(gResourceManager->OpenStream("Data/broken.dat"), nullptr);
    EXPECT_EQ(gResourceManager->OpenStream("Data/method.dat"), nullptr);
    CStreamGuard later(gResourceManager->OpenStream("Data/later.dat"));
    ASSERT_TRUE(later);
    std::string buffer(30000, '\0');
    EXPECT_FALSE(later->Read(30000, buffer.data()));
    EXPECT_EQ(later->GetStatus(), CStream::StreamIOError);
    EXPECT_EQ(later->GetPosition(), 3u * 8192);
    // A load of a damaged entry fails like a failing loader.
    gResourceManager->RegisterExtension(".dat", LoadTest);
    EXPECT_EQ(gResourceManager->Load("Data/broken.dat"), nullptr);
    EXPECT_EQ(gResourceManager->Load("Data/later.dat"), nullptr);
    EXPECT_EQ(gResourceManager->Find("Data/later.dat")->refCount, 0);
}

TEST_F(ResourceManagerTest, pathsThatClimbOutOrAreAbsoluteFindNothing)
{
    m_dir.WriteFile("Data/a.dat", "a");
    m_dir.WriteFile("secret.txt", "outside");
    ScanModPaths();
    for (const char* path : {"Data/../secret.txt", "Data\\..\\secret.txt", "../secret.txt", "Data/../Data/a.dat",
                             "/Data/a.dat", "\\Data\\a.dat", "C:Data/a.dat", "..", "Data/.."})
    {
        EXPECT_EQ(gResourceManager->Find(path), nullptr) << path;
        EXPECT_EQ(gResourceManager->OpenStream(path), nullptr) << path;
    }
    // A single dot folder is the working directory itself, as before.
    EXPECT_NE(gResourceManager->Find("./Data/a.dat"), nullptr);
}

TEST_F(ResourceManagerTest, sharedLoadsCountReferencesAndPurgeFreesInstances)
{
    gResourceManager->RegisterExtension("shape.tst", LoadTest);
    m_dir.WriteFile("Data/a.tst", "resource a");
    ScanModPaths();
    CResourceEntry* e1 = gResourceManager->Load("Data/a.tst");
    CResourceEntry* e2 = gResourceManager->Load("data\\A.TST");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(e1->refCount, 2);
    EXPECT_EQ(gLoads, 1);
    EXPECT_EQ(static_cast<TestResource*>(e1->instance)->bytes, "resource a");
    EXPECT_STREQ(gResourceManager->CurrentLoadPath(), "Data/a.tst");
    gResourceManager->Release(e1);
    gResourceManager->Release(e2);
    EXPECT_EQ(e1->refCount, 0);
    EXPECT_EQ(gResourceManager->FirstPurged(), e1);
    EXPECT_NE(e1->instance, nullptr);
    // Taken back from the purge list without loading again.
    EXPECT_EQ(gResourceManager->Load("Data/a.tst"), e1);
    EXPECT_EQ(gLoads, 1);
    EXPECT_EQ(gResourceManager->FirstPurged(), nullptr);
    gResourceManager->Release(e1);
    gResourceManager->Purge();
    EXPECT_EQ(e1->instance, nullptr);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(gResourceManager->Load("Data/a.tst"), e1);
    EXPECT_EQ(gLoads, 2);
    gResourceManager->Release(e1);
    gResourceManager->Release(nullptr);
}

TEST_F(ResourceManagerTest, failingLoadersAndUnknownExtensionsGiveNothingAndRetry)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    m_dir.WriteFile("Data/bad.tst", "FAIL: not a resource");
    m_dir.WriteFile("Data/a.unknown", "x");
    ScanModPaths();
    EXPECT_EQ(gResourceManager->Load("Data/bad.tst"), nullptr);
    EXPECT_EQ(gResourceManager->Find("Data/bad.tst")->refCount, 0);
    EXPECT_EQ(gResourceManager->FirstPurged(), gResourceManager->Find("Data/bad.tst"));
    EXPECT_EQ(gResourceManager->Load("Data/bad.tst"), nullptr);
    EXPECT_EQ(gLoads, 2);
    EXPECT_EQ(gResourceManager->Load("Data/a.unknown"), nullptr);
    EXPECT_EQ(gResourceManager->Load("Data/missing.tst"), nullptr);
    EXPECT_EQ(gResourceManager->Load(nullptr), nullptr);
    EXPECT_EQ(gResourceManager->CreateInstance("Data/a.unknown"), nullptr);
}

TEST_F(ResourceManagerTest, laterRegistrationsWinAndExtensionsIgnoreCase)
{
    static int which = 0;
    auto first = [](CStream& s) -> CVFileBase* {
        which = 1;
        return LoadTest(s);
    };
    auto second = [](CStream& s) -> CVFileBase* {
        which = 2;
        return LoadTest(s);
    };
    gResourceManager->RegisterExtension(".tst", first);
    gResourceManager->RegisterExtension("x.TST", second);
    m_dir.WriteFile("Data/a.Tst", "a");
    ScanModPaths();
    std::unique_ptr<CVFileBase> made(gResourceManager->CreateInstance("Data/a.Tst"));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(which, 2);
    // A fresh instance is not stored in the entry and takes no reference.
    EXPECT_EQ(gResourceManager->Find("Data/a.tst")->instance, nullptr);
    EXPECT_EQ(gResourceManager->Find("Data/a.tst")->refCount, 0);
}

TEST_F(ResourceManagerTest, loadsComputeTheCrcForTerrainAndInteriorsOrWhenForced)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    gResourceManager->RegisterExtension(".ter", LoadTest);
    gResourceManager->RegisterExtension(".dif", LoadTest);
    gResourceManager->RegisterExtension(".png", LoadTest);
    const std::string bytes = Content(9000, 7);
    for (const char* name : {"Data/a.ter", "Data/a.dif", "Data/a.png", "Data/b.png"})
        m_dir.WriteFile(name, bytes);
    ScanModPaths();
    CResourceRef ter(gResourceManager->Load("Data/a.ter"));
    CResourceRef dif(gResourceManager->Load("Data/a.dif"));
    CResourceRef png(gResourceManager->Load("Data/a.png"));
    CResourceRef forced(gResourceManager->Load("Data/b.png", true));
    EXPECT_EQ(ter.GetEntry()->crc, Crc(13, bytes));
    EXPECT_EQ(dif.GetEntry()->crc, Crc(13, bytes));
    EXPECT_EQ(png.GetEntry()->crc, 0xFFFFFFFFu);
    EXPECT_EQ(forced.GetEntry()->crc, Crc(13, bytes));
    // The loader still sees the stream from its start after the CRC pass.
    EXPECT_EQ(ter.Get<TestResource>()->bytes, bytes);
    // A forced load of a referenced entry reuses its instance and CRC.
    const int loads = gLoads;
    CResourceRef again(gResourceManager->Load("Data/a.png", true));
    EXPECT_EQ(gLoads, loads);
    EXPECT_EQ(again.GetEntry()->crc, 0xFFFFFFFFu);
    // Unreferenced, a forced load reads the file again.
    png.Release();
    again.Release();
    CResourceRef reread(gResourceManager->Load("Data/a.png", true));
    EXPECT_EQ(gLoads, loads + 1);
    EXPECT_EQ(reread.GetEntry()->crc, Crc(13, bytes));
}

TEST_F(ResourceManagerTest, fileCrcsOfLooseAndPackagedFiles)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    const std::string big = Content(100000, 8); // larger than the test's scratch block
    PackageWriter w;
    w.Add("Data/p.tst", big, PackageWriter::Storage::Compressed);
    m_dir.WriteFile("Data/l.tst", "loose bytes");
    m_dir.WriteFile("Data/empty.tst", "");
    // Three whole blocks of the streamed read and a part of a fourth.
    const std::string large = Content(3 * 65536 + 1234, 5);
    m_dir.WriteFile("Data/large.tst", large);
    ASSERT_TRUE(ScanWithPackage(w));
    RHXu32 empty = 0;
    ASSERT_TRUE(gResourceManager->GetFileCRC("Data/empty.tst", empty, 77));
    EXPECT_EQ(empty, 77u);
    RHXu32 crc = 0;
    ASSERT_TRUE(gResourceManager->GetFileCRC("Data/l.tst", crc, 0xFFFFFFFFu));
    EXPECT_EQ(crc, Crc(0xFFFFFFFFu, "loose bytes"));
    ASSERT_TRUE(gResourceManager->GetFileCRC("Data/p.tst", crc, 0));
    EXPECT_EQ(crc, Crc(0, big));
    ASSERT_TRUE(gResourceManager->GetFileCRC("Data/large.tst", crc, 0xFFFFFFFFu));
    EXPECT_EQ(crc, Crc(0xFFFFFFFFu, large));
    EXPECT_EQ(ScratchGetMark(), 0u);
    EXPECT_FALSE(gResourceManager->GetFileCRC("Data/none.tst", crc, 0));
    // A file that went away after the scan has no CRC.
    std::remove("Data/l.tst");
    EXPECT_FALSE(gResourceManager->GetFileCRC("Data/l.tst", crc, 0));
    m_dir.WriteFile("Data/l.tst", "loose bytes");
    // A referenced file is refused; once released (even unpurged) its instance goes and the CRC is made.
    CResourceRef held(gResourceManager->Load("Data/l.tst"));
    EXPECT_FALSE(gResourceManager->GetFileCRC("Data/l.tst", crc, 0));
    held.Release();
    EXPECT_TRUE(gResourceManager->GetFileCRC("Data/l.tst", crc, 0));
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(gResourceManager->FirstPurged(), nullptr);
}

TEST_F(ResourceManagerTest, resourceRefsCopyReleaseAndAssign)
{
    gResourceManager->RegisterExtension(".tst", LoadTest);
    m_dir.WriteFile("Data/a.tst", "a");
    m_dir.WriteFile("Data/b.tst", "b");
    ScanModPaths();
    CResourceRef a(gResourceManager->Load("Data/a.tst"));
    CResourceEntry* entryA = a.GetEntry();
    {
        CResourceRef copy(a);
        EXPECT_EQ(entryA->refCount, 2);
        CResourceRef other;
        other = a;
        EXPECT_EQ(entryA->refCount, 3);
    }
    EXPECT_EQ(entryA->refCount, 1);
    a.Assign(gResourceManager->Load("Data/b.tst"));
    EXPECT_EQ(entryA->refCount, 0);
    EXPECT_TRUE(entryA->OnPurgeList());
    EXPECT_EQ(a.Get<TestResource>()->bytes, "b");
    a.Release();
    a.Release();
    EXPECT_EQ(gResourceManager->Find("Data/b.tst")->refCount, 0);
}

TEST_F(ResourceManagerTest, addedInstancesAndRemovedEntries)
{
    ScanModPaths();
    auto* kept = new TestResource("kept");
    EXPECT_TRUE(gResourceManager->AddInstance("Data/Made/kept.tst", kept, true));
    CResourceEntry* e = gResourceManager->Find("data/made/KEPT.tst");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, CResourceEntry::KindInstance);
    EXPECT_EQ(e->refCount, 1);
    EXPECT_EQ(e->instance, kept);
    auto* refused = new TestResource("refused");
    EXPECT_FALSE(gResourceManager->AddInstance("Data/Made/kept.tst", refused, false));
    delete refused;
    EXPECT_TRUE(gResourceManager->AddInstance("Data/Made/loose.tst", new TestResource("x"), false));
    CResourceEntry* loose = gResourceManager->Find("Data/Made/loose.tst");
    EXPECT_EQ(loose->refCount, 0);
    EXPECT_TRUE(loose->OnPurgeList());
    // A referenced entry cannot be removed; an unreferenced one goes with its instance.
    EXPECT_FALSE(gResourceManager->RemoveEntry(e));
    EXPECT_TRUE(gResourceManager->RemoveEntry(loose));
    EXPECT_EQ(gDestroyed, 2); // the refused one and the removed one
    EXPECT_FALSE(gResourceManager->Exists("Data/Made/loose.tst"));
    EXPECT_FALSE(gResourceManager->RemoveEntry(nullptr));
    gResourceManager->Release(e);
}

TEST_F(ResourceManagerTest, findMatchWalksTheEntriesByWildcard)
{
    m_dir.WriteFile("Data/Mission/1.mi", "1");
    m_dir.WriteFile("Data/Mission/2.mi", "2");
    m_dir.WriteFile("Data/Mission/list.txt", "l");
    PackageWriter w;
    w.Add("Data/Mission/3.mi", "3", PackageWriter::Storage::Stored);
    ASSERT_TRUE(ScanWithPackage(w));
    std::vector<std::string> found;
    const char* fullPath = nullptr;
    for (CResourceEntry* e = gResourceManager->FindMatch("data/mission/*.MI", &fullPath, nullptr); e;
         e = gResourceManager->FindMatch("data/mission/*.MI", &fullPath, e))
        found.push_back(fullPath);
    std::sort(found.begin(), found.end());
    // The packaged file has no name until it is looked up.
    EXPECT_EQ(found, (std::vector<std::string>{"Data/Mission/1.mi", "Data/Mission/2.mi"}));
    ASSERT_TRUE(gResourceManager->Exists("Data/Mission/3.mi"));
    EXPECT_NE(gResourceManager->FindMatch("*3.mi", &fullPath, nullptr), nullptr);
    EXPECT_STREQ(fullPath, "Data/Mission/3.mi");

    CFilePatternList list("*.MI", 10);
    EXPECT_EQ(gResourceManager->FindAllMatches(list), 3u);
    CFilePatternList small("*", 2);
    EXPECT_EQ(gResourceManager->FindAllMatches(small), 2u);
}

TEST_F(ResourceManagerTest, pathQueries)
{
    m_dir.WriteFile("Client/ui/a.png", "a");
    ScanModPaths();
    char buffer[64];
    gResourceManager->GetFullPath("client/ui/a.png", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Client/ui/a.png");
    gResourceManager->GetFullPath("client/none.png", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "client/none.png");
    EXPECT_STREQ(gResourceManager->GetDirectory("Client/ui/a.png"), "Client/ui");
    EXPECT_STREQ(gResourceManager->GetModPathOf("Client/ui/a.png"), "Client");
    EXPECT_EQ(gResourceManager->GetModPathOf("a.png"), nullptr);
    EXPECT_STREQ(gResourceManager->GetLastModPath(), "Packs");
    EXPECT_STREQ(gResourceManager->JoinPath("f.txt", "Dir"), "Dir/f.txt");
    EXPECT_STREQ(gResourceManager->JoinPath("f.txt", nullptr), "f.txt");
    const char* split[2] = {};
    CResourceManager::SplitPath("a\\b/c\\d.txt", &split[0], &split[1]);
    EXPECT_STREQ(split[0], "a\\b");
    EXPECT_STREQ(split[1], "c\\d.txt");
    CResourceManager::SplitPath("plain.txt", &split[0], &split[1]);
    EXPECT_EQ(split[0], nullptr);
    EXPECT_STREQ(split[1], "plain.txt");
}

TEST_F(ResourceManagerTest, writePathsFollowTheCanonicalFormAndTheList)
{
    struct Case
    {
        const char* path;
        bool valid;
    };
    const Case open[] = {{"Config/Game.cfg", true}, {"/Config/a.txt", false}, {"C:/a.txt", false},
                         {"Config/Game", true},     {"Log/../../x.txt", false}, {"Other/a.txt", false},
                         {"a.txt", false},          {nullptr, false}};
    for (const Case& c : open)
        EXPECT_EQ(gResourceManager->IsValidWritePath(c.path), c.valid) << (c.path ? c.path : "null");
    gResourceManager->SetWritePaths("Config;Log");
    const Case listed[] = {{"log/x.txt", true}, {"Data/x.txt", false}, {"Config/Game", false},
                           {"Config/sub/x.txt", false}};
    for (const Case& c : listed)
        EXPECT_EQ(gResourceManager->IsValidWritePath(c.path), c.valid) << c.path;
}

TEST_F(ResourceManagerTest, writingCreatesFoldersAndEntersTheFile)
{
    m_dir.WriteFile("Config/keep.txt", "k");
    ScanModPaths();
    CFileStream out;
    ASSERT_TRUE(gResourceManager->OpenFileForWrite(out, "config\\Sub\\Deep\\new.cfg", CFileStream::ModeWrite));
    ASSERT_TRUE(out.Write(5, "hello"));
    out.Close();
    // Existing folders are reused in their own case; new ones take the case given.
    EXPECT_EQ(m_dir.ReadFile("Config/Sub/Deep/new.cfg"), "hello");
    CResourceEntry* e = gResourceManager->Find("Config/sub/deep/NEW.cfg");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, CResourceEntry::KindLoose);
    CStreamGuard in(gResourceManager->OpenStream("config/sub/deep/new.cfg"));
    ASSERT_TRUE(in);
    EXPECT_EQ(ReadStream(in.Get()), "hello");
    EXPECT_EQ(e->size, 5u);

    for (const char* refused : {"Config/../escape.txt", "../escape.txt", "/tmp/escape.txt", "Other/escape.txt",
                                "Config\\..\\..\\escape.txt", "Config/", "C:\\escape.txt"})
    {
        CFileStream s;
        EXPECT_FALSE(gResourceManager->OpenFileForWrite(s, refused, CFileStream::ModeWrite)) << refused;
    }
    EXPECT_TRUE(m_dir.ReadFile("escape.txt").empty());
    EXPECT_TRUE(m_dir.ReadFile("Other/escape.txt").empty());
}

namespace
{
// How a child process that ran body ended (by _exit or by a signal).
struct ChildEnd
{
    bool exited;
    int code;
    int signal;
};
template <typename Body>
ChildEnd RunChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}
const std::string kOldSettings = "$pref::Name = \"Old\";\r\n";
} // namespace

TEST_F(ResourceManagerTest, aWriteReplacesTheFileOnlyWhenWholeAndAFailedOneKeepsTheOld)
{
    m_dir.WriteFile("Config/Game.cfg", kOldSettings);
    ScanModPaths();
    const std::string big(40000, 'x');
    {
        CFileStream out;
        ASSERT_TRUE(gResourceManager->OpenFileForWrite(out, "config/GAME.CFG", CFileStream::ModeWrite));
        ASSERT_TRUE(out.Write(static_cast<RHXu32>(big.size()), big.data()));
        EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), kOldSettings) << "the old file stands until the close";
        // A second writer of the same file is refused while the first is open.
        CFileStream second;
        EXPECT_FALSE(gResourceManager->OpenFileForWrite(second, "Config/Game.cfg", CFileStream::ModeWrite));
        EXPECT_TRUE(out.Close());
    }
    EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), big) << "written over the file in its own letter case";
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("Config/Game.cfg.tmp")));
    m_dir.WriteFile("Config/Game.cfg", kOldSettings);

    // The disk takes only 10000 bytes of the file (a full disk, a quota): the write fails midway.
    const ChildEnd full = RunChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {10000, 10000};
        setrlimit(RLIMIT_FSIZE, &limit);
        CFileStream out;
        if (!gResourceManager->OpenFileForWrite(out, "Config/Game.cfg", CFileStream::ModeWrite))
            _exit(2);
        const std::string chunk(4000, 'y');
        bool failed = false;
        for (int i = 0; i < 10 && !failed; ++i)
            failed = !out.Write(static_cast<RHXu32>(chunk.size()), chunk.data());
        if (out.Close())
            _exit(3);
        _exit(failed ? 0 : 4);
    });
    EXPECT_TRUE(full.exited);
    EXPECT_EQ(full.code, 0) << "2: not opened, 3: the close reported success, 4: no write failed";
    EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), kOldSettings);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("Config/Game.cfg.tmp")));

    // The program is killed in the middle of the write: the old file is whole at the next start.
    const ChildEnd killed = RunChild([] {
        CFileStream out;
        if (!gResourceManager->OpenFileForWrite(out, "Config/Game.cfg", CFileStream::ModeWrite))
            _exit(2);
        const std::string chunk(20000, 'z');
        out.Write(static_cast<RHXu32>(chunk.size()), chunk.data());
        std::raise(SIGKILL);
    });
    EXPECT_EQ(killed.signal, SIGKILL);
    EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), kOldSettings);
    // The next write goes through in spite of the temporary file the killed one left.
    {
        CFileStream out;
        ASSERT_TRUE(gResourceManager->OpenFileForWrite(out, "Config/Game.cfg", CFileStream::ModeWrite));
        ASSERT_TRUE(out.Write(3, "new"));
        EXPECT_TRUE(out.Close());
    }
    EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), "new");
}

TEST_F(ResourceManagerTest, aWrittenFileOverridesItsPackagedCopyAtOnce)
{
    PackageWriter w;
    w.Add("Config/Game.cfg", "packaged settings", PackageWriter::Storage::Compressed);
    ASSERT_TRUE(ScanWithPackage(w));
    CStreamGuard before(gResourceManager->OpenStream("Config/Game.cfg"));
    ASSERT_TRUE(before);
    EXPECT_EQ(ReadStream(before.Get()), "packaged settings");
    {
        CFileStream out;
        ASSERT_TRUE(gResourceManager->OpenFileForWrite(out, "config/game.cfg", CFileStream::ModeWrite));
        ASSERT_TRUE(out.Write(7, "written"));
    }
    CResourceEntry* e = gResourceManager->Find("Config/Game.cfg");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, CResourceEntry::KindLoose);
    CStreamGuard after(gResourceManager->OpenStream("CONFIG/GAME.CFG"));
    ASSERT_TRUE(after);
    EXPECT_EQ(ReadStream(after.Get()), "written");
    EXPECT_EQ(gResourceManager->GetSize("Config/Game.cfg"), 7u);
    // The stream opened before still reads its own packaged bytes.
    ASSERT_TRUE(before->SetPosition(0));
    EXPECT_EQ(ReadStream(before.Get()), "packaged settings");
}

TEST_F(ResourceManagerTest, closingAFilterClosesTheStreamsBelowIt)
{
    m_dir.WriteFile("Data/a.dat", "0123456789");
    ScanModPaths();
    CStream* inner = gResourceManager->OpenStream("Data/a.dat");
    ASSERT_NE(inner, nullptr);
    auto* window = new ResizeFilterStream();
    ASSERT_TRUE(window->AttachStream(inner));
    ASSERT_TRUE(window->SetWindow(2, 3));
    char bytes[3];
    ASSERT_TRUE(window->Read(3, bytes));
    EXPECT_EQ(std::string(bytes, 3), "234");
    // Both go; the sanitizer build reports a leak if either stays.
    gResourceManager->CloseStream(window);
    gResourceManager->CloseStream(nullptr);
}

TEST_F(ResourceManagerTest, echoedFileLoadsGoToThePlainPrintOnly)
{
    m_dir.WriteFile("Data/a.dat", "a");
    ScanModPaths();
    gResourceManager->SetEchoFileLoads(true);
    CStreamGuard s(gResourceManager->OpenStream("Data/a.dat"));
    EXPECT_TRUE(s);
    EXPECT_TRUE(m_console->Lines().empty());
}

TEST_F(ResourceManagerTest, sortByLocationGroupsEntriesAndPutsUnknownPathsFirst)
{
    PackageWriter w;
    w.Add("Data/x.dat", "x", PackageWriter::Storage::Stored);
    w.Add("Data/y.dat", "y", PackageWriter::Storage::Stored);
    ASSERT_TRUE(ScanWithPackage(w));
    const char* paths[] = {"Data/y.dat", "Data/none.dat", "Data/x.dat", "Data/y.dat"};
    gResourceManager->SortByLocation(paths, 4);
    EXPECT_STREQ(paths[0], "Data/none.dat");
    // The two lookups of one file sit side by side, whichever folder-name order the table gives.
    const bool xFirst = std::string(paths[1]) == "Data/x.dat";
    EXPECT_STREQ(paths[xFirst ? 2 : 1], "Data/y.dat");
    EXPECT_STREQ(paths[xFirst ? 3 : 2], "Data/y.dat");
    EXPECT_STREQ(paths[xFirst ? 1 : 3], "Data/x.dat");
}
