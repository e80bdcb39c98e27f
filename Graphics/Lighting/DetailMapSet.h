// qlDetailMapSet: the detail textures of an interior detail level's materials, whose mip levels
// fade to neutral grey.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"

class CMaterialList;
class CGraphicImage;

// Owned by an interior detail level: built after the level is read, cleared when it is freed.
// Needs the texture manager. Main thread only.
class qlDetailMapSet
{
  public:
    // The neutral grey of the faded levels and of the default texture.
    static constexpr RHXu8 kNeutral = 127;

    qlDetailMapSet() = default;
    ~qlDetailMapSet() { clear(); }
    qlDetailMapSet(const qlDetailMapSet&) = delete;
    qlDetailMapSet& operator=(const qlDetailMapSet&) = delete;

    // Clears, remembers the list and, when detail maps are usable (CLightManager::useDetailMaps),
    // makes the default texture and one texture per material that names a detail texture in the
    // material property map (null where none does or its bitmap does not load).
    void build(const CMaterialList* materials);
    // Forgets the list and releases every texture.
    void clear();

    // The GL name of material i's detail texture; 0 for none (a null handle binds texture 0).
    RHXu32 getGLName(RHXu32 index) const;
    RHXu32 getTextureCount() const { return textures.Count(); }
    const CTextureRef* getTexture(RHXu32 index) const { return index < textures.Count() ? textures[index] : nullptr; }

    // Scales each level's colour towards 127: level 0 keeps its detail, level k by 1 - 2k / n of n
    // levels, flat from the middle level on. Only the first three bytes of a pixel are colour.
    static void fadeMipLevels(CGraphicImage& bitmap);

    CTextureRef defaultTexture;
    const CMaterialList* pendingMaterials = nullptr;
    CDynamicArray<CTextureRef*> textures;
};
