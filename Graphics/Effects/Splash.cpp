// Splashes: the datablock's fields, packed form and resolution; the splash's rings (creation,
// motion, colour, drawing), emitters, explosion, ticks and ghost update.
#include "Graphics/Effects/Splash.h"

#include <cmath>

#include "Common/StringTable.h"
#include "Graphics/Effects/EffectPacking.h"
#include "Graphics/Effects/Explosion.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Quaternion.h"
#include "Math/RandomGen.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/DataBlockPtrType.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<SplashData> SplashData::sClassRecord("SplashData", kClassIdGroupDataBlock, kClassGroupDefault,
                                            kEventDirectionAny);
CClass<Splash> Splash::sClassRecord("Splash", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr RHXf32 kDegreesToRadians = 0.017453293f;
constexpr RHXf32 kTwoPi = 6.28318530717958647692f;
constexpr RHXu32 kTextureKind = 4;

const char* NameOf(const CObjectBase* object)
{
    return object && object->GetName() ? object->GetName() : "";
}


// Colours travel as four bytes (red, green, blue, alpha), points as three raw floats.
void WriteColour(CStream& stream, const CColorF& colour)
{
    const CColorI c = colour.toColorI();
    const RHXu8 bytes[4] = {c.r, c.g, c.b, c.a};
    stream.Write(sizeof bytes, bytes);
}
void ReadColour(CStream& stream, CColorF& colour)
{
    RHXu8 bytes[4] = {0, 0, 0, 0};
    if (!stream.Read(sizeof bytes, bytes))
        return;
    colour = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}
void WritePoint(CStream& stream, const CPoint3F& p)
{
    stream.WriteFloat(p.x);
    stream.WriteFloat(p.y);
    stream.WriteFloat(p.z);
}
void ReadPoint(CStream& stream, CPoint3F& p)
{
    stream.ReadFloat(p.x);
    stream.ReadFloat(p.y);
    stream.ReadFloat(p.z);
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

CRandomGenLC& SplashRandom()
{
    static CRandomGenLC generator(static_cast<RHXi32>(0xdeadbeefu));
    return generator;
}

using SplashDataPtrType = DataBlockPtrType<SplashData, "SplashData">;

void Con::registerSplashDataPtrType()
{
    Con::registerType("SplashDataPtr", TypeSplashDataPtr, sizeof(SplashData*), SplashDataPtrType::Get, SplashDataPtrType::Set);
}

// ---- SplashData ----

void SplashData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    Con::registerParticleEmitterDataPtrType();
    Con::registerExplosionDataPtrType();
    Con::registerSplashDataPtrType();
    using D = SplashData;
    CClassBase::AddField("scale", TypePoint3F, OBJECT_FIELD_OFFSET(D, scale));
    CClassBase::AddField("emitter", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, emitterList), kEmitters);
    CClassBase::AddField("delayMS", TypeS32, OBJECT_FIELD_OFFSET(D, delayMS));
    CClassBase::AddField("delayVariance", TypeS32, OBJECT_FIELD_OFFSET(D, delayVariance));
    CClassBase::AddField("lifetimeMS", TypeS32, OBJECT_FIELD_OFFSET(D, lifetimeMS));
    CClassBase::AddField("lifetimeVariance", TypeS32, OBJECT_FIELD_OFFSET(D, lifetimeVariance));
    CClassBase::AddField("width", TypeF32, OBJECT_FIELD_OFFSET(D, width));
    CClassBase::AddField("numSegments", TypeS32, OBJECT_FIELD_OFFSET(D, numSegments));
    CClassBase::AddField("velocity", TypeF32, OBJECT_FIELD_OFFSET(D, velocity));
    CClassBase::AddField("height", TypeF32, OBJECT_FIELD_OFFSET(D, height));
    CClassBase::AddField("acceleration", TypeF32, OBJECT_FIELD_OFFSET(D, acceleration));
    CClassBase::AddField("times", TypeF32, OBJECT_FIELD_OFFSET(D, times), kKeys);
    CClassBase::AddField("colors", TypeColorF, OBJECT_FIELD_OFFSET(D, colors), kKeys);
    CClassBase::AddField("texture", TypeString, OBJECT_FIELD_OFFSET(D, textureName), kTextures);
    CClassBase::AddField("texWrap", TypeF32, OBJECT_FIELD_OFFSET(D, texWrap));
    CClassBase::AddField("texFactor", TypeF32, OBJECT_FIELD_OFFSET(D, texFactor));
    CClassBase::AddField("ejectionFreq", TypeF32, OBJECT_FIELD_OFFSET(D, ejectionFreq));
    CClassBase::AddField("ejectionAngle", TypeF32, OBJECT_FIELD_OFFSET(D, ejectionAngle));
    CClassBase::AddField("ringLifetime", TypeF32, OBJECT_FIELD_OFFSET(D, ringLifetime));
    CClassBase::AddField("startRadius", TypeF32, OBJECT_FIELD_OFFSET(D, startRadius));
    CClassBase::AddField("explosion", Con::TypeExplosionDataPtr, OBJECT_FIELD_OFFSET(D, explosion));
}

