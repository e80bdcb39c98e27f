// The interior surface passes: the visible surface list with its back-face rejection and fog
// decision, the shared vertex batch loop and the lightmapped, vertex-lit and GL-lit passes.
#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorVisibility.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"

InteriorRenderLists gInteriorRenderLists;
RHXf32 gInteriorFogColor[4] = {0, 0, 0, 1};
InteriorBatch gInteriorBatch;

namespace
{
CPoint3F gEnvMapEye{0, 0, 0};

// Fog below one step of an 8-bit colour is not drawn.
constexpr RHXf32 kFogThreshold = 1.0f / 255.0f;
constexpr RHXf32 kMinAxisSquared = 0.00001f;

CPoint3F Normalised(const CPoint3F& v, const CPoint3F& fallback)
{
    const RHXf32 sq = v.x * v.x + v.y * v.y + v.z * v.z;
    if (sq <= kMinAxisSquared)
        return fallback;
    const RHXf32 inv = 1.0f / std::sqrt(sq);
    return {v.x * inv, v.y * inv, v.z * inv};
}

RHXf32 Dot(const CPoint3F& a, const CPoint3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

RHXu32 TextureName(CMaterialList* materials, RHXu32 index)
{
    if (!materials || index >= materials->size())
        return 0;
    return materials->getMaterial(index).getGLName();
}

void DrawBatch()
{
    InteriorBatch& batch = gInteriorBatch;
    if (batch.indexCount)
    {
        const GLFunctionTable& gl = GLActiveTable;
        const bool lock = Interior::arraysLockable() && CInteriorInstance::sLockArrays;
        if (lock)
            gl.glLockArraysEXT(0, GLsizei(batch.vertexCount));
        gl.glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT, batch.indices);
        if (lock)
            gl.glUnlockArraysEXT();
    }
    batch.vertexCount = 0;
    batch.indexCount = 0;
}
} // namespace

void InteriorBatch::addStrip(RHXu32 base, RHXu32 n)
{
    for (RHXu32 k = 0; k + 2 < n; ++k)
    {
        RHXu32* out = indices + indexCount;
        out[0] = (k & 1) ? base + k + 1 : base + k;
        out[1] = (k & 1) ? base + k : base + k + 1;
        out[2] = base + k + 2;
        indexCount += 3;
    }
}

bool Interior::fogCoordinatesUsable()
{
    return gGLExtensionFlags.hasFogCoord && !gGLConfig.disableEXTFogCoord && !CInteriorInstance::sTexturedFog;
}

bool Interior::multitextureUsable()
{
    return gGLExtensionFlags.hasMultitexture && !gGLConfig.disableARBMultitexture;
}

bool Interior::arraysLockable()
{
    return gGLExtensionFlags.hasCompiledVertexArray && !gGLConfig.disableEXTCompiledVertexArray;
}

void Interior::setEnvMapEye(const CPoint3F& eye) { gEnvMapEye = eye; }

// ---- The visible surface list ----

