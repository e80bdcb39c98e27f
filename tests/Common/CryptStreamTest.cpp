// The deciphering streams of the traditional ZIP encryption, checked against an entry enciphered
// by an independent archiver, and the XOR stream behind its check value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/CryptoStream.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Common/ZipCryptStream.h"

namespace
{
using Bytes = std::vector<unsigned char>;

const std::string kPlain = "Hello, streams! 0123456789abcdef";
const char* const kPassword = "Secret";
// The 12-byte encryption header and the 32 enciphered bytes of kPlain, stored (not deflated),
// under the password "Secret", as an independent ZIP archiver wrote them.
const Bytes kEnciphered = {0xC6, 0x3A, 0x27, 0xDF, 0xF1, 0xA1, 0x49, 0xEA, 0xA4, 0x80, 0x2D, 0xC2, 0x8A, 0x04, 0xD0,
                           0x58, 0xB3, 0xD6, 0xE3, 0x5F, 0x78, 0x48, 0xE2, 0xDE, 0xEB, 0xB8, 0xDA, 0x06, 0x94, 0xC4,
                           0x01, 0x50, 0x46, 0x44, 0x13, 0x85, 0xF0, 0x53, 0xAE, 0x05, 0xFD, 0x91, 0xFF, 0x93};

class CryptStreamTest : public testing::Test
{
  protected:
    CryptStreamTest() { CStringTable::Create(); }
    ~CryptStreamTest() override { CStringTable::Destroy(); }
};
} // namespace

TEST_F(CryptStreamTest, anEntryOfAnIndependentArchiverDeciphers)
{
    // A case variant interned first must not change the password's letters.
    gStringTable->Intern("secret");
    Bytes block = {'P', 'K', '!'};
    block.insert(block.end(), kEnciphered.begin(), kEnciphered.end());
    block.push_back('Z'); // whatever follows the entry
    CMemoryStream inner(static_cast<RHXu32>(block.size()), block.data(), true, false);
    ASSERT_TRUE(inner.SetPosition(3));
    CZipCryptRStream crypt;
    crypt.SetPassword(kPassword);
    crypt.SetDataEnd(3 + static_cast<RHXu32>(kEnciphered.size()));
    ASSERT_TRUE(crypt.AttachStream(&inner));
    EXPECT_EQ(crypt.GetDataStart(), 15u);
    EXPECT_EQ(crypt.GetPosition(), 15u) << "positions are the inner stream's";
    char out[40] = {};
    ASSERT_TRUE(crypt.Read(5, out));
    EXPECT_EQ(std::string(out, 5), "Hello");
    EXPECT_FALSE(crypt.Read(40, out + 5)) << "the request runs past the data end";
    EXPECT_EQ(crypt.GetStatus(), CStream::StreamEOS);
    EXPECT_EQ(std::string(out, 32), kPlain);
    EXPECT_EQ(crypt.GetPosition(), 47u);
    EXPECT_FALSE(crypt.Write(1, out));
}

TEST_F(CryptStreamTest, seekingSkipsExactlyTheDifferenceAndRewindsThroughTheHeader)
{
    Bytes block = kEnciphered;
    CMemoryStream inner(static_cast<RHXu32>(block.size()), block.data(), true, false);
    CZipCryptRStream crypt;
    crypt.SetPassword(kPassword);
    ASSERT_TRUE(crypt.AttachStream(&inner));
    EXPECT_EQ(crypt.GetDataEnd(), 44u) << "without a data end, the inner stream's end";
    char out[8];
    ASSERT_TRUE(crypt.Read(3, out));
    ASSERT_TRUE(crypt.SetPosition(12 + 20)) << "forward from the middle";
    ASSERT_TRUE(crypt.Read(4, out));
    EXPECT_EQ(std::string(out, 4), kPlain.substr(20, 4));
    ASSERT_TRUE(crypt.SetPosition(12 + 7)) << "backward: from the header again";
    ASSERT_TRUE(crypt.Read(7, out));
    EXPECT_EQ(std::string(out, 7), kPlain.substr(7, 7));
    ASSERT_TRUE(crypt.SetPosition(12));
    ASSERT_TRUE(crypt.Read(5, out));
    EXPECT_EQ(std::string(out, 5), "Hello");
    EXPECT_FALSE(crypt.SetPosition(45)) << "past the data end";
    EXPECT_FALSE(crypt.SetPosition(4)) << "inside the encryption header";
}

