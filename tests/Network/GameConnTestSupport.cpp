// Shared fixtures of the game connection tests.
#include "GameConnTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "Platform/Clock.h"
#include "Script/Objects/RootSets.h"

namespace GameConnTest
{
// Named to sort last among the ghostable classes of the test program.
CClass<TestControl> TestControl::sClassRecord("ZZTestControl", kClassIdGroupObject);
CClass<PlainGhost> PlainGhost::sClassRecord("ZZPlainGhost", kClassIdGroupObject);
int TestControl::sAlive = 0;

TestControl::TestControl()
{
    ++sAlive;
}

TestControl::~TestControl()
{
    --sAlive;
}

void TestControl::UnpackUpdate(CNetConn*, CPacketStream* stream)
{
    SetPlayer(stream->ReadFlag());
}

void TestControl::ReadControlState(CGameConn*, CPacketStream* stream)
{
    state = stream->ReadInt(8);
    ++controlReads;
}

bool TestControl::GetCameraTransform(RHXu8 flag, RHXf32 pitch, RHXf32, RHXf32 zoom, CMatrixF& out)
{
    for (RHXf32& value : out.m)
        value = 0;
    out.m[3] = static_cast<RHXf32>(++cameraCalls);
    out.m[7] = pitch;
    out.m[11] = zoom;
    lastCameraFlag = flag;
    return true;
}

void StandInServer::WritePacket(CPacketStream* stream, CPacketNotify* notice)
{
    // A game connection reads its packets' strings against a string buffer of the packet: the
    // server writes them the same way.
    char strings[CPacketStream::kStringBufferBytes] = {};
    stream->SetStringBuffer(strings);
    if (fields)
        fields(*stream);
    else
    {
        stream->WriteInt(0, 32); // acknowledgement
        stream->WriteFlag(false); // no effects
        stream->WriteFlag(false); // no control state
        stream->WriteFlag(false); // no field of view
    }
    EventWritePacket(stream, notice);
    GhostSectionWriter::Write(*stream, ghosts);
    ghosts.clear();
    stream->SetStringBuffer(nullptr);
}

void SocketServer::SendPacket(CPacketStream* stream)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(gamePort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, stream->GetBuffer(), static_cast<std::size_t>(stream->GetBytePosition()), 0,
           reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

void StandInServer::ReadPacket(CPacketStream* stream)
{
    Received packet;
    if ((packet.counterSent = stream->ReadFlag()))
        stream->ReadInt(5);
    packet.firstMove = stream->ReadInt(32);
    const RHXu32 count = stream->ReadInt(5);
    for (RHXu32 i = 0; i < count; ++i)
    {
        CMove move;
        move.Unpack(*stream);
        packet.moves.push_back(move);
    }
    if (stream->ReadFlag())
        packet.fov = static_cast<RHXi32>(stream->ReadInt(8));
    received.push_back(packet);
    CNetConn::ReadPacket(stream);
}

void GameConnFixture::SetUp()
{
    ConnFixture::SetUp();
    TestControl::sAlive = 0;
    IGameConnHost::Set(&host);
    NetAddress address{};
    address.type = kNetAddressIp;
    address.netNum[0] = 127;
    address.netNum[3] = 1;
    address.port = 9;
    EXPECT_EQ(GetServerGameConn(), nullptr);
    client = CGameConn::CreateServerConnection(address, 0x1234, 0xABCD);
    ASSERT_NE(client, nullptr);
    server = new StandInServer;
    ASSERT_TRUE(server->Register());
    GetRootGroup()->AddObject(server);
    server->SetConnectSequence(client->GetConnectSequence());
    Pair(server, client);
}

void GameConnFixture::TearDown()
{
    IGameConnHost::Set(nullptr);
    ConnFixture::TearDown();
    EXPECT_EQ(TestControl::sAlive, 0);
}

void GameConnFixture::ServerSends(std::function<void(CPacketStream&)> fields,
                                  std::vector<GhostSectionWriter::Record> ghosts)
{
    server->fields = std::move(fields);
    server->ghosts = std::move(ghosts);
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    server->CheckPacketSend();
}

void GameConnFixture::ClientSends()
{
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    client->CheckPacketSend();
}

GhostSectionWriter::Record GameConnFixture::NewControl(RHXi32 index, bool player)
{
    GhostSectionWriter::Record record;
    record.index = index;
    record.newClassId = TestControl::sClassRecord.m_classId;
    record.update = [player](CPacketStream& s) { s.WriteFlag(player); };
    return record;
}

std::function<void(CPacketStream&)> GameConnFixture::ControlState(RHXu32 ack, RHXi32 index, RHXu32 state)
{
    return [=](CPacketStream& s) {
        s.WriteInt(ack, 32);
        s.WriteFlag(false);
        s.WriteFlag(true);
        s.WriteFlag(true);
        s.WriteInt(static_cast<RHXu32>(index), 14);
        s.WriteInt(state, 8);
        s.WriteFlag(false);
    };
}

TestControl* GameConnFixture::ControlAt(RHXi32 index)
{
    return dynamic_cast<TestControl*>(client->ResolveGhost(index));
}
} // namespace GameConnTest
