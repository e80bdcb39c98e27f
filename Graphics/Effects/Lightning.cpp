// Lightning: the datablock's textures, the storm's fields and ghost update, the server's strike
// timing and target choice, the strikes made from events, their bolts' paths and branches, and
// their fading.
#include "Graphics/Effects/Lightning.h"

#include <cmath>
#include <cstdio>

#include "Common/StringTable.h"
#include "GamePlay/Events/LightningStrikeEvent.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Math/RandomGen.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CLightningData> CLightningData::sClassRecord("CLightningData", kClassIdGroupDataBlock, kClassGroupDefault,
                                                    kEventDirectionAny);
CClass<CLightningObject> CLightningObject::sClassRecord("CLightningObject", kClassIdGroupObject, kClassGroupDefault,
                                                        kEventDirectionAny);

namespace
{
constexpr RHXf32 kDegrees = 0.017453292f;
constexpr RHXf32 kTwoPi = 6.2831853f;

RHXf32 RandF()
{
    return GetGlobalRandomGen().RandF();
}

CPoint3F Unit(CPoint3F p)
{
    p.NormalizeUnit();
    return p;
}

// A direction tilted from d (unit) by an angle between lo and hi degrees, turned any way about it.
CPoint3F Tilted(const CPoint3F& d, RHXf32 lo, RHXf32 hi)
{
    const CPoint3F helper = std::fabs(d.z) < 0.9f ? CPoint3F{0.0f, 0.0f, 1.0f} : CPoint3F{1.0f, 0.0f, 0.0f};
    const CPoint3F u = Unit(CPoint3F::Cross(d, helper));
    const CPoint3F v = CPoint3F::Cross(d, u);
    const RHXf32 theta = (lo + RandF() * (hi - lo)) * kDegrees;
    const RHXf32 phi = RandF() * kTwoPi;
    return Unit(d * std::cos(theta) + (u * std::cos(phi) + v * std::sin(phi)) * std::sin(theta));
}

CPoint3F BoxCentre(const CRenderableObject* object)
{
    const CBox3F& b = object->GetWorldBox();
    return (b.min + b.max) * 0.5f;
}

// A strike arriving from the network: made when the ghost is a lightning object, else ignored.
void HandleStrike(CNetObject* lightning, CRenderableObject* target, RHXf32 x, RHXf32 y)
{
    if (auto* storm = dynamic_cast<CLightningObject*>(lightning))
        storm->CreateStrike(x, y, target);
}

struct RegisterLightningHandler
{
    RegisterLightningHandler() { SetLightningStrikeHandler(&HandleStrike); }
} gRegisterLightningHandler;

// ---- script methods ----
void WarningFlashesMethod(CObjectBase* object, RHXi32, const char**)
{
    if (auto* self = dynamic_cast<CLightningObject*>(object))
        self->WarningFlashes();
}

void StrikeRandomPointMethod(CObjectBase* object, RHXi32, const char**)
{
    if (auto* self = dynamic_cast<CLightningObject*>(object))
        self->StrikeRandomPoint();
}

void StrikeObjectMethod(CObjectBase* object, RHXi32, const char** argv)
{
    auto* self = dynamic_cast<CLightningObject*>(object);
    if (!self || self->IsGhostObject())
        return;
    // The object is looked up and nothing further is done with it.
    (void)dynamic_cast<CRenderableObject*>(LookupObject(argv[2]));
}

constexpr const char* kClass = "CLightningObject";
CConsoleFunctionDecl gWarningDecl(kClass, "warningFlashes", WarningFlashesMethod,
                                  "[LightningObject].warningFlashes()", 2, 2);
CConsoleFunctionDecl gStrikeRandomDecl(kClass, "strikeRandomPoint", StrikeRandomPointMethod,
                                       "[LightningObject].strikeRandomPoint()", 2, 2);
CConsoleFunctionDecl gStrikeObjectDecl(kClass, "strikeObject", StrikeObjectMethod,
                                       "[LightningObject].strikeObject(id)", 3, 3);
} // namespace

// ---- CLightningData ----

void CLightningData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    CClassBase::AddField("strikeTextures", TypeString, OBJECT_FIELD_OFFSET(CLightningData, strikeTextureNames),
                         kTextureCount);
}

bool CLightningData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CTimeCriticalObjectData::PreLoad(isServer, errorText, errorTextSize))
        return false;
    if (!isServer)
        for (RHXu32 i = 0; i < kTextureCount; ++i)
        {
            strikeTextures[i].release();
            if (strikeTextureNames[i] && *strikeTextureNames[i])
                strikeTextures[i].set(strikeTextureNames[i], TextureWorld, false);
        }
    return true;
}

