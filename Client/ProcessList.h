// The client process lists: the time-critical objects in tick order, advanced in fixed 32 ms ticks
// with the moves of the controlled object fed into their ticks. Main thread only; ticking allocates
// nothing (the links live in the objects, a pass's temporary sentinel on the stack).
#pragma once

#include "Common/Types.h"
#include "Graphics/Scene/TimeCriticalObject.h"

struct CMove;

// What the process list uses of a game connection: its move queue and its control object.
class CProcessListConnection
{
  public:
    virtual ~CProcessListConnection() = default;
    // Every queued move applied and 30 or more waiting for the server: time passes without ticks.
    virtual bool IsMoveQueueFull() = 0;
    virtual bool HasMoves() = 0;
    // The first unprocessed move and the number of unprocessed moves (consecutive records).
    virtual void GetMoves(const CMove*& first, RHXu32& count) = 0;
    virtual void ClearMoves(RHXu32 count) = 0;
    // Turns the player's input into the move of the tick at tickTimeMs.
    virtual void CollectMove(RHXu32 tickTimeMs) = 0;
    virtual CTimeCriticalObject* GetControlObject() = 0;
    virtual bool AreMovesSuspended() = 0;
};

// Where the list finds its connections.
class CProcessListConnections
{
  public:
    virtual ~CProcessListConnections() = default;
    // The connection to the map server, or null before one exists.
    virtual CProcessListConnection* ServerConnection() = 0;
    // For a game object (type bit 0x1000), the connection that controls it; null otherwise.
    virtual CProcessListConnection* ControllingConnection(CTimeCriticalObject* object) = 0;
};

class CProcessList : public CProcessListMembership
{
  public:
    static constexpr RHXu32 kTickMs = 32;

    CProcessList() = default;
    CProcessList(const CProcessList&) = delete;
    CProcessList& operator=(const CProcessList&) = delete;

    // Advances the list's clock by a step: as many whole ticks as the step reaches, the moves of
    // the control object, then the interpolation fraction and the frame-time advance.
    void AdvanceClientTime(RHXu32 stepMs);
    // One tick over all members in order. A member whose delete-on-tick flag is set is deleted at
    // its turn; members removed during the tick are not visited; members added wait for the next.
    void AdvanceObjects();
    // Rebuilds the order so that every member comes after its process-after object; a chain that
    // reaches a member already placed in this pass stops there, which breaks cycles.
    void OrderList();

    // Links the object (in no list) at the tail.
    void Append(CTimeCriticalObject* object) override { object->LinkBefore(&m_sentinel); }
    // The order is rebuilt before the next advance.
    void MarkForReorder() override { m_dirty = true; }
    // Null (the default) means no connection exists.
    void SetConnections(CProcessListConnections* connections) { m_connections = connections; }

    // The first member, or the sentinel (End) when the list is empty.
    CTimeCriticalObject* First() const { return m_sentinel.ProcessNext(); }
    const CTimeCriticalObject* End() const { return &m_sentinel; }
    bool IsEmpty() const { return First() == End(); }

    RHXu32 GetCurrentTag() const { return m_currentTag; }
    RHXu32 GetLastTick() const { return m_lastTick; }
    RHXu32 GetLastTime() const { return m_lastTime; }
    RHXu32 GetLastDelta() const { return m_lastDelta; }
    bool IsDirty() const { return m_dirty; }

  private:
    void InterpolateAll(RHXf32 fraction);
    void AdvanceAll(RHXf32 seconds);
    void ProcessMoves(CTimeCriticalObject* object, CProcessListConnection* connection, bool suspended);

    CTimeCriticalObject m_sentinel;
    RHXu32 m_currentTag = 0;
    RHXu32 m_lastTick = 0;
    RHXu32 m_lastTime = 0;
    RHXu32 m_lastDelta = 0;
    bool m_dirty = false;
    CProcessListConnections* m_connections = nullptr;
};

// Ghosts (objects received from the server) join the client list; objects made locally join the
// server list, which the client never advances. Both are made at static initialisation, when they
// are registered as the lists that time-critical objects join, and live until exit.
CProcessList& ClientProcessList();
CProcessList& ServerProcessList();
