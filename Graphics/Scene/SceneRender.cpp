// The scene render: the main view's traversal state, the zone traversal with culling by distance,
// fog, view planes and terrain, portal views, and the drawing of the states.
#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXf32 kMinVisibleDistanceMod = 0.01f;
constexpr RHXf32 kMaxVisibleDistanceMod = 1.0f;
// Portal views nest below the main view (depth 1) up to depth 4, whose requests are ignored.
constexpr RHXu32 kMaxTraversalDepth = 4;
// The query box grows by this in every direction.
constexpr RHXf32 kQueryBoxMargin = 5.0f;
// Objects whose box starts this far out are never tested against the terrain.
constexpr RHXf32 kTerrainTestMinX = -100000.0f;
// Objects wider than this (in both x and y) are never hidden by the terrain.
constexpr RHXf32 kTerrainOccluderMaxWidth = 85.0f;
constexpr RHXu32 kNoZone = 0xFFFFFFFFu;
constexpr const char* kNotOneZone = "Error, must have one and one one zone to be a traversal root.  %s has %d";

bool sFirstRender = true;
bool sSkipFirstFog = false;

// What one traversal call culls against.
struct CViewVolume
{
    CPoint3F corners[4]; // far plane: left-top, left-bottom, right-top, right-bottom
    CPoint3F camera;
    CBox3F bounds;
    RHXf32 farDistanceSquared;
    CPlaneF planes[5];
    // The graph's shared found list; this traversal's objects are appended at its end.
    CDynamicArray<CRenderableObject*>* found;
    CSceneTraversalState* state;
};

void BuildViewVolume(CSceneTraversalState* state, RHXf32 farDistance, CViewVolume* volume)
{
    const CZoneViewState& base = state->GetBaseState();
    const RHXf32 n = static_cast<RHXf32>(state->GetNear()), f = static_cast<RHXf32>(state->GetFar());
    const RHXf32 s = n != 0.0f ? f / n : 0.0f;
    const RHXf32 l = static_cast<RHXf32>(base.frustum[0]), r = static_cast<RHXf32>(base.frustum[1]);
    const RHXf32 b = static_cast<RHXf32>(base.frustum[2]), t = static_cast<RHXf32>(base.frustum[3]);
    CMatrixF toWorld = state->GetViewMatrix();
    toWorld.Inverse();
    volume->corners[0] = toWorld.MulP({s * l, f, s * t});
    volume->corners[1] = toWorld.MulP({s * l, f, s * b});
    volume->corners[2] = toWorld.MulP({s * r, f, s * t});
    volume->corners[3] = toWorld.MulP({s * r, f, s * b});
    volume->camera = state->GetCamera();
    volume->bounds = {volume->camera, volume->camera};
    for (const CPoint3F& c : volume->corners)
    {
        volume->bounds.min = {std::min(volume->bounds.min.x, c.x), std::min(volume->bounds.min.y, c.y),
                              std::min(volume->bounds.min.z, c.z)};
        volume->bounds.max = {std::max(volume->bounds.max.x, c.x), std::max(volume->bounds.max.y, c.y),
                              std::max(volume->bounds.max.z, c.z)};
    }
    volume->farDistanceSquared = farDistance * farDistance;
    // The planes by the zone clip-plane rule, on a copy of the base view state.
    CZoneViewState planes = base;
    state->ComputeZoneClipPlanes(planes);
    for (int i = 0; i < 5; ++i)
        volume->planes[i] = planes.planes[i];
    volume->state = state;
}

void CollectIfVisible(CRenderableObject* object, void* data)
{
    auto* volume = static_cast<CViewVolume*>(data);
    if (!object->HasGlobalBounds())
    {
        const CBox3F& box = object->GetWorldBox();
        const CPoint3F& c = volume->camera;
        const CPoint3F nearest{std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y),
                               std::clamp(c.z, box.min.z, box.max.z)};
        const RHXf32 d2 = (nearest - c).LenSquared();
        if (volume->farDistanceSquared <= d2)
            return;
        if (!volume->state->IsNotFullyFogged(std::sqrt(d2), box.max.z, box.min.z))
            return;
        // The oriented box of the object against the five planes.
        const CBox3F& objectBox = object->GetObjectBox();
        const CPoint3F& k = object->GetScale();
        const CMatrixF& m = object->GetRenderTransform();
        const CPoint3F centre0 = objectBox.Centre();
        const CPoint3F centre = m.MulP({centre0.x * k.x, centre0.y * k.y, centre0.z * k.z});
        const CPoint3F half = (objectBox.max - objectBox.min) * 0.5f;
        const CPoint3F a1 = m.GetColumn(0) * (k.x * half.x);
        const CPoint3F a2 = m.GetColumn(1) * (k.y * half.y);
        const CPoint3F a3 = m.GetColumn(2) * (k.z * half.z);
        for (const CPlaneF& plane : volume->planes)
            if (plane.WhichSideBox(centre, a1, a2, a3) == -1)
                return;
    }
    volume->found->PushBack(object);
}

