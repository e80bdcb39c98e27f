// The process's scratch block: one region for short-lived buffers taken and given back in stack order.
#pragma once

#include "Common/Types.h"

// Size the start-up step gives the scratch block.
constexpr RHXu32 kScratchBlockSize = 3u * 1024u * 1024u;

// Allocates the region; mark 0. A second create replaces the first.
void ScratchCreate(RHXu32 size);
// Frees the region; base, mark and size 0.
void ScratchDestroy();
RHXu32 ScratchGetMark();
RHXu32 ScratchGetSize();
// base + mark, then the mark grows by n. A request beyond the region (or with no region) asserts
// in debug builds and returns null, leaving the mark alone; callers whose piece may not fit
// compare n with size - mark first and use the heap instead.
void* ScratchAlloc(RHXu32 n);
// Gives back everything above mark (a mark beyond the used part is ignored).
void ScratchSetMark(RHXu32 mark);

// Remembers the mark and restores it when the scope ends.
class CScratchMark
{
  public:
    CScratchMark() : m_mark(ScratchGetMark()) {}
    ~CScratchMark() { ScratchSetMark(m_mark); }
    CScratchMark(const CScratchMark&) = delete;
    CScratchMark& operator=(const CScratchMark&) = delete;

  private:
    RHXu32 m_mark;
};
