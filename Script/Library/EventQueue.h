// The scheduler: events due at a later time of the simulation clock, kept in time order and run when
// the application advances the clock. Main thread only.
#pragma once

#include "Common/Types.h"

class CObjectBase;

// The base of every queued event. The queue owns a queued event and deletes it after it ran or when
// it is cancelled.
class CGameEventBase
{
  public:
    CGameEventBase() = default;
    virtual ~CGameEventBase();
    CGameEventBase(const CGameEventBase&) = delete;
    CGameEventBase& operator=(const CGameEventBase&) = delete;

    // Runs the event for its target; never called for a target that is being deleted.
    virtual void Process(CObjectBase* target) = 0;

    RHXu32 GetDueTime() const { return m_dueTime; }
    RHXi32 GetEventId() const { return m_eventId; }
    CObjectBase* GetTarget() const { return m_target; }

  private:
    friend RHXi32 PostTimedEvent(CObjectBase* target, CGameEventBase* event, RHXu32 dueTime);
    friend struct EventQueueAccess;

    CGameEventBase* m_next = nullptr;
    RHXu32 m_dueTime = 0;
    RHXi32 m_eventId = 0;
    CObjectBase* m_target = nullptr;
};

// A delayed call of a script function (or, with the method flag, a method of the target) with copied
// argument texts.
class CConsoleEvent : public CGameEventBase
{
  public:
    // Copies count texts into one allocation (the pointers followed by the texts).
    CConsoleEvent(RHXi32 count, const char* const* texts, bool isMethod);
    ~CConsoleEvent() override;

    // A method event calls Con::execute (target, count, texts), a global one Con::executeGlobal.
    void Process(CObjectBase* target) override;

    RHXi32 GetArgCount() const { return m_argCount; }
    const char* GetArg(RHXi32 i) const { return m_args[i]; }
    bool IsMethod() const { return m_isMethod; }

  private:
    RHXi32 m_argCount;
    char** m_args;
    bool m_isMethod;
};

// Queues event for target at dueTime and returns its id (counting up from 1, never reused). A null
// target deletes the event and returns 0. Of events with equal due times the one posted last runs first.
RHXi32 PostTimedEvent(CObjectBase* target, CGameEventBase* event, RHXu32 dueTime);
// Unlinks and deletes the queued event with that id; nothing when none.
void CancelTimedEvent(RHXi32 id);
// Unlinks and deletes every queued event of target (unregistration calls it).
void CancelObjectEvents(CObjectBase* target);
bool IsTimedEventPending(RHXi32 id);
// Due time minus the clock; 0 when no such event is queued.
RHXi32 GetTimedEventTimeLeft(RHXi32 id);

RHXu32 GetEventClock();
RHXu32 GetEventClockTarget();
// Runs, in time order, every event due no later than time (events posted meanwhile included), then
// sets the clock to time.
void AdvanceEventClock(RHXu32 time);
void AdvanceEventClockBy(RHXu32 milliseconds);

// The due time of the first queued event; false when none is queued.
bool GetFirstTimedEventDueTime(RHXu32& dueTime);
// Moves the clock to the first queued event's due time and runs that one event; false when none is
// queued. A host without a frame loop (the headless script runner) steps through events with it.
bool RunFirstTimedEvent();

// Clock 0, target 0, next id 1; events still queued are deleted.
void ResetEventQueue();
// Deletes every queued event (the clock stays).
void DeleteAllEvents();
// The number of queued events.
RHXu32 GetQueuedEventCount();