void Interior::buildVisibleSurfaceList(const ZoneVisibilitySource& source, CSceneTraversalState& state,
                                       const CPoint3F& camera, const CPoint3F& forward, const CPoint3F& up,
                                       RHXf32 worldZ, const CPoint3F& scale) const
{
    InteriorRenderLists& lists = gInteriorRenderLists;
    lists.visibleSurfaces.clear();
    lists.envMapSurfaces.clear();
    lists.fogTexCoords.clear();
    lists.fogActive = false;
    if (zones.Count() == 0)
        return;

    std::vector<RHXu16>& side = lists.planeSides;
    side.assign(planes.Count(), 0);
    std::vector<RHXu16>& merged = lists.mergedSurfaces;
    std::vector<RHXu16>& scratch = lists.mergeScratch;
    merged.clear();
    scratch.clear();
    bool any = false;
    for (RHXu32 i = 0; i < zones.Count(); ++i)
    {
        const Zone& zone = zones[i];
        if (zone.surfaceCount == 0 || !source.isZoneVisible(i))
            continue;
        for (RHXu32 j = 0; j < zone.planeListCount; ++j)
        {
            const RHXu32 index = zone.planeListStart + j;
            if (index >= zonePlanes.Count() || zonePlanes[index] >= planes.Count())
                continue;
            const RHXu16 p = zonePlanes[index];
            side[p] = planes[p].DistToPlane(camera) >= 0.0f ? kPlaneFlipBit : 0;
        }
        const RHXu32 start = std::min<RHXu32>(zone.surfaceStart, zoneSurfaces.Count());
        const RHXu32 count = std::min<RHXu32>(zone.surfaceCount, zoneSurfaces.Count() - start);
        scratch.resize(merged.size() + count);
        const RHXu32 n = MergeSortedIndexLists(merged.data(), RHXu32(merged.size()), &zoneSurfaces[start], count,
                                               scratch.data());
        scratch.resize(n);
        merged.swap(scratch);
        any = true;
    }
    if (!any)
        return;

    // The surfaces of the mirrors are drawn by the mirrors, over their reflections.
    std::vector<std::pair<RHXu32, RHXu32>>& mirrored = lists.mirroredRanges;
    mirrored.clear();
    for (const InteriorSubObject* object : subObjects)
        if (const auto* mirror = dynamic_cast<const MirrorSubObject*>(object))
            mirrored.emplace_back(mirror->surfaceStart, mirror->surfaceStart + mirror->surfaceCount);
    const auto isMirror = [&mirrored](RHXu32 s)
    {
        for (const auto& [start, end] : mirrored)
            if (s >= start && s < end)
                return true;
        return false;
    };

    // Back-face rejection: the camera must lie on the front side of the (possibly flipped) plane.
    std::vector<RHXu16>& candidates = lists.candidates;
    candidates.clear();
    for (RHXu16 s : merged)
    {
        if (s >= surfaces.Count() || isMirror(s))
            continue;
        const Surface& surface = surfaces[s];
        const RHXu16 plane = planeIndex(surface.planeRef);
        if (plane >= planes.Count() || surface.windingCount < 3)
            continue;
        if (((side[plane] ^ surface.planeRef) & kPlaneFlipBit) != 0)
            candidates.push_back(s);
    }

    // Fog test on the eight corners of the box.
    const CPoint3F nearest{std::clamp(camera.x, boundingBox.min.x, boundingBox.max.x),
                           std::clamp(camera.y, boundingBox.min.y, boundingBox.max.y),
                           std::clamp(camera.z, boundingBox.min.z, boundingBox.max.z)};
    const CPoint3F v{(nearest.x - camera.x) * scale.x, (nearest.y - camera.y) * scale.y,
                     (nearest.z - camera.z) * scale.z};
    const RHXf32 u = std::sqrt(Dot(v, v));
    const CPoint3F n = Normalised(u == 0.0f ? forward : v, {0, 0, 1});
    const RHXf32 dp = -Dot(nearest, n);
    const CPoint3F nObj{n.x / scale.x, n.y / scale.y, n.z / scale.z};
    RHXf32 haze = -1.0f;
    for (RHXu32 b = 0; b < 8; ++b)
    {
        const CPoint3F corner{(b & 1) ? boundingBox.min.x : boundingBox.max.x,
                              (b & 2) ? boundingBox.min.y : boundingBox.max.y,
                              (b & 4) ? boundingBox.min.z : boundingBox.max.z};
        const RHXf32 f = state.GetHazeAndFog(std::abs(Dot(corner, nObj) + dp) + u,
                                             Dot(corner, up) + worldZ - state.GetCamera().z);
        haze = std::max(haze, f);
    }
    const bool envMapsOn = multitextureUsable() && CInteriorInstance::sShowEnvironmentMaps && envMapCount != 0;
    if (haze >= kFogThreshold)
    {
        CPlaneF plane{};
        plane.x = nObj.x;
        plane.y = nObj.y;
        plane.z = nObj.z;
        plane.d = dp;
        setupFog(envMapsOn, state, candidates, plane, u, up, worldZ);
        return;
    }
    // A swap, so both lists keep their storage for the next call.
    lists.visibleSurfaces.swap(candidates);
    if (envMapsOn)
        for (RHXu16 s : lists.visibleSurfaces)
        {
            const RHXu16 t = surfaces[s].textureIndex;
            if (t < envMaps.Count() && envMaps[t])
                lists.envMapSurfaces.push_back(s);
        }
}

