// Moves: quantising, the wire and demo forms, the queue's sending and acknowledgement, and the
// gathering of a move from the move-input variables.
#include <gtest/gtest.h>

#include "GameConnTestSupport.h"
#include "Network/Move.h"
#include "Network/MoveSource.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

namespace GameConnTest
{
namespace
{
TEST(Moves, quantising)
{
    struct Case
    {
        RHXf32 in;
        RHXu32 axis;
        RHXf32 out;
    } axes[] = {{0.5f, 24, 0.5f}, {-2.0f, 0, -1.0f}, {2.0f, 32, 1.0f}, {0.0f, 16, 0.0f}, {-0.99f, 0, -1.0f}};
    for (const Case& c : axes)
    {
        CMove move;
        move.x = c.in;
        move.Quantize();
        EXPECT_EQ(move.axisX, c.axis) << c.in;
        EXPECT_FLOAT_EQ(move.x, c.out) << c.in;
    }
    struct Angle
    {
        RHXf32 in;
        RHXu32 value;
    } angles[] = {{0.0f, 0}, {1.5707963f, 16383}, {-0.1f, 65536 - 1043}, {__builtin_nanf(""), 0}};
    for (const Angle& a : angles)
    {
        CMove move;
        move.yawF = a.in;
        move.Quantize();
        EXPECT_EQ(move.yaw, a.value) << a.in;
        EXPECT_FLOAT_EQ(move.yawF, static_cast<RHXf32>(static_cast<RHXi16>(a.value)) * 9.58738e-5f);
    }
}

TEST(Moves, oneMoveOnTheWire)
{
    CMove move;
    move.yaw = 0x1234;
    move.axisX = 24;
    move.axisY = 16;
    move.axisZ = 0;
    move.action = 1;
    move.trigger[0] = 1;
    move.trigger[3] = 1;
    RHXu8 buffer[64] = {};
    CPacketStream out(buffer, sizeof buffer);
    move.Pack(out);
    // 1 | 0x1234 (16) | 0 | 0 | 24 (6) | 16 (6) | 0 (6) | 1 | 1 0 0 1 | 0 | 0 | 6 x 32 zeros | 0 (4) |
    // 0 (32) | 0 (8) | 0 | 0 (32): 297 bits and 16 for the yaw.
    EXPECT_EQ(out.GetBitPosition(), CMove::kBaseWireBits + 16);
    const RHXu8 head[] = {0x69, 0x24, 0xC0, 0x20, 0x60, 0x02};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buffer[i], head[i]) << i;
    for (int i = 6; i < 40; ++i)
        EXPECT_EQ(buffer[i], 0) << i;

    CMove none;
    RHXu8 second[64] = {};
    CPacketStream plain(second, sizeof second);
    none.Pack(plain);
    EXPECT_EQ(plain.GetBitPosition(), CMove::kBaseWireBits) << "zero angles are absent";

