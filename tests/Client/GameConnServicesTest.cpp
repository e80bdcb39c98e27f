// The default client services over a real game connection: each tick of the process list gathers
// a move on the server connection and the control object it controls ticks with the moves.
#include <gtest/gtest.h>

#include "Client/ClientServices.h"
#include "Client/ProcessList.h"
#include "ClientTestSupport.h"
#include "Common/StringTable.h"
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/RootSets.h"

using namespace ClientTest;

namespace
{
// A process list member the player steers.
class SteeredProbe : public ProbeObject, public CControlObject
{
  public:
    SteeredProbe() : ProbeObject("C") {}
    void ReadControlState(CGameConn*, CPacketStream*) override {}
    void WriteControlState(CGameConn*, CPacketStream*) override {}
    void SetControllingConnection(CGameConn* connection) override { m_controller = connection; }
    CGameConn* GetControllingConnection() const override { return m_controller; }
    bool GetCameraTransform(RHXu8, RHXf32, RHXf32, RHXf32, CMatrixF&) override { return false; }
    RHXf32 GetCameraFov() override { return 90.0f; }
    void SetCameraFov(RHXf32) override {}
    bool IsValidCameraFov(RHXf32) override { return true; }
    CPoint3F GetVelocity() const override { return {0, 0, 0}; }
    CControlObject* GetMountedObject() override { return nullptr; }
    void MountOn(CControlObject*) override {}
    bool IsImmobile() const override { return false; }
    RHXi32 GetLifeState() const override { return kAlive; }
    bool IsInSpecialAction() const override { return false; }
    bool IsAutoForward() const override { return false; }
    CPoint3F GetPosition() const override { return {0, 0, 0}; }
    const char* GetPlayerName() const override { return ""; }
    CGameConn* m_controller = nullptr;
};

// The application is not running: a removed connection sends nothing.
struct QuietHost : IGameConnHost
{
    bool IsApplicationRunning() override { return false; }
};

TEST(GameConnServices, theServerConnectionGathersMovesAndItsControlObjectTicksWithThem)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    QuietHost host;
    IGameConnHost::Set(&host);
    Log().clear();
    {
        CClientServices services;
        EXPECT_EQ(services.ServerConnection(), nullptr) << "no game connection yet";
        CGameConn* conn = CGameConn::CreateServerConnection(NetAddress{}, 1, 2);
        ASSERT_NE(conn, nullptr);
        CProcessList list;
        list.SetConnections(&services);
        auto* control = new SteeredProbe;
        ASSERT_TRUE(control->Register());
        list.Append(control);
        EXPECT_EQ(services.ControllingConnection(control), nullptr) << "not controlled yet";
        conn->SetControlObject(control);
        EXPECT_NE(services.ControllingConnection(control), nullptr);

        list.AdvanceClientTime(64);
        EXPECT_EQ(conn->GetMoveQueue().size(), 2u);
        EXPECT_FALSE(conn->HasMoves()) << "the control object applied both";
        const std::string log = Joined(Log());
        EXPECT_NE(log.find("tick C move 0"), std::string::npos) << log;
        EXPECT_NE(log.find("tick C move 1"), std::string::npos) << log;

        conn->DeleteObject();
        EXPECT_EQ(services.ServerConnection(), nullptr);
        EXPECT_EQ(control->m_controller, nullptr);
        control->DeleteObject();
    }
    IGameConnHost::Set(nullptr);
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
    Log().clear();
}
} // namespace
