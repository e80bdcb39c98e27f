// Rijndael: the FIPS-197 examples, nettle's AES modes, and a byte-wise reference for wide blocks.
#include <gtest/gtest.h>

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/cfb.h>

#include "CipherTestBytes.h"
#include "Common/CipherError.h"
#include "Common/Rijndael.h"

namespace
{
// A plain byte-at-a-time Rijndael, written from the cipher's published description (state as a
// 4 x Nb byte matrix, SubBytes, ShiftRows, MixColumns, AddRoundKey), sharing nothing with the
// table-driven cipher under test. Encryption only.
class ReferenceRijndael
{
  public:
    ReferenceRijndael(const Bytes& key, int blockSize) : m_nb(blockSize / 4)
    {
        const int nk = static_cast<int>(key.size()) / 4;
        m_nr = std::max(nk, m_nb) + 6;
        const int total = m_nb * (m_nr + 1);
        m_w.assign(4 * total, 0);
        for (int i = 0; i < 4 * nk; ++i)
            m_w[i] = key[i];
        std::uint8_t rcon = 1;
        for (int i = nk; i < total; ++i)
        {
            std::uint8_t t[4];
            for (int k = 0; k < 4; ++k)
                t[k] = m_w[4 * (i - 1) + k];
            if (i % nk == 0)
            {
                const std::uint8_t first = t[0];
                t[0] = static_cast<std::uint8_t>(Sub(t[1]) ^ rcon);
                t[1] = Sub(t[2]);
                t[2] = Sub(t[3]);
                t[3] = Sub(first);
                rcon = Mul(rcon, 2);
            }
            else if (nk > 6 && i % nk == 4)
                for (auto& b : t)
                    b = Sub(b);
            for (int k = 0; k < 4; ++k)
                m_w[4 * i + k] = static_cast<std::uint8_t>(m_w[4 * (i - nk) + k] ^ t[k]);
        }
    }

    Bytes Encrypt(const Bytes& in) const
    {
        Bytes s = in; // s[4 * column + row]
        AddKey(s, 0);
        for (int round = 1; round <= m_nr; ++round)
        {
            for (auto& b : s)
                b = Sub(b);
            ShiftRows(s);
            if (round != m_nr)
                MixColumns(s);
            AddKey(s, round);
        }
        return s;
    }

  private:
    static std::uint8_t Mul(std::uint8_t a, std::uint8_t b)
    {
        std::uint8_t p = 0;
        while (b)
        {
            if (b & 1)
                p ^= a;
            a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
            b >>= 1;
        }
        return p;
    }
    static std::uint8_t Sub(std::uint8_t x)
    {
        std::uint8_t inverse = 0;
        for (int c = 1; c < 256 && x; ++c)
            if (Mul(x, static_cast<std::uint8_t>(c)) == 1)
                inverse = static_cast<std::uint8_t>(c);
        std::uint8_t s = 0x63;
        for (int i = 0; i < 5; ++i)
            s ^= static_cast<std::uint8_t>((inverse << i) | (inverse >> (8 - i)));
        return s;
    }
    void ShiftRows(Bytes& s) const
    {
        const int shifts[4] = {0, 1, m_nb == 8 ? 3 : 2, m_nb == 8 ? 4 : 3};
        const Bytes old = s;
        for (int row = 1; row < 4; ++row)
            for (int c = 0; c < m_nb; ++c)
                s[4 * c + row] = old[4 * ((c + shifts[row]) % m_nb) + row];
    }
    void MixColumns(Bytes& s) const
    {
        for (int c = 0; c < m_nb; ++c)
        {
            const std::uint8_t* a = &s[4 * c];
            const std::uint8_t b0 = Mul(a[0], 2) ^ Mul(a[1], 3) ^ a[2] ^ a[3];
            const std::uint8_t b1 = a[0] ^ Mul(a[1], 2) ^ Mul(a[2], 3) ^ a[3];
            const std::uint8_t b2 = a[0] ^ a[1] ^ Mul(a[2], 2) ^ Mul(a[3], 3);
            const std::uint8_t b3 = Mul(a[0], 3) ^ a[1] ^ a[2] ^ Mul(a[3], 2);
            s[4 * c] = b0, s[4 * c + 1] = b1, s[4 * c + 2] = b2, s[4 * c + 3] = b3;
        }
    }
    void AddKey(Bytes& s, int round) const
    {
        for (int i = 0; i < 4 * m_nb; ++i)
            s[i] ^= m_w[4 * m_nb * round + i];
    }

