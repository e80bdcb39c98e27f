// ClientPacketHandler: the client's connectionless messages with the map server, the connect
// handshake that makes the game connection, and the drop notice.
#include "Network/ClientPacketHandler.h"

#include <arpa/inet.h>

#include <cstring>

#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Network/NetAddress.h"
#include "Network/PacketStream.h"
#include "Network/PingThread.h"
#include "Network/ServiceMessageTable.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Objects/ObjectRef.h"

namespace
{
MapServerConnectState gConnect;

// The kind byte of the messages the client sends.
constexpr RHXu8 kSendKind = PacketHandler::kInfoMessage;

bool FromMapServer(const NetAddress& address)
{
    return NetAddressEquals(address, gConnect.address);
}

// Writes the state's message into the shared send stream, counts it and sends it.
void SendStateMessage(RHXu8 type)
{
    CPacketStream* stream = GetPacketStream();
    if (type == ClientPacketHandler::kAsk)
        ClientPacketHandler::WriteAsk(*stream, gConnect.clientSequence);
    else
    {
        CChatGameplayHost& gameplay = GetChatGameplayHost();
        RHXu32 first = 0, second = 0;
        gameplay.GetLoginValues(first, second);
        Con::printf("ConnectionRequest: argc: %d", static_cast<int>(gConnect.argumentCount));
        ClientPacketHandler::WriteConnect(*stream, gConnect.serverId, gConnect.clientSequence, first, second,
                                          gameplay.GetSelectedCharacterId(), gameplay.GetAccountName(),
                                          gConnect.argumentCount, nullptr);
    }
    ++gConnect.sendCount;
    gConnect.lastSendTime = GetGameTimeMs();
    SendPacketStreamTo(gConnect.address);
}

// "a.b.c.d" or "a.b.c.d:port" with a dotted IPv4 host; anything else is refused before the socket
// layer would look the host up.
bool ParseMapServerAddress(const char* text, NetAddress& out)
{
    if (!text)
        return false;
    const char* colon = std::strchr(text, ':');
    const std::size_t hostLength = colon ? static_cast<std::size_t>(colon - text) : std::strlen(text);
    char host[INET_ADDRSTRLEN];
    if (hostLength == 0 || hostLength >= sizeof host)
        return false;
    std::memcpy(host, text, hostLength);
    host[hostLength] = '\0';
    in_addr parsed{};
    if (inet_pton(AF_INET, host, &parsed) != 1)
        return false;
    return NetAddressFromText(text, out);
}

void Reject(RHXu8 status)
{
    gConnect.state = MapServerConnectState::kIdle;
    Con::callFunction(2, "onConnectRequestRejected", ServiceMessageTable::Text(status));
}
} // namespace

// ---- Receiving ----

void ClientPacketHandler::HandleConnectMessage(const NetAddress& address, CPacketStream* stream)
{
    const RHXu8 type = static_cast<RHXu8>(stream->ReadInt(8));
    if (stream->GetError())
        return;
    if (type == kAskAnswer)
        HandleAskAnswer(address, stream);
    else if (type == kConnectAnswer)
        HandleConnectAnswer(address, stream);
    else if (type == kDisconnect)
        HandleDropped(address, stream);
}

void ClientPacketHandler::HandleAskAnswer(const NetAddress& address, CPacketStream* stream)
{
    if (gConnect.state != MapServerConnectState::kAsking || !FromMapServer(address))
        return;
    const RHXu8 status = static_cast<RHXu8>(stream->ReadInt(8));
    RHXu32 serverId = 0;
    if (status == kAskAccepted)
        serverId = stream->ReadInt(32);
    const RHXu32 sequence = stream->ReadInt(32);
    if (stream->GetError() || sequence != gConnect.clientSequence)
        return;
    if (status != kAskAccepted)
    {
        Reject(status);
        return;
    }
    gConnect.serverId = serverId;
    gConnect.state = MapServerConnectState::kConnecting;
    gConnect.sendCount = 0;
    SendStateMessage(kConnect);
}

void ClientPacketHandler::HandleConnectAnswer(const NetAddress& address, CPacketStream* stream)
{
    if (gConnect.state != MapServerConnectState::kConnecting || !FromMapServer(address))
        return;
    const RHXu8 status = static_cast<RHXu8>(stream->ReadInt(8));
    const RHXu32 serverId = stream->ReadInt(32);
    const RHXu32 sequence = stream->ReadInt(32);
    RHXu32 value = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (status == kConnectAccepted)
    {
        value = stream->ReadInt(32);
        stream->ReadFlag(); // sent by the server, unused by the client
        day = stream->ReadInt(32);
        hours = stream->ReadInt(32);
        minutes = stream->ReadInt(32);
        seconds = stream->ReadInt(32);
    }
    if (stream->GetError() || serverId != gConnect.serverId || sequence != gConnect.clientSequence)
        return;
    if (status != kConnectAccepted)
    {
        Reject(status);
        return;
    }

    IGameConnHost& host = IGameConnHost::Get();
    // The clock takes the server's time with 10 added to the seconds; it carries 60 and more into
    // the minutes at its next advance.
    host.SetGameClock(day, hours, minutes, seconds + 10);
    gConnect.state = MapServerConnectState::kIdle;
    CGameConn* connection = CGameConn::CreateServerConnection(gConnect.address, gConnect.clientSequence, serverId);
    if (!connection)
    {
        Con::error("ClientPacketHandler: the accepted game connection could not be registered.");
        return;
    }
    connection->SetAcceptValue(value);
    connection->SetNetworkConnection(true);
    host.SetMapEntered(true);
}

