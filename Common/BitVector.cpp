// The growable bit array.
#include "Common/BitVector.h"

#include <cstring>

void CBitVector::setSize(RHXu32 bits)
{
    if (bits == 0)
    {
        clear();
        return;
    }
    const RHXu32 bytes = byteSize(bits);
    if (m_capacity < bytes)
    {
        delete[] m_bytes;
        m_bytes = new RHXu8[bytes];
        m_capacity = bytes;
    }
    m_bits = bits;
}

void CBitVector::clear()
{
    delete[] m_bytes;
    m_bytes = nullptr;
    m_capacity = 0;
    m_bits = 0;
}

void CBitVector::zero()
{
    if (m_bytes)
        std::memset(m_bytes, 0, getByteSize());
}