    int m_nb;
    int m_nr = 0;
    Bytes m_w;
};

CRijndael Keyed(const Bytes& key, int blockSize, const Bytes& chain = {})
{
    CRijndael cipher;
    cipher.MakeKey(key.data(), chain.empty() ? nullptr : chain.data(), static_cast<int>(key.size()), blockSize);
    return cipher;
}

template <typename Call> std::string ErrorOf(Call call)
{
    try
    {
        call();
    }
    catch (const CCipherError& error)
    {
        return error.what();
    }
    return "no error";
}
} // namespace

TEST(RijndaelTest, enciphersAndDeciphersTheFips197Examples)
{
    struct Case
    {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases)
    {
        const CRijndael cipher = Keyed(FromHex(c.key), 16);
        const Bytes plain = FromHex(c.plain);
        Bytes out(16);
        cipher.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(ToHex(out), c.cipher) << "key " << c.key;
        cipher.DecryptBlock(out.data(), out.data());
        EXPECT_EQ(out, plain);
    }
    EXPECT_EQ(Keyed(FromHex(cases[0].key), 16).Rounds(), 10);
    EXPECT_EQ(Keyed(FromHex(cases[2].key), 16).Rounds(), 12);
    EXPECT_EQ(Keyed(FromHex(cases[3].key), 16).Rounds(), 14);
}

TEST(RijndaelTest, aes128ModesMatchNettleWithTheGivenChainingBlock)
{
    const Bytes key = Pattern(16, 11);
    const Bytes iv = Pattern(16, 12);
    const Bytes plain = Pattern(16 * 9, 13);
    aes128_ctx reference;
    aes128_set_encrypt_key(&reference, key.data());
    auto* encrypt = reinterpret_cast<nettle_cipher_func*>(&aes128_encrypt);
    Bytes ecb(plain.size()), cbc(plain.size()), cfb(plain.size());
    aes128_encrypt(&reference, plain.size(), ecb.data(), plain.data());
    Bytes chain = iv;
    cbc_encrypt(&reference, encrypt, 16, chain.data(), plain.size(), cbc.data(), plain.data());
    chain = iv;
    cfb_encrypt(&reference, encrypt, 16, chain.data(), plain.size(), cfb.data(), plain.data());

    const std::pair<int, const Bytes*> modes[] = {
        {CRijndael::ModeECB, &ecb}, {CRijndael::ModeCBC, &cbc}, {CRijndael::ModeCFB, &cfb}};
    for (const auto& [mode, expected] : modes)
    {
        CRijndael cipher = Keyed(key, 16, iv);
        Bytes out(plain.size());
        cipher.Encrypt(plain.data(), out.data(), plain.size(), mode);
        EXPECT_EQ(out, *expected) << "mode " << mode;
        CRijndael decipher = Keyed(key, 16, iv);
        decipher.Decrypt(out.data(), out.data(), out.size(), mode);
        EXPECT_EQ(out, plain) << "in-place deciphering, mode " << mode;
    }
}

