// Link effects in flight: the delay, the straight or arched flight, the impact and its light.
#include "Graphics/Effects/AutoDirectObject.h"

#include <cmath>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Lighting/LightObject.h"
#include "Graphics/Scene/LightingHost.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"
#include "Math/Quaternion.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

CClass<CAutoDirectObject> CAutoDirectObject::sClassRecord("CAutoDirectObject", kClassIdGroupObject,
                                                          kClassGroupDefault, kEventDirectionAny);

namespace
{
CAutoDirectObject::TickSource gTickSource = nullptr;
// The light sits this far above the target point.
constexpr RHXf32 kLightRaise = 1.0f;
// Closer than twice this, the effect starts at its target.
constexpr RHXf32 kShortHalfDistance = 1.0f;
constexpr RHXf32 kHazeCutoff = 0.99f;
constexpr RHXf32 kNearestDistance = 0.01f;

CPoint3F Normalised(const CPoint3F& v, const CPoint3F& fallback)
{
    const RHXf32 length = std::sqrt(v.LenSquared());
    return length > 0.0f ? v * (1.0f / length) : fallback;
}

// The local player's first-person switch.
bool LocalFirstPerson()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->GetFirstPersonOption();
}

const char* InternOrNull(const std::string& text)
{
    return text.empty() ? nullptr : gStringTable->Intern(text.c_str());
}
} // namespace

CAutoDirectObject::CAutoDirectObject()
{
    SetTypeMaskBits(kTypeBit);
    SetNetFlags(GetNetFlags() | kNetFlags);
}

CAutoDirectObject::~CAutoDirectObject()
{
    DeleteLight();
    m_shape.reset();
    m_dataBlock = nullptr;
    m_source = nullptr;
    m_target = nullptr;
}

void CAutoDirectObject::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
}

void CAutoDirectObject::SetTickSource(TickSource source)
{
    gTickSource = source;
}

RHXu32 CAutoDirectObject::TickCount()
{
    return gTickSource ? gTickSource() : GetRealTimeMs();
}

CPoint3F CAutoDirectObject::NodePoint(const CGameObject* object, const char* node) const
{
    // Without a body model the node falls back to the object's own place.
    if (!object->GetBodyModel())
        return object->GetRenderPosition();
    return object->GetNodeTransform(node).GetColumn(3);
}

void CAutoDirectObject::ComputeTargetPoint()
{
    const CGameObject* target = m_target.Get();
    if (!target)
        return;
    if (target->GetTypeMask() & TypeMasks::PlayerObject)
        m_targetPoint = NodePoint(target, "Link09Point");
    else if (target->GetTypeMask() & TypeMasks::MonsterObject)
        m_targetPoint = NodePoint(target, "Link02Point");
    else
        m_targetPoint = target->GetWorldPosition();
}

bool CAutoDirectObject::ComputeStartPoint()
{
    const CGameObject* source = m_source.Get();
    if (!source)
        return false;
    if (dynamic_cast<const Player*>(source))
    {
        const char* node = m_launchNode == 1   ? "Link07Point"
                           : m_launchNode == 3 ? "Link03Point"
                           : m_launchNode == 4 ? "Link10Point"
                                               : "Link08Point";
        // An addon mounted at the node would move the start to its "ParticlePoint"; addons carry
        // no models here, so that transform is the identity.
        m_start = NodePoint(source, node);
        return true;
    }
    if (dynamic_cast<const CMonsterObject*>(source))
    {
        m_start = NodePoint(source, "Link03Point");
        return true;
    }
    return false;
}

void CAutoDirectObject::Init(CGameObject* source, CGameObject* target, const CPoint3F* targetPosition,
                             const AutoDirectSubEntry& entry, bool impactSwitch)
{
    if (!m_privateData)
        m_privateData = std::make_unique<CTimeCriticalObjectData>();
    m_delay = static_cast<RHXi32>(entry.delayMs);
    m_arc = entry.arc;
    m_travelShape = InternOrNull(entry.travelShape);
    m_impactShape = InternOrNull(entry.impactShape);
    m_impactSwitch = impactSwitch;
    m_lightName = InternOrNull(entry.lightName);
    m_speed = entry.speed;
    if (LocalFirstPerson())
        m_speed *= kFirstPersonSpeedFactor;
    m_arcHeight = entry.arcHeight;
    m_arcRoll = entry.arcRoll;

    m_source = source;
    m_start = source ? source->GetWorldPosition() : CPoint3F{0.0f, 0.0f, 0.0f};
    m_launchNode = entry.launchNode;
    m_current = m_previous = m_start;

    m_target = target;
    if (target)
        ComputeTargetPoint();
    else if (targetPosition)
        m_targetPoint = *targetPosition;

    m_halfDistance = std::sqrt((m_targetPoint - m_start).LenSquared()) * 0.5f;
    if (m_halfDistance < kShortHalfDistance)
        m_current = m_targetPoint;
    m_lastTick = TickCount();
    m_direction = Normalised(m_targetPoint - m_start, {0.0f, 1.0f, 0.0f});
    Orient(m_direction, m_current);
    m_stage = StageWaiting;
}

