// Grass objects: their fields, ghost update, placement on the ground and quadtree.
#include "Graphics/Landscape/GrassObject.h"

#include <algorithm>
#include <cmath>

#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CGrassObject> CGrassObject::sClassRecord("CGrassObject", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
constexpr RHXu32 kGrassTypeBits = TypeMasks::StaticRenderedObject | TypeMasks::StaticTSObject | TypeMasks::StaticObject;
constexpr RHXf32 kHalfDegree = 0.008726646f;
constexpr RHXf32 kTwoPi = 6.2831855f;

struct PhaseTables
{
    RHXf32 cosines[GrassPhase::kEntries];
    RHXf32 sines[GrassPhase::kEntries];
    PhaseTables()
    {
        for (RHXi32 i = 0; i < GrassPhase::kEntries; ++i)
        {
            cosines[i] = std::cos(static_cast<RHXf32>(i) * kHalfDegree);
            sines[i] = std::sin(static_cast<RHXf32>(i) * kHalfDegree);
        }
    }
};

const PhaseTables& Tables()
{
    static const PhaseTables tables;
    return tables;
}

// The client database of a ghost, or the object's own.
class CContainerGround : public IGrassGround
{
  public:
    explicit CContainerGround(CObjectDB* db) : m_db(db) {}
    bool CastRay(const CPoint3F& start, const CPoint3F& end, RHXu32 mask, CRayInfo* info) override
    {
        return m_db && m_db->CastRay(start, end, mask, info);
    }

  private:
    CObjectDB* m_db;
};

bool Overlap(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}

void Grow(CBox3F& box, const CPoint3F& p)
{
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

// Whether a hit may carry grass; a water hit without "AllowWaterSurface" looks for the bottom.
bool AcceptHit(const GrassSettings& g, IGrassGround& ground, const CPoint3F& start, const CPoint3F& end,
               CRayInfo& hit)
{
    const RHXu32 type = hit.object ? hit.object->GetTypeMask() : 0;
    if ((type & TypeMasks::TerrainObject) && !g.allowOnTerrain)
        return false;
    if ((type & TypeMasks::InteriorObject) && !g.allowOnInteriors)
        return false;
    if ((type & TypeMasks::StaticTSObject) && !g.allowOnStatics)
        return false;
    if (type & TypeMasks::WaterObject)
    {
        if (!g.allowOnWater)
            return false;
        if (!g.allowWaterSurface)
        {
            CRayInfo bottom;
            if (!ground.CastRay(start, end, CGrassObject::kBottomMask, &bottom))
                return false;
            hit.point = bottom.point;
            hit.normal = bottom.normal;
        }
    }
    return true;
}

void StartGrassReplicationFunction(CObjectBase*, RHXi32, const char**)
{
    StartGrassReplication();
}

CConsoleFunctionDecl gStartGrassDecl(nullptr, "StartGrassReplication", StartGrassReplicationFunction,
                                     "StartGrassReplication()", 1, 1);

void ReplicateIn(CSetBase& set)
{
    for (CObjectBase* member : set)
    {
        if (auto* grass = dynamic_cast<CGrassObject*>(member))
        {
            grass->RequestReplication();
            grass->ReplicateGrass();
        }
        else if (auto* inner = dynamic_cast<CSetBase*>(member))
            ReplicateIn(*inner);
    }
}
} // namespace

namespace GrassPhase
{
RHXf32 StepFor(RHXf32 period)
{
    const RHXf32 step = 719.0f / period;
    return std::isfinite(step) ? step : 0.0f;
}

RHXf32 Advance(RHXf32 phase, RHXf32 step, RHXf32 dt)
{
    RHXf32 next = phase + step * dt;
    if (!std::isfinite(next))
        return 0.0f;
    if (next >= 1440.0f)
        return 0.0f;
    if (next >= 720.0f)
        return next - 720.0f;
    if (next < 0.0f)
    {
        next = std::fmod(next, 720.0f) + 720.0f;
        if (next >= 720.0f)
            next = 0.0f;
    }
    return next;
}

RHXi32 Index(RHXf32 phase)
{
    if (!std::isfinite(phase))
        return 0;
    const RHXf32 wrapped = std::fmod(phase, 720.0f);
    RHXi32 i = static_cast<RHXi32>(wrapped < 0.0f ? wrapped + 720.0f : wrapped);
    return std::clamp(i, 0, kEntries - 1);
}

RHXf32 Cos(RHXf32 phase)
{
    return Tables().cosines[Index(phase)];
}

RHXf32 Sin(RHXf32 phase)
{
    return Tables().sines[Index(phase)];
}
} // namespace GrassPhase