void Interior::setupFog(bool envMapsOn, CSceneTraversalState& state, const std::vector<RHXu16>& candidates,
                        const CPlaneF& fogPlane, RHXf32 boxDistance, const CPoint3F& up, RHXf32 worldZ) const
{
    InteriorRenderLists& lists = gInteriorRenderLists;
    std::vector<bool>& done = lists.pointsFogged;
    done.assign(points.Count(), false);
    lists.visibleSurfaces.clear();
    lists.envMapSurfaces.clear();
    const bool coords = fogCoordinatesUsable();
    lists.fogValues.assign(points.Count(), 0.0f);
    if (!coords)
        lists.fogTexCoords.assign(2 * std::size_t(points.Count()), 0.0f);
    const RHXf32 heightOffset = worldZ - state.GetCamera().z;
    const RHXf32 visible = std::max(state.GetVisibleDistance(), 1.0f);
    const RHXf32 fogScale = 1.0f / visible;
    const RHXf32 sBase = visible - boxDistance - fogPlane.d;
    const RHXf32 heightBase = gClientSceneGraph ? gClientSceneGraph->GetTerrainHeightBase() : 0.0f;
    const RHXf32 heightScale = gClientSceneGraph ? gClientSceneGraph->GetTerrainHeightScale() : 0.0f;
    const RHXf32 tBase = heightOffset - heightBase;
    const CPoint3F n = fogPlane.Normal();
    for (RHXu16 s : candidates)
    {
        lists.visibleSurfaces.push_back(s);
        const Surface& surface = surfaces[s];
        if (envMapsOn && surface.textureIndex < envMaps.Count() && envMaps[surface.textureIndex])
            lists.envMapSurfaces.push_back(s);
        for (RHXu32 i = 0; i < surface.windingCount; ++i)
        {
            const RHXu32 w = surface.windingStart + i;
            if (w >= windings.Count() || windings[w] >= points.Count() || done[windings[w]])
                continue;
            const RHXu32 p = windings[w];
            done[p] = true;
            const CPoint3F& point = points[p];
            if (coords)
                lists.fogValues[p] =
                    state.GetHazeAndFog(std::abs(Dot(point, n) + fogPlane.d) + boxDistance, Dot(point, up) + heightOffset);
            else
            {
                lists.fogTexCoords[2 * p] = (sBase - Dot(point, n)) * fogScale;
                lists.fogTexCoords[2 * p + 1] = (Dot(point, up) + tBase) * heightScale;
            }
        }
    }
    lists.fogActive = true;
}

void Interior::enableFogCoordinates(const CSceneTraversalState& state)
{
    if (!gInteriorRenderLists.fogActive || !fogCoordinatesUsable())
        return;
    const GLFunctionTable& gl = GLActiveTable;
    const CColorF& c = state.GetFogColour();
    const GLfloat colour[4] = {c.r, c.g, c.b, 1.0f};
    gl.glEnable(GL_FOG);
    gl.glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    gl.glFogfv(GL_FOG_COLOR, colour);
    gl.glFogi(GL_FOG_MODE, GL_LINEAR);
    gl.glFogf(GL_FOG_START, 0.0f);
    gl.glFogf(GL_FOG_END, 1.0f);
}

void Interior::disableFogCoordinates()
{
    if (!gInteriorRenderLists.fogActive || !fogCoordinatesUsable())
        return;
    const GLFunctionTable& gl = GLActiveTable;
    gl.glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
    gl.glDisable(GL_FOG);
}

// ---- The batch loop ----

