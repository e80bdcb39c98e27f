// The scheduler: one list of queued events sorted by due time, run from the head as the clock moves.
#include "Script/Library/EventQueue.h"

#include <cstring>
#include <vector>

#include "Common/Memory.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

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

// Whether due time a comes before b on the 32-bit millisecond clock, which wraps after about 49.7
// days: by the signed difference, so that a time just after the wrap is later than one just before.
bool DueBefore(RHXu32 a, RHXu32 b)
{
    return static_cast<RHXi32>(a - b) < 0;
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
    while (*link && DueBefore((*link)->m_dueTime, dueTime))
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

namespace
{
// Runs the first queued event with the clock at its due time. It is unlinked before it runs:
// what the event does to the queue (posting, cancelling, deleting its own target) cannot reach it.
void RunHeadEvent()
{
    CGameEventBase* event = gQueue.head;
    gQueue.head = NextOf(event);
    NextOf(event) = nullptr;
    gQueue.clock = event->GetDueTime();
    CObjectBase* target = event->GetTarget();
    if (target && !target->IsDeleted())
        event->Process(target);
    delete event;
}

} // namespace

void AdvanceEventClock(RHXu32 time)
{
    gQueue.target = time;
    while (gQueue.head && !DueBefore(time, gQueue.head->GetDueTime()))
        RunHeadEvent();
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

bool GetFirstTimedEventDueTime(RHXu32& dueTime)
{
    if (!gQueue.head)
        return false;
    dueTime = gQueue.head->GetDueTime();
    return true;
}

bool RunFirstTimedEvent()
{
    if (!gQueue.head)
        return false;
    gQueue.target = gQueue.head->GetDueTime();
    RunHeadEvent();
    return true;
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

void CConsoleEvent::Process(CObjectBase* target)
{
    const char** argv = const_cast<const char**>(m_args);
    if (m_isMethod)
        Con::execute(target, m_argCount, argv);
    else
        Con::executeGlobal(m_argCount, argv);
}

// ---- script functions ----

namespace
{
// A delay text read as a number and truncated toward zero to whole milliseconds.
RHXu32 DelayOf(const char* text)
{
    return static_cast<RHXu32>(Con::truncToInt(Con::readNumber(text)));
}

RHXi32 ScheduleFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    const RHXu32 delay = DelayOf(argv[1]);
    CObjectBase* target = LookupObject(argv[2]);
    if (!target)
    {
        // The text 0 stands for RootGroup (when it exists); anything else that names nothing queues nothing.
        if (argv[2][0] != '0')
            return 0;
        target = GetRootGroup();
        if (!target)
            return 0;
    }
    auto* event = new CConsoleEvent(argc - 3, argv + 3, false);
    return PostTimedEvent(target, event, GetEventClock() + delay);
}

RHXi32 ScheduleMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (!object)
        return 0;
    const RHXu32 delay = DelayOf(argv[2]);
    // (schedule, id, time, command, args...) becomes (command, id, args...).
    std::vector<const char*> texts(argv + 2, argv + argc);
    texts[0] = argv[3];
    texts[1] = argv[1];
    auto* event = new CConsoleEvent(argc - 2, texts.data(), true);
    return PostTimedEvent(object, event, GetEventClock() + delay);
}

void CancelFunction(CObjectBase*, RHXi32, const char** argv)
{
    CancelTimedEvent(Con::readInt(argv[1]));
}

bool IsEventPendingFunction(CObjectBase*, RHXi32, const char** argv)
{
    return IsTimedEventPending(Con::readInt(argv[1]));
}

RHXi32 GetScheduleTimeFunction(CObjectBase*, RHXi32, const char** argv)
{
    return GetTimedEventTimeLeft(Con::readInt(argv[1]));
}

const CConsoleFunctionDecl gScheduleDecl(nullptr, "schedule", ScheduleFunction,
                                         "schedule(time, targetobj, command, <arg1...argN>)", 4, 0);
const CConsoleFunctionDecl gScheduleMethodDecl("CObjectBase", "schedule", ScheduleMethod,
                                               "object.schedule(time, command, <arg1...argN>);", 4, 0);
const CConsoleFunctionDecl gCancelDecl(nullptr, "cancel", CancelFunction, "cancel(eventId)", 2, 2);
const CConsoleFunctionDecl gIsEventPendingDecl(nullptr, "isEventPending", IsEventPendingFunction,
                                               "isEventPending(%scheduleId);", 2, 2);
const CConsoleFunctionDecl gGetScheduleTimeDecl(nullptr, "GetScheduleTime", GetScheduleTimeFunction,
                                                "GetScheduleTime(id)", 2, 2);
} // namespace
