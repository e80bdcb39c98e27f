// Counting the heap allocations a thread makes while it asks for them to be counted.
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool tCounting = false;
thread_local std::uint64_t tAllocations = 0;

inline void Note()
{
    if (tCounting)
        ++tAllocations;
}

void* Allocate(std::size_t size)
{
    Note();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    Note();
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded ? rounded : align))
        return memory;
    throw std::bad_alloc();
}
} // namespace

std::uint64_t CountedAllocations()
{
    return tAllocations;
}

ScopedAllocationCounting::ScopedAllocationCounting() : m_wasOn(tCounting)
{
    tCounting = true;
}

ScopedAllocationCounting::~ScopedAllocationCounting()
{
    tCounting = m_wasOn;
}

// The replaced operators take their memory from malloc (aligned_alloc), so free is their match;
// the compiler cannot see that the replacements belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Out of line, so that the compiler does not pair an inlined free with a new expression.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    return Allocate(size);
}
__attribute__((noinline)) void* operator new[](std::size_t size)
{
    return Allocate(size);
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    Note();
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    Note();
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
__attribute__((noinline)) void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
__attribute__((noinline)) void operator delete(void* memory) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

// The engine's entry points (Common/Memory.h), reached through the linker's --wrap of their
// mangled names: every call from another object file of the program comes here first. StrDup's
// own call of MemAlloc stays inside its object file, so a StrDup counts once.
extern "C"
{
    void* __real__Z8MemAllocmPKci(std::size_t size, const char* file, int line);
    void* __real__Z10MemReallocPvm(void* memory, std::size_t newSize);
    char* __real__Z6StrDupPKcS0_i(const char* text, const char* file, int line);

    void* __wrap__Z8MemAllocmPKci(std::size_t size, const char* file, int line)
    {
        Note();
        return __real__Z8MemAllocmPKci(size, file, line);
    }
    void* __wrap__Z10MemReallocPvm(void* memory, std::size_t newSize)
    {
        Note();
        return __real__Z10MemReallocPvm(memory, newSize);
    }
    char* __wrap__Z6StrDupPKcS0_i(const char* text, const char* file, int line)
    {
        Note();
        return __real__Z6StrDupPKcS0_i(text, file, line);
    }
}
