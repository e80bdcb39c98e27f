// The interior detail maps on Mesa: the default grey texture, one texture per material with a
// detail texture, the mip levels fading to grey, and what happens without detail maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Lighting/DetailMapSet.h"
#include "Graphics/Lighting/LightManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
// An RGB image of 2 x 2 blocks whose red is 207 and 47 by turns, green 127 and blue the block's
// column x 10.
CGraphicImage* Blocks(RHXu32 side)
{
    auto* image = new CGraphicImage(side, side, false, RGB);
    for (RHXu32 y = 0; y < side; ++y)
        for (RHXu32 x = 0; x < side; ++x)
        {
            RHXu8* p = image->getAddress(x, y);
            p[0] = ((x / 2 + y / 2) % 2) ? 207 : 47;
            p[1] = 127;
            p[2] = RHXu8((x / 2) * 10);
        }
    return image;
}

std::string Png(CGraphicImage* image)
{
    std::unique_ptr<CGraphicImage> owned(image);
    std::vector<RHXu8> scratch(1 << 16);
    CMemoryStream stream(RHXu32(scratch.size()), scratch.data(), false, true);
    EXPECT_TRUE(owned->writePNG(stream));
    return std::string(scratch.begin(), scratch.begin() + stream.GetPosition());
}

class DetailMapSetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.Ok());
        std::filesystem::create_directories(dir.Path("a/details"));
        dir.WriteFile("a/details/bricks.png", Png(Blocks(8)));
        dir.WriteFile("a/details/tiny.png", Png(Blocks(2)));
        env = std::make_unique<ScopedResourceEnvironment>(dir.Path());
        RegisterBitmapLoaders(*gResourceManager);
        ClearFilePathCache();
        const char* mods[] = {"a"};
        gResourceManager->SetModPaths(1, mods);
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        CTextureManager::init();
        gLightManagerPreferences = CLightManagerPreferences{};
        Con::evaluate("new CMaterialPropertyMap(CMaterialPropertyMap);"
                      "addMaterialMapping(\"Wall\", \"detail: a/details/bricks\");"
                      "addMaterialMapping(\"Floor\", \"detail: a/details/tiny\");"
                      "addMaterialMapping(\"Roof\", \"detail: a/details/missing\");"
                      "addMaterialMapping(\"Door\", \"sound: 3\");");
    }
    void TearDown() override
    {
        set.clear();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        env.reset();
    }
    static CGraphicImage* Bitmap(const CTextureRef* texture)
    {
        return texture && texture->getEntry() ? texture->getEntry()->bitmap : nullptr;
    }

    GLTestContext gl{16, 16};
    TempDir dir;
    std::unique_ptr<ScopedResourceEnvironment> env;
    qlDetailMapSet set;
};
} // namespace

TEST_F(DetailMapSetTest, detailTexturesKeepLevelZeroHalveLevelOneAndFlattenTheRest)
{
    const char* names[] = {"Wall", "Glass", "Roof", "Door", "Floor"};
    CMaterialList materials(5, names);
    set.build(&materials);
    EXPECT_EQ(set.pendingMaterials, &materials);
    ASSERT_EQ(set.getTextureCount(), 5u);

    // The default texture: 2 x 2 of 127.
    CGraphicImage* grey = Bitmap(&set.defaultTexture);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getWidth(), 2u);
    for (RHXu32 i = 0; i < grey->getByteSize(); ++i)
        EXPECT_EQ(grey->getBits()[i], 127) << i;

    // No detail texture, a missing bitmap, no detail name: null handles that bind texture 0.
    for (RHXu32 i : {1u, 2u, 3u})
    {
        EXPECT_EQ(set.getTexture(i), nullptr) << i;
        EXPECT_EQ(set.getGLName(i), 0u) << i;
    }
    EXPECT_EQ(set.getGLName(99), 0u);

    CGraphicImage* wall = Bitmap(set.getTexture(0));
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(set.getGLName(0), 0u);
    ASSERT_EQ(wall->getNumMipLevels(), 4u);
    // Level 0 as drawn; level 1 (one pixel per block) halfway to 127; levels 2 and 3 flat.
    const RHXu8* level0 = wall->getBits(0);
    EXPECT_EQ(level0[0], 47);
    EXPECT_EQ(level0[2 * 3], 207);
    EXPECT_EQ(level0[2 * 3 + 2], 10);
    const RHXu8* level1 = wall->getBits(1);
    const RHXu8 expected1[] = {87, 127, 63, 167, 127, 68, 87, 127, 73, 167, 127, 78};
    for (RHXu32 i = 0; i < 12; ++i)
        EXPECT_EQ(level1[i], expected1[i]) << i;
    for (RHXu32 level : {2u, 3u})
    {
        const RHXu8* bits = wall->getBits(level);
        const RHXu32 bytes = wall->getWidth(level) * wall->getHeight(level) * 3;
        for (RHXu32 i = 0; i < bytes; ++i)
            EXPECT_EQ(bits[i], 127) << level << " " << i;
    }

    // A source of two levels keeps level 0 and flattens its last.
    CGraphicImage* floor = Bitmap(set.getTexture(4));
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->getNumMipLevels(), 2u);
    EXPECT_EQ(floor->getBits(0)[0], 47);
    EXPECT_EQ(floor->getBits(1)[0], 127);

    set.clear();
    EXPECT_EQ(set.getTextureCount(), 0u);
    EXPECT_TRUE(set.defaultTexture.isNull());
    EXPECT_EQ(set.pendingMaterials, nullptr);
}

TEST_F(DetailMapSetTest, withoutUsableDetailMapsOnlyTheListIsRemembered)
{
    const char* names[] = {"Wall"};
    CMaterialList materials(1, names);
    gLightManagerPreferences.interiorDetailMaps = false;
    set.build(&materials);
    EXPECT_EQ(set.pendingMaterials, &materials);
    EXPECT_EQ(set.getTextureCount(), 0u);
    EXPECT_TRUE(set.defaultTexture.isNull());

    gLightManagerPreferences.interiorDetailMaps = true;
    const RHXi32 units = gGLExtensionFlags.maxTextureUnits;
    gGLExtensionFlags.maxTextureUnits = 3;
    set.build(&materials);
    EXPECT_EQ(set.getTextureCount(), 0u);
    gGLExtensionFlags.maxTextureUnits = units;

    // No material names a detail texture: the grey texture and a list of nulls.
    const char* plain[] = {"Door", "Glass"};
    CMaterialList others(2, plain);
    set.build(&others);
    EXPECT_FALSE(set.defaultTexture.isNull());
    ASSERT_EQ(set.getTextureCount(), 2u);
    EXPECT_EQ(set.getTexture(0), nullptr);
    EXPECT_EQ(set.getTexture(1), nullptr);
}
