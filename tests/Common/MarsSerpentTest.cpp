// MARS and Serpent against their published vectors and Crypto++, with the byte orders they use.
#include <gtest/gtest.h>

#include <crypto++/mars.h>
#include <crypto++/serpent.h>

#include "CipherTestBytes.h"
#include "Common/Mars.h"
#include "Common/Serpent.h"

namespace
{
std::vector<RHXu32> Words(const Bytes& bytes)
{
    std::vector<RHXu32> words(bytes.size() / 4);
    for (std::size_t w = 0; w < words.size(); ++w)
        words[w] = RHXu32(bytes[4 * w]) | (RHXu32(bytes[4 * w + 1]) << 8) | (RHXu32(bytes[4 * w + 2]) << 16) |
                   (RHXu32(bytes[4 * w + 3]) << 24);
    return words;
}

Bytes FromWords(const RHXu32* words)
{
    Bytes bytes(16);
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    return bytes;
}

template <typename Cipher> Bytes EncryptBytes(const Cipher& cipher, const Bytes& plain)
{
    const auto in = Words(plain);
    RHXu32 out[4];
    cipher.Encrypt(in.data(), out);
    return FromWords(out);
}

template <typename Cipher> Bytes DecryptBytes(const Cipher& cipher, const Bytes& block)
{
    const auto in = Words(block);
    RHXu32 out[4];
    cipher.Decrypt(in.data(), out);
    return FromWords(out);
}

mars KeyedMars(const Bytes& key)
{
    mars cipher;
    const auto words = Words(key);
    cipher.SetKey(words.data(), static_cast<RHXu32>(8 * key.size()));
    return cipher;
}

CSerpentCipher KeyedSerpent(const Bytes& key)
{
    CSerpentCipher cipher;
    const auto words = Words(key);
    EXPECT_NE(cipher.SetKey(words.data(), static_cast<RHXu32>(8 * key.size())), nullptr);
    return cipher;
}

// Our Serpent sees every 4-byte group of a key in reverse order compared with Crypto++ (and the
// published vectors); a key of 4n bytes has its n groups reversed.
Bytes ReverseKeyGroups(const Bytes& key)
{
    Bytes out(key.size());
    const std::size_t groups = key.size() / 4;
    for (std::size_t g = 0; g < groups; ++g)
        for (int b = 0; b < 4; ++b)
            out[4 * g + b] = key[4 * (groups - 1 - g) + b];
    return out;
}
} // namespace

TEST(MarsTest, enciphersThePublishedVectors)
{
    const Bytes zero(16, 0);
    EXPECT_EQ(ToHex(EncryptBytes(KeyedMars(zero), zero)), "dcc07b8dfb0738d6e30a22dfcf27e886");
    Bytes key(16, 0);
    key[0] = 0x80;
    EXPECT_EQ(ToHex(EncryptBytes(KeyedMars(key), zero)), "b3e2ad5608ac1b6733a7cb4fdf8f9952");
}

// Crypto++ takes keys in steps of 8 bytes; the lengths between are checked by round trips below.
TEST(MarsTest, matchesCryptoPlusPlusForEveryKeyLengthItAccepts)
{
    for (std::size_t keyBytes = 16; keyBytes <= 56; keyBytes += 8)
    {
        const Bytes key = Pattern(keyBytes, static_cast<std::uint32_t>(keyBytes));
        CryptoPP::MARS::Encryption reference(key.data(), key.size());
        const mars cipher = KeyedMars(key);
        EXPECT_STREQ(cipher.Name(), "mars");
        for (std::uint32_t seed = 0; seed < 4; ++seed)
        {
            const Bytes plain = Pattern(16, 50 + seed);
            Bytes expected(16);
            reference.ProcessBlock(plain.data(), expected.data());
            const Bytes out = EncryptBytes(cipher, plain);
            EXPECT_EQ(out, expected) << "key of " << keyBytes << " bytes";
            EXPECT_EQ(DecryptBytes(cipher, out), plain) << "key of " << keyBytes << " bytes";
        }
    }
}

