// The grow routine shared by every CDynamicArray.
#include "Common/DynamicArray.h"

#include "Common/Memory.h"

#include <cstdio>
#include <cstdlib>

bool DynamicArrayResize(RHXu32& capacity, RHXu32& count, void*& data, RHXu32 newCount, RHXu32 elementSize)
{
    constexpr RHXu32 step = CDynamicArray<int>::kGrowStep;
    if (newCount == 0)
    {
        MemFree(data);
        data = nullptr;
        capacity = 0;
        count = 0;
        return true;
    }
    const RHXu32 newCapacity = (newCount + step - 1) / step * step;
    if (newCapacity != capacity || !data)
    {
        const std::size_t bytes = static_cast<std::size_t>(newCapacity) * elementSize;
        void* grown = data ? MemRealloc(data, bytes) : MemAlloc(bytes, "Common/DynamicArray", 107);
        if (!grown)
        {
            // Callers never test the result, so growing on without storage would corrupt memory.
            std::fputs("CDynamicArray: out of memory\n", stderr);
            std::abort();
        }
        data = grown;
        capacity = newCapacity;
    }
    count = newCount;
    return true;
}

void TrimFreeNumbers(CDynamicArray<RHXu32>& freeNumbers, RHXu32& nextFresh)
{
    while (!freeNumbers.Empty() && freeNumbers[freeNumbers.Count() - 1] + 1 == nextFresh)
    {
        --nextFresh;
        freeNumbers.PopBack();
    }
}
