// CTerrainBlender: mixes the terrain's material textures by their alpha maps, lights them with the
// terrain's light map and writes the 16-bit texture of a block of squares with its mip chain.
#pragma once

#include "Common/Types.h"

// [w][c] = (32 + w x c) / 63: colour byte c scaled by the 6-bit weight w, rounded. Built once,
// before the first blender exists.
extern RHXu8 BlendWeightTable[64][256];
void BuildBlendWeightTable();

// Each destination texel is the per-channel mean (rounded down) of the 2 x 2 source texels it
// covers; the source is sourceSize texels square, the destination half that. Texels are 16-bit:
// red in bits 11-15, green 6-10, blue 1-5, bit 0 clear.
void Shrink16(const RHXu16* source, RHXu32 sourceSize, RHXu16* destination);

// Made by the terrain after loading its materials and deleted with it. Main thread only.
class CTerrainBlender
{
  public:
    static constexpr RHXu32 kMaxBlendMaterials = 4;
    static constexpr RHXu32 kSquares = 256;        // squares per terrain side (coordinates wrap)
    static constexpr RHXu32 kTilesPerSide = 8;     // a material texture covers 8 x 8 squares
    static constexpr RHXu32 kLightMapSize = 512;   // two light-map cells per square side
    static constexpr RHXu32 kOutputSize = 128;     // mip 0 is 128 x 128
    static constexpr RHXu32 kOutputMips = 8;       // 128 down to 1
    static constexpr RHXu32 kMinBlendLevel = 2;
    static constexpr RHXu32 kMaxBlendLevel = 6;
    // A square's material m is present when bit kMaterialBitBase + m of its flags is set.
    static constexpr RHXu32 kMaterialBitBase = 5;

    // alphaMaps: materialCount pointers to 256 x 256 bytes, kept by the caller.
    CTerrainBlender(RHXu32 materialCount, RHXu32 levelCount, const RHXu8* const* alphaMaps);
    ~CTerrainBlender();
    CTerrainBlender(const CTerrainBlender&) = delete;
    CTerrainBlender& operator=(const CTerrainBlender&) = delete;

    // levels[k] is a 24-bit RGB image 256 >> k texels square; a null image (a material whose
    // texture could not be loaded and had no replacement) stores black texels. False for a
    // material index out of range.
    bool AddSourceTexture(RHXu32 material, const RHXu8* const* levels);
    // The current terrain block's level-0 square flags (256 x 256 words, row by row), which say
    // which materials each square has; null means no square has any.
    void SetSquareMaterials(const RHXu32* squares) { m_squares = squares; }
    // Writes the texture of the 2^c x 2^c squares from (x, y) into mips[0] (128 x 128) and fills
    // mips[1..7] from it. The light map has 512 x 512 texels in the terrain's stored layout. False,
    // writing nothing, for c outside 2..6 or a level the blender does not hold.
    bool Blend(RHXu32 x, RHXu32 y, RHXu32 c, const RHXu16* lightMap, RHXu16* const* mips);

    RHXu32 GetMaterialCount() const { return m_materialCount; }
    RHXu32 GetLevelCount() const { return m_levelCount; }
    // The aligned 32 x 32 texel scratch (for tests and the first blend's contents).
    RHXu32* GetScratch() const { return m_scratch; }
    // The tiled 32-bit texels of level k of a material.
    const RHXu32* GetLevel(RHXu32 level, RHXu32 material) const
    {
        return m_levels[level * m_materialCount + material];
    }

  private:
    void MixSquare(RHXu32 sx, RHXu32 sy, RHXu32 side, RHXu32 sourceLevel, const RHXu32*& texels);
    void LightSquare(RHXu32 sx, RHXu32 sy, RHXu32 side, const RHXu32* texels, const RHXu16* lightMap,
                     RHXu16* out);

    RHXu8* m_block = nullptr;
    RHXu32* m_scratch = nullptr;
    RHXu32** m_levels = nullptr;
    const RHXu8** m_alphaMaps = nullptr;
    RHXu32 m_materialCount = 0;
    RHXu32 m_levelCount = 0;
    const RHXu32* m_squares = nullptr;
};
