// The CAST-256 block cipher (RFC 2612), a member of the 128-bit block cipher family beside MARS.
#pragma once

#include "Common/Mars.h"
#include "Common/Types.h"

// CAST-256 with 4 to 8 key words (128 to 256 bits, whole words). Data and key words are those of
// RFC 2612: a block is the words A, B, C, D and the key the words of k, each read big-endian from
// the RFC's byte strings. Every instance keeps its own key schedule. No cipher-suite id selects it
// and nothing in the system calls it yet.
class cast256 : public AES
{
  public:
    static constexpr RHXu32 kMinKeyWords = 4;
    static constexpr RHXu32 kMaxKeyWords = 8;
    static constexpr int kQuadRounds = 12;

    // Does nothing when keyBits / 32 is below 4 or above 8: the instance stays as it was. Shorter
    // keys are padded with zero words to 256 bits, as the RFC defines.
    void SetKey(const RHXu32* key, RHXu32 keyBits) override;
    void Encrypt(const RHXu32 in[4], RHXu32 out[4]) const override;
    void Decrypt(const RHXu32 in[4], RHXu32 out[4]) const override;

    bool IsKeyed() const { return m_keyed; }
    const char* Name() const { return "cast256"; }

  private:
    RHXu32 m_masking[kQuadRounds][4] = {};
    RHXu8 m_rotation[kQuadRounds][4] = {};
    bool m_keyed = false;
};