void ClientPacketHandler::HandleDropped(const NetAddress& address, CPacketStream* stream)
{
    const RHXu32 serverId = stream->ReadInt(32);
    const RHXu32 sequence = stream->ReadInt(32);
    if (stream->GetError())
        return;
    CNetConn* found = CNetConn::FindByAddress(address);
    if (!found || found->GetServerId() != serverId || found->GetConnectSequenceId() != sequence)
        return;
    // The script may delete the connection itself; the watch tells whether it is still there.
    CObjectRef<CNetConn> connection(found);
    Con::callMethod(found, 1, "onConnectionDropped");
    if (CNetConn* still = connection.Get())
        still->DeleteObject();
}

// ---- Sending ----

void ClientPacketHandler::SendConnectMessage(RHXu8 kind, RHXu8 type)
{
    if (kind != kConnectMessage || (type != kAsk && type != kConnect))
        return;
    SendStateMessage(type);
}

void ClientPacketHandler::WriteAsk(CPacketStream& stream, RHXu32 clientSequence)
{
    stream.WriteInt(kSendKind, 8);
    stream.WriteInt(kAsk, 8);
    stream.WriteInt(kClientMark, 8);
    stream.WriteInt(kAskWord, 32);
    stream.WriteInt(clientSequence, 32);
}

void ClientPacketHandler::WriteConnect(CPacketStream& stream, RHXu32 serverId, RHXu32 clientSequence,
                                       RHXu32 loginFirst, RHXu32 loginSecond, RHXu32 characterId,
                                       const char* accountName, RHXu32 argumentCount, const char* const* arguments)
{
    stream.WriteInt(kSendKind, 8);
    stream.WriteInt(kConnect, 8);
    stream.WriteInt(serverId, 32);
    stream.WriteInt(clientSequence, 32);
    stream.WriteInt(loginFirst, 32);
    stream.WriteInt(loginSecond, 32);
    stream.WriteInt(characterId, 32);
    stream.WriteString(accountName, kMaxTextLength);
    stream.WriteInt(argumentCount, 32);
    for (RHXu32 i = 0; i < argumentCount; ++i)
    {
        const char* argument = arguments ? arguments[i] : "";
        Con::printf("   %d - %s", static_cast<int>(i), argument);
        stream.WriteString(argument, kMaxTextLength);
    }
}

void ClientPacketHandler::WriteAvoidMapLock(CPacketStream& stream)
{
    stream.WriteInt(kSendKind, 8);
    stream.WriteInt(kAvoidMapLock, 8);
    stream.WriteInt(kClientMark, 8);
}

bool ClientPacketHandler::SendAvoidMapLock()
{
    if (gConnect.address.type != kNetAddressIp)
        return false;
    WriteAvoidMapLock(*GetPacketStream());
    SendPacketStreamTo(gConnect.address);
    return true;
}

// ---- The attempt ----

bool ClientPacketHandler::ConnectToMapServer(const char* addressText)
{
    if (!IGameConnHost::Get().HasServerList())
        return false;
    NetAddress address{};
    if (!ParseMapServerAddress(addressText, address))
        return false;
    GetPingThread().SetHost(addressText);
    gConnect.address = address;
    gConnect.state = MapServerConnectState::kAsking;
    gConnect.clientSequence = GetGameTimeMs();
    gConnect.serverId = 0;
    gConnect.argumentCount = 0;
    gConnect.sendCount = 0;
    SendStateMessage(kAsk);
    return true;
}

void ClientPacketHandler::CheckConnectTimeout(RHXu32 now)
{
    const RHXi32 state = gConnect.state;
    if (state != MapServerConnectState::kAsking && state != MapServerConnectState::kConnecting)
        return;
    if (now - gConnect.lastSendTime <= kRetryIntervalMs)
        return;
    if (gConnect.sendCount < kMaxSends)
    {
        SendStateMessage(state == MapServerConnectState::kAsking ? kAsk : kConnect);
        return;
    }
    gConnect.state = MapServerConnectState::kIdle;
    Con::callFunction(1, "FailedToConnectZoneServer");
    if (state == MapServerConnectState::kAsking)
        Con::printf("Connect to map server for verification reque overtime (Challenging Overtime)");
    else
        Con::printf("Connect to map server request overtime (Connecting Overtime)");
}

const MapServerConnectState& ClientPacketHandler::GetConnectState()
{
    return gConnect;
}

void ResetConnectState()
{
    gConnect = MapServerConnectState{};
}

namespace
{
void AvoidMapLock(CObjectBase*, RHXi32, const char**)
{
    ClientPacketHandler::SendAvoidMapLock();
}

const CConsoleFunctionDecl gAvoidMapLock(nullptr, "AvoidMapLock", AvoidMapLock, "AvoidMapLock();", 1, 1);
} // namespace
