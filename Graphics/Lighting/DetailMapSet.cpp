// The interior detail maps: grey-centred detail textures whose mips fade to flat grey.
#include "Graphics/Lighting/DetailMapSet.h"

#include <algorithm>
#include <cstring>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/Lighting/LightManager.h"

void qlDetailMapSet::fadeMipLevels(CGraphicImage& bitmap)
{
    const RHXu32 levels = bitmap.getNumMipLevels();
    const RHXu32 bytesPerPixel = bitmap.getBytesPerPixel();
    const RHXu32 colourBytes = std::min<RHXu32>(bytesPerPixel, 3);
    if (levels == 0 || bytesPerPixel == 0 || bitmap.getFormat() == Palettised)
        return;
    RHXf32 d = 1.0f;
    for (RHXu32 level = 0; level < levels; ++level)
    {
        RHXu8* bits = bitmap.getBits(level);
        const RHXu32 pixels = bitmap.getWidth(level) * bitmap.getHeight(level);
        for (RHXu32 p = 0; p < pixels; ++p)
            for (RHXu32 c = 0; c < colourBytes; ++c)
            {
                RHXu8& v = bits[p * bytesPerPixel + c];
                v = RHXu8(RHXi32(d * (RHXf32(v) - kNeutral) + kNeutral));
            }
        d = std::clamp(d - 2.0f / RHXf32(levels), 0.0f, 1.0f);
    }
}

void qlDetailMapSet::build(const CMaterialList* materials)
{
    clear();
    pendingMaterials = materials;
    if (!CLightManager::useDetailMaps())
        return;

    auto* grey = new CGraphicImage(2, 2, false, RGB);
    std::memset(grey->getBits(), kNeutral, grey->getByteSize());
    defaultTexture = CTextureRef(nullptr, grey, TextureRegistered, false);

    const CMaterialPropertyMap* map = CMaterialPropertyMap::find();
    const RHXu32 count = materials ? materials->size() : 0;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const char* materialName = materials->getMaterialName(i);
        const MaterialMapEntry* entry = map && materialName ? map->getMapEntry(materialName) : nullptr;
        CGraphicImage* bitmap =
            entry && entry->detailName ? CTextureManager::loadBitmapFile(entry->detailName) : nullptr;
        if (!bitmap)
        {
            textures.PushBack(nullptr);
            continue;
        }
        if (bitmap->getNumMipLevels() < 2)
            bitmap->buildMipLevels();
        fadeMipLevels(*bitmap);
        auto* texture = new CTextureRef(nullptr, bitmap, TextureRegistered, false);
        if (texture->isNull())
        {
            delete texture;
            texture = nullptr;
        }
        textures.PushBack(texture);
    }
}

void qlDetailMapSet::clear()
{
    pendingMaterials = nullptr;
    defaultTexture.release();
    for (CTextureRef* texture : textures)
        delete texture;
    textures.Free();
}

RHXu32 qlDetailMapSet::getGLName(RHXu32 index) const
{
    const CTextureRef* texture = getTexture(index);
    return texture ? texture->getGLName() : 0;
}
