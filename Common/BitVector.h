// A growable bit array over a byte buffer whose size is a whole number of 32-bit words.
#pragma once

#include "Common/Types.h"

// Main thread only; not copyable.
class CBitVector
{
  public:
    CBitVector() = default;
    explicit CBitVector(RHXu32 bits) { setSize(bits); }
    ~CBitVector() { clear(); }
    CBitVector(const CBitVector&) = delete;
    CBitVector& operator=(const CBitVector&) = delete;

    // Bytes for n bits: (n + 7) / 8 rounded up to a multiple of 4.
    static RHXu32 byteSize(RHXu32 bits) { return RHXu32(((RHXu64(bits) + 7) / 8 + 3) & ~RHXu64(3)); }

    // 0 frees the buffer; otherwise the buffer is replaced (contents not kept) only when it is
    // smaller than the byte size. The bit count becomes n.
    void setSize(RHXu32 bits);
    // Frees the buffer; size and capacity become 0.
    void clear();
    // Clears every bit of the byte size.
    void zero();
    void set(RHXu32 bit) { m_bytes[bit >> 3] |= RHXu8(1u << (bit & 7)); }
    void clear(RHXu32 bit) { m_bytes[bit >> 3] &= RHXu8(~(1u << (bit & 7))); }
    bool test(RHXu32 bit) const { return (m_bytes[bit >> 3] & (1u << (bit & 7))) != 0; }

    RHXu32 getSize() const { return m_bits; }
    RHXu32 getByteSize() const { return byteSize(m_bits); }
    RHXu32 getCapacity() const { return m_capacity; }
    const RHXu8* getBytes() const { return m_bytes; }

  private:
    RHXu8* m_bytes = nullptr;
    RHXu32 m_capacity = 0;
    RHXu32 m_bits = 0;
};