const char* NameOf(CRenderableObject* object)
{
    const char* name = object->GetName();
    return name ? name : "";
}

bool TerrainHeight(CRenderableObject* terrain, const CPoint3F& p, RHXf32* height)
{
    return ISceneGraphHost::Get().GetTerrainHeight(terrain, p.x, p.y, height);
}
} // namespace

bool IsHiddenByTerrain(CRenderableObject* terrain, CRenderableObject* object, const CPoint3F& camera)
{
    if (object->HasGlobalBounds())
        return false;
    ISceneGraphHost& host = ISceneGraphHost::Get();
    const CMatrixF& toTerrain = terrain->GetWorldTransform();
    const CPoint3F C = toTerrain.MulP(camera);
    RHXf32 h = 0.0f;
    // Without a height under the camera nothing can be judged hidden.
    if (!TerrainHeight(terrain, C, &h) || C.z < h)
        return false;
    const CBox3F& box = object->GetWorldBox();
    if (std::min(box.max.x - box.min.x, box.max.y - box.min.y) > kTerrainOccluderMaxWidth)
        return false;
    const RHXf32 z = box.max.z;
    const CPoint3F A = toTerrain.MulP({box.min.x, box.min.y, z});
    const CPoint3F B = toTerrain.MulP({box.min.x, box.max.y, z});
    const CPoint3F D = toTerrain.MulP({box.max.x, box.min.y, z});
    const CPoint3F E = toTerrain.MulP({box.max.x, box.max.y, z});
    for (const RHXf32 t : {0.75f, 0.5f, 0.25f})
    {
        auto along = [&](const CPoint3F& X) { return C + (X - C) * t; };
        const CPoint3F PA = along(A), PB = along(B), PD = along(D), PE = along(E);
        if (host.CastTerrainRay(terrain, PA, PE))
            continue;
        RHXf32 ha = 0.0f;
        if (!TerrainHeight(terrain, PA, &ha) || PA.z >= ha)
            continue;
        if (host.CastTerrainRay(terrain, PB, PD))
            continue;
        if (host.CastTerrainRay(terrain, C, (PB + PD) * 0.5f))
            return true;
    }
    return false;
}

void CSceneGraph::ResetFirstFrameFogSkip()
{
    sFirstRender = true;
    sSkipFirstFog = false;
    sSkipFogFlag = 0;
}

void CSceneGraph::RenderScene(RHXu32 typeMask)
{
    ISceneGraphHost& host = ISceneGraphHost::Get();
    RHXf32 factor = Con::getFloatVariable("$Config::visibleDistanceMod", 1.0f);
    if (!(factor <= kMaxVisibleDistanceMod))
        factor = kMaxVisibleDistanceMod;
    if (factor < kMinVisibleDistanceMod)
        factor = kMinVisibleDistanceMod;
    Con::setFloatVariable("$Config::visibleDistanceMod", factor);

    if (sFirstRender)
    {
        sFirstRender = false;
        sSkipFirstFog = Con::getBoolVariable("$Config::TS::skipFirstFog", false);
    }
    if (sSkipFirstFog)
    {
        if (sSkipFogFlag == 0)
            sSkipFogFlag = 1;
        else
        {
            sSkipFogFlag = 0;
            sSkipFirstFog = false;
        }
    }

    CMatrixF modelview;
    GSurface::getWorldMatrix(modelview);
    CMatrixF cameraToWorld = modelview;
    cameraToWorld.Inverse();
    const CPoint3F camera = cameraToWorld.GetColumn(3);
    RHXf64 left, right, bottom, top, nearDist, farDist;
    GSurface::getFrustum(left, right, bottom, top, nearDist, farDist);
    const CRectI rect = GSurface::getViewport();
    const RHXi32 viewport[4] = {rect.point.x, rect.point.y, rect.extent.x, rect.extent.y};

    CTextureRef environment;
    if (m_sky)
        host.GetSkyEnvironmentTexture(m_sky, &environment);
    host.ClearDrawnObjects();

    CSceneTraversalState* state =
        TakeTraversalState(nullptr, left, right, bottom, top, nearDist, m_visibleDistance * factor, viewport, camera,
                           modelview, m_fogDistance * factor, m_visibleDistance * factor, environment, factor);
    state->SetFlip(m_mirrorFlag != 0);
    if (Con::getBoolVariable("specialFog", false))
        UpdateColouredFogTexture(state);
    else
        UpdateFogTexture(state);

    CRenderableObject* start = nullptr;
    RHXu32 zone = 0;
    FindZoneAtPoint(camera, &start, &zone);
    host.BeginDetailFrame();
    if (start)
        TraverseFromZone(state, start, zone, 1, typeMask);
    host.EndDetailFrame();
    host.CollectSceneLights(this);
    DrawTraversal(state);
    GiveBackTraversalState(state);
    environment.release();
}

