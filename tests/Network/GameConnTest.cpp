// The game connection over a stand-in map server paired in memory: creation and the server
// connection, the control state, the effects and field of view, the camera, the connection error,
// the disconnect and the script methods.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/MemoryStream.h"
#include "GameConnTestSupport.h"
#include "Script/Library/EventQueue.h"
#include "Network/GhostEvents.h"
#include "Network/HuffmanStringCoder.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace GameConnTest
{
namespace
{
// Collects the plain prints for the length of a test.
std::vector<std::string> gPlain;
struct PlainCapture
{
    PlainCapture()
    {
        gPlain.clear();
        Con::setPlainOutput([](const char* text) { gPlain.emplace_back(text); });
    }
    ~PlainCapture() { Con::setPlainOutput(nullptr); }
    bool Contains(const std::string& text) const
    {
        for (const std::string& line : gPlain)
            if (line == text)
                return true;
        return false;
    }
};

class GameConns : public GameConnFixture
{
  protected:
    // A control ghost at index 5 made by one packet, then made the control object by another.
    TestControl* Control(bool player = true)
    {
        ServerSends(nullptr, {NewControl(5, player)});
        ServerSends(ControlState(0, 5, 7));
        return ControlAt(5);
    }
    std::string Eval(const char* text) { return Con::evaluate(text); }
};

TEST_F(GameConns, theConnectionIsTheServerConnectionUntilItIsRemoved)
{
    EXPECT_EQ(GetServerGameConn(), client);
    EXPECT_EQ(LookupObject("ServerConnection"), client);
    EXPECT_EQ(client->GetConnectSequence(), 0x1234u ^ 0xABCDu);
    EXPECT_EQ(client->GetServerId(), 0xABCDu);
    EXPECT_EQ(client->GetConnectSequenceId(), 0x1234u);
    EXPECT_EQ(client->GetConnectionKind(), 6);
    EXPECT_EQ(Eval("return ServerConnection.getClassName();"), "CGameConn");

    // A plain connection as the server connection is no game connection.
    CNetConn::SetServerConnection(server);
    EXPECT_EQ(GetServerGameConn(), nullptr);
    CNetConn::SetServerConnection(client);

    Eval("ServerConnection.delete(\"bye\");");
    EXPECT_EQ(GetServerGameConn(), nullptr);
    EXPECT_EQ(LookupObject("ServerConnection"), nullptr);
}

TEST_F(GameConns, theFirstControlStateRunsTheInitialControlSequenceOnce)
{
    Eval("function CGameConn::initialControlSet(%this) { $initial++; }");
    ServerSends(nullptr, {NewControl(5, true), NewControl(6, false)});
    EXPECT_EQ(client->GetControlObject(), nullptr);

    ServerSends(ControlState(0, 5, 7));
    TestControl* first = ControlAt(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(client->GetControlObject(), first);
    EXPECT_EQ(first->controller, client);
    EXPECT_EQ(first->state, 7u);
    EXPECT_EQ(client->GetControlPlayer(), first);
    EXPECT_EQ(Con::getIntVariable("initial"), 1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"initial"});

    // Another state of the same object, then a change to another: no second sequence.
    ServerSends(ControlState(0, 5, 8));
    ServerSends(ControlState(0, 6, 9));
    TestControl* second = ControlAt(6);
    EXPECT_EQ(client->GetControlObject(), second);
    EXPECT_EQ(first->controller, nullptr);
    EXPECT_EQ(second->controller, client);
    EXPECT_EQ(first->controlReads, 2);
    EXPECT_EQ(second->state, 9u);
    EXPECT_EQ(client->GetControlPlayer(), nullptr) << "index 6 has no player bit";
    EXPECT_EQ(Con::getIntVariable("initial"), 1);
    EXPECT_EQ(Eval("return ServerConnection.GetControlObject();"), std::to_string(second->GetId()));

    // The control object deleted: the watch clears the reference.
    second->DeleteObject();
    EXPECT_EQ(client->GetControlObject(), nullptr);
}

TEST_F(GameConns, aControlIndexThatIsNoGameObjectEndsTheConnection)
{
    Eval("function CGameConn::onConnectionError(%this, %text) { $error = %text; }");
    Con::evaluate("function onGhostAlwaysStarted(%n) { $started = %n; }");
    GhostSectionWriter::Record plain;
    plain.index = 3;
    plain.newClassId = PlainGhost::sClassRecord.m_classId;
    ServerSends(nullptr, {plain});
    ASSERT_NE(client->ResolveGhost(3), nullptr);

    PlainCapture console;
    // The events of the bad packet are never read: the ghost-always count never arrives.
    server->PostNetEvent(new GhostingMessageEvent(1, GhostingMessageEvent::GhostAlwaysStarting, 4));
    ServerSends(ControlState(0, 3, 1));
    EXPECT_EQ(Con::getVariable("started"), std::string(""));
    EXPECT_EQ(Con::getVariable("error"), std::string("Invalid packet: the control object 3 is not a game object."));
    EXPECT_TRUE(console.Contains("Connection error: Invalid packet: the control object 3 is not a game object.."));
    EXPECT_EQ(GetServerGameConn(), nullptr);
    EXPECT_EQ(LookupObject("ServerConnection"), nullptr);
}

TEST_F(GameConns, flashWhiteOutAndTheCompressionPoint)
{
    ServerSends([](CPacketStream& s) {
        s.WriteInt(0, 32);
        s.WriteFlag(true);
        s.WriteFlag(true);
        s.WriteInt(127, 7);
        s.WriteFlag(true);
        s.WriteInt(64, 7);
        s.WriteFlag(true);
        s.WriteFlag(false);
        s.WriteFloat(1.0f);
        s.WriteFloat(2.0f);
        s.WriteFloat(3.0f);
        s.WriteFlag(false);
    });
    EXPECT_FLOAT_EQ(client->GetDamageFlash(), 1.0f);
    EXPECT_FLOAT_EQ(client->GetWhiteOut(), 64.0f / 127.0f * 1.5f);
    // The next packet carries none: both back to 0.
    ServerSends(nullptr);
    EXPECT_FLOAT_EQ(client->GetDamageFlash(), 0.0f);
    EXPECT_FLOAT_EQ(client->GetWhiteOut(), 0.0f);

    // A compression point that is not finite is a bad packet.
    ServerSends([](CPacketStream& s) {
        s.WriteInt(0, 32);
        s.WriteFlag(false);
        s.WriteFlag(true);
        s.WriteFlag(false);
        s.WriteFloat(1.0f);
        s.WriteFloat(__builtin_nanf(""));
        s.WriteFloat(3.0f);
        s.WriteFlag(false);
    });
    EXPECT_EQ(GetServerGameConn(), nullptr);
}

TEST_F(GameConns, theFieldOfViewIsClampedSentAndResentWhenLost)
{
    TestControl* outer = Control();
    ASSERT_NE(outer, nullptr);
    auto* inner = new TestControl;
    ASSERT_TRUE(inner->Register());
    outer->mount = inner;
    inner->minFov = 10.0f;

    struct Case
    {
        RHXf32 in;
        RHXf32 stored;
        RHXi32 wire;
    } cases[] = {{0.0f, 10.0f, 10}, {200.0f, 120.0f, 120}, {45.7f, 45.7f, 45}};
    for (const Case& c : cases)
    {
        client->SetControlCameraFov(c.in);
        EXPECT_FLOAT_EQ(inner->fov, c.stored) << c.in;
        EXPECT_FLOAT_EQ(outer->fov, 90.0f) << "the innermost mounted object takes it";
        RHXf32 back = 0;
        ASSERT_TRUE(client->GetControlCameraFov(back));
        EXPECT_FLOAT_EQ(back, c.stored);
        EXPECT_TRUE(client->IsFovChanged());
        ClientSends();
        ASSERT_FALSE(server->received.empty());
        EXPECT_EQ(server->received.back().fov, c.wire) << c.in;
        EXPECT_FALSE(client->IsFovChanged());
    }
    EXPECT_TRUE(client->IsValidControlCameraFov(10.0f));
    EXPECT_FALSE(client->IsValidControlCameraFov(9.0f));
    // Without a bound on the innermost object, 0 and 200 go out as 1 and 120.
    inner->minFov = 0.0f;
    client->SetControlCameraFov(0.0f);
    ClientSends();
    EXPECT_EQ(server->received.back().fov, 1);

    // A packet carrying the field of view lost: it is sent again.
    client->SetControlCameraFov(60.0f);
    client->SetSimulatedNetParams(1.0f, 0);
    ClientSends();
    client->SetSimulatedNetParams(0.0f, 0);
    ClientSends();
    EXPECT_EQ(server->received.back().fov, -1);
    const std::size_t before = server->received.size();
    ServerSends(nullptr); // acknowledges the packet after the lost one: that one is reported lost
    EXPECT_TRUE(client->IsFovChanged());
    ClientSends();
    ASSERT_GT(server->received.size(), before);
    EXPECT_EQ(server->received.back().fov, 60);
    inner->DeleteObject();
}

TEST_F(GameConns, theChaseCameraRingLagsAndTheCameraVariablesAreClamped)
{
    TestControl* control = Control();
    ASSERT_NE(control, nullptr);
    CMatrixF out{};
    // No ring: straight through.
    ASSERT_TRUE(client->GetControlCameraTransform(0.032f, out));
    EXPECT_FLOAT_EQ(out.m[3], 1.0f);

    EXPECT_EQ(Eval("return ServerConnection.chaseCam(3);"), "1");
    EXPECT_EQ(Eval("return ServerConnection.chaseCam(3);"), "0") << "same size: false, ring kept";
    EXPECT_EQ(Eval("return ServerConnection.chaseCam(-1);"), "0");
    EXPECT_EQ(Eval("return ServerConnection.chaseCam(1025);"), "0");
    // Ring of 3: the output lags the newest by two queries once the ring has filled.
    std::vector<RHXf32> seen;
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(client->GetControlCameraTransform(0.032f, out));
        seen.push_back(out.m[3]);
    }
    // Calls 2..7 went in; the first read is the slot just written, then the oldest is read until
    // the writer catches up with it.
    EXPECT_EQ(seen, (std::vector<RHXf32>{2, 2, 2, 3, 4, 5}));
    // With dt 0 nothing advances: the same slot is overwritten and read.
    ASSERT_TRUE(client->GetControlCameraTransform(0.0f, out));
    ASSERT_TRUE(client->GetControlCameraTransform(0.0f, out));
    EXPECT_FLOAT_EQ(out.m[3], 6.0f);
    // The camera flag bypasses the ring and is handed over.
    client->SetCameraFlag(2, 0);
    ASSERT_TRUE(client->GetControlCameraTransform(0.032f, out));
    EXPECT_FLOAT_EQ(out.m[3], 10.0f);
    EXPECT_EQ(control->lastCameraFlag, 2);
    client->SetCameraFlag(0, 0);
    EXPECT_EQ(Eval("return ServerConnection.chaseCam(0);"), "0");
    ASSERT_TRUE(client->GetControlCameraTransform(0.032f, out));
    EXPECT_FLOAT_EQ(out.m[3], 11.0f) << "size 0 frees the ring";

    CGameConn::SetCameraPitch(1.0f);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 2.094f);
    CGameConn::SetCameraPitch(5.0f);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 4.538f);
    CGameConn::SetCameraZoom(20.0f);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraZoom(), 17.0f);
    // Set from script past the setter, the value used is still clamped.
    Eval("$CameraPitch = 9; $CameraZoom = 0;");
    ASSERT_TRUE(client->GetControlCameraTransform(0.032f, out));
    EXPECT_FLOAT_EQ(out.m[7], 4.538f);
    EXPECT_FLOAT_EQ(out.m[11], 0.5f);
    Eval("$CameraYaw = 1.5;");
    EXPECT_FLOAT_EQ(CGameConn::GetCameraYaw(), 1.5f);
}