CBox3F GrassQuadrantBox(const CBox3F& box, RHXu32 quadrant)
{
    const CPoint3F mid = box.Centre();
    CBox3F out = box;
    if (quadrant == 0 || quadrant == 2)
        out.max.x = mid.x;
    else
        out.min.x = mid.x;
    if (quadrant == 0 || quadrant == 1)
        out.min.y = mid.y;
    else
        out.max.y = mid.y;
    return out;
}

void CollectOverlappingItems(const std::vector<GrassItem*>& items, const CBox3F& box, std::vector<GrassItem*>& out)
{
    for (GrassItem* item : items)
        if (Overlap(item->box, box))
            out.push_back(item);
}

CGrassObject::CGrassObject()
{
    SetTypeMaskBits(kGrassTypeBits);
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    m_settings.grassFile = gStringTable ? gStringTable->Intern("") : "";
    SetFadeScales();
}

CGrassObject::~CGrassObject()
{
    DestroyGrass();
    m_texture.release();
}

void CGrassObject::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
#define GRASS_FIELD(name, type, member) \
    CClassBase::AddField(name, type, OBJECT_FIELD_OFFSET(CGrassObject, m_settings) + offsetof(GrassSettings, member))
    GRASS_FIELD("UseDebugInfo", TypeBool, useDebugInfo);
    GRASS_FIELD("DebugBoxHeight", TypeF32, debugBoxHeight);
    GRASS_FIELD("Seed", TypeS32, seed);
    GRASS_FIELD("GrassFile", TypeFilename, grassFile);
    GRASS_FIELD("GrassCount", TypeS32, grassCount);
    GRASS_FIELD("GrassRetries", TypeS32, grassRetries);
    GRASS_FIELD("InnerRadiusX", TypeS32, innerRadiusX);
    GRASS_FIELD("InnerRadiusY", TypeS32, innerRadiusY);
    GRASS_FIELD("OuterRadiusX", TypeS32, outerRadiusX);
    GRASS_FIELD("OuterRadiusY", TypeS32, outerRadiusY);
    GRASS_FIELD("MinWidth", TypeF32, minWidth);
    GRASS_FIELD("MaxWidth", TypeF32, maxWidth);
    GRASS_FIELD("MinHeight", TypeF32, minHeight);
    GRASS_FIELD("MaxHeight", TypeF32, maxHeight);
    GRASS_FIELD("FixAspectRatio", TypeBool, fixAspectRatio);
    GRASS_FIELD("FixSizeToMax", TypeBool, fixSizeToMax);
    GRASS_FIELD("OffsetZ", TypeF32, offsetZ);
    GRASS_FIELD("RandomFlip", TypeBool, randomFlip);
    GRASS_FIELD("UseCulling", TypeBool, useCulling);
    GRASS_FIELD("CullResolution", TypeS32, cullResolution);
    GRASS_FIELD("ViewDistance", TypeF32, viewDistance);
    GRASS_FIELD("ViewClosest", TypeF32, viewClosest);
    GRASS_FIELD("FadeInRegion", TypeF32, fadeInRegion);
    GRASS_FIELD("FadeOutRegion", TypeF32, fadeOutRegion);
    GRASS_FIELD("AlphaCutoff", TypeF32, alphaCutoff);
    GRASS_FIELD("GroundAlpha", TypeF32, groundAlpha);
    GRASS_FIELD("SwayOn", TypeBool, swayOn);
    GRASS_FIELD("SwaySync", TypeBool, swaySync);
    GRASS_FIELD("SwayMagSide", TypeF32, swayMagSide);
    GRASS_FIELD("SwayMagFront", TypeF32, swayMagFront);
    GRASS_FIELD("MinSwayTime", TypeF32, minSwayTime);
    GRASS_FIELD("MaxSwayTime", TypeF32, maxSwayTime);
    GRASS_FIELD("LightOn", TypeBool, lightOn);
    GRASS_FIELD("LightSync", TypeBool, lightSync);
    GRASS_FIELD("MinLuminance", TypeF32, minLuminance);
    GRASS_FIELD("MaxLuminance", TypeF32, maxLuminance);
    GRASS_FIELD("LightTime", TypeF32, lightTime);
    GRASS_FIELD("AllowOnTerrain", TypeBool, allowOnTerrain);
    GRASS_FIELD("AllowOnInteriors", TypeBool, allowOnInteriors);
    GRASS_FIELD("AllowOnStatics", TypeBool, allowOnStatics);
    GRASS_FIELD("AllowOnWater", TypeBool, allowOnWater);
    GRASS_FIELD("AllowWaterSurface", TypeBool, allowWaterSurface);
    GRASS_FIELD("AllowedTerrainSlope", TypeS32, allowedTerrainSlope);
    GRASS_FIELD("HideGrass", TypeBool, hideGrass);
    GRASS_FIELD("ShowPlacementArea", TypeBool, showPlacementArea);
    GRASS_FIELD("PlacementAreaHeight", TypeS32, placementAreaHeight);
    GRASS_FIELD("PlacementColour", TypeColorF, placementColour);
