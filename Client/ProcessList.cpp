// The client process lists: fixed-tick advance, per-tick pass and process-after ordering.
#include "Client/ProcessList.h"

#include "Network/Move.h"

namespace
{
// Hangs every member of the list headed by sentinel on temporary, in order, leaving sentinel alone.
void MoveMembersTo(CTimeCriticalObject& sentinel, CTimeCriticalObject& temporary)
{
    temporary.LinkAfter(&sentinel);
    sentinel.UnlinkFromProcessList();
}
} // namespace

// The walks of the interpolation and the time advance read the members two ahead before calling
// one (members may not join or leave the list inside these calls), so that the pointer chase to the
// following member overlaps the call instead of waiting for it.
void CProcessList::InterpolateAll(RHXf32 fraction)
{
    CTimeCriticalObject* object = First();
    CTimeCriticalObject* next = object->ProcessNext();
    while (object != &m_sentinel)
    {
        CTimeCriticalObject* const following = next->ProcessNext();
        if (object->m_tickEnabled)
            object->InterpolateTick(fraction);
        object = next;
        next = following;
    }
}

void CProcessList::AdvanceAll(RHXf32 seconds)
{
    CTimeCriticalObject* object = First();
    CTimeCriticalObject* next = object->ProcessNext();
    while (object != &m_sentinel)
    {
        CTimeCriticalObject* const following = next->ProcessNext();
        object->AdvanceTime(seconds);
        object = next;
        next = following;
    }
}

void CProcessList::ProcessMoves(CTimeCriticalObject* object, CProcessListConnection* connection, bool suspended)
{
    const CMove* first = nullptr;
    RHXu32 count = 0;
    connection->GetMoves(first, count);
    if (!suspended && first)
        for (RHXu32 i = 0; i < count; ++i)
            object->ProcessTick(&first[i]);
    connection->ClearMoves(count);
}

void CProcessList::AdvanceClientTime(RHXu32 stepMs)
{
    if (m_dirty)
        OrderList();
    const RHXu32 targetTime = m_lastTime + stepMs;
    const RHXu32 targetTick = (targetTime + kTickMs - 1) & ~(kTickMs - 1);
    const RHXu32 tickCount = (targetTick - m_lastTick) >> 5;

    CProcessListConnection* connection = m_connections ? m_connections->ServerConnection() : nullptr;
    if (connection && connection->IsMoveQueueFull())
    {
        // The server has not acknowledged enough moves: the time is consumed without ticks and
        // never made up.
        m_lastTick = targetTick;
        m_lastTime = targetTime;
        return;
    }
    CTimeCriticalObject* control = connection && connection->HasMoves() ? connection->GetControlObject() : nullptr;

    // Back onto the last tick position before new ticks or moves run.
    if (m_lastDelta != 0 && (tickCount > 0 || control))
        InterpolateAll(0.0f);

    if (tickCount > 0)
    {
        while (m_lastTick != targetTick)
        {
            if (connection)
                connection->CollectMove(m_lastTick);
            AdvanceObjects();
            m_lastTick += kTickMs;
        }
    }
    else if (control)
        ProcessMoves(control, connection, false);

    m_lastDelta = (0u - targetTime) & (kTickMs - 1);
    InterpolateAll(static_cast<RHXf32>(m_lastDelta) / static_cast<RHXf32>(kTickMs));

    AdvanceAll(static_cast<RHXf32>(stepMs) * 0.001f);
    m_lastTime = targetTime;
}

void CProcessList::AdvanceObjects()
{
    CTimeCriticalObject pending;
    MoveMembersTo(m_sentinel, pending);
    while (pending.ProcessNext() != &pending)
    {
        CTimeCriticalObject* object = pending.ProcessNext();
        if (object->m_deleteOnTick)
        {
            // Out of the ring first, so that a deletion the object system refuses (one already
            // under way) cannot leave it first in the ring for ever.
            object->UnlinkFromProcessList();
            object->DeleteObject();
            continue;
        }
        // Back at the tail: the order stays, and whatever the tick does to the object (even
        // deleting it) happens outside the pending ring.
        object->UnlinkFromProcessList();
        object->LinkBefore(&m_sentinel);
        CProcessListConnection* controller = m_connections ? m_connections->ControllingConnection(object) : nullptr;
        if (controller && controller->GetControlObject() == object)
            ProcessMoves(object, controller, controller->AreMovesSuspended());
        else if (object->m_tickEnabled)
            object->ProcessTick(nullptr);
    }
}

void CProcessList::OrderList()
{
    if (++m_currentTag == 0)
        m_currentTag = 1;
    CTimeCriticalObject pending;
    MoveMembersTo(m_sentinel, pending);
    while (pending.ProcessNext() != &pending)
    {
        CTimeCriticalObject* object = pending.ProcessNext();
        object->m_processTag = m_currentTag;
        object->UnlinkFromProcessList();
        // The chain of objects this one must follow forms a small ring in front of it, deepest
        // first, which then goes to the tail whole. The chain stops at an object already placed in
        // this pass (which also ends a cycle) and at one that is in no list, which is no member.
        CTimeCriticalObject* current = object;
        while (CTimeCriticalObject* after = current->GetProcessAfter())
        {
            if (after->m_processTag == m_currentTag || !after->IsProcessLinked())
                break;
            after->m_processTag = m_currentTag;
            after->UnlinkFromProcessList();
            after->LinkBefore(current);
            current = after;
        }
        current->SpliceBefore(&m_sentinel);
    }
    m_dirty = false;
}

CProcessList& ClientProcessList()
{
    static CProcessList list;
    return list;
}

CProcessList& ServerProcessList()
{
    static CProcessList list;
    return list;
}

namespace
{
// Both lists exist before main runs, so every object added later finds the list of its side.
const bool sListsRegistered = (SetTimeCriticalProcessLists(&ClientProcessList(), &ServerProcessList()), true);
} // namespace
