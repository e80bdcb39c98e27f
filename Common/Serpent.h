// The Serpent block cipher with keys of up to 256 bits.
#pragma once

#include "Common/Types.h"

// Serpent (32 rounds, the published S-boxes and linear transformation). Block and key words arrive
// most significant first: state word X0, the least significant, is the last input word, and a key's
// last word is the least significant word of the padded key. Relative to the published test
// vectors (bytes least significant first) key, plain text and cipher text therefore have their four
// 4-byte groups reversed.
class CSerpentCipher
{
  public:
    static constexpr int kPaddedKeyWords = 8;
    static constexpr int kRoundKeyWords = 132;
    static constexpr RHXu32 kMaxKeyBits = 256;

    // Builds the key schedule from (keyBits + 31) / 32 words. Returns the schedule (140 words: the
    // padded key, then the 33 round keys of four words), or null when keyBits is above 256, in
    // which case nothing changes.
    const RHXu32* SetKey(const RHXu32* key, RHXu32 keyBits);
    void Encrypt(const RHXu32 in[4], RHXu32 out[4]) const;
    void Decrypt(const RHXu32 in[4], RHXu32 out[4]) const;

    bool IsKeyed() const { return m_keyed; }

  private:
    RHXu32 m_schedule[kPaddedKeyWords + kRoundKeyWords] = {};
    bool m_keyed = false;
};
