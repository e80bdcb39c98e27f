// Carves many small long-lived pieces out of large blocks and frees them only all together.
#pragma once

#include <cstddef>

#include "Common/Types.h"

class CChunkAllocator
{
  public:
    // Block size of the string table, the tag map and most other users.
    static constexpr RHXi32 kDefaultBlockSize = 16376;

    // Records the block size and allocates the first block at once.
    explicit CChunkAllocator(RHXi32 blockSize = kDefaultBlockSize);
    ~CChunkAllocator();
    CChunkAllocator(const CChunkAllocator&) = delete;
    CChunkAllocator& operator=(const CChunkAllocator&) = delete;

    // Hands out size bytes from the current block, starting a new block when they do not fit
    // (earlier blocks are never searched). Pieces are 4-byte granular; align (a power of two)
    // raises the alignment for pieces that hold pointers. A request larger than the block size
    // gets a block of its own.
    void* Alloc(RHXi32 size, RHXu32 align = 4);
    // Frees every block, newest first; the allocator then has no current block.
    void FreeBlocks();

    RHXi32 BlockSize() const { return m_blockSize; }
    // Number of blocks held (for tests and statistics).
    RHXu32 BlockCount() const;

  private:
    struct Block
    {
        Block* next;
        RHXu8* data;
        RHXi32 used;
        RHXi32 size;
    };
    void NewBlock(RHXi32 size);

    Block* m_current = nullptr;
    RHXi32 m_blockSize;
};