TEST_F(GameConns, blackOutLevels)
{
    struct Case
    {
        const char* fade;
        RHXi32 duration;
        RHXu32 after;
        RHXf32 level;
    } cases[] = {{"true", 1000, 250, 0.25f}, {"0", 1000, 250, 0.75f}, {"TRUE", 0, 0, 1.0f},
                 {"false", 0, 0, 0.0f},      {"1", 1000, 1500, 1.0f}, {"0", 1000, 1500, 0.0f}};
    for (const Case& c : cases)
    {
        Con::evaluateFormatted("ServerConnection.setBlackOut(\"%s\", %d);", c.fade, c.duration);
        AdvanceEventClockBy(c.after);
        EXPECT_FLOAT_EQ(client->GetBlackOutLevel(), c.level) << c.fade << " " << c.duration << " " << c.after;
    }
}

TEST_F(GameConns, scriptMethods)
{
    EXPECT_EQ(Eval("return ServerConnection.IsGmVersion();"), "0");
    EXPECT_EQ(Eval("return ServerConnection.isAIControlled();"), "0");
    EXPECT_EQ(Eval("return ServerConnection.getControlCameraFov();"), "0");
    EXPECT_EQ(Eval("return CGameConn::GetCurrentPlayerName();"), "");
    Eval("ServerConnection.scopeCommanderMap(\"True\");");
    EXPECT_EQ(Eval("return ServerConnection.isScopingCommanderMap();"), "1");
    Eval("ServerConnection.scopeCommanderMap(\"yes\");");
    EXPECT_EQ(Eval("return ServerConnection.isScopingCommanderMap();"), "0");
    // The server's paths do nothing on the client.
    Eval("ServerConnection.transmitDataBlocks(1); ServerConnection.activateGhosting(); "
         "ServerConnection.setMissionCRC(5);");
    EXPECT_EQ(client->GetMissionCRC(), -1);
    EXPECT_EQ(client->GetOrderedSendQueueLength() + client->GetUnorderedSendQueueLength(), 0u);

    TestControl* control = Control(false);
    ASSERT_NE(control, nullptr);
    control->name = "Hero";
    EXPECT_EQ(Eval("return CGameConn::GetCurrentPlayerName();"), "") << "not a player";
    control->SetPlayer(true);
    EXPECT_EQ(Eval("return CGameConn::GetCurrentPlayerName();"), "Hero");
    EXPECT_EQ(Eval("return ServerConnection.getControlCameraFov();"), "90");
    Eval("ServerConnection.setControlCameraFov(70.9);");
    EXPECT_FLOAT_EQ(control->fov, 70.0f);

    auto* other = new TestControl;
    ASSERT_TRUE(other->RegisterWithName("Other"));
    auto* mount = new TestControl;
    ASSERT_TRUE(mount->Register());
    other->mount = mount;
    EXPECT_EQ(Eval("return ServerConnection.SetControlObject(Other);"), "1");
    EXPECT_EQ(client->GetControlObject(), other);
    EXPECT_EQ(control->controller, nullptr);
    EXPECT_EQ(other->controller, client);
    ASSERT_EQ(mount->mountedOnCalls.size(), 1u) << "the new object's mount is released";
    EXPECT_EQ(mount->mountedOnCalls[0], nullptr);
    EXPECT_EQ(Eval("return ServerConnection.SetControlObject(RootGroup);"), "0");
    EXPECT_EQ(Eval("return ServerConnection.SetControlObject(NoSuchThing);"), "0");
    EXPECT_EQ(client->GetControlObject(), other);
    EXPECT_EQ(client->IsFovChanged(), true);
    other->DeleteObject();
    mount->DeleteObject();
}

