// The renderable object base: transforms and boxes, joining the database and scene graph, the
// box ray cast, ground-colour sampling and the object's script methods.
#include "Graphics/Scene/RenderableObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Scene/GroundLightingSource.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"
#include "Math/Quaternion.h"
#include "Platform/Clock.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Console/MathConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CRenderableObject> CRenderableObject::sClassRecord("CRenderableObject", kClassIdGroupNone, kClassGroupDefault,
                                                          kEventDirectionAny);
CObjectLightRecord gObjectLight;

namespace
{
CRenderableObject::RemovalHook sRemovalHook = nullptr;
} // namespace

void LinkContainerScriptFunctions();

namespace
{
constexpr const char* kSourcePath = "Graphics\\Scene\\RenderableObject";
constexpr RHXu32 kResultSize = 256;
IGroundLightingSource* sGroundSource = nullptr;

bool SameBox(const CBox3F& a, const CBox3F& b)
{
    return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
           a.max.y == b.max.y && a.max.z == b.max.z;
}

RHXf32 Clamp01(RHXf32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

RHXf32 Component(const CPoint3F& p, int k)
{
    return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

void SetComponent(CPoint3F& p, int k, RHXf32 v)
{
    (k == 0 ? p.x : (k == 1 ? p.y : p.z)) = v;
}

void ComputeBoxAndSphere(const CBox3F& objectBox, const CPoint3F& scale, const CMatrixF& transform, CBox3F* box,
                         CPoint3F* centre, RHXf32* radius)
{
    TransformBoxScaled(objectBox, transform, scale.x, scale.y, scale.z, box);
    *centre = box->Centre();
    *radius = (box->max - *centre).Len();
}
} // namespace

void SetGroundLightingSource(IGroundLightingSource* source)
{
    sGroundSource = source;
}

IGroundLightingSource* GetGroundLightingSource()
{
    return sGroundSource;
}

CRenderableObject::CRenderableObject()
{
    m_typeMask = 0;
    // Scripts reach the persistent fields ("position", "rotation", "scale", "duplicate").
    SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen);
    m_objToWorld.Identity();
    m_worldToObj.Identity();
    m_renderObjToWorld.Identity();
    m_renderWorldToObj.Identity();
}

CRenderableObject::~CRenderableObject()
{
    // Objects that were never registered are never removed: their cache entries go here.
    if (sRemovalHook)
        sRemovalHook(this);
    // An object deleted while still listed leaves its scene graph and database first, so that no
    // bin keeps a reference to freed memory.
    if (m_sceneGraph)
        m_sceneGraph->RemoveObjectFromScene(this);
    if (m_container)
        m_container->RemoveObject(this);
    CObjectDB::Link::Unlink();
    m_lightIndices.Free();
}

void CRenderableObject::InitPersistFields()
{
    CNetObject::InitPersistFields();
    LinkContainerScriptFunctions();
    CClassBase::AddField("position", TypeMatrixPosition, OBJECT_FIELD_OFFSET(CRenderableObject, m_objToWorld));
    CClassBase::AddField("rotation", TypeMatrixRotation, OBJECT_FIELD_OFFSET(CRenderableObject, m_objToWorld));
    CClassBase::AddField("scale", TypePoint3F, OBJECT_FIELD_OFFSET(CRenderableObject, m_scale));
    CClassBase::AddField("duplicate", TypeS32, OBJECT_FIELD_OFFSET(CRenderableObject, m_duplicate));
}

bool CRenderableObject::OnAdd()
{
    if (!CNetObject::OnAdd())
        return false;
    m_worldToObj = m_objToWorld;
    m_worldToObj.AffineInverse();
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    return true;
}

void CRenderableObject::OnRemove()
{
    if (sRemovalHook)
        sRemovalHook(this);
    CNetObject::OnRemove();
}

void CRenderableObject::SetRemovalHook(RemovalHook hook)
{
    sRemovalHook = hook;
}

CRenderableObject::RemovalHook CRenderableObject::GetRemovalHook()
{
    return sRemovalHook;
}

void CRenderableObject::OnFieldModified(const char*)
{
    if (!IsGhostObject())
    {
        const CMatrixF transform = m_objToWorld;
        ApplyTransform(transform);
    }
}

RHXu32 CRenderableObject::PackUpdate(CNetConn*, RHXu32, RHXu32, CPacketStream*, RHXu32& remaining2)
{
    remaining2 = 0;
    return 0;
}

void CRenderableObject::UnpackUpdate(CNetConn*, CPacketStream*) {}

CRenderableObject* CRenderableObject::CreateCopy()
{
    return nullptr;
}

void CRenderableObject::EnableCollision()
{
    if (m_collisionDisableCount > 0)
        --m_collisionDisableCount;
}

void CRenderableObject::DisableCollision()
{
    ++m_collisionDisableCount;
}

bool CRenderableObject::ReservedQuery()
{
    return false;
}

bool CRenderableObject::ApplyDisplacement(const CPoint3F&)
{
    return false;
}

void CRenderableObject::GetMomentum(CPoint3F* out) const
{
    *out = {0.0f, 0.0f, 0.0f};
}

void CRenderableObject::SetMomentum(const CPoint3F&) {}

RHXf32 CRenderableObject::GetMass() const
{
    return 1.0f;
}

void CRenderableObject::ApplyTransform(const CMatrixF& matrix)
{
    const CMatrixF m = matrix;
    const CBox3F oldBox = m_worldBox;
    m_worldToObj = m;
    m_objToWorld = m;
    m_worldToObj.AffineInverse();
    ResetWorldBox();
    if (m_sceneGraph && m_zoneCount > 0)
    {
        m_sceneGraph->ClearObjectZones(this);
        m_sceneGraph->PlaceObject(this);
        if (m_container)
            m_container->UpdateBins(this);
    }
    else
    {
        // Not zoned (added to a database alone): its bins still follow it.
        RebinIfBoxChanged(oldBox);
    }
    if (IsGhostObject())
        m_groundColourDirty = true;
    SetRenderTransform(m);
}

void CRenderableObject::SetScale(const CPoint3F& scale)
{
    m_scale = scale;
    const CMatrixF transform = m_objToWorld;
    ApplyTransform(transform);
}

void CRenderableObject::SetRenderTransform(const CMatrixF& matrix)
{
    const CMatrixF m = matrix;
    m_renderWorldToObj = m;
    m_renderObjToWorld = m;
    m_renderWorldToObj.AffineInverse();
    ResetRenderWorldBox();
}

void CRenderableObject::BuildConvex(const CBox3F&, CConvex*) {}

bool CRenderableObject::BuildPolyList(CAbstractPolygonList*, const CBox3F&, const CPoint4F&)
{
    return false;
}

void* CRenderableObject::QueryTerrainSquares(void*, const CBox3F&, void*)
{
    return nullptr;
}

bool CRenderableObject::CastRay(const CPoint3F&, const CPoint3F&, CRayInfo*)
{
    return false;
}

bool CRenderableObject::CastRayBox(const CPoint3F& s, const CPoint3F& e, CRayInfo* info)
{
    RHXf32 a = -1.0f, b = 1.0f;
    int face = 0;
    for (int k = 0; k < 3; ++k)
    {
        const RHXf32 S = Component(s, k), E = Component(e, k);
        const RHXf32 m = Component(m_objectBox.min, k), n = Component(m_objectBox.max, k);
        RHXf32 enter, exit;
        int axisFace;
        if (E > S)
        {
            if (m > E || S > n)
                return false;
            enter = S < m ? (m - S) / (E - S) : -1.0f;
            exit = E > n ? (n - S) / (E - S) : 1.0f;
            axisFace = 2 * k + 1;
        }
        else
        {
            if (m > S || E > n)
                return false;
            enter = S > n ? (S - n) / (S - E) : -1.0f;
            exit = E < m ? (S - m) / (S - E) : 1.0f;
            axisFace = 2 * k;
        }
        if (enter > a)
        {
            a = enter;
            face = axisFace;
        }
        if (exit < b)
            b = exit;
        if (a > b)
            return false;
    }
    if (a < 0.0f)
        return false;
    static const CPoint3F kFaceNormals[6] = {{1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                             {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f}};
    info->t = a;
    info->object = this;
    info->material = 0;
    info->normal = m_objToWorld.MulV(kFaceNormals[face]);
    return true;
}

void CRenderableObject::SetHidden(bool hidden)
{
    if (IsHidden() == hidden)
        return;
    if (hidden)
    {
        if (m_sceneGraph)
            m_sceneGraph->RemoveObjectFromScene(this);
        if (m_container)
            m_container->RemoveObject(this);
    }
    else
    {
        AddToContainerAndScene();
    }
    CObjectBase::SetHidden(hidden);
}

bool CRenderableObject::GetOverlappingZones(CRenderableObject*, RHXu32*, RHXu32* count)
{
    WriteReport(ReportExternalErr, kSourcePath, 754,
                "Pure virtual (essentially) function called.  Should never execute this");
    *count = 0;
    return false;
}

RHXu32 CRenderableObject::GetPointZone(const CPoint3F&)
{
    WriteReport(ReportExternalErr, kSourcePath, 761,
                "Error, (essentially) pure virtual function called.  Any object this is called on should override "
                "this function");
    return 0;
}

void CRenderableObject::RenderObject(CSceneTraversalState*, CSceneGraphState*) {}

bool CRenderableObject::PrepareRenderImage(CSceneTraversalState*, RHXu32, RHXu32, bool)
{
    return false;
}

bool CRenderableObject::ScopeZones(const CPoint3F&, RHXf32, RHXu8*)
{
    return false;
}

bool CRenderableObject::OnSceneAdd(CSceneGraph* graph)
{
    m_sceneGraph = graph;
    graph->PlaceObject(this);
    return true;
}

void CRenderableObject::OnSceneRemove()
{
    if (m_sceneGraph)
        m_sceneGraph->ClearObjectZones(this);
    m_sceneGraph = nullptr;
}

void CRenderableObject::TransformPortalModelview(RHXu32, const CMatrixF&, CMatrixF*) {}

void CRenderableObject::TransformPortalPosition(RHXu32, CPoint3F*) {}

bool CRenderableObject::ComputePortalFrustum(RHXu32, const RHXf64*, RHXf64, RHXf64, const RHXi32*, RHXf64*, RHXi32*,
                                             bool)
{
    return false;
}

void CRenderableObject::OpenPortal(RHXu32, CSceneTraversalState*, CSceneTraversalState*) {}

void CRenderableObject::ClosePortal(RHXu32, CSceneTraversalState*, CSceneTraversalState*) {}

void CRenderableObject::GetPortalPlane(RHXu32, CPlaneF*)
{
    WriteReport(ReportExternalErr, kSourcePath, 768,
                "Error, (essentially) pure virtual function called.  Any object this is called on should override "
                "this function");
}

void CRenderableObject::AddToContainerAndScene()
{
    if (m_container)
        return;
    const bool ghost = IsGhostObject();
    CObjectDB* db = ghost ? &gClientObjectDB : &gServerObjectDB;
    db->AddObject(this);
    if (CSceneGraph* graph = ghost ? gClientSceneGraph : gServerSceneGraph)
        graph->AddObjectToScene(this);
}

void CRenderableObject::RemoveFromContainerAndScene()
{
    if (m_sceneGraph)
        m_sceneGraph->RemoveObjectFromScene(this);
    if (m_container)
        m_container->RemoveObject(this);
}

void CRenderableObject::ResetWorldBox()
{
    ComputeBoxAndSphere(m_objectBox, m_scale, m_objToWorld, &m_worldBox, &m_worldSphereCentre, &m_worldSphereRadius);
}

void CRenderableObject::ResetRenderWorldBox()
{
    ComputeBoxAndSphere(m_objectBox, m_scale, m_renderObjToWorld, &m_renderWorldBox, &m_renderWorldSphereCentre,
                        &m_renderWorldSphereRadius);
}

void CRenderableObject::SetPosition(const CPoint3F& point)
{
    CMatrixF m = m_objToWorld;
    m.SetColumn(3, point);
    ApplyTransform(m);
}

namespace
{
// The terrain's light map under the hit point, bilinearly.
bool SampleTerrain(IGroundLightingSource* source, CRenderableObject* terrain, const CPoint3F& hit, CColorF* out)
{
    const CGraphicImage* lightMap = nullptr;
    RHXf32 squareSize = 0.0f;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    if (!source->GetTerrainLightMap(terrain, &lightMap, &squareSize, &position) || !lightMap || !(squareSize > 0.0f))
        return false;
    const RHXf32 texel = squareSize * 0.5f;
    const RHXf32 u = (hit.x - position.x) / texel;
    const RHXf32 v = (hit.y - position.y) / texel;
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    auto corner = [&](RHXf32 cu, RHXf32 cv) {
        const RHXu32 column = static_cast<RHXu32>(static_cast<RHXi64>(std::floor(cu))) & 511;
        const RHXu32 row = static_cast<RHXu32>(static_cast<RHXi64>(std::floor(cv))) & 511;
        CColorI texelColour{0, 0, 0, 0};
        lightMap->getColor(column, row, texelColour);
        // The texel's bytes in reverse order.
        return CColorF{Clamp01(texelColour.b / 31.0f), Clamp01(texelColour.g / 31.0f), Clamp01(texelColour.r / 31.0f),
                       1.0f};
    };
    const CColorF c00 = corner(u, v), c10 = corner(u + 1.0f, v), c01 = corner(u, v + 1.0f),
                  c11 = corner(u + 1.0f, v + 1.0f);
    const RHXf32 fu = u - std::floor(u), fv = v - std::floor(v);
    auto mix = [&](RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d) {
        const RHXf32 top = a + (b - a) * fu;
        const RHXf32 bottom = c + (d - c) * fu;
        return Clamp01(top + (bottom - top) * fv);
    };
    *out = {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
    return true;
}

// One colour component over the triangle at the point: the component takes the place of the
// coordinate along which the normal is largest, and the plane through the three lifted corners
// gives its value at the point.
RHXf32 InterpolateOverTriangle(const CPoint3F corners[3], const RHXf32 values[3], const CPoint3F& point,
                               const CPoint3F& normal)
{
    int t = 0;
    const RHXf32 ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    RHXf32 largest = ax;
    if (ay >= largest)
    {
        t = 1;
        largest = ay;
    }
    if (az >= largest)
        t = 2;
    CPoint3F lifted[3];
    for (int i = 0; i < 3; ++i)
    {
        lifted[i] = corners[i];
        SetComponent(lifted[i], t, values[i]);
    }
    CPoint3F n = CPoint3F::Cross(lifted[1] - lifted[0], lifted[2] - lifted[0]);
    if (n.LenSquared() > 1e-8f)
        n = n * (1.0f / n.Len());
    else
        n = {0.0f, 0.0f, 1.0f};
    const RHXf32 nt = Component(n, t);
    // A plane that stands along the component's axis gives no value: the first corner's.
    if (std::fabs(nt) < 1e-12f)
        return Clamp01(values[0]);
    RHXf32 sum = 0.0f;
    for (int k = 0; k < 3; ++k)
        if (k != t)
            sum += Component(n, k) * (Component(point, k) - Component(lifted[0], k));
    return Clamp01(Component(lifted[0], t) - sum / nt);
}

// The interior surface under the hit point; false leaves the valid flag clear.
bool SampleInterior(IGroundLightingSource* source, CRenderableObject* interior, const CRayInfo& info,
                    CColorF* colour)
{
    if (info.face == -1)
        return false;
    InteriorSurfaceSample surface;
    if (!source->GetInteriorSurface(interior, info.face, &surface))
        return false;
    CPoint3F p = interior->GetWorldTransform().MulP(info.point);
    const CPoint3F& scale = interior->GetScale();
    p = {p.x / scale.x, p.y / scale.y, p.z / scale.z};
    const CPoint3F& N = surface.planeNormal;
    for (RHXu32 i = 0; surface.points && i + 2 < surface.pointCount; ++i)
    {
        const RHXu32 idx[3] = {(i & 1) ? i + 1 : i, (i & 1) ? i : i + 1, i + 2};
        const CPoint3F corners[3] = {surface.points[idx[0]], surface.points[idx[1]], surface.points[idx[2]]};
        int positive = 0, negative = 0;
        for (int j = 0; j < 3; ++j)
        {
            const CPoint3F& a = corners[j];
            const CPoint3F& b = corners[(j + 1) % 3];
            const RHXf32 d = CPoint3F::Dot(CPoint3F::Cross(b - a, p - a), N);
            positive += d >= 0.0f;
            negative += d <= 0.0f;
        }
        if (positive != 3 && negative != 3)
            continue;
        *colour = {0.0f, 0.0f, 0.0f, 1.0f};
        CColorF cornerColours[3];
        for (int j = 0; j < 3; ++j)
        {
            cornerColours[j] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (surface.vertexColours && surface.vertexColourCount > 0 && surface.windingEntries)
            {
                const RHXu32 entry = surface.windingEntries[idx[j]];
                // An entry beyond the table stays white rather than reading past it.
                if (entry < surface.vertexColourCount)
                {
                    const RHXu8* c = surface.vertexColours + 4 * entry;
                    cornerColours[j] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
                }
            }
        }
        const RHXf32 r[3] = {cornerColours[0].r, cornerColours[1].r, cornerColours[2].r};
        const RHXf32 g[3] = {cornerColours[0].g, cornerColours[1].g, cornerColours[2].g};
        const RHXf32 b[3] = {cornerColours[0].b, cornerColours[1].b, cornerColours[2].b};
        colour->r = InterpolateOverTriangle(corners, r, p, N);
        colour->g = InterpolateOverTriangle(corners, g, p, N);
        colour->b = InterpolateOverTriangle(corners, b, p, N);
        return true;
    }
    // No triangle holds the point: valid, with the colour as it was.
    return true;
}
} // namespace

void CRenderableObject::SampleGroundColour()
{
    m_groundColourDirty = false;
    const CPoint3F p = m_renderWorldBox.Centre();
    DisableCollision();
    m_groundColourValid = false;
    CRayInfo info;
    if (gClientObjectDB.CastRay(p, p - CPoint3F{0.0f, 0.0f, 100.0f}, TypeMasks::TerrainObject | TypeMasks::InteriorObject,
                                &info) &&
        info.object && sGroundSource)
    {
        if (sGroundSource->IsInteriorInstance(info.object))
            m_groundColourValid = SampleInterior(sGroundSource, info.object, info, &m_groundColour);
        else
            m_groundColourValid = SampleTerrain(sGroundSource, info.object, info.point, &m_groundColour);
    }
    EnableCollision();
}

bool CRenderableObject::SampleGroundLighting(CColorF* colour)
{
    if (m_groundColourDirty)
        SampleGroundColour();
    if (!m_groundColourValid)
    {
        m_hasLastColour = false;
        *colour = m_lastColour;
        return true;
    }
    const CColorF target = m_lightFlags[1] ? m_groundColour : CColorF{0.0f, 0.0f, 0.0f, 1.0f};
    const RHXu32 now = GetGameTimeMs();
    CColorF result = target;
    if (m_hasLastColour)
    {
        const RHXf32 step = static_cast<RHXf32>(now - m_lastSampleTime) * 0.01f * 0.2f;
        auto ease = [step](RHXf32 last, RHXf32 goal) {
            if (last < goal)
                return std::max(0.0f, std::min(last + step, goal));
            if (last > goal)
                return std::min(1.0f, std::max(last - step, goal));
            return last;
        };
        result.r = ease(m_lastColour.r, target.r);
        result.g = ease(m_lastColour.g, target.g);
        result.b = ease(m_lastColour.b, target.b);
        result.a = target.a;
    }
    m_lastColour = result;
    m_lastSampleTime = now;
    m_hasLastColour = true;
    *colour = result;
    return true;
}

namespace
{
CRenderableObject* AsRenderable(CObjectBase* object)
{
    return dynamic_cast<CRenderableObject*>(object);
}

char* Result()
{
    return Con::returnBuffer(kResultSize);
}

const char* FormatPoint(const CPoint3F& p)
{
    char* out = Result();
    std::snprintf(out, kResultSize, "%g %g %g", p.x, p.y, p.z);
    return out;
}

const char* FormatBox(const CBox3F& b)
{
    char* out = Result();
    std::snprintf(out, kResultSize, "%g %g %g %g %g %g", b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z);
    return out;
}

const char* GetPositionMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    return r ? FormatPoint(r->GetWorldPosition()) : "";
}

void SetTransformMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CRenderableObject* r = AsRenderable(object);
    if (!r)
        return;
    const CPoint3F pos = r->GetWorldPosition();
    CAxisAngleF aa{};
    aa.SetFromMatrix(r->GetTransform());
    RHXf32 v[7] = {pos.x, pos.y, pos.z, aa.x, aa.y, aa.z, aa.angle};
    std::sscanf(argv[2], "%f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    aa.Set({v[3], v[4], v[5]}, v[6]);
    CMatrixF m;
    aa.ToMatrix(&m);
    m.SetColumn(3, {v[0], v[1], v[2]});
    r->ApplyTransform(m);
}

const char* GetTransformObjToWorldMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    if (!r)
        return "";
    const CPoint3F pos = r->GetWorldPosition();
    CAxisAngleF aa{};
    aa.SetFromMatrix(r->GetTransform());
    char* out = Result();
    std::snprintf(out, kResultSize, "%g %g %g %g %g %g %g", pos.x, pos.y, pos.z, aa.x, aa.y, aa.z, aa.angle);
    return out;
}

void SetScaleMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CRenderableObject* r = AsRenderable(object);
    if (!r)
        return;
    CPoint3F scale{0.0f, 0.0f, 0.0f};
    std::sscanf(argv[2], "%f %f %f", &scale.x, &scale.y, &scale.z);
    r->SetScale(scale);
}

const char* GetScaleMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    return r ? FormatPoint(r->GetScale()) : "";
}