CSceneTraversalState* CSceneGraph::TakeTraversalState(CSceneTraversalState* parent, RHXf64 left, RHXf64 right,
                                                      RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist,
                                                      const RHXi32 viewport[4], const CPoint3F& camera,
                                                      const CMatrixF& viewMatrix, RHXf32 fogDistance,
                                                      RHXf32 visibleDistance, const CTextureRef& environment,
                                                      RHXf32 visibleDistanceFactor)
{
    if (m_freeStates.Empty())
        return new CSceneTraversalState(parent, m_zoneCount, left, right, bottom, top, nearDist, farDist, viewport,
                                        camera, viewMatrix, fogDistance, visibleDistance, m_fogColour,
                                        m_fogVolumeCount, m_fogVolumes, environment, visibleDistanceFactor);
    CSceneTraversalState* state = m_freeStates.Last();
    m_freeStates.PopBack();
    state->Reset(parent, m_zoneCount, left, right, bottom, top, nearDist, farDist, viewport, camera, viewMatrix,
                 fogDistance, visibleDistance, m_fogColour, m_fogVolumeCount, m_fogVolumes, environment,
                 visibleDistanceFactor);
    return state;
}

void CSceneGraph::GiveBackTraversalState(CSceneTraversalState* state)
{
    for (CSceneTraversalState* child : state->GetChildStates())
        GiveBackTraversalState(child);
    state->GetChildStates().Clear();
    state->Finish();
    m_freeStates.PushBack(state);
}