TEST(MarsAndSerpentTest, oddWordCountKeysRoundTripAndDifferFromTheirNeighbours)
{
    for (std::size_t keyBytes : {20u, 28u, 36u, 44u, 52u})
    {
        const Bytes key = Pattern(keyBytes, 300 + static_cast<std::uint32_t>(keyBytes));
        const Bytes shorter(key.begin(), key.end() - 4);
        const Bytes plain = Pattern(16, 70);
        const mars m = KeyedMars(key);
        EXPECT_EQ(DecryptBytes(m, EncryptBytes(m, plain)), plain) << keyBytes << " bytes";
        EXPECT_NE(EncryptBytes(m, plain), EncryptBytes(KeyedMars(shorter), plain)) << keyBytes << " bytes";
        if (keyBytes <= 32)
        {
            const CSerpentCipher s = KeyedSerpent(key);
            EXPECT_EQ(DecryptBytes(s, EncryptBytes(s, plain)), plain) << keyBytes << " bytes";
            EXPECT_NE(EncryptBytes(s, plain), EncryptBytes(KeyedSerpent(shorter), plain)) << keyBytes << " bytes";
        }
    }
}

TEST(MarsTest, setKeyIgnoresLengthsOutsideFourToFourteenWords)
{
    const Bytes key = Pattern(64, 3);
    const auto words = Words(key);
    const Bytes plain = Pattern(16, 4);
    for (RHXu32 bits : {0u, 96u, 127u, 480u, 512u})
    {
        mars cipher = KeyedMars(Bytes(16, 0));
        cipher.SetKey(words.data(), bits);
        EXPECT_EQ(ToHex(EncryptBytes(cipher, Bytes(16, 0))), "dcc07b8dfb0738d6e30a22dfcf27e886")
            << bits << " bits leave the previous key";
    }
    mars fresh;
    fresh.SetKey(words.data(), 127);
    EXPECT_FALSE(fresh.IsKeyed());
    // 479 bits count as 14 whole words and key the cipher with them.
    mars almost;
    almost.SetKey(words.data(), 479);
    EXPECT_TRUE(almost.IsKeyed());
    EXPECT_EQ(EncryptBytes(almost, plain), EncryptBytes(KeyedMars(Bytes(key.begin(), key.begin() + 56)), plain));
}

TEST(SerpentTest, enciphersThePublishedVectorsWithTheGroupsReversed)
{
    const Bytes zero(16, 0);
    EXPECT_EQ(ToHex(ReverseGroups(EncryptBytes(KeyedSerpent(zero), zero).data())), "3620b17ae6a993d09618b8768266bae9");
    Bytes key(16, 0);
    key[12] = 0x80;
    EXPECT_EQ(ToHex(ReverseGroups(EncryptBytes(KeyedSerpent(key), zero).data())), "264e5481eff42a4606abda06c0bfda3d");
}

TEST(SerpentTest, matchesCryptoPlusPlusWithReversedGroupsForEveryKeyLengthItAccepts)
{
    for (std::size_t keyBytes : {16u, 24u, 32u})
    {
        const Bytes key = Pattern(keyBytes, 200 + static_cast<std::uint32_t>(keyBytes));
        const Bytes referenceKey = ReverseKeyGroups(key);
        CryptoPP::Serpent::Encryption reference(referenceKey.data(), referenceKey.size());
        const CSerpentCipher cipher = KeyedSerpent(key);
        for (std::uint32_t seed = 0; seed < 4; ++seed)
        {
            const Bytes plain = Pattern(16, 60 + seed);
            const Bytes referencePlain = ReverseGroups(plain.data());
            Bytes expected(16);
            reference.ProcessBlock(referencePlain.data(), expected.data());
            const Bytes out = EncryptBytes(cipher, plain);
            EXPECT_EQ(ReverseGroups(out.data()), expected) << "key of " << keyBytes << " bytes";
            EXPECT_EQ(DecryptBytes(cipher, out), plain) << "key of " << keyBytes << " bytes";
        }
    }
}

TEST(SerpentTest, refuses257BitsAndPadsOnlyShorterKeys)
{
    const Bytes key = Pattern(36, 8);
    const auto words = Words(key);
    CSerpentCipher cipher = KeyedSerpent(Bytes(16, 0));
    EXPECT_EQ(cipher.SetKey(words.data(), 257), nullptr);
    EXPECT_EQ(ToHex(ReverseGroups(EncryptBytes(cipher, Bytes(16, 0)).data())), "3620b17ae6a993d09618b8768266bae9")
        << "a refused key leaves the schedule as it was";

    CSerpentCipher full;
    const RHXu32* schedule = full.SetKey(words.data(), 256);
    ASSERT_NE(schedule, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(schedule[i], words[7 - i]) << "a 256-bit key is taken whole, in reverse word order";

    CSerpentCipher shorter;
    schedule = shorter.SetKey(words.data(), 128);
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule[0], words[3]);
    EXPECT_EQ(schedule[3], words[0]);
    EXPECT_EQ(schedule[4], 1u) << "one 1 bit just above the key";
    EXPECT_EQ(schedule[5], 0u);
    EXPECT_EQ(schedule[7], 0u);
}