void Interior::emitSurface(Emitter emitter, RHXu32 surfaceIndex, const RHXf32 texGen[16],
                           const CDynamicArray<RHXu32>* colours) const
{
    const Surface& surface = surfaces[surfaceIndex];
    InteriorBatch& batch = gInteriorBatch;
    const RHXu32 n = surface.windingCount;
    const RHXu32 base = batch.vertexCount;
    const std::vector<RHXf32>& fog = gInteriorRenderLists.fogValues;
    for (RHXu32 i = 0; i < n; ++i)
    {
        const RHXu32 w = surface.windingStart + i;
        const RHXu32 p = w < windings.Count() ? windings[w] : 0;
        const CPoint3F pt = p < points.Count() ? points[p] : CPoint3F{0, 0, 0};
        InteriorVertex& v = batch.vertices[base + i];
        v.x = pt.x;
        v.y = pt.y;
        v.z = pt.z;
        v.a[0] = texGen[0] * pt.x + texGen[1] * pt.y + texGen[2] * pt.z + texGen[3];
        v.a[1] = texGen[4] * pt.x + texGen[5] * pt.y + texGen[6] * pt.z + texGen[7];
        const RHXf32 fogValue = gInteriorRenderLists.fogActive && p < fog.size() ? fog[p] : 0.0f;
        switch (emitter)
        {
        case Emitter::Lightmap:
            v.slot.fog = fogValue;
            v.b[0] = texGen[8] * pt.x + texGen[9] * pt.y + texGen[10] * pt.z + texGen[11];
            v.b[1] = texGen[12] * pt.x + texGen[13] * pt.y + texGen[14] * pt.z + texGen[15];
            break;
        case Emitter::Colour:
            v.slot.colour = colours && w < colours->Count() ? (*colours)[w] : 0xFFFFFFFFu;
            break;
        case Emitter::ColourFogCoord:
            v.slot.colour = colours && w < colours->Count() ? (*colours)[w] : 0xFFFFFFFFu;
            v.b[0] = fogValue;
            break;
        }
    }
    batch.vertexCount += n;
    batch.addStrip(base, n);
}

void Interior::runBatchLoop(Emitter emitter, CMaterialList* materials, const RHXu8* lightmaps, RHXi32 lightmapSlot,
                            const CDynamicArray<RHXu32>* colours) const
{
    const GLFunctionTable& gl = GLActiveTable;
    const bool lightmapped = emitter == Emitter::Lightmap;
    RHXi64 boundTexture = -1, boundLightmap = -1, lastTexGen = -1;
    RHXf32 texGen[16] = {};
    gInteriorBatch.vertexCount = 0;
    gInteriorBatch.indexCount = 0;
    for (RHXu16 s : gInteriorRenderLists.visibleSurfaces)
    {
        const Surface& surface = surfaces[s];
        const RHXu32 n = surface.windingCount;
        if (n < 3)
            continue;
        const RHXu32 texture = TextureName(materials, surface.textureIndex);
        if (RHXi64(texture) != boundTexture)
        {
            DrawBatch();
            if (lightmapped)
                gl.glActiveTextureARB(GL_TEXTURE1_ARB);
            gl.glBindTexture(GL_TEXTURE_2D, texture);
            if (lightmapped)
                gl.glActiveTextureARB(GL_TEXTURE0_ARB);
            boundTexture = texture;
        }
        if (lightmapped)
        {
            const RHXi64 index = lightmaps && s < surfaceNormalLightmap.Count() ? lightmaps[s] : 0;
            if (index != boundLightmap)
            {
                DrawBatch();
                RHXu32 name = 0;
                if (lightmapSlot != -1)
                    if (CTextureRef* ref = gInteriorLightmaps.getLightmap(lightmapSet, lightmapSlot, RHXu32(index)))
                        name = ref->getGLName();
                gl.glBindTexture(GL_TEXTURE_2D, name);
                boundLightmap = index;
            }
        }
        if (!gInteriorBatch.fits(n))
            DrawBatch();
        if (RHXi64(surface.texGenIndex) != lastTexGen && surface.texGenIndex < texGenPlanes.Count())
        {
            const TexGen& t = texGenPlanes[surface.texGenIndex];
            const RHXf32 values[8] = {t.s.x, t.s.y, t.s.z, t.s.d, t.t.x, t.t.y, t.t.z, t.t.d};
            std::copy(values, values + 8, texGen);
            lastTexGen = surface.texGenIndex;
        }
        if (lightmapped && s < lightmapTexGens.Count())
        {
            const TexGen& t = lightmapTexGens[s];
            const RHXf32 values[8] = {t.s.x, t.s.y, t.s.z, t.s.d, t.t.x, t.t.y, t.t.z, t.t.d};
            std::copy(values, values + 8, texGen + 8);
        }
        emitSurface(emitter, s, texGen, colours);
    }
    DrawBatch();
}

