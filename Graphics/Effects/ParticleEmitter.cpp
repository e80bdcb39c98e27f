// Particle emitters: the emitter datablock's checks and record reader, emission along a segment
// and in a volume, the per-frame motion of the particles and the emitter's own lifetime.
#include "Graphics/Effects/ParticleEmitter.h"

#include <cmath>
#include <cstring>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/ParticlePool.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Math/Quaternion.h"
#include "Math/RandomGen.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/DataBlockPtrType.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<ParticleEmitterData> ParticleEmitterData::sClassRecord("ParticleEmitterData", kClassIdGroupDataBlock,
                                                              kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr RHXf32 kDegreesToRadians = 0.017453293f;
constexpr RHXf32 kGravity = 9.81f;
constexpr RHXu32 kMaxParticleString = 255;

ParticlePool& Pool()
{
    // Emitters made before the load step (tests, tools) still find a pool.
    CreateParticlePool();
    return *GetParticlePool();
}

RHXi32 S32At(const RHXu8* r, RHXu32 offset)
{
    RHXi32 value;
    std::memcpy(&value, r + offset, sizeof value);
    return value;
}

RHXf32 F32At(const RHXu8* r, RHXu32 offset)
{
    RHXf32 value;
    std::memcpy(&value, r + offset, sizeof value);
    return value;
}

// The spread of a drawn duration: (RandI mod (2v + 1)) - v on unsigned numbers.
RHXu32 Spread(RHXi32 variance)
{
    const RHXu32 v = static_cast<RHXu32>(variance);
    return static_cast<RHXu32>(ParticleRandom().RandI()) % (2u * v + 1u) - v;
}

CPoint3F Normalised(CPoint3F p)
{
    p.NormalizeUnit();
    return p;
}

// ---- console type 31 ----
} // namespace

using ParticleEmitterDataPtrType = DataBlockPtrType<ParticleEmitterData, "ParticleEmitterData">;

void Con::registerParticleEmitterDataPtrType()
{
    Con::registerType("ParticleEmitterDataPtr", TypeParticleEmitterDataPtr, sizeof(ParticleEmitterData*),
                      ParticleEmitterDataPtrType::Get, ParticleEmitterDataPtrType::Set);
}

// ---- ParticleEmitterData ----

ParticleEmitterData::~ParticleEmitterData()
{
    ClearParticleList();
}

void ParticleEmitterData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    Con::registerParticleEmitterDataPtrType();
    using D = ParticleEmitterData;
    CClassBase::AddField("ejectionPeriodMS", TypeS32, OBJECT_FIELD_OFFSET(D, ejectionPeriodMS));
    CClassBase::AddField("periodVarianceMS", TypeS32, OBJECT_FIELD_OFFSET(D, periodVarianceMS));
    CClassBase::AddField("ejectionVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, ejectionVelocity));
    CClassBase::AddField("velocityVariance", TypeF32, OBJECT_FIELD_OFFSET(D, velocityVariance));
    CClassBase::AddField("ejectionOffset", TypeF32, OBJECT_FIELD_OFFSET(D, ejectionOffset));
    CClassBase::AddField("thetaMin", TypeF32, OBJECT_FIELD_OFFSET(D, thetaMin));
    CClassBase::AddField("thetaMax", TypeF32, OBJECT_FIELD_OFFSET(D, thetaMax));
    CClassBase::AddField("phiReferenceVel", TypeF32, OBJECT_FIELD_OFFSET(D, phiReferenceVel));
    CClassBase::AddField("phiVariance", TypeF32, OBJECT_FIELD_OFFSET(D, phiVariance));
    CClassBase::AddField("overrideAdvance", TypeBool, OBJECT_FIELD_OFFSET(D, overrideAdvance));
    CClassBase::AddField("orientParticles", TypeBool, OBJECT_FIELD_OFFSET(D, orientParticles));
    CClassBase::AddField("orientOnVelocity", TypeBool, OBJECT_FIELD_OFFSET(D, orientOnVelocity));
    CClassBase::AddField("particles", TypeString, OBJECT_FIELD_OFFSET(D, particleString));
    CClassBase::AddField("lifetimeMS", TypeS32, OBJECT_FIELD_OFFSET(D, lifetimeMS));
    CClassBase::AddField("lifetimeVarianceMS", TypeS32, OBJECT_FIELD_OFFSET(D, lifetimeVarianceMS));
    CClassBase::AddField("useEmitterSizes", TypeBool, OBJECT_FIELD_OFFSET(D, useEmitterSizes));
    CClassBase::AddField("useEmitterColors", TypeBool, OBJECT_FIELD_OFFSET(D, useEmitterColors));
}

