// Terrain surface references: the table, the sampling of the terrain's material weights, the
// ghost update and "StartSurfaceReferencer".
#include "Graphics/Landscape/TerrainSurfaceReference.h"

#include <cmath>

#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CTerrainSurfaceReference> CTerrainSurfaceReference::sClassRecord("CTerrainSurfaceReference",
                                                                        kClassIdGroupObject, kClassGroupDefault,
                                                                        kEventDirectionAny);

std::array<TerrainSurfaceTable::Entry, TerrainSurfaceTable::kSurfaceCount> TerrainSurfaceTable::sEntries;

namespace
{
const char* const kSurfaceNames[TerrainSurfaceTable::kSurfaceCount] = {
    "Any", "Bare", "Dirt", "Gravel", "Stone", "Rock", "Path", "Trail",
    "Road", "Grass", "Sand", "PGrass", "PSand", "DGrass", "Snow", "PSnow"};

const CEnumTable::Row kSurfaceRows[TerrainSurfaceTable::kSurfaceCount] = {
    {0, "Any"},   {1, "Bare"},   {2, "Dirt"},   {3, "Gravel"}, {4, "Stone"},  {5, "Rock"},
    {6, "Path"},  {7, "Trail"},  {8, "Road"},   {9, "Grass"},  {10, "Sand"},  {11, "PGrass"},
    {12, "PSand"}, {13, "DGrass"}, {14, "Snow"}, {15, "PSnow"}};
const CEnumTable kSurfaceTable{TerrainSurfaceTable::kSurfaceCount, kSurfaceRows};

void StartIn(CSetBase& set)
{
    for (CObjectBase* member : set)
    {
        if (auto* reference = dynamic_cast<CTerrainSurfaceReference*>(member))
        {
            if (reference->IsGhostObject())
            {
                reference->Start();
                reference->RecordSurface();
            }
        }
        else if (auto* inner = dynamic_cast<CSetBase*>(member))
            StartIn(*inner);
    }
}

void StartSurfaceReferencerFunction(CObjectBase*, RHXi32, const char**)
{
    StartSurfaceReferencer();
}

CConsoleFunctionDecl gStartSurfaceDecl(nullptr, "StartSurfaceReferencer", StartSurfaceReferencerFunction,
                                       "StartSurfaceReferencer()", 1, 1);
} // namespace

const char* TerrainSurfaceTable::Name(RHXi32 surface)
{
    return surface >= 0 && surface < kSurfaceCount ? kSurfaceNames[surface] : "";
}

void TerrainSurfaceTable::Clear()
{
    for (Entry& entry : sEntries)
        entry = Entry{};
}

CTerrainSurfaceReference::CTerrainSurfaceReference()
{
    SetTypeMaskBits(kReferenceTypeBits);
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
}

void CTerrainSurfaceReference::InitPersistFields()
{
    using R = CTerrainSurfaceReference;
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("ShowPlacementArea", TypeBool, OBJECT_FIELD_OFFSET(R, m_showPlacementArea));
    CClassBase::AddField("PlacementAreaHeight", TypeS32, OBJECT_FIELD_OFFSET(R, m_placementAreaHeight));
    CClassBase::AddField("PlacementColour", TypeColorF, OBJECT_FIELD_OFFSET(R, m_placementColour));
    CClassBase::AddField("SurfaceType", TypeEnum, OBJECT_FIELD_OFFSET(R, m_surfaceType), 1, &kSurfaceTable);
}

bool CTerrainSurfaceReference::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    if (CSetBase* group = GetRootSet(RootSet::TerrainSurfaceGroup))
        group->AddObject(this);
    SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    AddToContainerAndScene();
    if (!IsGhostObject())
        RecordSurface();
    return true;
}

void CTerrainSurfaceReference::OnRemove()
{
    if (CSetBase* group = GetRootSet(RootSet::TerrainSurfaceGroup))
        group->RemoveObject(this);
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void CTerrainSurfaceReference::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    SetMaskBits(kReferenceMask);
}

