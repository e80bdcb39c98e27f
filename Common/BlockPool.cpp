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

// A block holds the object bytes of its class, then the link to the next free block. The link
// lies outside the object, so that under ASan the whole object can be poisoned while the block
// waits (a use after delete is reported although the storage went to the pool rather than the
// heap) and the leak checker still follows the links from the list heads.
void*& LinkOf(void* block, std::size_t index)
{
    return *reinterpret_cast<void**>(static_cast<char*>(block) + ClassBytes(index));
}

void* NewBlock(std::size_t index)
{
    return ::operator new(ClassBytes(index) + sizeof(void*));
}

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
    void* block = m_free[index];
    if (!block)
        return NewBlock(index);
    m_free[index] = LinkOf(block, index);
    --m_freeCount;
    Unpoison(block, ClassBytes(index));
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
    LinkOf(block, index) = m_free[index];
    m_free[index] = block;
    ++m_freeCount;
    Poison(block, ClassBytes(index));
}

void CBlockPool::Release()
{
    for (std::size_t index = 0; index < kClassCount; ++index)
        while (void* block = m_free[index])
        {
            m_free[index] = LinkOf(block, index);
            Unpoison(block, ClassBytes(index));
            ::operator delete(block);
        }
    m_freeCount = 0;
}
