// The buffered disk file stream: the window, the open modes, large transfers, and reads past the
// end, which behave as they do on a memory stream over the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Common/MemoryStream.h"
#include "TempDir.h"

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131) ^ (i >> 8));
    return bytes;
}

std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class FileStreamTest : public testing::Test
{
  protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        dir.WriteFile(name, AsText(bytes));
        return dir.Path(name);
    }
    TempDir dir;
};
} // namespace

TEST_F(FileStreamTest, readsAndWritesInsideTheWindowStayOffTheDiskUntilFlushed)
{
    CFileStream stream;
    EXPECT_EQ(stream.GetStatus(), CStream::StreamClosed);
    EXPECT_FALSE(stream.HasCapability(CStream::kCanRead | CStream::kCanWrite | CStream::kCanSeek));
    ASSERT_TRUE(stream.Open(dir.Path("new.bin").c_str(), CFileStream::ModeReadWrite));
    EXPECT_TRUE(stream.HasCapability(CStream::kCanRead));
    EXPECT_TRUE(stream.HasCapability(CStream::kCanWrite));
    const char ten[] = "0123456789";
    ASSERT_TRUE(stream.Write(10, ten));
    EXPECT_EQ(stream.GetStreamSize(), 10u) << "the unwritten window counts";
    ASSERT_TRUE(stream.SetPosition(2));
    char three[3];
    ASSERT_TRUE(stream.Read(3, three));
    EXPECT_EQ(std::string(three, 3), "234");
    EXPECT_EQ(stream.GetPosition(), 5u);
    EXPECT_EQ(dir.ReadFile("new.bin"), "") << "nothing reached the disk yet";
    ASSERT_TRUE(stream.Flush());
    EXPECT_EQ(dir.ReadFile("new.bin"), "0123456789");
    ASSERT_TRUE(stream.Write(2, "ab")) << "writing goes on at the position inside the window";
    stream.Close();
    EXPECT_EQ(stream.GetStatus(), CStream::StreamClosed);
    EXPECT_EQ(dir.ReadFile("new.bin"), "01234ab789");
}

TEST_F(FileStreamTest, openModesGrantTheirCapabilities)
{
    const std::string path = Write("data.bin", Bytes{'a', 'b', 'c'});
    CFileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeWrite));
    char byte;
    EXPECT_FALSE(stream.Read(1, &byte));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamIllegalCall);
    EXPECT_EQ(stream.GetStreamSize(), 0u) << "write mode truncates";
    ASSERT_TRUE(stream.Write(3, "xyz"));
    stream.Close();

    ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeWriteAppend));
    EXPECT_EQ(stream.GetPosition(), 0u) << "append mode starts at 0; the caller moves to the end";
    ASSERT_TRUE(stream.SetPosition(stream.GetStreamSize()));
    ASSERT_TRUE(stream.Write(2, "12"));
    stream.Close();
    EXPECT_EQ(dir.ReadFile("data.bin"), "xyz12");

    ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeRead));
    EXPECT_FALSE(stream.Write(1, "q"));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamIllegalCall);
    EXPECT_FALSE(stream.HasCapability(CStream::kCanWrite));

    EXPECT_FALSE(stream.Open(dir.Path("missing.bin").c_str(), CFileStream::ModeRead));
    EXPECT_NE(stream.GetStatus(), CStream::StreamOk);
    EXPECT_FALSE(stream.HasCapability(CStream::kCanRead)) << "the file open before was closed";
    EXPECT_FALSE(stream.Open(path.c_str(), 4)) << "there is no mode 4";
}

TEST_F(FileStreamTest, backslashesAndLetterCaseOfThePathAreAccepted)
{
    dir.WriteFile("Sub/File.txt", "hello");
    CFileStream stream;
    ASSERT_TRUE(stream.Open((dir.Path() + "\\sub\\FILE.txt").c_str(), CFileStream::ModeRead));
    char text[5];
    ASSERT_TRUE(stream.Read(5, text));
    EXPECT_EQ(std::string(text, 5), "hello");
}

