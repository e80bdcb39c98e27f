// The client process list: fixed ticks and fractions, moves, the backlog skip, deletion during a
// tick and process-after ordering.
#include <gtest/gtest.h>

#include "Client/ProcessList.h"
#include "ClientTestSupport.h"
#include "Common/StringTable.h"
#include "Script/Objects/RootSets.h"

using namespace ClientTest;

namespace
{
class ProcessListTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        CreateRootSets();
        Log().clear();
        m_list.SetConnections(&m_services);
    }
    void TearDown() override
    {
        while (!m_list.IsEmpty())
            m_list.First()->DeleteObject();
        DeleteRootSets();
        CStringTable::Destroy();
        Log().clear();
    }
    ProbeObject* Add(const char* label)
    {
        ProbeObject* object = new ProbeObject(label);
        EXPECT_TRUE(object->Register());
        m_list.Append(object);
        return object;
    }
    std::string Order() const
    {
        std::string order;
        for (CTimeCriticalObject* object = m_list.First(); object != m_list.End(); object = object->ProcessNext())
            order += static_cast<ProbeObject*>(object)->m_label;
        return order;
    }

    RecordingServices m_services;
    ConnectionDouble m_connection;
    CProcessList m_list;
};

struct StepCase
{
    RHXu32 step;
    std::size_t ticks;
    RHXu32 lastDelta;
    const char* interpolations; // every InterpolateTick of the step, in order
};

TEST_F(ProcessListTest, stepsRunWholeTicksAndLeaveTheFractionToTheNextBoundary)
{
    Add("A");
    const StepCase cases[] = {
        {1, 1, 31, "interp A 0.96875"},                 // from 0: target tick 32
        {31, 0, 0, "interp A 0"},                       // reaches the boundary: no tick
        {1024, 32, 0, "interp A 0"},                    // a clamped step from a boundary
        {0, 0, 0, "interp A 0"},                        // no time, no tick
        {40, 2, 24, "interp A 0.75"},                   // 1056 -> 1096: ticks at 1056 and 1088
        {8, 0, 16, "interp A 0.5"},                     // no tick: no return to the tick position
        {20, 1, 28, "interp A 0 | interp A 0.875"},     // a tick after a fraction: back to 0 first
    };
    RHXu32 time = 0;
    for (const StepCase& c : cases)
    {
        Log().clear();
        m_list.AdvanceClientTime(c.step);
        time += c.step;
        EXPECT_EQ(Entries("tick A").size(), c.ticks) << "step " << c.step;
        EXPECT_EQ(m_list.GetLastDelta(), c.lastDelta) << "step " << c.step;
        EXPECT_EQ(Joined(Entries("interp")), c.interpolations) << "step " << c.step;
        EXPECT_EQ(m_list.GetLastTime(), time);
        EXPECT_EQ(m_list.GetLastTick(), (time + 31) & ~31u) << "the last tick is the time rounded up to 32";
        char advance[64];
        std::snprintf(advance, sizeof advance, "advance A %g", static_cast<double>(static_cast<float>(c.step) * 0.001f));
        EXPECT_EQ(Joined(Entries("advance")), advance);
    }
}

TEST_F(ProcessListTest, eachTickCollectsTheMoveOfItsTimeBeforeTheObjectsTick)
{
    Add("A");
    m_services.m_server = &m_connection;
    m_list.AdvanceClientTime(64);
    EXPECT_EQ(Joined(Entries("collect")), "collect 0 | collect 32");
    const std::string log = Joined(Log());
    EXPECT_NE(log.find("collect 0 | tick A | collect 32 | tick A"), std::string::npos) << log;
}

TEST_F(ProcessListTest, aStepWithoutTicksStillFeedsTheControlObjectItsMoves)
{
    ProbeObject* control = Add("C");
    Add("A");
    m_list.AdvanceClientTime(1); // last delta 31
    m_services.m_server = &m_connection;
    m_connection.m_control = control;
    m_connection.QueueMove(7);
    m_connection.QueueMove(8);
    Log().clear();
    m_list.AdvanceClientTime(0);
    EXPECT_EQ(Joined(Log()), "server connection | interp C 0 | interp A 0 | tick C move 7 | tick C move 8 | "
                             "clear moves 2 | interp C 0.96875 | interp A 0.96875 | advance C 0 | advance A 0");
}

