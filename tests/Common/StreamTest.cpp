// The stream interface over memory: typed values, string forms, lines, status names, the memory
// stream's end handling, the window filter and the stream CRC.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "Common/FilterStream.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes FromText(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
} // namespace

TEST(StreamTest, typedValuesAreWrittenLittleEndianFieldByField)
{
    Bytes buffer(64, 0xEE);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(out.WriteUInt8(0x81));
    ASSERT_TRUE(out.WriteInt8(-2));
    ASSERT_TRUE(out.WriteUInt16(0x0201));
    ASSERT_TRUE(out.WriteInt16(-3));
    ASSERT_TRUE(out.WriteUInt32(0x04030201u));
    ASSERT_TRUE(out.WriteInt32(-2));
    ASSERT_TRUE(out.WriteFloat(1.0f));
    ASSERT_TRUE(out.WriteDouble(-2.0));
    const Bytes expected = {0x81, 0xFE, 0x01, 0x02, 0xFD, 0xFF, 0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF,
                            0xFF, 0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0x00, 0xC0};
    EXPECT_EQ(out.GetPosition(), expected.size());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(expected.size())), expected);

    CMemoryStream in(static_cast<RHXu32>(expected.size()), const_cast<unsigned char*>(expected.data()), true, false);
    RHXu8 u8;
    RHXi8 i8;
    RHXu16 u16;
    RHXi16 i16;
    RHXu32 u32;
    RHXi32 i32;
    RHXf32 f32;
    RHXf64 f64;
    ASSERT_TRUE(in.ReadUInt8(u8) && in.ReadInt8(i8) && in.ReadUInt16(u16) && in.ReadInt16(i16) && in.ReadUInt32(u32) &&
                in.ReadInt32(i32) && in.ReadFloat(f32) && in.ReadDouble(f64));
    EXPECT_EQ(u8, 0x81);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u16, 0x0201);
    EXPECT_EQ(i16, -3);
    EXPECT_EQ(u32, 0x04030201u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(f32, 1.0f);
    EXPECT_EQ(f64, -2.0);
    EXPECT_FALSE(in.ReadUInt8(u8)) << "nothing is left";
    EXPECT_EQ(in.GetStatus(), CStream::StreamEOS);
}

TEST(StreamTest, shortStringsCarryAOneByteLengthCutToTheMaximum)
{
    Bytes buffer(600, 0);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), true, true);
    ASSERT_TRUE(out.WriteString("abc", 2));
    ASSERT_TRUE(out.WriteString(nullptr));
    const std::string longText(300, 'x');
    ASSERT_TRUE(out.WriteString(longText.c_str(), 1000)) << "a length byte never holds more than 255";
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), (Bytes{2, 'a', 'b', 0, 255}));
    EXPECT_EQ(out.GetPosition(), 5u + 255u);

    ASSERT_TRUE(out.SetPosition(0));
    char text[CStream::kStringBufferSize];
    ASSERT_TRUE(out.ReadString(text));
    EXPECT_STREQ(text, "ab");
    ASSERT_TRUE(out.ReadString(text));
    EXPECT_STREQ(text, "");
    ASSERT_TRUE(out.ReadString(text));
    EXPECT_EQ(std::string(text), std::string(255, 'x'));
}

TEST(StreamTest, aTruncatedStringFailsAndHoldsOnlyWhatArrived)
{
    Bytes data = {5, 'a', 'b'};
    CMemoryStream in(3, data.data(), true, false);
    char text[CStream::kStringBufferSize];
    std::memset(text, 'Z', sizeof(text));
    EXPECT_FALSE(in.ReadString(text));
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(in.GetStatus(), CStream::StreamEOS);
    EXPECT_FALSE(in.ReadString(text)) << "no length byte is left";
    EXPECT_STREQ(text, "");
}

TEST(StreamTest, internedStringsComeFromTheStringTable)
{
    CStringTable::Create();
    Bytes data = {4, 'N', 'a', 'm', 'e', 4, 'n', 'a', 'm', 'e'};
    CMemoryStream in(static_cast<RHXu32>(data.size()), data.data(), true, false);
    const char* first = in.ReadInternedString(false);
    const char* second = in.ReadInternedString(false);
    EXPECT_STREQ(first, "Name");
    EXPECT_EQ(first, second) << "case-blind interning returns the form stored first";
    EXPECT_STREQ(in.ReadInternedString(false), "") << "nothing left: the empty text, never null";
    EXPECT_EQ(in.GetStatus(), CStream::StreamEOS);
    CStringTable::Destroy();
}

