// Precipitation: the datablock's record, the table read at start-up, and the object's drops: the
// list that follows the settings, the tick that moves them through the box around the camera,
// their cutoff against the scene and their splashes, the ghost update and the storm change.
#include "Graphics/Effects/Precipitation.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Graphics/Landscape/Sky/SkyObject.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Math/RandomGen.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<PrecipitationData> PrecipitationData::sClassRecord("PrecipitationData", kClassIdGroupDataBlock,
                                                          kClassGroupDefault, kEventDirectionAny);
CClass<Precipitation> Precipitation::sClassRecord("Precipitation", kClassIdGroupObject, kClassGroupDefault,
                                                  kEventDirectionAny);

namespace
{
// Keys are interned names; the bucket comes from the engine's sampled name hash of the text.
struct InternedNameHash
{
    std::size_t operator()(const char* name) const { return HashNameSampled(name); }
};
using TableMap = std::unordered_map<const char*, std::unique_ptr<PrecipitationData>, InternedNameHash>;

TableMap& Table()
{
    static TableMap table;
    return table;
}

IPrecipitationCamera* sCamera = nullptr;

// The control object's camera of the client's game connection.
class GameConnCamera final : public IPrecipitationCamera
{
  public:
    bool HasConnection() override { return Connection() != nullptr; }
    bool GetCameraTransform(CMatrixF& out) override
    {
        CGameConn* c = Connection();
        return c && c->GetControlCameraTransform(0.0f, out);
    }
    bool GetCameraFov(RHXf32& out) override
    {
        CGameConn* c = Connection();
        return c && c->GetControlCameraFov(out);
    }
    bool GetCameraVelocity(CPoint3F& out) override
    {
        CGameConn* c = Connection();
        return c && c->GetControlObjectVelocity(&out);
    }

  private:
    static CGameConn* Connection() { return dynamic_cast<CGameConn*>(CNetConn::GetServerConnection()); }
};
GameConnCamera sGameConnCamera;


RHXf32 F32At(const RHXu8* r, RHXu32 offset)
{
    const RHXu32 bits = RHXu32(r[offset]) | RHXu32(r[offset + 1]) << 8 | RHXu32(r[offset + 2]) << 16 |
                        RHXu32(r[offset + 3]) << 24;
    RHXf32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A zero-terminated text in a field of size bytes; one that fills its field is cut at its end.
const char* TextAt(const RHXu8* r, RHXu32 offset, RHXu32 size)
{
    char text[PrecipitationData::kPathBytes + 1];
    std::memcpy(text, r + offset, size);
    text[size] = 0;
    return gStringTable ? gStringTable->Intern(text) : "";
}

CPoint3F Unit(CPoint3F p)
{
    p.NormalizeUnit();
    return p;
}

// The table fills the time-critical objects' lookup slot from static initialisation on.
struct RegisterPrecipitationSource
{
    RegisterPrecipitationSource()
    {
        SetTimeCriticalDataSource(TimeCriticalDataSource::PrecipitationDataTable,
                                  [](const char* name) -> CTimeCriticalObjectData* {
                                      return PrecipitationTable::Find(name);
                                  });
    }
} gRegisterPrecipitationSource;
} // namespace

// ---- PrecipitationData ----

void PrecipitationData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    using D = PrecipitationData;
    CClassBase::AddField("dropTexture", TypeFilename, OBJECT_FIELD_OFFSET(D, dropTexture));
    CClassBase::AddField("splashTexture", TypeFilename, OBJECT_FIELD_OFFSET(D, splashTexture));
    CClassBase::AddField("dropSize", TypeF32, OBJECT_FIELD_OFFSET(D, dropSize));
    CClassBase::AddField("splashSize", TypeF32, OBJECT_FIELD_OFFSET(D, splashSize));
    CClassBase::AddField("splashMS", TypeS32, OBJECT_FIELD_OFFSET(D, splashMS));
    CClassBase::AddField("useTrueBillboards", TypeBool, OBJECT_FIELD_OFFSET(D, useTrueBillboards));
}

