// Animated static actors: the choice of the ambient sequence and its advance in drawn frames.
#include "Graphics/Actor/AnimatedStaticActor.h"

#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Library/EventQueue.h"

CClass<CAnimatedStaticActor> CAnimatedStaticActor::sClassRecord("CAnimatedStaticActor", kClassIdGroupObject,
                                                                kClassGroupDefault, kEventDirectionAny);

void CAnimatedStaticActor::InitPersistFields()
{
    CStaticActor::InitPersistFields();
}

bool CAnimatedStaticActor::OnAdd()
{
    if (!CStaticActor::OnAdd())
        return false;
    m_started = true;
    StartAmbient();
    return true;
}

void CAnimatedStaticActor::OnShapeInstanceChanged()
{
    m_ambient = nullptr;
    if (m_started)
        StartAmbient();
}

void CAnimatedStaticActor::StartAmbient()
{
    m_ambient = nullptr;
    CActorHandler* instance = GetShapeInstance();
    if (!instance)
    {
        Con::error("Failed to add ambient animation.");
        return;
    }
    RHXi32 sequence = -1;
    for (const char* name : {"ambient", "effect", "Sequence01"})
        if ((sequence = CActorGeometry::FindSequenceByName(instance->GetShape(), name)) >= 0)
            break;
    if (sequence < 0)
        return;
    m_ambient = instance->AddThread();
    if (!m_ambient)
        return;
    m_lastAdvance = GetGameTimeMs();
    instance->SetThreadPos(m_ambient, 0.0f);
    instance->SetThreadTimeScale(m_ambient, 1.0f);
    instance->SetSequence(m_ambient, sequence, 0.0f);
}

void CAnimatedStaticActor::RenderObject(CSceneTraversalState* state, CSceneGraphState* image)
{
    CActorHandler* instance = GetShapeInstance();
    if (!instance || !gShapeDetailManager || !gShapeDetailManager->ApplyDetail(instance))
        return;
    const RHXu32 now = GetEventClock();
    if (m_ambient)
        instance->AdvanceThreadTime(m_ambient, static_cast<RHXf32>(now - m_lastAdvance) * 0.001f);
    m_lastAdvance = now;
    CStaticActor::RenderObject(state, image);
}