// ---- The passes ----

void Interior::renderSurfaces(bool alarm, CMaterialList* materials, RHXi32 lightmapSlot,
                              const CDynamicArray<RHXu32>& normalColours,
                              const CDynamicArray<RHXu32>& alarmColours) const
{
    const bool coords = fogCoordinatesUsable();
    if (multitextureUsable() && !CInteriorInstance::sVertexLighting)
    {
        if (coords)
            renderLightmappedFogCoord(alarm, materials, lightmapSlot);
        else
            renderLightmapped(alarm, materials, lightmapSlot);
    }
    else if (coords)
        renderVertexLitFogCoord(alarm, materials, normalColours, alarmColours);
    else
        renderVertexLit(alarm, materials, normalColours, alarmColours);
}

namespace
{
// The textured fog overlay: every visible surface again as a strip of the level's points with
// the fog texture, blended over what is drawn.
void DrawFogOverlay(const Interior& level, bool polygonOffset)
{
    const GLFunctionTable& gl = GLActiveTable;
    const InteriorRenderLists& lists = gInteriorRenderLists;
    gl.glVertexPointer(3, GL_FLOAT, sizeof(CPoint3F), &level.points[0]);
    gl.glTexCoordPointer(2, GL_FLOAT, 8, lists.fogTexCoords.data());
    RHXu32 fogTexture = 0;
    if (gClientSceneGraph)
        fogTexture = gClientSceneGraph->getFogTexture().getGLName();
    gl.glBindTexture(GL_TEXTURE_2D, fogTexture);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glColor4f(gInteriorFogColor[0], gInteriorFogColor[1], gInteriorFogColor[2], 1.0f);
    if (polygonOffset)
    {
        gl.glEnable(GL_POLYGON_OFFSET_FILL);
        gl.glPolygonOffset(-1.0f, -1.0f);
    }
    const bool lock = Interior::arraysLockable();
    if (lock)
        gl.glLockArraysEXT(0, GLsizei(level.points.Count()));
    for (RHXu16 s : lists.visibleSurfaces)
    {
        const Interior::Surface& surface = level.surfaces[s];
        if (surface.windingCount >= 3 && surface.windingStart + surface.windingCount <= level.windings.Count())
            gl.glDrawElements(GL_TRIANGLE_STRIP, surface.windingCount, GL_UNSIGNED_INT,
                              &level.windings[surface.windingStart]);
    }
    if (lock)
        gl.glUnlockArraysEXT();
    if (polygonOffset)
        gl.glDisable(GL_POLYGON_OFFSET_FILL);
}

void VertexLitSetup(bool withFogCoordArray)
{
    const GLFunctionTable& gl = GLActiveTable;
    InteriorVertex* v = gInteriorBatch.vertices;
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glAlphaFunc(GL_GEQUAL, 0.3f);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 32, &v->x);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, 32, v->a);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, 32, &v->slot);
    if (withFogCoordArray)
    {
        gl.glEnableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
        gl.glFogCoordPointerEXT(GL_FLOAT, 32, v->b);
    }
}

void LightmappedSetup(bool withFogCoordArray)
{
    const GLFunctionTable& gl = GLActiveTable;
    InteriorVertex* v = gInteriorBatch.vertices;
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glAlphaFunc(GL_GEQUAL, 0.3f);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 32, &v->x);
    gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, 32, v->a);
    gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, 32, v->b);
    gl.glColor4f(1, 1, 1, 1);
    if (withFogCoordArray)
    {
        gl.glEnableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
        gl.glFogCoordPointerEXT(GL_FLOAT, 32, &v->slot);
    }
}