bool ParticleEmitterData::OnAdd()
{
    if (!CTimeCriticalObjectData::OnAdd())
        return false;
    const char* name = GetName() ? GetName() : "";
    if (ejectionPeriodMS < 1)
    {
        Con::warn("ParticleEmitterData(%s) period < 1 ms", name);
        ejectionPeriodMS = 1;
    }
    if (periodVarianceMS >= ejectionPeriodMS)
    {
        Con::warn("ParticleEmitterData(%s) periodVariance >= period", name);
        periodVarianceMS = ejectionPeriodMS - 1;
    }
    if (ejectionVelocity < 0.0f)
    {
        Con::warn("ParticleEmitterData(%s) ejectionVelocity < 0.0f", name);
        ejectionVelocity = 0.0f;
    }
    if (velocityVariance > ejectionVelocity)
    {
        Con::warn("ParticleEmitterData(%s) velocityVariance > ejectionVelocity", name);
        velocityVariance = ejectionVelocity;
    }
    if (ejectionOffset < 0.0f)
    {
        Con::warn("ParticleEmitterData(%s) ejectionOffset < 0", name);
        ejectionOffset = 0.0f;
    }
    if (thetaMin < 0.0f)
    {
        Con::warn("ParticleEmitterData(%s) thetaMin < 0.0", name);
        thetaMin = 0.0f;
    }
    if (thetaMax > 180.0f)
    {
        Con::warn("ParticleEmitterData(%s) thetaMax > 180.0", name);
        thetaMax = 180.0f;
    }
    if (thetaMin > thetaMax)
    {
        Con::warn("ParticleEmitterData(%s) thetaMin > thetaMax", name);
        thetaMin = thetaMax;
    }
    if (phiVariance < 0.0f || phiVariance > 360.0f)
    {
        Con::warn("ParticleEmitterData(%s) invalid phiVariance", name);
        phiVariance = phiVariance < 0.0f ? 0.0f : 360.0f;
    }
    const bool hasText = particleString && *particleString;
    if (!particleString && m_particleIds.empty())
    {
        Con::warn("ParticleEmitterData(%s) no particleString, invalid datablock", name);
        return false;
    }
    if (particleString && !*particleString && m_particleIds.empty())
    {
        Con::warn("ParticleEmitterData(%s) no particleString, invalid datablock", name);
        return false;
    }
    if (hasText && std::strlen(particleString) > kMaxParticleString)
    {
        Con::error("ParticleEmitterData(%s) particle string too long [> 255 chars]", name);
        return false;
    }
    if (static_cast<RHXu32>(lifetimeVarianceMS) > static_cast<RHXu32>(lifetimeMS))
    {
        Con::warn("ParticleEmitterData(%s) lifetimeVarianceMS >= lifetimeMS", name);
        lifetimeVarianceMS = lifetimeMS;
    }
    if (!hasText)
        return true;

    std::vector<std::string> tokens;
    for (const char* p = particleString; *p;)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        if (p > start)
            tokens.emplace_back(start, p);
    }
    if (tokens.empty())
    {
        Con::warn("ParticleEmitterData(%s) invalid particles string.  No datablocks found", name);
        return false;
    }
    ClearParticleList();
    m_particleIds.clear();
    for (const std::string& token : tokens)
    {
        CParticleData* particle = dynamic_cast<CParticleData*>(LookupObject(token.c_str()));
        if (!particle)
        {
            Con::warn("ParticleEmitterData(%s) unable to find particle datablock: %s", name, token.c_str());
            continue;
        }
        m_particles.push_back(particle);
        m_particleIds.push_back(particle->GetId());
    }
    if (m_particles.empty())
    {
        Con::warn("ParticleEmitterData(%s) unable to find any particle datablocks", name);
        return false;
    }
    return true;
}