TEST(StreamTest, longStringsCarryAU32LengthCheckedAgainstTheBuffer)
{
    Bytes buffer(32, 0);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), true, true);
    ASSERT_TRUE(out.WriteLongString(4, "hello"));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), (Bytes{4, 0, 0, 0, 'h', 'e', 'l', 'l'}));

    ASSERT_TRUE(out.SetPosition(0));
    char text[5];
    ASSERT_TRUE(out.ReadLongString(4, text));
    EXPECT_STREQ(text, "hell");

    ASSERT_TRUE(out.SetPosition(0));
    char small[4];
    EXPECT_FALSE(out.ReadLongString(3, small)) << "a length beyond the buffer is refused";
    EXPECT_EQ(out.GetStatus(), CStream::StreamIOError);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(out.GetPosition(), 4u) << "nothing after the length is read";
}

TEST(StreamTest, linesEndAtLineFeedsAndDropCarriageReturns)
{
    struct Case
    {
        const char* bytes;
        RHXu32 bufferSize;
        std::vector<std::string> lines; // lines read until ReadLine fails
    };
    const Case cases[] = {
        {"ab\r\ncd", 16, {"ab", "cd"}},
        {"a\r\rb\n\nc\n", 16, {"ab", "", "c"}},
        {"abcdef\nxy", 4, {"abc", "ef", "xy"}}, // "d" is read when the buffer is full and dropped
        {"ab", 1, {"", ""}},                    // each call consumes one character
        {"", 8, {}},
    };
    for (const Case& c : cases)
    {
        Bytes data = FromText(c.bytes);
        CMemoryStream in(static_cast<RHXu32>(data.size()), data.data(), true, false);
        std::vector<std::string> lines;
        std::vector<char> buffer(c.bufferSize);
        while (in.ReadLine(buffer.data(), c.bufferSize))
            lines.emplace_back(buffer.data());
        EXPECT_EQ(lines, c.lines) << "input " << c.bytes << " buffer " << c.bufferSize;
    }

    Bytes out(16, 0);
    CMemoryStream writer(16, out.data(), false, true);
    ASSERT_TRUE(writer.WriteLine("ok"));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "ok\r\n");
}

TEST(StreamTest, statusNamesCoverEveryValue)
{
    const char* const names[] = {"StreamOk",          "StreamIOError", "StreamEOS",
                                 "StreamIllegalCall", "StreamClosed",  "StreamUnknownError"};
    for (int status = 0; status < 6; ++status)
        EXPECT_STREQ(CStream::GetStatusName(status), names[status]);
    EXPECT_STREQ(CStream::GetStatusName(7), "Invalid CStream::Status");
    EXPECT_STREQ(CStream::GetStatusName(-1), "Invalid CStream::Status");
}

TEST(MemoryStreamTest, positionsUpToTheEndAreAllowedAndBeyondFail)
{
    unsigned char data[4] = {1, 2, 3, 4};
    CMemoryStream stream(4, data, true, true);
    EXPECT_EQ(stream.GetStatus(), CStream::StreamOk);
    EXPECT_TRUE(stream.HasCapability(CStream::kCanSeek));
    EXPECT_TRUE(stream.SetPosition(4));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamEOS);
    EXPECT_FALSE(stream.SetPosition(5));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamUnknownError);
    unsigned char byte = 0;
    EXPECT_FALSE(stream.Read(1, &byte)) << "reading past the end delivers nothing";
    EXPECT_FALSE(stream.Write(1, &byte));
    EXPECT_TRUE(stream.SetPosition(1));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamOk);
}

TEST(MemoryStreamTest, aReadPastTheEndDeliversWhatIsThereAndFails)
{
    unsigned char data[4] = {1, 2, 3, 4};
    CMemoryStream stream(4, data, true, false);
    ASSERT_TRUE(stream.SetPosition(2));
    unsigned char out[4] = {0, 0, 0, 0};
    EXPECT_FALSE(stream.Read(4, out));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamEOS);
    EXPECT_EQ(stream.GetPosition(), 4u);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 0);

    ASSERT_TRUE(stream.SetPosition(2));
    EXPECT_TRUE(stream.Read(2, out)) << "a read that ends exactly at the end succeeds";
    EXPECT_EQ(stream.GetStatus(), CStream::StreamOk);
    EXPECT_FALSE(stream.Read(1, out));
    EXPECT_EQ(stream.GetStatus(), CStream::StreamEOS);
    EXPECT_TRUE(stream.Read(0, out)) << "size 0 succeeds at once";
}

