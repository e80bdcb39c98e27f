// Carves many small long-lived pieces out of large blocks and frees them only all together.
#include "Common/ChunkAllocator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Common/Memory.h"

CChunkAllocator::CChunkAllocator(RHXi32 blockSize) : m_blockSize(blockSize > 0 ? blockSize : kDefaultBlockSize)
{
    NewBlock(m_blockSize);
}

CChunkAllocator::~CChunkAllocator()
{
    FreeBlocks();
}

void CChunkAllocator::NewBlock(RHXi32 size)
{
    auto* block = static_cast<Block*>(MemAlloc(sizeof(Block), __FILE__, __LINE__));
    // Block data comes straight from the heap, so it is aligned for any type.
    auto* data = static_cast<RHXu8*>(MemAlloc(static_cast<std::size_t>(size), __FILE__, __LINE__));
    if (!block || !data)
    {
        std::fputs("CChunkAllocator: out of memory\n", stderr);
        std::abort();
    }
    *block = Block{m_current, data, 0, size};
    m_current = block;
}

void* CChunkAllocator::Alloc(RHXi32 size, RHXu32 align)
{
    if (size < 0)
        return nullptr;
    if (align < 4)
        align = 4;
    auto alignedStart = [align](const Block* b) {
        const auto base = reinterpret_cast<std::uintptr_t>(b->data);
        const auto at = (base + static_cast<std::uintptr_t>(b->used) + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
        return static_cast<RHXi32>(at - base);
    };
    if (!m_current || alignedStart(m_current) + size > m_current->size)
        NewBlock(size > m_blockSize ? size : m_blockSize);
    const RHXi32 start = alignedStart(m_current);
    m_current->used = start + ((size + 3) & ~3);
    return m_current->data + start;
}

void CChunkAllocator::FreeBlocks()
{
    while (m_current)
    {
        Block* next = m_current->next;
        MemFree(m_current->data);
        MemFree(m_current);
        m_current = next;
    }
}

RHXu32 CChunkAllocator::BlockCount() const
{
    RHXu32 n = 0;
    for (const Block* b = m_current; b; b = b->next)
        ++n;
    return n;
}
