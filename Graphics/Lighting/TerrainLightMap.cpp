// The terrain light map: the lexel range of a light, its diffuse with shadow rays, the merge.
#include "Graphics/Lighting/TerrainLightMap.h"

#include <cmath>

#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Platform/Clock.h"

qlTerrainLightMap::qlTerrainLightMap(RHXu32 mapWidth, RHXu32 mapHeight, CTerrainObject* block)
    : qlLightMap(mapWidth, mapHeight), terrain(block)
{
}

bool qlTerrainLightMap::sampleTerrain(RHXf32 x, RHXf32 y, RHXf32* height, CPoint3F* normal) const
{
    if (terrain == nullptr)
        return false;
    // The terrain's queries take points relative to the block's corner.
    const CPoint3F corner = terrain->GetWorldPosition();
    if (!terrain->getHeightAndNormal(x - corner.x, y - corner.y, normal, height, true))
        return false;
    *height += corner.z;
    return true;
}

qlTerrainLightMap::Range qlTerrainLightMap::lexelRange(const CLightInfo& light, RHXf32 range) const
{
    if (light.type == CLightInfo::VectorLight)
        return {0, RHXi32(width) - 1, 0, RHXi32(height) - 1};
    const auto cell = [](RHXf64 value, RHXf64 base, RHXf64 step) -> RHXi64
    {
        if (step == 0.0 || !std::isfinite(value))
            return 0;
        const RHXf64 q = std::trunc((value - base) / step);
        return RHXi64(std::clamp(q, -1e9, 1e9));
    };
    RHXi64 c0 = cell(RHXf64(light.position.x) - range, origin.x, columnStep.x);
    RHXi64 c1 = cell(RHXf64(light.position.x) + range, origin.x, columnStep.x);
    RHXi64 r0 = cell(RHXf64(light.position.y) - range, origin.y, rowStep.y);
    RHXi64 r1 = cell(RHXf64(light.position.y) + range, origin.y, rowStep.y);
    c0 = std::max<RHXi64>(c0, 0);
    r0 = std::max<RHXi64>(r0, 0);
    c1 = std::min<RHXi64>(c1, RHXi64(width) - 1);
    r1 = std::min<RHXi64>(r1, RHXi64(height) - 1);
    return {RHXi32(c0), RHXi32(std::max(c0, c1)), RHXi32(r0), RHXi32(std::max(r0, r1))};
}

void qlTerrainLightMap::light(CLightInfo* light)
{
    if (light == nullptr)
        return;
    const RHXu32 start = GetRealTimeMs();
    const bool inZone = light->zones[0] == 0 || light->zones[1] == 0;
    const bool diffuseAllowed = !light->diffuseZoneRestricted || inZone;
    const bool ambientAllowed = !light->ambientZoneRestricted || inZone;
    if (!diffuseAllowed && !ambientAllowed)
        return;
    qlLightingModel* model = qlLightingModel::find(light->lightingModelName);
    model->setLight(light);
    model->prepare();
    const RHXf32 reach = model->getRange(false, false);
    const Range range = lexelRange(*light, std::isfinite(reach) ? reach : 0.0f);
    const bool vector = light->type == CLightInfo::VectorLight;
    const bool shadows = light->castsShadows && gLightManagerPreferences.lightingProfileAllowShadows;
    CObjectDB* container = terrain != nullptr ? terrain->GetContainer() : nullptr;
    for (RHXi32 r = range.rowStart; r < range.rowEnd; ++r)
        for (RHXi32 c = range.columnStart; c < range.columnEnd; ++c)
        {
            ++gLightingStatistics.terrainLexelCount;
            const RHXf32 x = RHXf32(origin.x + c * columnStep.x + r * rowStep.x);
            const RHXf32 y = RHXf32(origin.y + c * columnStep.y + r * rowStep.y);
            RHXf32 h = 0.0f;
            CPoint3F normal{0.0f, 0.0f, 1.0f};
            if (!sampleTerrain(x, y, &h, &normal))
                continue;
            const CPoint3F point{x, y, h};
            CColorF diffuse{0.0f, 0.0f, 0.0f, 1.0f};
            CColorF ambient{0.0f, 0.0f, 0.0f, 1.0f};
            CPoint3F lightVector{0.0f, 0.0f, 0.0f};
            model->lightPoint(point, normal, &diffuse, &ambient, &lightVector);
            if (!diffuseAllowed || !std::isfinite(diffuse.r) || !std::isfinite(diffuse.g) ||
                !std::isfinite(diffuse.b) || !std::isfinite(diffuse.a))
                continue;
            if (!(diffuse.r > kNoLight || diffuse.g > kNoLight || diffuse.b > kNoLight))
                continue;
            if (shadows && container != nullptr)
            {
                const CPoint3F from = point + lightVector * 0.5f;
                const CPoint3F to = vector ? point - light->direction * 100.0f : light->position;
                CRayInfo info;
                if (container->CastRay(from, to, CLightManager::kShadowCasterTypeMask, &info))
                    continue;
            }
            CColorF& cell = lexels.at(RHXu32(c), RHXu32(r));
            cell.r += diffuse.r;
            cell.g += diffuse.g;
            cell.b += diffuse.b;
            cell.a += diffuse.a;
        }
    model->reset();
    gLightingStatistics.terrainLexelTimeTotal += GetRealTimeMs() - start;
}

void qlTerrainLightMap::mergeIntoColors(CColorF* colours)
{
    blur();
    if (colours == nullptr)
        return;
    const RHXu64 count = RHXu64(width) * height;
    for (RHXu64 i = 0; i < count; ++i)
    {
        colours[i].r += lexels.lexels[i].r;
        colours[i].g += lexels.lexels[i].g;
        colours[i].b += lexels.lexels[i].b;
        colours[i].a += lexels.lexels[i].a;
    }
}
