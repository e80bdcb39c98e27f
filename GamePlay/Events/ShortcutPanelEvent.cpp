// The shortcut bar event.
#include "GamePlay/Events/ShortcutPanelEvent.h"

#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ShortcutPanelEvent, kEventDirectionServerToClient);

void ShortcutPanelEvent::ReadEntry(CPacketStream& stream, Player* player, RHXi32 position)
{
    if (position < 0 || position >= Player::kShortcutPanelSlots)
        player = nullptr;
    if (!stream.ReadFlag())
    {
        if (player)
            player->ClearShortcutPanelSlot(position); // an item is freed, a skill only let go
        return;
    }
    if (stream.ReadFlag())
    {
        const auto id = static_cast<RHXi32>(stream.ReadInt(kSkillIdBits));
        SkillShortcut* skill = player ? player->GetSkillShortcut(id) : nullptr;
        if (player && !skill)
            player->ClearShortcutPanelSlot(position);
        if (!skill)
        {
            SkillShortcut scratch;
            scratch.Unpack(nullptr, &stream);
            return;
        }
        player->SetShortcutPanelSlot(position, skill);
        skill->Unpack(nullptr, &stream);
        return;
    }
    if (!player)
    {
        ItemShortcut scratch;
        scratch.Unpack(nullptr, &stream);
        return;
    }
    ShortcutObject* slot = player->GetShortcutPanelSlot(position);
    if (slot && slot->GetType() == ItemShortcut::kItemKind)
    {
        slot->Unpack(nullptr, &stream);
        return;
    }
    auto* item = new ItemShortcut();
    player->SetShortcutPanelSlot(position, item);
    item->Unpack(nullptr, &stream);
}

void ShortcutPanelEvent::Read(CPacketStream& stream, Player* player)
{
    const RHXi32 position = stream.ReadSignedInt(kPositionBits);
    if (position >= 0)
    {
        ReadEntry(stream, player, position);
        return;
    }
    for (RHXi32 i = 0; i < Player::kShortcutPanelSlots && !stream.GetError(); ++i)
        ReadEntry(stream, player, i);
}

void ShortcutPanelEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in ShortcutPanelEvent::Unpack()");
        return;
    }
    Read(*stream, GetEventPlayer(connection));
}