bool SplashData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CTimeCriticalObjectData::PreLoad(isServer, errorText, errorTextSize))
        return false;
    if (!isServer)
    {
        for (RHXu32 i = 0; i < kEmitters; ++i)
        {
            if (emitterList[i] || emitterIds[i] == 0)
                continue;
            emitterList[i] = dynamic_cast<ParticleEmitterData*>(LookupObjectById(emitterIds[i]));
            if (!emitterList[i])
                Con::error("SplashData::OnAdd: Invalid packet, bad datablockId(particle emitter): 0x%x",
                           static_cast<RHXu32>(emitterIds[i]));
        }
        for (RHXu32 i = 0; i < kTextures; ++i)
            if (textureName[i] && *textureName[i])
                m_textures[i].set(textureName[i], kTextureKind, false);
    }
    if (!explosion && explosionId != 0)
    {
        explosion = dynamic_cast<ExplosionData*>(LookupObjectById(explosionId));
        if (!explosion)
            Con::error("SplashData::PreLoad: Invalid packet, bad datablockId(m_pExplosionData): %d", explosionId);
    }
    return true;
}

void SplashData::Pack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Pack(stream);
    PackData(stream);
}

void SplashData::Unpack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Unpack(stream);
    UnpackData(stream);
}

void SplashData::PackData(CPacketStream& stream)
{
    using namespace EffectPacking;
    CStream& raw = stream;
    raw.WriteFloat(scale.x);
    raw.WriteFloat(scale.y);
    raw.WriteFloat(scale.z);
    raw.WriteInt32(delayMS);
    raw.WriteInt32(delayVariance);
    raw.WriteInt32(lifetimeMS);
    raw.WriteInt32(lifetimeVariance);
    raw.WriteFloat(width);
    raw.WriteInt32(numSegments);
    raw.WriteFloat(velocity);
    raw.WriteFloat(height);
    raw.WriteFloat(acceleration);
    raw.WriteFloat(texWrap);
    raw.WriteFloat(texFactor);
    raw.WriteFloat(ejectionFreq);
    raw.WriteFloat(ejectionAngle);
    raw.WriteFloat(ringLifetime);
    raw.WriteFloat(startRadius);
    WriteDataBlockRef(stream, RefId(explosion, explosionId));
    for (RHXu32 i = 0; i < kEmitters; ++i)
        WriteDataBlockRef(stream, RefId(emitterList[i], emitterIds[i]));
    for (const CColorF& c : colors)
        WriteColour(raw, c);
    for (RHXf32 t : times)
        raw.WriteFloat(t);
    for (const char* name : textureName)
        stream.WriteString(name ? name : "", kMaxName);
}

