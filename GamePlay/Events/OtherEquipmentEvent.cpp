// The watched-equipment event.
#include "GamePlay/Events/OtherEquipmentEvent.h"

#include <cstdio>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UITextLabel.h"

IMPLEMENT_NET_EVENT(OtherEquipmentEvent, kEventDirectionServerToClient);

namespace
{
constexpr std::size_t kNameTextSize = 1024;
} // namespace

std::string OtherEquipmentEvent::FormatName(const char* name, RHXi32 pkValue, RHXu16 stateFlags)
{
    const char* format = "<spush><color:FFFFFF>%s<spop>";
    if (pkValue >= 10)
        format = "<spush><color:860000>%s<spop>";
    else if (pkValue >= 5)
        format = "<spush><color:FF0000>%s<spop>";
    else if (pkValue >= 1)
        format = "<spush><color:FF8787>%s<spop>";
    else if (pkValue == 0 && (stateFlags & kMarkedState))
        format = "<spush><color:9D38E0>%s<spop>";
    char text[kNameTextSize];
    std::snprintf(text, sizeof text, format, NoticeOutput::EscapeMarkup(name).c_str());
    return text;
}

void OtherEquipmentEvent::ReadEntry(CPacketStream& stream, Player* player, RHXi32 slot)
{
    if (!stream.ReadFlag())
        return;
    ItemShortcut* shortcut = player ? player->GetOtherEquipmentSlot(slot) : nullptr;
    if (!shortcut && player && player->SetOtherEquipmentSlot(slot, OwnItemShortcut(new ItemShortcut())))
        shortcut = player->GetOtherEquipmentSlot(slot);
    if (shortcut)
    {
        shortcut->Unpack(nullptr, &stream);
        return;
    }
    ItemShortcut scratch;
    scratch.Unpack(nullptr, &stream);
}

bool OtherEquipmentEvent::Read(CPacketStream& stream, CNetConn* connection, Player* player)
{
    if (!stream.ReadFlag())
    {
        if (player)
        {
            player->SetInteractObject(nullptr);
            NoticeOutput::Call("CloseWindow", {"53"});
        }
        return false;
    }
    const RHXi32 ghost = stream.ReadSignedInt(kGhostBits);
    if (player)
    {
        CGameObject* inspected = nullptr;
        if (ghost >= 0 && connection)
            inspected = dynamic_cast<CGameObject*>(connection->ResolveGhost(ghost));
        player->SetInteractObject(inspected);
    }
    if (!stream.ReadFlag())
    {
        ReadEntry(stream, player, static_cast<RHXi32>(stream.ReadInt(kSlotBits)));
        return false;
    }
    for (RHXi32 slot = 0; slot < kSlots; ++slot)
        ReadEntry(stream, player, slot);
    return true;
}

void OtherEquipmentEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { OtherEquipmentEvent().Read(probe, nullptr, nullptr); }))
    {
        SetLastNetError("Invalid packet in OtherEquipmentEvent::Unpack()");
        return;
    }
    Player* player = GetEventPlayer(connection);
    if (!Read(*stream, connection, player) || !player)
        return;
    auto* inspected = dynamic_cast<Player*>(player->GetInteractObject());
    if (!inspected)
        return;
    const std::string name = FormatName(inspected->GetPlayerName(), inspected->m_pkValue, inspected->m_stateFlags);
    if (auto* label = dynamic_cast<CUITextLabel*>(LookupObject(kNameControl)))
        label->AssignText(name.c_str(), static_cast<RHXu32>(name.size()));
    NoticeOutput::Call("OpenGUIWindow53", {"", "", inspected->GetTitleText(), ""});
}