void PrecipitationData::ReadRecordBytes(const RHXu8* r)
{
    AssignName(TextAt(r, 0, kNameBytes));
    dropTexture = TextAt(r, 32, kPathBytes);
    splashTexture = TextAt(r, 288, kPathBytes);
    dropSize = F32At(r, 544);
    splashSize = F32At(r, 548);
    useTrueBillboards = r[552] != 0;
    splashMS = static_cast<RHXi32>(RHXu32(r[556]) | RHXu32(r[557]) << 8 | RHXu32(r[558]) << 16 |
                                   RHXu32(r[559]) << 24);
    secondName = TextAt(r, 560, kNameBytes);
}

bool PrecipitationData::ReadRecord(CStream& stream)
{
    RHXu8 record[kRecordSize];
    if (!stream.ReadExact(kRecordSize, record))
        return false;
    ReadRecordBytes(record);
    return true;
}

// ---- PrecipitationTable ----

bool PrecipitationTable::Load(const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
        return false;
    Read(*stream);
    gResourceManager->CloseStream(stream);
    return true;
}

RHXu32 PrecipitationTable::Read(CStream& stream)
{
    RHXi32 version = 0;
    if (!stream.ReadExact(sizeof version, &version) || version != kVersion)
        return 0;
    RHXi32 count = 0;
    if (!stream.ReadExact(sizeof count, &count))
        return 0;
    RHXu32 read = 0;
    for (RHXi32 i = 0; i < count; ++i)
    {
        auto data = std::make_unique<PrecipitationData>();
        if (!data->ReadRecord(stream))
        {
            Con::warn("PrecipitationTable: the file ends after %u of %d records.", read, count);
            break;
        }
        ++read;
        const char* key = data->GetName();
        if (key && *key)
            Table().emplace(key, std::move(data));
    }
    return read;
}

PrecipitationData* PrecipitationTable::Find(const char* name)
{
    if (!name || !gStringTable)
        return nullptr;
    const char* key = gStringTable->Lookup(name);
    if (!key)
        return nullptr;
    const auto found = Table().find(key);
    return found == Table().end() ? nullptr : found->second.get();
}

RHXu32 PrecipitationTable::Count()
{
    return static_cast<RHXu32>(Table().size());
}

void PrecipitationTable::Clear()
{
    Table().clear();
}

// ---- Precipitation ----

CRandomGenLC& Precipitation::Random()
{
    static CRandomGenLC generator(static_cast<RHXi32>(0xdeadbeefu));
    return generator;
}

IPrecipitationCamera& Precipitation::Camera()
{
    return sCamera ? *sCamera : static_cast<IPrecipitationCamera&>(sGameConnCamera);
}

void Precipitation::SetCamera(IPrecipitationCamera* camera)
{
    sCamera = camera;
}

Precipitation::Precipitation()
{
    m_typeMask |= kTypeBit;
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    for (RHXu32 j = 0; j < 4; ++j)
        for (RHXu32 k = 0; k < 4; ++k)
        {
            RHXf32* e = m_dropAtlas[4 * j + k];
            const RHXf32 s0 = k / 4.0f, s1 = (k + 1) / 4.0f, t0 = j / 4.0f, t1 = (j + 1) / 4.0f;
            const RHXf32 corners[8] = {s0, t0, s1, t0, s1, t1, s0, t1};
            std::memcpy(e, corners, sizeof corners);
        }
    for (RHXu32 j = 0; j < 2; ++j)
        for (RHXu32 k = 0; k < 2; ++k)
        {
            RHXf32* e = m_splashAtlas[2 * j + k];
            const RHXf32 s0 = k / 2.0f, s1 = (k + 1) / 2.0f, t0 = j / 2.0f, t1 = (j + 1) / 2.0f;
            const RHXf32 corners[8] = {s0, t0, s1, t0, s1, t1, s0, t1};
            std::memcpy(e, corners, sizeof corners);
        }
}

Precipitation::~Precipitation()
{
    DeleteDrops();
}

