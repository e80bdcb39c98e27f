// The RC4 and Blowfish components against the published vectors and nettle.
#include <gtest/gtest.h>

#include <cstring>
#include <nettle/arcfour.h>
#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/cfb.h>
#include <string>

#include "CipherTestBytes.h"
#include "Common/BlowfishCipher.h"
#include "Common/CipherError.h"
#include "Common/StreamCipher.h"

namespace
{
Bytes Rc4(const std::string& key, const Bytes& input)
{
    CStreamCipher cipher(reinterpret_cast<const RHXu8*>(key.data()), key.size());
    Bytes out(input.size());
    cipher.Transform(input.data(), out.data(), input.size());
    return out;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void ExpectErrorText(const char* expected, void (*call)())
{
    try
    {
        call();
        ADD_FAILURE() << "no error raised, expected " << expected;
    }
    catch (const CCipherError& error)
    {
        EXPECT_STREQ(error.what(), expected);
    }
}
} // namespace

TEST(StreamCipherTest, matchesThePublishedRc4Vectors)
{
    EXPECT_EQ(ToHex(Rc4("Key", Text("Plaintext"))), "bbf316e8d940af0ad3");
    EXPECT_EQ(ToHex(Rc4("Wiki", Text("pedia"))), "1021bf0420");
    EXPECT_EQ(ToHex(Rc4("Secret", Text("Attack at dawn"))), "45a01f645fc35b383552544b9bf5");
}

TEST(StreamCipherTest, matchesNettleForEveryKeyLengthAndRestartsEachCall)
{
    const Bytes input = Pattern(700, 1);
    for (std::size_t keyLength : {1u, 5u, 16u, 100u, 255u, 256u})
    {
        const Bytes key = Pattern(keyLength, static_cast<std::uint32_t>(keyLength));
        arcfour_ctx reference;
        arcfour_set_key(&reference, keyLength, key.data());
        Bytes expected(input.size());
        arcfour_crypt(&reference, input.size(), expected.data(), input.data());

        const CStreamCipher cipher(key.data(), keyLength);
        Bytes out(input.size());
        cipher.Transform(input.data(), out.data(), input.size());
        EXPECT_EQ(out, expected) << "key length " << keyLength;
        Bytes again = input;
        cipher.Transform(again.data(), again.data(), again.size());
        EXPECT_EQ(again, expected) << "a second call, in place, starts the keystream again";
    }
}

TEST(StreamCipherTest, cutsLongKeysTo256BytesAndRefusesEmptyOnes)
{
    const Bytes key = Pattern(300, 9);
    const Bytes input = Pattern(64, 2);
    const CStreamCipher longKey(key.data(), key.size());
    const CStreamCipher cutKey(key.data(), 256);
    Bytes a(64), b(64);
    longKey.Transform(input.data(), a.data(), 64);
    cutKey.Transform(input.data(), b.data(), 64);
    EXPECT_EQ(a, b);
    ExpectErrorText("Incorrect key length", [] { CStreamCipher cipher(reinterpret_cast<const RHXu8*>("k"), 0); });
}

TEST(BlowfishCipherTest, matchesThePublishedEcbVectors)
{
    struct Case
    {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
        {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    };
    for (const Case& c : cases)
    {
        const Bytes key = FromHex(c.key);
        const Bytes plain = FromHex(c.plain);
        const CBlowfishCipher cipher(key.data(), key.size());
        Bytes out(8);
        cipher.Encrypt(plain.data(), out.data(), 8, CBlowfishCipher::ModeECB);
        EXPECT_EQ(ToHex(out), c.cipher) << "key " << c.key;
        cipher.Decrypt(out.data(), out.data(), 8, CBlowfishCipher::ModeECB);
        EXPECT_EQ(out, plain);
    }
}

TEST(BlowfishCipherTest, everyModeMatchesNettleAndDoesNotChainBetweenCalls)
{
    const Bytes plain = Pattern(8 * 37, 3);
    const Bytes iv = Pattern(8, 4);
    for (std::size_t keyLength : {4u, 16u, 56u})
    {
        const Bytes key = Pattern(keyLength, 5 + static_cast<std::uint32_t>(keyLength));
        blowfish_ctx reference;
        blowfish_set_key(&reference, keyLength, key.data());
        auto* encrypt = reinterpret_cast<nettle_cipher_func*>(&blowfish_encrypt);
        Bytes ecb(plain.size()), cbc(plain.size()), cfb(plain.size());
        blowfish_encrypt(&reference, plain.size(), ecb.data(), plain.data());
        Bytes chain = iv;
        cbc_encrypt(&reference, encrypt, 8, chain.data(), plain.size(), cbc.data(), plain.data());
        chain = iv;
        cfb_encrypt(&reference, encrypt, 8, chain.data(), plain.size(), cfb.data(), plain.data());

        const CBlowfishCipher cipher(key.data(), keyLength, iv.data());
        const std::pair<int, const Bytes*> modes[] = {
            {CBlowfishCipher::ModeECB, &ecb}, {CBlowfishCipher::ModeCBC, &cbc}, {CBlowfishCipher::ModeCFB, &cfb}};
        for (const auto& [mode, expected] : modes)
        {
            Bytes out(plain.size());
            cipher.Encrypt(plain.data(), out.data(), plain.size(), mode);
            EXPECT_EQ(out, *expected) << "mode " << mode << ", key length " << keyLength;
            Bytes second = plain;
            cipher.Encrypt(second.data(), second.size(), mode);
            EXPECT_EQ(second, *expected) << "every call starts from the initial chaining block";
            cipher.Decrypt(second.data(), second.size(), mode);
            EXPECT_EQ(second, plain) << "in-place deciphering, mode " << mode;
        }
    }
}

TEST(BlowfishCipherTest, cutsKeysAt56BytesAndRefusesBadLengths)
{
    const Bytes key = Pattern(70, 6);
    const Bytes plain = Pattern(16, 7);
    const CBlowfishCipher longKey(key.data(), key.size());
    const CBlowfishCipher cutKey(key.data(), 56);
    Bytes a(16), b(16);
    longKey.Encrypt(plain.data(), a.data(), 16, CBlowfishCipher::ModeECB);
    cutKey.Encrypt(plain.data(), b.data(), 16, CBlowfishCipher::ModeECB);
    EXPECT_EQ(a, b);

    ExpectErrorText("Incorrect key length", [] { CBlowfishCipher cipher(reinterpret_cast<const RHXu8*>("k"), 0); });
    ExpectErrorText("Incorrect buffer length",
                    []
                    {
                        const CBlowfishCipher cipher(reinterpret_cast<const RHXu8*>("key"), 3);
                        RHXu8 buffer[12] = {};
                        cipher.Encrypt(buffer, 12, CBlowfishCipher::ModeECB);
                    });
    ExpectErrorText("Incorrect buffer length",
                    []
                    {
                        const CBlowfishCipher cipher(reinterpret_cast<const RHXu8*>("key"), 3);
                        RHXu8 buffer[8] = {};
                        cipher.Decrypt(buffer, 0, CBlowfishCipher::ModeCBC);
                    });
}
