// The light manager: registration, scoring and selection, the per-object GL set-up, the texture
// combine helpers, the preferences and the statistics report.
#include "Graphics/Lighting/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Lighting/DynamicLightingCache.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Graphics/Lighting/MissionLightingFilter.h"
#include "Graphics/Scene/GroundLightingSource.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Network/NetConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

qlStatistics gLightingStatistics = {};
CLightManagerPreferences gLightManagerPreferences;

namespace
{
// A colour contribution below this counts as no light.
constexpr RHXf32 kNoLight = 0.0039215f;
// Weights of the scoring.
constexpr RHXi32 kWeightAttached = 6;
constexpr RHXi32 kWeightVector = 6;
constexpr RHXi32 kWeightStatic = 4;
constexpr RHXf32 kScoreScale = 1024.0f;
// The spot plane test's tolerance.
constexpr RHXf32 kSpotPlaneEpsilon = 0.005f;
// Zone numbers of a missing zone of the object being lit.
constexpr RHXi32 kNoObjectZone = -2;
// The synthetic light stands this far back along its direction.
constexpr RHXf32 kSyntheticDistance = 10000.0f;

CLightManager::AttachedLightResolver gAttachedLightResolver = nullptr;

CLightInfo& SyntheticLight()
{
    static CLightInfo light;
    return light;
}

CLightInfo& MakeDefaultLight()
{
    // Stands in for the sun of a mission that has none. The record's own defaults are a black
    // light travelling upwards, which would draw every lit object black; the stand-in is a white
    // light from high up on the -x, -y side, so that such a mission is still seen.
    static CLightInfo light;
    static bool made = false;
    if (!made)
    {
        made = true;
        light.direction = {0.25f, 0.6f, -0.76f};
        light.direction.Normalize();
        light.color = {1.0f, 1.0f, 1.0f, 1.0f};
        light.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    return light;
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const CColorF& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
}

bool MultitextureUsable()
{
    return gGLExtensionFlags.hasMultitexture && !gGLConfig.disableARBMultitexture;
}

CColorF Scaled(const CColorF& c, RHXf32 k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

CColorF Sum(const CColorF& a, const CColorF& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a};
}

// The labels in record order (the report pads each to the value column).
constexpr const char* kStatisticLabels[21] = {
    "Interior Lexel Count",
    "Interior Lexel Illumination Count",
    "Interior Lexel Illumination Time Total (ms)",
    "Interior Lexel Diffuse Count",
    "Interior Object Count",
    "Interior Object Included Count",
    "Interior Object Illumination Count",
    "Interior Surface Included Count",
    "Interior Surface Illumination Count",
    "Interior Surface Illuminated Count",
    "Interior Surface Smoothed Count",
    "Interior Surface Smoothed Lexel Count",
    "Interior Surface Setup Time Total (ms)",
    "Interior Surface Setup Count",
    "Interior Surface Merge Time Total (ms)",
    "Interior Surface Merge Count",
    "Static Mesh Surface Occluder Count",
    "Static Mesh BVPT Potential Occluder Count",
    "Static Mesh Cast Ray Mesh Count",
    "Terrain Lexel Count",
    "Terrain Lexel Time Total (ms)",
};
// The value column of the report lines.
constexpr int kStatisticValueColumn = 49;

char* FormatLine(const char* label, const char* conversion, RHXu32 count, double value, bool isInteger)
{
    // The label padded to the value column is the line's own format text.
    char format[128];
    std::snprintf(format, sizeof(format), "    %s:", label);
    std::size_t length = std::strlen(format);
    while (length < std::size_t(kStatisticValueColumn) && length + 1 < sizeof(format))
        format[length++] = ' ';
    format[length] = '\0';
    std::strncat(format, conversion, sizeof(format) - length - 1);
    char* line = static_cast<char*>(std::malloc(160));
    if (!line)
        return nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (isInteger)
        std::snprintf(line, 160, format, static_cast<int>(count));
    else
        std::snprintf(line, 160, format, value);
#pragma GCC diagnostic pop
    return line;
}

char* CopyLine(const char* text)
{
    const std::size_t length = std::strlen(text) + 1;
    char* line = static_cast<char*>(std::malloc(length));
    if (line)
        std::memcpy(line, text, length);
    return line;
}

// The object's first two zones (-2 for missing ones).
void FirstZones(const CRenderableObject* object, RHXi32 zones[2])
{
    zones[0] = zones[1] = kNoObjectZone;
    const CZoneRef* ref = object ? object->m_zoneRefHead : nullptr;
    for (int i = 0; i < 2 && ref; ++i, ref = ref->nextOfObject)
        zones[i] = ref->zone;
}

bool IsOutdoors(const CRenderableObject* object)
{
    for (const CZoneRef* ref = object ? object->m_zoneRefHead : nullptr; ref; ref = ref->nextOfObject)
        if (ref->zone == 0)
            return true;
    return false;
}
} // namespace

CLightManager::CLightManager()
{
    initPreferences();
}

CLightInfo& CLightManager::getSyntheticLight()
{
    return SyntheticLight();
}

CLightInfo& CLightManager::getDefaultLight()
{
    return MakeDefaultLight();
}

void CLightManager::setAttachedLightResolver(AttachedLightResolver resolver)
{
    gAttachedLightResolver = resolver;
}

// ---- Registration ----

void CLightManager::registerLights(bool staticPass)
{
    registeredLights.Clear();
    objectLights.Clear();
    sunLight = nullptr;
    ++m_generation;
    CSetBase* set = GetRootSet(RootSet::LightSet);
    if (!set)
        return;
    // A member may leave the set while it registers: walk by index and re-check the count.
    for (RHXu32 i = 0; i < set->Count(); ++i)
        if (CObjectBase* member = set->At(i))
            member->RegisterLights(this, staticPass);
}

void CLightManager::addLight(CLightInfo* light)
{
    if (!light)
        return;
    registeredLights.PushBack(light);
    ++m_generation;
}

void CLightManager::getAllLights(CDynamicArray<CLightInfo*>& list) const
{
    const auto byAddress = [](const CLightInfo* a, const CLightInfo* b) { return std::less<const CLightInfo*>()(a, b); };
    if (m_sortedGeneration != m_generation || m_sortedCount != registeredLights.Count())
    {
        m_sortedRegistered = registeredLights;
        CLightInfo** first = m_sortedRegistered.Data();
        CLightInfo** last = first + m_sortedRegistered.Count();
        std::sort(first, last, byAddress);
        m_sortedRegistered.Resize(RHXu32(std::unique(first, last) - first));
        m_sortedGeneration = m_generation;
        m_sortedCount = registeredLights.Count();
    }
    // Into the list's own storage: the best-light list is refilled this way for every object.
    list.CopyFrom(m_sortedRegistered);
    // The object's own lights (a few) go in at their places.
    for (CLightInfo* light : objectLights)
    {
        CLightInfo** first = list.Data();
        CLightInfo** at = std::lower_bound(first, first + list.Count(), light, byAddress);
        const RHXu32 index = RHXu32(at - first);
        if (index < list.Count() && list[index] == light)
            continue;
        list.Insert(index, light);
    }
}

CLightInfo* CLightManager::getSunLight() const
{
    return sunLight ? sunLight : &getDefaultLight();
}

CPoint3F CLightManager::getSunDirection() const
{
    CPoint3F direction = getSunLight()->direction;
    direction.Normalize();
    return direction;
}

// ---- Selection ----

void CLightManager::scoreLight(CLightInfo* light, CRenderableObject* object, const CBox3F& box, const CPoint3F& centre,
                               RHXf32 radius, bool distanceScoring)
{
    // 1. The zone restriction, for renderable objects that are not interiors.
    if (m_objectRenderable && light->diffuseZoneRestricted)
    {
        bool inZone = false;
        for (RHXi32 zone : m_objectZones)
            if (zone >= 0 && isLightInZone(light, zone))
                inZone = true;
        if (!inZone)
        {
            light->score = 0;
            return;
        }
    }
    // 2.
    light->occlusion = 1.0f;
    RHXi32 weight = 1;
    RHXf32 brightness = 0.0f;
    RHXf32 value = 0.0f;
    // A light whose parameters are not numbers lights nothing.
    if (!Finite(light->position) || !Finite(light->direction) || !Finite(light->color) || !Finite(light->ambient))
    {
        light->score = 0;
        return;
    }

    if (distanceScoring)
    {
        // 3. Terrain and interiors: how far inside the light's near range the sphere reaches.
        qlLightingModel* model = qlLightingModel::find(light->lightingModelName);
        RHXf32 range = 0.0f;
        if (model)
        {
            model->setLight(light);
            range = model->getRange(true, false);
            model->reset();
        }
        const RHXf32 reach = radius + range;
        const RHXf32 d = (light->position - centre).Len();
        value = reach > 0.0f ? std::clamp(1.0f - d / reach, 0.0f, 1.0f) : 0.0f;
        brightness = 1.0f;
    }
    else if (light->IsSpot() && ![&] {
                 // 4. Spot lights light nothing wholly behind their plane.
                 for (RHXu32 corner = 0; corner < 8; ++corner)
                 {
                     const CPoint3F p{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                                      (corner & 4) ? box.max.z : box.min.z};
                     if (light->spotPlane.DistToPlane(p) > -kSpotPlaneEpsilon)
                         return true;
                 }
                 return false;
             }())
    {
        light->score = 0;
        return;
    }
    else if (light->IsVector())
    {
        weight = kWeightVector;
        brightness = (light->ambient.b + light->color.b) * 0.07f + (light->ambient.g + light->color.g) * 0.588f +
                     (light->ambient.r + light->color.r) * 0.346f;
        value = 1.0f;
    }
    else
    {
        brightness = (light->color.r + light->color.g + light->color.b) * 0.3333f;
        qlLightingModel* model = qlLightingModel::find(light->lightingModelName);
        if (model)
        {
            model->setLight(light);
            value = model->attenuation(light, centre);
            model->reset();
        }
        weight = light->attachedToObject ? kWeightAttached : light->IsStatic() ? kWeightStatic : 1;

        // Occlusion: the fraction of rays from the light that reach the object, kept per pair.
        const RHXi32 quality = gLightManagerPreferences.dynamicLightingOcclusionQuality;
        if (object && light->IsStatic() && light->castsShadows && value > 0.0f && quality < 3 && object->m_lightFlag2)
        {
            qlDTSDynamicLightingCache::Entry* entry = gDTSDynamicLightingCache.lookup(object, light);
            const RHXi32 objectKey = RHXi32(object->m_lightWord);
            if (!(entry->valid && entry->objectKey == objectKey && entry->lightKey == light->changeKey))
            {
                object->DisableCollision();
                const CPoint3F targets[7] = {centre,
                                             {box.max.x, centre.y, centre.z},
                                             {box.min.x, centre.y, centre.z},
                                             {centre.x, box.max.y, centre.z},
                                             {centre.x, box.min.y, centre.z},
                                             {centre.x, centre.y, box.max.z},
                                             {centre.x, centre.y, box.min.z}};
                const RHXu32 targetCount = quality == 2 ? 1 : 7;
                const CPoint3F toCentre = centre - light->position;
                RHXu32 cast = 0;
                RHXu32 hits = 0;
                for (RHXu32 t = 0; t < targetCount; ++t)
                {
                    // Targets on the far side of the object are hidden by the object itself.
                    if (quality > 0 && CPoint3F::Dot(toCentre, targets[t] - centre) > 0.0f)
                        continue;
                    CRayInfo info;
                    ++cast;
                    if (gClientObjectDB.CastRay(light->position, targets[t], kShadowCasterTypeMask, &info))
                        ++hits;
                }
                object->EnableCollision();
                entry->valid = 1;
                entry->objectKey = objectKey;
                entry->lightKey = light->changeKey;
                entry->visibility = cast ? 1.0f - RHXf32(hits) / RHXf32(cast) : 1.0f;
            }
            light->occlusion = entry->visibility;
            value *= light->occlusion;
        }
    }

    // 5.
    RHXf32 raw = brightness * value;
    if (!(raw >= kNoLight))
        raw = 0.0f;
    const RHXf32 score = raw * RHXf32(weight) * kScoreScale;
    light->score = score < 2147483520.0f ? RHXi32(score) : 0x7fffffff;
}

RHXu32 CLightManager::selectBestLights(CRenderableObject* object, const CBox3F& box, RHXu32 limit,
                                       bool distanceScoring)
{
    getAllLights(bestLights);
    const CPoint3F centre = box.Centre();
    const RHXf32 radius = (box.max - box.min).Len() * 0.5f;
    for (CLightInfo* light : bestLights)
        scoreLight(light, object, box, centre, radius, distanceScoring);
    // Highest score first, cut at the limit and before the first score of 0 or less: the lights
    // that score nothing are dropped first, then only the best `limit` are put in order.
    RHXu32 lit = 0;
    for (RHXu32 i = 0; i < bestLights.Count(); ++i)
        if (bestLights[i]->score > 0)
            bestLights[lit++] = bestLights[i];
    const RHXu32 count = std::min(lit, limit);
    CLightInfo** first = bestLights.Data();
    std::partial_sort(first, first + count, first + lit,
                      [](const CLightInfo* a, const CLightInfo* b) { return a->score > b->score; });
    bestLights.SetCount(count);
    return count;
}

RHXu32 CLightManager::selectBestLightsForBox(CRenderableObject* object, const CBox3F& box, RHXu32 limit)
{
    resetGLLights();
    setObjectZones(object);
    return selectBestLights(object, box, limit, true);
}

RHXu32 CLightManager::selectBestLightsForPoint(CRenderableObject* object, const CPoint3F& point, RHXf32 radius,
                                               RHXu32 limit)
{
    const CPoint3F extent{radius, radius, radius};
    return selectBestLightsForBox(object, CBox3F{point - extent, point + extent}, limit);
}

void CLightManager::getBestLights(CDynamicArray<CLightInfo*>& list) const
{
    list.CopyFrom(bestLights);
}

void CLightManager::filterBestLights(bool keepStatic, bool keepDynamic)
{
    for (RHXu32 i = 0; i < bestLights.Count();)
    {
        const bool isStatic = bestLights[i]->IsStatic();
        if (isStatic ? keepStatic : keepDynamic)
        {
            ++i;
            continue;
        }
        bestLights[i] = bestLights[bestLights.Count() - 1];
        bestLights.PopBack();
    }
}

void CLightManager::installBestLights()
{
    const GLFunctionTable& gl = GLActiveTable;
    if (gl.glEnable)
        gl.glEnable(GL_LIGHTING);
    const RHXf32 black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (gl.glLightModelfv)
        gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    const RHXu32 count = std::min<RHXu32>(bestLights.Count(), kMaxGLLights);
    for (RHXu32 i = 0; i < count; ++i)
    {
        qlLightingModel* model = qlLightingModel::find(bestLights[i]->lightingModelName);
        if (!model)
            continue;
        model->setLight(bestLights[i]);
        if (gl.glEnable)
            gl.glEnable(GL_LIGHT0 + i);
        model->setupGLLight(i);
        model->reset();
    }
}

// ---- Object lighting ----

void CLightManager::resetGLLights()
{
    m_objectZones[0] = m_objectZones[1] = kNoObjectZone;
    objectLights.Clear();
    bestLights.Clear();
    const GLFunctionTable& gl = GLActiveTable;
    if (gl.glMaterialfv)
    {
        const RHXf32 ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const RHXf32 diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    }
    if (gl.glDisable)
    {
        for (RHXi32 i = RHXi32(kMaxGLLights) - 1; i >= 0; --i)
            gl.glDisable(GLenum(GL_LIGHT0 + i));
        gl.glDisable(GL_LIGHTING);
    }
}

void CLightManager::setObjectZones(CRenderableObject* object)
{
    IGroundLightingSource* source = GetGroundLightingSource();
    m_objectRenderable = object && !(source && source->IsInteriorInstance(object));
    FirstZones(object, m_objectZones);
}

bool CLightManager::buildSyntheticLight(CRenderableObject* object)
{
    CColorF ground{0.0f, 0.0f, 0.0f, 1.0f};
    if (!object || !object->SampleGroundLighting(&ground))
        return false;
    const CLightInfo* sun = getSunLight();
    CLightInfo& light = SyntheticLight();
    light.type = CLightInfo::AmbientLight;
    light.color = {0.0f, 0.0f, 0.0f, 1.0f};
    light.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    light.direction = {0.0f, 0.0f, -1.0f};
    light.castsShadows = sun->castsShadows;
    const bool outdoors = IsOutdoors(object);
    const RHXu8* options = object->m_lightFlags;
    if (options[0])
    {
        // Sun and ground.
        if (outdoors)
        {
            light.type = CLightInfo::VectorLight;
            light.direction = getSunDirection();
        }
        light.color = Sum(sun->color, ground);
        light.ambient = ground;
    }
    else if (options[4] && !options[5])
    {
        light.color = light.ambient = Scaled(object->m_lightColour, 0.5f);
    }
    else if (options[2])
    {
        light.type = CLightInfo::VectorLight;
        if (outdoors)
            light.direction = getSunDirection();
        light.color = options[1] ? Scaled(ground, 0.8f) : sun->color;
        light.ambient = sun->ambient;
    }
    else if (options[1])
    {
        light.color = light.ambient = Scaled(ground, 0.5f);
    }
    light.position = light.direction * -kSyntheticDistance;
    objectLights.PushBack(&light);
    return true;
}

void CLightManager::addAttachedLights(CRenderableObject* object)
{
    if (!object || object->m_lightIndices.Empty() || !gAttachedLightResolver)
        return;
    CNetConn* connection = CNetConn::GetServerConnection();
    if (!connection)
        return;
    for (RHXi32 index : object->m_lightIndices)
    {
        CNetObject* ghost = connection->ResolveGhost(index);
        CLightInfo* light = ghost ? gAttachedLightResolver(ghost) : nullptr;
        if (!light)
            continue;
        light->attachedToObject = 1;
        objectLights.PushBack(light);
    }
}

void CLightManager::setupGLLighting(CRenderableObject* object)
{
    resetGLLights();
    buildSyntheticLight(object);
    addAttachedLights(object);
    setObjectZones(object);
    const CBox3F box = object ? object->GetWorldBox() : CBox3F{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    const RHXi32 limit = gLightManagerPreferences.maxBestLights;
    selectBestLights(object, box, limit > 0 ? RHXu32(limit) : 0, false);
    installBestLights();
}

void CLightManager::applyMissionLightingFilter(CColorF& color, CColorF& ambient, RHXi32 zone) const
{
    CSetBase* set = GetRootSet(RootSet::qlMissionLightingFilterSet);
    if (!set)
        return;
    // The filter of the zone, else the last one outdoors.
    qlMissionLightingFilter* chosen = nullptr;
    qlMissionLightingFilter* outdoor = nullptr;
    for (RHXu32 i = 0; i < set->Count() && !chosen; ++i)
    {
        qlMissionLightingFilter* filter = dynamic_cast<qlMissionLightingFilter*>(set->At(i));
        if (!filter)
            continue;
        const RHXi32 key = filter->getKeyZone();
        if (key == zone)
            chosen = filter;
        else if (key == 0)
            outdoor = filter;
    }
    if (!chosen)
        chosen = outdoor;
    if (const qlMissionLightingFilterData* data = chosen ? chosen->getFilterData() : nullptr)
        data->apply(color, ambient);
}

// ---- Capabilities and texture combine ----

bool CLightManager::isLightInZone(const CLightInfo* light, RHXi32 zone)
{
    return light && (light->zones[0] == zone || light->zones[1] == zone);
}

bool CLightManager::lightReachesZone(const CLightInfo* light, RHXi32 zone)
{
    return light && (!light->diffuseZoneRestricted || isLightInZone(light, zone));
}

bool CLightManager::useBlendedTerrainDynamicLighting()
{
    return gLightManagerPreferences.blendedTerrainDynamicLighting && MultitextureUsable() &&
           gGLExtensionFlags.maxTextureUnits > 2;
}

bool CLightManager::useDetailMaps()
{
    return gLightManagerPreferences.interiorDetailMaps && MultitextureUsable() && gGLExtensionFlags.maxTextureUnits > 3;
}

void CLightManager::setupModulate2X()
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!MultitextureUsable() || !gl.glTexEnvi || !gl.glTexEnvf)
        return;
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2.0f);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_PREVIOUS_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA);
}