bool CAutoDirectObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    if (!m_privateData)
        m_privateData = std::make_unique<CTimeCriticalObjectData>();
    return CTimeCriticalObject::OnNewDataBlock(dataBlock ? dataBlock : m_privateData.get());
}

bool CAutoDirectObject::OnAdd()
{
    if (!m_dataBlock)
        OnNewDataBlock(nullptr);
    if (!CTimeCriticalObject::OnAdd() || (!m_travelShape && !m_impactShape))
        return false;
    m_shape.reset();
    m_thread = nullptr;
    AddToContainerAndScene();
    return true;
}

void CAutoDirectObject::OnRemove()
{
    m_shape.reset();
    m_thread = nullptr;
    RemoveFromContainerAndScene();
    // The light belongs to the effect: an effect that ends early takes it along.
    DeleteLight();
    CTimeCriticalObject::OnRemove();
}

void CAutoDirectObject::DeleteLight()
{
    if (!m_light)
        return;
    qlLightObject* light = m_light;
    m_light = nullptr;
    if (light->IsAdded())
        light->DeleteObject();
    else
        delete light;
}

void CAutoDirectObject::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    DeleteLight();
    if (IsAdded())
        DeleteObject();
}

void CAutoDirectObject::Orient(const CPoint3F& direction, const CPoint3F& at)
{
    CMatrixF transform;
    MatrixFromDirection(&transform, direction);
    transform.SetColumn(3, at);
    ApplyTransform(transform);
}

bool CAutoDirectObject::ShowShape(const char* name)
{
    const CActorGeometry* shape =
        name && ActorRepository::InitializeActor(name) ? ActorRepository::FindShape(name) : nullptr;
    if (!shape)
        return false;
    const std::string folder = ActorRepository::FindShapeFolder(name);
    m_shape = std::make_unique<CActorHandler>(shape, true, folder.empty() ? nullptr : folder.c_str());
    m_thread = nullptr;
    m_shape->SetCurrentDetail(0);
    RHXi32 sequence = -1;
    for (const char* candidate : {"ambient", "effect", "Sequence01"})
        if ((sequence = CActorGeometry::FindSequenceByName(shape, candidate)) >= 0)
            break;
    if (sequence >= 0 && (m_thread = m_shape->AddThread()) != nullptr)
    {
        m_shape->SetSequence(m_thread, sequence, 0.0f);
        m_shape->SetThreadTimeScale(m_thread, 1.0f);
        m_lastAdvance = GetGameTimeMs();
    }
    m_shape->Animate();
    m_shapeHash = StringTableHash(name);
    SetObjectBox(shape->GetBounds());
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    return true;
}

bool CAutoDirectObject::StartImpact(bool consultSwitch)
{
    if (!m_impactShape)
        return false;
    if (!ActorRepository::InitializeActor(m_impactShape))
        return false;
    if (consultSwitch && !m_impactSwitch)
    {
        // The target is the local player seen in first person: the screen fades instead.
        Con::callFunction(1, "FadeScreen");
        return false;
    }
    CMatrixF place;
    place.Identity();
    place.SetColumn(3, m_targetPoint);
    ApplyTransform(place);
    if (!ShowShape(m_impactShape))
        return false;
    if (m_lightName)
    {
        auto* light = new qlLightObject;
        light->SetNetFlags(light->GetNetFlags() | kNetFlags);
        CMatrixF at;
        at.Identity();
        at.SetColumn(3, m_targetPoint + CPoint3F{0.0f, 0.0f, kLightRaise});
        light->ApplyTransform(at);
        light->SetDataField("DataName", m_lightName);
        if (light->OnNewDataBlock(nullptr) && light->Register())
            m_light = light;
        else
            delete light;
    }
    m_stage = StageImpact;
    return true;
}

void CAutoDirectObject::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    const RHXu32 now = TickCount();
    const RHXi32 dt = static_cast<RHXi32>(now - m_lastTick);
    m_lastTick = now;
    switch (m_stage)
    {
    case StageWaiting:
        Waiting(dt);
        break;
    case StageFlying:
        Flying(dt);
        break;
    case StageImpact:
        Impact();
        break;
    }
}