    CPacketStream in(buffer, sizeof buffer);
    CMove back;
    back.pitch = 99;
    back.Unpack(in);
    EXPECT_FALSE(in.GetError());
    EXPECT_EQ(back.yaw, 0x1234u);
    EXPECT_EQ(back.pitch, 0u) << "absent reads as 0";
    EXPECT_EQ(back.axisX, 24u);
    EXPECT_FLOAT_EQ(back.x, 0.5f);
    EXPECT_EQ(back.trigger[3], 1);
}

TEST(Moves, theDemoFormHoldsEachFieldAtItsOffset)
{
    CMove move;
    move.axisX = 1;
    move.roll = 0xBEEF;
    move.y = 0.5f;
    move.id = 0x01020304;
    move.sendCount = 3;
    move.trigger[2] = 1;
    move.valuesAbsent = 1;
    move.values[5] = 0xCAFE;
    move.lastValue = 0x0A0B0C0D;
    RHXu8 demo[CMove::kDemoSize];
    move.WriteDemo(demo);
    EXPECT_EQ(demo[0], 1);
    EXPECT_EQ(demo[20], 0xEF);
    EXPECT_EQ(demo[21], 0xBE);
    EXPECT_EQ(demo[31], 0x3F); // 0.5f is 0x3F000000
    EXPECT_EQ(demo[48], 0x04);
    EXPECT_EQ(demo[51], 0x01);
    EXPECT_EQ(demo[52], 3);
    EXPECT_EQ(demo[59], 1);
    EXPECT_EQ(demo[68], 1);
    EXPECT_EQ(demo[92], 0xFE);
    EXPECT_EQ(demo[108], 0x0D);
    EXPECT_EQ(demo[111], 0x0A);
    CMove back;
    back.ReadDemo(demo);
    EXPECT_EQ(back.roll, 0xBEEFu);
    EXPECT_EQ(back.values[5], 0xCAFEu);
    EXPECT_FLOAT_EQ(back.y, 0.5f);
    EXPECT_EQ(back.lastValue, 0x0A0B0C0Du);
}

class MoveQueue : public GameConnFixture
{
  protected:
    void Push(int count)
    {
        for (int i = 0; i < count; ++i)
            client->PushMove(CMove{});
    }
    struct Written
    {
        RHXu32 first;
        RHXu32 count;
    };
    Written Write()
    {
        RHXu8 buffer[1500] = {};
        CPacketStream out(buffer, sizeof buffer);
        client->WriteMoves(out);
        CPacketStream in(buffer, sizeof buffer);
        Written w{in.ReadInt(32), in.ReadInt(5)};
        return w;
    }
    void Ack(RHXu32 id)
    {
        RHXu8 buffer[4] = {};
        CPacketStream out(buffer, 4);
        out.WriteInt(id, 32);
        CPacketStream in(buffer, 4);
        client->ReadMoveAck(in);
    }
};

TEST_F(MoveQueue, anEmptyQueueAndTheSendCountRule)
{
    Written w = Write();
    EXPECT_EQ(w.first, 0u);
    EXPECT_EQ(w.count, 0u);
    Push(2);
    for (int i = 0; i < 4; ++i)
    {
        w = Write();
        EXPECT_EQ(w.first, 0u);
        EXPECT_EQ(w.count, 2u);
    }
    // Both went out four times: only the newest is sent again.
    w = Write();
    EXPECT_EQ(w.first, 1u);
    EXPECT_EQ(w.count, 1u);
    EXPECT_EQ(client->GetMoveQueue()[1].sendCount, 5u);
    EXPECT_EQ(client->GetMoveQueue()[0].sendCount, 4u);
}

TEST_F(MoveQueue, thirtyOneFreshMovesOverFivePackets)
{
    Push(31);
    for (int i = 0; i < 4; ++i)
    {
        ClientSends();
        ASSERT_EQ(server->received.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(server->received.back().firstMove, 0u);
        ASSERT_EQ(server->received.back().moves.size(), 30u);
        EXPECT_FALSE(server->received.back().counterSent) << "the client never changes the counter";
    }
    ClientSends();
    ASSERT_EQ(server->received.size(), 5u);
    EXPECT_EQ(server->received.back().firstMove, 30u);
    EXPECT_EQ(server->received.back().moves.size(), 1u);
    EXPECT_EQ(server->received.back().moves[0].axisX, 16u);
}

TEST_F(MoveQueue, acknowledgements)
{
    struct Step
    {
        RHXu32 clear; // moves applied locally before the acknowledgement
        RHXu32 ack;
        RHXu32 base, acked, processed, length;
    } steps[] = {
        {0, 3, 3, 3, 3, 2},  // three processed by the server
        {0, 1, 3, 3, 3, 2},  // below base: nothing removed
        {2, 4, 4, 4, 5, 1},  // applied ahead of the server: processed stays
        {0, 99, 5, 5, 5, 0}, // beyond the queue: clamped to its end
    };
    Push(5);
    for (const Step& s : steps)
    {
        client->ClearMoves(s.clear);
        Ack(s.ack);
        EXPECT_EQ(client->GetMoveBase(), s.base) << s.ack;
        EXPECT_EQ(client->GetAckedMove(), s.acked) << s.ack;
        EXPECT_EQ(client->GetProcessedMove(), s.processed) << s.ack;
        EXPECT_EQ(client->GetMoveQueue().size(), s.length) << s.ack;
    }
    const CMove* first = nullptr;
    RHXu32 count = 7;
    client->GetMoves(first, count);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(client->HasMoves());

    // New moves take ids from the base on; the control object applies them.
    Push(3);
    EXPECT_EQ(client->GetMoveQueue()[2].id, 7u);
    client->GetMoves(first, count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(first->id, 5u);
    client->ClearMoves(2);
    client->GetMoves(first, count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(first->id, 7u);
    EXPECT_TRUE(client->HasMoves());
    client->ClearMoves(10);
    EXPECT_FALSE(client->HasMoves());
}

TEST_F(MoveQueue, aControlStateMakesTheAcknowledgedMoveTheProcessedOne)
{
    ServerSends(nullptr, {NewControl(5, true)});
    Push(4);
    client->ClearMoves(4);
    ServerSends(ControlState(1, 5, 0));
    EXPECT_EQ(client->GetProcessedMove(), 1u);
    const CMove* first = nullptr;
    RHXu32 count = 0;
    client->GetMoves(first, count);
    EXPECT_EQ(count, 3u) << "the control object applies the remaining moves again";
}

TEST_F(MoveQueue, theQueueIsFullWithThirtyAppliedMovesOnTheServerConnection)
{
    Push(30);
    EXPECT_FALSE(client->IsMoveQueueFull()) << "not applied yet";
    client->ClearMoves(30);
    EXPECT_TRUE(client->IsMoveQueueFull());
    EXPECT_TRUE(client->IsBacklogged());
    CNetConn::SetServerConnection(nullptr);
    EXPECT_FALSE(client->IsMoveQueueFull());
}

TEST_F(MoveQueue, gatheringFromTheMoveInputVariables)
{
    TestControl control;
    ASSERT_TRUE(control.Register());
    control.SetPlayer(true);
    client->SetControlObject(&control);
    CGameConn::SetCameraYaw(1.0f);
    Con::evaluate("$mvForwardAction = 1; $mvBackwardAction = 0.5; $mvRightAction = 1; $mvYaw = 0.25; "
                  "$mvYawLeftSpeed = 0.5; $mvYawRightSpeed = 0.25; $mvTriggerCount0 = 1; $mvTriggerCount1 = 2;");
    CMove move;
    ASSERT_TRUE(client->GatherMove(move));
    EXPECT_EQ(move.axisY, 24u);
    EXPECT_EQ(move.axisX, 32u);
    EXPECT_EQ(move.yaw, static_cast<RHXu32>(static_cast<RHXi32>(0.5 * 10430.378)));
    EXPECT_FLOAT_EQ(CGameConn::GetCameraYaw(), 1.25f);
    EXPECT_EQ(Con::getVariable("mvYaw"), std::string("0")) << "the yaw input is used up";
    EXPECT_EQ(move.trigger[0], 1) << "odd counter";
    EXPECT_EQ(move.trigger[1], 1) << "changed from an even value";
    EXPECT_EQ(move.trigger[2], 0);
    EXPECT_EQ(Con::getIntVariable("mvTriggerCount0"), 0) << "counters cleared";
    EXPECT_EQ(move.action, 0);

    // Counter 0 after an odd 1: no trigger; special action: no turn; auto-forward: full forward.
    control.special = true;
    control.autoForward = true;
    host.skillActive = true;
    ASSERT_TRUE(client->GatherMove(move));
    EXPECT_EQ(move.trigger[0], 0);
    EXPECT_EQ(move.axisY, 32u);
    EXPECT_EQ(move.yaw, 0u);
    EXPECT_EQ(move.action, 1);

    // Immobile: no translation and the counters cleared.
    control.immobile = true;
    Con::evaluate("$mvTriggerCount2 = 3;");
    ASSERT_TRUE(client->GatherMove(move));
    EXPECT_EQ(move.axisX, 16u);
    EXPECT_EQ(move.axisY, 16u);
    EXPECT_EQ(move.trigger[2], 0);
    EXPECT_EQ(Con::getVariable("mvForwardAction"), std::string("0"));

    // Dead: no move at all.
    control.life = CControlObject::kDead;
    EXPECT_FALSE(client->GatherMove(move));
    control.life = CControlObject::kAlive;

    // More than 45 queued: no move; CollectMove then queues nothing.
    for (int i = 0; i < 46; ++i)
        client->PushMove(CMove{});
    EXPECT_FALSE(client->GatherMove(move));
    client->CollectMove(0);
    EXPECT_EQ(client->GetMoveQueue().size(), 46u);
    client->SetControlObject(nullptr);
    EXPECT_EQ(control.controller, nullptr);
    control.Unregister();
}
} // namespace
} // namespace GameConnTest
