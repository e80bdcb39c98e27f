// The dynamic array, the block pool, the chunk allocator and the scratch block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Common/BlockPool.h"
#include "Common/ByteBuffer.h"
#include "Common/ChunkAllocator.h"
#include "Common/DynamicArray.h"
#include "Common/ScratchBlock.h"

TEST(CDynamicArray, growsInStepsOfSixteen)
{
    CDynamicArray<int> a;
    const struct
    {
        RHXu32 count, capacity;
    } steps[] = {{1, 16}, {16, 16}, {17, 32}, {40, 48}, {3, 16}};
    for (const auto& s : steps)
    {
        a.Resize(s.count);
        EXPECT_EQ(a.Count(), s.count);
        EXPECT_EQ(a.Capacity(), s.capacity) << "count " << s.count;
    }
    a.Resize(0);
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(a.Data(), nullptr);
}

TEST(CDynamicArray, appendingReallocatesOnlyAtEachSixteenthElement)
{
    CDynamicArray<RHXu32> a;
    int reallocations = 0;
    RHXu32 lastCapacity = 0;
    for (RHXu32 i = 0; i < 33; ++i)
    {
        a.PushBack(i);
        if (a.Capacity() != lastCapacity)
        {
            ++reallocations;
            lastCapacity = a.Capacity();
            EXPECT_TRUE(i == 0 || i == 16 || i == 32) << "grew at append " << i + 1;
        }
    }
    EXPECT_EQ(reallocations, 3);
    EXPECT_EQ(a.Capacity(), 48u);
    for (RHXu32 i = 0; i < 33; ++i)
        EXPECT_EQ(a[i], i);
}

TEST(CDynamicArray, insertEraseAndPushOfItsOwnElement)
{
    CDynamicArray<int> a;
    for (int i = 0; i < 16; ++i)
        a.PushBack(i);
    a.PushBack(a[0]); // the source lives in the storage that moves
    EXPECT_EQ(a.Last(), 0);
    a.Insert(1, 100);
    EXPECT_EQ(a[1], 100);
    EXPECT_EQ(a[2], 1);
    a.Erase(0);
    EXPECT_EQ(a[0], 100);
    EXPECT_EQ(a.Count(), 17u);
    CDynamicArray<int> copy = a;
    EXPECT_EQ(copy.Count(), 17u);
    EXPECT_EQ(copy[16], 0);
}

// The forms that keep their storage: a list refilled every frame keeps the room of its peak and
// its elements where they are; Free still gives the storage back.
TEST(CDynamicArray, setCountReserveCopyFromAndInsertNeverShrinkTheStorage)
{
    CDynamicArray<int> a;
    a.Reserve(40);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_EQ(a.Capacity(), 48u);
    int* const storage = a.Data();
    for (int i = 0; i < 40; ++i)
        a.PushBack(i);
    a.SetCount(3);
    EXPECT_EQ(a.Capacity(), 48u);
    EXPECT_EQ(a[2], 2);
    a.Insert(0, 7);
    EXPECT_EQ(a.Capacity(), 48u) << "an insert below the capacity keeps the storage";
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[3], 2);
    a.Reserve(16);
    EXPECT_EQ(a.Capacity(), 48u);
    EXPECT_EQ(a.Count(), 4u);

    CDynamicArray<int> small;
    small.PushBack(5);
    small.PushBack(6);
    a.CopyFrom(small);
    EXPECT_EQ(a.Count(), 2u);
    EXPECT_EQ(a.Capacity(), 48u);
    EXPECT_EQ(a.Data(), storage) << "copied into the same storage";
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(a[1], 6);
    a.CopyFrom(a);
    EXPECT_EQ(a.Count(), 2u);

    // Growing past the capacity still grows in steps of sixteen.
    a.SetCount(49);
    EXPECT_EQ(a.Capacity(), 64u);
    EXPECT_EQ(a[1], 6);
    CDynamicArray<int> big;
    big.CopyFrom(a);
    EXPECT_EQ(big.Count(), 49u);
    EXPECT_EQ(big[0], 5);
    a.Clear();
    EXPECT_EQ(a.Capacity(), 64u);
    a.Free();
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(a.Data(), nullptr);
}

TEST(CBlockPool, aBlockGivenBackIsTakenAgainBySizeClassAndReleaseEmptiesTheLists)
{
    CBlockPool pool;
    void* a = pool.Take(40);
    void* b = pool.Take(48);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    std::memset(a, 0xAB, 40);
    pool.Give(a, 40);
    EXPECT_EQ(pool.FreeBlockCount(), 1u);
    EXPECT_EQ(pool.Take(33), a) << "33 and 40 bytes share the class of 48";
    void* other = pool.Take(64);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    pool.Give(other, 64);
    pool.Give(a, 40);
    pool.Give(b, 48);
    EXPECT_EQ(pool.FreeBlockCount(), 3u);
    // Last in, first out within a class; the other class keeps its block.
    EXPECT_EQ(pool.Take(48), b);
    EXPECT_EQ(pool.Take(48), a);
    EXPECT_EQ(pool.FreeBlockCount(), 1u);
    // Beyond the largest class: straight to the heap and back.
    void* large = pool.Take(CBlockPool::kMaxBlock + 1);
    ASSERT_NE(large, nullptr);
    pool.Give(large, CBlockPool::kMaxBlock + 1);
    EXPECT_EQ(pool.FreeBlockCount(), 1u);
    pool.Give(nullptr, 16);
    pool.Give(a, 48);
    pool.Give(b, 48);
    pool.Release();
    EXPECT_EQ(pool.FreeBlockCount(), 0u);
    void* fresh = pool.Take(48);
    ASSERT_NE(fresh, nullptr);
    pool.Give(fresh, 48);
    pool.Release();
}

