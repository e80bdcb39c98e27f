// The RC4 stream cipher component of the cipher suite.
#include "Common/StreamCipher.h"

#include <cstring>
#include <utility>

#include "Common/CipherError.h"

CStreamCipher::CStreamCipher(const RHXu8* key, std::size_t length)
{
    if (key == nullptr || length < 1)
        throw CCipherError("Incorrect key length");
    if (length > kMaxKeyLength)
        length = kMaxKeyLength;
    std::memcpy(m_key, key, length);
    m_length = length;
}

void CStreamCipher::Transform(const RHXu8* in, RHXu8* out, std::size_t count) const
{
    RHXu8 state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<RHXu8>(i);
    RHXu8 j = 0;
    for (std::size_t i = 0; i < 256; ++i)
    {
        j = static_cast<RHXu8>(j + state[i] + m_key[i % m_length]);
        std::swap(state[i], state[j]);
    }
    RHXu8 a = 0;
    RHXu8 b = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        a = static_cast<RHXu8>(a + 1);
        b = static_cast<RHXu8>(b + state[a]);
        std::swap(state[a], state[b]);
        out[k] = static_cast<RHXu8>(in[k] ^ state[static_cast<RHXu8>(state[a] + state[b])]);
    }
}
