// The stream over package entries behaves as the other streams on every read, short ones included.
#include <gtest/gtest.h>

#include <string>

#include "Common/MemoryStream.h"
#include "PackageWriter.h"
#include "Platform/ResPackStream.h"
#include "TempDir.h"

using namespace NS_FileSystem;

namespace
{
std::string Content(std::size_t size)
{
    std::string s;
    for (int line = 0; s.size() < size; ++line)
        s += "entry line " + std::to_string(line) + "\n";
    s.resize(size);
    return s;
}

struct Op
{
    RHXu32 seekTo; // ~0u: no seek
    RHXu32 readSize;
};

// What one step did: result, status, position and the bytes that arrived.
struct Outcome
{
    bool seekOk;
    bool readOk;
    RHXi32 status;
    RHXu32 position;
    std::string bytes;
    bool operator==(const Outcome&) const = default;
};

std::vector<Outcome> RunOps(CStream& s, const std::vector<Op>& ops)
{
    std::vector<Outcome> out;
    for (const Op& op : ops)
    {
        Outcome o{true, false, 0, 0, {}};
        if (op.seekTo != ~0u)
            o.seekOk = s.SetPosition(op.seekTo);
        const RHXu32 before = s.GetPosition();
        std::string buffer(op.readSize, '\0');
        o.readOk = s.Read(op.readSize, buffer.data());
        o.status = s.GetStatus();
        o.position = s.GetPosition();
        o.bytes = buffer.substr(0, o.position - before);
        out.push_back(o);
    }
    return out;
}
} // namespace

class FileSystemStreamAgreementTest : public ::testing::TestWithParam<RHXu32>
{
};

// The same reads on a memory stream and on a packaged copy (stored, one zlib stream, blocks) of the
// same bytes give the same results, statuses, positions and bytes.
TEST_P(FileSystemStreamAgreementTest, shortReadsDeliverWhatIsThereAndFailWithEndOfStream)
{
    const RHXu32 size = GetParam();
    std::string data = Content(size);
    const std::vector<Op> ops = {
        {~0u, 0},        {~0u, 10},       {size - 6, 4}, {~0u, 4}, // runs past the end by 2
        {~0u, 1},        {0, size},                                // exactly everything
        {~0u, 1},        {size, 0},       {size, 1},               // at the end
        {size + 1, 1},                                             // beyond the end: refused
        {size / 2, size},                                          // half delivered
    };
    CMemoryStream memory(size, data.data(), true, false);
    const std::vector<Outcome> expected = RunOps(memory, ops);

    for (PackageWriter::Storage storage : {PackageWriter::Storage::Stored, PackageWriter::Storage::Compressed})
    {
        TempDir dir;
        PackageWriter w;
        w.Add("Data/e.bin", data, storage, 0, 4096);
        w.Build();
        dir.WriteFile("v.zevpf", w.Volume(0));
        SharedPtr volume(NFileReader::Open(dir.Path("v.zevpf").c_str()));
        CFileSystemStream stream;
        EXPECT_EQ(stream.GetStatus(), CStream::StreamClosed);
        stream.SetReader(OpenPackageEntry(volume, w.Entries().at(0).headerOffset));
        ASSERT_EQ(stream.GetStatus(), CStream::StreamOk);
        ASSERT_EQ(stream.GetStreamSize(), size);
        const std::vector<Outcome> got = RunOps(stream, ops);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].seekOk, expected[i].seekOk) << "step " << i;
            EXPECT_EQ(got[i].readOk, expected[i].readOk) << "step " << i;
            EXPECT_EQ(got[i].status, expected[i].status) << "step " << i;
            EXPECT_EQ(got[i].bytes, expected[i].bytes) << "step " << i;
            if (got[i].seekOk)
            {
                EXPECT_EQ(got[i].position, expected[i].position) << "step " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileSystemStreamAgreementTest, ::testing::Values(100u, 12287u, 30000u));

TEST(CFileSystemStream, readsAndSeeksButNeverWrites)
{
    TempDir dir;
    dir.WriteFile("f.bin", "abcdef");
    CFileSystemStream stream;
    EXPECT_FALSE(stream.HasCapability(CStream::kCanRead));
    char c = 0;
    EXPECT_FALSE(stream.Read(1, &c));
    stream.SetReader(SharedPtr(NFileReader::Open(dir.Path("f.bin").c_str())));
    EXPECT_TRUE(stream.HasCapability(CStream::kCanRead));
    EXPECT_TRUE(stream.HasCapability(CStream::kCanSeek));
    EXPECT_FALSE(stream.HasCapability(CStream::kCanWrite));
    EXPECT_FALSE(stream.Write(1, "x"));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamIllegalCall);
    RHXu32 word = 0;
    EXPECT_TRUE(stream.ReadUInt32(word));
    EXPECT_EQ(word, 0x64636261u);
    stream.ClearReader();
    EXPECT_EQ(stream.GetStatus(), CStream::StreamClosed);
    EXPECT_EQ(stream.GetStreamSize(), 0u);
}

TEST(CFileSystemStream, aDamagedBlockIsAnInputErrorNotData)
{
    TempDir dir;
    PackageWriter w;
    const std::string data = Content(3 * 4096);
    w.Add("Data/e.bin", data, PackageWriter::Storage::Compressed, 0, 4096);
    w.Build();
    std::string& volume = w.Volume(0);
    const RHXu32 tableStart = w.Entries().at(0).dataStart;
    const RHXu32 block2 = tableStart + 16 + ReadPackU32(reinterpret_cast<const RHXu8*>(volume.data()) + tableStart + 8);
    for (int i = 2; i < 30; ++i)
        volume[block2 + i] = static_cast<char>(~volume[block2 + i]);
    dir.WriteFile("v.zevpf", volume);
    SharedPtr v(NFileReader::Open(dir.Path("v.zevpf").c_str()));
    CFileSystemStream stream;
    stream.SetReader(OpenPackageEntry(v, w.Entries().at(0).headerOffset));
    std::string buffer(3 * 4096, '\0');
    EXPECT_FALSE(stream.Read(3 * 4096, buffer.data()));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamIOError);
    EXPECT_EQ(stream.GetPosition(), 2u * 4096);
    EXPECT_EQ(buffer.substr(0, 8192), data.substr(0, 8192));
}
