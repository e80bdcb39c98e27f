// The network layer's entry points for the application shell: start-up and shutdown of its shared
// state, the per-frame send on the server connection and the time-out step after the frame.
#include "Network/NetworkEntry.h"

#include "Network/ClientPacketHandler.h"
#include "Network/HuffmanStringCoder.h"
#include "Network/NetConn.h"
#include "Network/NetStringTable.h"
#include "Network/PacketHandler.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

namespace
{
// The client's handler InitNetwork made because no other was registered; ShutdownNetwork frees it.
PacketHandler* gOwnPacketHandler = nullptr;
RHXu32 gLastTimeStep = 0;
ServerTimeoutHandler gServerTimeoutHandler = nullptr;
} // namespace

void InitNetwork()
{
    GetPacketStream();
    SetReceivePacketStream(nullptr, 0);
    GetHuffmanStringCoder();
    if (!PacketHandler::GetInstance())
        gOwnPacketHandler = new ClientPacketHandler;
    CNetConn::BindRateVariables();
    CNetStringTable::Create();
    gLastTimeStep = GetGameTimeMs();
}

void ShutdownNetwork()
{
    delete gOwnPacketHandler;
    gOwnPacketHandler = nullptr;
    CNetStringTable::Destroy();
    GetPacketStream();
    SetReceivePacketStream(nullptr, 0);
}

void SendServerConnection()
{
    if (CNetConn* connection = CNetConn::GetServerConnection())
        connection->CheckPacketSend();
}

void NetTimeStep()
{
    const RHXu32 now = GetGameTimeMs();
    if (static_cast<RHXi32>(now - gLastTimeStep) < static_cast<RHXi32>(kNetTimeStepIntervalMs))
        return;
    gLastTimeStep = now;

    ClientPacketHandler::CheckConnectTimeout(now);
    CNetConn* connection = CNetConn::GetServerConnection();
    if (!connection || !connection->CheckTimeout(now))
        return;
    if (gServerTimeoutHandler)
        gServerTimeoutHandler();
    connection->DeleteObject();
    Con::callFunction(1, "DisConnectBackToLogin");
}

void SetServerTimeoutHandler(ServerTimeoutHandler handler)
{
    gServerTimeoutHandler = handler;
}