void CLightningData::Pack(CPacketStream& s)
{
    CTimeCriticalObjectData::Pack(s);
    for (const char* name : strikeTextureNames)
        s.WriteString(name ? name : "", kNameLength);
}

void CLightningData::Unpack(CPacketStream& s)
{
    CTimeCriticalObjectData::Unpack(s);
    for (const char*& name : strikeTextureNames)
    {
        char text[256] = {};
        s.ReadString(text);
        name = gStringTable ? gStringTable->Intern(text) : "";
    }
}

// ---- paths ----

void LightningBoltPath::Generate(const CPoint3F& from, const CPoint3F& to, RHXu32 n, RHXf32 angle)
{
    start = from;
    end = to;
    nodeCount = n < 2 ? 2 : n;
    maxAngle = angle;
    nodes.assign(nodeCount, LightningNode{});
    const RHXf32 step = (to - from).Len() / static_cast<RHXf32>(nodeCount - 1);
    const RHXf32 longest = step / std::cos(angle * kDegrees);
    nodes[0].point = from;
    nodes[0].direction = Unit(to - from);
    for (RHXu32 i = 1; i + 1 < nodeCount; ++i)
    {
        const CPoint3F d = Tilted(nodes[i - 1].direction, 0.0f, angle);
        const RHXf32 length = step + RandF() * (longest - step);
        nodes[i].point = nodes[i - 1].point + d * length;
        nodes[i].direction = Unit(to - nodes[i].point);
    }
    nodes[nodeCount - 1].point = to;
    nodes[nodeCount - 1].direction = nodes[nodeCount - 2].direction;
}

void LightningBolt::GeneratePath()
{
    mainPath.Generate(start, end, mainNodes > kMaxMainNodes ? kMaxMainNodes : mainNodes, maxAngle);
}

void LightningBolt::GenerateSegments()
{
    subPaths.clear();
    for (std::size_t i = 0; i + 1 < mainPath.nodes.size(); ++i)
    {
        LightningBoltPath path;
        path.Generate(mainPath.nodes[i].point, mainPath.nodes[i + 1].point, subNodes, subAngle);
        subPaths.push_back(std::move(path));
    }
}

void LightningBolt::AddBranches()
{
    for (std::size_t i = 0; i + 1 < mainPath.nodes.size(); ++i)
    {
        if (RandF() > 0.3f)
            continue;
        const CPoint3F span = mainPath.nodes[i + 1].point - mainPath.nodes[i].point;
        const CPoint3F d = Tilted(Unit(span), 20.0f, 40.0f);
        const RHXf32 length = (RandF() + 0.5f) * span.Len();
        CreateBranch(mainPath.nodes[i].point, mainPath.nodes[i].point + d * length, 4, width * 0.3f);
    }
}

void LightningBolt::CreateBranch(const CPoint3F& from, const CPoint3F& to, RHXi32 depth, RHXf32 branchWidth)
{
    if (depth <= 0 || RandF() > 0.7f)
        return;
    auto branch = std::make_unique<LightningBolt>();
    branch->start = from;
    branch->end = to;
    branch->width = branchWidth < 0.75f ? 0.75f : branchWidth;
    branch->mainNodes = 3;
    branch->maxAngle = 30.0f;
    branch->subNodes = 3;
    branch->subAngle = 10.0f;
    branch->visible = true;
    branch->GeneratePath();
    branch->GenerateSegments();
    const CPoint3F direction = Unit(to - from);
    const RHXf32 length = (to - from).Len();
    LightningBolt* made = branch.get();
    branches.push_back(std::move(branch));
    for (int i = 0; i < 2; ++i)
    {
        const CPoint3F d = Tilted(direction, 10.0f, 45.0f);
        made->CreateBranch(to, to + d * ((RandF() + 0.5f) * length), depth - 1, branchWidth * 0.3f);
    }
}

void LightningBolt::AdvanceTime(RHXf32 dt)
{
    elapsed += dt;
    if (elapsed > fadeStart)
    {
        fading = true;
        fade = elapsed / fadeTime + fadeStart / fadeTime;
    }
    if (elapsed > showDelay && !visible)
    {
        visible = true;
        fading = false;
        elapsed = 0.0f;
    }
}

// ---- CLightningObject ----

CLightningObject::CLightningObject()
{
    m_typeMask |= TypeMasks::StaticObject | TypeMasks::EnvironmentObject;
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    m_scale = {512.0f, 512.0f, 300.0f};
}

CLightningObject::~CLightningObject() = default;

