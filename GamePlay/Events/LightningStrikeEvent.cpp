// The lightning strike event: its wire form with ghost indices and unit fractions, and the hand-over
// of a resolved strike to the effects.
#include "GamePlay/Events/LightningStrikeEvent.h"

#include "Graphics/Scene/RenderableObject.h"
#include "Network/NetConn.h"
#include "Network/NetObject.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"

IMPLEMENT_NET_EVENT(LightningStrikeEvent, kEventDirectionServerToClient);

namespace
{
LightningStrikeHandler sHandler = nullptr;
} // namespace

void SetLightningStrikeHandler(LightningStrikeHandler handler)
{
    sHandler = handler;
}

LightningStrikeHandler GetLightningStrikeHandler()
{
    return sHandler;
}

LightningStrikeEvent::LightningStrikeEvent(CNetObject* lightning, CRenderableObject* target, RHXf32 x, RHXf32 y)
    : m_x(x), m_y(y)
{
    m_lightning = lightning;
    m_target = target;
}

CRenderableObject* LightningStrikeEvent::GetTarget() const
{
    return dynamic_cast<CRenderableObject*>(m_target.Get());
}

void LightningStrikeEvent::Pack(CNetConn* connection, CPacketStream* s)
{
    RHXi32 lightning = m_lightningIndex;
    RHXi32 target = m_targetIndex;
    if (connection)
    {
        lightning = m_lightning ? connection->GetGhostIndex(m_lightning.Get()) : -1;
        target = m_target ? connection->GetGhostIndex(m_target.Get()) : -1;
    }
    if (!s->WriteFlag(lightning >= 0 && lightning <= CNetConn::kMaxGhostCount))
        return;
    s->WriteInt(static_cast<RHXu32>(lightning), kGhostIndexBits);
    s->WriteFloat(m_x, kFractionBits);
    s->WriteFloat(m_y, kFractionBits);
    if (s->WriteFlag(target >= 0 && target <= CNetConn::kMaxGhostCount))
        s->WriteInt(static_cast<RHXu32>(target), kGhostIndexBits);
}

void LightningStrikeEvent::Unpack(CNetConn* connection, CPacketStream* s)
{
    m_lightning = nullptr;
    m_target = nullptr;
    if (!s->ReadFlag())
        return;
    m_lightningIndex = static_cast<RHXi32>(s->ReadInt(kGhostIndexBits));
    m_x = s->ReadFloat(kFractionBits);
    m_y = s->ReadFloat(kFractionBits);
    m_targetIndex = -1;
    if (s->ReadFlag())
        m_targetIndex = static_cast<RHXi32>(s->ReadInt(kGhostIndexBits));
    if (s->GetError() || !connection)
        return;
    // An index that names no ghost leaves the event empty; the handler checks the kind.
    m_lightning = connection->ResolveGhost(m_lightningIndex);
    if (m_targetIndex >= 0)
    {
        CNetObject* target = connection->ResolveGhost(m_targetIndex);
        if (dynamic_cast<CRenderableObject*>(target))
            m_target = target;
        else
            Con::error("LightningStrikeEvent::Unpack: could not resolve target ghost properly");
    }
}

void LightningStrikeEvent::Process(CNetConn*)
{
    if (m_lightning && sHandler)
        sHandler(m_lightning.Get(), GetTarget(), m_x, m_y);
}
