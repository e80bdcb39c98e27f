// The rank-list cache: pages stored from notice blobs, compressed or plain, their limits and the
// entry access.
#include "GamePlay/Common/RankListCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/MessageReader.h"
#include "RankPageWriter.h"

namespace
{
using RankPageWriter::Bytes;
using RankPageWriter::Entry;

std::vector<Entry> Entries(RHXi32 count, RHXi32 firstValue)
{
    std::vector<Entry> entries;
    for (RHXi32 i = 0; i < count; ++i)
        entries.push_back({100 + i, firstValue + i, "Player" + std::to_string(i), "Legion" + std::to_string(i)});
    return entries;
}

// Stores the blob as page `page` of `list`; returns how far the reader moved.
RHXu32 Store(CRankListCache& cache, const Bytes& blob, RHXi32 list, RHXi32 page)
{
    CMessageReader reader(blob.data(), blob.data() + blob.size());
    cache.SetPage(reader, list, page);
    return reader.Consumed();
}

RHXi32 FilledSlots(const CRankListCache& cache)
{
    RHXi32 filled = 0;
    for (RHXi32 list = 0; list < CRankListCache::kLists; ++list)
        for (RHXi32 rank = 0; rank < CRankListCache::kSlots; ++rank)
            filled += cache.GetValue(list, rank) != 0;
    return filled;
}
} // namespace

TEST(RankListCache, pagesLandInTheirSlotsCompressedOrPlain)
{
    for (bool compressed : {false, true})
    {
        CRankListCache cache;
        const Bytes payload = RankPageWriter::Payload(10, Entries(10, 500));
        const Bytes blob = RankPageWriter::Blob(compressed, compressed ? RankPageWriter::Compressed(payload) : payload);
        EXPECT_EQ(Store(cache, blob, 1, 50), blob.size()) << compressed;
        // Page 50 of list 1: indexes 490 to 499 of that list.
        EXPECT_EQ(cache.GetValue(1, 490), 500) << compressed;
        EXPECT_STREQ(cache.GetPlayerName(1, 499), "Player9");
        EXPECT_STREQ(cache.GetLegionName(1, 499), "Legion9");
        EXPECT_EQ(cache.GetEntry(1, 495)->id, 105);
        EXPECT_EQ(cache.GetValue(1, 489), 0);
        EXPECT_EQ(cache.GetValue(0, 490), 0);
        EXPECT_EQ(FilledSlots(cache), 10);
    }
}

TEST(RankListCache, countsAndNamesAreBounded)
{
    CRankListCache cache;
    // A count of 12 with twelve entries stores ten.
    Store(cache, RankPageWriter::Blob(false, RankPageWriter::Payload(12, Entries(12, 1))), 0, 2);
    EXPECT_EQ(FilledSlots(cache), 10);
    EXPECT_EQ(cache.GetValue(0, 19), 10);
    EXPECT_EQ(cache.GetValue(0, 20), 0);

    // A 25-character name keeps 19, and the legion after it is still read right.
    cache.Clear();
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    Store(cache, RankPageWriter::Blob(false, RankPageWriter::Payload(1, {{7, 70, longName, "Order"}})), 0, 1);
    EXPECT_STREQ(cache.GetPlayerName(0, 0), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_STREQ(cache.GetLegionName(0, 0), "Order");

    // A count of 0 or -1 leaves the page empty.
    for (RHXi32 count : {0, -1})
    {
        cache.Clear();
        Store(cache, RankPageWriter::Blob(false, RankPageWriter::Payload(count, Entries(3, 1))), 0, 1);
        EXPECT_EQ(FilledSlots(cache), 0) << count;
    }

    // A payload that ends inside its third entry keeps the two read whole.
    cache.Clear();
    Bytes truncated = RankPageWriter::Payload(3, Entries(3, 1));
    truncated.resize(truncated.size() - 4);
    Store(cache, RankPageWriter::Blob(false, truncated), 0, 1);
    EXPECT_EQ(FilledSlots(cache), 2);
}

TEST(RankListCache, aPageReceivedAgainLeavesNothingStale)
{
    CRankListCache cache;
    Store(cache, RankPageWriter::Blob(false, RankPageWriter::Payload(10, Entries(10, 1))), 0, 3);
    Store(cache, RankPageWriter::Blob(false, RankPageWriter::Payload(10, Entries(10, 1))), 0, 4);
    Store(cache, RankPageWriter::Blob(false, RankPageWriter::Payload(4, Entries(4, 900))), 0, 3);
    EXPECT_EQ(cache.GetValue(0, 23), 903);
    EXPECT_EQ(cache.GetValue(0, 24), 0) << "slots 24 to 29 were emptied first";
    EXPECT_EQ(cache.GetValue(0, 30), 1) << "page 4 is untouched";
    cache.ClearPage(0, 4);
    EXPECT_EQ(FilledSlots(cache), 4);
}

TEST(RankListCache, badPagesChangeNothingOrLeaveThePageEmpty)
{
    const Bytes good = RankPageWriter::Blob(false, RankPageWriter::Payload(10, Entries(10, 1)));
    CRankListCache cache;
    // Lists and pages out of range change nothing, not even the reader.
    for (auto [list, page] : {std::pair{2, 1}, std::pair{-1, 1}, std::pair{0, 0}, std::pair{0, 51}})
    {
        EXPECT_EQ(Store(cache, good, list, page), 0u);
        EXPECT_EQ(FilledSlots(cache), 0);
    }
    // Entry access outside the lists.
    EXPECT_EQ(cache.GetEntry(2, 0), nullptr);
    EXPECT_EQ(cache.GetEntry(0, 510), nullptr);
    EXPECT_STREQ(cache.GetPlayerName(-1, 0), "");
    EXPECT_EQ(cache.GetValue(0, -1), 0);

    const Bytes payload = RankPageWriter::Payload(10, Entries(10, 1));
    Bytes corrupt = RankPageWriter::Compressed(payload);
    corrupt[corrupt.size() / 2] ^= 0xFF;
    Bytes oversized = payload;
    oversized.resize(600, 0);
    const Bytes kEmptyPage[] = {
        RankPageWriter::Blob(true, corrupt),
        RankPageWriter::Blob(true, payload),
        RankPageWriter::Blob(false, payload, -5),
        RankPageWriter::Blob(false, payload, static_cast<RHXi64>(payload.size()) + 1),
        Bytes{0x00, 0x10},
    };
    for (const Bytes& blob : kEmptyPage)
    {
        Store(cache, good, 0, 1);
        ASSERT_EQ(FilledSlots(cache), 10);
        Store(cache, blob, 0, 1);
        EXPECT_EQ(FilledSlots(cache), 0) << blob.size();
    }
    // A payload over 570 bytes keeps what fits (here every entry) and the reader moves past all of it.
    EXPECT_EQ(Store(cache, RankPageWriter::Blob(false, oversized), 0, 1), 5u + 600u);
    EXPECT_EQ(FilledSlots(cache), 10);
}
