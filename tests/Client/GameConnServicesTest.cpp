// The default client services over a real game connection: each tick of the process list gathers
// a move on the server connection and the control object it controls ticks with the moves.
#include <gtest/gtest.h>

#include "Client/ClientServices.h"
#include "Client/ProcessList.h"
#include "ClientTestSupport.h"
#include "Common/StringTable.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "StubControlObject.h"

using namespace ClientTest;

namespace
{
// A process list member the player steers.
class SteeredProbe : public ProbeObject, public StubControlObject
{
  public:
    SteeredProbe() : ProbeObject("C") {}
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