void SplashData::UnpackData(CPacketStream& stream)
{
    using namespace EffectPacking;
    CStream& raw = stream;
    raw.ReadFloat(scale.x);
    raw.ReadFloat(scale.y);
    raw.ReadFloat(scale.z);
    raw.ReadInt32(delayMS);
    raw.ReadInt32(delayVariance);
    raw.ReadInt32(lifetimeMS);
    raw.ReadInt32(lifetimeVariance);
    raw.ReadFloat(width);
    raw.ReadInt32(numSegments);
    raw.ReadFloat(velocity);
    raw.ReadFloat(height);
    raw.ReadFloat(acceleration);
    raw.ReadFloat(texWrap);
    raw.ReadFloat(texFactor);
    raw.ReadFloat(ejectionFreq);
    raw.ReadFloat(ejectionAngle);
    raw.ReadFloat(ringLifetime);
    raw.ReadFloat(startRadius);
    explosion = nullptr;
    explosionId = ReadDataBlockRef(stream);
    for (RHXu32 i = 0; i < kEmitters; ++i)
    {
        emitterList[i] = nullptr;
        emitterIds[i] = ReadDataBlockRef(stream);
    }
    for (CColorF& c : colors)
        ReadColour(raw, c);
    for (RHXf32& t : times)
        raw.ReadFloat(t);
    for (const char*& name : textureName)
    {
        char text[CPacketStream::kStringBufferSize];
        text[0] = '\0';
        stream.ReadString(text);
        name = gStringTable ? gStringTable->Intern(text, false) : "";
    }
}

// ---- SplashRing ----

RHXf32 SplashRing::Alpha() const
{
    const RHXf32 t = lifetime > 0.0f ? elapsedTime / lifetime : 1.0f;
    return t < 0.5f ? 2.0f * t : 1.0f - t;
}

// ---- Splash ----

Splash::Splash()
{
    SetNetFlags(GetNetFlags() | Ghostable);
}

Splash::~Splash() = default;

bool Splash::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    auto* data = dynamic_cast<SplashData*>(dataBlock);
    if (!data)
        return false;
    m_data = data;
    return CTimeCriticalObject::OnNewDataBlock(dataBlock);
}

bool Splash::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    if (m_data)
    {
        const RHXu32 v = static_cast<RHXu32>(m_data->lifetimeVariance);
        m_lifetime = static_cast<RHXu32>(m_data->lifetimeMS) +
                     static_cast<RHXu32>(SplashRandom().RandI()) % (2u * v + 1u) - v;
        // A frequency of 0 or less makes no rings (the timer stays 0).
        m_ringTimer = m_data->ejectionFreq > 0.0f ? 1.0f / m_data->ejectionFreq : 0.0f;
    }
    if (IsGhostObject() && m_data)
    {
        for (RHXu32 i = 0; i < SplashData::kEmitters; ++i)
        {
            if (!m_data->emitterList[i])
                continue;
            auto* emitter = new ParticleEmitter;
            emitter->OnNewDataBlock(m_data->emitterList[i]);
            if (!emitter->Register())
            {
                Con::warn("Could not register emitter for particle of class: %s", NameOf(m_data));
                delete emitter;
                continue;
            }
            m_emitters[i] = emitter;
        }
        SpawnExplosion();
    }
    SetObjectBox({{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}});
    ResetWorldBox();
    gClientObjectDB.AddObject(this);
    if (gClientSceneGraph)
        gClientSceneGraph->AddObjectToScene(this);
    m_joined = true;
    return true;
}

void Splash::SpawnExplosion()
{
    if (!m_data || !m_data->explosion)
        return;
    const CPoint3F position = GetTransform().GetColumn(3);
    Explosion::Spawn(m_data->explosion, GetTransform(), position, {0.0f, 0.0f, 1.0f}, 1.0f, ExplosionLineage{},
                     nullptr);
}

void Splash::OnRemove()
{
    for (ParticleEmitter*& emitter : m_emitters)
    {
        if (!emitter)
            continue;
        ParticleEmitter* e = emitter;
        emitter = nullptr;
        e->ReleaseAllParticles();
    }
    m_rings.clear();
    if (m_joined)
    {
        RemoveFromContainerAndScene();
        m_joined = false;
    }
    CTimeCriticalObject::OnRemove();
}

