// The time-critical object: a world object that the client process list advances in 32 ms ticks.
// This holds what the process list uses (its links, the ordering tag, the process-after watch, the
// two flags and the three tick operations); the scene objects grow it.
#pragma once

#include "Common/Types.h"
#include "Script/ObjectBase.h"
#include "Script/ObjectRef.h"

struct CMove;

class CTimeCriticalObject : public CObjectBase
{
  public:
    // Linked to itself: in no list.
    CTimeCriticalObject();
    // Leaves the list it is in.
    ~CTimeCriticalObject() override;

    // One tick with the move of the controlled object, or with none.
    virtual void ProcessTick(const CMove* move);
    // Where the present moment lies between the last tick (0) and the next one (towards 1).
    virtual void InterpolateTick(RHXf32 fraction);
    // Frame-time effects over the real time of a step.
    virtual void AdvanceTime(RHXf32 seconds);

    // The list links: a circular, doubly linked ring through its sentinel.
    CTimeCriticalObject* ProcessNext() const { return m_processNext; }
    CTimeCriticalObject* ProcessPrevious() const { return m_processPrevious; }
    // Links this object (which must be in no list) directly after (or before) other.
    void ProcessLinkAfter(CTimeCriticalObject* other);
    void ProcessLinkBefore(CTimeCriticalObject* other);
    // Leaves the ring; the object is then linked to itself.
    void ProcessUnlink();
    // Leaves its ring and joins other's directly before other, in one step.
    void ProcessMoveBefore(CTimeCriticalObject* other);
    bool IsProcessLinked() const { return m_processNext != this; }

    // The object this one must tick after; it clears itself when that object leaves the registry.
    CTimeCriticalObject* GetProcessAfter() const { return m_processAfter.Get(); }
    void SetProcessAfterObject(CTimeCriticalObject* object) { m_processAfter = object; }

    RHXu32 m_processTag = 0;
    bool m_tickEnabled = true;
    bool m_deleteOnTick = false;

  private:
    CTimeCriticalObject* m_processNext;
    CTimeCriticalObject* m_processPrevious;
    CObjectRef<CTimeCriticalObject> m_processAfter;
};
