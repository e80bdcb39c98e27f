// The network entry points over a recording double of the socket layer: start-up and shutdown
// leave the socket layer to the shell, and the per-frame send reaches the server connection.
#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Network/HuffmanStringCoder.h"
#include "Network/NetConn.h"
#include "Network/NetworkEntry.h"
#include "Network/PacketHandler.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"
#include "SocketLayerRecorder.h"

namespace
{
class NetworkEntry : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        SocketLayerRecorder::Calls().clear();
    }
    void TearDown() override
    {
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
};

TEST_F(NetworkEntry, startAndStopLeaveTheSocketLayerAlone)
{
    ASSERT_EQ(PacketHandler::GetInstance(), nullptr);
    InitNetwork();
    EXPECT_NE(PacketHandler::GetInstance(), nullptr);
    EXPECT_TRUE(GetHuffmanStringCoder().TablesBuilt());
    // The rate variables are bound: a script write reaches the connection layer's integer.
    Con::setIntVariable("Config::CNetworkManager::PacketSize", 640);
    EXPECT_EQ(CNetConn::GetPacketSize(), 640);
    ShutdownNetwork();
    EXPECT_EQ(PacketHandler::GetInstance(), nullptr);
    EXPECT_TRUE(SocketLayerRecorder::Calls().empty());
    Con::setIntVariable("Config::CNetworkManager::PacketSize", CNetConn::kDefaultPacketSize);
}

TEST_F(NetworkEntry, aRegisteredHandlerIsKeptAndNotFreed)
{
    PacketHandler own;
    InitNetwork();
    EXPECT_EQ(PacketHandler::GetInstance(), &own);
    ShutdownNetwork();
    EXPECT_EQ(PacketHandler::GetInstance(), &own);
}

TEST_F(NetworkEntry, theFrameSendGoesToTheServerConnectionOnly)
{
    InitNetwork();
    SendServerConnection(); // no connection: nothing at all
    EXPECT_TRUE(SocketLayerRecorder::Calls().empty());

    auto* conn = new CNetConn;
    ASSERT_TRUE(conn->Register());
    GetRootGroup()->AddObject(conn);
    AdvanceGameTimeMs(2000);
    SendServerConnection();
    EXPECT_TRUE(SocketLayerRecorder::Calls().empty());
    CNetConn::SetServerConnection(conn);
    SendServerConnection();
    EXPECT_EQ(SocketLayerRecorder::Calls(), (std::vector<std::string>{"SocketSendTo"}));
    EXPECT_EQ(conn->GetLastSendSequence(), 1u);
    ShutdownNetwork();
}
} // namespace