RHXu32 Splash::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                          RHXu32& remaining2)
{
    const RHXu32 base = CTimeCriticalObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (stream->WriteFlag((mask & kInitialMask) != 0))
        WritePoint(*stream, m_initialPosition);
    return base;
}

void Splash::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CTimeCriticalObject::UnpackUpdate(connection, stream);
    if (!stream->ReadFlag())
        return;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    ReadPoint(*stream, position);
    if (stream->GetError())
        return;
    if (!Finite(position))
    {
        SetLastNetError("Invalid splash position.");
        return;
    }
    m_initialPosition = position;
    SetPosition(position);
}

void Splash::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    m_tickClock += kTickMs;
    if (m_tickClock >= m_lifetime)
        m_ended = true;
    if (!IsGhostObject() && m_data &&
        RHXf32(m_tickClock) >= RHXf32(m_lifetime) + m_data->ringLifetime * 1000.0f)
        DeleteObject();
}

void Splash::AdvanceTime(RHXf32 dt)
{
    CTimeCriticalObject::AdvanceTime(dt);
    if (dt == 0.0f || !m_data)
        return;
    m_elapsedTime += dt;
    UpdateRingColors();
    const CPoint3F position = GetTransform().GetColumn(3);
    const RHXf32 ms = dt * 1000.0f;
    const RHXu32 whole = ms > 0.0f ? static_cast<RHXu32>(ms) : 0u;
    for (ParticleEmitter* emitter : m_emitters)
        if (emitter)
            emitter->EmitParticles(position, position, m_initialNormal, {0.0f, 0.0f, 0.0f}, whole);
    for (auto it = m_rings.begin(); it != m_rings.end();)
    {
        SplashRing& ring = **it;
        ring.elapsedTime += dt;
        if (ring.lifetime > ring.elapsedTime)
        {
            UpdateRing(ring, dt);
            ++it;
        }
        else
            it = m_rings.erase(it);
    }
    if (!m_ended)
        EmitRings(dt);
}

void Splash::UpdateRingColors()
{
    for (auto& ring : m_rings)
    {
        const RHXf32 t = ring->lifetime > 0.0f ? ring->elapsedTime / ring->lifetime : 1.0f;
        for (RHXu32 i = 1; i < SplashData::kKeys; ++i)
        {
            if (!(t <= m_data->times[i]))
                continue;
            const RHXf32 span = m_data->times[i] - m_data->times[i - 1];
            // Equal key times hold the earlier key instead of dividing by zero.
            const RHXf32 u = span > 0.0f ? (t - m_data->times[i - 1]) / span : 0.0f;
            const CColorF& a = m_data->colors[i - 1];
            const CColorF& b = m_data->colors[i];
            ring->color = {a.r * (1.0f - u) + b.r * u, a.g * (1.0f - u) + b.g * u, a.b * (1.0f - u) + b.b * u,
                           a.a * (1.0f - u) + b.a * u};
            break;
        }
    }
}

void Splash::UpdateRing(SplashRing& ring, RHXf32 dt) const
{
    for (SplashRing::Point& p : ring.points)
    {
        if (m_ended)
        {
            CPoint3F direction = p.velocity;
            if (direction.Magnitude() > 0.0f)
                direction.NormalizeUnit();
            p.velocity += direction * (m_data->acceleration * dt);
        }
        p.velocity.z -= kGravity * dt;
        p.position += p.velocity * dt;
    }
}

void Splash::EmitRings(RHXf32 dt)
{
    // No segments (the closing quad would read point 0 of an empty ring) or no frequency (an
    // endless timer): no rings.
    if (m_data->numSegments < 1 || !(m_data->ejectionFreq > 0.0f))
        return;
    m_ringTimer += dt;
    const RHXi32 n = static_cast<RHXi32>(m_data->ejectionFreq * m_ringTimer);
    m_ringTimer -= RHXf32(n) / m_data->ejectionFreq;
    for (RHXi32 k = n - 1; k >= 0; --k)
    {
        std::unique_ptr<SplashRing> ring = CreateRing();
        if (!ring)
            return;
        UpdateRing(*ring, dt * RHXf32(k) / RHXf32(n) + m_ringTimer);
        m_rings.push_back(std::move(ring));
    }
}