bool ParticleEmitterData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CTimeCriticalObjectData::PreLoad(isServer, errorText, errorTextSize))
        return false;
    ClearParticleList();
    for (RHXi32 id : m_particleIds)
    {
        CParticleData* particle = dynamic_cast<CParticleData*>(LookupObjectById(id));
        if (particle)
            m_particles.push_back(particle);
        else
            Con::warn("ParticleEmitterData(%s) unable to find particle datablock: %d", GetName() ? GetName() : "", id);
    }
    return true;
}

void ParticleEmitterData::ClearParticleList()
{
    if (m_ownsParticles)
        for (CParticleData* particle : m_particles)
            delete particle;
    m_particles.clear();
    m_ownsParticles = false;
}

void ParticleEmitterData::AdoptParticle(CParticleData* particle)
{
    if (!particle)
        return;
    if (!m_ownsParticles && !m_particles.empty())
        return; // a script-declared list is never mixed with owned datablocks
    m_ownsParticles = true;
    m_particles.push_back(particle);
}

void ParticleEmitterData::ClampSilently()
{
    // A period of 0 or less would make the emission loop for ever; a variance as large as the
    // period could draw such a period.
    if (ejectionPeriodMS < 1)
        ejectionPeriodMS = 1;
    if (periodVarianceMS >= ejectionPeriodMS)
        periodVarianceMS = ejectionPeriodMS - 1;
    if (periodVarianceMS < 0)
        periodVarianceMS = 0;
    if (static_cast<RHXu32>(lifetimeVarianceMS) > static_cast<RHXu32>(lifetimeMS))
        lifetimeVarianceMS = lifetimeMS;
}

bool ParticleEmitterData::ReadRecord(CStream& stream)
{
    RHXu8 r[kRecordSize];
    if (!stream.ReadExact(kRecordSize, r))
    {
        ClampSilently();
        return false;
    }
    ejectionPeriodMS = S32At(r, 0);
    periodVarianceMS = S32At(r, 4);
    ejectionVelocity = F32At(r, 8);
    velocityVariance = F32At(r, 12);
    ejectionOffset = F32At(r, 16);
    thetaMin = F32At(r, 20);
    thetaMax = F32At(r, 24);
    phiReferenceVel = F32At(r, 28);
    phiVariance = F32At(r, 32);
    lifetimeMS = S32At(r, 36);
    lifetimeVarianceMS = S32At(r, 40);
    overrideAdvance = r[44] != 0;
    orientParticles = r[45] != 0;
    orientOnVelocity = r[46] != 0;
    useEmitterSizes = r[47] != 0;
    useEmitterColors = r[48] != 0;
    char text[32];
    std::memcpy(text, r + 49, sizeof text - 1);
    text[sizeof text - 1] = 0;
    particleString = gStringTable ? gStringTable->Intern(text) : "";
    ClampSilently();
    const RHXi32 count = S32At(r, 81);
    ClearParticleList();
    for (RHXi32 i = 0; i < count; ++i)
    {
        auto* particle = new CParticleData;
        if (!particle->ReadRecord(stream))
        {
            delete particle;
            return false;
        }
        AdoptParticle(particle);
    }
    return true;
}

// ---- ParticleEmitter ----

ParticleEmitter::ParticleEmitter() = default;

ParticleEmitter::~ParticleEmitter()
{
    ReleaseParticles();
}

bool ParticleEmitter::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    ParticleEmitterData* data = dynamic_cast<ParticleEmitterData*>(dataBlock);
    if (!data)
        return false;
    m_emitterData = data;
    return CTimeCriticalObject::OnNewDataBlock(data);
}

bool ParticleEmitter::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    m_lifetimeMS = m_emitterData ? m_emitterData->lifetimeMS : 0;
    if (m_emitterData && m_emitterData->lifetimeVarianceMS != 0)
        m_lifetimeMS += static_cast<RHXi32>(Spread(m_emitterData->lifetimeVarianceMS));
    return true;
}