TEST_F(GameConns, resetGhostingDeletesTheGhostsAndGhostAlwaysStartsAreReported)
{
    Con::evaluate("function onGhostAlwaysStarted(%n) { $started = %n; }");
    ServerSends(nullptr, {NewControl(5, true)});
    ASSERT_NE(ControlAt(5), nullptr);
    server->PostNetEvent(new GhostingMessageEvent(1, GhostingMessageEvent::GhostAlwaysStarting, 4));
    ServerSends(nullptr);
    EXPECT_EQ(Con::getVariable("started"), std::string("4"));
    Eval("ServerConnection.resetGhosting();");
    EXPECT_EQ(ControlAt(5), nullptr);
    EXPECT_EQ(TestControl::sAlive, 0);
}

TEST_F(GameConns, theDisconnectRunsItsStepsAndReleasesTheControlObject)
{
    TestControl* control = Control();
    ASSERT_NE(control, nullptr);
    Eval("function ShutdownAllSubWindow(%a) { $shutdown = %a; }");
    host.calls.clear();
    PlainCapture console;
    Eval("ServerConnection.delete();");
    EXPECT_TRUE(console.Contains("Issuing Disconnect packet."));
    EXPECT_EQ(Con::getVariable("shutdown"), std::string("1"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"cursor", "records"}));
    EXPECT_EQ(GetServerGameConn(), nullptr);
}