RHXu32 CTerrainSurfaceReference::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                            RHXu32& remaining2)
{
    const RHXu32 left = CRenderableObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kReferenceMask) != 0))
    {
        s->WriteTransform(GetTransform());
        s->WriteInt(static_cast<RHXu32>(m_surfaceType), 32);
        s->WriteFlag(m_showPlacementArea);
        s->WriteInt(static_cast<RHXu32>(m_placementAreaHeight), 32);
        const CColorI c = m_placementColour.toColorI();
        for (RHXu8 v : {c.r, c.g, c.b, c.a})
            s->WriteInt(v, 8);
    }
    return left;
}

void CTerrainSurfaceReference::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    if (!s->ReadFlag())
        return;
    CMatrixF transform;
    s->ReadTransform(transform);
    const RHXi32 surface = static_cast<RHXi32>(s->ReadInt(32));
    const bool show = s->ReadFlag();
    const RHXi32 height = static_cast<RHXi32>(s->ReadInt(32));
    RHXf32 colour[4];
    for (RHXf32& c : colour)
        c = static_cast<RHXf32>(s->ReadInt(8)) / 255.0f;
    if (s->GetError())
        return;
    m_surfaceType = surface;
    m_showPlacementArea = show;
    m_placementAreaHeight = height;
    m_placementColour = {colour[0], colour[1], colour[2], colour[3]};
    ApplyTransform(transform);
    if (m_started)
        RecordSurface();
}

bool CTerrainSurfaceReference::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (EnterTraversal(state, stateKey) && state && state->IsObjectRendered(this))
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        state->InsertRenderImage(image);
    }
    return false;
}

void CTerrainSurfaceReference::RecordSurface()
{
    // A kind outside the table (from a peer) has no entry to sample into.
    if (m_surfaceType < 0 || m_surfaceType >= TerrainSurfaceTable::kSurfaceCount)
        return;
    TerrainSurfaceTable::Entry& entry = TerrainSurfaceTable::Get(m_surfaceType);
    auto buffer = std::make_shared<TerrainSurfaceTable::Weights>();
    buffer->fill(0);
    entry.weights = buffer;
    if (SampleTerrain(kSampleDepth, GetWorldPosition(), buffer->data()))
        entry.recorded = 1;
}

bool CTerrainSurfaceReference::SampleTerrain(RHXf32 depth, const CPoint3F& position, RHXu8* buffer)
{
    CObjectDB& db = IsGhostObject() ? gClientObjectDB : gServerObjectDB;
    CRayInfo hit;
    if (!db.CastRay(position, position - CPoint3F{0.0f, 0.0f, depth}, TypeMasks::TerrainObject, &hit))
        return false;
    const auto* terrain = dynamic_cast<const CTerrainObject*>(hit.object);
    if (!terrain)
        return false;
    const RHXf32 s = static_cast<RHXf32>(terrain->GetSquareSize());
    const CPoint3F origin = terrain->GetWorldPosition();
    const RHXf32 fx = (position.x - origin.x + s * 0.5f) / s;
    const RHXf32 fy = (position.y - origin.y + s * 0.5f) / s;
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f)
        return false;
    // Squares wrap at 256, as the terrain repeats.
    const RHXi32 x = static_cast<RHXi32>(static_cast<RHXi64>(fx) & 255);
    const RHXi32 y = static_cast<RHXi32>(static_cast<RHXi64>(fy) & 255);
    terrain->GetMaterialWeights(x, y, buffer);
    return true;
}

void StartSurfaceReferencer()
{
    CSetBase* group = GetRootSet(RootSet::TerrainSurfaceGroup);
    if (!group)
    {
        Con::warn("CTerrainSurfaceReference - Cannot locate the 'TerrainSurfaceGroup', this is bad!");
        return;
    }
    StartIn(*group);
    Con::printf("CTerrainSurfaceReference - Client Surface Reference Startup is complete.");
}
