// Delete watches, pointer watches, CObjectRef and the order of the deletion steps.
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRef.h"
#include "Script/Objects/ObjectRegistry.h"

using namespace ObjectTest;

namespace
{
class ObjectWatchTest : public ObjectModelTest
{
};

// Records, from inside a watcher's notification, what the registry and the scheduler still show.
struct DuringNotify
{
    static inline bool stillFindable = false;
    static inline bool eventStillPending = false;
    static inline RHXi32 eventId = 0;
    static inline RHXi32 id = 0;
};

class NullEvent : public CGameEventBase
{
  public:
    void Process(CObjectBase*) override { Log().push_back("event ran"); }
};

// The subject's destructor checks what is left when it runs.
class CheckedProbe : public ProbeObject
{
  public:
    using ProbeObject::ProbeObject;
    ~CheckedProbe() override
    {
        Log().push_back(std::string("findable ") + (LookupObjectById(GetId()) ? "yes" : "no") + ", pending " +
                        (IsTimedEventPending(m_eventId) ? "yes" : "no") + ", group " + (GetGroup() ? "yes" : "no"));
    }
    RHXi32 m_eventId = 0;
};

TEST_F(ObjectWatchTest, deletionRunsItsStepsInOrder)
{
    auto* group = new ProbeGroup("G");
    group->Register();
    GetRootGroup()->AddObject(group);
    auto* set = new ProbeSet("S");
    set->Register();
    GetRootGroup()->AddObject(set);
    auto* watched = new ProbeObject("W");
    watched->Register();
    GetRootGroup()->AddObject(watched);
    auto* watcher = new ProbeObject("N");
    watcher->Register();
    GetRootGroup()->AddObject(watcher);

    auto* subject = new CheckedProbe("A");
    subject->Register();
    group->AddObject(subject);
    set->AddObject(subject);
    subject->WatchObject(watched); // its own watch, dropped at step 3
    watcher->WatchObject(subject); // told at step 5
    CObjectRef<CObjectBase> ref(subject);
    subject->m_eventId = PostTimedEvent(subject, new NullEvent, 100);
    DuringNotify::eventId = subject->m_eventId;
    DuringNotify::id = subject->GetId();
    watcher->m_onNotify = [](ProbeObject*, CObjectBase*)
    {
        DuringNotify::stillFindable = LookupObjectById(DuringNotify::id) != nullptr;
        DuringNotify::eventStillPending = IsTimedEventPending(DuringNotify::eventId);
    };
    Log().clear();

    subject->DeleteObject();
    EXPECT_EQ(Joined(), "onRemove A | groupRemoveObject G A | groupRemove A | notify N A | setRemove S A | "
                        "findable no, pending no, group no | destroy A");
    EXPECT_TRUE(DuringNotify::stillFindable);     // the dictionaries are left after the watchers
    EXPECT_TRUE(DuringNotify::eventStillPending); // events are cancelled after that
    EXPECT_FALSE(ref);
    EXPECT_FALSE(set->IsMember(subject));
    EXPECT_FALSE(group->IsMember(subject));

    // The dropped watch left nothing on the watched object: its deletion tells nobody.
    Log().clear();
    watched->DeleteObject();
    EXPECT_EQ(Joined(), "onRemove W | groupRemove W | destroy W");
}

TEST_F(ObjectWatchTest, unwatchEndsTheNotificationAndUnknownWatchesAreIgnored)
{
    ProbeObject watcher("N");
    auto* subject = new ProbeObject("A");
    subject->Register();
    watcher.WatchObject(subject);
    watcher.UnwatchObject(subject);
    watcher.UnwatchObject(subject); // a second time changes nothing
    CObjectBase* never = nullptr;
    subject->RemovePointerWatch(&never);
    Log().clear();
    subject->DeleteObject();
    EXPECT_EQ(Joined(), "onRemove A | destroy A");
}

TEST_F(ObjectWatchTest, anUnregisteredObjectEndsItsWatchesWhenDestroyed)
{
    auto* set = new CSetBase;
    set->Register();
    GetRootGroup()->AddObject(set);
    CObjectRef<CObjectBase> ref;
    auto* other = new CObjectBase;
    other->Register();
    {
        CObjectBase local;
        set->AddObject(&local);
        ref = &local;
        local.WatchObject(other);
    }
    EXPECT_EQ(set->Count(), 0u);
    EXPECT_FALSE(ref);
    other->DeleteObject(); // nothing watches it any more
}

TEST_F(ObjectWatchTest, objectRefFollowsCopiesAndReassignment)
{
    auto* a = new CObjectBase;
    a->Register();
    auto* b = new CObjectBase;
    b->Register();
    CObjectRef<CObjectBase> first(a);
    CObjectRef<CObjectBase> copy(first);
    CObjectRef<CObjectBase> moved(a);
    moved = b; // drops its watch on a
    {
        CObjectRef<CObjectBase> scoped(a); // its watch goes with it
    }
    a->DeleteObject();
    EXPECT_FALSE(first);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved.Get(), b);
    b->DeleteObject();
    EXPECT_FALSE(moved);
}