void CSceneGraph::TraverseFromZone(CSceneTraversalState* state, CRenderableObject* start, RHXu32 zone, RHXu32 depth,
                                   RHXu32 typeMask)
{
    const RHXu32 key = ++sTraversalKey;
    const CZoneViewState savedBase = state->GetBaseState();
    CRenderableObject* last = start;
    bool opensOutward = start->PrepareRenderImage(state, key, zone, true);
    // Outward through the enclosing zones up to a manager with none (normally the root).
    for (RHXu32 steps = 0; opensOutward && steps <= m_zoneManagers.Count(); ++steps)
    {
        if (last->m_zoneCount != 1)
            Con::errorTyped(0, kNotOneZone, NameOf(last), last->m_zoneCount);
        if (!last->m_zoneRefHead)
            break;
        const RHXu32 outer = static_cast<RHXu32>(last->m_zoneRefHead->zone);
        CRenderableObject* next = GetZoneOwner(outer);
        if (!next)
            break;
        last = next;
        opensOutward = next->PrepareRenderImage(state, key, outer, true);
    }
    state->SetBaseState(savedBase);

    CViewVolume volume;
    BuildViewVolume(state, m_visibleDistance * state->GetVisibleDistanceFactor(), &volume);
    volume.found = &m_foundObjects;
    const RHXu32 firstFound = m_foundObjects.Count();
    CBox3F query = volume.bounds;
    const CBox3F& rootBox = last->GetWorldBox();
    query.min = {std::max(query.min.x, rootBox.min.x), std::max(query.min.y, rootBox.min.y),
                 std::max(query.min.z, rootBox.min.z)};
    query.max = {std::min(query.max.x, rootBox.max.x), std::min(query.max.y, rootBox.max.y),
                 std::min(query.max.z, rootBox.max.z)};
    query.min = query.min - CPoint3F{kQueryBoxMargin, kQueryBoxMargin, kQueryBoxMargin};
    query.max = query.max + CPoint3F{kQueryBoxMargin, kQueryBoxMargin, kQueryBoxMargin};
    GetContainer().FindObjects(query, typeMask, CollectIfVisible, &volume);
    const RHXu32 endFound = m_foundObjects.Count();
    for (RHXu32 i = firstFound; i < endFound; ++i)
        m_foundObjects[i]->m_visitMark = 0;
    // By index: an object's preparation may run a traversal that grows the list and moves it.
    for (RHXu32 i = firstFound; i < endFound; ++i)
        if (m_foundObjects[i]->m_visitMark == 0)
            VisitObjectForRender(m_foundObjects[i], state, key);
    m_foundObjects.SetCount(firstFound);

    if (depth < kMaxTraversalDepth)
    {
        // Requests may be added by the nested traversals' objects only to their own states.
        for (RHXu32 i = 0; i < state->GetPortalRequests().Count(); ++i)
        {
            const CPortalViewRequest request = state->GetPortalRequests()[i];
            CRenderableObject* portal = request.object;
            CPoint3F portalCamera = state->GetCamera();
            portal->TransformPortalPosition(static_cast<RHXu32>(request.key), &portalCamera);
            CMatrixF current;
            GSurface::getWorldMatrix(current);
            CMatrixF portalMatrix = current;
            portal->TransformPortalModelview(static_cast<RHXu32>(request.key), current, &portalMatrix);
            if (request.zone < 0 || static_cast<RHXu32>(request.zone) >= state->GetZoneStateCount())
                continue;
            const CZoneViewState& zoneState = state->GetZoneState(static_cast<RHXu32>(request.zone));
            RHXf64 frustum[4] = {0.0, 0.0, 0.0, 0.0};
            RHXi32 viewport[4] = {0, 0, 0, 0};
            if (!portal->ComputePortalFrustum(static_cast<RHXu32>(request.key), zoneState.frustum, state->GetNear(),
                                              state->GetFar(), zoneState.viewport, frustum, viewport,
                                              state->GetFlip()))
                continue;
            CSceneTraversalState* child = TakeTraversalState(
                state, frustum[0], frustum[1], frustum[2], frustum[3], state->GetNear(), state->GetFar(), viewport,
                portalCamera, portalMatrix, m_fogDistance, m_visibleDistance, state->GetEnvironmentMapHandle(),
                state->GetVisibleDistanceFactor());
            child->SetFlip((request.flip != 0) != state->GetFlip());
            child->SetViewOwner(portal, request.key);
            GLActiveTable.glMatrixMode(GL_MODELVIEW);
            GLActiveTable.glPushMatrix();
            GSurface::setWorldMatrix(portalMatrix);
            CRenderableObject* childStart = nullptr;
            RHXu32 childZone = 0;
            FindZoneAtPoint(request.point, &childStart, &childZone);
            if (childStart)
                TraverseFromZone(child, childStart, childZone, depth + 1, typeMask);
            GLActiveTable.glMatrixMode(GL_MODELVIEW);
            GLActiveTable.glPopMatrix();
            state->AddChildState(child);
        }
    }
}

void CSceneGraph::VisitObjectForRender(CRenderableObject* object, CSceneTraversalState* state, RHXu32 key)
{
    if (object->m_zoneCount == 0)
    {
        object->m_visitMark = 2;
        return;
    }
    object->m_visitMark = 1;
    // A zone manager prepares its zones' view states before the objects inside them.
    for (CZoneRef* ref = object->m_zoneRefHead; ref; ref = ref->nextOfObject)
    {
        CRenderableObject* owner = GetZoneOwner(static_cast<RHXu32>(ref->zone));
        if (owner && owner->m_visitMark == 0)
            VisitObjectForRender(owner, state, key);
    }
    object->m_visitMark = 2;
    if (m_terrain && object->GetWorldBox().min.x > kTerrainTestMinX && !object->HasGlobalBounds())
    {
        bool onlyOpenWorld = true;
        for (CZoneRef* ref = object->m_zoneRefHead; ref; ref = ref->nextOfObject)
            onlyOpenWorld = onlyOpenWorld && ref->zone == 0;
        if (onlyOpenWorld && IsHiddenByTerrain(m_terrain, object, state->GetCamera()))
            return;
    }
    object->PrepareRenderImage(state, key, kNoZone, false);
}

void CSceneGraph::DrawTraversal(CSceneTraversalState* state)
{
    for (CSceneTraversalState* child : state->GetChildStates())
        DrawTraversal(child);
    CSceneTraversalState* parent = state->GetParent();
    if (!parent)
    {
        state->DrawImages();
        return;
    }
    CRenderableObject* owner = state->GetViewOwner();
    const RHXu32 key = static_cast<RHXu32>(state->GetViewKey());
    if (owner)
        owner->OpenPortal(key, state, parent);
    if (state->GetFlip())
        GLActiveTable.glCullFace(GL_FRONT);
    state->DrawImages();
    if (state->GetFlip())
        GLActiveTable.glCullFace(GL_BACK);
    if (owner)
        owner->ClosePortal(key, state, parent);
}

