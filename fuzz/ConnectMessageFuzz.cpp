// Fuzz target: a connectionless datagram from the map server read by the client's packet handler
// (the kind byte, then 22, 24 or 25 and their fields) with the handshake idle, asking, connecting,
// or with a game connection up. The first input byte picks the situation (low two bits) and
// whether the datagram comes from the map server's address (bit 2); the rest is the datagram.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/StringTable.h"
#include "Network/ClientPacketHandler.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Network/NetAddress.h"
#include "Network/NetworkEntry.h"
#include "Network/PacketStream.h"
#include "Network/PingThread.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
// The attempts' sequence (the game time never moves here) and the server id of the seeds.
constexpr RHXu32 kSequence = 0x01020304;
constexpr RHXu32 kServerId = 7;
constexpr const char* kMapServer = "127.0.0.1:3180";

struct FuzzHost : IGameConnHost
{
    bool HasServerList() override { return true; }
} gHost;

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    InitNetwork();
    IGameConnHost::Set(&gHost);
    AdvanceGameTimeMs(kSequence - GetGameTimeMs());
}

// The 22 with status 17 that moves an asking handshake on to connecting.
void AnswerAsk(PacketHandler& handler, const NetAddress& from)
{
    RHXu8 bytes[16] = {};
    CPacketStream out(bytes, sizeof bytes);
    out.WriteInt(22, 8);
    out.WriteInt(17, 8);
    out.WriteInt(kServerId, 32);
    out.WriteInt(kSequence, 32);
    CPacketStream in(bytes, out.GetBytePosition(), 0);
    handler.HandleConnectMessage(from, &in);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    if (size < 1)
        return 0;
    PacketHandler* handler = PacketHandler::GetInstance();
    NetAddress mapServer{};
    if (!handler || !NetAddressFromText(kMapServer, mapServer))
        std::abort();
    NetAddress other = mapServer;
    other.port = 3181;

    const RHXu32 situation = data[0] & 3u;
    ResetConnectState();
    if (situation == 1 || situation == 2)
    {
        ClientPacketHandler::ConnectToMapServer(kMapServer);
        GetPingThread().ClearHost();
        if (situation == 2)
            AnswerAsk(*handler, mapServer);
    }
    else if (situation == 3)
    {
        CGameConn* connection = CGameConn::CreateServerConnection(mapServer, kSequence, kServerId);
        if (!connection)
            std::abort();
    }

    // An exact copy, so that any read past the datagram is caught by the sanitizer.
    std::vector<RHXu8> datagram(data + 1, data + size);
    CPacketStream stream(datagram.data(), static_cast<RHXi32>(datagram.size()), 0);
    const RHXu8 kind = static_cast<RHXu8>(stream.ReadInt(8));
    handler->HandlePacket((data[0] & 4u) ? other : mapServer, kind, &stream);

    const RHXi32 state = ClientPacketHandler::GetConnectState().state;
    if (state < MapServerConnectState::kIdle || state > MapServerConnectState::kConnecting)
        std::abort();
    if (CNetConn* connection = CNetConn::GetServerConnection())
        connection->DeleteObject();
    CNetConn::SetServerConnection(nullptr);
    return 0;
}
