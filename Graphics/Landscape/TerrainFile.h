// CTerrainFile: the ".ter" terrain resource (heights, square flags, materials and their alpha
// maps, two scripts) and the level summaries and block records built from it after every load.
#pragma once

#include <memory>

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Platform/ResourceManager.h"

class CGraphicImage;

// Bits of a level entry's flags word.
namespace TerrainFlags
{
constexpr RHXu32 kSplit = 0x1;       // cut from corner (x0, y0) to (x1, y1); clear: (x1, y0) to (x0, y1)
constexpr RHXu32 kEmpty = 0x2;       // every square covered is empty
constexpr RHXu32 kPartlyEmpty = 0x4; // at least one square covered is empty
constexpr RHXu32 kSteep = 0x8;       // level 0: a sample normal is steep or missing
constexpr RHXu32 kBlocked = 0x10;    // level 0: a static shape blocks the square (set elsewhere)
constexpr RHXu32 kMaterialBitBase = 5;
// Bits 5..31: materials 0..26. Materials in slots 27 and above have no bit in the summaries.
constexpr RHXu32 kMaterialBits = 0xFFFFFFE0u;
constexpr RHXu32 kLowBits = 0x1Fu;
} // namespace TerrainFlags

// One entry of a summary level: the squares 2^k x 2^k from its corner.
struct TerrainLevelEntry
{
    RHXu16 minHeight = 0; // smallest vertex height covered, edges included (1/32 units)
    RHXu16 maxHeight = 0;
    RHXu16 error = 0; // largest distance of a covered vertex from the entry's two triangles
    RHXu32 flags = 0;
};

// One block of 4 x 4 squares, as the terrain renderer reduces it.
struct TerrainBlockRecord
{
    RHXu16 error0 = 0;    // 5 x 5 vertices reduced to 3 x 3 along rows and columns
    RHXu16 error1 = 0;    // error0 with the diagonal midpoints
    RHXu16 error2 = 0;    // error1 with 3 x 3 reduced to the corners
    RHXu16 emptyMask = 0; // bit r x 4 + c: square (4bx + c, 4by + r) empty (filled by the block)
};

struct TerrainSquareRecord
{
    RHXu8 flags = 0;    // 0x40 empty; 0x10, 0x20, 0x80 kept for the file
    RHXu8 material = 0; // the material of the square's collision polygons
};

// Created by the loader (or a tool), owned by its resource entry and shared by the blocks that hold
// a CResourceRef to it; they point straight into the arrays below. Main thread only.
class CTerrainFile : public CVFileBase
{
  public:
    static constexpr RHXu32 kSize = 256; // vertices and squares per side; indices wrap
    static constexpr RHXu32 kVertexCount = kSize * kSize;
    static constexpr RHXu32 kMaterialSlots = 36;
    static constexpr RHXu32 kLevelCount = 9;
    static constexpr RHXu32 kLevelEntryCount = 87381; // 4^8 + 4^7 + ... + 1
    static constexpr RHXu32 kBlocksPerSide = 64;
    static constexpr RHXu32 kLevel1Count = 128 * 128;
    static constexpr RHXu8 kFileVersion = 4;
    static constexpr RHXu8 kSquareEmpty = 0x40;
    static constexpr RHXu8 kSquareFileFlags = 0xF0;
    static constexpr RHXu8 kBaseMaterialMask = 0x07;
    static constexpr RHXu32 kMaxNameLength = 255;
    // Argument counts of makeTestTerrain (the function name included).
    static constexpr RHXi32 kMakeTestMinArgs = 2;
    static constexpr RHXi32 kMakeTestMaxArgs = 10;

    CTerrainFile();
    ~CTerrainFile() override;
    CTerrainFile(const CTerrainFile&) = delete;
    CTerrainFile& operator=(const CTerrainFile&) = delete;

    // Reads a whole ".ter" from the stream's position and builds the summaries; null, with a
    // console error, when the file is cut short or damaged. An old version is reported and read.
    static CTerrainFile* read(CStream& stream);
    // Writes version 4 through the resource manager's write check; false when the path is refused,
    // the file cannot be opened or a write failed. A named slot whose alpha map is all zero (or
    // missing) loses its name, in memory too.
    bool save(const char* path);
    // The file's bytes in the same form onto an open stream (for tools writing outside the mod
    // folders); false when a write failed.
    bool write(CStream& stream);

