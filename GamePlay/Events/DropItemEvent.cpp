// The loot object's contents and the client's requests on them.
#include "GamePlay/Events/DropItemEvent.h"

#include <cstring>
#include <memory>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

IMPLEMENT_NET_EVENT(DropItemEvent, kEventDirectionAny);

namespace
{
constexpr RHXi32 kCountBits = 16;
constexpr RHXi32 kListModeBits = 8;
constexpr RHXi32 kEntryBits = 16;
constexpr RHXi32 kLevelBits = 8;
constexpr RHXi32 kAttributeBits = 8;
constexpr RHXi32 kPickupPageType = 0;
// The longest item code the item table holds; a longer one names no template.
constexpr std::size_t kItemCodeLength = 12;
} // namespace

bool DropItemEvent::Send(RHXi32 kind, RHXi32 value)
{
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return false;
    return connection->PostNetEvent(new DropItemEvent(kind, value));
}

bool DropItemEvent::IsUnneededQuestItem(const Player& player, const CItem& item)
{
    return item.IsMissionItem() && !player.IsQuestItemNeeded(&item);
}

void DropItemEvent::OpenPickupWindow(const Player& player)
{
    ClientGameplayState& state = GetClientGameplayState();
    const RHXi32 count = player.GetPickupListCount();
    state.SetPageItemNums(kPickupPageType, kItemsPerPage);
    state.SetMaxPages(kPickupPageType, count > 0 ? (count - 1) / kItemsPerPage + 1 : 1);
    state.SetCurrentSelectPage(kPickupPageType, 1);
    if (Con::isFunction("OpenPickUpItemWnd"))
        Con::callFunction(1, "OpenPickUpItemWnd");
}

void DropItemEvent::Pack(CNetConn* connection, CPacketStream* stream)
{
    (void)connection;
    stream->WriteInt(static_cast<RHXu32>(Kind), kKindBits);
    stream->WriteInt(static_cast<RHXu32>(Value), kValueBits);
}

void DropItemEvent::ReadEntry(CPacketStream& stream, Player* player)
{
    char code[256];
    stream.ReadString(code);
    const RHXi32 count = static_cast<RHXi32>(stream.ReadInt(kCountBits));
    const RHXi32 dropId = static_cast<RHXi32>(stream.ReadInt(kEntryBits));
    const RHXi32 level = static_cast<RHXi32>(stream.ReadInt(kLevelBits)) & 0xF;
    const RHXi32 first = static_cast<RHXi32>(stream.ReadInt(kCountBits));
    const RHXi32 second = static_cast<RHXi32>(stream.ReadInt(kCountBits));
    auto item = std::make_unique<CItem>();
    for (CItem::Attribute& attribute : item->Attributes)
    {
        attribute.Code = static_cast<RHXu8>(stream.ReadInt(kAttributeBits));
        attribute.Param = static_cast<RHXu8>(stream.ReadInt(kAttributeBits));
    }
    if (!player)
        return;
    if (std::strlen(code) <= kItemCodeLength)
        item->SetTemplateByCode(code);
    if (IsUnneededQuestItem(*player, *item))
    {
        Send(kDiscard, dropId);
        return;
    }
    if (item->IsEquipment())
    {
        item->CurrentDurability = first;
        item->MaxDurability = second;
    }
    else if (item->IsAmmo())
    {
        item->CurrentAmount = first;
        item->MaxAmount = second;
    }
    else
        item->MaxDurability = second;
    item->StrengthenLevel = level;
    auto shortcut = std::make_unique<DropItemShortcut>();
    shortcut->Item = item.release();
    if (count >= 1)
        shortcut->Count = count;
    shortcut->DropId = dropId;
    player->AppendToPickupList(std::move(shortcut));
}

void DropItemEvent::Read(CPacketStream& stream, Player* player)
{
    Kind = static_cast<RHXi32>(stream.ReadInt(kKindBits));
    if (Kind == kTaken)
    {
        Value = static_cast<RHXi32>(stream.ReadInt(kValueBits));
        if (player)
            player->RemoveFromPickupList(Value);
        return;
    }
    if (Kind != kList)
        return;
    if (!stream.ReadFlag())
    {
        if (player)
        {
            player->ClearPickupList();
            OpenPickupWindow(*player);
        }
        return;
    }
    const RHXi32 count = static_cast<RHXi32>(stream.ReadInt(kCountBits));
    ListMode = static_cast<RHXu8>(stream.ReadInt(kListModeBits));
    if (player && ListMode == 0)
        player->ClearPickupList();
    for (RHXi32 i = 0; i < count && !stream.GetError(); ++i)
        ReadEntry(stream, player);
    if (player && ListMode == 1)
        OpenPickupWindow(*player);
}

void DropItemEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { DropItemEvent().Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in DropItemEvent::Unpack()");
        return;
    }
    // Without a control player the event is read and dropped, so what follows stays in step.
    Read(*stream, GetEventPlayer(connection));
}