std::unique_ptr<SplashRing> Splash::CreateRing() const
{
    if (!m_data || m_data->numSegments < 1)
        return nullptr;
    auto ring = std::make_unique<SplashRing>();
    const CPoint3F position = GetTransform().GetColumn(3);
    const CPoint3F e{-1.0f, 0.0f, 0.0f};
    const RHXu32 m = static_cast<RHXu32>(m_data->numSegments) + 1u;
    CAxisAngleF tilt;
    tilt.Set(e, m_data->ejectionAngle * kDegreesToRadians);
    CMatrixF r1;
    tilt.ToMatrix(&r1);
    const CPoint3F v = r1.MulV({0.0f, 0.0f, 1.0f});
    ring->points.resize(m);
    for (RHXu32 i = 0; i < m; ++i)
    {
        CAxisAngleF turn;
        turn.Set({0.0f, 0.0f, 1.0f}, kTwoPi * RHXf32(i) / RHXf32(m));
        CMatrixF r2;
        turn.ToMatrix(&r2);
        const CPoint3F direction = r2.MulV(v);
        const CPoint3F offset = r2.MulV(e) * m_data->startRadius;
        ring->points[i].position = position + offset;
        ring->points[i].velocity = direction * m_data->velocity;
    }
    ring->color = m_data->colors[0];
    ring->lifetime = m_data->ringLifetime;
    ring->elapsedTime = 0.0f;
    ring->v = std::fmod(m_elapsedTime, 1.0f) * m_data->texFactor;
    return ring;
}

bool Splash::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || !state || !state->IsObjectRendered(this))
        return false;
    InsertTranslucentImage(state, ImageByPoint);
    return false;
}

void Splash::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    GLFunctionTable& gl = GLActiveTable;
    GLint viewport[4] = {0, 0, 0, 0};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    if (state)
        state->SetupObjectProjection(this);
    RenderRings();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void Splash::RenderRings()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_CULL_FACE);
    gl.glDepthMask(GL_FALSE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_TEXTURE_2D);
    for (std::size_t i = 0; i + 1 < m_rings.size(); ++i)
        RenderRingPair(*m_rings[i], *m_rings[i + 1]);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void Splash::RenderRingPair(const SplashRing& a, const SplashRing& b)
{
    if (a.points.empty() || a.points.size() != b.points.size())
        return;
    GLFunctionTable& gl = GLActiveTable;
    const CTextureRef& texture = m_data->GetTexture(0);
    gl.glBindTexture(GL_TEXTURE_2D, texture.isNull() ? 0 : texture.getGLName());
    const RHXf32 alphaA = a.Alpha();
    const RHXf32 alphaB = b.Alpha();
    const RHXf32 wrap = m_data->texWrap;
    const std::size_t m = a.points.size();
    const auto vertex = [](RHXf32 u, RHXf32 v, const CColorF& c, RHXf32 alpha, const CPoint3F& p) {
        GLActiveTable.glTexCoord2f(u, v);
        GLActiveTable.glColor4f(c.r, c.g, c.b, alpha);
        GLActiveTable.glVertex3f(p.x, p.y, p.z);
    };
    gl.glBegin(GL_QUAD_STRIP);
    for (std::size_t i = 0; i < m; ++i)
    {
        const RHXf32 u = wrap * RHXf32(i) / RHXf32(m);
        vertex(u, a.v, a.color, alphaA, a.points[i].position);
        vertex(u, b.v, b.color, alphaB, b.points[i].position);
    }
    vertex(wrap, a.v, a.color, alphaA, a.points[0].position);
    vertex(wrap, b.v, b.color, alphaB, b.points[0].position);
    gl.glEnd();
}
