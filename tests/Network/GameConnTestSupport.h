// Shared fixtures of the game connection tests: a test control object, a stand-in map server
// connection paired in memory, and a recording host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GhostSectionWriter.h"
#include "NetConnTestSupport.h"
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Network/Move.h"
#include "Network/NetObject.h"

namespace GameConnTest
{
using NetConnTest::Bytes;

// A ghostable object the player can control. Its ghost update is one bit (the player type bit);
// its control state is an 8-bit value.
class TestControl : public CNetObject, public CControlObject
{
  public:
    TestControl();
    ~TestControl() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<TestControl> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}
    static int sAlive;

    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    void ReadControlState(CGameConn* connection, CPacketStream* stream) override;
    void WriteControlState(CGameConn*, CPacketStream* stream) override { stream->WriteInt(state, 8); }
    void SetControllingConnection(CGameConn* connection) override { controller = connection; }
    CGameConn* GetControllingConnection() const override { return controller; }
    bool GetCameraTransform(RHXu8 flag, RHXf32 pitch, RHXf32 yaw, RHXf32 zoom, CMatrixF& out) override;
    RHXf32 GetCameraFov() override { return fov; }
    void SetCameraFov(RHXf32 value) override { fov = value < minFov ? minFov : value; }
    bool IsValidCameraFov(RHXf32 value) override { return value >= minFov; }
    CPoint3F GetVelocity() const override { return velocity; }
    CControlObject* GetMountedObject() override { return mount; }
    void MountOn(CControlObject* object) override { mountedOnCalls.push_back(object); }
    bool IsImmobile() const override { return immobile; }
    RHXi32 GetLifeState() const override { return life; }
    bool IsInSpecialAction() const override { return special; }
    bool IsAutoForward() const override { return autoForward; }
    CPoint3F GetPosition() const override { return position; }
    const char* GetPlayerName() const override { return name.c_str(); }
    void SetPlayer(bool on) { m_typeMask = on ? 0x8000u : 0u; }

    RHXu32 state = 0;
    int controlReads = 0;
    CGameConn* controller = nullptr;
    RHXf32 fov = 90.0f;
    RHXf32 minFov = 0.0f;
    CPoint3F velocity{0, 0, 0};
    CControlObject* mount = nullptr;
    std::vector<CControlObject*> mountedOnCalls;
    bool immobile = false;
    RHXi32 life = kAlive;
    bool special = false;
    bool autoForward = false;
    CPoint3F position{0, 0, 0};
    std::string name;
    // The camera transform: translation x = the counter of calls, y = pitch, z = zoom.
    int cameraCalls = 0;
    RHXu8 lastCameraFlag = 0;
};

// A ghostable object that is not a control object.
class PlainGhost : public CNetObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<PlainGhost> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}
    void UnpackUpdate(CNetConn*, CPacketStream*) override {}
};

// The map server's side: before its events and ghosts each packet carries the fields a game
// connection reads, written by `fields` (the move acknowledgement first); it decodes the game
// connection's fields of each packet it reads.
class StandInServer : public CNetConn
{
  public:
    StandInServer() : CNetConn(false, false, true) {}
    void WritePacket(CPacketStream* stream, CPacketNotify* notice) override;
    void ReadPacket(CPacketStream* stream) override;

    struct Received
    {
        bool counterSent = false;
        RHXu32 firstMove = 0;
        std::vector<CMove> moves;
        RHXi32 fov = -1;
    };
    std::function<void(CPacketStream&)> fields;
    std::vector<GhostSectionWriter::Record> ghosts;
    std::vector<Received> received;
};

// The same, sending its packets from a loopback UDP socket of the test (fd) to the client's game
// port.
class SocketServer : public StandInServer
{
  public:
    void SendPacket(CPacketStream* stream) override;
    int fd = -1;
    RHXu16 gamePort = 0;
};

// Records the host calls.
struct RecordingHost : IGameConnHost
{
    bool IsMapEntered() override { return mapEntered; }
    bool IsApplicationRunning() override { return running; }
    void ShowSystemCursor() override { calls.push_back("cursor"); }
    void ResetGameplayRecords() override { calls.push_back("records"); }
    void InitialControlSet() override { calls.push_back("initial"); }
    bool IsCurrentSkillActive() override { return skillActive; }
    bool mapEntered = true;
    bool running = true;
    bool skillActive = false;
    std::vector<std::string> calls;
};

// A game connection made through CreateServerConnection, paired with a stand-in server.
class GameConnFixture : public NetConnTest::ConnFixture
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in server's next packet, with the given game fields and ghosts.
    void ServerSends(std::function<void(CPacketStream&)> fields, std::vector<GhostSectionWriter::Record> ghosts = {});
    // The client's next packet.
    void ClientSends();
    // A ghost update record creating a TestControl at the index.
    static GhostSectionWriter::Record NewControl(RHXi32 index, bool player);
    // Fields: the acknowledgement, no effects, the control state of the ghost at index.
    static std::function<void(CPacketStream&)> ControlState(RHXu32 ack, RHXi32 index, RHXu32 state);
    TestControl* ControlAt(RHXi32 index);

    RecordingHost host;
    CGameConn* client = nullptr;
    StandInServer* server = nullptr;
};
} // namespace GameConnTest