TEST(RijndaelTest, chainedModesCarryTheChainingBlockFromCallToCall)
{
    const Bytes key = Pattern(24, 14);
    const Bytes iv = Pattern(16, 15);
    const Bytes plain = Pattern(64, 16);
    for (int mode : {CRijndael::ModeCBC, CRijndael::ModeCFB})
    {
        CRijndael whole = Keyed(key, 16, iv);
        Bytes once(64);
        whole.Encrypt(plain.data(), once.data(), 64, mode);
        CRijndael split = Keyed(key, 16, iv);
        Bytes twice(64);
        split.Encrypt(plain.data(), twice.data(), 32, mode);
        split.Encrypt(plain.data() + 32, twice.data() + 32, 32, mode);
        EXPECT_EQ(once, twice) << "mode " << mode;

        CRijndael decipher = Keyed(key, 16, iv);
        Bytes back(64);
        decipher.Decrypt(once.data(), back.data(), 32, mode);
        decipher.Decrypt(once.data() + 32, back.data() + 32, 32, mode);
        EXPECT_EQ(back, plain) << "mode " << mode;
    }
}

TEST(RijndaelTest, everyKeyAndBlockSizeMatchesTheByteWiseReference)
{
    for (int keyLength : {16, 24, 32})
        for (int blockSize : {16, 24, 32})
        {
            const Bytes key = Pattern(keyLength, static_cast<std::uint32_t>(keyLength));
            const ReferenceRijndael reference(key, blockSize);
            CRijndael cipher = Keyed(key, blockSize);
            for (std::uint32_t seed = 0; seed < 3; ++seed)
            {
                const Bytes plain = Pattern(blockSize, 100 + seed);
                Bytes out(blockSize);
                cipher.EncryptBlock(plain.data(), out.data());
                EXPECT_EQ(out, reference.Encrypt(plain)) << "key " << keyLength << ", block " << blockSize;
                cipher.DecryptBlock(out.data(), out.data());
                EXPECT_EQ(out, plain) << "key " << keyLength << ", block " << blockSize;
            }
            const Bytes data = Pattern(3 * blockSize, 7);
            Bytes out(data.size());
            cipher.Encrypt(data.data(), out.data(), data.size(), CRijndael::ModeCBC);
            cipher = Keyed(key, blockSize);
            cipher.Decrypt(out.data(), out.data(), out.size(), CRijndael::ModeCBC);
            EXPECT_EQ(out, data) << "CBC, key " << keyLength << ", block " << blockSize;
        }
}

TEST(RijndaelTest, raisesItsFixedTextsAndAFailedKeySetupChangesNothing)
{
    const Bytes key = Pattern(16, 1);
    Bytes buffer(32);
    EXPECT_EQ(ErrorOf([&] { CRijndael().Encrypt(buffer.data(), buffer.data(), 16, 0); }), "Object not Initialized");
    EXPECT_EQ(ErrorOf(
                  [&]
                  {
                      CRijndael cipher;
                      cipher.EncryptBlock(buffer.data(), buffer.data());
                  }),
              "Object not Initialized");
    EXPECT_EQ(ErrorOf([&] { CRijndael().MakeKey(nullptr, nullptr, 16, 16); }), "Empty key");
    EXPECT_EQ(ErrorOf([&] { CRijndael().MakeKey(key.data(), nullptr, 20, 16); }), "Incorrect key length");
    EXPECT_EQ(ErrorOf([&] { CRijndael().MakeKey(key.data(), nullptr, 16, 8); }), "Incorrect block length");

    CRijndael cipher = Keyed(key, 16);
    EXPECT_EQ(ErrorOf([&] { cipher.Encrypt(buffer.data(), buffer.data(), 20, 0); }), "Data not multiple of Block Size");
    EXPECT_EQ(ErrorOf([&] { cipher.Decrypt(buffer.data(), buffer.data(), 0, 1); }), "Data not multiple of Block Size");

    EXPECT_EQ(ErrorOf([&] { cipher.MakeKey(key.data(), nullptr, 16, 12); }), "Incorrect block length");
    EXPECT_TRUE(cipher.IsKeyed());
    EXPECT_EQ(cipher.BlockSize(), 16);
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    Bytes out(16);
    cipher.EncryptBlock(plain.data(), out.data());
    Bytes expected(16);
    Keyed(key, 16).EncryptBlock(plain.data(), expected.data());
    EXPECT_EQ(out, expected);
}
