// Free lists of memory blocks by size class.
#include "Common/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZEV_BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEV_BLOCK_POOL_ASAN 1
#endif
#endif

#ifdef ZEV_BLOCK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace
{
std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / CBlockPool::kGranule;
}

std::size_t ClassBytes(std::size_t index)
{
    return (index + 1) * CBlockPool::kGranule;
}

// Under ASan a block on a free list is poisoned, so an object used after its delete is still
// reported although its storage went to the pool rather than the heap.
void Poison(void* block, std::size_t bytes)
{
#ifdef ZEV_BLOCK_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void Unpoison(void* block, std::size_t bytes)
{
#ifdef ZEV_BLOCK_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}
} // namespace

void* CBlockPool::Take(std::size_t size)
{
    if (size > kMaxBlock)
        return ::operator new(size);
    const std::size_t index = ClassOf(size);
    FreeBlock* block = m_free[index];
    if (!block)
        return ::operator new(ClassBytes(index));
    Unpoison(block, ClassBytes(index));
    m_free[index] = block->next;
    --m_freeCount;
    return block;
}

void CBlockPool::Give(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size > kMaxBlock)
    {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_free[index];
    m_free[index] = freed;
    ++m_freeCount;
    Poison(block, ClassBytes(index));
}

void CBlockPool::Release()
{
    for (std::size_t index = 0; index < kClassCount; ++index)
        while (FreeBlock* block = m_free[index])
        {
            Unpoison(block, ClassBytes(index));
            m_free[index] = block->next;
            ::operator delete(block);
        }
    m_freeCount = 0;
}
