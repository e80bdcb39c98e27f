// The dynamic lighting caches: reuse and recomputation by the light's change key and description,
// lights that may not be cached, pairs whose keys collide, and entries of deleted objects.
#include <gtest/gtest.h>

#include "Graphics/Lighting/DynamicLightingCache.h"
#include "Graphics/Lighting/LightManagerHost.h"
#include "LightingTestObjects.h"

namespace
{
const CBox3F kUnitBox{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};

class DynamicLightingCacheTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gDTSDynamicLightingCache.clear();
        gInteriorDynamicLightingCache.clear();
        InstallLightingHooks();
    }
    void TearDown() override { RemoveLightingHooks(); }
    LitBox* AddObject()
    {
        auto* object = new LitBox(kUnitBox);
        EXPECT_TRUE(object->Register());
        return object;
    }
    // What the interior renderer does with an entry: reuse it or rebuild its list.
    static bool UseInteriorEntry(qlInteriorDynamicLightingCacheEntry* entry, const CLightInfo& light, RHXu32 item)
    {
        if (entry->valid && entry->lightKey == light.changeKey && light.cacheable)
            return true;
        entry->valid = 1;
        entry->lightKey = light.changeKey;
        entry->items.Clear();
        entry->items.PushBack(item);
        return false;
    }
    LightingEnvironment env;
};
} // namespace

TEST_F(DynamicLightingCacheTest, aChangeKeyBumpRecastsAndAColourChangeRebuildsOnlyTheInteriorEntry)
{
    LitBox* object = AddObject();
    CLightInfo light = MakePointLight({0.0f, 0.0f, 5.0f}, 1.0f);
    light.type = CLightInfo::StaticPointLight;
    light.cacheable = 1;
    int detail = 0;

    // The shape entry: filled once, then reused while both keys stay.
    qlDTSDynamicLightingCache::Entry* shape = gDTSDynamicLightingCache.lookup(object, &light);
    EXPECT_FALSE(shape->valid);
    shape->valid = 1;
    shape->lightKey = light.changeKey;
    shape->visibility = 0.25f;
    EXPECT_EQ(gDTSDynamicLightingCache.lookup(object, &light), shape);
    EXPECT_TRUE(shape->valid);

    qlInteriorDynamicLightingCacheEntry* interior = gInteriorDynamicLightingCache.lookup(object, &detail, &light);
    EXPECT_FALSE(UseInteriorEntry(interior, light, 1));
    EXPECT_TRUE(UseInteriorEntry(gInteriorDynamicLightingCache.lookup(object, &detail, &light), light, 2));
    EXPECT_EQ(interior->items.Count(), 1u);

    // A colour change: the interior entry is reset by its description CRC, the shape entry stays.
    light.color.g = 0.5f;
    interior = gInteriorDynamicLightingCache.lookup(object, &detail, &light);
    EXPECT_FALSE(interior->valid);
    EXPECT_EQ(interior->items.Count(), 0u);
    EXPECT_FALSE(UseInteriorEntry(interior, light, 3));
    shape = gDTSDynamicLightingCache.lookup(object, &light);
    EXPECT_TRUE(shape->valid && shape->lightKey == light.changeKey);

    // Another detail level rebuilds too.
    int otherDetail = 0;
    EXPECT_FALSE(gInteriorDynamicLightingCache.lookup(object, &otherDetail, &light)->valid);

    // A change key bump: the shape result no longer matches (the scoring recasts) and the
    // interior list is rebuilt.
    ++light.changeKey;
    EXPECT_NE(gDTSDynamicLightingCache.lookup(object, &light)->lightKey, light.changeKey);
    EXPECT_FALSE(UseInteriorEntry(gInteriorDynamicLightingCache.lookup(object, &otherDetail, &light), light, 4));

    // A light that may not be cached is rebuilt every time.
    light.cacheable = 0;
    for (RHXu32 i = 0; i < 3; ++i)
        EXPECT_FALSE(UseInteriorEntry(gInteriorDynamicLightingCache.lookup(object, &otherDetail, &light), light, i));
    object->DeleteObject();
}

