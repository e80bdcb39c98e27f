// The entries of the local object grid and their shared holder count.
#include "GamePlay/Common/LocalObjectPropertyData.h"

#include "Graphics/Scene/RenderableObject.h"
#include "Script/Objects/ObjectRegistry.h"

CLocalObjectPropertyData::~CLocalObjectPropertyData()
{
    // The derived part is gone here, so no DestroyObject can run: the cell released the entry.
    if (m_previousLinked)
        m_previousLinked->m_nextLinked = m_nextLinked;
    if (m_nextLinked)
        m_nextLinked->m_previousLinked = m_previousLinked;
}

bool CLocalObjectPropertyData::Take()
{
    if (m_object)
        return true;
    // Share the live object of an entry of the same object in another cell.
    CLocalObjectPropertyData* holder = nullptr;
    for (CLocalObjectPropertyData* e = m_previousLinked; e && !holder; e = e->m_previousLinked)
        if (e->m_object && e->m_holders)
            holder = e;
    for (CLocalObjectPropertyData* e = m_nextLinked; e && !holder; e = e->m_nextLinked)
        if (e->m_object && e->m_holders)
            holder = e;
    if (holder)
    {
        m_object = holder->m_object;
        m_holders = holder->m_holders;
        ++*m_holders;
        return true;
    }
    CObjectBase* made = CreateObject();
    if (!made)
        return false;
    m_object = made;
    m_holders = new RHXi32(1);
    return true;
}

void CLocalObjectPropertyData::Release()
{
    if (!m_object)
        return;
    if (m_holders)
    {
        if (*m_holders > 0)
            --*m_holders;
        if (*m_holders == 0)
        {
            DestroyObject(m_object);
            delete m_holders;
        }
    }
    m_object = nullptr;
    m_holders = nullptr;
}

void CLocalObjectPropertyData::LinkAfter(CLocalObjectPropertyData* previous)
{
    if (!previous || previous == this)
        return;
    m_previousLinked = previous;
    m_nextLinked = previous->m_nextLinked;
    if (m_nextLinked)
        m_nextLinked->m_previousLinked = this;
    previous->m_nextLinked = this;
}

void CStaticActorPropertyData::Capture(CRenderableObject* object)
{
    m_actorId = object ? object->GetId() : 0;
}

CObjectBase* CStaticActorPropertyData::CreateObject()
{
    ObjectIdDictionary* ids = ObjectRegistry::IdDictionary();
    if (!ids || m_actorId == 0)
        return nullptr;
    return ids->Find(m_actorId);
}

void CStaticActorPropertyData::DestroyObject(CObjectBase*)
{
    // The client object manager owns the actor: letting the grid go leaves it alive.
}

namespace
{
CAmbientAudioCalls& InstalledAudioCalls()
{
    static CAmbientAudioCalls calls;
    return calls;
}
} // namespace

void CAmbientAudioExPropertyData::SetAudioCalls(const CAmbientAudioCalls& calls)
{
    InstalledAudioCalls() = calls;
}

const CAmbientAudioCalls& CAmbientAudioExPropertyData::AudioCalls()
{
    return InstalledAudioCalls();
}

void CAmbientAudioExPropertyData::Capture(CRenderableObject* object)
{
    const CAmbientAudioCalls& calls = AudioCalls();
    const char* name = calls.profileNameOf && object ? calls.profileNameOf(object) : nullptr;
    m_profileName = name ? name : "";
}

CObjectBase* CAmbientAudioExPropertyData::CreateObject()
{
    const CAmbientAudioCalls& calls = AudioCalls();
    if (!calls.createEmitter || m_profileName.empty())
        return nullptr;
    return calls.createEmitter(m_profileName.c_str());
}

void CAmbientAudioExPropertyData::DestroyObject(CObjectBase* object)
{
    const CAmbientAudioCalls& calls = AudioCalls();
    if (calls.destroyEmitter && object)
        calls.destroyEmitter(object);
}
