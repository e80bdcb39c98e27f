// The ghosting events: ghosting messages and ghost-always objects.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CNetObject;

// Switches ghosting on and off. Both ways. Wire: the sequence as 4 raw bytes, the type in 3 bits
// and the ghost count in 15; the receiver calls the connection's handleGhostMessage.
class GhostingMessageEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(GhostingMessageEvent);

  public:
    enum Type : RHXu32
    {
        GhostAlwaysDone = 0,
        ReadyForNormalGhosts = 1,
        EndGhosting = 2,
        GhostAlwaysStarting = 3,
    };

    GhostingMessageEvent() = default;
    GhostingMessageEvent(RHXu32 sequence, RHXu32 type, RHXu32 ghostCount)
        : m_sequence(sequence), m_type(type), m_ghostCount(ghostCount)
    {
    }

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    void Process(CNetConn* connection) override;

    RHXu32 GetSequence() const { return m_sequence; }
    RHXu32 GetType() const { return m_type; }
    RHXu32 GetGhostCount() const { return m_ghostCount; }

  private:
    RHXu32 m_sequence = 0;
    RHXu32 m_type = 0;
    RHXu32 m_ghostCount = 0;
};

// An object sent once, ahead of normal ghosting. Both ways. Wire: the ghost index in 14 bits, a
// flag, and when set the class id (7 bits) and the object's update with every mask bit set.
class GhostAlwaysObjectEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(GhostAlwaysObjectEvent);

  public:
    static constexpr RHXi32 kIndexBits = 14;

    GhostAlwaysObjectEvent() = default;
    // The sender's form; the event does not own the object.
    GhostAlwaysObjectEvent(CNetObject* object, RHXi32 ghostIndex);
    // Deletes an object it still owns.
    ~GhostAlwaysObjectEvent() override;

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Calls "onGhostAlwaysObjectReceived", then hands the object to the connection.
    void Process(CNetConn* connection) override;

    bool IsValid() const { return m_valid; }
    RHXi32 GetGhostIndex() const { return m_ghostIndex; }

  private:
    CNetObject* m_object = nullptr;
    RHXi32 m_ghostIndex = 0;
    bool m_valid = false;
    bool m_ownsObject = false;
};
