// CAST-256 against the vectors of RFC 2612 and Crypto++, with the RFC's big-endian words.
#include <gtest/gtest.h>

#include <crypto++/cast.h>

#include "CipherTestBytes.h"
#include "Common/Cast256.h"

namespace
{
std::vector<RHXu32> BigEndianWords(const Bytes& bytes)
{
    std::vector<RHXu32> words(bytes.size() / 4);
    for (std::size_t w = 0; w < words.size(); ++w)
        words[w] = (RHXu32(bytes[4 * w]) << 24) | (RHXu32(bytes[4 * w + 1]) << 16) |
                   (RHXu32(bytes[4 * w + 2]) << 8) | RHXu32(bytes[4 * w + 3]);
    return words;
}

Bytes FromBigEndianWords(const RHXu32* words)
{
    Bytes bytes(16);
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
    return bytes;
}

cast256 Keyed(const Bytes& key)
{
    cast256 cipher;
    const auto words = BigEndianWords(key);
    cipher.SetKey(words.data(), static_cast<RHXu32>(8 * key.size()));
    return cipher;
}

Bytes Encrypt(const cast256& cipher, const Bytes& plain)
{
    const auto in = BigEndianWords(plain);
    RHXu32 out[4];
    cipher.Encrypt(in.data(), out);
    return FromBigEndianWords(out);
}

Bytes Decrypt(const cast256& cipher, const Bytes& block)
{
    const auto in = BigEndianWords(block);
    RHXu32 out[4];
    cipher.Decrypt(in.data(), out);
    return FromBigEndianWords(out);
}
} // namespace

TEST(Cast256Test, enciphersAndDeciphersTheVectorsOfRfc2612)
{
    struct Case
    {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
        {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604", "4f6a2038286897b9c9870136553317fa"},
    };
    const Bytes zero(16, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        const cast256 cipher = Keyed(FromHex(c.key));
        ASSERT_TRUE(cipher.IsKeyed());
        EXPECT_EQ(ToHex(Encrypt(cipher, zero)), c.cipher);
        EXPECT_EQ(Decrypt(cipher, FromHex(c.cipher)), zero);
    }
}

TEST(Cast256Test, matchesCryptoPlusPlusForEveryKeyLength)
{
    for (std::size_t keyBytes = 16; keyBytes <= 32; keyBytes += 4)
    {
        const Bytes key = Pattern(keyBytes, static_cast<std::uint32_t>(keyBytes));
        CryptoPP::CAST256::Encryption reference(key.data(), key.size());
        const cast256 cipher = Keyed(key);
        EXPECT_STREQ(cipher.Name(), "cast256");
        for (std::uint32_t seed = 0; seed < 4; ++seed)
        {
            const Bytes plain = Pattern(16, 80 + seed);
            Bytes expected(16);
            reference.ProcessBlock(plain.data(), expected.data());
            const Bytes out = Encrypt(cipher, plain);
            EXPECT_EQ(out, expected) << "key of " << keyBytes << " bytes";
            EXPECT_EQ(Decrypt(cipher, out), plain) << "key of " << keyBytes << " bytes";
        }
    }
}

TEST(Cast256Test, eachInstanceKeepsItsOwnScheduleAndRefusesOtherLengths)
{
    const Bytes plain = Pattern(16, 9);
    const cast256 first = Keyed(Pattern(16, 1));
    const Bytes before = Encrypt(first, plain);
    const cast256 second = Keyed(Pattern(32, 2)); // keying another instance leaves the first alone
    EXPECT_EQ(Encrypt(first, plain), before);
    EXPECT_NE(Encrypt(second, plain), before);

    cast256 cipher = Keyed(Pattern(16, 1));
    const auto words = BigEndianWords(Pattern(40, 3));
    for (RHXu32 bits : {0u, 96u, 127u, 288u, 320u})
    {
        SCOPED_TRACE(bits);
        cipher.SetKey(words.data(), bits);
        EXPECT_EQ(Encrypt(cipher, plain), before) << "the key in place stays";
    }
    cast256 fresh;
    fresh.SetKey(words.data(), 96);
    EXPECT_FALSE(fresh.IsKeyed());
}