const char* GetWorldBoxMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    return r ? FormatBox(r->GetWorldBox()) : "";
}

const char* GetWorldBoxCenterMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    return r ? FormatPoint(r->GetWorldBox().Centre()) : "";
}

const char* GetObjectBoxMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    return r ? FormatBox(r->GetObjectBox()) : "";
}

const char* GetForwardVectorMethod(CObjectBase* object, RHXi32, const char**)
{
    CRenderableObject* r = AsRenderable(object);
    return r ? FormatPoint(r->GetTransform().GetColumn(1)) : "";
}

constexpr const char* kClass = "CRenderableObject";
CConsoleFunctionDecl gGetPositionDecl(kClass, "GetPosition", GetPositionMethod, "obj.GetPosition()", 2, 2);
CConsoleFunctionDecl gSetTransformDecl(kClass, "SetTransform", SetTransformMethod, "obj.SetTransform(T)", 3, 3);
CConsoleFunctionDecl gGetTransformObjToWorldDecl(kClass, "GetTransformObjToWorld", GetTransformObjToWorldMethod,
                                                 "obj.GetTransformObjToWorld()", 2, 2);
CConsoleFunctionDecl gSetScaleDecl(kClass, "setScale", SetScaleMethod, "obj.setScale(<xs ys zs>)", 3, 3);
CConsoleFunctionDecl gGetScaleDecl(kClass, "GetScale", GetScaleMethod, "obj.GetScale()", 2, 2);
CConsoleFunctionDecl gGetWorldBoxDecl(kClass, "GetWorldBox", GetWorldBoxMethod, "obj.GetWorldBox()", 2, 2);
CConsoleFunctionDecl gGetWorldBoxCenterDecl(kClass, "getWorldBoxCenter", GetWorldBoxCenterMethod,
                                            "obj.getWorldBoxCenter()", 2, 2);
