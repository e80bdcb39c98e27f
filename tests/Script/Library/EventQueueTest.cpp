// The scheduler: ordering of equal times, re-entrant posting, cancellation and deleted targets.
#include <string>

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRegistry.h"

using namespace ObjectTest;

namespace
{
class EventQueueTest : public ObjectModelTest
{
  protected:
    CObjectBase* Target()
    {
        auto* object = new ProbeObject("T");
        object->Register();
        GetRootGroup()->AddObject(object);
        Log().clear();
        return object;
    }
};

// Logs "name@clock" when it runs, then runs an optional action.
class LogEvent : public CGameEventBase
{
  public:
    explicit LogEvent(std::string name, void (*action)(CObjectBase*) = nullptr)
        : m_name(std::move(name)), m_action(action)
    {
    }
    ~LogEvent() override { Log().push_back("free " + m_name); }
    void Process(CObjectBase* target) override
    {
        Log().push_back(m_name + "@" + std::to_string(GetEventClock()));
        if (m_action)
            m_action(target);
    }

  private:
    std::string m_name;
    void (*m_action)(CObjectBase*);
};

TEST_F(EventQueueTest, eventsRunInTimeOrderAndEqualTimesInReverseOrderOfPosting)
{
    CObjectBase* t = Target();
    PostTimedEvent(t, new LogEvent("late"), 30);
    PostTimedEvent(t, new LogEvent("first"), 10);
    PostTimedEvent(t, new LogEvent("second"), 10);
    PostTimedEvent(t, new LogEvent("mid"), 20);
    AdvanceEventClock(25);
    EXPECT_EQ(Joined(), "second@10 | free second | first@10 | free first | mid@20 | free mid");
    EXPECT_EQ(GetEventClock(), 25u);
    EXPECT_EQ(GetEventClockTarget(), 25u);
    Log().clear();
    AdvanceEventClockBy(5);
    EXPECT_EQ(Joined(), "late@30 | free late");
    EXPECT_EQ(GetEventClock(), 30u);
}

TEST_F(EventQueueTest, idsCountUpAndANullTargetQueuesNothing)
{
    CObjectBase* t = Target();
    const RHXi32 a = PostTimedEvent(t, new LogEvent("a"), 5);
    const RHXi32 b = PostTimedEvent(t, new LogEvent("b"), 5);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(PostTimedEvent(nullptr, new LogEvent("orphan"), 5), 0);
    EXPECT_EQ(Log().back(), "free orphan");
    EXPECT_EQ(PostTimedEvent(t, new LogEvent("c"), 5), b + 1); // the refused one took no id
}

TEST_F(EventQueueTest, anEventPostedWhileAdvancingRunsInTheSameAdvanceWhenDue)
{
    CObjectBase* t = Target();
    PostTimedEvent(t,
                   new LogEvent("outer",
                                [](CObjectBase* target)
                                {
                                    PostTimedEvent(target, new LogEvent("now"), GetEventClock());
                                    PostTimedEvent(target, new LogEvent("later"), GetEventClock() + 100);
                                }),
                   10);
    AdvanceEventClock(50);
    EXPECT_EQ(Joined(), "outer@10 | free outer | now@10 | free now");
    EXPECT_EQ(GetQueuedEventCount(), 1u);
}

TEST_F(EventQueueTest, cancellationPendingAndTimeLeft)
{
    CObjectBase* t = Target();
    AdvanceEventClock(100);
    const RHXi32 id = PostTimedEvent(t, new LogEvent("x"), 130);
    EXPECT_TRUE(IsTimedEventPending(id));
    EXPECT_EQ(GetTimedEventTimeLeft(id), 30);
    AdvanceEventClock(110);
    EXPECT_EQ(GetTimedEventTimeLeft(id), 20);
    CancelTimedEvent(id);
    EXPECT_FALSE(IsTimedEventPending(id));
    EXPECT_EQ(GetTimedEventTimeLeft(id), 0);
    CancelTimedEvent(id);   // not queued: nothing
    CancelTimedEvent(9999); // never queued: nothing
    AdvanceEventClock(200);
    EXPECT_EQ(Joined(), "free x");
}

TEST_F(EventQueueTest, deletingATargetCancelsItsEventsOnly)
{
    CObjectBase* gone = Target();
    CObjectBase* kept = Target();
    const RHXi32 a = PostTimedEvent(gone, new LogEvent("a"), 10);
    const RHXi32 b = PostTimedEvent(kept, new LogEvent("b"), 10);
    const RHXi32 c = PostTimedEvent(gone, new LogEvent("c"), 20);
    gone->DeleteObject();
    EXPECT_FALSE(IsTimedEventPending(a));
    EXPECT_TRUE(IsTimedEventPending(b));
    EXPECT_FALSE(IsTimedEventPending(c));
    Log().clear();
    AdvanceEventClock(30);
    EXPECT_EQ(Joined(), "b@10 | free b");
}

TEST_F(EventQueueTest, anEventThatDeletesItsTargetOrAnotherQueuedTargetIsSafe)
{
    CObjectBase* self = Target();
    CObjectBase* other = Target();
    static CObjectBase* sOther;
    sOther = other;
    PostTimedEvent(other, new LogEvent("victim"), 10);
    // Posted last for the same time, it runs first.
    PostTimedEvent(self,
                   new LogEvent("killer",
                                [](CObjectBase* target)
                                {
                                    target->DeleteObject();
                                    sOther->DeleteObject();
                                }),
                   10);
    PostTimedEvent(self, new LogEvent("afterwards"), 20);
    Log().clear();
    AdvanceEventClock(30);
    EXPECT_EQ(Joined(), "killer@10 | onRemove T | groupRemove T | free afterwards | destroy T | onRemove T | "
                        "groupRemove T | free victim | destroy T | free killer");
    EXPECT_EQ(GetQueuedEventCount(), 0u);
}

TEST_F(EventQueueTest, anEventOfATargetBeingDeletedIsDroppedWithoutRunning)
{
    // A watcher posts an event for the target while it is being deleted (the watchers are told before
    // the target's events are cancelled): the event is cancelled with the others and never runs.
    auto* target = new ProbeObject("T");
    target->Register();
    auto* watcher = new ProbeObject("W");
    watcher->Register();
    GetRootGroup()->AddObject(watcher);
    watcher->WatchObject(target);
    watcher->m_onNotify = [](ProbeObject*, CObjectBase* object)
    { PostTimedEvent(object, new LogEvent("too late"), GetEventClock()); };
    Log().clear();
    target->DeleteObject();
    EXPECT_EQ(GetQueuedEventCount(), 0u);
    EXPECT_EQ(Joined(), "onRemove T | notify W T | free too late | destroy T");
}

TEST_F(EventQueueTest, eventsDueAcrossTheWrapOfTheClockRunInOrder)
{
    CObjectBase* t = Target();
    AdvanceEventClock(0xFFFFFF00u);
    PostTimedEvent(t, new LogEvent("before"), 0xFFFFFFF0u);
    PostTimedEvent(t, new LogEvent("late"), 0x00000010u);
    PostTimedEvent(t, new LogEvent("soon"), 0x00000005u);
    PostTimedEvent(t, new LogEvent("edge"), 0xFFFFFFFFu);
    Log().clear();
    AdvanceEventClock(0xFFFFFFFEu);
    EXPECT_EQ(Joined(), "before@4294967280 | free before");
    EXPECT_EQ(GetQueuedEventCount(), 3u);
    AdvanceEventClock(0x00000008u);
    EXPECT_EQ(Joined(), "before@4294967280 | free before | edge@4294967295 | free edge | soon@5 | free soon");
    EXPECT_EQ(GetQueuedEventCount(), 1u);
    AdvanceEventClock(0x00000010u);
    EXPECT_EQ(GetQueuedEventCount(), 0u);
    EXPECT_EQ(Log().back(), "free late");
}

TEST(ConsoleEventArguments, textsAreCopiedIntoTheEvent)
{
    std::string first = "Foo";
    std::string second = "with spaces";
    const char* texts[] = {first.c_str(), second.c_str(), ""};
    CConsoleEvent event(3, texts, true);
    first = "changed";
    second = "changed too";
    EXPECT_EQ(event.GetArgCount(), 3);
    EXPECT_STREQ(event.GetArg(0), "Foo");
    EXPECT_STREQ(event.GetArg(1), "with spaces");
    EXPECT_STREQ(event.GetArg(2), "");
    EXPECT_TRUE(event.IsMethod());
    CConsoleEvent none(0, nullptr, false);
    EXPECT_EQ(none.GetArgCount(), 0);
}
} // namespace