    // ---- Summaries ----
    void buildLevels();
    void buildBlockRecord(RHXu32 bx, RHXu32 by);
    // After height edits of vertices x0..x1, y0..y1: the height ranges of the touched entries and
    // the errors of the touched blocks (split bits, entry errors and flags stay).
    void rebuildRegionHeights(RHXi32 x0, RHXi32 y0, RHXi32 x1, RHXi32 y1);
    // After alpha edits: material bits of squares x0 - 1..x1, y0 - 1..y1, keeping at most four
    // materials per square (the weakest are erased from their alpha maps).
    void rebuildRegionMaterials(RHXi32 x0, RHXi32 y0, RHXi32 x1, RHXi32 y1);
    // The entry of level k that covers square (x, y) (wrapped).
    TerrainLevelEntry& levelEntry(RHXu32 k, RHXi32 x, RHXi32 y)
    {
        return levels[k][((Wrap(y) >> k) << (8 - k)) + (Wrap(x) >> k)];
    }
    const TerrainLevelEntry& levelEntry(RHXu32 k, RHXi32 x, RHXi32 y) const
    {
        return levels[k][((Wrap(y) >> k) << (8 - k)) + (Wrap(x) >> k)];
    }

    // ---- Scripts ----
    void setTextureScript(const char* text);
    void setHeightfieldScript(const char* text);
    const char* getTextureScript() const { return textureScript ? textureScript.get() : ""; }
    const char* getHeightfieldScript() const { return heightfieldScript ? heightfieldScript.get() : ""; }

    // ---- Editing ----
    static RHXu32 Wrap(RHXi32 i) { return RHXu32(i) & (kSize - 1); }
    static RHXu32 Index(RHXi32 x, RHXi32 y) { return (Wrap(y) << 8) + Wrap(x); }
    RHXu16 getHeight(RHXi32 x, RHXi32 y) const { return heights[Index(x, y)]; }
    // Stores the integer part of h x 32.
    void setHeight(RHXi32 x, RHXi32 y, RHXf32 h);
    TerrainSquareRecord& getSquare(RHXi32 x, RHXi32 y) { return squares[Index(x, y)]; }
    // Created zero-filled when the slot has none.
    RHXu8* getAlphaMap(RHXu32 slot);
    // 36 bytes, one per slot, 0 for a slot without a map.
    void getAlphaValues(RHXi32 x, RHXi32 y, RHXu8* out) const;
    // Writes the 36 bytes into the slots that have a map.
    void setAlphaValues(RHXi32 x, RHXi32 y, const RHXu8* in);
    // Slots 0..n-1 get the interned names, the others become free.
    void setMaterialNames(RHXu32 n, const char* const* names);
    // The number of leading named slots.
    RHXu32 materialCount() const;
    // Makes the seams of an RGB image's mip levels (but the last four) meet: the pixel pairs across
    // the edge and the centre column, then the same for the rows, become their rounded mean.
    static void smoothTextureSeams(CGraphicImage& image);

    // The hill terrain of the script function makeTestTerrain written to a file (".ter" appended
    // when the name has another extension); false when it could not be saved.
    static bool makeTestTerrain(const char* fileName, RHXu32 nameCount, const char* const* names);

    RHXu8 version = kFileVersion;
    RHXu16 heights[kVertexCount] = {};
    RHXu8 baseMaterials[kVertexCount] = {};
    TerrainLevelEntry levelEntries[kLevelEntryCount];
    TerrainLevelEntry* levels[kLevelCount] = {};
    TerrainBlockRecord blocks[kBlocksPerSide * kBlocksPerSide];
    RHXu32 level1Flags[kLevel1Count] = {};
    std::unique_ptr<char[]> textureScript;
    std::unique_ptr<char[]> heightfieldScript;
    TerrainSquareRecord squares[kVertexCount];
    const char* materialNames[kMaterialSlots] = {};
    RHXu8* alphaMaps[kMaterialSlots] = {};

  private:
    void buildLevelEntries(RHXu32 k);
    void buildMaterialBits();
    void orLevel1(RHXu32 ex, RHXu32 ey);
};

// The ".ter" loader the start-up registers.
CVFileBase* CreateTerrainFile(CStream& stream);
