// The Rijndael block cipher: keys and blocks of 16, 24 or 32 bytes, ECB, CBC and CFB buffer modes.
#include "Common/Rijndael.h"

#include <array>
#include <cstring>

#include "Common/CipherError.h"

namespace
{
// Arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1, used only to build the tables below at
// compile time; they come out as the standard's S-box, inverse S-box and combined round tables.
constexpr RHXu8 Times2(RHXu8 a)
{
    return static_cast<RHXu8>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

constexpr RHXu8 Multiply(RHXu8 a, RHXu8 b)
{
    RHXu8 product = 0;
    for (; b != 0; b >>= 1, a = Times2(a))
        if (b & 1)
            product ^= a;
    return product;
}

constexpr RHXu8 RotateByte(RHXu8 a, int n)
{
    return static_cast<RHXu8>((a << n) | (a >> (8 - n)));
}

struct Tables
{
    std::array<RHXu8, 256> sbox{};
    std::array<RHXu8, 256> inverseSbox{};
    // enc[k][x] is column mixing of S(x) placed in row k; dec[k][x] the inverse mixing of S^-1(x).
    std::array<std::array<RHXu32, 256>, 4> enc{};
    std::array<std::array<RHXu32, 256>, 4> dec{};
    // Inverse column mixing of a plain byte in row k, for the decryption round keys.
    std::array<std::array<RHXu32, 256>, 4> mixInverse{};
    std::array<RHXu8, 30> roundConstants{};
};

constexpr RHXu32 Rotate32(RHXu32 x, int n)
{
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

constexpr Tables MakeTables()
{
    Tables t;
    // Powers of the generator 3 give logarithms, and the inverse of a is 3^(255 - log a).
    RHXu8 power[255] = {};
    RHXu8 logarithm[256] = {};
    RHXu8 p = 1;
    for (int i = 0; i < 255; ++i)
    {
        power[i] = p;
        logarithm[p] = static_cast<RHXu8>(i);
        p = Multiply(p, 3);
    }
    for (int x = 0; x < 256; ++x)
    {
        const RHXu8 b = x == 0 ? 0 : power[(255 - logarithm[x]) % 255];
        const RHXu8 s =
            static_cast<RHXu8>(b ^ RotateByte(b, 1) ^ RotateByte(b, 2) ^ RotateByte(b, 3) ^ RotateByte(b, 4) ^ 0x63);
        t.sbox[x] = s;
        t.inverseSbox[s] = static_cast<RHXu8>(x);
    }
    for (int x = 0; x < 256; ++x)
    {
        const RHXu8 s = t.sbox[x];
        const RHXu32 e = (RHXu32(Multiply(s, 2)) << 24) | (RHXu32(s) << 16) | (RHXu32(s) << 8) | Multiply(s, 3);
        const RHXu8 v = t.inverseSbox[x];
        const RHXu32 d = (RHXu32(Multiply(v, 14)) << 24) | (RHXu32(Multiply(v, 9)) << 16) |
                         (RHXu32(Multiply(v, 13)) << 8) | Multiply(v, 11);
        const RHXu8 p = static_cast<RHXu8>(x);
        const RHXu32 m = (RHXu32(Multiply(p, 14)) << 24) | (RHXu32(Multiply(p, 9)) << 16) |
                         (RHXu32(Multiply(p, 13)) << 8) | Multiply(p, 11);
        for (int k = 0; k < 4; ++k)
        {
            t.enc[k][x] = Rotate32(e, 8 * k);
            t.dec[k][x] = Rotate32(d, 8 * k);
            t.mixInverse[k][x] = Rotate32(m, 8 * k);
        }
    }
    RHXu8 rc = 1;
    for (auto& c : t.roundConstants)
    {
        c = rc;
        rc = Times2(rc);
    }
    return t;
}

constexpr Tables kTables = MakeTables();

// The row shifts: the column that row k of column j comes from is j + offset[k] (mod columns).
struct ShiftOffsets
{
    int row1, row2, row3;
};
constexpr ShiftOffsets OffsetsFor(int columns)
{
    return columns == 8 ? ShiftOffsets{1, 3, 4} : ShiftOffsets{1, 2, 3};
}

RHXu32 LoadBig(const RHXu8* b)
{
    return (RHXu32(b[0]) << 24) | (RHXu32(b[1]) << 16) | (RHXu32(b[2]) << 8) | RHXu32(b[3]);
}

void StoreBig(RHXu32 v, RHXu8* b)
{
    b[0] = static_cast<RHXu8>(v >> 24);
    b[1] = static_cast<RHXu8>(v >> 16);
    b[2] = static_cast<RHXu8>(v >> 8);
    b[3] = static_cast<RHXu8>(v);
}

RHXu32 SubWord(RHXu32 w)
{
    const auto& s = kTables.sbox;
    return (RHXu32(s[w >> 24]) << 24) | (RHXu32(s[(w >> 16) & 0xFF]) << 16) | (RHXu32(s[(w >> 8) & 0xFF]) << 8) |
           s[w & 0xFF];
}

// One block: rounds + 1 rows of round keys, columns words per row. The column count is a template
// argument so that the row-shift indexing folds into constants.
template <int columns>
void EncipherWords(const RHXu32 (*keys)[CRijndael::kMaxColumns], int rounds, const RHXu8* in, RHXu8* out)
{
    constexpr ShiftOffsets o = OffsetsFor(columns);
    RHXu32 state[CRijndael::kMaxColumns];
    RHXu32 next[CRijndael::kMaxColumns];
    for (int j = 0; j < columns; ++j)
        state[j] = LoadBig(in + 4 * j) ^ keys[0][j];
    const auto& e = kTables.enc;
    for (int r = 1; r < rounds; ++r)
    {
        for (int j = 0; j < columns; ++j)
            next[j] = e[0][state[j] >> 24] ^ e[1][(state[(j + o.row1) % columns] >> 16) & 0xFF] ^
                      e[2][(state[(j + o.row2) % columns] >> 8) & 0xFF] ^ e[3][state[(j + o.row3) % columns] & 0xFF] ^
                      keys[r][j];
        std::memcpy(state, next, sizeof(RHXu32) * columns);
    }
    const auto& s = kTables.sbox;
    for (int j = 0; j < columns; ++j)
    {
        const RHXu32 w =
            (RHXu32(s[state[j] >> 24]) << 24) | (RHXu32(s[(state[(j + o.row1) % columns] >> 16) & 0xFF]) << 16) |
            (RHXu32(s[(state[(j + o.row2) % columns] >> 8) & 0xFF]) << 8) | s[state[(j + o.row3) % columns] & 0xFF];
        next[j] = w ^ keys[rounds][j];
    }
    for (int j = 0; j < columns; ++j)
        StoreBig(next[j], out + 4 * j);
}

template <int columns>
void DecipherWords(const RHXu32 (*keys)[CRijndael::kMaxColumns], int rounds, const RHXu8* in, RHXu8* out)
{
    constexpr ShiftOffsets o = OffsetsFor(columns);
    // Inverse row shifts take row k of column j from column j - offset[k].
    constexpr int back1 = columns - o.row1;
    constexpr int back2 = columns - o.row2;
    constexpr int back3 = columns - o.row3;
    RHXu32 state[CRijndael::kMaxColumns];
    RHXu32 next[CRijndael::kMaxColumns];
    for (int j = 0; j < columns; ++j)
        state[j] = LoadBig(in + 4 * j) ^ keys[0][j];
    const auto& d = kTables.dec;
    for (int r = 1; r < rounds; ++r)
    {
        for (int j = 0; j < columns; ++j)
            next[j] = d[0][state[j] >> 24] ^ d[1][(state[(j + back1) % columns] >> 16) & 0xFF] ^
                      d[2][(state[(j + back2) % columns] >> 8) & 0xFF] ^ d[3][state[(j + back3) % columns] & 0xFF] ^
                      keys[r][j];
        std::memcpy(state, next, sizeof(RHXu32) * columns);
    }
    const auto& s = kTables.inverseSbox;
    for (int j = 0; j < columns; ++j)
    {
        const RHXu32 w =
            (RHXu32(s[state[j] >> 24]) << 24) | (RHXu32(s[(state[(j + back1) % columns] >> 16) & 0xFF]) << 16) |
            (RHXu32(s[(state[(j + back2) % columns] >> 8) & 0xFF]) << 8) | s[state[(j + back3) % columns] & 0xFF];
        next[j] = w ^ keys[rounds][j];
    }
    for (int j = 0; j < columns; ++j)
        StoreBig(next[j], out + 4 * j);
}

using BlockFunction = void (*)(const RHXu32 (*)[CRijndael::kMaxColumns], int, const RHXu8*, RHXu8*);

BlockFunction EncipherFor(int blockSize)
{
    return blockSize == 16 ? EncipherWords<4> : (blockSize == 24 ? EncipherWords<6> : EncipherWords<8>);
}

BlockFunction DecipherFor(int blockSize)
{
    return blockSize == 16 ? DecipherWords<4> : (blockSize == 24 ? DecipherWords<6> : DecipherWords<8>);
}

bool ValidSize(int size)
{
    return size == 16 || size == 24 || size == 32;
}

void XorBlock(RHXu8* target, const RHXu8* source, int size)
{
    for (int i = 0; i < size; ++i)
        target[i] ^= source[i];
}
} // namespace

void CRijndael::MakeKey(const RHXu8* key, const RHXu8* chain, int keyLength, int blockSize)
{
    if (key == nullptr)
        throw CCipherError("Empty key");
    if (!ValidSize(keyLength))
        throw CCipherError("Incorrect key length");
    if (!ValidSize(blockSize))
        throw CCipherError("Incorrect block length");

    const int keyWords = keyLength / 4;
    const int columns = blockSize / 4;
    const int larger = keyLength > blockSize ? keyLength : blockSize;
    const int rounds = larger == 16 ? 10 : (larger == 24 ? 12 : 14);
    const int total = (rounds + 1) * columns;

    // The key expansion of the published Rijndael cipher, in one flat run of words.
    RHXu32 words[(kMaxRounds + 1) * kMaxColumns];
    for (int i = 0; i < keyWords; ++i)
        words[i] = LoadBig(key + 4 * i);
    for (int i = keyWords; i < total; ++i)
    {
        RHXu32 temp = words[i - 1];
        if (i % keyWords == 0)
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (RHXu32(kTables.roundConstants[i / keyWords - 1]) << 24);
        else if (keyWords > 6 && i % keyWords == 4)
            temp = SubWord(temp);
        words[i] = words[i - keyWords] ^ temp;
    }

    for (int r = 0; r <= rounds; ++r)
        for (int j = 0; j < columns; ++j)
            m_encryptKeys[r][j] = words[r * columns + j];
    // Decryption runs the rounds backwards with the inverse column mixing folded into the inner
    // round keys.
    const auto& m = kTables.mixInverse;
    for (int r = 0; r <= rounds; ++r)
        for (int j = 0; j < columns; ++j)
        {
            const RHXu32 w = m_encryptKeys[rounds - r][j];
            m_decryptKeys[r][j] = (r == 0 || r == rounds)
                                      ? w
                                      : m[0][w >> 24] ^ m[1][(w >> 16) & 0xFF] ^ m[2][(w >> 8) & 0xFF] ^ m[3][w & 0xFF];
        }

    m_keyLength = keyLength;
    m_blockSize = blockSize;
    m_rounds = rounds;
    std::memset(m_initialChain, 0, sizeof(m_initialChain));
    if (chain != nullptr)
        std::memcpy(m_initialChain, chain, static_cast<std::size_t>(blockSize));
    std::memcpy(m_chain, m_initialChain, sizeof(m_chain));
    m_keySet = true;
}

void CRijndael::EncryptBlock(const RHXu8* in, RHXu8* out) const
{
    if (!m_keySet)
        throw CCipherError("Object not Initialized");
    EncipherFor(m_blockSize)(m_encryptKeys, m_rounds, in, out);
}

void CRijndael::DecryptBlock(const RHXu8* in, RHXu8* out) const
{
    if (!m_keySet)
        throw CCipherError("Object not Initialized");
    DecipherFor(m_blockSize)(m_decryptKeys, m_rounds, in, out);
}

void CRijndael::CheckBuffer(std::size_t count, int mode) const
{
    if (!m_keySet)
        throw CCipherError("Object not Initialized");
    if (count == 0 || count % static_cast<std::size_t>(m_blockSize) != 0)
        throw CCipherError("Data not multiple of Block Size");
    if (mode < ModeECB || mode > ModeCFB)
        throw CCipherError("Incorrect mode");
}

void CRijndael::Encrypt(const RHXu8* in, RHXu8* out, std::size_t count, int mode)
{
    CheckBuffer(count, mode);
    const int size = m_blockSize;
    for (std::size_t at = 0; at < count; at += static_cast<std::size_t>(size))
    {
        if (mode == ModeECB)
            EncryptBlock(in + at, out + at);
        else if (mode == ModeCBC)
        {
            XorBlock(m_chain, in + at, size);
            EncryptBlock(m_chain, m_chain);
            std::memcpy(out + at, m_chain, static_cast<std::size_t>(size));
        }
        else
        {
            EncryptBlock(m_chain, m_chain);
            XorBlock(m_chain, in + at, size);
            std::memcpy(out + at, m_chain, static_cast<std::size_t>(size));
        }
    }
}

void CRijndael::Decrypt(const RHXu8* in, RHXu8* out, std::size_t count, int mode)
{
    CheckBuffer(count, mode);
    const int size = m_blockSize;
    RHXu8 cipher[kMaxBlockSize];
    for (std::size_t at = 0; at < count; at += static_cast<std::size_t>(size))
    {
        // The cipher block is kept before the output is written, so in may equal out.
        std::memcpy(cipher, in + at, static_cast<std::size_t>(size));
        if (mode == ModeECB)
            DecryptBlock(cipher, out + at);
        else if (mode == ModeCBC)
        {
            DecryptBlock(cipher, out + at);
            XorBlock(out + at, m_chain, size);
            std::memcpy(m_chain, cipher, static_cast<std::size_t>(size));
        }
        else
        {
            EncryptBlock(m_chain, out + at);
            XorBlock(out + at, cipher, size);
            std::memcpy(m_chain, cipher, static_cast<std::size_t>(size));
        }
    }
}