#undef GRASS_FIELD
}

void CGrassObject::SetFadeScales()
{
    m_fadeInScale = 1.0f / m_settings.fadeInRegion;
    m_fadeOutScale = 1.0f / m_settings.fadeOutRegion;
}

void CGrassObject::LoadTexture()
{
    m_texture.release();
    const char* name = m_settings.grassFile;
    if (!name || !name[0])
        return;
    if (!IsRelativeResourcePath(name))
    {
        Con::error("CGrassObject: refused the texture path %s.", name);
        return;
    }
    m_texture.set(name, kTextureType, false);
}

bool CGrassObject::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    if (CSetBase* group = GetRootSet(RootSet::GrassGroup))
        group->AddObject(this);
    SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    AddToContainerAndScene();
    m_added = true;
    m_culler.SetDebugBoxHeight(m_settings.debugBoxHeight);
    // A listed object is made with its settings in place and loads its texture as a ghost does.
    LoadTexture();
    return true;
}

void CGrassObject::OnRemove()
{
    if (CSetBase* group = GetRootSet(RootSet::GrassGroup))
        group->RemoveObject(this);
    RemoveFromContainerAndScene();
    m_added = false;
    if (IsGhostObject())
    {
        DestroyGrass();
        m_texture.release();
    }
    CRenderableObject::OnRemove();
}

void CGrassObject::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    SetMaskBits(kGrassMask);
}

RHXu32 CGrassObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                RHXu32& remaining2)
{
    const RHXu32 left = CRenderableObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (!s->WriteFlag((mask & kGrassMask) != 0))
        return left;
    const GrassSettings& g = m_settings;
    auto i32 = [s](RHXi32 v) { s->WriteInt(static_cast<RHXu32>(v), 32); };
    auto f32 = [s](RHXf32 v) { s->WriteRawFloat(v); };
    auto u8 = [s](bool v) { s->WriteInt(v ? 1u : 0u, 8); };
    s->WriteTransform(GetTransform());
    s->WriteFlag(g.useDebugInfo);
    f32(g.debugBoxHeight);
    i32(g.seed);
    i32(g.grassCount);
    i32(g.grassRetries);
    s->WriteString(g.grassFile ? g.grassFile : "", 255);
    for (RHXi32 v : {g.innerRadiusX, g.innerRadiusY, g.outerRadiusX, g.outerRadiusY})
        i32(v);
    for (RHXf32 v : {g.minWidth, g.maxWidth, g.minHeight, g.maxHeight})
        f32(v);
    u8(g.fixAspectRatio);
    u8(g.fixSizeToMax);
    f32(g.offsetZ);
    u8(g.randomFlip);
    u8(g.useCulling);
    i32(g.cullResolution);
    for (RHXf32 v : {g.viewDistance, g.viewClosest, g.fadeInRegion, g.fadeOutRegion, g.alphaCutoff, g.groundAlpha})
        f32(v);
    s->WriteFlag(g.swayOn);
    s->WriteFlag(g.swaySync);
    for (RHXf32 v : {g.swayMagSide, g.swayMagFront, g.minSwayTime, g.maxSwayTime})
        f32(v);
    s->WriteFlag(g.lightOn);
    s->WriteFlag(g.lightSync);
    for (RHXf32 v : {g.minLuminance, g.maxLuminance, g.lightTime})
        f32(v);
    for (bool v : {g.allowOnTerrain, g.allowOnInteriors, g.allowOnStatics, g.allowOnWater, g.allowWaterSurface})
        s->WriteFlag(v);
    i32(g.allowedTerrainSlope);
    s->WriteFlag(g.hideGrass);
    s->WriteFlag(g.showPlacementArea);
    i32(g.placementAreaHeight);
    const CColorI c = g.placementColour.toColorI();
    for (RHXu8 v : {c.r, c.g, c.b, c.a})
        s->WriteInt(v, 8);
    return left;
}

void CGrassObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    if (!s->ReadFlag())
        return;
    GrassSettings g = m_settings;
    auto i32 = [s]() { return static_cast<RHXi32>(s->ReadInt(32)); };
    auto f32 = [s]() { return s->ReadRawFloat(); };
    auto u8 = [s]() { return s->ReadInt(8) != 0; };
    CMatrixF transform;
    s->ReadTransform(transform);
    g.useDebugInfo = s->ReadFlag();
    g.debugBoxHeight = f32();
    g.seed = i32();
    g.grassCount = i32();
    g.grassRetries = i32();
    char name[CPacketStream::kStringBufferBytes] = {};
    s->ReadString(name);
    for (RHXi32* v : {&g.innerRadiusX, &g.innerRadiusY, &g.outerRadiusX, &g.outerRadiusY})
        *v = i32();
    for (RHXf32* v : {&g.minWidth, &g.maxWidth, &g.minHeight, &g.maxHeight})
        *v = f32();
    g.fixAspectRatio = u8();
    g.fixSizeToMax = u8();
    g.offsetZ = f32();
    g.randomFlip = u8();
    g.useCulling = u8();
    g.cullResolution = i32();
    for (RHXf32* v : {&g.viewDistance, &g.viewClosest, &g.fadeInRegion, &g.fadeOutRegion, &g.alphaCutoff,
                      &g.groundAlpha})
        *v = f32();
    g.swayOn = s->ReadFlag();
    g.swaySync = s->ReadFlag();
    for (RHXf32* v : {&g.swayMagSide, &g.swayMagFront, &g.minSwayTime, &g.maxSwayTime})
        *v = f32();
    g.lightOn = s->ReadFlag();
    g.lightSync = s->ReadFlag();
    for (RHXf32* v : {&g.minLuminance, &g.maxLuminance, &g.lightTime})
        *v = f32();
    for (bool* v : {&g.allowOnTerrain, &g.allowOnInteriors, &g.allowOnStatics, &g.allowOnWater, &g.allowWaterSurface})
        *v = s->ReadFlag();
    g.allowedTerrainSlope = i32();
    g.hideGrass = s->ReadFlag();
    g.showPlacementArea = s->ReadFlag();
    g.placementAreaHeight = i32();
    RHXf32 colour[4];
    for (RHXf32& c : colour)
        c = static_cast<RHXf32>(s->ReadInt(8)) / 255.0f;
    if (s->GetError())
        return;
    g.placementColour = {colour[0], colour[1], colour[2], colour[3]};
    // The texture name comes from the peer: only a relative resource path is loaded.
    g.grassFile = gStringTable->Intern(name[0] && IsRelativeResourcePath(name) ? name : "");
    m_settings = g;
    SetFadeScales();
    ApplyTransform(transform);
    LoadTexture();
    m_culler.SetDebugBoxHeight(m_settings.debugBoxHeight);
    if (m_replicationRequested)
        ReplicateGrass();
}

void CGrassObject::DestroyGrass()
{
    m_nodes.clear();
    m_items.clear();
    m_allItems.clear();
    m_levels = 0;
    m_potentialNodes = 0;
    m_placedObjects = 0;
    m_leafEntries = 0;
    m_treeEntries = 0;
    m_treeDropped = false;
}

void CGrassObject::ReplicateGrass()
{
    CContainerGround ground(GetContainer() ? GetContainer() : &gClientObjectDB);
    ReplicateGrass(ground);
}