TEST_F(DynamicLightingCacheTest, pairsWhoseKeysCollideKeepTheirResultsApart)
{
    LitBox* a = AddObject();
    LitBox* b = AddObject();
    CLightInfo light = MakePointLight({0.0f, 0.0f, 5.0f}, 1.0f);
    light.cacheable = 1;
    const RHXu32 key = 1234;

    qlDTSDynamicLightingCache::Entry* entry = gDTSDynamicLightingCache.lookupKey(key, a, &light);
    entry->valid = 1;
    entry->visibility = 0.1f;
    // The other pair under the same key finds no result of its own.
    entry = gDTSDynamicLightingCache.lookupKey(key, b, &light);
    EXPECT_FALSE(entry->valid);
    entry->valid = 1;
    entry->visibility = 0.9f;
    EXPECT_FALSE(gDTSDynamicLightingCache.lookupKey(key, a, &light)->valid);

    int detail = 0;
    qlInteriorDynamicLightingCacheEntry* interior = gInteriorDynamicLightingCache.lookupKey(key, a, &detail, &light);
    UseInteriorEntry(interior, light, 11);
    interior = gInteriorDynamicLightingCache.lookupKey(key, b, &detail, &light);
    EXPECT_FALSE(interior->valid);
    EXPECT_EQ(interior->items.Count(), 0u);

    // A light copied to the same address later is another light: its serial number differs.
    CLightInfo* reused = new (&light) CLightInfo(MakePointLight({0.0f, 0.0f, 5.0f}, 1.0f));
    reused->cacheable = 1;
    interior = gInteriorDynamicLightingCache.lookupKey(key, b, &detail, reused);
    UseInteriorEntry(interior, *reused, 12);
    EXPECT_TRUE(UseInteriorEntry(gInteriorDynamicLightingCache.lookupKey(key, b, &detail, reused), *reused, 13));
    EXPECT_EQ(interior->items[0], 12u);
    a->DeleteObject();
    b->DeleteObject();
}

TEST_F(DynamicLightingCacheTest, aDeletedObjectsEntriesAreGone)
{
    LitBox* kept = AddObject();
    LitBox* gone = AddObject();
    CLightInfo first = MakePointLight({0.0f, 0.0f, 5.0f}, 1.0f);
    CLightInfo second = MakePointLight({0.0f, 0.0f, 6.0f}, 1.0f);
    int detail = 0;
    for (LitBox* object : {kept, gone})
        for (CLightInfo* light : {&first, &second})
        {
            gDTSDynamicLightingCache.lookup(object, light);
            gInteriorDynamicLightingCache.lookup(object, &detail, light);
        }
    EXPECT_EQ(gDTSDynamicLightingCache.size(), 4u);
    EXPECT_EQ(gInteriorDynamicLightingCache.size(), 5u); // and the root entry
    gone->DeleteObject();
    EXPECT_EQ(gDTSDynamicLightingCache.size(), 2u);
    EXPECT_EQ(gInteriorDynamicLightingCache.size(), 3u);
    // An object that was never registered leaves with its destructor.
    {
        LitBox local(kUnitBox);
        gDTSDynamicLightingCache.lookup(&local, &first);
        EXPECT_EQ(gDTSDynamicLightingCache.size(), 3u);
    }
    EXPECT_EQ(gDTSDynamicLightingCache.size(), 2u);
    kept->DeleteObject();
    EXPECT_EQ(gDTSDynamicLightingCache.size(), 0u);
    EXPECT_EQ(gInteriorDynamicLightingCache.size(), 1u);
}

TEST_F(DynamicLightingCacheTest, theLightDescriptionCrcCoversEveryFieldButNotTheSerial)
{
    const CLightInfo base;
    const RHXu32 crc = qlInteriorDynamicLightingCache::computeLightCRC(base);
    CLightInfo copy = base;
    EXPECT_NE(copy.GetSerial(), base.GetSerial());
    EXPECT_EQ(qlInteriorDynamicLightingCache::computeLightCRC(copy), crc);
    auto changed = [&](void (*edit)(CLightInfo&)) {
        CLightInfo light = base;
        edit(light);
        return qlInteriorDynamicLightingCache::computeLightCRC(light) != crc;
    };
    EXPECT_TRUE(changed([](CLightInfo& l) { l.type = 0; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.position.z = 1.0f; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.ambient.a = 0.0f; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.zones[1] = 3; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.lightingTransform.m[7] = 2.0f; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.spotPlane.d = 1.0f; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.changeKey = 1; }));
    EXPECT_TRUE(changed([](CLightInfo& l) { l.cacheable = 1; }));
}