void CLightManager::resetModulate2X()
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!MultitextureUsable() || !gl.glTexEnvi || !gl.glTexEnvf)
        return;
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

bool CLightManager::relightFilterAllows(const CBox3F&, bool force)
{
    const CLightManagerPreferences& p = gLightManagerPreferences;
    if ((p.filterRelight && p.filterRelightByDistance) || force)
        return p.filterRelightVisible;
    return true;
}

// ---- Preferences and statistics ----

void CLightManager::initPreferences()
{
    m_objectZones[0] = m_objectZones[1] = kNoObjectZone;
    m_objectRenderable = false;
    CLightManagerPreferences& p = gLightManagerPreferences;
    Con::bindVariable("Config::CLightManager::qlDynamicParticleSystemLighting", TypeBool,
                      &p.dynamicParticleSystemLighting);
    Con::bindVariable("Config::CLightManager::qlBlendedTerrainDynamicLighting", TypeBool,
                      &p.blendedTerrainDynamicLighting);
    Con::bindVariable("Config::CLightManager::qlMaxBestLights", TypeS32, &p.maxBestLights);
    Con::bindVariable("Config::CLightManager::qlLightingProfileQuality", TypeS32, &p.lightingProfileQuality);
    Con::bindVariable("Config::CLightManager::qlLightingProfileAllowShadows", TypeBool,
                      &p.lightingProfileAllowShadows);
    Con::bindVariable("Config::CLightManager::qlUseDynamicShadows", TypeBool, &p.useDynamicShadows);
    Con::bindVariable("Config::CLightManager::qlDynamicLightingOcclusionQuality", TypeS32,
                      &p.dynamicLightingOcclusionQuality);
    Con::bindVariable("Config::CLightManager::qlDynamicShadowQuality", TypeS32, &p.dynamicShadowQuality);
    Con::bindVariable("Config::CLightManager::qlMultipleDynamicShadows", TypeBool, &p.multipleDynamicShadows);
    Con::bindVariable("CLightManager::qlInGUIEditor", TypeBool, &p.inGUIEditor);
    Con::bindVariable("Config::Interior::qlDetailMaps", TypeBool, &p.interiorDetailMaps);
    Con::bindVariable("SceneLighting::qlFilterRelight", TypeBool, &p.filterRelight);
    Con::bindVariable("SceneLighting::qlFilterRelightVisible", TypeBool, &p.filterRelightVisible);
    Con::bindVariable("SceneLighting::qlFilterRelightByDistance", TypeBool, &p.filterRelightByDistance);
    Con::bindVariable("SceneLighting::qlFilterRelightByDistanceRadius", TypeF32, &p.filterRelightByDistanceRadius);
    Con::bindVariable("SceneLighting::qlFilterRelightByDistancePosition", TypePoint3F,
                      &p.filterRelightByDistancePosition);
}

