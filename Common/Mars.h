// The MARS block cipher (the revised AES submission) and the interface of 128-bit block ciphers.
#pragma once

#include "Common/Types.h"

// A 16-byte block cipher working on 32-bit words: blocks are four words, keys a run of words.
class AES
{
  public:
    virtual ~AES() = default;
    // key: (keyBits + 31) / 32 words.
    virtual void SetKey(const RHXu32* key, RHXu32 keyBits) = 0;
    virtual void Encrypt(const RHXu32 in[4], RHXu32 out[4]) const = 0;
    virtual void Decrypt(const RHXu32 in[4], RHXu32 out[4]) const = 0;
};

// MARS with 4 to 14 key words (128 to 448 bits, whole words). Data and key words are those of the
// published MARS cipher, so a buffer's little-endian words map onto them in order.
class mars : public AES
{
  public:
    static constexpr int kKeyWordCount = 40;
    static constexpr RHXu32 kMinKeyWords = 4;
    static constexpr RHXu32 kMaxKeyWords = 14;

    // Does nothing when keyBits / 32 is below 4 or above 14: the instance stays as it was.
    void SetKey(const RHXu32* key, RHXu32 keyBits) override;
    void Encrypt(const RHXu32 in[4], RHXu32 out[4]) const override;
    void Decrypt(const RHXu32 in[4], RHXu32 out[4]) const override;

    // True once a SetKey call was accepted.
    bool IsKeyed() const { return m_keyed; }
    const char* Name() const { return "mars"; }

  private:
    RHXu32 m_key[kKeyWordCount] = {};
    bool m_keyed = false;
};
