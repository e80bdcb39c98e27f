// What a pick-up-all collected and the client's take-all requests.
#include "GamePlay/Events/PickupAllItemEvent.h"

#include <cstring>

#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(PickupAllItemEvent, kEventDirectionAny);

namespace
{
constexpr RHXi32 kReasonBits = 8;
constexpr RHXi32 kCountBits = 16;
constexpr RHXi32 kEntryBits = 16;
constexpr std::size_t kItemCodeLength = 12;
} // namespace

bool PickupAllItemEvent::Send(RHXi32 kind, RHXi32 value)
{
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return false;
    return connection->PostNetEvent(new PickupAllItemEvent(kind, value));
}

void PickupAllItemEvent::Pack(CNetConn* connection, CPacketStream* stream)
{
    (void)connection;
    stream->WriteInt(static_cast<RHXu32>(Kind), kKindBits);
    stream->WriteInt(static_cast<RHXu32>(Value), kValueBits);
}

void PickupAllItemEvent::Read(CPacketStream& stream, Player* player)
{
    Kind = static_cast<RHXi32>(stream.ReadInt(kKindBits));
    if (Kind != kCollected)
        return;
    Reason = static_cast<RHXi32>(stream.ReadInt(kReasonBits));
    if (!stream.ReadFlag())
    {
        if (!player)
            return;
        player->ClearPickupList();
        if (Reason == kReasonTakeAll)
            player->RequestPickupAll();
        return;
    }
    const RHXi32 count = static_cast<RHXi32>(stream.ReadInt(kCountBits));
    if (player && Reason == 0)
        player->ClearPickupList();
    for (RHXi32 i = 0; i < count && !stream.GetError(); ++i)
    {
        char code[256];
        stream.ReadString(code);
        const RHXi32 dropId = static_cast<RHXi32>(stream.ReadInt(kEntryBits));
        if (!player || std::strlen(code) > kItemCodeLength)
            continue;
        CItem item;
        item.SetTemplateByCode(code);
        if (DropItemEvent::IsUnneededQuestItem(*player, item))
            Send(kDiscard, dropId);
    }
}

void PickupAllItemEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { PickupAllItemEvent().Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in PickupAllItemEvent::Unpack()");
        return;
    }
    Read(*stream, GetEventPlayer(connection));
}