void Precipitation::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
    CClassBase::RemoveField("Datablock");
    using P = Precipitation;
    CClassBase::AddField("minSpeed", TypeF32, OBJECT_FIELD_OFFSET(P, minSpeed));
    CClassBase::AddField("maxSpeed", TypeF32, OBJECT_FIELD_OFFSET(P, maxSpeed));
    CClassBase::AddField("minMass", TypeF32, OBJECT_FIELD_OFFSET(P, minMass));
    CClassBase::AddField("maxMass", TypeF32, OBJECT_FIELD_OFFSET(P, maxMass));
    CClassBase::AddField("maxTurbulence", TypeF32, OBJECT_FIELD_OFFSET(P, maxTurbulence));
    CClassBase::AddField("turbulenceSpeed", TypeF32, OBJECT_FIELD_OFFSET(P, turbulenceSpeed));
    CClassBase::AddField("rotateWithCamVel", TypeBool, OBJECT_FIELD_OFFSET(P, rotateWithCamVel));
    CClassBase::AddField("useTurbulence", TypeBool, OBJECT_FIELD_OFFSET(P, useTurbulence));
    CClassBase::AddField("numDrops", TypeS32, OBJECT_FIELD_OFFSET(P, numDrops));
    CClassBase::AddField("boxWidth", TypeF32, OBJECT_FIELD_OFFSET(P, boxWidth));
    CClassBase::AddField("boxHeight", TypeF32, OBJECT_FIELD_OFFSET(P, boxHeight));
    CClassBase::AddField("doCollision", TypeBool, OBJECT_FIELD_OFFSET(P, doCollision));
}

PrecipitationData* Precipitation::GetPrecipitationData() const
{
    return dynamic_cast<PrecipitationData*>(m_dataBlock);
}

void Precipitation::SetDataName(const char* name)
{
    m_dataName = gStringTable ? gStringTable->Intern(name ? name : "") : "";
}

void Precipitation::LoadTextures()
{
    const PrecipitationData* data = GetPrecipitationData();
    if (!data)
        return;
    m_dropTexture.release();
    m_splashTexture.release();
    if (data->dropTexture && *data->dropTexture)
        m_dropTexture.set(data->dropTexture, TextureWorld, false);
    if (data->splashTexture && *data->splashTexture)
        m_splashTexture.set(data->splashTexture, TextureWorld, false);
}

bool Precipitation::OnNewDataBlock(CTimeCriticalObjectData*)
{
    PrecipitationData* data = PrecipitationTable::Find(GetDataName());
    if (!data || !CTimeCriticalObject::OnNewDataBlock(data))
        return false;
    LoadTextures();
    return true;
}

bool Precipitation::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    FillDropList();
    LoadTextures();
    SetObjectBox({{-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}});
    ResetWorldBox();
    AddToContainerAndScene();
    return true;
}

void Precipitation::OnRemove()
{
    RemoveFromContainerAndScene();
    CTimeCriticalObject::OnRemove();
    DeleteDrops();
}

void Precipitation::ApplyFieldEdits()
{
    FillDropList();
    SetMaskBits(kFieldsMask);
}

RHXu32 Precipitation::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                 RHXu32& remaining2)
{
    const RHXu32 base = CTimeCriticalObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kFieldsMask) != 0))
    {
        s->WriteInt(static_cast<RHXu32>(numDrops), 32);
        for (RHXf32 f : {minSpeed, maxSpeed, boxWidth, boxHeight, minMass, maxMass, maxTurbulence, turbulenceSpeed})
            s->WriteRawFloat(f);
        s->WriteFlag(useTurbulence);
        s->WriteFlag(rotateWithCamVel);
        s->WriteFlag(doCollision);
    }
    if (s->WriteFlag((mask & kPercentageMask) != 0))
        s->WriteRawFloat(m_percentage);
    // A full first update never starts a storm change.
    const bool storm = (mask & kStormMask) && !(mask & ~(kFieldsMask | kPercentageMask | kStormMask));
    if (s->WriteFlag(storm))
    {
        s->WriteRawFloat(m_stormTarget);
        s->WriteInt(static_cast<RHXu32>(m_stormDuration), 32);
    }
    return base;
}

