// The cipher suite against nettle (RC4, Blowfish, AES) and Crypto++ (MARS, Serpent) on a table of
// lengths, and its rules for keys, short buffers, partial blocks and bad arguments.
#include <gtest/gtest.h>

#include <crypto++/mars.h>
#include <crypto++/serpent.h>
#include <cstring>
#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/cfb.h>
#include <string>

#include "CipherTestBytes.h"
#include "Common/CipherSuite.h"

namespace
{
constexpr std::size_t kLengths[] = {0, 1, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 37, 43, 48, 64, 100, 255, 256, 1000};

Bytes PaddedKey(const std::string& text, std::size_t size)
{
    Bytes key(size, 0);
    std::memcpy(key.data(), text.data(), text.size());
    return key;
}

// What the suite must produce, computed with the reference libraries from the suite's rules.
Bytes Expected(RHXi32 id, const std::string& keyText, const Bytes& in, bool encrypt)
{
    const std::size_t length = in.size();
    Bytes out(length);
    if (id == CipherStream)
    {
        const Bytes key = PaddedKey(keyText, 256);
        arcfour_ctx ctx;
        arcfour_set_key(&ctx, 256, key.data());
        arcfour_crypt(&ctx, length, out.data(), in.data());
        return out;
    }
    const Bytes key = PaddedKey(keyText, 16);
    if (id <= CipherRijndaelCFB)
    {
        const bool blowfish = id <= CipherBlowfishCFB;
        const std::size_t block = blowfish ? 8 : 16;
        const int mode = blowfish ? id - 1 : id - 4;
        if (length < block)
        {
            const RHXu8 mask = blowfish ? CCipherSuite::BlowfishShortMask() : CCipherSuite::RijndaelShortMask();
            for (std::size_t k = 0; k < length; ++k)
                out[k] = static_cast<std::uint8_t>(in[k] ^ mask);
            return out;
        }
        const std::size_t whole = length - length % block;
        out = in;
        blowfish_ctx bf;
        aes128_ctx aesEnc;
        aes128_ctx aesDec;
        const void* ctx;
        nettle_cipher_func* forward;
        nettle_cipher_func* backward;
        if (blowfish)
        {
            blowfish_set_key(&bf, 16, key.data());
            ctx = &bf;
            forward = reinterpret_cast<nettle_cipher_func*>(&blowfish_encrypt);
            backward = reinterpret_cast<nettle_cipher_func*>(&blowfish_decrypt);
        }
        else
        {
            aes128_set_encrypt_key(&aesEnc, key.data());
            aes128_set_decrypt_key(&aesDec, key.data());
            ctx = &aesEnc;
            forward = reinterpret_cast<nettle_cipher_func*>(&aes128_encrypt);
            backward = reinterpret_cast<nettle_cipher_func*>(&aes128_decrypt);
        }
        Bytes iv(block, 0);
        if (mode == 0)
        {
            if (encrypt)
                forward(ctx, whole, out.data(), in.data());
            else
                backward(blowfish ? ctx : static_cast<const void*>(&aesDec), whole, out.data(), in.data());
        }
        else if (mode == 1)
        {
            if (encrypt)
                cbc_encrypt(ctx, forward, block, iv.data(), whole, out.data(), in.data());
            else
                cbc_decrypt(blowfish ? ctx : static_cast<const void*>(&aesDec), backward, block, iv.data(), whole,
                            out.data(), in.data());
        }
        else if (encrypt)
            cfb_encrypt(ctx, forward, block, iv.data(), whole, out.data(), in.data());
        else
            cfb_decrypt(ctx, forward, block, iv.data(), whole, out.data(), in.data());
        return out;
    }
    // MARS and Serpent: ECB over zero-padded 16-byte blocks, the last one cut to the length.
    // Serpent's groups are reversed relative to Crypto++ in the key and in every block.
    const bool serpent = id == CipherSerpent;
    const Bytes referenceKey = serpent ? ReverseGroups(key.data()) : key;
    for (std::size_t at = 0; at < length; at += 16)
    {
        const std::size_t count = std::min<std::size_t>(16, length - at);
        Bytes block(16, 0);
        std::memcpy(block.data(), in.data() + at, count);
        if (serpent)
            block = ReverseGroups(block.data());
        Bytes result(16);
        if (serpent && encrypt)
            CryptoPP::Serpent::Encryption(referenceKey.data(), 16).ProcessBlock(block.data(), result.data());
        else if (serpent)
            CryptoPP::Serpent::Decryption(referenceKey.data(), 16).ProcessBlock(block.data(), result.data());
        else if (encrypt)
            CryptoPP::MARS::Encryption(referenceKey.data(), 16).ProcessBlock(block.data(), result.data());
        else
            CryptoPP::MARS::Decryption(referenceKey.data(), 16).ProcessBlock(block.data(), result.data());
        if (serpent)
            result = ReverseGroups(result.data());
        std::memcpy(out.data() + at, result.data(), count);
    }
    return out;
}

CCipherSuite Keyed(RHXi32 id, const std::string& key)
{
    CCipherSuite suite;
    EXPECT_TRUE(suite.SetKey(id, key.c_str()));
    return suite;
}

Bytes RunSuite(const CCipherSuite& suite, const Bytes& in, bool encrypt)
{
    Bytes out(in.size() + 8, 0xEE); // guard bytes after the output
    const bool ok = encrypt ? suite.Encrypt(in.data(), out.data(), static_cast<RHXi32>(in.size()))
                            : suite.Decrypt(in.data(), out.data(), static_cast<RHXi32>(in.size()));
    EXPECT_TRUE(ok);
    for (std::size_t k = in.size(); k < out.size(); ++k)
        EXPECT_EQ(out[k], 0xEE) << "a byte past the length was written";
    out.resize(in.size());
    return out;
}

class CipherSuiteReferenceTest : public testing::TestWithParam<RHXi32>
{
};
} // namespace

