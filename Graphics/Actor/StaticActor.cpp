// The static actor: its fields, shape loading, ghost update, render image, hull convexes, polygon
// list and ray cast.
#include "Graphics/Actor/StaticActor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/ActorStaticConvex.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/LightingHost.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CStaticActor> CStaticActor::sClassRecord("CStaticActor", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
const char* const kBadUpdate = "Invalid static actor update.";
bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

RHXf32 ReadRawFloat(CPacketStream* stream)
{
    return std::bit_cast<RHXf32>(stream->ReadInt(32));
}

void WriteRawFloat(CPacketStream* stream, RHXf32 f)
{
    stream->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

bool Overlaps(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

CBox3F HullBox(const CActorGeometry::Hull& hull)
{
    CBox3F box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    if (hull.points.empty())
        return box;
    box = {hull.points[0], hull.points[0]};
    for (const CPoint3F& p : hull.points)
    {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

} // namespace

CStaticActor::CStaticActor()
{
    m_typeMask |= kTypeBits;
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    m_pending.transform.Identity();
}

CStaticActor::~CStaticActor() = default;

void CStaticActor::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("shapeName", TypeString, OBJECT_FIELD_OFFSET(CStaticActor, m_shapeNameField));
    CClassBase::AddField("castShadows", TypeBool, OBJECT_FIELD_OFFSET(CStaticActor, m_castShadows));
}

bool CStaticActor::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    // A field written straight into memory (object text read without notices) still counts.
    if (m_shapeName.empty() && m_shapeNameField)
        m_shapeName = m_shapeNameField;
    SetCastShadows(m_castShadows);
    LoadShape();
    ApplyShapeBounds();
    AddToContainerAndScene();
    return true;
}

void CStaticActor::OnRemove()
{
    RemoveFromContainerAndScene();
    m_convexList.DeleteAll();
    CRenderableObject::OnRemove();
}

void CStaticActor::SetCastShadows(bool on)
{
    m_castShadows = on;
    if (on)
        m_typeMask |= TypeMasks::ShadowCasterObject;
    else
        m_typeMask &= ~RHXu32(TypeMasks::ShadowCasterObject);
    if (CObjectDB* container = GetContainer())
        container->RefreshTypeMask(this);
}

bool CStaticActor::SetShapeName(const char* name)
{
    const std::string wanted = name ? name : "";
    const bool changed = wanted != m_shapeName;
    m_shapeName = wanted;
    // The field reads back what was set.
    m_shapeNameField = gStringTable ? gStringTable->Intern(m_shapeName.c_str()) : nullptr;
    if (!IsAdded())
        return true;
    if (!changed && m_shapeInstance)
        return true;
    const bool loaded = LoadShape();
    ApplyShapeBounds();
    return loaded;
}

void CStaticActor::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    if (!fieldName)
        return;
    if (strcasecmp(fieldName, "shapeName") == 0)
        SetShapeName(m_shapeNameField);
    else if (strcasecmp(fieldName, "castShadows") == 0)
        SetCastShadows(m_castShadows);
}

bool CStaticActor::LoadShape()
{
    const bool loaded = BuildShapeInstance();
    OnShapeInstanceChanged();
    return loaded;
}

bool CStaticActor::BuildShapeInstance()
{
    // Convexes of the old shape point into its hulls: they go with it.
    m_convexList.DeleteAll();
    m_shapeInstance.reset();
    m_shape = nullptr;
    if (m_shapeName.empty())
    {
        Con::error("CStaticActor: no shape name.");
        return false;
    }
    if (!ActorRepository::InitializeActor(m_shapeName.c_str()))
    {
        Con::error("CStaticActor: unable to load shape \"%s\".", m_shapeName.c_str());
        return false;
    }
    m_shape = ActorRepository::FindShape(m_shapeName.c_str());
    if (!m_shape)
        return false;
    // Its textures lie beside the shape's file.
    const std::string folder = ActorRepository::FindShapeFolder(m_shapeName.c_str());
    m_shapeInstance = std::make_unique<CActorHandler>(m_shape, true, folder.empty() ? nullptr : folder.c_str());
    return true;
}