TEST_F(FileStreamTest, largeAndSmallTransfersAcrossBlocksRoundTrip)
{
    const Bytes data = Pattern(100000);
    // Sizes chosen to land inside a block, exactly on block ends and far past them.
    const RHXu32 sizes[] = {1, 3, 8188, 4, 8192, 20000, 7, 16384, 5, 1000, 40000};
    {
        CFileStream out;
        ASSERT_TRUE(out.Open(dir.Path("big.bin").c_str(), CFileStream::ModeWrite));
        RHXu32 done = 0;
        for (RHXu32 i = 0; done < data.size(); ++i)
        {
            RHXu32 n = sizes[i % std::size(sizes)];
            if (n > data.size() - done)
                n = static_cast<RHXu32>(data.size() - done);
            ASSERT_TRUE(out.Write(n, data.data() + done));
            done += n;
        }
        EXPECT_EQ(out.GetStreamSize(), data.size());
    } // the destructor flushes
    EXPECT_EQ(dir.ReadFile("big.bin"), AsText(data));

    CFileStream in;
    ASSERT_TRUE(in.Open(dir.Path("big.bin").c_str(), CFileStream::ModeRead));
    Bytes back(data.size());
    RHXu32 done = 0;
    for (RHXu32 i = 3; done < data.size(); ++i)
    {
        RHXu32 n = sizes[i % std::size(sizes)];
        if (n > data.size() - done)
            n = static_cast<RHXu32>(data.size() - done);
        ASSERT_TRUE(in.Read(n, back.data() + done)) << "at " << done;
        done += n;
        ASSERT_EQ(in.GetPosition(), done);
    }
    EXPECT_EQ(back, data);

    // Typed values read back from any position, inside a block and across a block end.
    for (RHXu32 at : {0u, 8190u, 8191u, 12345u, 99996u})
    {
        ASSERT_TRUE(in.SetPosition(at));
        RHXu32 value = 0;
        ASSERT_TRUE(in.ReadUInt32(value));
        RHXu32 expected;
        std::memcpy(&expected, data.data() + at, 4);
        EXPECT_EQ(value, expected) << "at " << at;
    }
}

TEST_F(FileStreamTest, overwritingTheMiddleKeepsTheRestOfTheFile)
{
    const Bytes data = Pattern(30000);
    const std::string path = Write("mid.bin", data);
    CFileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeReadWrite));
    Bytes expected = data;
    ASSERT_TRUE(stream.SetPosition(8000));
    char skip[100];
    ASSERT_TRUE(stream.Read(100, skip)) << "fills the window of the block";
    const Bytes patch(500, 0xAB);
    ASSERT_TRUE(stream.Write(500, patch.data())) << "crosses into the next block";
    std::memcpy(expected.data() + 8100, patch.data(), 500);
    ASSERT_TRUE(stream.SetPosition(20000));
    ASSERT_TRUE(stream.Write(3, "xyz"));
    std::memcpy(expected.data() + 20000, "xyz", 3);
    RHXu8 after = 0;
    ASSERT_TRUE(stream.ReadUInt8(after));
    EXPECT_EQ(after, data[20003]);
    EXPECT_EQ(stream.GetStreamSize(), data.size());
    stream.Close();
    EXPECT_EQ(dir.ReadFile("mid.bin"), AsText(expected));
}

namespace
{
struct ReadStep
{
    RHXi64 seek; // -1: no seek before the read
    RHXu32 size;
};

struct ReadOutcome
{
    bool result;
    RHXi32 status;
    RHXu32 position;
    std::string bytes;
    bool operator==(const ReadOutcome&) const = default;
};

void PrintTo(const ReadOutcome& o, std::ostream* out)
{
    *out << "{" << (o.result ? "true" : "false") << ", " << CStream::GetStatusName(o.status) << ", at " << o.position
         << ", " << o.bytes.size() << " bytes}";
}

std::vector<ReadOutcome> RunSteps(CStream& stream, const std::vector<ReadStep>& steps)
{
    std::vector<ReadOutcome> outcomes;
    for (const ReadStep& step : steps)
    {
        if (step.seek >= 0)
            stream.SetPosition(static_cast<RHXu32>(step.seek));
        const RHXu32 before = stream.GetPosition();
        std::string buffer(step.size, '\0');
        const bool result = stream.Read(step.size, buffer.data());
        const RHXu32 after = stream.GetPosition();
        buffer.resize(after >= before && after - before <= step.size ? after - before : 0);
        outcomes.push_back({result, stream.GetStatus(), after, buffer});
    }
    return outcomes;
}
} // namespace

