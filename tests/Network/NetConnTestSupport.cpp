// Shared fixtures of the connection tests: a started console with the root sets, and a
// connection that records what its layers above would see.
#include "NetConnTestSupport.h"

#include "Common/StringTable.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace NetConnTest
{
int ProbeConn::sPings = 0;

void ProbeConn::SendPacket(CPacketStream* stream)
{
    Bytes bytes(stream->GetBuffer(), stream->GetBuffer() + stream->GetBytePosition());
    if (!bytes.empty() && ParseRates(bytes).type == CConnProtocol::PingPacket)
        ++sPings;
    sent.push_back(std::move(bytes));
    if (forward)
        CNetConn::SendPacket(stream);
}

void ProbeConn::WritePacket(CPacketStream* stream, CPacketNotify*)
{
    for (RHXi32 i = 0; i < payloadBytes; ++i)
        stream->WriteInt(0x5A, 8);
}

void ProbeConn::ReadPacket(CPacketStream*)
{
    ++reads;
    if (!errorOnRead.empty())
        SetLastNetError("%s %d", errorOnRead.c_str(), reads);
}

void ProbeConn::PacketReceived(CPacketNotify*)
{
    ++delivered;
}

void ProbeConn::PacketDropped(CPacketNotify*)
{
    ++dropped;
}

void ProbeConn::ConnectionError(const char* text)
{
    errors.emplace_back(text);
}

RateFields ParseRates(Bytes bytes)
{
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    stream.SetBitPosition(20);
    RateFields fields;
    fields.type = stream.ReadInt(2);
    const RHXu32 ackBytes = stream.ReadInt(3);
    if (ackBytes != 0)
        stream.ReadInt(static_cast<RHXi32>(ackBytes * 8));
    if (fields.type != CConnProtocol::DataPacket)
        return fields;
    if ((fields.currentSent = stream.ReadFlag()))
    {
        fields.currentInterval = stream.ReadInt(10);
        fields.currentSize = stream.ReadInt(10);
    }
    if ((fields.maxSent = stream.ReadFlag()))
    {
        fields.maxInterval = stream.ReadInt(10);
        fields.maxSize = stream.ReadInt(10);
    }
    return fields;
}

void ConnFixture::SetUp()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    Con::setIntVariable("Config::CNetworkManager::PacketRateToServer", CNetConn::kDefaultPacketRateToServer);
    Con::setIntVariable("Config::CNetworkManager::PacketRateToClient", CNetConn::kDefaultPacketRateToClient);
    Con::setIntVariable("Config::CNetworkManager::PacketSize", CNetConn::kDefaultPacketSize);
    // Connections start with their last send at time 0: two seconds on, the first may send.
    AdvanceGameTimeMs(2000);
}

void ConnFixture::TearDown()
{
    CNetConn::SetServerConnection(nullptr);
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}

ProbeConn* ConnFixture::MakeConn()
{
    auto* conn = new ProbeConn;
    EXPECT_TRUE(conn->Register());
    GetRootGroup()->AddObject(conn);
    return conn;
}

void ConnFixture::Pair(CNetConn* a, CNetConn* b)
{
    a->SetRemoteConnectionObject(b->GetId());
    b->SetRemoteConnectionObject(a->GetId());
}
} // namespace NetConnTest