void CStaticActor::ApplyShapeBounds()
{
    // Without a shape the actor keeps a box of no size at its origin.
    SetObjectBox(m_shape ? m_shape->GetBounds() : CBox3F{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
    const CMatrixF transform = m_objToWorld;
    ApplyTransform(transform);
}

// ---- Ghost update ----

void CStaticActor::WriteStaticPart(RHXu32 mask, CPacketStream* stream)
{
    if (stream->WriteFlag((mask & kUpdateMask) != 0))
    {
        stream->WriteTransform(m_objToWorld);
        WriteRawFloat(stream, m_scale.x);
        WriteRawFloat(stream, m_scale.y);
        WriteRawFloat(stream, m_scale.z);
        stream->WriteString(m_shapeName.c_str(), kMaxShapeName);
    }
}

RHXu32 CStaticActor::PackUpdate(CNetConn*, RHXu32 mask, RHXu32, CPacketStream* stream, RHXu32& remaining2)
{
    WriteStaticPart(mask, stream);
    remaining2 = 0;
    return 0;
}

bool CStaticActor::ReadStaticPart(CPacketStream* stream)
{
    m_pending.present = stream->ReadFlag();
    if (!m_pending.present)
        return !stream->GetError();
    stream->ReadTransform(m_pending.transform);
    m_pending.scale.x = ReadRawFloat(stream);
    m_pending.scale.y = ReadRawFloat(stream);
    m_pending.scale.z = ReadRawFloat(stream);
    char name[CPacketStream::kStringBufferBytes] = {};
    stream->ReadString(name);
    m_pending.shapeName = name;
    return !stream->GetError() && Finite(m_pending.scale);
}

void CStaticActor::ApplyStaticPart()
{
    if (!m_pending.present)
        return;
    m_scale = m_pending.scale;
    ApplyTransform(m_pending.transform);
    if (m_pending.shapeName != m_shapeName)
        SetShapeName(m_pending.shapeName.c_str());
}

void CStaticActor::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    if (!ReadStaticPart(stream))
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    ApplyStaticPart();
}

// ---- Rendering ----

bool CStaticActor::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || !m_shapeInstance || !state->IsObjectRendered(this))
        return false;
    // Too small on the screen for any level: nothing to draw.
    const RHXf32 distance = (m_renderWorldSphereCentre - state->GetCamera()).Len();
    if (SelectShapeDetail(m_shapeInstance.get(), distance, GetLargestScale()) < 0)
        return false;
    InsertOpaqueImage(state);
    return false;
}

void CStaticActor::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    if (!m_shapeInstance)
        return;
    ApplyShapeDetail(m_shapeInstance.get());
    if (m_shapeInstance->GetCurrentDetail() < 0)
        return;
    if (state && m_sceneGraph && CSceneGraph::sSkipFogFlag == 0)
    {
        const CPoint3F toActor = m_renderWorldSphereCentre - state->GetCamera();
        const RHXf32 fog = state->GetHazeAndFog(toActor.Len(), toActor.z) * m_sceneGraph->GetStaticActorFogScale();
        m_shapeInstance->SetupFog(fog, state->GetFogColour());
    }
    ILightingHost& lighting = ILightingHost::Get();
    lighting.SetupGLLighting(this);
    m_shapeInstance->RenderAt(m_renderObjToWorld, m_scale);
    lighting.ResetGLLights();
}

// ---- Collision ----

