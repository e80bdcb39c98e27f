// Package entry readers over volumes made by the test writer, including damaged ones.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PackageWriter.h"
#include "Platform/ResPackReader.h"
#include "TempDir.h"

using namespace NS_FileSystem;

namespace
{
// Compressible bytes that differ at every position class, so misplaced blocks are noticed.
std::string Content(std::size_t size, int seed = 0)
{
    std::string s;
    for (int line = 0; s.size() < size; ++line)
        s += "line " + std::to_string(line * 7 + seed) + " of the entry;\n";
    s.resize(size);
    return s;
}

std::string ReadAll(FileReader& reader, RHXu32 chunk)
{
    std::string out;
    std::string buffer(chunk, '\0');
    while (RHXu32 n = reader.Read(buffer.data(), 1, chunk))
        out.append(buffer, 0, n);
    return out;
}

// One volume written to a temporary folder and opened as the shared volume reader.
struct Volume
{
    TempDir dir;
    SharedPtr reader;
    PackageWriter writer;

    void Open()
    {
        writer.Build();
        OpenVolume();
    }
    void OpenVolume()
    {
        dir.WriteFile("v.zevpf", writer.Volume(0));
        reader = SharedPtr(NFileReader::Open(dir.Path("v.zevpf").c_str()));
        ASSERT_TRUE(reader);
    }
    SharedPtr Entry(std::size_t i) { return OpenPackageEntry(reader, writer.Entries().at(i).headerOffset); }
};
} // namespace