void CLightManager::resetStatistics()
{
    gLightingStatistics = {};
}

void CLightManager::formatStatistics(CDynamicArray<char*>& lines)
{
    static_assert(offsetof(qlStatistics, interiorSurfaceMergeOutsideCount) == sizeof(RHXu32) * 21,
                  "the report walks the first 21 counters in order");
    RHXu32 counters[21];
    std::memcpy(counters, &gLightingStatistics, sizeof(counters));
    lines.PushBack(CopyLine(""));
    lines.PushBack(CopyLine("  Lumivar lighting system stats:"));
    for (RHXu32 i = 0; i < 21; ++i)
    {
        lines.PushBack(FormatLine(kStatisticLabels[i], "%d", counters[i], 0.0, true));
        // The derived lines: a time total per count (a count below 1 counts as 1).
        if (i == 1)
            lines.PushBack(FormatLine("Interior Lexel Illumination Time (ms)", "%f", 0,
                                      double(counters[2]) / double(std::max<RHXu32>(counters[1], 1)), false));
        if (i == 19)
            lines.PushBack(FormatLine("Terrain Lexel Time (ms)", "%f", 0,
                                      double(counters[20]) / double(std::max<RHXu32>(counters[19], 1)), false));
    }
}

void CLightManager::printStatistics()
{
    CDynamicArray<char*> lines;
    formatStatistics(lines);
    for (char* line : lines)
    {
        if (line)
            Con::printf("%s", line);
        std::free(line);
    }
}
