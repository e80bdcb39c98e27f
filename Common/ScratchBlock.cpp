// The process's scratch block: one region for short-lived buffers taken and given back in stack order.
#include "Common/ScratchBlock.h"

#include <cassert>

#include "Common/Memory.h"

namespace
{
struct ScratchState
{
    RHXu8* base = nullptr;
    RHXu32 mark = 0;
    RHXu32 size = 0;
};
ScratchState gScratch;
} // namespace

void ScratchCreate(RHXu32 size)
{
    ScratchDestroy();
    gScratch.base = static_cast<RHXu8*>(MemAlloc(size, __FILE__, __LINE__));
    gScratch.size = gScratch.base ? size : 0;
    gScratch.mark = 0;
}

void ScratchDestroy()
{
    MemFree(gScratch.base);
    gScratch = ScratchState{};
}

RHXu32 ScratchGetMark()
{
    return gScratch.mark;
}

RHXu32 ScratchGetSize()
{
    return gScratch.size;
}

void* ScratchAlloc(RHXu32 n)
{
    if (!gScratch.base || n > gScratch.size - gScratch.mark)
    {
        assert(!"ScratchAlloc beyond the scratch block");
        return nullptr;
    }
    void* piece = gScratch.base + gScratch.mark;
    gScratch.mark += n;
    return piece;
}

void ScratchSetMark(RHXu32 mark)
{
    if (mark <= gScratch.mark)
        gScratch.mark = mark;
}