// A loader must behave the same on a loose file and on the same bytes in memory (or in a package):
// a read that runs past the end delivers what is there, advances, and fails with end of stream.
TEST_F(FileStreamTest, aReadPastTheEndFailsWithEndOfStreamLikeTheMemoryStream)
{
    struct Case
    {
        const char* what;
        RHXu32 fileSize;
        std::vector<ReadStep> steps;
    };
    const Case cases[] = {
        {"100 bytes at 90 of 100, then again", 100, {{90, 100}, {-1, 1}, {-1, 1}}},
        {"exactly to the end, then one more", 100, {{90, 10}, {-1, 1}, {0, 4}}},
        {"a failed read, then back inside the window", 100, {{95, 10}, {50, 2}}},
        {"a large read past the end goes straight to the caller", 20000, {{0, 30000}, {19990, 10}, {-1, 1}}},
        {"from the middle of the last block past the end", 20000, {{16390, 5000}, {16380, 5}}},
        {"an empty file", 0, {{-1, 1}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        const Bytes data = Pattern(c.fileSize);
        const std::string path = Write("end.bin", data);
        CFileStream file;
        ASSERT_TRUE(file.Open(path.c_str(), CFileStream::ModeRead));
        Bytes copy = data;
        CMemoryStream memory(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
        const auto fromFile = RunSteps(file, c.steps);
        const auto fromMemory = RunSteps(memory, c.steps);
        EXPECT_EQ(fromFile, fromMemory) << c.what;
    }

    // The case of the first row, spelled out.
    const Bytes data = Pattern(100);
    const std::string path = Write("end.bin", data);
    CFileStream file;
    ASSERT_TRUE(file.Open(path.c_str(), CFileStream::ModeRead));
    ASSERT_TRUE(file.SetPosition(90));
    unsigned char buffer[100] = {};
    EXPECT_FALSE(file.Read(100, buffer));
    EXPECT_EQ(file.GetStatus(), CStream::StreamEOS);
    EXPECT_EQ(file.GetPosition(), 100u);
    EXPECT_EQ(std::memcmp(buffer, data.data() + 90, 10), 0);
    EXPECT_FALSE(file.Read(1, buffer));
    RHXu32 value = 0;
    ASSERT_TRUE(file.SetPosition(96));
    EXPECT_TRUE(file.ReadUInt32(value)) << "seeking back makes reads work again";
    EXPECT_FALSE(file.ReadUInt32(value));
}

TEST_F(FileStreamTest, seekingToOrPastTheEndEndsReadsButAllowsWrites)
{
    const std::string path = Write("seek.bin", Pattern(100));
    CFileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeReadWrite));
    EXPECT_TRUE(stream.SetPosition(100));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamEOS);
    char byte;
    EXPECT_FALSE(stream.Read(1, &byte));
    EXPECT_TRUE(stream.SetPosition(150));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamEOS);
    EXPECT_FALSE(stream.Read(1, &byte));
    ASSERT_TRUE(stream.Write(1, "!"));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamOk);
    EXPECT_EQ(stream.GetStreamSize(), 151u);
    stream.Close();
    const std::string text = dir.ReadFile("seek.bin");
    ASSERT_EQ(text.size(), 151u);
    EXPECT_EQ(text[150], '!');
    EXPECT_EQ(text[120], '\0') << "the gap reads as zero bytes";
}

TEST_F(FileStreamTest, theStreamCrcOfAFileMatchesItsBytes)
{
    const Bytes data = Pattern(10000);
    const std::string path = Write("crc.bin", data);
    CFileStream file;
    ASSERT_TRUE(file.Open(path.c_str(), CFileStream::ModeRead));
    CMemoryStream memory(static_cast<RHXu32>(data.size()), const_cast<unsigned char*>(data.data()), true, false);
    EXPECT_EQ(ComputeStreamCRC(file, 13), ComputeStreamCRC(memory, 13));
    EXPECT_EQ(file.GetPosition(), 0u);
}