TEST_F(ProcessListTest, theControlObjectTicksWithItsMovesUnlessTheyAreSuspended)
{
    ProbeObject* control = Add("C");
    control->m_tickEnabled = false; // not asked for the control object
    ProbeObject* other = Add("A");
    other->m_tickEnabled = false;
    Add("B");
    m_services.m_controlled = control;
    m_services.m_controller = &m_connection;
    m_connection.m_control = control;
    m_connection.QueueMove(1);
    m_connection.QueueMove(2);
    m_list.AdvanceObjects();
    EXPECT_EQ(Joined(Log()), "tick C move 1 | tick C move 2 | clear moves 2 | tick B");

    Log().clear();
    m_connection.QueueMove(3);
    m_connection.m_suspended = true;
    m_list.AdvanceObjects();
    EXPECT_EQ(Joined(Log()), "clear moves 1 | tick B") << "suspended moves are consumed without effect";
}

TEST_F(ProcessListTest, aBackloggedConnectionConsumesTimeWithoutTicksAndItIsNeverMadeUp)
{
    Add("A");
    m_services.m_server = &m_connection;
    m_list.AdvanceClientTime(1);
    m_connection.m_full = true;
    Log().clear();
    m_list.AdvanceClientTime(100);
    EXPECT_EQ(Joined(Log()), "server connection") << "no tick, interpolation or advance";
    EXPECT_EQ(m_list.GetLastTime(), 101u);
    EXPECT_EQ(m_list.GetLastTick(), 128u);
    EXPECT_EQ(m_list.GetLastDelta(), 31u) << "left as it was";

    m_connection.m_full = false;
    Log().clear();
    m_list.AdvanceClientTime(27);
    EXPECT_TRUE(Entries("tick").empty()) << "the skipped ticks are not made up";
    m_list.AdvanceClientTime(1);
    EXPECT_EQ(Entries("tick").size(), 1u);
}

TEST_F(ProcessListTest, deletionAndCreationDuringATickAffectOnlyLaterTurns)
{
    ProbeObject* a = Add("A");
    ProbeObject* b = Add("B");
    ProbeObject* c = Add("C");
    ProbeObject* d = Add("D");
    c->m_deleteOnTick = true;
    // A deletes B, which then is not visited, and creates E, which waits for the next tick.
    a->m_target = b;
    a->m_list = &m_list;
    a->m_onTick = [](ProbeObject* self) {
        if (self->m_target)
            self->m_target->DeleteObject();
        self->m_target = nullptr;
        if (self->m_list)
        {
            ProbeObject* e = new ProbeObject("E");
            e->Register();
            self->m_list->Append(e);
            self->m_list = nullptr;
        }
    };
    // D deletes itself during its own tick.
    d->m_onTick = [](ProbeObject* self) { self->DeleteObject(); };
    m_list.AdvanceObjects();
    EXPECT_EQ(Joined(Log()), "tick A | destroy B | destroy C | tick D | destroy D");
    EXPECT_EQ(Order(), "AE");
    Log().clear();
    m_list.AdvanceObjects();
    EXPECT_EQ(Joined(Log()), "tick A | tick E");
}

TEST_F(ProcessListTest, orderingPutsEveryObjectAfterTheOneItFollowsAndEndsCycles)
{
    ProbeObject* a = Add("A");
    ProbeObject* b = Add("B");
    ProbeObject* c = Add("C");
    ProbeObject* d = Add("D");
    a->ProcessAfter(c);
    c->ProcessAfter(d);
    m_list.OrderList();
    EXPECT_EQ(Order(), "DCAB") << "a chain goes in deepest first";
    EXPECT_EQ(m_list.GetCurrentTag(), 1u);

    // A cycle of three (only a pair undoes itself), and an object that follows itself.
    a->ProcessAfter(b);
    b->ProcessAfter(c);
    c->ProcessAfter(a);
    d->ProcessAfter(d);
    m_list.MarkForReorder();
    m_list.AdvanceClientTime(0); // the dirty list is ordered before it advances
    EXPECT_FALSE(m_list.IsDirty());
    EXPECT_EQ(m_list.GetCurrentTag(), 2u);
    EXPECT_EQ(Order(), "DBAC") << "the chain stops where it meets an object already placed";

    // The followed object leaves: the watch clears and ordering goes on without it.
    b->DeleteObject();
    EXPECT_EQ(a->GetProcessAfter(), nullptr);
    m_list.OrderList();
    EXPECT_EQ(Order(), "DAC");
}
} // namespace