void CLightningObject::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
    using L = CLightningObject;
    CClassBase::AddField("strikesPerMinute", TypeS32, OBJECT_FIELD_OFFSET(L, strikesPerMinute));
    CClassBase::AddField("strikeWidth", TypeF32, OBJECT_FIELD_OFFSET(L, strikeWidth));
    CClassBase::AddField("chanceToHitTarget", TypeF32, OBJECT_FIELD_OFFSET(L, chanceToHitTarget));
    CClassBase::AddField("strikeRadius", TypeF32, OBJECT_FIELD_OFFSET(L, strikeRadius));
    CClassBase::AddField("boltStartRadius", TypeF32, OBJECT_FIELD_OFFSET(L, boltStartRadius));
    CClassBase::AddField("color", TypeColorF, OBJECT_FIELD_OFFSET(L, color));
    CClassBase::AddField("fadeColor", TypeColorF, OBJECT_FIELD_OFFSET(L, fadeColor));
    CClassBase::AddField("useFog", TypeBool, OBJECT_FIELD_OFFSET(L, useFog));
}

bool CLightningObject::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    AddToContainerAndScene();
    return true;
}

void CLightningObject::OnRemove()
{
    RemoveFromContainerAndScene();
    CTimeCriticalObject::OnRemove();
}

bool CLightningObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    auto* data = dynamic_cast<CLightningData*>(dataBlock);
    if (!data || !CTimeCriticalObject::OnNewDataBlock(dataBlock))
        return false;
    m_data = data;
    return true;
}

RHXu32 CLightningObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                    RHXu32& remaining2)
{
    const RHXu32 base = CTimeCriticalObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kStateMask) != 0))
    {
        const CMatrixF& m = GetTransform();
        for (RHXf32 f : {m.m[3], m.m[7], m.m[11], m_scale.x, m_scale.y, m_scale.z, strikeWidth, chanceToHitTarget,
                         strikeRadius, boltStartRadius, color.r, color.g, color.b, fadeColor.r, fadeColor.g,
                         fadeColor.b})
            s->WriteRawFloat(f);
        s->WriteInt(useFog ? 1u : 0u, 8);
        s->WriteInt(static_cast<RHXu32>(strikesPerMinute), 32);
    }
    return base;
}

void CLightningObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CTimeCriticalObject::UnpackUpdate(connection, s);
    if (!s->ReadFlag())
        return;
    RHXf32 v[16];
    for (RHXf32& f : v)
        f = s->ReadRawFloat();
    const bool fog = s->ReadInt(8) != 0;
    const RHXi32 perMinute = static_cast<RHXi32>(s->ReadInt(32));
    if (s->GetError())
        return;
    m_scale = {v[3], v[4], v[5]};
    SetPosition({v[0], v[1], v[2]});
    strikeWidth = v[6];
    chanceToHitTarget = v[7];
    strikeRadius = v[8];
    boltStartRadius = v[9];
    color.r = v[10], color.g = v[11], color.b = v[12];
    fadeColor.r = v[13], fadeColor.g = v[14], fadeColor.b = v[15];
    useFog = fog;
    strikesPerMinute = perMinute;
}

RHXu32 CLightningObject::StrikeIntervalMs() const
{
    if (strikesPerMinute <= 0)
        return 0;
    return static_cast<RHXu32>(60.0 / static_cast<RHXf64>(strikesPerMinute) * 1000.0);
}

void CLightningObject::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    if (IsGhostObject())
        return;
    const RHXu32 interval = StrikeIntervalMs();
    if (interval == 0)
        return;
    m_accumulatedMs += 32;
    if (m_accumulatedMs > interval)
    {
        StrikeRandomPoint();
        m_accumulatedMs -= interval;
    }
}

void CLightningObject::PostToClients(RHXf32 x, RHXf32 y, CRenderableObject* target, bool strike)
{
    auto* group = dynamic_cast<CSetBase*>(LookupObject("ClientGroup"));
    if (!group)
        return;
    for (RHXu32 i = 0; i < group->Count(); ++i)
        if (auto* connection = dynamic_cast<CNetConn*>(group->At(i)))
        {
            auto* event = strike ? new LightningStrikeEvent(this, target, x, y) : new LightningStrikeEvent(this, nullptr);
            connection->PostNetEvent(event);
        }
}