TEST_P(CipherSuiteReferenceTest, matchesTheReferenceByteForByteOnEveryLength)
{
    const RHXi32 id = GetParam();
    const std::string keys[] = {"k", "frame-key", "0123456789abcdef",
                                id == CipherStream ? std::string(200, 'z') + "tail" : std::string("\x81\xfe\x7f")};
    for (const std::string& key : keys)
    {
        const CCipherSuite suite = Keyed(id, key);
        for (std::size_t length : kLengths)
        {
            const Bytes plain = Pattern(length, static_cast<std::uint32_t>(length * 31 + key.size()));
            const Bytes cipher = RunSuite(suite, plain, true);
            ASSERT_EQ(cipher, Expected(id, key, plain, true))
                << "id " << id << ", key " << key << ", length " << length;
            EXPECT_EQ(RunSuite(suite, cipher, false), Expected(id, key, cipher, false))
                << "id " << id << ", key " << key << ", length " << length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAlgorithm, CipherSuiteReferenceTest, testing::Range(0, 9));

TEST(CipherSuiteTest, decryptRestoresEverythingButTheCutLastBlockOfMarsAndSerpent)
{
    for (RHXi32 id = 0; id < CCipherSuite::kAlgorithmCount; ++id)
    {
        const CCipherSuite suite = Keyed(id, "round trip");
        for (std::size_t length : kLengths)
        {
            const Bytes plain = Pattern(length, 77);
            const Bytes back = RunSuite(suite, RunSuite(suite, plain, true), false);
            const std::size_t exact = (id == CipherMars || id == CipherSerpent) ? length - length % 16 : length;
            EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + exact, back.begin()))
                << "id " << id << ", length " << length;
            if (exact != length)
            {
                EXPECT_FALSE(std::equal(plain.begin() + exact, plain.end(), back.begin() + exact))
                    << "the cut block cannot be deciphered, id " << id << ", length " << length;
            }
        }
    }
}