void Precipitation::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CTimeCriticalObject::UnpackUpdate(connection, s);
    const RHXu32 before = WantedDropCount(m_percentage);
    if (s->ReadFlag())
    {
        numDrops = static_cast<RHXi32>(s->ReadInt(32));
        for (RHXf32* f : {&minSpeed, &maxSpeed, &boxWidth, &boxHeight, &minMass, &maxMass, &maxTurbulence,
                          &turbulenceSpeed})
            *f = s->ReadRawFloat();
        useTurbulence = s->ReadFlag();
        rotateWithCamVel = s->ReadFlag();
        doCollision = s->ReadFlag();
    }
    if (s->ReadFlag())
        m_percentage = s->ReadRawFloat();
    if (s->ReadFlag())
    {
        const RHXf32 target = s->ReadRawFloat();
        const RHXi32 ms = static_cast<RHXi32>(s->ReadInt(32));
        if (!s->GetError())
            ModifyStorm(target, ms);
    }
    if (s->GetError())
        return;
    if (WantedDropCount(m_percentage) != before)
        FillDropList();
}

void Precipitation::ModifyStorm(RHXf32 x, RHXi32 ms)
{
    // Not a number counts as none (the lower clamp).
    if (!(x > 0.0f))
        x = 0.0f;
    else if (x >= 1.0f)
        x = 1.0f;
    m_stormTarget = x;
    m_stormDuration = ms;
    if (IsGhostObject())
    {
        m_stormStart = GetGameTimeMs();
        m_stormStartPercentage = m_percentage;
        m_stormInProgress = true;
    }
    else
        SetMaskBits(kStormMask);
}

RHXu32 Precipitation::WantedDropCount(RHXf32 percentage) const
{
    const RHXf64 density = Con::getFloatVariable("$Config::PrecipitationDensity", 1.0f);
    const RHXf64 product = static_cast<RHXf64>(numDrops) * static_cast<RHXf64>(percentage) * density;
    if (!std::isfinite(product) || product <= 0.0)
        return 0;
    if (product >= static_cast<RHXf64>(kMaxDrops))
        return kMaxDrops;
    return static_cast<RHXu32>(product);
}

void Precipitation::FillDropList()
{
    const RHXf64 density = Con::getFloatVariable("$Config::PrecipitationDensity", 1.0f);
    const RHXf64 product = static_cast<RHXf64>(numDrops) * static_cast<RHXf64>(m_percentage) * density;
    if (std::isfinite(product) && product > static_cast<RHXf64>(kMaxDrops))
        Con::warn("Precipitation: %.0f drops asked for; at most %u are kept.", product, kMaxDrops);
    const RHXu32 n = WantedDropCount(m_percentage);
    if (m_dropCount > n)
    {
        PrecipitationDrop** link = &m_drops;
        for (RHXu32 i = 0; i < n; ++i)
            link = &(*link)->next;
        PrecipitationDrop* drop = *link;
        *link = nullptr;
        while (drop)
        {
            PrecipitationDrop* next = drop->next;
            RemoveSplash(drop);
            delete drop;
            drop = next;
        }
        m_dropCount = n;
        return;
    }
    PrecipitationDrop** tail = &m_drops;
    while (*tail)
        tail = &(*tail)->next;
    while (m_dropCount < n)
    {
        auto* drop = new PrecipitationDrop;
        InitDropInBox(drop);
        *tail = drop;
        tail = &drop->next;
        ++m_dropCount;
    }
}

void Precipitation::DeleteDrops()
{
    while (m_drops)
    {
        PrecipitationDrop* next = m_drops->next;
        delete m_drops;
        m_drops = next;
    }
    m_splashes = nullptr;
    m_dropCount = 0;
}

void Precipitation::InitDrop(PrecipitationDrop* drop)
{
    CRandomGenLC& random = Random();
    drop->speed = minSpeed + random.RandF() * (maxSpeed - minSpeed);
    drop->position.x = random.RandF() * boxWidth - boxWidth / 2.0f;
    drop->position.y = random.RandF() * boxWidth - boxWidth / 2.0f;
    drop->valid = true;
    const RHXf64 cell = static_cast<RHXf64>(static_cast<RHXu32>(random.RandI())) * 31.0 / 4294967296.0;
    drop->cell = cell >= 15.0 ? 15 : static_cast<RHXi32>(cell);
    drop->phase = static_cast<RHXf32>(random.RandI()) * 2.9258362e-9f;
    drop->mass = minMass + random.RandF() * (maxMass - minMass);
}

