// MD5: the RFC 1321 test suite, nettle on every padding boundary, pieces, reports and GetMD5.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <nettle/md5.h>
#include <sstream>
#include <string>

#include "CipherTestBytes.h"
#include "Common/FileStream.h"
#include "Common/MD5.h"
#include "Common/MemoryStream.h"
#include "TempDir.h"

namespace
{
std::string HexOf(MD5& digest)
{
    return digest.hex_digest().get();
}

std::string DigestOf(const Bytes& data)
{
    MD5 digest;
    digest.update(data.data(), static_cast<RHXu32>(data.size()));
    digest.finalize();
    return HexOf(digest);
}

std::string NettleDigest(const Bytes& data)
{
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), data.data());
    std::uint8_t out[16];
    md5_digest(&ctx, 16, out);
    return ToHex(out, 16);
}
} // namespace

TEST(MD5Test, digestsTheRfc1321TestSuite)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases)
    {
        EXPECT_EQ(DigestOf(Bytes(text, text + std::strlen(text))), hex) << '"' << text << '"';
        std::ostringstream written;
        MD5 digest;
        digest.update(reinterpret_cast<const RHXu8*>(text), static_cast<RHXu32>(std::strlen(text)));
        digest.finalize();
        written << digest;
        EXPECT_EQ(written.str(), hex);
    }
}

TEST(MD5Test, matchesNettleAroundEveryPaddingBoundaryAndInAnyPieces)
{
    for (std::size_t length : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 121u, 128u, 1000u, 4097u})
    {
        const Bytes data = Pattern(length, static_cast<std::uint32_t>(length));
        const std::string expected = NettleDigest(data);
        EXPECT_EQ(DigestOf(data), expected) << length << " bytes";
        for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 200u})
        {
            MD5 digest;
            for (std::size_t at = 0; at < length; at += piece)
                digest.update(data.data() + at, static_cast<RHXu32>(std::min(piece, length - at)));
            digest.update(data.data(), 0);
            digest.finalize();
            EXPECT_EQ(HexOf(digest), expected) << length << " bytes in pieces of " << piece;
        }
    }
}

TEST(MD5Test, rawDigestIsACopyOfTheDigestBytes)
{
    MD5 digest;
    digest.update(reinterpret_cast<const RHXu8*>("abc"), 3);
    digest.finalize();
    const auto raw = digest.raw_digest();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(ToHex(raw.get(), 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5Test, afterFinalizeOnlyReportsUntilInitStartsAgain)
{
    MD5 digest;
    digest.update(reinterpret_cast<const RHXu8*>("abc"), 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(digest.raw_digest(), nullptr);
    EXPECT_STREQ(digest.hex_digest().get(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n");

    digest.finalize();
    testing::internal::CaptureStderr();
    digest.update(reinterpret_cast<const RHXu8*>("more"), 4);
    digest.finalize();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MD5::update:  Can't update a finalized digest!\n"
                                                      "MD5::finalize:  Already finalized this digest!\n");
    EXPECT_EQ(HexOf(digest), "900150983cd24fb0d6963f7d28e17f72");

    // Reused after init, as the chat routine does for its second digest.
    digest.init();
    EXPECT_FALSE(digest.IsFinalized());
    digest.update(reinterpret_cast<const RHXu8*>("a"), 1);
    digest.finalize();
    EXPECT_EQ(HexOf(digest), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(MD5Test, theFileFormReadsToTheEndAndClosesTheFile)
{
    TempDir dir;
    const Bytes data = Pattern(3000, 21);
    dir.WriteFile("data.bin", std::string(data.begin(), data.end()));
    std::FILE* file = std::fopen(dir.Path("data.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    MD5 digest(file); // closes the file
    EXPECT_TRUE(digest.IsFinalized());
    EXPECT_EQ(HexOf(digest), NettleDigest(data));
}

TEST(MD5Test, theStreamFormDigestsFromThePositionToTheEnd)
{
    for (std::size_t length : {0u, 1u, 1023u, 1024u, 1025u, 2048u, 3000u})
    {
        Bytes data = Pattern(length, 22);
        CMemoryStream whole(static_cast<RHXu32>(length), data.data(), true, false);
        MD5 digest(whole);
        EXPECT_EQ(HexOf(digest), NettleDigest(data)) << length << " bytes";
        if (length > 10)
        {
            CMemoryStream rest(static_cast<RHXu32>(length), data.data(), true, false);
            ASSERT_TRUE(rest.SetPosition(10));
            MD5 digest(rest);
            EXPECT_EQ(HexOf(digest), NettleDigest(Bytes(data.begin() + 10, data.end()))) << length << " bytes";
        }
    }
    // A stream that cannot be read adds nothing.
    Bytes data = Pattern(100, 23);
    CMemoryStream writeOnly(100, data.data(), false, true);
    MD5 nothing(writeOnly);
    EXPECT_EQ(HexOf(nothing), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5Test, theStreamFormReadsAFileStreamAcrossItsWindows)
{
    TempDir dir;
    const Bytes data = Pattern(20000, 24);
    dir.WriteFile("big.bin", std::string(data.begin(), data.end()));
    CFileStream file;
    ASSERT_TRUE(file.Open(dir.Path("big.bin").c_str(), CFileStream::ModeRead));
    MD5 digest(file);
    EXPECT_EQ(HexOf(digest), NettleDigest(data));
}

TEST(MD5Test, getMD5ReturnsTheSharedDigestOfItsBuffer)
{
    const unsigned char* first = GetMD5("abc", 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ToHex(first, 16), "900150983cd24fb0d6963f7d28e17f72");
    const unsigned char* second = GetMD5("", 0);
    EXPECT_EQ(second, first) << "one shared digest object";
    EXPECT_EQ(ToHex(first, 16), "d41d8cd98f00b204e9800998ecf8427e") << "the second call overwrote the first";
    EXPECT_EQ(ToHex(GetMD5(nullptr, 0), 16), "d41d8cd98f00b204e9800998ecf8427e");
    // GBK bytes of a password digest exactly as given.
    const char* gbk = "\xc3\xdc\xc2\xeb";
    EXPECT_EQ(ToHex(GetMD5(gbk, 4), 16), NettleDigest(Bytes(gbk, gbk + 4)));

    EXPECT_EQ(GetMD5("abc", -1), nullptr);
    EXPECT_EQ(GetMD5(nullptr, 5), nullptr);
}