// The environment maps over the lightmapped surfaces: sphere maps of the eye ray reflected at each
// surface, on unit 1 over the base texture on unit 0, faded by the fog value in the fog-coordinate
// form.
void DrawEnvironmentMaps(const Interior& level, bool fogCoordForm)
{
    const InteriorRenderLists& lists = gInteriorRenderLists;
    if (!CInteriorInstance::sShowEnvironmentMaps || lists.envMapSurfaces.empty())
        return;
    const GLFunctionTable& gl = GLActiveTable;
    if (fogCoordForm)
        gl.glDisable(GL_FOG);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    if (fogCoordForm)
    {
        gl.glEnable(GL_POLYGON_OFFSET_FILL);
        gl.glPolygonOffset(-1.0f, -1.0f);
    }
    RHXi64 boundBase = -1, boundEnv = -1;
    for (RHXu16 index : lists.envMapSurfaces)
    {
        const Interior::Surface& s = level.surfaces[index];
        if (s.windingCount < 3 || s.textureIndex >= level.envMaps.Count())
            continue;
        const RHXu32 base = TextureName(level.materialList, s.textureIndex);
        if (RHXi64(base) != boundBase)
        {
            gl.glBindTexture(GL_TEXTURE_2D, base);
            boundBase = base;
        }
        CTextureRef* envRef = level.envMaps[s.textureIndex];
        const RHXu32 env = envRef ? envRef->getGLName() : 0;
        if (RHXi64(env) != boundEnv)
        {
            gl.glActiveTextureARB(GL_TEXTURE1_ARB);
            gl.glBindTexture(GL_TEXTURE_2D, env);
            gl.glActiveTextureARB(GL_TEXTURE0_ARB);
            boundEnv = env;
        }
        const CPlaneF& plane = level.planes[Interior::planeIndex(s.planeRef)];
        const RHXf32 sign = (s.planeRef & Interior::kPlaneFlipBit) ? -1.0f : 1.0f;
        const CPoint3F n{plane.x * sign, plane.y * sign, plane.z * sign};
        const RHXf32 alpha = s.textureIndex < level.envMapAlphas.Count() ? level.envMapAlphas[s.textureIndex] : 1.0f;
        const Interior::TexGen* t =
            s.texGenIndex < level.texGenPlanes.Count() ? &level.texGenPlanes[s.texGenIndex] : nullptr;
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (RHXu32 i = 0; i < s.windingCount; ++i)
        {
            const RHXu32 w = s.windingStart + i;
            if (w >= level.windings.Count() || level.windings[w] >= level.points.Count())
                continue;
            const RHXu32 pi = level.windings[w];
            const CPoint3F& p = level.points[pi];
            const CPoint3F v{p.x - gEnvMapEye.x, p.y - gEnvMapEye.y, p.z - gEnvMapEye.z};
            const RHXf32 vn = 2.0f * Dot(v, n);
            const CPoint3F r{v.x - vn * n.x, v.y - vn * n.y, v.z - vn * n.z};
            RHXf32 m = 2.0f * std::sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0f) * (r.z + 1.0f));
            if (m == 0.0f)
                m = 1.0f;
            RHXf32 a = alpha;
            if (fogCoordForm && lists.fogActive && pi < lists.fogValues.size())
                a *= 1.0f - lists.fogValues[pi];
            gl.glColor4f(1.0f, 1.0f, 1.0f, a);
            if (t)
                gl.glMultiTexCoord2fARB(GL_TEXTURE0_ARB, t->s.DistToPlane(p), t->t.DistToPlane(p));
            gl.glMultiTexCoord2fARB(GL_TEXTURE1_ARB, r.x / m + 0.5f, r.y / m + 0.5f);
            gl.glVertex3f(p.x, p.y, p.z);
        }
        gl.glEnd();
    }
    if (fogCoordForm)
    {
        gl.glDisable(GL_POLYGON_OFFSET_FILL);
        if (lists.fogActive && Interior::fogCoordinatesUsable())
            gl.glEnable(GL_FOG);
    }
}

void LightmappedArraysOff()
{
    const GLFunctionTable& gl = GLActiveTable;
    gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
}
} // namespace

