// An owned byte buffer: n bytes allocated on request, freed with the buffer.
#pragma once

#include "Common/Types.h"

// Nothing in the system uses one yet.
class CByteBuffer
{
  public:
    CByteBuffer() = default;
    ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    // Frees what the buffer held and allocates n bytes (uninitialised); null, and size 0, when n is
    // 0 or the heap is exhausted.
    RHXu8* Allocate(RHXu32 n);
    void Free();
    RHXu8* Data() { return m_data; }
    const RHXu8* Data() const { return m_data; }
    RHXu32 Size() const { return m_size; }

  private:
    RHXu8* m_data = nullptr;
    RHXu32 m_size = 0;
};
