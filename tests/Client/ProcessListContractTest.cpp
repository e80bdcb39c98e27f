// What a time-critical object sees of the real client process list: ghosts join it when they
// register, ticks and fractions of short and long steps, the backlogged move queue, re-ordering
// from process-after links, and deletion of a finished object in the middle of a tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Client/ProcessList.h"
#include "ClientTestSupport.h"
#include "Common/StringTable.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Script/Objects/RootSets.h"

using namespace ClientTest;

namespace
{
std::vector<std::string> gCalls;

// A ghost that records every call the list makes on it.
class Ghost : public CTimeCriticalObject
{
  public:
    explicit Ghost(std::string label) : m_label(std::move(label)) { SetNetFlags(GetNetFlags() | IsGhost); }
    ~Ghost() override { gCalls.push_back("delete " + m_label); }
    void ProcessTick(const CMove* move) override
    {
        CTimeCriticalObject::ProcessTick(move);
        gCalls.push_back("tick " + m_label);
    }
    void InterpolateTick(RHXf32 delta) override
    {
        CTimeCriticalObject::InterpolateTick(delta);
        char text[64];
        std::snprintf(text, sizeof text, "interp %s %g", m_label.c_str(), static_cast<double>(delta * 32.0f));
        gCalls.push_back(text);
    }
    void AdvanceTime(RHXf32 seconds) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "advance %s %g", m_label.c_str(), static_cast<double>(seconds));
        gCalls.push_back(text);
    }
    std::string m_label;
};

// The move source of the game connection as the list sees it: backlogged when every queued move
// has been applied and 30 or more wait for the server's acknowledgement.
class MoveSource : public ConnectionDouble
{
  public:
    static constexpr std::size_t kBacklog = 30;
    bool IsMoveQueueFull() override { return m_processed == m_moves.size() && m_moves.size() >= kBacklog; }
};

class Connections : public CProcessListConnections
{
  public:
    CProcessListConnection* ServerConnection() override { return server; }
    CProcessListConnection* ControllingConnection(CTimeCriticalObject*) override { return nullptr; }
    MoveSource* server = nullptr;
};

class ProcessListContractTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        CreateRootSets();
        list.SetConnections(&connections);
        // Other tests share the client list: start at a tick boundary.
        if (list.GetLastDelta() != 0)
            list.AdvanceClientTime(list.GetLastDelta());
        ASSERT_TRUE(list.IsEmpty());
        gCalls.clear();
    }
    void TearDown() override
    {
        while (!list.IsEmpty())
            list.First()->DeleteObject();
        list.SetConnections(nullptr);
        DeleteRootSets();
        CStringTable::Destroy();
        gCalls.clear();
    }
    Ghost* Add(const char* label)
    {
        auto* ghost = new Ghost(label);
        EXPECT_TRUE(ghost->Register());
        return ghost;
    }
    std::string Order() const
    {
        std::string order;
        for (CTimeCriticalObject* p = list.First(); p != list.End(); p = p->ProcessNext())
            order += static_cast<Ghost*>(p)->m_label;
        return order;
    }
    std::string Calls()
    {
        std::string text;
        for (const std::string& call : gCalls)
            text += (text.empty() ? "" : " | ") + call;
        gCalls.clear();
        return text;
    }

    // Only the tick calls, in order.
    std::string Ticks()
    {
        std::string text;
        for (const std::string& call : gCalls)
            if (call.rfind("tick ", 0) == 0)
                text += (text.empty() ? "" : " | ") + call;
        gCalls.clear();
        return text;
    }

    CProcessList& list = ClientProcessList();
    Connections connections;
};

TEST_F(ProcessListContractTest, registeredGhostsJoinTheClientListAndTwoShortStepsShareOneTick)
{
    Ghost* a = Add("A");
    EXPECT_EQ(list.First(), a) << "a ghost joins the client list when it registers";
    list.AdvanceClientTime(10);
    EXPECT_EQ(Calls(), "tick A | interp A 22 | advance A 0.01") << "the target rounds up to the next tick";
    EXPECT_FLOAT_EQ(a->GetLastInterpolationDelta(), 22.0f / 32.0f);
    list.AdvanceClientTime(10);
    EXPECT_EQ(Calls(), "interp A 12 | advance A 0.01");
}

TEST_F(ProcessListContractTest, aLongStepRunsEveryTickItReaches)
{
    Add("A");
    list.AdvanceClientTime(100);
    EXPECT_EQ(Calls(), "tick A | tick A | tick A | tick A | interp A 28 | advance A 0.1");
}

TEST_F(ProcessListContractTest, aBackloggedMoveQueueStopsEveryCall)
{
    Add("A");
    MoveSource moves;
    for (RHXu32 i = 0; i < MoveSource::kBacklog; ++i)
        moves.QueueMove(i);
    moves.m_processed = MoveSource::kBacklog; // all applied, none acknowledged
    connections.server = &moves;
    Log().clear();
    list.AdvanceClientTime(100);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(Log().empty()) << "no move is collected either";

    moves.m_processed = MoveSource::kBacklog - 1; // one move still to apply: time runs again
    list.AdvanceClientTime(32);
    EXPECT_EQ(Calls(), "tick A | interp A 28 | advance A 0.032");
    EXPECT_EQ(Entries("collect").size(), 1u);
    connections.server = nullptr;
    Log().clear();
}

TEST_F(ProcessListContractTest, processAfterLinksReorderTheListBeforeItsNextTickAndKeepChainsInOrder)
{
    Add("A");
    Ghost* b = Add("B");
    Ghost* c = Add("C");
    Ghost* d = Add("D");
    b->ProcessAfter(d);
    d->ProcessAfter(c);
    EXPECT_TRUE(list.IsDirty()) << "a ghost marks the client list";
    list.AdvanceClientTime(32);
    EXPECT_EQ(Order(), "ACDB");
    EXPECT_EQ(Ticks(), "tick A | tick C | tick D | tick B") << "each object ticks after the one it waits for";

    // The followed object is deleted while it is waited for: the link goes, the order stays.
    d->DeleteObject();
    EXPECT_EQ(b->GetProcessAfter(), nullptr);
    list.MarkForReorder();
    list.AdvanceClientTime(32);
    EXPECT_EQ(Order(), "ACB");
}

TEST_F(ProcessListContractTest, aDeletePendingObjectIsDeletedAtItsTurnAndTheRingStaysWhole)
{
    Add("A");
    Ghost* b = Add("B");
    Add("C");
    b->m_deleteOnTick = true;
    list.AdvanceObjects();
    EXPECT_EQ(Calls(), "tick A | delete B | tick C");
    EXPECT_EQ(Order(), "AC");
    EXPECT_EQ(list.First()->ProcessPrevious(), list.End());
    EXPECT_EQ(list.First()->ProcessNext()->ProcessNext(), list.End());
    EXPECT_EQ(list.End()->ProcessPrevious()->ProcessPrevious(), list.First()) << "the links back agree";
}
} // namespace