void CStaticActor::BuildConvex(const CBox3F& box, CConvex* convex)
{
    m_convexList.PurgeUnreferenced();
    if (!m_shape)
        return;
    const CBox3F local = WorldBoxToObjectSpace(box);
    if (!Overlaps(local, m_objectBox))
        return;
    CConvexWorkingLink* head = convex->WorkingListHead();
    for (const CActorGeometry::Hull& hull : m_shape->Hulls())
    {
        if (!Overlaps(local, HullBox(hull)))
            continue;
        bool working = false;
        for (CConvexWorkingLink* link = head->workingNext; link != head && !working; link = link->workingNext)
        {
            CConvex* other = link->convex;
            working = other->GetType() == CActorStaticConvex::kConvexTypeActorStatic && other->GetObject() == this &&
                      static_cast<CActorStaticConvex*>(other)->GetHull() == &hull;
        }
        if (working)
            continue;
        auto* hullConvex = new CActorStaticConvex;
        hullConvex->SetObject(this);
        hullConvex->SetHull(&hull);
        m_convexList.LinkConvex(hullConvex);
        convex->AddToWorkingList(hullConvex);
    }
}

bool CStaticActor::BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F&)
{
    if (!m_shape)
        return false;
    const CBox3F local = WorldBoxToObjectSpace(box);
    bool written = false;
    for (const CActorGeometry::Hull& hull : m_shape->Hulls())
    {
        if (hull.triangles.empty() || !Overlaps(local, HullBox(hull)))
            continue;
        // The hull convex writes the triangles facing out under this object's transform.
        CActorStaticConvex writer;
        writer.SetObject(this);
        writer.SetHull(&hull);
        writer.AppendPolygons(list);
        written = true;
    }
    return written;
}

bool CStaticActor::CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info)
{
    if (!m_shape)
        return false;
    const CPoint3F dir = end - start;
    RHXf32 best = 2.0f;
    CPoint3F bestNormal{0.0f, 0.0f, 0.0f};
    RHXi32 bestFace = -1;
    for (const CActorGeometry::Hull& hull : m_shape->Hulls())
    {
        const std::vector<CPoint3F>& p = hull.points;
        for (std::size_t t = 0; t + 2 < hull.triangles.size(); t += 3)
        {
            const RHXu16 ia = hull.triangles[t], ib = hull.triangles[t + 1], ic = hull.triangles[t + 2];
            if (ia >= p.size() || ib >= p.size() || ic >= p.size())
                continue;
            const CPoint3F e1 = p[ib] - p[ia], e2 = p[ic] - p[ia];
            const CPoint3F n = CPoint3F::Cross(e1, e2);
            // Counter-clockwise triangles face out: only a segment coming from outside hits one.
            const RHXf32 facing = CPoint3F::Dot(n, dir);
            if (!(facing < 0.0f))
                continue;
            const CPoint3F pv = CPoint3F::Cross(dir, e2);
            const RHXf32 det = CPoint3F::Dot(e1, pv);
            if (det == 0.0f)
                continue;
            const RHXf32 inv = 1.0f / det;
            const CPoint3F tv = start - p[ia];
            const RHXf32 u = CPoint3F::Dot(tv, pv) * inv;
            if (u < 0.0f || u > 1.0f)
                continue;
            const CPoint3F qv = CPoint3F::Cross(tv, e1);
            const RHXf32 v = CPoint3F::Dot(dir, qv) * inv;
            if (v < 0.0f || u + v > 1.0f)
                continue;
            const RHXf32 at = CPoint3F::Dot(e2, qv) * inv;
            if (at < 0.0f || at > 1.0f || at >= best)
                continue;
            best = at;
            bestNormal = n;
            bestFace = static_cast<RHXi32>(t / 3);
        }
    }
    if (best > 1.0f)
        return false;
    // Normals follow the inverse of the scale.
    const CPoint3F unscaled{bestNormal.x / m_scale.x, bestNormal.y / m_scale.y, bestNormal.z / m_scale.z};
    CPoint3F normal = m_objToWorld.MulV(unscaled);
    normal.Normalize();
    info->t = best;
    info->object = this;
    info->material = 0;
    info->face = bestFace;
    info->normal = normal;
    return true;
}