void CAutoDirectObject::Waiting(RHXi32 dt)
{
    if (m_delay > dt)
    {
        m_delay -= dt;
        return;
    }
    if (!ComputeStartPoint())
    {
        Finish();
        return;
    }
    m_current = m_previous = m_start;
    // Source and target this close: the effect starts at the target (and arrives at once).
    if (std::sqrt((m_targetPoint - m_start).LenSquared()) * 0.5f < kShortHalfDistance)
        m_current = m_targetPoint;
    if (m_travelShape)
    {
        if (!ShowShape(m_travelShape))
        {
            Finish();
            return;
        }
        Orient(m_direction, m_current);
        m_stage = StageFlying;
        Flying(0);
        return;
    }
    if (m_impactShape)
    {
        m_current = m_targetPoint;
        m_direction = Normalised(m_targetPoint - m_start, m_direction);
        if (!StartImpact(false))
        {
            Finish();
            return;
        }
        Impact();
        return;
    }
    Finish();
}

void CAutoDirectObject::Flying(RHXi32 dt)
{
    const RHXf32 step = m_speed * static_cast<RHXf32>(dt) / 1000.0f;
    if (const CGameObject* target = m_target.Get(); target && target->GetLifeState() == 0)
    {
        ComputeTargetPoint();
        m_halfDistance = std::sqrt((m_targetPoint - m_start).LenSquared()) * 0.5f;
    }
    const CPoint3F toTarget = m_targetPoint - m_current;
    if (step * step > toTarget.LenSquared())
    {
        m_current = m_targetPoint;
        Orient(m_direction, m_current);
        if (!StartImpact(true))
            Finish();
        else
            Impact();
        return;
    }
    const RHXf32 remaining = std::sqrt(toTarget.LenSquared());
    m_direction = Normalised(toTarget, m_direction);
    m_current += m_direction * step;
    CPoint3F drawn = m_current;
    if (m_arc && m_halfDistance > 0.0f)
    {
        const RHXf32 k = std::fabs(remaining - m_halfDistance) / m_halfDistance;
        const RHXf32 length = (1.0f - k * k) * m_arcHeight * m_halfDistance;
        CAxisAngleF roll;
        roll.Set(m_direction, m_arcRoll);
        CMatrixF rotation;
        roll.ToMatrix(&rotation);
        const CPoint3F side = rotation.MulV(CPoint3F::Cross(m_direction, {0.0f, 0.0f, 1.0f}));
        drawn += side * length;
    }
    Orient(Normalised(drawn - m_previous, m_direction), drawn);
    m_previous = drawn;
}

void CAutoDirectObject::Impact()
{
    CMatrixF place;
    place.Identity();
    place.SetColumn(3, m_targetPoint);
    ApplyTransform(place);
    // An impact without an animation has nothing that would end it: it ends at once.
    if (!m_shape || !m_thread || m_shape->GetThreadPos(m_thread) >= 1.0f)
    {
        DeleteLight();
        Finish();
    }
}

bool CAutoDirectObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || m_stage == StageWaiting || !m_shape || !state ||
        !state->IsObjectRendered(this))
        return false;
    const CPoint3F offset = GetRenderPosition() - state->GetCamera();
    const RHXf32 distance = std::fmax(std::sqrt(offset.LenSquared()), kNearestDistance);
    if (state->GetHazeAndFog(distance, offset.z) > kHazeCutoff)
        return false;
    if (SelectShapeDetail(m_shape.get(), distance, GetLargestScale()) < 0)
        return false;
    if (m_shape->HasOpaqueParts())
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        image->materialKey = m_shapeHash;
        state->InsertRenderImage(image);
    }
    if (m_shape->HasTranslucentParts())
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        image->isTranslucent = 1;
        image->sortKind = ImageByPoint;
        image->materialKey = m_shapeHash;
        state->SetImageSortPoint(this, image);
        state->InsertRenderImage(image);
    }
    return false;
}

void CAutoDirectObject::RenderObject(CSceneTraversalState*, CSceneGraphState* image)
{
    if (!m_shape)
        return;
    ApplyShapeDetail(m_shape.get());
    if (m_shape->GetCurrentDetail() < 0)
        return;
    const RHXu32 now = GetGameTimeMs();
    if (m_thread)
        m_shape->AdvanceThreadTime(m_thread, static_cast<RHXf32>(now - m_lastAdvance) / 1000.0f);
    m_lastAdvance = now;
    ILightingHost& lighting = ILightingHost::Get();
    lighting.SetupGLLighting(this);
    const bool translucent = image && image->isTranslucent;
    ShapeRenderTranslucentOnly = translucent;
    ShapeRenderOpaqueOnly = !translucent;
    m_shape->Animate();
    m_shape->RenderAt(m_renderObjToWorld, m_scale);
    ShapeRenderTranslucentOnly = false;
    ShapeRenderOpaqueOnly = false;
    lighting.ResetGLLights();
}
