// The ZIP directory reader on archives built field by field: entries, folders and unknown
// methods, refused archives (comment, several disks, damage) and local headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Common/ZipDirectory.h"
#include "TempDir.h"

namespace
{
struct ArchiveEntry
{
    std::string name;
    RHXu16 method;
    std::string data; // as stored in the archive
    RHXu32 uncompressedSize;
};

void U16(std::string& out, RHXu32 v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void U32(std::string& out, RHXu32 v)
{
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

struct ArchiveOptions
{
    RHXu16 disk = 0;
    RHXu16 directoryDisk = 0;
    int entriesHereDelta = 0;
    std::string comment;
    RHXu32 endSignature = CZipDirectory::kEndSignature;
    RHXu32 centralSignature = CZipDirectory::kCentralSignature;
    RHXu32 directoryOffsetDelta = 0;
};

// A ZIP archive after a prefix: local headers and data, the central directory, the end record.
std::string BuildArchive(const std::vector<ArchiveEntry>& entries, const ArchiveOptions& options = {},
                         std::vector<RHXu32>* localOffsets = nullptr, const std::string& prefix = "")
{
    std::string out = prefix;
    std::vector<RHXu32> offsets;
    for (const ArchiveEntry& e : entries)
    {
        offsets.push_back(static_cast<RHXu32>(out.size()));
        U32(out, CZipDirectory::kLocalSignature);
        U16(out, 20);
        U16(out, 0);
        U16(out, e.method);
        U16(out, 0x6000);
        U16(out, 0x5A21);
        U32(out, 0x12345678);
        U32(out, static_cast<RHXu32>(e.data.size()));
        U32(out, e.uncompressedSize);
        U16(out, static_cast<RHXu32>(e.name.size()));
        U16(out, 3);
        out += e.name;
        out += "xyz"; // extra field
        out += e.data;
    }
    const RHXu32 directoryOffset = static_cast<RHXu32>(out.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const ArchiveEntry& e = entries[i];
        U32(out, options.centralSignature);
        U16(out, 0x031E);
        U16(out, 20);
        U16(out, 0);
        U16(out, e.method);
        U16(out, 0x6000);
        U16(out, 0x5A21);
        U32(out, 0x12345678);
        U32(out, static_cast<RHXu32>(e.data.size()));
        U32(out, e.uncompressedSize);
        U16(out, static_cast<RHXu32>(e.name.size()));
        U16(out, 2);
        U16(out, 4);
        U16(out, 0);
        U16(out, 1);
        U32(out, 0x81A40000);
        U32(out, offsets[i]);
        out += e.name;
        out += "ex";   // extra field
        out += "note"; // entry comment
    }
    const RHXu32 directorySize = static_cast<RHXu32>(out.size()) - directoryOffset;
    U32(out, options.endSignature);
    U16(out, options.disk);
    U16(out, options.directoryDisk);
    U16(out, static_cast<RHXu32>(static_cast<int>(entries.size()) + options.entriesHereDelta));
    U16(out, static_cast<RHXu32>(entries.size()));
    U32(out, directorySize);
    U32(out, directoryOffset + options.directoryOffsetDelta);
    U16(out, static_cast<RHXu32>(options.comment.size()));
    out += options.comment;
    if (localOffsets)
        *localOffsets = offsets;
    return out;
}

const std::vector<ArchiveEntry> kEntries = {
    {"top.txt", 0, "stored text", 11},
    {"Dir/", 0, "", 0},
    {"Dir\\Sub\\deep.bin", 8, std::string("\x4B\x04\x00", 3), 1},
    {"odd.bz2", 12, "BZh", 40},
};

class ZipDirectoryTest : public testing::Test
{
  protected:
    ZipDirectoryTest() { CStringTable::Create(); }
    ~ZipDirectoryTest() override { CStringTable::Destroy(); }
    CZipDirectory directory;
};
} // namespace

TEST_F(ZipDirectoryTest, entriesOfStoredAndDeflatedFilesAreListed)
{
    std::vector<RHXu32> offsets;
    std::string archive = BuildArchive(kEntries, {}, &offsets);
    CMemoryStream stream(static_cast<RHXu32>(archive.size()), archive.data(), true, false);
    ASSERT_TRUE(directory.ReadDirectory(stream));
    const auto& entries = directory.Entries();
    ASSERT_EQ(entries.Count(), 2u) << "the folder and the unknown method are dropped";
    EXPECT_EQ(entries[0].directory, nullptr);
    EXPECT_STREQ(entries[0].fileName, "top.txt");
    EXPECT_EQ(entries[0].deflated, 0u);
    EXPECT_EQ(entries[0].compressedSize, 11u);
    EXPECT_EQ(entries[0].uncompressedSize, 11u);
    EXPECT_EQ(entries[0].localHeaderOffset, offsets[0]);
    EXPECT_STREQ(entries[1].directory, "Dir/Sub");
    EXPECT_STREQ(entries[1].fileName, "deep.bin");
    EXPECT_EQ(entries[1].deflated, 1u);
    EXPECT_EQ(entries[1].compressedSize, 3u);
    EXPECT_EQ(entries[1].uncompressedSize, 1u);
    EXPECT_EQ(entries[1].localHeaderOffset, offsets[2]);
    EXPECT_EQ(stream.GetPosition(), archive.size() - CZipDirectory::kEndRecordSize)
        << "left after the central directory";

    ASSERT_TRUE(stream.SetPosition(offsets[2]));
    CZipDirectoryEntry local{};
    ASSERT_TRUE(CZipDirectory::ReadLocalHeader(stream, local));
    EXPECT_EQ(stream.GetPosition(), offsets[2] + 30u + 16u + 3u) << "left at the entry's data";
    EXPECT_STREQ(local.directory, "Dir/Sub");
    EXPECT_STREQ(local.fileName, "deep.bin");
    EXPECT_EQ(local.deflated, 1u);
    EXPECT_EQ(local.compressedSize, 3u);
    EXPECT_EQ(local.localHeaderOffset, offsets[2]);

    ASSERT_TRUE(stream.SetPosition(offsets[3]));
    EXPECT_FALSE(CZipDirectory::ReadLocalHeader(stream, local)) << "an unknown method";
    EXPECT_EQ(stream.GetPosition(), offsets[3]);
    ASSERT_TRUE(stream.SetPosition(offsets[0] + 1));
    EXPECT_FALSE(CZipDirectory::ReadLocalHeader(stream, local)) << "no signature here";
    EXPECT_EQ(stream.GetPosition(), offsets[0] + 1);
}

TEST_F(ZipDirectoryTest, refusedArchivesLeaveAnEmptyListAndTheStreamWhereItWas)
{
    struct Case
    {
        const char* what;
        ArchiveOptions options;
        std::size_t cut; // bytes cut off the end
    };
    ArchiveOptions comment;
    comment.comment = "an archive comment";
    ArchiveOptions otherDisk;
    otherDisk.disk = 1;
    ArchiveOptions split;
    split.entriesHereDelta = -1;
    ArchiveOptions badEnd;
    badEnd.endSignature = 0x06054B51u;
    ArchiveOptions badCentral;
    badCentral.centralSignature = 0x02014B51u;
    ArchiveOptions farOffset;
    farOffset.directoryOffsetDelta = 100000;
    ArchiveOptions shiftedOffset;
    shiftedOffset.directoryOffsetDelta = 1;
    const Case cases[] = {
        {"an archive comment", comment, 0},
        {"the directory on another disk", otherDisk, 0},
        {"entries spread over disks", split, 0},
        {"a damaged end record", badEnd, 0},
        {"a damaged central header", badCentral, 0},
        {"a directory offset past the end", farOffset, 0},
        {"a directory offset off by one", shiftedOffset, 0},
        {"a cut end record", {}, 5},
    };
    for (const Case& c : cases)
    {
        // Fill the list first: a refused read empties it.
        std::string good = BuildArchive(kEntries);
        CMemoryStream goodStream(static_cast<RHXu32>(good.size()), good.data(), true, false);
        ASSERT_TRUE(directory.ReadDirectory(goodStream));

        std::string archive = BuildArchive(kEntries, c.options);
        archive.resize(archive.size() - c.cut);
        CMemoryStream stream(static_cast<RHXu32>(archive.size()), archive.data(), true, false);
        ASSERT_TRUE(stream.SetPosition(7));
        EXPECT_FALSE(directory.ReadDirectory(stream)) << c.what;
        EXPECT_EQ(directory.Entries().Count(), 0u) << c.what;
        EXPECT_EQ(stream.GetPosition(), 7u) << c.what;
    }
    std::string tiny = "PK";
    CMemoryStream tinyStream(2, tiny.data(), true, false);
    EXPECT_FALSE(directory.ReadDirectory(tinyStream)) << "shorter than an end record";
}

TEST_F(ZipDirectoryTest, archivesOnDiskAreOpenedAndReopenedByPath)
{
    TempDir dir;
    dir.WriteFile("Packs/Test.zip", BuildArchive(kEntries));
    EXPECT_FALSE(directory.Reopen()) << "nothing was opened yet";
    ASSERT_TRUE(directory.Open(dir.Path("packs\\test.zip").c_str()));
    EXPECT_EQ(directory.Entries().Count(), 2u);
    dir.WriteFile("Packs/Test.zip", BuildArchive({kEntries[0]}));
    ASSERT_TRUE(directory.Reopen());
    EXPECT_EQ(directory.Entries().Count(), 1u);
    EXPECT_FALSE(directory.Open(dir.Path("missing.zip").c_str()));
    EXPECT_EQ(directory.Entries().Count(), 0u);
}
