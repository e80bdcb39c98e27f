// The deflating and inflating filter streams: hand-made raw deflate data, round trips through
// several MiB, the end of the data, truncated and damaged input, and seeking.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Common/MemoryStream.h"
#include "Common/ZipStream.h"
#include "TempDir.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// Incompressible bytes from a fixed linear congruential sequence.
Bytes Noise(std::size_t size, RHXu32 seed)
{
    Bytes bytes(size);
    for (auto& b : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// Compressible text-like bytes.
Bytes Text(std::size_t size)
{
    static const char words[] = "the quick brown fox jumps over the lazy dog 0123456789 ";
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(words[(i * 7 + i / 97) % (sizeof(words) - 1)]);
    return bytes;
}

// Compresses data through CZipWriteStream into a memory block after a prefix; returns the block
// and the compressed length.
Bytes Compress(const Bytes& data, RHXu32 prefix, RHXu32* compressedLength, const std::vector<RHXu32>& pieces = {})
{
    Bytes block(data.size() + data.size() / 100 + 4096 + prefix, 0xCC);
    CMemoryStream out(static_cast<RHXu32>(block.size()), block.data(), true, true);
    EXPECT_TRUE(out.SetPosition(prefix));
    CZipWriteStream zip;
    EXPECT_TRUE(zip.AttachStream(&out));
    RHXu32 done = 0;
    for (std::size_t i = 0; done < data.size(); ++i)
    {
        RHXu32 n = pieces.empty() ? static_cast<RHXu32>(data.size()) : pieces[i % pieces.size()];
        if (n > data.size() - done)
            n = static_cast<RHXu32>(data.size() - done);
        EXPECT_TRUE(zip.Write(n, data.data() + done));
        done += n;
    }
    zip.DetachStream();
    *compressedLength = out.GetPosition() - prefix;
    block.resize(out.GetPosition());
    return block;
}
} // namespace

TEST(ZipStreamTest, aHandMadeStoredBlockInflates)
{
    // Final stored block: header bits 1 (last) 00 (stored), LEN 5, NLEN ~5, then the bytes.
    Bytes raw = {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o', 0x99};
    CMemoryStream in(static_cast<RHXu32>(raw.size()), raw.data(), true, false);
    CZipReadStream zip;
    ASSERT_TRUE(zip.AttachStream(&in));
    EXPECT_TRUE(zip.HasCapability(CStream::kCanRead));
    EXPECT_FALSE(zip.HasCapability(CStream::kCanWrite));
    char out[5];
    ASSERT_TRUE(zip.Read(5, out)) << "ending exactly at the end marker succeeds";
    EXPECT_EQ(std::string(out, 5), "hello");
    EXPECT_EQ(zip.GetPosition(), 5u);
    EXPECT_FALSE(zip.Read(1, out));
    EXPECT_EQ(zip.GetStatus(), CStream::StreamEOS);
    EXPECT_FALSE(zip.Write(1, out));

    ASSERT_TRUE(zip.SetPosition(0));
    EXPECT_FALSE(zip.Write(1, out));
    EXPECT_EQ(zip.GetStatus(), CStream::StreamIllegalCall);
    ASSERT_TRUE(zip.Read(2, out)) << "a refused write does not stop reading";
    EXPECT_EQ(std::string(out, 2), "he");
}

TEST(ZipStreamTest, oneLetterDeflatesToTheFixedHuffmanBytes)
{
    Bytes block(16, 0);
    CMemoryStream out(16, block.data(), false, true);
    CZipWriteStream zip;
    ASSERT_TRUE(zip.AttachStream(&out));
    EXPECT_TRUE(zip.HasCapability(CStream::kCanWrite));
    EXPECT_FALSE(zip.HasCapability(CStream::kCanRead));
    ASSERT_TRUE(zip.Write(1, "a"));
    char byte;
    EXPECT_FALSE(zip.Read(1, &byte));
    EXPECT_EQ(zip.GetStatus(), CStream::StreamIllegalCall);
    EXPECT_FALSE(zip.SetPosition(0));
    EXPECT_EQ(zip.GetPosition(), 1u);
    EXPECT_EQ(out.GetPosition(), 0u) << "nothing is written before the detach";
    zip.DetachStream();
    EXPECT_EQ(zip.GetStatus(), CStream::StreamClosed);
    // Final fixed-Huffman block: 'a' (literal 0x61) and the end code, no header, no trailer.
    ASSERT_EQ(out.GetPosition(), 3u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 3), (Bytes{0x4B, 0x04, 0x00}));
}

TEST(ZipStreamTest, roundTripsReadBackIdenticallyAtTheSameInnerPosition)
{
    struct Case
    {
        const char* what;
        Bytes data;
        std::vector<RHXu32> writePieces;
        RHXu32 readPiece;
        bool outputBeyondBuffer; // the compressed output is larger than the writer's buffer
    };
    const Case cases[] = {
        {"empty", {}, {}, 16, false},
        {"small text", Text(1000), {1, 10, 100}, 7, false},
        {"text in odd pieces", Text(300000), {1, 4093, 65536, 3}, 4099, false},
        {"3 MiB of noise", Noise(3u << 20, 7), {1u << 20, 12345}, 1u << 20, true},
        {"5 MiB of text in one write", Text(5u << 20), {}, 5u << 20, false},
    };
    for (const Case& c : cases)
    {
        RHXu32 compressed = 0;
        Bytes block = Compress(c.data, 9, &compressed, c.writePieces);
        if (c.outputBeyondBuffer)
        {
            EXPECT_GT(compressed, CZipWriteStream::kOutputBufferSize) << c.what;
        }
        CMemoryStream in(static_cast<RHXu32>(block.size()), block.data(), true, false);
        ASSERT_TRUE(in.SetPosition(9));
        CZipReadStream zip;
        ASSERT_TRUE(zip.AttachStream(&in));
        Bytes back(c.data.size());
        RHXu32 done = 0;
        while (done < back.size())
        {
            const RHXu32 n = std::min<RHXu32>(c.readPiece, static_cast<RHXu32>(back.size() - done));
            ASSERT_TRUE(zip.Read(n, back.data() + done)) << c.what << " at " << done;
            done += n;
        }
        EXPECT_TRUE(back == c.data) << c.what;
        EXPECT_EQ(zip.GetPosition(), c.data.size());
        char more;
        EXPECT_FALSE(zip.Read(1, &more)) << c.what;
        EXPECT_EQ(zip.GetStatus(), CStream::StreamEOS) << c.what;
    }
}

TEST(ZipStreamTest, aReadThatMeetsTheEndDeliversWhatThereIsAndFails)
{
    const Bytes data = Text(1000);
    RHXu32 compressed = 0;
    Bytes block = Compress(data, 0, &compressed);
    CMemoryStream in(static_cast<RHXu32>(block.size()), block.data(), true, false);
    CZipReadStream zip;
    ASSERT_TRUE(zip.AttachStream(&in));
    Bytes back(2000, 0);
    EXPECT_FALSE(zip.Read(2000, back.data()));
    EXPECT_EQ(zip.GetStatus(), CStream::StreamEOS);
    EXPECT_EQ(zip.GetPosition(), 1000u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_FALSE(zip.Read(1, back.data())) << "every later read fails too";
    EXPECT_EQ(zip.GetStatus(), CStream::StreamEOS);
}

TEST(ZipStreamTest, truncatedAndDamagedDataFailWithoutWaitingForInput)
{
    const Bytes data = Noise(100000, 3);
    RHXu32 compressed = 0;
    const Bytes block = Compress(data, 0, &compressed);
    struct Case
    {
        const char* what;
        Bytes input;
        RHXi32 status;
    };
    Bytes damaged = block;
    damaged[0] = 0x07;                                                         // final block of the reserved type 3
    Bytes storedBad = {0x01, 0x05, 0x00, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o'}; // NLEN is not ~LEN
    const Case cases[] = {
        {"cut in the middle", Bytes(block.begin(), block.begin() + static_cast<long>(block.size() / 2)),
         CStream::StreamEOS},
        {"cut before the end marker", Bytes(block.begin(), block.end() - 1), CStream::StreamEOS},
        {"nothing at all", {}, CStream::StreamEOS},
        {"reserved block type", damaged, CStream::StreamIOError},
        {"stored length check", storedBad, CStream::StreamIOError},
    };
    for (const Case& c : cases)
    {
        Bytes input = c.input;
        CMemoryStream in(static_cast<RHXu32>(input.size()), input.data(), true, false);
        CZipReadStream zip;
        ASSERT_TRUE(zip.AttachStream(&in));
        Bytes back(data.size() + 10);
        EXPECT_FALSE(zip.Read(static_cast<RHXu32>(back.size()), back.data())) << c.what;
        EXPECT_EQ(zip.GetStatus(), c.status) << c.what;
        EXPECT_LT(zip.GetPosition(), data.size() + 10) << c.what;
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + zip.GetPosition(), data.begin()) ||
                    c.status == CStream::StreamIOError)
            << c.what << ": what arrived before the cut is the data";
        EXPECT_FALSE(zip.Read(1, back.data())) << c.what;
    }
}

TEST(ZipStreamTest, seekingRewindsAndSkipsWithinTheUncompressedSize)
{
    const Bytes data = Text(50000);
    RHXu32 compressed = 0;
    Bytes block = Compress(data, 4, &compressed);
    CMemoryStream in(static_cast<RHXu32>(block.size()), block.data(), true, false);
    ASSERT_TRUE(in.SetPosition(4));
    CZipReadStream zip;
    ASSERT_TRUE(zip.AttachStream(&in));
    EXPECT_EQ(zip.GetStreamSize(), 0u);
    EXPECT_FALSE(zip.SetPosition(10)) << "without a known size only the start can be sought";
    zip.SetUncompressedSize(50000);
    EXPECT_EQ(zip.GetStreamSize(), 50000u);

    char out[8];
    ASSERT_TRUE(zip.SetPosition(30000));
    ASSERT_TRUE(zip.Read(8, out));
    EXPECT_EQ(std::memcmp(out, data.data() + 30000, 8), 0);
    ASSERT_TRUE(zip.SetPosition(12345)) << "backwards: from the start again";
    ASSERT_TRUE(zip.Read(8, out));
    EXPECT_EQ(std::memcmp(out, data.data() + 12345, 8), 0);
    EXPECT_EQ(zip.GetStreamSize(), 50000u) << "the size is kept over the rewind";
    ASSERT_TRUE(zip.SetPosition(0));
    ASSERT_TRUE(zip.Read(8, out));
    EXPECT_EQ(std::memcmp(out, data.data(), 8), 0);
    EXPECT_FALSE(zip.SetPosition(50001));

    zip.DetachStream();
    EXPECT_EQ(zip.GetStatus(), CStream::StreamClosed);
    EXPECT_FALSE(zip.Read(1, out));
    EXPECT_FALSE(zip.SetPosition(0));
}

TEST(ZipStreamTest, aSectionInsideAFileRoundTripsWithALengthPatchedAfterDetach)
{
    TempDir dir;
    const std::string path = dir.Path("cache.bin");
    const Bytes data = Noise(2500000, 11);
    {
        CFileStream file;
        ASSERT_TRUE(file.Open(path.c_str(), CFileStream::ModeWrite));
        ASSERT_TRUE(file.WriteUInt32(0)); // the section length, patched below
        CZipWriteStream zip;
        ASSERT_TRUE(zip.AttachStream(&file));
        ASSERT_TRUE(zip.Write(static_cast<RHXu32>(data.size()), data.data()));
        zip.DetachStream();
        const RHXu32 end = file.GetPosition();
        ASSERT_TRUE(file.SetPosition(0));
        ASSERT_TRUE(file.WriteUInt32(end - 4));
        ASSERT_TRUE(file.SetPosition(end));
        ASSERT_TRUE(file.WriteUInt32(0xFEEDFACEu));
    }
    CFileStream file;
    ASSERT_TRUE(file.Open(path.c_str(), CFileStream::ModeRead));
    RHXu32 length = 0;
    ASSERT_TRUE(file.ReadUInt32(length));
    EXPECT_GT(length, CZipWriteStream::kOutputBufferSize);
    CZipReadStream zip;
    ASSERT_TRUE(zip.AttachStream(&file));
    Bytes back(data.size());
    ASSERT_TRUE(zip.Read(static_cast<RHXu32>(back.size()), back.data()));
    EXPECT_TRUE(back == data);
    zip.DetachStream();
    ASSERT_TRUE(file.SetPosition(4 + length));
    RHXu32 marker = 0;
    ASSERT_TRUE(file.ReadUInt32(marker));
    EXPECT_EQ(marker, 0xFEEDFACEu);
}
