// The engine's allocation entry points on the process heap.
#include "Common/Memory.h"

#include <cstdlib>
#include <cstring>

void* MemAlloc(std::size_t size, const char* /*file*/, int /*line*/)
{
    // malloc(0) may return null; callers treat null as exhaustion, so never ask for nothing.
    return std::malloc(size == 0 ? 1 : size);
}

void MemFree(void* memory)
{
    std::free(memory);
}

void* MemRealloc(void* memory, std::size_t newSize)
{
    return std::realloc(memory, newSize == 0 ? 1 : newSize);
}

char* StrDup(const char* text, const char* file, int line)
{
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(length + 1, file, line));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}