TEST(CipherSuiteTest, partialBlocksKeepTheirTailAndShortBuffersAreMasked)
{
    const Bytes plain = Pattern(43, 5);
    const Bytes blowfish = RunSuite(Keyed(CipherBlowfishECB, "key"), plain, true);
    EXPECT_NE(Bytes(blowfish.begin(), blowfish.begin() + 40), Bytes(plain.begin(), plain.begin() + 40));
    EXPECT_EQ(Bytes(blowfish.begin() + 40, blowfish.end()), Bytes(plain.begin() + 40, plain.end()));

    const Bytes plain37 = Pattern(37, 6);
    for (RHXi32 id : {CipherRijndaelECB, CipherRijndaelCBC, CipherRijndaelCFB})
    {
        const Bytes out = RunSuite(Keyed(id, "key"), plain37, true);
        EXPECT_EQ(Bytes(out.begin() + 32, out.end()), Bytes(plain37.begin() + 32, plain37.end())) << "id " << id;
    }

    // Golden bytes from the default masks: 0x5A for ids 1 to 3, 0xA5 for ids 4 to 6.
    const Bytes five = {'a', 'b', 'c', 'd', 'e'};
    for (RHXi32 id : {CipherBlowfishECB, CipherBlowfishCBC, CipherBlowfishCFB})
        EXPECT_EQ(ToHex(RunSuite(Keyed(id, "key"), five, true)), "3b38393e3f") << "id " << id;
    const Bytes fifteen(15, 0x00);
    for (RHXi32 id : {CipherRijndaelECB, CipherRijndaelCBC, CipherRijndaelCFB})
        EXPECT_EQ(RunSuite(Keyed(id, "key"), fifteen, true), Bytes(15, 0xA5)) << "id " << id;
    EXPECT_NE(CCipherSuite::kDefaultBlowfishShortMask, CCipherSuite::kDefaultRijndaelShortMask);
}

TEST(CipherSuiteTest, shortBufferMasksCanBeSetButMustDiffer)
{
    EXPECT_FALSE(CCipherSuite::SetShortBufferMasks(0x11, 0x11));
    EXPECT_EQ(CCipherSuite::BlowfishShortMask(), CCipherSuite::kDefaultBlowfishShortMask);
    ASSERT_TRUE(CCipherSuite::SetShortBufferMasks(0x11, 0x22));
    const Bytes zero(3, 0);
    EXPECT_EQ(RunSuite(Keyed(CipherBlowfishCBC, "key"), zero, true), Bytes(3, 0x11));
    EXPECT_EQ(RunSuite(Keyed(CipherRijndaelCFB, "key"), zero, false), Bytes(3, 0x22));
    ASSERT_TRUE(CCipherSuite::SetShortBufferMasks(CCipherSuite::kDefaultBlowfishShortMask,
                                                  CCipherSuite::kDefaultRijndaelShortMask));
}

TEST(CipherSuiteTest, rc4IsKeyedWithTheZeroPaddedStreamKey)
{
    // Three key characters give RC4 keyed with those three bytes and 253 zero bytes, not RC4
    // keyed with the three bytes alone.
    const Bytes plain = Pattern(32, 8);
    const Bytes out = RunSuite(Keyed(CipherStream, "Key"), plain, true);
    arcfour_ctx shortKey;
    arcfour_set_key(&shortKey, 3, reinterpret_cast<const std::uint8_t*>("Key"));
    Bytes unpadded(32);
    arcfour_crypt(&shortKey, 32, unpadded.data(), plain.data());
    EXPECT_NE(out, unpadded);
    EXPECT_EQ(out, Expected(CipherStream, "Key", plain, true));
}

TEST(CipherSuiteTest, everyCallStartsAfreshAndInPlaceGivesTheSameBytes)
{
    for (RHXi32 id = 0; id < CCipherSuite::kAlgorithmCount; ++id)
    {
        const CCipherSuite suite = Keyed(id, "again");
        for (std::size_t length : {5u, 16u, 43u, 64u})
        {
            const Bytes plain = Pattern(length, 9);
            const Bytes first = RunSuite(suite, plain, true);
            EXPECT_EQ(RunSuite(suite, plain, true), first) << "id " << id << ", length " << length;
            Bytes inPlace = plain;
            ASSERT_TRUE(suite.Encrypt(inPlace.data(), inPlace.data(), static_cast<RHXi32>(length)));
            EXPECT_EQ(inPlace, first) << "in place, id " << id << ", length " << length;
            ASSERT_TRUE(suite.Decrypt(inPlace.data(), inPlace.data(), static_cast<RHXi32>(length)));
            EXPECT_EQ(inPlace, RunSuite(suite, first, false)) << "in place, id " << id << ", length " << length;
        }
    }
}

