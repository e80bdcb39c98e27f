// A game-object datablock sent by the map server's datablock transfer: the first event makes the
// client's copy, a later one refreshes that copy in place.
#include <gtest/gtest.h>

#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "DataBlockTransfer.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
class GameObjectDataEvents : public testing::Test
{
  protected:
    void SetUp() override
    {
        LinkEventClasses();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        Con::evaluate("function onDataBlockObjectReceived(%i, %t) { $received = $received + 1; }");
        client = new CNetConn(false, false, true);
        ASSERT_TRUE(client->Register());
        GetRootGroup()->AddObject(client);
        server = new CNetConn(false, false, true);
        ASSERT_TRUE(server->Register());
        GetRootGroup()->AddObject(server);
        CNetConn::SetServerConnection(client);
    }
    void TearDown() override
    {
        CNetConn::SetServerConnection(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // One packet from the server's connection, read by the client's.
    void Deliver()
    {
        std::vector<RHXu8> buffer(4000, 0);
        CPacketStream out(buffer.data(), 4000);
        CPacketNotify notice;
        server->EventWritePacket(&out, &notice);
        server->EventPacketReceived(&notice);
        SetLastNetError("%s", "");
        CPacketStream in(buffer.data(), 4000);
        client->eventReadPacket(&in);
    }
    CNetConn* client = nullptr;
    CNetConn* server = nullptr;
};

TEST_F(GameObjectDataEvents, theFirstEventMakesTheClientsCopyAndALaterOneRefreshesIt)
{
    CGameObjectData source;
    source.SetId(5);
    source.RenewModifyKey();
    DataBlockTransfer transfer(server, {&source});
    std::vector<RHXi32> done;
    transfer.onDone = [&](RHXi32 sequence) { done.push_back(sequence); };

    transfer.Start(1);
    Deliver();
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    auto* copy = dynamic_cast<CGameObjectData*>(ObjectRegistry::IdDictionary()->Find(5));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->GetGroup(), client);
    EXPECT_EQ(copy->m_cameraMaxFov, 120.0f);
    EXPECT_EQ(Con::getIntVariable("$received", 0), 1);
    EXPECT_EQ(done, std::vector<RHXi32>{1});

    source.RenewModifyKey();
    transfer.Start(2);
    Deliver();
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(5), copy) << "refreshed in place";
    EXPECT_EQ(copy->GetGroup(), client);
    EXPECT_EQ(done, (std::vector<RHXi32>{1, 2}));
    EXPECT_EQ(Con::getIntVariable("$received", 0), 2);
    server->DeleteObject();
}
} // namespace

namespace
{
TEST_F(GameObjectDataEvents, scriptsDeclareTheFieldsAndTheDeployMethodsAnswerNo)
{
    Con::evaluate("datablock CGameObjectData(Crate) { mass = 3; drag = 0.5; density = 2; cameraMinFov = 10;"
                  " shapeFile = \"Data/Scene/Crate/Crate.dts\"; };");
    auto* crate = dynamic_cast<CGameObjectData*>(LookupObject("Crate"));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->m_mass, 3.0f);
    EXPECT_EQ(crate->m_drag, 0.5f);
    EXPECT_EQ(crate->m_density, 2.0f);
    EXPECT_EQ(crate->m_cameraMinFov, 10.0f);
    EXPECT_EQ(crate->m_cameraDefaultFov, 90.0f);
    EXPECT_STREQ(crate->GetShapeName(), "Data/Scene/Crate/Crate.dts");
    EXPECT_STREQ(Con::evaluate("return Crate.cameraMaxFov;"), "120");
    ConsoleCapture console;
    EXPECT_STREQ(Con::evaluate("return Crate.checkDeployPos(\"0 0 0\");"), "0");
    EXPECT_STREQ(Con::evaluate("return Crate.getDeployTransform(\"0 0 0\", \"0 0 1\");"), "");
    EXPECT_TRUE(console.Lines().empty()) << "both are methods of the class: " << console.Lines()[0];
    Con::evaluate("Crate.noSuchMethod();");
    EXPECT_FALSE(console.Lines().empty()) << "an unknown method is reported";
}
} // namespace
