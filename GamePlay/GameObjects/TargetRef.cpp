// TargetRef: the object or place of a skill and its wire form.
#include "GamePlay/GameObjects/TargetRef.h"

#include "Common/StreamMath.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
CObjectBase* ControlObjectOf(CNetConn* connection)
{
    auto* game = dynamic_cast<CGameConn*>(connection);
    return game ? game->GetControlObject() : nullptr;
}
} // namespace

TargetRef::TargetRef(CGameObject* object)
{
    m_transform.Identity();
    SetObject(object);
}

void TargetRef::SetObject(CGameObject* object)
{
    if (m_object.Get() != object)
        m_object = object;
    if (CGameObject* held = m_object.Get())
        m_transform = held->GetTransform();
}

void TargetRef::SetPosition(const CPoint3F& point)
{
    m_transform.SetColumn(3, point);
}

CMatrixF TargetRef::GetTransform() const
{
    const CGameObject* held = m_object.Get();
    return held ? held->GetTransform() : m_transform;
}

CPoint3F TargetRef::GetPosition() const
{
    const CGameObject* held = m_object.Get();
    return held ? held->GetWorldPosition() : GetStoredPosition();
}

void TargetRef::Pack(CNetConn* connection, CPacketStream* stream) const
{
    CGameObject* held = m_object.Get();
    const bool isControl = held && connection && ControlObjectOf(connection) == held;
    if (!stream->WriteFlag(isControl))
    {
        const RHXi32 index = held && connection ? connection->GetGhostIndex(held) : -1;
        if (!stream->WriteFlag(index < 0))
            stream->WriteInt(static_cast<RHXu32>(index), kGhostIndexBits);
    }
    stream->WriteMatrixF(m_transform);
    stream->WriteFloat(m_value);
}

void TargetRef::Unpack(CNetConn* connection, CPacketStream* stream)
{
    CGameObject* object = nullptr;
    if (stream->ReadFlag())
        object = dynamic_cast<CGameObject*>(ControlObjectOf(connection));
    else if (!stream->ReadFlag())
    {
        const RHXi32 index = static_cast<RHXi32>(stream->ReadInt(kGhostIndexBits));
        object = connection ? dynamic_cast<CGameObject*>(connection->ResolveGhost(index)) : nullptr;
        if (object && (object->GetTypeMask() & kResolvableTypes) == 0)
            object = nullptr;
    }
    m_object = object;
    stream->ReadMatrixF(m_transform);
    stream->ReadFloat(m_value);
}

SpellEndpoint TargetRef::ToEndpoint() const
{
    SpellEndpoint endpoint;
    endpoint.object = m_object.Get();
    endpoint.transform = m_transform;
    endpoint.value = m_value;
    return endpoint;
}
