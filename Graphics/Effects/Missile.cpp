// Spell missiles: launch, flight, arrival and drawing, and the global missile list.
#include "Graphics/Effects/Missile.h"

#include <cmath>

#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/ParticleRepository.h"
#include "Graphics/Scene/LightingHost.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"

CClass<Missile> Missile::sClassRecord("Missile");

namespace
{
// A direction shorter than this (its squared length below 0.00001) points up instead.
constexpr RHXf32 kShortDirectionSquared = 0.00001f;
constexpr RHXf32 kStillSpeed = 1e-6f;
constexpr RHXf32 kHazeCutoff = 0.99f;
constexpr RHXf32 kNearestDistance = 0.01f;
// The ribbon trail's colour and its second spare value.
constexpr RHXf32 kRibbonRed = 1.0f, kRibbonGreen = 0.8f, kRibbonBlue = 0.0f, kRibbonSpare2 = 0.8f;

CPoint3F Translation(const CMatrixF& m)
{
    return m.GetColumn(3);
}
} // namespace

Missile::Missile()
{
    SetTypeMaskBits(TypeMasks::StaticRenderedObject | TypeMasks::StaticTSObject | TypeMasks::StaticObject);
}

Missile::~Missile()
{
    RemoveFromScene();
    for (CObjectRef<ParticleEmitter>* emitter : {&m_headEmitter, &m_trailEmitter})
        if (ParticleEmitter* e = emitter->Get())
        {
            emitter->Set(nullptr);
            e->DeleteObject();
        }
    m_thread = nullptr;
    m_shape.reset();
}

void Missile::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
}

ParticleEmitter* Missile::MakeEmitter(const char* name, bool& found)
{
    ParticleRepositoryRecord* record = ParticleRepository::Find(name);
    found = record != nullptr;
    if (!record)
        return nullptr;
    char error[256] = {};
    for (CParticleData* particle : record->emitterData.GetParticles())
        particle->PreLoad(false, error, sizeof error);
    auto* emitter = new ParticleEmitter;
    emitter->OnNewDataBlock(&record->emitterData);
    if (!emitter->Register())
    {
        delete emitter;
        return nullptr;
    }
    return emitter;
}