void Precipitation::InitDropInBox(PrecipitationDrop* drop)
{
    InitDrop(drop);
    drop->position.z = Random().RandF() * boxHeight - boxHeight / 2.0f;
}

bool Precipitation::BoxUsable() const
{
    return std::isfinite(boxWidth) && std::isfinite(boxHeight) && boxWidth > 0.0f && boxHeight > 0.0f;
}

CPoint3F Precipitation::GetWindVelocity() const
{
    const auto* sky = gClientSceneGraph ? dynamic_cast<const CSkyObject*>(gClientSceneGraph->GetSky()) : nullptr;
    if (sky && sky->WindEffectsPrecipitation())
        return sky->getWindVelocity() * -1.0f;
    return {0.0f, 0.0f, 0.0f};
}

void Precipitation::FindDropCutoff(PrecipitationDrop* drop, const CPoint3F& wind)
{
    if (!doCollision)
    {
        drop->cutoff = {0.0f, 0.0f, -1000.0f};
        drop->valid = true;
        return;
    }
    CPoint3F d = wind * (1.0f / drop->mass) - CPoint3F{0.0f, 0.0f, drop->speed};
    d = Unit(d);
    CRayInfo info;
    if (gClientObjectDB.CastRay(drop->position - d * 500.0f, drop->position + d * 100.0f, kCutoffMask, &info))
        drop->cutoff = info.point;
    else
        drop->cutoff = {0.0f, 0.0f, -1000.0f};
    drop->valid = drop->position.z > drop->cutoff.z;
}

void Precipitation::WrapDrop(PrecipitationDrop* drop, const CPoint3F& wind)
{
    const RHXf32 w = boxWidth, h = boxHeight;
    const CPoint3F& lo = m_boxMin;
    const CPoint3F& hi = m_boxMax;
    CPoint3F& p = drop->position;
    bool moved = false;
    if (p.x < lo.x)
    {
        p.x = lo.x + w - std::fmod(lo.x - p.x, w);
        moved = true;
    }
    else if (p.x > hi.x)
    {
        p.x = hi.x - (w - std::fmod(p.x - lo.x, w));
        moved = true;
    }
    if (p.y < lo.y)
    {
        p.y = lo.y + w - std::fmod(lo.y - p.y, w);
        moved = true;
    }
    else if (p.y > hi.y)
    {
        p.y = hi.y - (w - std::fmod(p.y - lo.y, w));
        moved = true;
    }
    if (p.z < lo.z)
    {
        const RHXf32 z = p.z;
        InitDrop(drop);
        p.x += lo.x;
        p.y += lo.y;
        p.z = lo.z + h - std::fmod(lo.z - z, h);
        FindDropCutoff(drop, wind);
        return;
    }
    if (p.z > hi.z)
    {
        p.z = hi.z - (h - std::fmod(p.z - lo.z, h));
        FindDropCutoff(drop, wind);
        return;
    }
    if (moved)
        FindDropCutoff(drop, wind);
}

void Precipitation::AddSplash(PrecipitationDrop* drop)
{
    const bool listed = m_splashes == drop || drop->splashNext || drop->splashPrevious;
    if (!listed)
    {
        drop->splashNext = m_splashes;
        drop->splashPrevious = nullptr;
        if (m_splashes)
            m_splashes->splashPrevious = drop;
        m_splashes = drop;
    }
    drop->splashStart = GetGameTimeMs();
}

void Precipitation::RemoveSplash(PrecipitationDrop* drop)
{
    if (drop->splashPrevious)
        drop->splashPrevious->splashNext = drop->splashNext;
    else if (m_splashes == drop)
        m_splashes = drop->splashNext;
    if (drop->splashNext)
        drop->splashNext->splashPrevious = drop->splashPrevious;
    drop->splashNext = nullptr;
    drop->splashPrevious = nullptr;
}