TEST(NFileReader, readsRawBytesAndFailsOnAMissingFile)
{
    TempDir dir;
    dir.WriteFile("Data/Raw.bin", std::string("a\r\nb\0c", 6));
    std::unique_ptr<NFileReader> r(NFileReader::Open(dir.Path("data\\raw.BIN").c_str()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Size(), 6u);
    EXPECT_EQ(ReadAll(*r, 4), std::string("a\r\nb\0c", 6));
    EXPECT_FALSE(r->HasError());
    EXPECT_EQ(NFileReader::Open(dir.Path("Data/none.bin").c_str()), nullptr);
}

TEST(PackageReaders, aShortStoredEntryDeliversWholeElementsOnly)
{
    Volume v;
    v.writer.Add("Data/ten.bin", "0123456789", PackageWriter::Storage::Stored);
    v.Open();
    SharedPtr e = v.Entry(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Size(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(e->Read(buffer, 4, 4), 2u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(e->Tell(), 8u);
    EXPECT_EQ(e->Read(buffer, 4, 1), 0u);
    EXPECT_EQ(e->Tell(), 8u);
    EXPECT_EQ(e->Read(buffer, 1, 5), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
}

struct SeekCase
{
    RHXi32 offset;
    RHXi32 origin;
    bool ok;
    RHXu32 position; // after the seek, from position 40
};

class ReaderSeekTest : public ::testing::TestWithParam<PackageWriter::Storage>
{
};

// The seek rule is the same for every reader: on a 100-byte entry, from position 40.
TEST_P(ReaderSeekTest, followsTheSharedSeekRule)
{
    const SeekCase cases[] = {
        {-1, 2, true, 99}, {1, 2, false, 40},  {0, 2, true, 100},  {-100, 2, true, 0}, {-101, 2, false, 40},
        {100, 0, true, 100}, {101, 0, false, 40}, {-1, 0, false, 40}, {60, 1, true, 100}, {61, 1, false, 40},
        {-40, 1, true, 0},  {-41, 1, false, 40}, {0, 3, false, 40},
    };
    Volume v;
    v.writer.Add("Data/h.bin", Content(100), GetParam());
    v.Open();
    SharedPtr e = v.Entry(0);
    ASSERT_TRUE(e);
    for (const SeekCase& c : cases)
    {
        ASSERT_TRUE(e->Seek(40, 0));
        EXPECT_EQ(e->Seek(c.offset, c.origin), c.ok) << c.offset << "," << c.origin;
        EXPECT_EQ(e->Tell(), c.position) << c.offset << "," << c.origin;
    }
    ASSERT_TRUE(e->Seek(-1, 2));
    char last = 0;
    EXPECT_EQ(e->Read(&last, 1, 1), 1u);
    EXPECT_EQ(last, Content(100)[99]);
}

INSTANTIATE_TEST_SUITE_P(StoredAndCompressed, ReaderSeekTest,
                         ::testing::Values(PackageWriter::Storage::Stored, PackageWriter::Storage::Compressed));

struct SizeCase
{
    RHXu32 size;
    RHXu32 blockSize;
};

class ReaderContentTest : public ::testing::TestWithParam<SizeCase>
{
};

// Entries on both sides of the single-block limit, and block series with a short last block,
// read back in chunks that never line up with the blocks.
TEST_P(ReaderContentTest, compressedEntriesReadBackAsStored)
{
    const SizeCase c = GetParam();
    const std::string data = Content(c.size, 3);
    Volume v;
    v.writer.Add("Data/z.bin", data, PackageWriter::Storage::Compressed, 0, c.blockSize);
    v.writer.Add("Data/s.bin", data, PackageWriter::Storage::Stored);
    v.Open();
    SharedPtr z = v.Entry(0);
    SharedPtr s = v.Entry(1);
    ASSERT_TRUE(z);
    ASSERT_TRUE(s);
    const bool blocks = c.size >= 12288;
    EXPECT_EQ(dynamic_cast<PZipMReader*>(z.Get()) != nullptr, blocks);
    EXPECT_EQ(dynamic_cast<PZipSReader*>(z.Get()) != nullptr, !blocks);
    EXPECT_NE(dynamic_cast<PFileReader*>(s.Get()), nullptr);
    EXPECT_EQ(z->Size(), c.size);
    EXPECT_EQ(ReadAll(*z.Get(), 1000), data);
    EXPECT_EQ(ReadAll(*s.Get(), 3333), data);
    EXPECT_FALSE(z->HasError());
    // Typed reads straddling a block boundary.
    const RHXu32 at = c.blockSize >= 2 ? c.blockSize - 2 : 5;
    ASSERT_TRUE(z->Seek(static_cast<RHXi32>(at), 0));
    RHXu32 word = 0;
    ASSERT_EQ(z->Read(&word, 4, 1), 1u);
    EXPECT_EQ(std::memcmp(&word, data.data() + at, 4), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReaderContentTest,
                         ::testing::Values(SizeCase{12287, 8192}, SizeCase{12288, 8192}, SizeCase{16384, 8192},
                                           SizeCase{50001, 4096}, SizeCase{100000, 8192}, SizeCase{20000, 1}));

TEST(PZipMReader, aSeekCostsOneBlockAndTheEndCostsNone)
{
    const std::string data = Content(8 * 4096, 5);
    Volume v;
    v.writer.Add("Data/m.bin", data, PackageWriter::Storage::Compressed, 0, 4096);
    v.Open();
    SharedPtr e = v.Entry(0);
    ASSERT_TRUE(e);
    auto* m = dynamic_cast<PZipMReader*>(e.Get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->BlockFetchCount(), 1u); // block 0 at open
    for (RHXu32 target : {5u * 4096 + 17, 2u * 4096, 7u * 4096 + 4095, 3u})
    {
        const RHXu32 before = m->BlockFetchCount();
        ASSERT_TRUE(m->Seek(static_cast<RHXi32>(target), 0));
        char c = 0;
        ASSERT_EQ(m->Read(&c, 1, 1), 1u);
        EXPECT_EQ(c, data[target]);
        EXPECT_EQ(m->BlockFetchCount(), before + 1) << target;
    }
    const RHXu32 before = m->BlockFetchCount();
    ASSERT_TRUE(m->Seek(0, 2));
    char c = 0;
    EXPECT_EQ(m->Read(&c, 1, 1), 0u);
    EXPECT_EQ(m->BlockFetchCount(), before);
}

TEST(PackageReaders, twoEntriesOfOneVolumeReadAlternatelyKeepTheirOwnBytes)
{
    const std::string a = Content(30000, 1);
    const std::string b = Content(30000, 2);
    Volume v;
    v.writer.Add("Data/a.bin", a, PackageWriter::Storage::Compressed);
    v.writer.Add("Data/b.bin", b, PackageWriter::Storage::Stored);
    v.Open();
    SharedPtr ra = v.Entry(0);
    SharedPtr rb = v.Entry(1);
    ASSERT_TRUE(ra && rb);
    std::string gotA, gotB;
    char buffer[777];
    for (;;)
    {
        const RHXu32 na = ra->Read(buffer, 1, sizeof buffer);
        gotA.append(buffer, na);
        const RHXu32 nb = rb->Read(buffer, 1, sizeof buffer);
        gotB.append(buffer, nb);
        if (na == 0 && nb == 0)
            break;
    }
    EXPECT_EQ(gotA, a);
    EXPECT_EQ(gotB, b);
    // Entries keep the volume alive: the test's own holder plus the two entries.
    EXPECT_EQ(v.reader.UseCount(), 3);
}

// Damage patched into a three-block entry (block size 4096, 12,288 bytes): each must make the entry
// fail to open.
struct BlockDamage
{
    const char* name;
    RHXu32 headerField; // offset in the file header to patch, or 0 for an offset-table patch
    RHXu32 tableIndex;
    RHXu32 value;
};

class DamagedBlockEntryTest : public ::testing::TestWithParam<BlockDamage>
{
};

TEST_P(DamagedBlockEntryTest, failsToOpen)
{
    const BlockDamage d = GetParam();
    Volume v;
    v.writer.Add("Data/m.bin", Content(12288, 9), PackageWriter::Storage::Compressed, 0, 4096);
    v.writer.Build();
    const auto& placed = v.writer.Entries().at(0);
    if (d.headerField)
        PatchU32(v.writer.Volume(0), placed.headerOffset + d.headerField, d.value);
    else
        PatchU32(v.writer.Volume(0), placed.dataStart + 4 * d.tableIndex, d.value);
    v.OpenVolume();
    EXPECT_FALSE(v.Entry(0)) << d.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBlockEntryTest,
    ::testing::Values(BlockDamage{"block size 0", 20, 0, 0}, BlockDamage{"block size beyond any block", 20, 0, 0x7FFFFFFF},
                      BlockDamage{"size beyond the table", 12, 0, 0xFFFFFFF0u},
                      BlockDamage{"decreasing offsets", 0, 2, 1}, BlockDamage{"equal offsets", 0, 1, 0},
                      BlockDamage{"offset past the volume", 0, 3, 0x00100000},
                      BlockDamage{"block over 8,192 bytes", 0, 3, 9000},
                      BlockDamage{"first offset past the second", 0, 0, 0x7FFFFFFF},
                      BlockDamage{"unknown method", 16, 0, 2}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(PZipMReader, aDamagedLaterBlockFailsTheReadThatReachesIt)
{
    const std::string data = Content(12288, 4);
    Volume v;
    v.writer.Add("Data/m.bin", data, PackageWriter::Storage::Compressed, 0, 4096);
    v.writer.Build();
    const auto& placed = v.writer.Entries().at(0);
    std::string& volume = v.writer.Volume(0);
    // Block 1 starts at its offset-table entry past the 16-byte table; garble its deflate data.
    const RHXu32 block1 = placed.dataStart + 16 + ReadPackU32(reinterpret_cast<const RHXu8*>(volume.data()) + placed.dataStart + 4);
    for (int i = 4; i < 40; ++i)
        volume[block1 + i] = static_cast<char>(volume[block1 + i] ^ 0x5A);
    v.OpenVolume();
    SharedPtr e = v.Entry(0);
    ASSERT_TRUE(e);
    std::string buffer(6000, '\0');
    const RHXu32 n = e->Read(buffer.data(), 1, 6000);
    EXPECT_EQ(n, 4096u); // block 0 is delivered, nothing of block 1
    EXPECT_EQ(buffer.substr(0, 4096), data.substr(0, 4096));
    EXPECT_TRUE(e->HasError());
    // Block 2 is intact and still readable after a seek.
    ASSERT_TRUE(e->Seek(8192, 0));
    EXPECT_EQ(e->Read(buffer.data(), 1, 4096), 4096u);
    EXPECT_EQ(buffer.substr(0, 4096), data.substr(8192));
}

TEST(PZipSReader, damagedOrMisSizedDataFailsToOpen)
{
    for (int damage = 0; damage < 4; ++damage)
    {
        Volume v;
        v.writer.Add("Data/s.bin", Content(5000), PackageWriter::Storage::Compressed);
        v.writer.Build();
        const auto& placed = v.writer.Entries().at(0);
        std::string& volume = v.writer.Volume(0);
        if (damage == 0)
            volume[placed.dataStart + 10] = static_cast<char>(volume[placed.dataStart + 10] ^ 0x77); // garbled
        else if (damage == 1)
            PatchU32(volume, placed.headerOffset + 12, 4000); // decompresses to more than size
        else if (damage == 2)
            PatchU32(volume, placed.headerOffset + 12, 6000); // decompresses to less than size
        else
            PatchU32(volume, placed.headerOffset + 8, 0x10000000); // compressed size past the volume
        v.OpenVolume();
        EXPECT_FALSE(v.Entry(0)) << damage;
    }
}

TEST(PFileReader, aStoredRangePastTheVolumeFailsToOpen)
{
    Volume v;
    v.writer.Add("Data/s.bin", "abc", PackageWriter::Storage::Stored);
    v.writer.Build();
    PatchU32(v.writer.Volume(0), v.writer.Entries().at(0).headerOffset + 12, 4);
    v.OpenVolume();
    EXPECT_FALSE(v.Entry(0));
    // A file header that would run past the end of the volume.
    EXPECT_FALSE(OpenPackageEntry(v.reader, v.reader->Size() - 31));
    EXPECT_FALSE(OpenPackageEntry(v.reader, 0xFFFFFFF0u));
    EXPECT_FALSE(OpenPackageEntry(SharedPtr(), 0));
}
