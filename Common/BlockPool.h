// CBlockPool: free lists of memory blocks by size class, so that objects made and deleted in
// every frame (render images, packet notices) reuse the storage of earlier ones.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Blocks in size classes of kGranule bytes up to kMaxBlock; a block given back goes on its class's
// free list and the next Take of that class returns it. Larger sizes go straight to the heap.
// A class that lives in a pool gives itself an operator new and delete that call Take and Give
// (the sized delete hands back the size of the object's own class).
// The pool has no destructor: blocks left on its lists stay reachable until the program ends, and
// a delete after static destruction still finds a working pool. Not thread-safe: each pool belongs
// to one thread (the main thread for the client's).
class CBlockPool
{
  public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxBlock = 1024;

    // A block of at least size bytes: from the free list of its class, or a new one.
    void* Take(std::size_t size);
    // Gives back a block taken with this size; null is allowed.
    void Give(void* block, std::size_t size);
    // Frees the blocks on the free lists (blocks still in use are not touched).
    void Release();
    // Blocks waiting on the free lists.
    RHXu32 FreeBlockCount() const { return m_freeCount; }

  private:
    static constexpr std::size_t kClassCount = kMaxBlock / kGranule;
    // The first block of each class's free list; each block links to the next just past its
    // object bytes.
    void* m_free[kClassCount] = {};
    RHXu32 m_freeCount = 0;
};