TEST(GameConnDisconnect, messageTwentyFiveGoldenBytes)
{
    // 02 19 | server id 0x11223344 LE | client sequence 0x55667788 LE | map entered 01 |
    // the reason "\x01": flag 0 (raw: its code is longer than 8 bits), length 1 in 8 bits, the byte:
    // bits 0 | 1000 0000 | 1000 0000 -> 0x02 0x02 0x00.
    ASSERT_GE(GetHuffmanStringCoder().GetLeaf(1).numBits, 8);
    RHXu8 buffer[64] = {};
    CPacketStream stream(buffer, sizeof buffer);
    CGameConn::WriteDisconnectMessage(stream, 0x11223344, 0x55667788, true, "\x01");
    const Bytes expected = {0x02, 0x19, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0x01, 0x02, 0x02, 0x00};
    EXPECT_EQ(Bytes(buffer, buffer + stream.GetBytePosition()), expected);

    // Not entered, no reason: the byte 0 and the empty string (flag 0, length 0).
    RHXu8 second[64] = {};
    CPacketStream empty(second, sizeof second);
    CGameConn::WriteDisconnectMessage(empty, 1, 2, false, "");
    const Bytes expectedEmpty = {0x02, 0x19, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(second, second + empty.GetBytePosition()), expectedEmpty);
}
} // namespace
} // namespace GameConnTest