TEST(MemoryStreamTest, capabilitiesAreChecked)
{
    unsigned char data[4] = {};
    CMemoryStream readOnly(4, data, true, false);
    EXPECT_FALSE(readOnly.HasCapability(CStream::kCanWrite));
    EXPECT_FALSE(readOnly.Write(1, data));
    EXPECT_EQ(readOnly.GetStatus(), CStream::StreamIllegalCall);
    CMemoryStream writeOnly(4, data, false, true);
    EXPECT_FALSE(writeOnly.Read(1, data));
    EXPECT_EQ(writeOnly.GetStatus(), CStream::StreamIllegalCall);
    const unsigned char five[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(writeOnly.Write(5, five)) << "only four bytes fit";
    EXPECT_EQ(writeOnly.GetStatus(), CStream::StreamEOS);
    EXPECT_EQ(std::memcmp(data, five, 4), 0);
}

TEST(ResizeFilterStreamTest, aWindowReadsItsPartAndKeepsTheInnerPosition)
{
    Bytes data = FromText("0123456789");
    CMemoryStream inner(10, data.data(), true, false);
    ResizeFilterStream window;
    EXPECT_FALSE(window.SetWindow(0, 1)) << "nothing attached";
    ASSERT_TRUE(window.AttachStream(&inner));
    EXPECT_EQ(window.GetStreamSize(), 10u);
    EXPECT_FALSE(window.SetWindow(10, 0)) << "start must lie inside the inner stream";
    EXPECT_FALSE(window.SetWindow(8, 3));
    ASSERT_TRUE(window.SetWindow(3, 4));
    EXPECT_EQ(window.GetStreamSize(), 4u);
    ASSERT_TRUE(inner.SetPosition(1));

    char out[8] = {};
    ASSERT_TRUE(window.Read(2, out));
    EXPECT_EQ(std::string(out, 2), "34");
    EXPECT_EQ(window.GetPosition(), 2u);
    EXPECT_EQ(inner.GetPosition(), 1u) << "the inner position is put back";
    EXPECT_FALSE(window.Read(5, out)) << "the window ends after two more bytes";
    EXPECT_EQ(std::string(out, 2), "56");
    EXPECT_EQ(window.GetStatus(), CStream::StreamEOS);
    EXPECT_EQ(window.GetPosition(), 4u);
    EXPECT_FALSE(window.Read(1, out));

    EXPECT_TRUE(window.SetPosition(1));
    EXPECT_FALSE(window.SetPosition(4)) << "the end of the window cannot be sought";
    EXPECT_EQ(window.GetPosition(), 4u);
    EXPECT_FALSE(window.Write(1, out));

    window.DetachStream();
    EXPECT_EQ(window.GetStatus(), CStream::StreamClosed);
    EXPECT_EQ(window.GetPosition(), 0u);
    EXPECT_FALSE(window.Read(1, out));
}

TEST(StreamCrcTest, theCrcCoversTheWholeStreamInChunksAndRewinds)
{
    Bytes check = FromText("123456789");
    CMemoryStream small(9, check.data(), true, false);
    ASSERT_TRUE(small.SetPosition(5));
    EXPECT_EQ(ComputeStreamCRC(small, 0), 0xCBF43926u) << "the CRC-32 check value";
    EXPECT_EQ(small.GetPosition(), 0u);

    // The initial value continues a CRC: the CRC of "1234" continued over "56789".
    Bytes tail = FromText("56789");
    CMemoryStream rest(5, tail.data(), true, false);
    EXPECT_EQ(ComputeStreamCRC(rest, static_cast<RHXu32>(crc32(0, check.data(), 4))), 0xCBF43926u);

    Bytes large(4096 * 3 + 17);
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<unsigned char>(i * 7 + (i >> 9));
    CMemoryStream big(static_cast<RHXu32>(large.size()), large.data(), true, false);
    const uLong whole = crc32(13, large.data(), static_cast<uInt>(large.size()));
    EXPECT_EQ(ComputeStreamCRC(big, 13), static_cast<RHXu32>(whole));
}

namespace
{
// A stream whose Read claims success while it delivers only half of what was asked.
class ShortReadStream : public CStream
{
  public:
    bool HasCapability(RHXu32 bits) const override { return (bits & kCanRead) != 0; }
    RHXu32 GetPosition() const override { return m_position; }
    bool SetPosition(RHXu32 position) override
    {
        m_position = position;
        return true;
    }
    RHXu32 GetStreamSize() const override { return 1000; }
    bool Read(RHXu32 size, void* buffer) override
    {
        std::memset(buffer, 0x55, size / 2);
        m_position += size / 2;
        return true;
    }
    bool Write(RHXu32, const void*) override { return false; }

  private:
    RHXu32 m_position = 0;
};
} // namespace

TEST(StreamTest, readExactSucceedsOnlyWhenEveryByteArrived)
{
    Bytes data = {1, 2, 3, 4, 5};
    CMemoryStream stream(static_cast<RHXu32>(data.size()), data.data(), true, false);
    unsigned char out[8] = {};
    EXPECT_TRUE(stream.ReadExact(0, out));
    EXPECT_TRUE(stream.ReadExact(3, out));
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{1, 2, 3}));
    EXPECT_FALSE(stream.ReadExact(3, out)) << "two bytes left";
    EXPECT_EQ(stream.GetStatus(), CStream::StreamEOS);

    ShortReadStream liar;
    EXPECT_TRUE(liar.Read(4, out));
    EXPECT_FALSE(liar.ReadExact(4, out));
}