void CGrassObject::ReplicateGrass(IGrassGround& ground, RHXu64 attemptBudget)
{
    const GrassSettings& g = m_settings;
    if (!g.grassFile || !g.grassFile[0])
        return;
    if (!g.allowOnTerrain && !g.allowOnInteriors && !g.allowOnStatics && !g.allowOnWater)
    {
        Con::warn("CGrassObject - Could not place Grass, All alloweds are off!");
        return;
    }
    if (!m_items.empty() || !m_nodes.empty())
        DestroyGrass();
    if (!g.useCulling)
        Con::printf("CGrassObject - Culling has been disabled!");

    const RHXf64 size = 2.0 * static_cast<RHXf64>(std::max(g.outerRadiusX, g.outerRadiusY));
    if (static_cast<RHXf64>(g.cullResolution) > size / 2.0 || g.cullResolution < 2)
    {
        Con::warn("CGrassObject - Could create Grass, invalid Culling Resolution!");
        Con::warn("CGrassObject - Culling Resolution *must* be >=8 or <= %0.2f!", size / 2.0);
        return;
    }
    const RHXu32 start = GetRealTimeMs();
    m_levels = static_cast<RHXi32>(std::ceil(std::log2(size / static_cast<RHXf64>(g.cullResolution))));
    m_potentialNodes = 0;
    for (RHXi32 i = 0; i <= m_levels; ++i)
    {
        const RHXu64 level = i < 32 ? RHXu64(1) << (2 * i) : ~RHXu64(0);
        m_potentialNodes = m_potentialNodes > ~RHXu64(0) - level ? ~RHXu64(0) : m_potentialNodes + level;
    }

    m_random.SetSeed(g.seed);
    (void)Tables();

    RHXi32 count = g.grassCount;
    if (count > kMaxItems)
    {
        Con::warn("CGrassObject - GrassCount %d is more than %d: only %d items are placed.", count, kMaxItems,
                  kMaxItems);
        count = kMaxItems;
    }
    // At least one attempt per item: a count of 0 would never stop.
    const RHXi32 retries = std::max(g.grassRetries, 1);
    const RHXf32 minNormalZ = std::sin((90.0f - static_cast<RHXf32>(g.allowedTerrainSlope)) * 0.017453292f);
    CBox3F objectBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const CPoint3F position = GetWorldPosition();
    RHXu64 attempts = 0;
    m_items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (RHXi32 n = 0; n < count; ++n)
    {
        bool placed = false;
        CRayInfo hit;
        for (RHXi32 attempt = 0; attempt < retries && attempts < attemptBudget; ++attempt)
        {
            ++attempts;
            const RHXf32 rx = static_cast<RHXf32>(g.innerRadiusX) +
                              m_random.RandF() * static_cast<RHXf32>(RHXi64(g.outerRadiusX) - g.innerRadiusX);
            const RHXf32 ry = static_cast<RHXf32>(g.innerRadiusY) +
                              m_random.RandF() * static_cast<RHXf32>(RHXi64(g.outerRadiusY) - g.innerRadiusY);
            const RHXf32 angle = m_random.RandF() * kTwoPi;
            const CPoint3F candidate = GetRenderTransform().MulP({std::cos(angle) * rx, std::sin(angle) * ry, 0.0f});
            const CPoint3F from{candidate.x, candidate.y, 2000.0f};
            const CPoint3F to{candidate.x, candidate.y, -2000.0f};
            hit = CRayInfo{};
            if (!ground.CastRay(from, to, kPlacementMask, &hit))
                continue;
            if (!AcceptHit(g, ground, from, to, hit))
                continue;
            if (hit.normal.z >= minNormalZ)
            {
                placed = true;
                break;
            }
        }
        if (!placed)
        {
            if (attempts >= attemptBudget)
            {
                // This item and the ones after it are not placed.
                Con::warn("CGrassObject - Placement gave up after %llu attempts; %d items are not placed.",
                          static_cast<unsigned long long>(attempts), count - n);
                break;
            }
            Con::warn("CGrassObject - Could not find satisfactory position for Grass!");
            continue;
        }
        GrassItem item;
        item.transform.Identity();
        const CPoint3F base = hit.point + CPoint3F{0.0f, 0.0f, g.offsetZ};
        item.transform.SetColumn(3, base);
        Grow(objectBox, base - position);
        if (g.fixSizeToMax)
        {
            item.height = g.maxHeight;
            item.width = g.fixAspectRatio ? g.maxHeight : g.maxWidth;
        }
        else
        {
            item.height = g.minHeight + m_random.RandF() * (g.maxHeight - g.minHeight);
            item.width = g.fixAspectRatio ? item.height : g.minWidth + m_random.RandF() * (g.maxWidth - g.minWidth);
        }
        item.flipped = g.randomFlip && m_random.RandF() * 1000.0f >= 500.0f;
        const RHXf32 side = item.width * 0.5f + (g.swayOn ? g.swayMagSide : 0.0f);
        const RHXf32 front = 0.5f + (g.swayOn ? g.swayMagFront : 0.0f);
        item.box = {{base.x - side, base.y - front, base.z}, {base.x + side, base.y + front, base.z + item.height}};
        m_items.push_back(item);
    }

    if (g.lightOn)
        for (GrassItem& item : m_items)
        {
            if (g.lightSync)
            {
                m_lightPhase = 0.0f;
                m_lightStep = GrassPhase::StepFor(g.lightTime);
            }
            else
            {
                item.lightPhase = m_random.RandF() * 719.0f;
                item.lightStep = GrassPhase::StepFor(g.lightTime);
            }
        }
    if (g.swayOn)
        for (GrassItem& item : m_items)
        {
            const auto period = [&] { return g.minSwayTime + m_random.RandF() * (g.maxSwayTime - g.minSwayTime); };
            if (g.swaySync)
            {
                m_swayPhase = 0.0f;
                m_swayStep = GrassPhase::StepFor(period());
            }
            else
            {
                item.swayPhase = m_random.RandF() * 719.0f;
                item.swayStep = GrassPhase::StepFor(period());
            }
        }

    SetObjectBox(objectBox);
    ApplyTransform(GetTransform());

    m_allItems.clear();
    for (GrassItem& item : m_items)
        m_allItems.push_back(&item);
    auto root = std::make_unique<GrassQuadNode>();
    root->level = m_levels;
    root->box = GetWorldBox();
    GrassQuadNode* rootNode = root.get();
    m_nodes.push_back(std::move(root));
    for (RHXu32 q = 0; q < 4 && !m_treeDropped; ++q)
        BuildQuadNode(*rootNode, m_allItems, q);
    if (m_treeDropped)
    {
        Con::warn("CGrassObject - The culling tree would need more than %llu nodes, %llu leaf entries or %llu "
                  "entries in all; the grass is drawn without culling.",
                  static_cast<unsigned long long>(kMaxNodes), static_cast<unsigned long long>(kMaxLeafEntries),
                  static_cast<unsigned long long>(kMaxTreeEntries));
        m_nodes.clear();
        m_placedObjects = 0;
        m_leafEntries = 0;
        m_treeEntries = 0;
    }

    const RHXu64 used = m_nodes.empty() ? 0 : m_nodes.size() - 1;
    Con::printf("CGrassObject - Lev: %d  PotNodes: %llu  Used: %llu  Objs: %llu  Time: %0.4fs.", m_levels,
                static_cast<unsigned long long>(m_potentialNodes), static_cast<unsigned long long>(used),
                static_cast<unsigned long long>(m_placedObjects),
                static_cast<RHXf64>(GetRealTimeMs() - start) * 0.001);
    Con::printf("CGrassObject - Approx. %0.2fMb allocated.",
                (static_cast<RHXf64>(used) * 56.0 + static_cast<RHXf64>(m_items.size()) * 140.0) / 1048576.0);
    m_lastRenderTime = GetGameTimeMs();
}

