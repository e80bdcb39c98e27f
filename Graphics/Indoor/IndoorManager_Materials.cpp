// Interior detail levels made ready for drawing: material textures, the lightmap set, environment
// maps, the shared white and falloff textures, the texel density and the per-instance vertex
// colours.
#include <cmath>
#include <cstring>

#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"

namespace
{
// The array holding count copies of value.
template <typename T> void FillArray(CDynamicArray<T>& array, RHXu32 count, const T& value)
{
    array.Clear();
    for (RHXu32 i = 0; i < count; ++i)
        array.PushBack(value);
}
constexpr RHXu32 kMaterialTextureType = TextureDetailC;
constexpr RHXu32 kWorldTextureType = TextureWorld;
constexpr const char* kSpecialNames[] = {"NULL", "ORIGIN", "TRIGGER", "FORCEFIELD"};
constexpr RHXu32 kWhite = 0xFFFFFFFFu;

RHXu32 PackColour(const CColorI& c)
{
    // Bytes red, green, blue, alpha in memory order.
    const RHXu8 bytes[4] = {c.r, c.g, c.b, 255};
    RHXu32 packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

CTextureRef* NewTexture(const char* name, RHXu32 type, bool clamp)
{
    auto* texture = new CTextureRef;
    texture->set(name, type, clamp);
    return texture;
}
} // namespace

bool Interior::isSpecialMaterial(const char* name)
{
    for (const char* special : kSpecialNames)
        if (name && std::strcmp(name, special) == 0)
            return true;
    return false;
}

const char* Interior::getLightName(RHXu32 light) const
{
    if (light >= animatedLights.Count())
        return "";
    const RHXu32 offset = animatedLights[light].nameOffset;
    if (offset >= lightNames.Count())
        return "";
    // The names are zero-terminated; a last name without its terminator is cut at the end.
    const char* name = reinterpret_cast<const char*>(&lightNames[offset]);
    return std::memchr(name, 0, lightNames.Count() - offset) ? name : "";
}

bool Interior::prepForRendering(const char* directory)
{
    if (materialsLoaded)
        return true;
    if (materialList)
    {
        materialList->setTextureType(kMaterialTextureType);
        materialList->setClamp(false);
        for (RHXu32 i = 0; i < materialList->size(); ++i)
        {
            const char* name = materialList->getMaterialName(i);
            if (name && name[0] && !isSpecialMaterial(name) && materialList->getMaterial(i).isNull())
                materialList->loadTexture(i, directory);
        }
    }
    for (InteriorStaticMesh* mesh : staticMeshes)
        if (mesh && mesh->materialList)
        {
            mesh->materialList->setTextureType(kWorldTextureType);
            mesh->materialList->setClamp(false);
            mesh->materialList->load(directory);
        }

    gInteriorLightmaps.createSet(&lightmapSet, lightmaps.Count(), this);

    const RHXu32 materials = materialList ? materialList->size() : 0;
    const CMaterialPropertyMap* map = CMaterialPropertyMap::find();
    FillArray(envMaps, materials, static_cast<CTextureRef*>(nullptr));
    FillArray(envMapAlphas, materials, 1.0f);
    envMapCount = 0;
    for (RHXu32 i = 0; i < materials; ++i)
    {
        envMaps[i] = nullptr;
        envMapAlphas[i] = 1.0f;
        const MaterialMapEntry* entry = map ? map->getMapEntry(materialList->getMaterialName(i)) : nullptr;
        if (!entry || !entry->environmentName)
            continue;
        envMaps[i] = NewTexture(entry->environmentName, kWorldTextureType, false);
        envMapAlphas[i] = entry->environmentStrength;
        ++envMapCount;
    }

    whiteTexture = NewTexture("Data/bsp/white", kWorldTextureType, false);
    whiteRGBTexture = NewTexture("Data/bsp/white_rgb", kWorldTextureType, false);
    lightFalloffTexture = NewTexture("Data/Texture/Terrain/Detail/lightFalloffMono", TextureInterface, true);
    materialsLoaded = true;
    computeTexelDensity();
    return true;
}

void Interior::computeTexelDensity()
{
    if (surfaces.Count() == 0)
    {
        texelDensity = 0.0f;
        return;
    }
    RHXf64 sum = 0.0;
    for (const Surface& surface : surfaces)
    {
        RHXu32 width = 0;
        if (materialList && surface.textureIndex < materialList->size())
        {
            const CTextureRef& texture = materialList->getMaterial(surface.textureIndex);
            width = texture.isNull() ? 0 : texture.getEntry()->bitmapWidth;
        }
        if (width == 0 || surface.texGenIndex >= texGenPlanes.Count())
            continue;
        const CPlaneF& s = texGenPlanes[surface.texGenIndex].s;
        sum += RHXf64(width) * std::sqrt(RHXf64(s.x) * s.x + RHXf64(s.y) * s.y + RHXf64(s.z) * s.z);
    }
    texelDensity = RHXf32(sum / RHXf64(surfaces.Count()));
}

void Interior::computeVertexColors(RHXi32 lightmapSlot, CDynamicArray<RHXu32>& normal,
                                   CDynamicArray<RHXu32>& alarm) const
{
    FillArray(normal, windings.Count(), kWhite);
    FillArray(alarm, hasAlarmState ? windings.Count() : 0u, kWhite);
    // The first sample outside its lightmap has no previous one: white, as an unlit texel.
    RHXu32 previous[2] = {kWhite, kWhite};
    for (RHXu32 s = 0; s < surfaces.Count(); ++s)
    {
        const Surface& surface = surfaces[s];
        const CGraphicImage* bitmaps[2] = {nullptr, nullptr};
        if (s < surfaceNormalLightmap.Count())
            bitmaps[0] = gInteriorLightmaps.getLightmapBitmap(lightmapSet, lightmapSlot, surfaceNormalLightmap[s]);
        if (hasAlarmState && s < surfaceAlarmLightmap.Count())
            bitmaps[1] = gInteriorLightmaps.getLightmapBitmap(lightmapSet, lightmapSlot, surfaceAlarmLightmap[s]);
        const TexGen* texGen = s < lightmapTexGens.Count() ? &lightmapTexGens[s] : nullptr;
        for (RHXu32 j = surface.windingStart; j < surface.windingStart + surface.windingCount && j < windings.Count();
             ++j)
        {
            const RHXu32 pointIndex = windings[j];
            for (RHXu32 which = 0; which < (hasAlarmState ? 2u : 1u); ++which)
            {
                CDynamicArray<RHXu32>& out = which == 0 ? normal : alarm;
                const CGraphicImage* bitmap = bitmaps[which];
                // A lightmap without a kept bitmap lights nothing: white.
                if (!bitmap || !texGen || pointIndex >= points.Count())
                {
                    out[j] = kWhite;
                    continue;
                }
                const CPoint3F& p = points[pointIndex];
                const RHXf32 u = texGen->s.x * p.x + texGen->s.y * p.y + texGen->s.z * p.z + texGen->s.d;
                const RHXf32 v = texGen->t.x * p.x + texGen->t.y * p.y + texGen->t.z * p.z + texGen->t.d;
                const RHXf32 fx = std::floor(u * RHXf32(bitmap->getWidth(0)));
                const RHXf32 fy = std::floor(v * RHXf32(bitmap->getHeight(0)));
                CColorI colour{};
                if (fx >= 0.0f && fy >= 0.0f && fx < 65536.0f && fy < 65536.0f &&
                    bitmap->getColor(RHXu32(fx), RHXu32(fy), colour))
                    previous[which] = PackColour(colour);
                out[j] = previous[which];
            }
        }
    }
}
