// The Serpent block cipher with keys of up to 256 bits.
#include "Common/Serpent.h"

#include <bit>

namespace
{
// The eight 4-bit S-boxes and their inverses.
constexpr RHXu8 kSBoxes[8][16] = {
    {3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12}, {15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4},
    {8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2}, {0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14},
    {1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13}, {15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1},
    {7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0}, {1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6},
};

struct InverseBoxes
{
    RHXu8 box[8][16];
};

constexpr InverseBoxes MakeInverse()
{
    InverseBoxes inverse{};
    for (int b = 0; b < 8; ++b)
        for (int x = 0; x < 16; ++x)
            inverse.box[b][kSBoxes[b][x]] = static_cast<RHXu8>(x);
    return inverse;
}

constexpr InverseBoxes kInverse = MakeInverse();

// The fractional part of the golden ratio, mixed into every prekey word.
constexpr RHXu32 kGoldenRatio = 0x9E3779B9;
constexpr int kRounds = 32;

// Applies a 4-bit box across the four words: bit k of x[0..3] is one input, x[0] the least
// significant bit. Each of the 16 inputs is a minterm of the four words (built from the four
// combinations of x[0], x[1] and of x[2], x[3]); an output word is the OR of the minterms whose
// box value has its bit set, so all 32 positions are computed at once.
template <int index, bool inverse> void ApplyBox(RHXu32 x[4])
{
    constexpr const RHXu8* box = inverse ? kInverse.box[index] : kSBoxes[index];
    const RHXu32 low[4] = {~x[0] & ~x[1], x[0] & ~x[1], ~x[0] & x[1], x[0] & x[1]};
    const RHXu32 high[4] = {~x[2] & ~x[3], x[2] & ~x[3], ~x[2] & x[3], x[2] & x[3]};
    RHXu32 y[4] = {};
    for (int in = 0; in < 16; ++in)
    {
        const RHXu32 minterm = low[in & 3] & high[in >> 2];
        for (int w = 0; w < 4; ++w)
            if ((box[in] >> w) & 1)
                y[w] |= minterm;
    }
    for (int w = 0; w < 4; ++w)
        x[w] = y[w];
}

// The boxes as functions, so that each one's bits are constants in its code.
using BoxFunction = void (*)(RHXu32 x[4]);
constexpr BoxFunction kApplyBox[8] = {ApplyBox<0, false>, ApplyBox<1, false>, ApplyBox<2, false>, ApplyBox<3, false>,
                                      ApplyBox<4, false>, ApplyBox<5, false>, ApplyBox<6, false>, ApplyBox<7, false>};
constexpr BoxFunction kApplyInverse[8] = {ApplyBox<0, true>, ApplyBox<1, true>, ApplyBox<2, true>, ApplyBox<3, true>,
                                          ApplyBox<4, true>, ApplyBox<5, true>, ApplyBox<6, true>, ApplyBox<7, true>};

void Transform(RHXu32 x[4])
{
    x[0] = std::rotl(x[0], 13);
    x[2] = std::rotl(x[2], 3);
    x[1] ^= x[0] ^ x[2];
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] = std::rotl(x[1], 1);
    x[3] = std::rotl(x[3], 7);
    x[0] ^= x[1] ^ x[3];
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] = std::rotl(x[0], 5);
    x[2] = std::rotl(x[2], 22);
}

void InverseTransform(RHXu32 x[4])
{
    x[2] = std::rotr(x[2], 22);
    x[0] = std::rotr(x[0], 5);
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] ^= x[1] ^ x[3];
    x[3] = std::rotr(x[3], 7);
    x[1] = std::rotr(x[1], 1);
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] ^= x[0] ^ x[2];
    x[2] = std::rotr(x[2], 3);
    x[0] = std::rotr(x[0], 13);
}

void XorKey(RHXu32 x[4], const RHXu32* key)
{
    for (int w = 0; w < 4; ++w)
        x[w] ^= key[w];
}
} // namespace

const RHXu32* CSerpentCipher::SetKey(const RHXu32* key, RHXu32 keyBits)
{
    if (keyBits > kMaxKeyBits || (key == nullptr && keyBits > 0))
        return nullptr;
    RHXu32* padded = m_schedule;
    const RHXu32 words = (keyBits + 31) / 32;
    for (RHXu32 i = 0; i < kPaddedKeyWords; ++i)
        padded[i] = i < words ? key[words - 1 - i] : 0;
    if (keyBits < kMaxKeyBits)
    {
        // Bits above the key length are not part of the key; one 1 bit follows the last key bit.
        const RHXu32 word = keyBits / 32;
        const RHXu32 bit = RHXu32(1) << (keyBits % 32);
        padded[word] = (padded[word] & (bit - 1)) | bit;
    }
    RHXu32* prekeys = m_schedule + kPaddedKeyWords;
    for (int i = 0; i < kRoundKeyWords; ++i)
    {
        // w[i - 8] .. w[i - 1] reach back into the padded key for the first eight words.
        const RHXu32* w = m_schedule + kPaddedKeyWords + i;
        prekeys[i] = std::rotl(w[-8] ^ w[-5] ^ w[-3] ^ w[-1] ^ kGoldenRatio ^ static_cast<RHXu32>(i), 11);
    }
    // Round key i comes from prekeys 4i to 4i + 3 through box (3 - i) mod 8.
    for (int i = 0; i <= kRounds; ++i)
        kApplyBox[(3 - i + 32) % 8](prekeys + 4 * i);
    m_keyed = true;
    return m_schedule;
}

void CSerpentCipher::Encrypt(const RHXu32 in[4], RHXu32 out[4]) const
{
    const RHXu32* roundKeys = m_schedule + kPaddedKeyWords;
    RHXu32 x[4] = {in[3], in[2], in[1], in[0]};
    for (int r = 0; r < kRounds; ++r)
    {
        XorKey(x, roundKeys + 4 * r);
        kApplyBox[r % 8](x);
        if (r < kRounds - 1)
            Transform(x);
        else
            XorKey(x, roundKeys + 4 * kRounds);
    }
    out[0] = x[3];
    out[1] = x[2];
    out[2] = x[1];
    out[3] = x[0];
}

void CSerpentCipher::Decrypt(const RHXu32 in[4], RHXu32 out[4]) const
{
    const RHXu32* roundKeys = m_schedule + kPaddedKeyWords;
    RHXu32 x[4] = {in[3], in[2], in[1], in[0]};
    XorKey(x, roundKeys + 4 * kRounds);
    for (int r = kRounds - 1; r >= 0; --r)
    {
        if (r < kRounds - 1)
            InverseTransform(x);
        kApplyInverse[r % 8](x);
        XorKey(x, roundKeys + 4 * r);
    }
    out[0] = x[3];
    out[1] = x[2];
    out[2] = x[1];
    out[3] = x[0];
}
