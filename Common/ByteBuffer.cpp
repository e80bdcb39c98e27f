// An owned byte buffer on the engine's allocation entry points.
#include "Common/ByteBuffer.h"

#include "Common/Memory.h"

CByteBuffer::~CByteBuffer()
{
    Free();
}

RHXu8* CByteBuffer::Allocate(RHXu32 n)
{
    Free();
    if (n == 0)
        return nullptr;
    m_data = static_cast<RHXu8*>(MemAlloc(n, __FILE__, __LINE__));
    m_size = m_data ? n : 0;
    return m_data;
}

void CByteBuffer::Free()
{
    MemFree(m_data);
    m_data = nullptr;
    m_size = 0;
}