void Precipitation::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    IPrecipitationCamera& camera = Camera();
    if (!camera.HasConnection())
        return;
    const RHXu32 now = GetGameTimeMs();
    if (m_stormInProgress)
    {
        const RHXf32 t = m_stormDuration > 0
                             ? static_cast<RHXf32>(now - m_stormStart) / static_cast<RHXf32>(m_stormDuration)
                             : 1.0f;
        if (t >= 1.0f)
        {
            m_percentage = m_stormTarget;
            m_stormInProgress = false;
        }
        else
            m_percentage = (1.0f - t) * m_stormStartPercentage + t * m_stormTarget;
        FillDropList();
    }
    // Without a control object the camera is unknown: the drops stay where they are.
    CMatrixF transform;
    RHXf32 fov = 0.0f;
    if (!camera.GetCameraTransform(transform) || !camera.GetCameraFov(fov))
        return;
    const CPoint3F c{transform.m[3], transform.m[7], transform.m[11]};
    const CPoint3F d = Unit({transform.m[1], transform.m[5], transform.m[9]});
    const RHXf32 w = boxWidth, h = boxHeight;
    const CPoint3F centre = c + CPoint3F{d.x * w / 4.0f, d.y * w / 4.0f, d.z * h / 4.0f};
    m_boxMin = centre - CPoint3F{w / 2.0f, w / 2.0f, h / 2.0f};
    m_boxMax = centre + CPoint3F{w / 2.0f, w / 2.0f, h / 2.0f};
    // A box without extent would make every wrap a remainder by 0: its drops stay put, unseen.
    const bool usable = BoxUsable();
    const CPoint3F wind = GetWindVelocity();
    const RHXf32 limit = fov * 0.0055555557f;
    const bool splashes = SplashesOn();
    for (PrecipitationDrop* drop = m_drops; drop; drop = drop->next)
    {
        if (!usable)
        {
            drop->toRender = false;
            continue;
        }
        if (useTurbulence)
            drop->phase += turbulenceSpeed;
        const CPoint3F step = wind * (1.0f / drop->mass);
        drop->position += step;
        drop->position.z -= drop->speed;
        WrapDrop(drop, wind);
        if (drop->valid && drop->cutoff.z > drop->position.z)
        {
            drop->valid = false;
            drop->position -= step;
            drop->position.z += drop->speed;
            if (splashes)
                AddSplash(drop);
        }
        drop->toRender = drop->valid && CPoint3F::Dot(drop->position - c, d) > limit;
    }
    const PrecipitationData* data = GetPrecipitationData();
    const RHXf32 splashMs = data && data->splashMS > 0 ? static_cast<RHXf32>(data->splashMS) : 0.0f;
    for (PrecipitationDrop* drop = m_splashes; drop;)
    {
        PrecipitationDrop* next = drop->splashNext;
        const RHXf32 t = splashMs > 0.0f ? static_cast<RHXf32>(now - drop->splashStart) / splashMs : 1.0f;
        if (t < 1.0f)
            drop->splashFrame = static_cast<RHXi32>(4.0f * t);
        else
            RemoveSplash(drop);
        drop = next;
    }
}

void Precipitation::InterpolateTick(RHXf32 f)
{
    CTimeCriticalObject::InterpolateTick(f);
    const RHXf32 g = 1.0f - f;
    const CPoint3F w = GetWindVelocity() * g;
    for (PrecipitationDrop* drop = m_drops; drop; drop = drop->next)
    {
        if (!drop->toRender)
            continue;
        if (useTurbulence)
        {
            const RHXf32 a = turbulenceSpeed * g + drop->phase;
            const CPoint3F swirl{std::sin(a) * maxTurbulence, std::cos(a) * maxTurbulence, 0.0f};
            drop->renderPosition = drop->position + (swirl + w) * (1.0f / drop->mass);
        }
        else
            drop->renderPosition = drop->position + w * (1.0f / drop->mass);
        drop->renderPosition.z -= drop->speed * g;
    }
}
