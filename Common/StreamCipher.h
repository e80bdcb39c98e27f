// The RC4 stream cipher component of the cipher suite.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// RC4 keyed with 1 to 256 bytes. Every Transform call starts the keystream again from the key
// schedule, so one instance enciphers (or, identically, deciphers) independent buffers.
class CStreamCipher
{
  public:
    static constexpr std::size_t kMaxKeyLength = 256;

    // Copies the key; a length above 256 is cut to 256. Throws CCipherError("Incorrect key
    // length") for a length below 1 or a null key.
    CStreamCipher(const RHXu8* key, std::size_t length);

    // out[k] = in[k] XOR keystream[k] for k below count. in and out may be the same buffer.
    void Transform(const RHXu8* in, RHXu8* out, std::size_t count) const;

  private:
    RHXu8 m_key[kMaxKeyLength] = {};
    std::size_t m_length = 0;
};
