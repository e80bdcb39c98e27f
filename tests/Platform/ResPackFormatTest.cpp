// Package layout parsing against bytes written out by hand from the format.
#include <gtest/gtest.h>

#include <string>

#include "Common/StringUtil.h"
#include "PackageWriter.h"
#include "Platform/ResPackFormat.h"

namespace
{
const RHXu8* Bytes(const std::string& s)
{
    return reinterpret_cast<const RHXu8*>(s.data());
}
} // namespace

TEST(PackageHashes, matchTheKnownValuesOfAbc)
{
    EXPECT_EQ(HashString31("abc"), 96354u);
    EXPECT_EQ(HashString("abc"), 26499u);
    EXPECT_EQ(HashString31(""), 0u);
    // Bytes count unsigned: 0xFF adds 255.
    EXPECT_EQ(HashString31("\xFF"), 255u);
    EXPECT_EQ(HashString31("a\xFF"), 97u * 31u + 255u);
}

TEST(ParseIndexHeader, readsTheFieldsLittleEndian)
{
    const std::string header("ZEVFPACK"
                             "\x01\x02\x03\x04\x05\x06\x07\x08" // reserved, not read
                             "\x02\x00\x00\x00"                 // volume count 2
                             "\x20\x01\x00\x00"                 // directory offset 0x120
                             "\x03\x00\x00\x01"                 // entry count 0x01000003
                             "\x01\x00\x00\x00",                // flags: short records
                             32);
    ResPack::IndexHeader h;
    ASSERT_TRUE(ResPack::ParseIndexHeader(Bytes(header), h));
    EXPECT_EQ(h.volumeCount, 2u);
    EXPECT_EQ(h.directoryOffset, 0x120u);
    EXPECT_EQ(h.entryCount, 0x01000003u);
    EXPECT_EQ(h.RecordSize(), 40u);
    h.flags = 6;
    EXPECT_EQ(h.RecordSize(), 296u);
}

TEST(ParseIndexHeader, refusesEitherMagicDiffering)
{
    for (const char* magic : {"ZEVFPACX", "XEVFPACK", "zevfpack", "PACKZEVF"})
    {
        std::string header(magic);
        header.resize(32, '\0');
        ResPack::IndexHeader h;
        EXPECT_FALSE(ResPack::ParseIndexHeader(Bytes(header), h)) << magic;
    }
}

TEST(ParseEntryRecord, takesEachFieldFromItsOffset)
{
    const std::string record("\x11\x00\x00\x00" // hash1
                             "\x22\x00\x00\x80" // hash2
                             "\x01\x00\x00\x00" // volume index
                             "\x00\x10\x00\x00" // header offset
                             "\x55\x00\x00\x00" // spare
                             "\x00\x30\x00\x00" // size
                             "\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE"
                             "\x78\x56\x34\x12" // CRC
                             "\xEE\xEE\xEE\xEE",
                             40);
    ResPack::EntryRecord r;
    ResPack::ParseEntryRecord(Bytes(record), r);
    EXPECT_EQ(r.hash1, 0x11u);
    EXPECT_EQ(r.hash2, 0x80000022u);
    EXPECT_EQ(r.volumeIndex, 1u);
    EXPECT_EQ(r.headerOffset, 0x1000u);
    EXPECT_EQ(r.spare, 0x55u);
    EXPECT_EQ(r.size, 0x3000u);
    EXPECT_EQ(r.crc, 0x12345678u);
}

TEST(ParseFileHeader, takesEachFieldFromItsOffset)
{
    const std::string header("\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE"
                             "\x40\x00\x00\x00" // compressed size
                             "\x00\x31\x00\x00" // size
                             "\x01\x00\x00\x00" // method
                             "\x00\x20\x00\x00" // block size
                             "\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE",
                             32);
    ResPack::FileHeader h;
    ResPack::ParseFileHeader(Bytes(header), h);
    EXPECT_EQ(h.compressedSize, 0x40u);
    EXPECT_EQ(h.size, 0x3100u);
    EXPECT_EQ(h.method, 1u);
    EXPECT_EQ(h.blockSize, 0x2000u);
}

TEST(ResPackBlockCount, roundsUpToWholeBlocks)
{
    EXPECT_EQ(ResPack::BlockCount(12288, 8192), 2u);
    EXPECT_EQ(ResPack::BlockCount(16384, 8192), 2u);
    EXPECT_EQ(ResPack::BlockCount(16385, 8192), 3u);
    EXPECT_EQ(ResPack::BlockCount(1, 8192), 1u);
}

// The writer that makes every fixture lays out a package exactly as the format says.
TEST(PackageWriter, writesTheIndexAndAStoredEntryByteForByte)
{
    PackageWriter w;
    w.Add("Data/A.dat", "hello", PackageWriter::Storage::Stored);
    w.Build();
    const RHXu32 h1 = HashString("data\\a.dat");
    const RHXu32 h2 = HashString31("data\\a.dat");
    std::string index("ZEVFPACK", 8);
    index += std::string(8, '\0');
    index += std::string("\x01\x00\x00\x00"
                         "\x20\x00\x00\x00"
                         "\x01\x00\x00\x00"
                         "\x01\x00\x00\x00",
                         16);
    AppendU32(index, h1);
    AppendU32(index, h2);
    AppendU32(index, 0); // volume index
    AppendU32(index, 4); // header offset: after the writer's 4 bytes of padding
    AppendU32(index, 5); // spare
    AppendU32(index, 5); // size
    index += std::string(8, '\0');
    AppendU32(index, 0x3610A686u); // CRC-32 of "hello"
    AppendU32(index, 0);
    EXPECT_EQ(w.Index(), index);

    std::string volume("pad!");
    volume += std::string("\x11\x11\x11\x11\x22\x22\x22\x22"
                          "\x00\x00\x00\x00" // compressed size
                          "\x05\x00\x00\x00" // size
                          "\x00\x00\x00\x00" // method 0
                          "\x00\x00\x00\x00" // block size
                          "\x00\x00\x00\x00\x00\x00\x00\x00",
                          32);
    volume += "hello";
    EXPECT_EQ(w.Volume(0), volume);
    EXPECT_EQ(w.Entries().at(0).dataStart, 36u);
}