void CGrassObject::BuildQuadNode(GrassQuadNode& parent, const std::vector<GrassItem*>& items, RHXu32 quadrant)
{
    if (m_treeDropped)
        return;
    const CBox3F box = GrassQuadrantBox(parent.box, quadrant);
    std::vector<GrassItem*> list;
    CollectOverlappingItems(items, box, list);
    if (list.empty())
        return;
    if (m_nodes.size() >= kMaxNodes || m_treeEntries + list.size() > kMaxTreeEntries ||
        (parent.level - 1 <= 0 && m_leafEntries + list.size() > kMaxLeafEntries))
    {
        m_treeDropped = true;
        return;
    }
    m_treeEntries += list.size();
    auto node = std::make_unique<GrassQuadNode>();
    node->level = parent.level - 1;
    node->box = box;
    GrassQuadNode* raw = node.get();
    m_nodes.push_back(std::move(node));
    parent.children[quadrant] = raw;
    if (raw->level > 0)
    {
        for (RHXu32 q = 0; q < 4 && !m_treeDropped; ++q)
            BuildQuadNode(*raw, list, q);
    }
    else
    {
        m_placedObjects += list.size();
        m_leafEntries += list.size();
        raw->items = std::move(list);
    }
}

void StartGrassReplication()
{
    CSetBase* group = GetRootSet(RootSet::GrassGroup);
    if (!group)
    {
        Con::warn("CGrassObject - Cannot locate the 'GrassGroup', this is bad!");
        return;
    }
    ReplicateIn(*group);
    Con::printf("CGrassObject - Client Grass Replication Startup is complete.");
}