namespace GameConnTest
{
TEST_F(GameConns, aDemoCarriesTheCameraAndTheMovesAndTellsTheScriptWhenItEnds)
{
    CGameConn::SetCameraPitch(3.0f);
    CGameConn::SetCameraYaw(1.25f);
    CGameConn::SetCameraZoom(3.0f);
    CMove first;
    first.x = 1;
    first.Quantize();
    CMove second;
    second.y = -1;
    second.Quantize();
    client->PushMove(first);
    client->PushMove(second);
    std::vector<RHXu8> demo(64 * 1024);
    auto* recording = new CMemoryStream(static_cast<RHXu32>(demo.size()), demo.data(), false, true);
    ASSERT_TRUE(client->StartDemoRecording(std::unique_ptr<CStream>(recording), 1000));
    CMove recorded;
    recorded.z = 1;
    recorded.id = 77;
    RHXu8 bytes[CMove::kDemoSize];
    recorded.WriteDemo(bytes);
    client->RecordDemoBlock(CNetConn::kDemoBlockMove, CMove::kDemoSize, bytes, 1070);
    const RHXu32 length = recording->GetPosition();
    client->StopDemoRecording();

    CGameConn::SetCameraPitch(2.5f);
    CGameConn::SetCameraYaw(0.0f);
    CGameConn::SetCameraZoom(1.0f);
    Eval("function demoPlaybackComplete() { $demoDone = $demoDone + 1; }");
    auto* played = new CGameConn;
    ASSERT_TRUE(played->Register());
    GetRootGroup()->AddObject(played);
    played->SetConnectionKind(client->GetConnectionKind());
    ASSERT_TRUE(played->StartDemoPlayback(std::make_unique<CMemoryStream>(length, demo.data(), true, false), 0));
    EXPECT_EQ(CGameConn::GetCameraPitch(), 3.0f);
    EXPECT_EQ(CGameConn::GetCameraYaw(), 1.25f);
    EXPECT_EQ(CGameConn::GetCameraZoom(), 3.0f);
    ASSERT_EQ(played->GetMoveQueue().size(), 2u);
    EXPECT_EQ(played->GetMoveQueue()[1].y, -1.0f);
    EXPECT_EQ(played->GetMoveBase(), client->GetMoveBase());

    // The recorded move is due at 64 ms (70 rounded down); playing back gathers no live moves.
    played->CollectMove(10);
    EXPECT_EQ(played->GetMoveQueue().size(), 2u);
    played->AdvanceDemoPlayback(63);
    EXPECT_EQ(played->GetMoveQueue().size(), 2u);
    played->AdvanceDemoPlayback(100);
    ASSERT_EQ(played->GetMoveQueue().size(), 3u);
    EXPECT_EQ(played->GetMoveQueue()[2].id, 77u);
    EXPECT_FALSE(played->IsPlayingDemo());
    EXPECT_EQ(Con::getIntVariable("$Demo::playbackTime"), 100);
    AdvanceEventClock(GetEventClock());
    EXPECT_EQ(Con::getIntVariable("$demoDone"), 1) << "demoPlaybackComplete ran once";
}
} // namespace GameConnTest