TEST_F(CryptStreamTest, aWrongPasswordGivesWrongBytesWithoutComplaint)
{
    Bytes block = kEnciphered;
    CMemoryStream inner(static_cast<RHXu32>(block.size()), block.data(), true, false);
    CZipCryptRStream crypt;
    crypt.SetPassword("secret");
    ASSERT_TRUE(crypt.AttachStream(&inner));
    char out[32];
    ASSERT_TRUE(crypt.Read(32, out));
    EXPECT_NE(std::string(out, 32), kPlain);

    Bytes shortBlock(5, 0);
    CMemoryStream tooShort(5, shortBlock.data(), true, false);
    CZipCryptRStream other;
    EXPECT_FALSE(other.AttachStream(&tooShort)) << "no room for the encryption header";
    EXPECT_FALSE(other.Read(1, out));
}

TEST_F(CryptStreamTest, theDecipheringWindowSkipsTheHeaderAndReadsInOrder)
{
    Bytes block = {'x', 'y'};
    block.insert(block.end(), kEnciphered.begin(), kEnciphered.end());
    block.insert(block.end(), {'t', 'a', 'i', 'l'});
    CMemoryStream inner(static_cast<RHXu32>(block.size()), block.data(), true, false);
    ASSERT_TRUE(inner.SetPosition(2));
    ResizeFilterStream2 window;
    ASSERT_TRUE(window.AttachStream(&inner));
    ASSERT_TRUE(window.SetWindow(2, static_cast<RHXu32>(kEnciphered.size())));
    window.SetPassword(kPassword);
    EXPECT_EQ(window.GetStreamSize(), 32u) << "the header is not part of the data";
    char out[40] = {};
    ASSERT_TRUE(window.Read(10, out));
    ASSERT_TRUE(window.Read(22, out + 10));
    EXPECT_EQ(std::string(out, 32), kPlain);
    EXPECT_FALSE(window.Read(1, out)) << "the tail after the entry is not read";
    EXPECT_FALSE(window.SetPosition(0));
    window.SetPassword(nullptr);
    window.DetachStream();
    EXPECT_EQ(window.GetStatus(), CStream::StreamClosed);
}

TEST_F(CryptStreamTest, theXorStreamWritesItsCheckValueAndKeyedBytes)
{
    const unsigned char check[4] = {'Z', 'E', 'V', '1'};
    unsigned char key[16];
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<unsigned char>(0x10 + i);
    Bytes block(64, 0);
    CMemoryStream inner(64, block.data(), true, true);
    ASSERT_TRUE(inner.SetPosition(2));
    {
        CCryptoStream writer(&inner, check, key, true);
        ASSERT_EQ(writer.GetStatus(), CStream::StreamOk);
        const Bytes plain(20, 0x00);
        ASSERT_TRUE(writer.Write(20, plain.data()));
        EXPECT_EQ(writer.GetPosition(), 20u);
    }
    // The check value as given, then 0 XOR key = the key bytes, repeating after 16.
    EXPECT_EQ(Bytes(block.begin() + 2, block.begin() + 6), Bytes(check, check + 4));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(block[6 + i], key[i % 16]) << i;

    ASSERT_TRUE(inner.SetPosition(2));
    CCryptoStream reader(&inner, check, key, false);
    ASSERT_EQ(reader.GetStatus(), CStream::StreamOk);
    EXPECT_EQ(reader.GetStreamSize(), 64u - 6u);
    ASSERT_TRUE(reader.SetPosition(14));
    unsigned char out[4];
    ASSERT_TRUE(reader.Read(4, out));
    EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 0x00)) << "the key offset follows the position";

    ASSERT_TRUE(inner.SetPosition(3));
    CCryptoStream wrong(&inner, check, key, false);
    EXPECT_EQ(wrong.GetStatus(), CStream::StreamClosed) << "the first four bytes differ from the check value";
    EXPECT_FALSE(wrong.Read(1, out));
    EXPECT_FALSE(wrong.HasCapability(CStream::kCanRead));

    CMemoryStream readOnly(64, block.data(), true, false);
    CCryptoStream cannotWrite(&readOnly, check, key, true);
    EXPECT_EQ(cannotWrite.GetStatus(), CStream::StreamClosed);
}