TEST(CChunkAllocator, handsOutFourByteStepsAndStartsANewBlockWhenFull)
{
    CChunkAllocator chunks(64);
    auto* a = static_cast<char*>(chunks.Alloc(1));
    auto* b = static_cast<char*>(chunks.Alloc(1));
    EXPECT_EQ(b - a, 4);
    EXPECT_EQ(chunks.BlockCount(), 1u);
    chunks.Alloc(40);
    // 8 + 40 used: 20 more do not fit, so a new block starts even though the first has 16 free.
    chunks.Alloc(20);
    EXPECT_EQ(chunks.BlockCount(), 2u);
    auto* small = static_cast<char*>(chunks.Alloc(8));
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(chunks.BlockCount(), 2u);
}

TEST(CChunkAllocator, oversizedRequestsGetABlockOfTheirOwnAndPointerPiecesAreAligned)
{
    CChunkAllocator chunks(64);
    auto* big = static_cast<char*>(chunks.Alloc(1000));
    ASSERT_NE(big, nullptr);
    for (int i = 0; i < 1000; ++i)
        big[i] = static_cast<char>(i);
    chunks.Alloc(1);
    void* p = chunks.Alloc(sizeof(void*), alignof(void*));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(void*), 0u);
    chunks.FreeBlocks();
    EXPECT_EQ(chunks.BlockCount(), 0u);
    EXPECT_NE(chunks.Alloc(4), nullptr) << "allocating after FreeBlocks starts a new block";
}

class ScratchBlockTest : public testing::Test
{
  protected:
    void SetUp() override { ScratchCreate(1024); }
    void TearDown() override { ScratchDestroy(); }
};

TEST_F(ScratchBlockTest, marksGiveBackInStackOrder)
{
    const RHXu32 m = ScratchGetMark();
    auto* a = static_cast<char*>(ScratchAlloc(10));
    auto* b = static_cast<char*>(ScratchAlloc(6));
    EXPECT_EQ(b - a, 10);
    EXPECT_EQ(ScratchGetMark(), m + 16);
    ScratchSetMark(m);
    EXPECT_EQ(ScratchGetMark(), m);
    {
        CScratchMark scope;
        ScratchAlloc(100);
    }
    EXPECT_EQ(ScratchGetMark(), m);
}

#ifdef NDEBUG
TEST_F(ScratchBlockTest, aRequestBeyondTheRegionFailsAndLeavesTheMark)
{
    ScratchAlloc(1000);
    EXPECT_EQ(ScratchAlloc(100), nullptr);
    EXPECT_EQ(ScratchGetMark(), 1000u);
    ScratchDestroy();
    EXPECT_EQ(ScratchAlloc(1), nullptr);
    EXPECT_EQ(ScratchGetSize(), 0u);
}
#else
TEST_F(ScratchBlockTest, aRequestBeyondTheRegionAssertsInDebugBuilds)
{
    EXPECT_DEATH(ScratchAlloc(2000), "beyond the scratch block");
}
#endif

TEST(FreeNumbers, theTrimDropsTheNumbersJustBelowTheFreshRange)
{
    struct Case
    {
        std::vector<RHXu32> stack;
        RHXu32 nextFresh;
        std::vector<RHXu32> stackAfter;
        RHXu32 nextFreshAfter;
    };
    const Case cases[] = {
        {{}, 10, {}, 10},
        {{3, 9}, 10, {3}, 9},           // 9 joins the fresh range
        {{4, 7, 8, 9}, 10, {4}, 7},     // a run of them goes at once
        {{9, 8}, 10, {9, 8}, 10},       // only the last number is looked at
        {{5}, 10, {5}, 10},
        {{0}, 1, {}, 0},
    };
    for (const Case& c : cases)
    {
        CDynamicArray<RHXu32> stack;
        for (RHXu32 n : c.stack)
            stack.PushBack(n);
        RHXu32 next = c.nextFresh;
        TrimFreeNumbers(stack, next);
        EXPECT_EQ(std::vector<RHXu32>(stack.Data(), stack.Data() + stack.Count()), c.stackAfter) << c.nextFresh;
        EXPECT_EQ(next, c.nextFreshAfter);
    }
}

TEST(CByteBuffer, ownsTheBytesItAllocatedUntilTheNextRequestOrItsEnd)
{
    CByteBuffer buffer;
    EXPECT_EQ(buffer.Data(), nullptr);
    RHXu8* bytes = buffer.Allocate(100);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(buffer.Size(), 100u);
    bytes[0] = 1;
    bytes[99] = 2; // the whole size is usable (the sanitizer build checks the bounds)
    ASSERT_NE(buffer.Allocate(8), nullptr);
    EXPECT_EQ(buffer.Size(), 8u);
    EXPECT_EQ(buffer.Allocate(0), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
    buffer.Allocate(16);
    // Its destructor frees the last one: the leak checker of the sanitizer build would see it.
}
