// The equipment event.
#include "GamePlay/Events/EquipmentEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(EquipmentEvent, kEventDirectionServerToClient);

namespace
{
constexpr const char* kRepairedText = "Item has been repaired %s.";
constexpr const char* kWeaponSound = "ITEM_0003";
constexpr const char* kArmourSound = "ITEM_0011";
// The item template's first counted text names the sound profile its attacks play.
constexpr std::size_t kSoundText = 0;

const char* TemplateSound(const ItemShortcut& shortcut)
{
    const ItemTemplate* record = shortcut.Item ? shortcut.Item->Template : nullptr;
    return record ? record->CountedText[kSoundText] : "";
}

// The sound of putting on an item of that kind; null for none.
const char* EquipSound(const ItemShortcut& shortcut)
{
    const ItemTemplate* record = shortcut.Item ? shortcut.Item->Template : nullptr;
    if (!record)
        return nullptr;
    if (record->Kind == 1)
        return kWeaponSound;
    if (record->Kind == 7 || record->Kind == 9 || record->Kind == 10)
        return kArmourSound;
    return nullptr;
}

void ReadScratch(CPacketStream& stream)
{
    ItemShortcut scratch;
    scratch.Unpack(nullptr, &stream);
}

// The position's shortcut, made empty first when the position holds none; null when the slot
// operations refuse the position.
ItemShortcut* TakeSlot(Player& player, RHXi32 position)
{
    if (ItemShortcut* shortcut = player.GetEquipmentSlot(position))
        return shortcut;
    if (!player.SetEquipmentItem(position, OwnItemShortcut(new ItemShortcut())))
        return nullptr;
    return player.GetEquipmentSlot(position);
}
} // namespace

void EquipmentEvent::ReadAllPosition(CPacketStream& stream, Player* player, RHXi32 position)
{
    const bool present = stream.ReadFlag();
    ItemShortcut* shortcut = nullptr;
    if (present)
    {
        shortcut = player ? TakeSlot(*player, position) : nullptr;
        if (!shortcut)
            ReadScratch(stream);
        else
        {
            shortcut->Unpack(nullptr, &stream);
            if (Reason == kRepair && shortcut->Item && shortcut->Item->Template)
                NoticeOutput::Chat(NoticeOutput::Format(kRepairedText, shortcut->Item->Template->Name));
        }
    }
    else if (player)
        player->ClearEquipmentItem(position);
    const bool enabled = stream.ReadFlag();
    if (!player)
        return;
    player->SetEquipmentSlotEnabled(position, enabled);
    if (position == kWeaponPosition && player->m_stance >= 1 && player->m_stance <= 3)
        if (const ItemShortcut* weapon = player->GetEquipmentSlot(position))
            player->SetAttackSound(TemplateSound(*weapon));
}

void EquipmentEvent::ReadSinglePosition(CPacketStream& stream, Player* player, RHXi32 position)
{
    const bool present = stream.ReadFlag();
    if (!player)
    {
        if (present)
            ReadScratch(stream);
        stream.ReadFlag();
        return;
    }
    ItemShortcut* held = player->GetEquipmentSlot(position);
    if (present)
    {
        if (held && held->Item)
            player->RemoveItemEffect(held);
        ItemShortcut* shortcut = held ? held : TakeSlot(*player, position);
        if (!shortcut)
            ReadScratch(stream);
        else
        {
            shortcut->Unpack(nullptr, &stream);
            player->ApplyItemEffect(shortcut);
            if (const char* sound = EquipSound(*shortcut))
                NoticeOutput::Sound(sound);
        }
    }
    else if (held && held->Item)
    {
        // The effect comes off while the item is still there to name it.
        player->RemoveItemEffect(held);
        player->ClearEquipmentItem(position);
    }
    player->SetEquipmentSlotEnabled(position, stream.ReadFlag());
}

void EquipmentEvent::Read(CPacketStream& stream, Player* player)
{
    Reason = static_cast<RHXi32>(stream.ReadInt(kReasonBits));
    if (stream.ReadFlag())
    {
        for (RHXi32 position = 0; position < kPositions; ++position)
            ReadAllPosition(stream, player, position);
        return;
    }
    const RHXi32 position = static_cast<RHXi32>(stream.ReadInt(kPositionBits));
    ReadSinglePosition(stream, player, position);
}

void EquipmentEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { EquipmentEvent().Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in EquipmentEvent::Unpack()");
        return;
    }
    Read(*stream, GetEventPlayer(connection));
}
