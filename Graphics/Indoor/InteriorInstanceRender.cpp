// CInteriorInstance::RenderObject: the object-space view of the camera, the visible surface list,
// the GL matrices and states around the surface pass, and their restoring.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "Graphics/Indoor/InteriorVisibility.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/LightingHost.h"
#include "Graphics/Scene/SceneGraph.h"

namespace
{
// One texel covering less than this many pixels switches to the reduced textures.
constexpr RHXf32 kReducedTexelPixels = 0.0625f;

RHXf32 BoxDistance(const CBox3F& box, const CPoint3F& p)
{
    const RHXf32 dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
    const RHXf32 dy = std::max({box.min.y - p.y, 0.0f, p.y - box.max.y});
    const RHXf32 dz = std::max({box.min.z - p.z, 0.0f, p.z - box.max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

void CInteriorInstance::renderDynamicLights(RHXu32 detail)
{
    Interior* level = getDetailLevel(detail);
    ILightingHost& host = ILightingHost::Get();
    static CDynamicArray<CLightInfo*> lights;
    host.SelectBestLightsForBox(this, m_worldBox, kMaxDynamicLights);
    host.GetBestLights(lights);
    const CBox3F& box = m_objectBox;
    for (RHXu32 i = 0; i < lights.Count() && i < kMaxDynamicLights; ++i)
    {
        const CLightInfo* light = lights[i];
        if (!light || light->type != CLightInfo::PointLight)
            continue;
        const RHXf32 r = light->radius;
        if (!(r > 0.0f) || !std::isfinite(r) || !std::isfinite(light->position.x) ||
            !std::isfinite(light->position.y) || !std::isfinite(light->position.z))
            continue;
        CPoint3F p = m_renderWorldToObj.MulP(light->position);
        p = {p.x / m_scale.x, p.y / m_scale.y, p.z / m_scale.z};
        if (p.x - r > box.max.x || p.x + r < box.min.x || p.y - r > box.max.y || p.y + r < box.min.y ||
            p.z - r > box.max.z || p.z + r < box.min.z)
            continue;
        qlInteriorDynamicLightingCacheEntry* entry = host.LookupInteriorLighting(this, level, light);
        CDynamicArray<RHXu32> list;
        if (entry && entry->valid && entry->lightKey == light->changeKey && light->cacheable)
            list = entry->items;
        else
        {
            CDynamicArray<RHXi32> found;
            const CBox3F lightBox{{p.x - r, p.y - r, p.z - r}, {p.x + r, p.y + r, p.z + r}};
            if (level->surfacesTouchingBox(lightBox, found))
            {
                std::vector<RHXu32> ids;
                for (RHXu32 j = 0; j < found.Count(); ++j)
                    if (found[j] >= 0 && std::find(ids.begin(), ids.end(), RHXu32(found[j])) == ids.end())
                        ids.push_back(RHXu32(found[j]));
                RHXu32 count = RHXu32(ids.size());
                if (count)
                    filterSurfacesByLightZones(ids.data(), count, detail, light);
                for (RHXu32 j = 0; j < count; ++j)
                    list.PushBack(ids[j]);
            }
            if (entry)
            {
                entry->valid = 1;
                entry->lightKey = light->changeKey;
                entry->items = list;
            }
        }
        if (list.Count())
            level->renderDynamicLight(*light, m_renderWorldToObj, m_scale, list);
    }
}

void CInteriorInstance::RenderObject(CSceneTraversalState* state, CSceneGraphState* baseImage)
{
    if (auto* sub = dynamic_cast<SubObjectRenderImage*>(baseImage))
    {
        if (state && sub->subObject)
            sub->subObject->RenderObject(state, sub);
        return;
    }
    auto* image = dynamic_cast<InteriorRenderImage*>(baseImage);
    if (!state || !image || image->detailLevel >= getNumDetailLevels())
        return;
    // A flat axis would divide the object-space camera by zero.
    if (m_scale.x == 0.0f || m_scale.y == 0.0f || m_scale.z == 0.0f)
        return;
    Interior* level = getDetailLevel(image->detailLevel);
    if (!level)
        return;
    const GLFunctionTable& gl = GLActiveTable;
    const CMatrixF& toObject = m_renderWorldToObj;

    CPoint3F camera = toObject.MulP(state->GetCamera());
    camera = {camera.x / m_scale.x, camera.y / m_scale.y, camera.z / m_scale.z};
    CMatrixF cameraToWorld = state->GetViewMatrix();
    cameraToWorld.Inverse();
    CPoint3F forward = toObject.MulV(cameraToWorld.GetColumn(1));
    forward = {forward.x * m_scale.x, forward.y * m_scale.y, forward.z * m_scale.z};
    const RHXf32 sq = forward.x * forward.x + forward.y * forward.y + forward.z * forward.z;
    if (sq <= 0.00001f)
        forward = {0, 0, 1};
    else
    {
        const RHXf32 inv = 1.0f / std::sqrt(sq);
        forward = {forward.x * inv, forward.y * inv, forward.z * inv};
    }
    CPoint3F up = toObject.MulV({0, 0, 1});
    up = {up.x * m_scale.x, up.y * m_scale.y, up.z * m_scale.z};

    // The outside zone: the first zone reference, or with several the first visible one.
    RHXi32 outsideZone = m_zoneRefHead ? m_zoneRefHead->zone : 0;
    if (m_zoneRefHead && m_zoneRefHead->nextOfObject)
    {
        for (CZoneRef* ref = m_zoneRefHead; ref; ref = ref->nextOfObject)
            if (ref->zone >= 0 && RHXu32(ref->zone) < state->GetZoneStateCount() &&
                state->GetZoneState(RHXu32(ref->zone)).rendered == 1)
            {
                outsideZone = ref->zone;
                break;
            }
        if (outsideZone == -1)
            outsideZone = m_zoneRefHead->zone;
    }
    const RHXi32 zoneBase = std::max(m_zoneRangeStart, 0);
    ZoneVisibilitySource source;
    if (image->detailLevel == 0)
        source = ZoneVisibilitySource::FromTraversal(state, zoneBase, outsideZone);
    else
    {
        level->setupRenderZoneVisibility(*state, RHXu32(std::max(m_zoneRefHead ? m_zoneRefHead->zone : 0, 0)), 0,
                                         m_renderObjToWorld, m_scale, state->GetFlip());
        source = ZoneVisibilitySource::FromOwnWalk(state, zoneBase, outsideZone);
    }
    level->buildVisibleSurfaceList(source, *state, camera, forward, up, m_renderObjToWorld.GetColumn(3).z, m_scale);
    if (!sVertexLighting && !gInteriorRenderLists.visibleSurfaces.empty())
        updateLightmaps(image->detailLevel, gInteriorRenderLists.visibleSurfaces.data(),
                        RHXu32(gInteriorRenderLists.visibleSurfaces.size()));

    if (m_effectiveGLLighting)
        ILightingHost::Get().SetupGLLighting(this);
    const CRectI viewport = GSurface::getViewport();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    GSurface::multWorldMatrix(m_renderObjToWorld);
    gl.glScalef(m_scale.x, m_scale.y, m_scale.z);
    gl.glEnable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_TEXTURE_2D);

    const RHXf32 distance = BoxDistance(m_renderWorldBox, state->GetCamera());
    if (distance != 0.0f && level->texelDensity > 0.0f &&
        GSurface::projectRadius(distance, 1.0f / level->texelDensity) < kReducedTexelPixels)
        UseReducedTexture = true;

    Interior::enableFogCoordinates(*state);
    Interior::setEnvMapEye(camera);
    if (image->startZone != 0)
        state->SetupZoneProjection(RHXu32(m_zoneRangeStart + RHXi32(image->startZone) - 1));
    else
        state->SetupObjectProjection(this);
    const CColorF& fog = state->GetFogColour();
    gInteriorFogColor[0] = fog.r;
    gInteriorFogColor[1] = fog.g;
    gInteriorFogColor[2] = fog.b;
    gInteriorFogColor[3] = fog.a;

    if (m_vertexColors[0].size() <= image->detailLevel || m_vertexColors[0][image->detailLevel]->Count() == 0)
        rebuildVertexColors();
    ILightingHost& host = ILightingHost::Get();
    if (m_effectiveGLLighting)
        level->renderGLLit();
    else
    {
        CMaterialList* materials =
            image->detailLevel < m_materialLists.Count() ? m_materialLists[image->detailLevel] : level->materialList;
        level->renderSurfaces(m_alarmMode, materials, m_lightmapSlot, getVertexColors(image->detailLevel, false),
                              getVertexColors(image->detailLevel, true));
    }
    Interior::disableFogCoordinates();
    if (m_effectiveGLLighting)
        host.ResetGLLights();
    // The light and mesh passes need the second texture unit whatever its preference says.
    if (gGLExtensionFlags.hasMultitexture)
    {
        if (sDynamicLights)
        {
            renderDynamicLights(image->detailLevel);
            host.ResetGLLights();
        }
        if (!m_effectiveGLLighting)
            level->renderStaticMeshes(*this);
    }

    gl.glDisable(GL_BLEND);
    if (Interior::multitextureUsable())
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    GSurface::setViewport(viewport);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();

    // The lists keep their storage for the next render (and stay readable until it starts).
    UseReducedTexture = false;
}