TEST(CipherSuiteTest, setKeyStoresTheIdAndRefusesBadKeysWithoutTouchingThem)
{
    const Bytes plain = Pattern(16, 10);
    CCipherSuite suite = Keyed(CipherBlowfishECB, "first");
    const Bytes before = RunSuite(suite, plain, true);

    EXPECT_FALSE(suite.SetKey(9, "other"));
    EXPECT_EQ(suite.Algorithm(), CipherBlowfishECB) << "id 9 is not stored";
    EXPECT_FALSE(suite.SetKey(CipherBlowfishECB, "seventeen chars!!"));
    EXPECT_EQ(RunSuite(suite, plain, true), before) << "a 17-character text leaves the block key";
    EXPECT_FALSE(suite.SetKey(CipherBlowfishECB, ""));
    EXPECT_FALSE(suite.SetKey(CipherBlowfishECB, nullptr));
    EXPECT_EQ(RunSuite(suite, plain, true), before);

    EXPECT_FALSE(suite.SetKey(CipherRijndaelECB, "seventeen chars!!"));
    EXPECT_EQ(suite.Algorithm(), CipherRijndaelECB) << "the id is stored before the key is checked";
    EXPECT_EQ(RunSuite(suite, plain, true), Expected(CipherRijndaelECB, "first", plain, true))
        << "the block key of every block cipher is the one stored before";

    // The stream key and the block key are independent.
    ASSERT_TRUE(suite.SetKey(CipherStream, "stream"));
    ASSERT_TRUE(suite.SetKey(CipherBlowfishECB, "first"));
    EXPECT_EQ(RunSuite(suite, plain, true), before);
    EXPECT_FALSE(suite.SetKey(CipherStream, std::string(257, 'x').c_str()));
    EXPECT_TRUE(suite.SetKey(CipherStream, std::string(256, 'x').c_str()));
    EXPECT_FALSE(suite.SetKey(CipherStream, std::string(300, 'y').c_str()));
    EXPECT_EQ(RunSuite(suite, plain, true), Expected(CipherStream, std::string(256, 'x'), plain, true));
}

TEST(CipherSuiteTest, refusesUnkeyedSuitesBadIdsNegativeLengthsAndNullBuffers)
{
    Bytes in = Pattern(16, 11);
    Bytes out(16, 0xEE);
    const Bytes untouched = out;
    CCipherSuite fresh;
    EXPECT_FALSE(fresh.Encrypt(in.data(), out.data(), 16)) << "a suite never keyed has no algorithm";
    CCipherSuite negative;
    EXPECT_TRUE(negative.SetKey(-3, "key")) << "a negative id is stored";
    EXPECT_FALSE(negative.Encrypt(in.data(), out.data(), 16));
    EXPECT_FALSE(negative.Decrypt(in.data(), out.data(), 0));
    EXPECT_EQ(out, untouched);

    for (RHXi32 id = 0; id < CCipherSuite::kAlgorithmCount; ++id)
    {
        const CCipherSuite suite = Keyed(id, "key");
        EXPECT_FALSE(suite.Encrypt(in.data(), out.data(), -1)) << "id " << id;
        EXPECT_FALSE(suite.Decrypt(in.data(), out.data(), -16)) << "id " << id;
        EXPECT_FALSE(suite.Encrypt(nullptr, out.data(), 16)) << "id " << id;
        EXPECT_FALSE(suite.Decrypt(in.data(), nullptr, 16)) << "id " << id;
        EXPECT_EQ(out, untouched) << "id " << id;
        EXPECT_TRUE(suite.Encrypt(in.data(), out.data(), 0)) << "id " << id;
        EXPECT_TRUE(suite.Decrypt(nullptr, nullptr, 0)) << "id " << id;
        EXPECT_EQ(out, untouched) << "length 0 writes nothing, id " << id;
    }
}
