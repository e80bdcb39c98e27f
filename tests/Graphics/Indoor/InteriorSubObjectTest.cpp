// The keyed sub-object stream and the mirror's record: the golden record with its key, write and
// clone, an unknown key, a stream already in error and short records.
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

TEST(InteriorSubObject, mirrorRecordReadsWritesAndClones)
{
    std::vector<std::uint8_t> bytes = MirrorRecord(2, 3, 0.25f, 4, 7, 1.0f, -2.0f, 0.5f);
    ASSERT_EQ(bytes.size(), 36u);
    CMemoryStream in(RHXu32(bytes.size()), bytes.data(), true, false);
    InteriorSubObject* object = readSubObject(in);
    ASSERT_NE(object, nullptr);
    auto* mirror = dynamic_cast<MirrorSubObject*>(object);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->detailLevel, 2u);
    EXPECT_EQ(mirror->GetZone(), 3u);
    EXPECT_EQ(mirror->alphaLevel, 0.25f);
    EXPECT_EQ(mirror->surfaceCount, 4u);
    EXPECT_EQ(mirror->surfaceStart, 7u);
    EXPECT_EQ(mirror->centre.y, -2.0f);
    EXPECT_TRUE(mirror->RenderDetailDependent());
    EXPECT_EQ(mirror->getOwner(), nullptr);

    std::vector<std::uint8_t> buffer(64);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(writeSubObject(object, out));
    buffer.resize(out.GetPosition());
    EXPECT_EQ(buffer, bytes);

    auto* owner = reinterpret_cast<CInteriorInstance*>(&buffer); // only compared, never used
    InteriorSubObject* copy = mirror->Clone(owner);
    auto* clone = dynamic_cast<MirrorSubObject*>(copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getOwner(), owner);
    EXPECT_FALSE(clone->isReflectionReady());
    std::vector<std::uint8_t> cloned(64);
    CMemoryStream cloneOut(RHXu32(cloned.size()), cloned.data(), false, true);
    ASSERT_TRUE(writeSubObject(copy, cloneOut));
    cloned.resize(cloneOut.GetPosition());
    EXPECT_EQ(cloned, bytes);
    delete copy;
    delete object;
}

TEST(InteriorSubObject, unknownKeysAndShortRecordsGiveNoObject)
{
    std::vector<std::uint8_t> key2 = MirrorRecord(0, 0, 1, 1, 0, 0, 0, 0);
    key2[0] = 2;
    {
        ConsoleCapture console;
        CMemoryStream in(RHXu32(key2.size()), key2.data(), true, false);
        EXPECT_EQ(readSubObject(in), nullptr);
        EXPECT_TRUE(console.Contains("Bad key in subObject stream!"));
    }
    const std::vector<std::uint8_t> bytes = MirrorRecord(0, 0, 1, 1, 0, 0, 0, 0);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + cut);
        CMemoryStream in(RHXu32(part.size()), part.data(), true, false);
        EXPECT_EQ(readSubObject(in), nullptr) << cut;
    }
    // A stream already in error before the data: no object.
    std::vector<std::uint8_t> empty;
    CMemoryStream failed(0, empty.data(), true, false);
    RHXu32 word = 0;
    EXPECT_FALSE(failed.ReadUInt32(word));
    MirrorSubObject mirror;
    EXPECT_FALSE(mirror.Read(failed));
    EXPECT_FALSE(writeSubObject(nullptr, failed));
}