bool Missile::Launch(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target)
{
    if (!data)
        return false;
    m_data = data;
    m_trailStartNode = m_trailEndNode = m_particlePointNode = -1;
    m_sequence = -1;
    m_thread = nullptr;

    const std::string body = data->GetBodyName();
    bool isEffect = false;
    if (ParticleEmitter* head = MakeEmitter(body.c_str(), isEffect))
        m_headEmitter = head;
    else if (isEffect)
        return false;
    else
    {
        const CActorGeometry* shape =
            !body.empty() && ActorRepository::InitializeActor(body.c_str()) ? ActorRepository::FindShape(body.c_str())
                                                                           : nullptr;
        if (!shape)
            return false;
        const std::string folder = ActorRepository::FindShapeFolder(body.c_str());
        m_shape = std::make_shared<CActorHandler>(shape, true, folder.empty() ? nullptr : folder.c_str());
        m_geometry = shape;
        m_shape->SetCurrentDetail(0);
        const std::string trail = data->GetTrailName();
        bool trailIsEffect = false;
        if (ParticleEmitter* emitter = MakeEmitter(trail.c_str(), trailIsEffect))
            m_trailEmitter = emitter;
        else if (trailIsEffect)
            return false;
        FindTrailNodes();
    }

    m_source = source;
    m_target = target;
    if (!m_source.object)
        return false;
    m_speed = data->GetStartSpeed();
    m_arrivalRadius = kArrivalRadius;
    m_state = StateLaunching;

    SetObjectBox(m_geometry ? m_geometry->GetBounds() : CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    gClientObjectDB.AddObject(this);
    if (gClientSceneGraph)
        gClientSceneGraph->AddObjectToScene(this);
    m_inScene = true;
    return true;
}

void Missile::FindTrailNodes()
{
    if (!m_geometry)
        return;
    auto node = [this](const char* name) {
        const RHXi32 index = m_geometry->FindName(name);
        return index < 0 ? -1 : m_geometry->FindNode(index);
    };
    m_trailStartNode = node("TrailStart");
    m_trailEndNode = node("TrailEnd");
    m_particlePointNode = node("ParticlePoint");
}

RHXi32 Missile::FindSequence(std::initializer_list<const char*> names) const
{
    for (const char* name : names)
        if (const RHXi32 sequence = CActorGeometry::FindSequenceByName(m_geometry, name); sequence >= 0)
            return sequence;
    return -1;
}

bool Missile::SequenceIs(const char* name) const
{
    return m_sequence >= 0 && m_sequence == CActorGeometry::FindSequenceByName(m_geometry, name);
}

const char* Missile::GetSequenceName() const
{
    for (const char* name : {"start", "effect", "end"})
        if (SequenceIs(name))
            return name;
    return "";
}

void Missile::SwitchSequence(RHXi32 sequence)
{
    m_shape->SetSequence(m_thread, sequence, 0.0f);
    m_sequence = sequence;
}

CMatrixF Missile::NodeWorldTransform(RHXi32 node) const
{
    CMatrixF world;
    world.SetProduct(m_objToWorld, m_shape->GetNodeTransform(node));
    return world;
}

void Missile::EmitAt(ParticleEmitter* emitter, const CMatrixF& transform, RHXu32 ms)
{
    if (!emitter)
        return;
    const CPoint3F at = Translation(transform);
    const CPoint3F axis = transform.GetColumn(2);
    emitter->EmitParticles(at, at, axis, axis, ms);
}

CPoint3F Missile::GetTargetPoint() const
{
    if (const CRenderableObject* object = m_target.object.Get())
    {
        if (const auto* target = dynamic_cast<const CGameObject*>(object))
        {
            const RHXi32 link = (target->GetTypeMask() & TypeMasks::PlayerObject) ? 9 : 2;
            CMatrixF point;
            target->GetLinkPointTransform(link, 0, &point);
            return Translation(point);
        }
        return object->GetWorldPosition();
    }
    return m_target.GetTransformPosition();
}

void Missile::Advance(RHXu32 elapsedMs)
{
    if (!m_shape && !m_headEmitter)
        return;
    const RHXf32 dt = static_cast<RHXf32>(elapsedMs) * 0.001f;
    switch (m_state)
    {
    case StateLaunching:
    {
        const std::string trail = m_data->GetTrailName();
        if (!m_trailEmitter && !trail.empty())
            m_ribbon.Init(kRibbonLifetime, kRibbonSpare, kRibbonRed, kRibbonGreen, kRibbonBlue, kRibbonSpare2,
                          trail.c_str());
        if (m_shape && !m_thread)
            if (const RHXi32 sequence = FindSequence({"start", "effect", "end"}); sequence >= 0)
                if ((m_thread = m_shape->AddThread()) != nullptr)
                    SwitchSequence(sequence);
        if (CRenderableObject* source = m_source.object.Get())
        {
            CMatrixF start;
            if (m_data->GetDeliveryType() == MissileData::kDeliveryStay)
            {
                start.Identity();
                start.SetColumn(3, m_target.GetPosition());
            }
            else if (const auto* caster = dynamic_cast<const CGameObject*>(source))
                start = caster->GetLinkPointByIndex(m_data->GetLinkPoint());
            else
                start = source->GetRenderTransform();
            ApplyTransform(start);
            EmitAt(m_headEmitter.Get(), start, elapsedMs);
        }
        m_state = StateFlying;
        break;
    }
    case StateFlying:
        AdvanceFlying(elapsedMs, dt);
        break;
    case StateArriving:
        AdvanceArriving(dt);
        break;
    case StateDone:
        break;
    }
}

void Missile::Arrive(const CPoint3F& position)
{
    (void)position;
    const RHXi32 addon = m_data->GetAddonId();
    if (addon != 0)
        if (auto* target = dynamic_cast<CGameObject*>(m_target.object.Get()))
        {
            const RHXi32 ms = m_data->GetAddonDurationMs();
            const RHXf32 seconds = ms == 0 ? kDefaultAddonSeconds : static_cast<RHXf32>(ms) * 0.001f;
            target->AttachAddon(static_cast<RHXu32>(addon), 0, 0.0f, seconds, false, false);
        }
    m_state = StateArriving;
}

void Missile::AdvanceFlying(RHXu32 ms, RHXf32 dt)
{
    if (m_shape)
    {
        m_shape->AdvanceTime(dt);
        if (m_sequence >= 0 && !(m_geometry->GetSequenceFlags(m_sequence) & CActorGeometry::kSequenceCyclic) &&
            m_shape->GetThreadPos(m_thread) >= 1.0f)
        {
            const RHXi32 effect = FindSequence({"effect"});
            const RHXi32 end = FindSequence({"end"});
            if (SequenceIs("start"))
            {
                if (effect >= 0)
                    SwitchSequence(effect);
            }
            else if (SequenceIs("effect"))
            {
                if (end >= 0)
                    SwitchSequence(end);
                else
                {
                    // Played once more from the start, then no longer switched.
                    m_shape->SetThreadPos(m_thread, 0.0f);
                    m_sequence = -1;
                }
            }
        }
        m_shape->Animate();
        if (m_trailEmitter && m_particlePointNode >= 0)
            EmitAt(m_trailEmitter.Get(), NodeWorldTransform(m_particlePointNode), ms);
        else if (m_trailStartNode >= 0 && m_trailEndNode >= 0)
        {
            const CPoint3F a = Translation(NodeWorldTransform(m_trailStartNode));
            const CPoint3F b = Translation(NodeWorldTransform(m_trailEndNode));
            m_ribbon.Update(&a, &b);
        }
    }
    const CPoint3F targetPoint = GetTargetPoint();

    if (m_data->GetDeliveryType() == MissileData::kDeliveryStay)
    {
        // The start speed is the remaining lifetime here; the missile does not move.
        if (m_speed <= 0.0f)
            m_state = StateArriving;
        else
        {
            m_speed -= dt;
            EmitAt(m_headEmitter.Get(), m_objToWorld, ms);
        }
        return;
    }

    const CPoint3F position = GetWorldPosition();
    CPoint3F direction = targetPoint - position;
    const RHXf32 distance = std::sqrt(direction.LenSquared());
    if (direction.LenSquared() < kShortDirectionSquared)
        direction = {0.0f, 0.0f, 1.0f};
    else
        direction *= 1.0f / distance;
    CMatrixF orientation;
    MatrixFromDirection(&orientation, direction);
    m_speed += m_data->GetAcceleration() * dt;

    CPoint3F next = position;
    if (distance > m_arrivalRadius && std::fabs(m_speed) > kStillSpeed)
    {
        EmitAt(m_headEmitter.Get(), m_objToWorld, ms);
        const RHXf32 step = m_speed * dt;
        // A step that reaches the target arrives there: without it a fast missile would pass the
        // target and swing back and forth around it ever wider, never arriving.
        if (step >= distance)
        {
            next = targetPoint;
            Arrive(next);
        }
        else
            next = position + direction * step;
    }
    else
        Arrive(position);
    orientation.SetColumn(3, next);
    ApplyTransform(orientation);
}

void Missile::AdvanceArriving(RHXf32 dt)
{
    if (m_data->GetSnap())
        SetPosition(GetTargetPoint());
    bool done = true;
    if (m_shape)
    {
        m_shape->AdvanceTime(dt);
        m_shape->Animate();
        if (SequenceIs("start") || SequenceIs("effect"))
        {
            if (const RHXi32 end = FindSequence({"end"}); end >= 0)
            {
                SwitchSequence(end);
                done = false;
            }
        }
        else if (SequenceIs("end"))
            done = m_shape->GetThreadPos(m_thread) >= 1.0f;
    }
    if (!done)
        return;
    RemoveFromScene();
    m_state = StateDone;
    m_sequence = -1;
}

void Missile::RemoveFromScene()
{
    if (!m_inScene)
        return;
    m_inScene = false;
    if (m_sceneGraph)
        m_sceneGraph->RemoveObjectFromScene(this);
    if (m_container)
        m_container->RemoveObject(this);
}

bool Missile::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (state == m_lastState && stateKey == m_lastKey)
        return false;
    m_lastState = state;
    m_lastKey = stateKey;
    if (m_state == StateDone || !m_shape || !state || !state->IsObjectRendered(this))
        return false;
    const CPoint3F offset = GetRenderPosition() - state->GetCamera();
    const RHXf32 distance = std::fmax(std::sqrt(offset.LenSquared()), kNearestDistance);
    if (state->GetHazeAndFog(distance, offset.z) > kHazeCutoff)
        return false;
    if (SelectShapeDetail(m_shape.get(), distance, GetLargestScale()) < 0)
        return false;
    auto* plain = new CSceneGraphState;
    plain->object = this;
    plain->isTranslucent = 1;
    plain->sortKind = ImageLast;
    state->InsertRenderImage(plain);
    auto* trail = new CMotionTrailGraphState;
    trail->object = this;
    trail->trail = &m_ribbon;
    trail->isTranslucent = 1;
    trail->sortKind = ImageByPoint;
    state->SetImageSortPoint(this, trail);
    state->InsertRenderImage(trail);
    return false;
}