void CLightningObject::StrikeRandomPoint()
{
    if (IsGhostObject())
        return;
    const RHXf32 x = RandF();
    const RHXf32 y = RandF();
    const CMatrixF& m = GetTransform();
    const CPoint3F position{m.m[3], m.m[7], m.m[11]};
    const CPoint3F point{position.x - m_scale.x / 2.0f + x * m_scale.x,
                         position.y - m_scale.y / 2.0f + y * m_scale.y, position.z};
    const CBox3F box{{point.x - strikeRadius, point.y - strikeRadius, position.z - m_scale.z / 2.0f},
                     {point.x + strikeRadius, point.y + strikeRadius, position.z + m_scale.z / 2.0f}};
    std::vector<CRenderableObject*> candidates;
    gServerObjectDB.FindObjects(
        box, kTargetMask,
        [](CRenderableObject* object, void* list) { static_cast<std::vector<CRenderableObject*>*>(list)->push_back(object); },
        &candidates);
    CRenderableObject* winner = nullptr;
    CPoint3F winnerCentre{0.0f, 0.0f, 0.0f};
    for (CRenderableObject* candidate : candidates)
    {
        const CPoint3F c = BoxCentre(candidate);
        CRayInfo info;
        if (!gServerObjectDB.CastRay({c.x, c.y, position.z + m_scale.z / 2.0f}, {c.x, c.y, position.z - m_scale.z / 2.0f},
                                     0xFFFFFFFFu, &info) ||
            info.object != candidate)
            continue;
        if (!winner || c.z > winnerCentre.z)
        {
            winner = candidate;
            winnerCentre = c;
        }
    }
    CRenderableObject* target = nullptr;
    if (winner && chanceToHitTarget >= RandF())
    {
        // A player riding nothing is not struck.
        const auto* game = dynamic_cast<const CGameObject*>(winner);
        const bool unmountedPlayer =
            (winner->GetTypeMask() & TypeMasks::PlayerObject) && !(game && game->GetMountLink());
        if (!unmountedPlayer && m_data)
        {
            char id[16], struck[16], hit[64];
            std::snprintf(id, sizeof id, "%d", GetId());
            std::snprintf(struck, sizeof struck, "%d", winner->GetId());
            std::snprintf(hit, sizeof hit, "%f %f %f", winnerCentre.x, winnerCentre.y, winnerCentre.z);
            Con::callMethod(m_data, 5, "ApplyDamage", id, struck, hit, "0.000000 0.000000 1.000000");
            target = winner;
        }
    }
    PostToClients(x, y, target, true);
}

void CLightningObject::WarningFlashes()
{
    if (!IsGhostObject())
        PostToClients(0.5f, 0.5f, nullptr, false);
}

void CLightningObject::CreateStrike(RHXf32 x, RHXf32 y, CRenderableObject* target)
{
    const CMatrixF& m = GetTransform();
    const CPoint3F position{m.m[3], m.m[7], m.m[11]};
    auto strike = std::make_unique<LightningStrike>();
    strike->x = x;
    strike->y = y;
    CPoint3F point;
    if (target)
        point = BoxCentre(target);
    else
    {
        point.x = position.x - m_scale.x / 2.0f + x * m_scale.x;
        point.y = position.y - m_scale.y / 2.0f + y * m_scale.y;
        CRayInfo info;
        const CPoint3F top{point.x, point.y, position.z + m_scale.z / 2.0f};
        const CPoint3F bottom{point.x, point.y, position.z - m_scale.z / 2.0f};
        if (gClientObjectDB.CastRay(top, bottom, kStrikeRayMask, &info))
            point.z = info.point.z;
        else
        {
            RHXf32 height = 0.0f;
            const auto* terrain =
                gClientSceneGraph ? dynamic_cast<const CTerrainObject*>(gClientSceneGraph->GetTerrain()) : nullptr;
            point.z = terrain && terrain->getHeight(point.x, point.y, &height) ? height : 0.0f;
        }
    }
    strike->point = point;
    for (LightningBolt& bolt : strike->bolts)
    {
        bolt.start = {point.x + (RandF() * 2.0f - 1.0f) * boltStartRadius,
                      point.y + (RandF() * 2.0f - 1.0f) * boltStartRadius, position.z + m_scale.z / 2.0f};
        bolt.end = point;
        bolt.width = strikeWidth;
        bolt.mainNodes = 10;
        bolt.maxAngle = 30.0f;
        bolt.subNodes = 4;
        bolt.subAngle = 15.0f;
        bolt.GeneratePath();
        bolt.GenerateSegments();
        bolt.AddBranches();
        bolt.fadeTime = 1.0f;
        bolt.fadeStart = 0.2f;
        bolt.showDelay = RandF() * 0.25f;
    }
    m_strikes.insert(m_strikes.begin(), std::move(strike));
}

void CLightningObject::AdvanceTime(RHXf32 seconds)
{
    CTimeCriticalObject::AdvanceTime(seconds);
    for (auto it = m_strikes.begin(); it != m_strikes.end();)
    {
        LightningStrike& strike = **it;
        for (LightningBolt& bolt : strike.bolts)
            bolt.AdvanceTime(seconds);
        strike.elapsed += seconds;
        if (strike.elapsed > strike.lifetime)
            it = m_strikes.erase(it);
        else
            ++it;
    }
}
