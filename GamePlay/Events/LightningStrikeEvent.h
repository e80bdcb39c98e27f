// LightningStrikeEvent: the server's lightning strike (or warning flash) of a lightning storm.
#pragma once

#include "Common/Types.h"
#include "Network/NetObject.h"
#include "Network/NetworkEvent.h"
#include "Script/Objects/ObjectRef.h"

class CRenderableObject;

// What a processed strike does: the effects register it (the lightning object makes the strike
// when the ghost is one); null does nothing. lightning is the resolved ghost, target the struck
// object or null, x and y the strike's place in the storm's box (0 to 1).
using LightningStrikeHandler = void (*)(CNetObject* lightning, CRenderableObject* target, RHXf32 x, RHXf32 y);
void SetLightningStrikeHandler(LightningStrikeHandler handler);
LightningStrikeHandler GetLightningStrikeHandler();

// Server to client. Wire form: flag (the event carries a strike; nothing more when clear), the
// lightning object's ghost index (15 bits), x and y as 10-bit unit floats, flag and the target's
// ghost index (15 bits).
class LightningStrikeEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(LightningStrikeEvent);

  public:
    static constexpr RHXi32 kGhostIndexBits = 15;
    static constexpr RHXi32 kFractionBits = 10;

    LightningStrikeEvent() = default;
    // A strike of the object at (x, y), with a target or none; a warning flash without x and y
    // gives the box's centre.
    LightningStrikeEvent(CNetObject* lightning, CRenderableObject* target, RHXf32 x = 0.5f, RHXf32 y = 0.5f);

    // Without a connection the indices given by SetGhostIndices are written; with one, the
    // objects' ghost indices on it. No index for the lightning object: only the clear flag.
    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // A lightning index that names no ghost leaves the event empty (processing does nothing); a
    // target that names none prints an error and the strike goes on without one.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Hands a resolved strike to the registered handler.
    void Process(CNetConn* connection) override;

    void SetGhostIndices(RHXi32 lightning, RHXi32 target)
    {
        m_lightningIndex = lightning;
        m_targetIndex = target;
    }
    CNetObject* GetLightning() const { return m_lightning.Get(); }
    CRenderableObject* GetTarget() const;
    RHXf32 GetX() const { return m_x; }
    RHXf32 GetY() const { return m_y; }

  private:
    CObjectRef<CNetObject> m_lightning;
    CObjectRef<CNetObject> m_target;
    RHXi32 m_lightningIndex = -1;
    RHXi32 m_targetIndex = -1;
    RHXf32 m_x = 0.5f;
    RHXf32 m_y = 0.5f;
};