void ParticleEmitter::OnRemove()
{
    ReleaseParticles();
    if (m_joined)
    {
        RemoveFromContainerAndScene();
        m_joined = false;
    }
    CTimeCriticalObject::OnRemove();
}

void ParticleEmitter::ReleaseParticles()
{
    ParticlePool* pool = GetParticlePool();
    while (Particle* p = m_particles)
    {
        m_particles = p->next;
        if (pool)
            pool->Release(p);
    }
}

RHXu32 ParticleEmitter::GetParticleCount() const
{
    RHXu32 count = 0;
    for (const Particle* p = m_particles; p; p = p->next)
        ++count;
    return count;
}

void ParticleEmitter::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    if (m_deleteAtNextTick || (!m_particles && m_deleteWhenEmpty))
        DeleteObject();
}

void ParticleEmitter::ReleaseAllParticles()
{
    ReleaseParticles();
    m_deleteWhenEmpty = true;
    // Only the process list ticks an emitter: one that never joined it would never be deleted.
    if (IsAdded() && !IsProcessLinked())
        DeleteObject();
}

void ParticleEmitter::SetSizes(const RHXf32 sizes[kKeys])
{
    for (RHXu32 i = 0; i < kKeys; ++i)
        m_sizes[i] = sizes[i];
}

void ParticleEmitter::SetColors(const CColorF colors[kKeys])
{
    for (RHXu32 i = 0; i < kKeys; ++i)
        m_colors[i] = colors[i];
}

void ParticleEmitter::AdvanceTime(RHXf32 seconds)
{
    CTimeCriticalObject::AdvanceTime(seconds);
    m_elapsedTimeMS = static_cast<RHXi32>(static_cast<RHXf32>(m_elapsedTimeMS) + seconds * 1000.0f);
    const RHXu32 ms = static_cast<RHXu32>(seconds * 1000.0f);
    if (ms == 0)
        return;
    ParticlePool* pool = GetParticlePool();
    Particle** link = &m_particles;
    while (Particle* p = *link)
    {
        p->age += ms;
        if (p->age >= p->totalLifetime)
        {
            *link = p->next;
            if (pool)
                pool->Release(p);
        }
        else
            link = &p->next;
    }
    if (!m_particles)
    {
        if (m_deleteWhenEmpty)
            m_deleteAtNextTick = true;
        return;
    }
    ParticlePool::UpdateList(m_particles, ms);
}

void ParticleEmitter::UpdateParticle(Particle* p, RHXu32 ms)
{
    const CParticleData* d = p->dataBlock;
    if (!d)
        return;
    const RHXf32 dt = static_cast<RHXf32>(ms) * 0.001f;
    const CPoint3F a = p->acceleration - p->velocity * d->dragCoefficient - ParticleWindVelocity * d->windCoefficient +
                       CPoint3F{0.0f, 0.0f, -kGravity * d->gravityCoefficient};
    p->velocity += a * dt;
    p->position += p->velocity * dt;

    const RHXf32 t = p->totalLifetime ? static_cast<RHXf32>(p->age) / static_cast<RHXf32>(p->totalLifetime) : 1.0f;
    const bool emitterColours = m_emitterData && m_emitterData->useEmitterColors;
    const bool emitterSizes = m_emitterData && m_emitterData->useEmitterSizes;
    const CColorF* colours = emitterColours ? m_colors : d->colors;
    const RHXf32* sizes = emitterSizes ? m_sizes : d->sizes;
    RHXu32 i = 1;
    while (i < CParticleData::kKeys && !(d->times[i] >= t))
        ++i;
    if (i == CParticleData::kKeys)
    {
        p->colour = d->colors[3];
        p->size = d->sizes[3];
        return;
    }
    const RHXf32 span = d->times[i] - d->times[i - 1];
    // Equal key times hold the earlier key.
    const RHXf32 u = span > 0.0f ? (t - d->times[i - 1]) / span : 0.0f;
    const CColorF& c0 = colours[i - 1];
    const CColorF& c1 = colours[i];
    p->colour = {c0.r * (1.0f - u) + c1.r * u, c0.g * (1.0f - u) + c1.g * u, c0.b * (1.0f - u) + c1.b * u,
                 c0.a * (1.0f - u) + c1.a * u};
    p->size = sizes[i - 1] * (1.0f - u) + sizes[i] * u;
}

