// The scheduler: one list of queued events sorted by due time, run from the head as the clock moves.
#include "Script/EventQueue.h"

#include <cstring>

#include "Common/Memory.h"
#include "Script/ObjectBase.h"

struct EventQueueAccess
{
    static CGameEventBase*& Next(CGameEventBase* event) { return event->m_next; }
};

namespace
{
struct EventQueue
{
    CGameEventBase* head = nullptr;
    RHXu32 clock = 0;
    RHXu32 target = 0;
    RHXi32 nextId = 1;
};

EventQueue gQueue;

CGameEventBase*& NextOf(CGameEventBase* event)
{
    return EventQueueAccess::Next(event);
}

// The link that points at the queued event with that id, or null.
CGameEventBase** FindLink(RHXi32 id)
{
    for (CGameEventBase** link = &gQueue.head; *link; link = &NextOf(*link))
    {
        if ((*link)->GetEventId() == id)
            return link;
    }
    return nullptr;
}
} // namespace

CGameEventBase::~CGameEventBase() = default;

RHXi32 PostTimedEvent(CObjectBase* target, CGameEventBase* event, RHXu32 dueTime)
{
    if (!event)
        return 0;
    event->m_dueTime = dueTime;
    event->m_target = target;
    if (!target)
    {
        delete event;
        return 0;
    }
    event->m_eventId = gQueue.nextId++;
    CGameEventBase** link = &gQueue.head;
    while (*link && (*link)->m_dueTime < dueTime)
        link = &(*link)->m_next;
    event->m_next = *link;
    *link = event;
    return event->m_eventId;
}

void CancelTimedEvent(RHXi32 id)
{
    if (CGameEventBase** link = FindLink(id))
    {
        CGameEventBase* event = *link;
        *link = NextOf(event);
        delete event;
    }
}

void CancelObjectEvents(CObjectBase* target)
{
    for (CGameEventBase** link = &gQueue.head; *link;)
    {
        CGameEventBase* event = *link;
        if (event->GetTarget() == target)
        {
            *link = NextOf(event);
            delete event;
        }
        else
        {
            link = &NextOf(event);
        }
    }
}

bool IsTimedEventPending(RHXi32 id)
{
    return FindLink(id) != nullptr;
}

RHXi32 GetTimedEventTimeLeft(RHXi32 id)
{
    CGameEventBase** link = FindLink(id);
    return link ? static_cast<RHXi32>((*link)->GetDueTime() - gQueue.clock) : 0;
}

RHXu32 GetEventClock()
{
    return gQueue.clock;
}

RHXu32 GetEventClockTarget()
{
    return gQueue.target;
}

void AdvanceEventClock(RHXu32 time)
{
    gQueue.target = time;
    while (gQueue.head && gQueue.head->GetDueTime() <= time)
    {
        // Unlinked before it runs: what the event does to the queue (posting, cancelling, deleting
        // its own target) cannot reach it.
        CGameEventBase* event = gQueue.head;
        gQueue.head = NextOf(event);
        NextOf(event) = nullptr;
        gQueue.clock = event->GetDueTime();
        CObjectBase* target = event->GetTarget();
        if (target && !target->IsDeleted())
            event->Process(target);
        delete event;
    }
    gQueue.clock = time;
}

void AdvanceEventClockBy(RHXu32 milliseconds)
{
    AdvanceEventClock(gQueue.clock + milliseconds);
}

void DeleteAllEvents()
{
    while (CGameEventBase* event = gQueue.head)
    {
        gQueue.head = NextOf(event);
        delete event;
    }
}

void ResetEventQueue()
{
    DeleteAllEvents();
    gQueue.clock = 0;
    gQueue.target = 0;
    gQueue.nextId = 1;
}

RHXu32 GetQueuedEventCount()
{
    RHXu32 count = 0;
    for (CGameEventBase* event = gQueue.head; event; event = NextOf(event))
        ++count;
    return count;
}

// ---- CConsoleEvent ----

CConsoleEvent::CConsoleEvent(RHXi32 count, const char* const* texts, bool isMethod)
    : m_argCount(count > 0 ? count : 0), m_isMethod(isMethod)
{
    std::size_t size = sizeof(char*) * static_cast<std::size_t>(m_argCount);
    for (RHXi32 i = 0; i < m_argCount; ++i)
        size += std::strlen(texts[i]) + 1;
    m_args = static_cast<char**>(MemAlloc(size ? size : 1, "Script/ObjectBase", __LINE__));
    char* text = reinterpret_cast<char*>(m_args + m_argCount);
    for (RHXi32 i = 0; i < m_argCount; ++i)
    {
        const std::size_t length = std::strlen(texts[i]) + 1;
        std::memcpy(text, texts[i], length);
        m_args[i] = text;
        text += length;
    }
}

CConsoleEvent::~CConsoleEvent()
{
    MemFree(m_args);
}

// Not available yet: the console front end that runs script calls is not built, so the call is dropped.
void CConsoleEvent::Process(CObjectBase*) {}