void Interior::renderVertexLit(bool alarm, CMaterialList* materials, const CDynamicArray<RHXu32>& normalColours,
                               const CDynamicArray<RHXu32>& alarmColours) const
{
    const GLFunctionTable& gl = GLActiveTable;
    VertexLitSetup(false);
    runBatchLoop(Emitter::Colour, materials, nullptr, -1, alarm ? &alarmColours : &normalColours);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    if (gInteriorRenderLists.fogActive && !gInteriorRenderLists.fogTexCoords.empty() && points.Count())
        DrawFogOverlay(*this, true);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_ALPHA_TEST);
}

void Interior::renderVertexLitFogCoord(bool alarm, CMaterialList* materials,
                                       const CDynamicArray<RHXu32>& normalColours,
                                       const CDynamicArray<RHXu32>& alarmColours) const
{
    const GLFunctionTable& gl = GLActiveTable;
    const bool fog = gInteriorRenderLists.fogActive;
    VertexLitSetup(fog);
    runBatchLoop(Emitter::ColourFogCoord, materials, nullptr, -1, alarm ? &alarmColours : &normalColours);
    if (fog)
        gl.glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_ALPHA_TEST);
}

void Interior::renderLightmapped(bool alarm, CMaterialList* materials, RHXi32 lightmapSlot) const
{
    const GLFunctionTable& gl = GLActiveTable;
    LightmappedSetup(false);
    const CDynamicArray<RHXu8>& maps = alarm ? surfaceAlarmLightmap : surfaceNormalLightmap;
    runBatchLoop(Emitter::Lightmap, materials, maps.Count() ? &maps[0] : nullptr, lightmapSlot, nullptr);
    if (gInteriorRenderLists.fogActive && !gInteriorRenderLists.fogTexCoords.empty() && points.Count())
    {
        gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        DrawFogOverlay(*this, false);
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glEnable(GL_TEXTURE_2D);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    LightmappedArraysOff();
    DrawEnvironmentMaps(*this, false);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_ALPHA_TEST);
}

void Interior::renderLightmappedFogCoord(bool alarm, CMaterialList* materials, RHXi32 lightmapSlot) const
{
    const GLFunctionTable& gl = GLActiveTable;
    const bool fog = gInteriorRenderLists.fogActive;
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    LightmappedSetup(fog);
    const CDynamicArray<RHXu8>& maps = alarm ? surfaceAlarmLightmap : surfaceNormalLightmap;
    runBatchLoop(Emitter::Lightmap, materials, maps.Count() ? &maps[0] : nullptr, lightmapSlot, nullptr);
    if (fog)
        gl.glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
    LightmappedArraysOff();
    DrawEnvironmentMaps(*this, true);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_ALPHA_TEST);
}

void Interior::renderGLLit() const
{
    // Lit by the GL lights the light manager installed: plain textured strips with their normals.
    const GLFunctionTable& gl = GLActiveTable;
    const GLfloat white[4] = {1, 1, 1, 1};
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    RHXi64 bound = -1;
    for (RHXu16 s : gInteriorRenderLists.visibleSurfaces)
    {
        const Surface& surface = surfaces[s];
        if (surface.windingCount < 3)
            continue;
        const RHXu32 texture = TextureName(materialList, surface.textureIndex);
        if (RHXi64(texture) != bound)
        {
            gl.glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
        const CPlaneF& plane = planes[planeIndex(surface.planeRef)];
        const RHXf32 sign = (surface.planeRef & kPlaneFlipBit) ? -1.0f : 1.0f;
        const TexGen* t = surface.texGenIndex < texGenPlanes.Count() ? &texGenPlanes[surface.texGenIndex] : nullptr;
        gl.glBegin(GL_TRIANGLE_STRIP);
        gl.glNormal3f(plane.x * sign, plane.y * sign, plane.z * sign);
        for (RHXu32 i = 0; i < surface.windingCount; ++i)
        {
            const RHXu32 w = surface.windingStart + i;
            if (w >= windings.Count() || windings[w] >= points.Count())
                continue;
            const CPoint3F& p = points[windings[w]];
            if (t)
                gl.glTexCoord2f(t->s.DistToPlane(p), t->t.DistToPlane(p));
            gl.glVertex3f(p.x, p.y, p.z);
        }
        gl.glEnd();
    }
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}