void ParticleEmitter::AddParticle(const CPoint3F& position, const CPoint3F& axis, const CPoint3F& velocity,
                                  const CPoint3F& tiltAxis)
{
    const ParticleEmitterData* d = m_emitterData;
    CRandomGenLC& random = ParticleRandom();
    Particle* p = Pool().Allocate(this);
    p->next = m_particles;
    m_particles = p;

    const RHXf32 theta = d->thetaMin + (d->thetaMax - d->thetaMin) * random.RandF();
    const RHXf32 phi =
        static_cast<RHXf32>(m_internalClock) * 0.001f * d->phiReferenceVel + d->phiVariance * random.RandF();
    CAxisAngleF tilt;
    tilt.Set(tiltAxis, theta * kDegreesToRadians);
    CMatrixF tiltMatrix;
    tilt.ToMatrix(&tiltMatrix);
    CPoint3F w = tiltMatrix.MulV(axis);
    CAxisAngleF turn;
    turn.Set(axis, phi * kDegreesToRadians);
    CMatrixF turnMatrix;
    turn.ToMatrix(&turnMatrix);
    w = turnMatrix.MulV(w);

    p->position = position + w * d->ejectionOffset;
    const RHXf32 speed = d->ejectionVelocity + d->velocityVariance * (2.0f * random.RandF() - 1.0f);
    p->velocity = w * speed;
    p->orientationAxis = w;
    p->acceleration = {0.0f, 0.0f, 0.0f};
    p->age = 0;

    const std::vector<CParticleData*>& list = d->GetParticles();
    const RHXf32 pick = std::ceil(random.RandF() * static_cast<RHXf32>(list.size()));
    RHXi32 index = static_cast<RHXi32>(pick) - 1;
    // RandF can be exactly 0, which would pick entry -1: the first entry then.
    if (index < 0)
        index = 0;
    if (index >= static_cast<RHXi32>(list.size()))
        index = static_cast<RHXi32>(list.size()) - 1;
    list[static_cast<std::size_t>(index)]->InitializeParticle(p, velocity);
}

void ParticleEmitter::AdvanceNewParticle(RHXu32 ms)
{
    Particle* p = m_particles;
    if (!p || ms == 0)
        return;
    if (p->totalLifetime < ms)
    {
        m_particles = p->next;
        Pool().Release(p);
        return;
    }
    UpdateParticle(p, ms);
}

void ParticleEmitter::EmitParticles(const CPoint3F& start, const CPoint3F& end, const CPoint3F& axis,
                                    const CPoint3F& velocity, RHXu32 n)
{
    if (m_lifetimeMS > 0 && m_elapsedTimeMS > m_lifetimeMS)
        return;
    const ParticleEmitterData* d = m_emitterData;
    // Without a particle datablock to draw from nothing can be emitted.
    if (!d || d->GetParticles().empty())
    {
        m_lastPosition = end;
        m_hasLastPosition = true;
        return;
    }
    CPoint3F tilt = std::fabs(axis.z) < 0.9f ? CPoint3F::Cross(axis, {0.0f, 0.0f, 1.0f})
                                             : CPoint3F::Cross(axis, {0.0f, 1.0f, 0.0f});
    tilt = Normalised(tilt);
    const CPoint3F along = end - start;
    const RHXf32 fn = static_cast<RHXf32>(n);
    bool added = false;
    RHXu32 c = m_nextParticleTime;
    if (c != 0)
    {
        if (n < c)
        {
            m_internalClock += n;
            m_nextParticleTime = c - n;
            m_lastPosition = end;
            m_hasLastPosition = true;
            return;
        }
        m_internalClock += c;
        AddParticle(start + along * (static_cast<RHXf32>(c) / fn), axis, velocity, tilt);
        added = true;
        // The new particle is advanced to the end of the interval, or gone when it is shorter.
        AdvanceNewParticle(n - c);
        m_nextParticleTime = 0;
    }
    if (c >= n && added)
        UpdateBoundingBox();
    while (c < n)
    {
        RHXu32 period = static_cast<RHXu32>(d->ejectionPeriodMS);
        if (d->periodVarianceMS != 0)
            period += Spread(d->periodVarianceMS);
        // A period of 0 (from unchecked data) would never move the clock.
        if (period == 0 || static_cast<RHXi32>(period) < 0)
            period = 1;
        const RHXu32 f = c + period;
        if (f > n)
        {
            m_internalClock += n - c;
            m_nextParticleTime = f - n;
            if (added)
                UpdateBoundingBox();
            break;
        }
        m_internalClock += period;
        AddParticle(start + along * (static_cast<RHXf32>(f) / fn), axis, velocity, tilt);
        added = true;
        if (!d->overrideAdvance && f != n)
            AdvanceNewParticle(n - f);
        if (f >= n)
        {
            UpdateBoundingBox();
            break;
        }
        c = f;
    }
    if (m_particles && !m_joined)
        JoinWorld();
    m_lastPosition = end;
    m_hasLastPosition = true;
}

