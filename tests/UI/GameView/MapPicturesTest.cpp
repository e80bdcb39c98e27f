// The maps' computed pictures from a synthetic terrain, the picture file names and a picture file
// read for the mini map.
#include <gtest/gtest.h>

#include <memory>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "MapViewFixture.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/UIBirdViewMap.h"

namespace
{
std::vector<RHXu16> Flat()
{
    return std::vector<RHXu16>(256 * 256, 0);
}

RHXu8 Grey(const CGraphicImage& image, RHXu32 x, RHXu32 y, RHXu32 channel = 0)
{
    return image.getBits()[(y * 256 + x) * 4 + channel];
}

using MapPicturesTest = MapTest::MapFixture;
} // namespace

TEST(MapPictureImages, theHeightImageScalesFromItsWidenedRange)
{
    std::vector<RHXu16> heights = Flat();
    std::unique_ptr<CGraphicImage> flat(MapPictures::BuildHeightImage(heights.data()));
    ASSERT_EQ(flat->getWidth(), 256u);
    EXPECT_EQ(Grey(*flat, 17, 90), 85); // 500 x 255 / 1500
    EXPECT_EQ(Grey(*flat, 17, 90, 3), 85);
    // Terrain row 255 is the image's top row.
    heights[255 * 256 + 3] = 3000;
    std::unique_ptr<CGraphicImage> high(MapPictures::BuildHeightImage(heights.data()));
    EXPECT_EQ(Grey(*high, 3, 0), 255);
    EXPECT_EQ(Grey(*high, 3, 255), 36); // 500 x 255 / 3500
    EXPECT_EQ(Grey(*high, 4, 0), 36);
}

TEST(MapPictureImages, theSlopeImagePairsTheTopRowWithRowZero)
{
    std::vector<RHXu16> heights = Flat();
    for (int c = 0; c < 256; ++c)
        heights[c] = 400; // terrain row 0
    std::unique_ptr<CGraphicImage> slope(MapPictures::BuildSlopeImage(heights.data()));
    // Terrain row 255 against row 0: s = -200, so (300 x 255) / 1500 = 51; flat rows give 85.
    EXPECT_EQ(Grey(*slope, 10, 0), 51);
    EXPECT_EQ(Grey(*slope, 10, 0, 3), 255);
    EXPECT_EQ(Grey(*slope, 10, 1), 85);
    // Image row 254 is terrain row 1, which pairs with row 2: flat.
    EXPECT_EQ(Grey(*slope, 10, 254), 85);
    // Column 255 repeats column 254; the last row repeats the last value computed.
    EXPECT_EQ(Grey(*slope, 255, 0), 51);
    EXPECT_EQ(Grey(*slope, 0, 255), 85);
}

TEST(MapPictureImages, pictureNamesFollowTheTerrainsBaseName)
{
    MapTerrainView view;
    view.directory = "Data/Scene";
    view.fileName = "map1401.ter";
    std::string name, path;
    ASSERT_TRUE(MapPictures::BigMapPicture(view, name, path));
    EXPECT_EQ(path, "Data/Scene/BirdViewMap/MAP1401B.jpg");
    EXPECT_EQ(name, "MAP1401");
    RHXi32 number = 0;
    EXPECT_TRUE(MapPictures::MapNumber(name.c_str(), number));
    EXPECT_EQ(number, 1401);
    EXPECT_FALSE(MapPictures::MapNumber("SAMPLEPLAIN", number));
    bool special = false;
    ASSERT_TRUE(MapPictures::MiniMapPicture(view, path, special));
    EXPECT_EQ(path, "Data/Scene/BirdViewMap/map1401.jpg");
    EXPECT_TRUE(special);
    view.fileName = "Map1402.ter";
    ASSERT_TRUE(MapPictures::MiniMapPicture(view, path, special));
    EXPECT_EQ(path, "Data/Scene/BirdViewMap/Map1402.jpg");
    EXPECT_FALSE(special);
    // Base names are cut at 31 characters; a path past 127 is refused.
    view.fileName = std::string(40, 'a') + ".ter";
    EXPECT_EQ(MapPictures::BaseName(view.fileName), std::string(31, 'a'));
    view.directory = std::string(100, 'd');
    EXPECT_FALSE(MapPictures::MiniMapPicture(view, path, special));
    EXPECT_FALSE(MapPictures::BigMapPicture(view, name, path));
}

TEST_F(MapPicturesTest, theMiniMapReadsItsPictureFileOrComputesItByRenderType)
{
    const RHXu8 green[4] = {40, 160, 60, 255};
    terrain.directory = "ui/Data/Scene";
    InstallImage("ui/Data/Scene/BirdViewMap/map1401.jpg", 32, 32, green, true);
    Eval("new CUIBirdViewMap(MiniMap) { extent = \"64 64\"; };");
    auto* map = dynamic_cast<CUIBirdViewMap*>(LookupObject("MiniMap"));
    ASSERT_NE(map, nullptr);
    map->InitializeTexture();
    ASSERT_TRUE(map->HasPicture());
    EXPECT_TRUE(map->IsSpecialMap());
    EXPECT_NE(CTextureManager::findEntry(gStringTable->Intern(MapPictures::kMiniMapTexture), TextureRegistered, true),
              nullptr);

    // A missing file leaves no picture; a computed one needs no file; an unknown type warns.
    terrain.fileName = "map1402.ter";
    map->InitializeTexture();
    EXPECT_FALSE(map->HasPicture());
    EXPECT_FALSE(map->IsSpecialMap());
    map->m_renderType = 0;
    map->InitializeTexture();
    EXPECT_TRUE(map->HasPicture());
    ConsoleCapture console;
    map->m_renderType = 3;
    map->InitializeTexture();
    EXPECT_FALSE(map->HasPicture());
    EXPECT_TRUE(console.Contains("Error : unknow type set for CUIBirdViewMap"));

    // A damaged file is no picture either (the loader reports it).
    Install("ui/Data/Scene/BirdViewMap/map1402.jpg", std::string("\xFF\xD8\xFF\xE0 not a picture"));
    map->m_renderType = 2;
    map->InitializeTexture();
    EXPECT_FALSE(map->HasPicture());
}