TEST_F(ObjectWatchTest, unregisterClearsWatchesButKeepsTheObject)
{
    ProbeObject watcher("N");
    auto* subject = new ProbeObject("A");
    subject->RegisterWithName("Subject");
    watcher.WatchObject(subject);
    CObjectRef<CObjectBase> ref(subject);
    Log().clear();
    subject->Unregister();
    EXPECT_EQ(Joined(), "onRemove A | notify N A");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(subject->IsRemoved());
    EXPECT_FALSE(subject->IsDeleted());
    EXPECT_EQ(LookupObject("Subject"), nullptr);
    // Registered again, it is findable again; then deleted for good.
    EXPECT_TRUE(subject->Register());
    EXPECT_EQ(LookupObject("Subject"), subject);
    subject->DeleteObject();
}

TEST_F(ObjectWatchTest, watchCyclesEndCleanlyWhicheverGoesFirst)
{
    for (int order = 0; order < 2; ++order)
    {
        auto* a = new ProbeObject("A");
        auto* b = new ProbeObject("B");
        a->Register();
        b->Register();
        a->WatchObject(b);
        b->WatchObject(a);
        a->WatchObject(a); // an object may watch itself
        Log().clear();
        ProbeObject* first = order == 0 ? a : b;
        ProbeObject* second = order == 0 ? b : a;
        const std::string f = first->m_label;
        const std::string s = second->m_label;
        first->DeleteObject();
        EXPECT_EQ(Joined(), "onRemove " + f + " | notify " + s + " " + f + " | destroy " + f);
        Log().clear();
        second->DeleteObject(); // nothing left that points at the first
        EXPECT_EQ(Joined(), "onRemove " + s + " | destroy " + s);
    }
}

TEST_F(ObjectWatchTest, aWatcherDeletedWhileBeingToldLeavesNoDanglingRecord)
{
    // N watches A twice; when told the first time it deletes itself and must not be told again.
    auto* subject = new ProbeObject("A");
    subject->Register();
    auto* watcher = new ProbeObject("N");
    watcher->Register();
    watcher->WatchObject(subject);
    watcher->WatchObject(subject);
    watcher->m_onNotify = [](ProbeObject* self, CObjectBase*) { self->DeleteObject(); };
    auto* other = new ProbeObject("M");
    other->Register();
    other->WatchObject(subject);
    Log().clear();
    subject->DeleteObject();
    EXPECT_EQ(Joined(), "onRemove A | notify M A | notify N A | onRemove N | destroy N | destroy A");
    other->DeleteObject();
}

TEST_F(ObjectWatchTest, aDeletionAskedForDuringTheObjectsOwnDeletionIsIgnored)
{
    auto* subject = new ProbeObject("A");
    subject->Register();
    auto* watcher = new ProbeObject("N");
    watcher->Register();
    watcher->WatchObject(subject);
    watcher->m_onNotify = [](ProbeObject*, CObjectBase* object) { object->DeleteObject(); };
    Log().clear();
    subject->DeleteObject();
    EXPECT_EQ(Joined(), "onRemove A | notify N A | destroy A");
    watcher->DeleteObject();
}

TEST_F(ObjectWatchTest, watchRecordsAreReusedAcrossManyObjects)
{
    // Many rounds of watching and deleting through recycled records: every reference is cleared.
    for (int round = 0; round < 50; ++round)
    {
        auto* subject = new CObjectBase;
        subject->Register();
        CObjectRef<CObjectBase> refs[20];
        for (auto& ref : refs)
            ref = subject;
        subject->DeleteObject();
        for (auto& ref : refs)
            ASSERT_FALSE(ref);
    }
}
} // namespace