void Missile::RenderObject(CSceneTraversalState*, CSceneGraphState* image)
{
    if (!m_shape)
        return;
    ApplyShapeDetail(m_shape.get());
    if (m_shape->GetCurrentDetail() < 0)
        return;
    ILightingHost& lighting = ILightingHost::Get();
    lighting.SetupGLLighting(this);
    if (auto* trailImage = dynamic_cast<CMotionTrailGraphState*>(image); trailImage && trailImage->trail)
        trailImage->trail->Render();
    m_shape->Animate();
    m_shape->RenderAt(m_renderObjToWorld, m_scale);
    lighting.ResetGLLights();
}

std::vector<std::shared_ptr<Missile>>& MissileList::Missiles()
{
    static std::vector<std::shared_ptr<Missile>> missiles;
    return missiles;
}

bool MissileList::Create(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target)
{
    auto missile = std::make_shared<Missile>();
    if (!missile->Launch(data, source, target))
        return false;
    Missiles().push_back(std::move(missile));
    return true;
}

void MissileList::Advance(RHXu32 elapsedMs)
{
    auto& missiles = Missiles();
    for (auto it = missiles.begin(); it != missiles.end();)
    {
        (*it)->Advance(elapsedMs);
        if ((*it)->GetState() == Missile::StateDone)
            it = missiles.erase(it);
        else
            ++it;
    }
}

void MissileList::Clear()
{
    auto& missiles = Missiles();
    for (const auto& missile : missiles)
        missile->RemoveFromScene();
    missiles.clear();
}

std::size_t MissileList::Count()
{
    return Missiles().size();
}

Missile* MissileList::Get(std::size_t index)
{
    return index < Missiles().size() ? Missiles()[index].get() : nullptr;
}