void ParticleEmitter::EmitParticlesInVolume(const CPoint3F&, const CPoint3F& centre, const CPoint3F& axisIn, RHXf32 r,
                                            const CPoint3F& velocity, RHXu32 count)
{
    if (m_lifetimeMS > 0 && m_elapsedTimeMS > m_lifetimeMS)
        return;
    const ParticleEmitterData* d = m_emitterData;
    if (!d || d->GetParticles().empty())
        return;
    CPoint3F axis = axisIn;
    if (axis.x * axis.x <= 0.0001f && axis.y * axis.y <= 0.0001f && axis.z * axis.z <= 0.0001f)
        axis = {0.0f, 0.0f, 1.0f};
    const CPoint3F x = Normalised(std::fabs(axis.z) < 0.98f ? CPoint3F::Cross(axis, {0.0f, 0.0f, 1.0f})
                                                            : CPoint3F::Cross(axis, {0.0f, 1.0f, 0.0f}));
    const CPoint3F y = Normalised(CPoint3F::Cross(axis, x));
    CRandomGenLC& random = ParticleRandom();
    for (RHXu32 i = 0; i < count; ++i)
    {
        const RHXf32 a = r * (1.0f - static_cast<RHXf32>(random.RandI()) / 1073741824.0f);
        const RHXf32 b = r * (1.0f - static_cast<RHXf32>(random.RandI()) / 1073741824.0f);
        const RHXf32 h = r * static_cast<RHXf32>(random.RandI()) / 2147483648.0f;
        const CPoint3F offset = y * a + x * b + axis * h;
        AddParticle(centre + offset, Normalised(offset), velocity, axis);
    }
    m_objectBox = {{centre.x - r, centre.y - r, centre.z - r}, {centre.x + r, centre.y + r, centre.z + r}};
    ResetWorldBox();
    if (m_particles && !m_joined)
        JoinWorld();
    m_hasLastPosition = false;
}

void ParticleEmitter::UpdateBoundingBox()
{
    CBox3F box{{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}};
    if (!m_particles)
        box = {{-1e10f, -1e10f, -1e10f}, {1e10f, 1e10f, 1e10f}};
    for (const Particle* p = m_particles; p; p = p->next)
    {
        box.min.x = std::fmin(box.min.x, p->position.x);
        box.min.y = std::fmin(box.min.y, p->position.y);
        box.min.z = std::fmin(box.min.z, p->position.z);
        box.max.x = std::fmax(box.max.x, p->position.x);
        box.max.y = std::fmax(box.max.y, p->position.y);
        box.max.z = std::fmax(box.max.z, p->position.z);
    }
    m_objectBox = box;
    ApplyTransform(m_objToWorld);
}

void ParticleEmitter::JoinWorld()
{
    if (!IsAdded())
        return;
    m_joined = true;
    gClientObjectDB.AddObject(this);
    if (gClientSceneGraph)
        gClientSceneGraph->AddObjectToScene(this);
    if (CProcessListMembership* list = GetClientProcessListMembership(); list && !IsProcessLinked())
        list->Append(this);
}