CConsoleFunctionDecl gGetObjectBoxDecl(kClass, "getObjectBox", GetObjectBoxMethod, "obj.getObjectBox()", 2, 2);
CConsoleFunctionDecl gGetForwardVectorDecl(kClass, "getForwardVector", GetForwardVectorMethod,
                                           "obj.getForwardVector()", 2, 2);
} // namespace

CBox3F CRenderableObject::WorldBoxToObjectSpace(const CBox3F& box) const
{
    CBox3F local = box;
    CMatrixF toObject = m_worldToObj;
    MathRoutineTable.MatrixTransformBox(&toObject, &local.min, &local.max);
    local.min = {local.min.x / m_scale.x, local.min.y / m_scale.y, local.min.z / m_scale.z};
    local.max = {local.max.x / m_scale.x, local.max.y / m_scale.y, local.max.z / m_scale.z};
    if (local.min.x > local.max.x)
        std::swap(local.min.x, local.max.x);
    if (local.min.y > local.max.y)
        std::swap(local.min.y, local.max.y);
    if (local.min.z > local.max.z)
        std::swap(local.min.z, local.max.z);
    return local;
}

bool CRenderableObject::EnterTraversal(CSceneTraversalState* state, RHXu32 stateKey)
{
    if (m_lastTraversalState == state && m_lastStateKey == stateKey)
        return false;
    m_lastTraversalState = state;
    m_lastStateKey = stateKey;
    return true;
}

void CRenderableObject::InsertOpaqueImage(CSceneTraversalState* state)
{
    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 0;
    image->sortKind = ImageDefault;
    state->InsertRenderImage(image);
}

void CRenderableObject::InsertTranslucentImage(CSceneTraversalState* state, RHXi32 sortKind)
{
    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 1;
    image->sortKind = sortKind;
    state->SetImageSortPoint(this, image);
    state->InsertRenderImage(image);
}

bool CRenderableObject::PrepareOpaqueImage(CSceneTraversalState* state, RHXu32 stateKey)
{
    if (EnterTraversal(state, stateKey) && state && state->IsObjectRendered(this))
        InsertOpaqueImage(state);
    return false;
}

void CRenderableObject::RebinIfBoxChanged(const CBox3F& oldWorldBox)
{
    if (m_container && !SameBox(oldWorldBox, m_worldBox))
        m_container->UpdateBins(this);
}

RHXf32 CRenderableObject::GetLargestScale() const
{
    return std::max({std::fabs(m_scale.x), std::fabs(m_scale.y), std::fabs(m_scale.z)});
}
