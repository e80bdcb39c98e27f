// Counting the heap allocations a thread makes while it asks for them to be counted: the program's
// global operator new (every form) and the engine's allocation entry points (MemAlloc, MemRealloc,
// StrDup), which the program links wrapped (see WorldFrame.cmake).
#pragma once

#include <cstdint>

// The allocations the calling thread made while counting was on, since the thread started.
std::uint64_t CountedAllocations();

// Counting on for the calling thread while this lives. Other threads (a driver's workers among
// them) are never counted; plain malloc, which C libraries such as the GL driver call, is not
// counted either.
class ScopedAllocationCounting
{
  public:
    ScopedAllocationCounting();
    ~ScopedAllocationCounting();
    ScopedAllocationCounting(const ScopedAllocationCounting&) = delete;
    ScopedAllocationCounting& operator=(const ScopedAllocationCounting&) = delete;

  private:
    bool m_wasOn;
};
