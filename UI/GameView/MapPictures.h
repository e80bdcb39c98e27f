// The map pictures of the mini map and the big map: the current terrain as the maps see it, the
// height and slope images computed from its heights and the names of the maps' picture files.
#pragma once

#include <string>

#include "Common/Types.h"

class CGraphicImage;

// What the maps read of the current map's terrain: its square size (world units per grid square;
// the terrain spans 256 squares), its 256 x 256 heights (row-major, row r holds the heights of that
// row) and its file's directory and name with extension.
struct MapTerrainView
{
    RHXi32 squareSize = 0;
    const RHXu16* heights = nullptr;
    std::string directory;
    std::string fileName;
    // The world extent of the terrain (squareSize x 256).
    RHXf32 Extent() const { return static_cast<RHXf32>(squareSize) * 256.0f; }
};

// The terrain sits above the game view: the landscape layer installs how the maps find the game
// connection's terrain. Without a source (or without a terrain) the maps show nothing.
class MapTerrain
{
  public:
    using Source = bool (*)(MapTerrainView& out);
    static void SetSource(Source source);
    // False without a source or a terrain.
    static bool Find(MapTerrainView& out);
};

namespace MapPictures
{
constexpr RHXu32 kSize = 256;
// The big map's current map name and the terrain's base name are cut at 31 characters, the
// picture path at 127.
constexpr std::size_t kNameLimit = 31;
constexpr std::size_t kPathLimit = 127;
// The texture names the two maps register their pictures under.
constexpr const char* kBigMapTexture = "tfBImage";
constexpr const char* kMiniMapTexture = "tfImage";
// The special map: the maps show no markers on it.
constexpr const char* kSpecialMap = "map1401";
constexpr const char* kUnknownTypeWarning = "Error : unknow type set for CUIBirdViewMap";

// 256 x 256 RGBA images, row 0 at the top (terrain row 255); the caller owns them.
CGraphicImage* BuildHeightImage(const RHXu16* heights);
CGraphicImage* BuildSlopeImage(const RHXu16* heights);

// The file name cut at its last "." and at kNameLimit characters.
std::string BaseName(const std::string& fileName);
// The big map's picture: "%s/BirdViewMap/%sB.jpg" with the directory and the base name in
// capitals, which is also the current map name. False when the path passes kPathLimit.
bool BigMapPicture(const MapTerrainView& terrain, std::string& mapName, std::string& path);
// The mini map's picture: "%s/BirdViewMap/%s.jpg" with the base name in its own case; special is
// set when the base name is the special map (any case). False when the path passes kPathLimit.
bool MiniMapPicture(const MapTerrainView& terrain, std::string& path, bool& special);
// The number of a map name of the form "MAP%d"; false when the name does not match.
bool MapNumber(const char* mapName, RHXi32& number);
// Reads a picture file through the resource manager; null (a decoding error logged by the
// loader) when it is missing or damaged.
CGraphicImage* LoadPicture(const std::string& path);
} // namespace MapPictures
