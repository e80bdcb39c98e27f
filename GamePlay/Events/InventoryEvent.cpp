// The inventory event.
#include "GamePlay/Events/InventoryEvent.h"

#include <cstdio>
#include <string>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemSlots.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMissionView.h"

IMPLEMENT_NET_EVENT(InventoryEvent, kEventDirectionServerToClient);

namespace
{
constexpr const char* kGainVariable = "$Config::ChatGetItem";
constexpr const char* kQuestSound = "ITEM_0010";
constexpr RHXi32 kTeamLine = 1;
constexpr std::size_t kTextSize = 256;
constexpr const char* kShopRemainControl = "GUIWindow70_Inventory_Remain";

// While the shop window is open: its counter of free bag (or, for an ammunition shop, ammunition)
// slots.
void RefreshShopRemain(const Player& player)
{
    if (player.m_deadState || !(player.m_operationFlags & Player::OperationShopBuy))
        return;
    auto* control = dynamic_cast<CUIControlBase*>(LookupObject(kShopRemainControl));
    const ItemShortcut* goods = player.GetShopGoodsSlot(0);
    if (!control || !goods || !goods->Item)
        return;
    char text[32];
    if (goods->Item->IsAmmo())
        std::snprintf(text, sizeof text, "(%d/%d)", player.GetEmptyAmmoSlotCount(), player.GetAmmoSlotCount());
    else
    {
        const RHXi32 empty = player.GetEmptyInventoryCount();
        std::snprintf(text, sizeof text, "(%d/%d)", empty, empty + player.GetInventoryItemCount());
    }
    control->SetMarkupText(text);
}

bool IsSilentOnUpdate(RHXi32 reason)
{
    return reason == 0 || reason == 5 || reason == 17 || reason == 18 || reason == 19;
}

void Notice(const char* text)
{
    if (text && *text)
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->AddNoticeToChat(text);
}

void CallScript(const char* function, const char* a, const char* b)
{
    const char* argv[] = {function, a, b};
    Con::executeGlobal(3, argv);
}
} // namespace

const char* InventoryEvent::FormatItemGainText(const CItem* item, RHXi32 reason, RHXi32 count)
{
    static char text[kTextSize];
    text[0] = '\0';
    if (!item || reason == 16 || !Con::getBoolVariable(kGainVariable))
        return text;
    static const char* const kTexts[] = {
        nullptr,
        "You bought the item %s (x%d).",
        "You sold the item %s.",
        "You got the item %s.",
        "You picked up the item %s.",
        "You lost the item %s.",
        "You have mailed the item %s.",
        "You have received mail attaching item %s.",
        "You composed %s.",
        "You enhanced the item %s.",
        "You got the item %s back from warehouse",
        "You put the item %s to the warehouse.",
        "Your item %s dropped.",
        "You used the item %s.",
        "You got %s (x%d).",
        "System has recovered your item %s.",
        nullptr,
        "You have done successful portiforium on %s.",
        "You have plugged in attributes on %s successfully.",
    };
    std::string link;
    item->BuildLinkText(link);
    const char* format = reason >= 1 && reason <= 18 ? kTexts[reason] : nullptr;
    if (reason == 14 && count == 0)
        count = 1;
    if (!format)
    {
        if (count <= 0)
            return text;
        format = "You got %s (x%d).";
    }
    std::snprintf(text, sizeof text, format, link.c_str(), count);
    return text;
}

void InventoryEvent::NoteQuest(const CItem* item)
{
    if (item && (item->IsMissionItem() || (item->Template && item->Template->QuestFlag)))
        m_quest = true;
}

void InventoryEvent::ReportGain(Player& player, const CItem& item, RHXi32 count, bool page)
{
    Notice(FormatItemGainText(&item, Reason, count));
    if (item.IsMissionItem() || (item.Template && item.Template->QuestFlag))
    {
        std::string progress;
        player.GetQuestItemProgress(&item, progress);
        if (!progress.empty())
        {
            if (CChatNoticeSink* sink = GetChatNoticeSink())
                sink->PostMiddleScreenMessage(progress.c_str(), 0, 0);
            if (page)
                UIControlHooks::PlayInterfaceSound(kQuestSound, 1);
        }
    }
    if (Reason == kPickedUp)
    {
        std::string link;
        item.BuildLinkText(link);
        // The name and the link go in only as arguments of the fixed format.
        char line[kTextSize];
        std::snprintf(line, sizeof line, "%s picked up %s.", player.GetName(), link.c_str());
        ChatSocketInstance.Protocol().SendChatLine(line, kTeamLine);
        if (page)
            UIControlHooks::PlayInterfaceSound(kQuestSound, 1);
    }
}

void InventoryEvent::ReadSlot(CPacketStream& stream, Player* player, RHXi32 slot, bool single)
{
    const bool present = stream.ReadFlag();
    if (!player || slot < 0 || slot >= kInventorySlots)
    {
        if (present)
        {
            ItemShortcut scratch;
            scratch.Unpack(nullptr, &stream);
        }
        return;
    }
    ItemShortcut* shortcut = player->GetInventorySlot(slot);
    if (!present)
    {
        if (shortcut && shortcut->Item)
        {
            NoteQuest(shortcut->Item);
            if (!Quiet && (single || Reason == 11 || Reason == 12))
                Notice(FormatItemGainText(shortcut->Item, Reason, 0));
        }
        player->ClearInventorySlot(slot);
        return;
    }
    RHXi32 oldCount = 0;
    const bool existed = shortcut != nullptr;
    if (shortcut)
    {
        const bool announce = single ? IsSilentOnUpdate(Reason) : Reason == kLost;
        if (announce && !Quiet && shortcut->Item)
            Notice(FormatItemGainText(shortcut->Item, Reason, 0));
        oldCount = shortcut->Count;
        shortcut->Unpack(nullptr, &stream);
    }
    else
    {
        player->SetInventorySlot(slot, OwnItemShortcut(new ItemShortcut()));
        shortcut = player->GetInventorySlot(slot);
        shortcut->Unpack(nullptr, &stream);
    }
    if (single && existed && (Reason == 17 || Reason == 18 || Reason == 19))
    {
        char index[16];
        std::snprintf(index, sizeof index, "%d", OperationSlotIndex);
        const char* open = Reason == 19 ? "0" : "1";
        if (Reason == 18)
        {
            const RHXi32 entry = OperationSlotIndex + 4;
            const bool flagged = shortcut->Item && entry >= 0 && entry <= 23 &&
                                 shortcut->Item->Attributes[static_cast<std::size_t>(entry)].Param != 0;
            open = flagged ? "1" : "0";
        }
        CallScript("OpenShotCut", index, open);
    }
    if (!shortcut->Item)
        return;
    NoteQuest(shortcut->Item);
    if (Quiet)
        return;
    if (single ? !IsSilentOnUpdate(Reason) : Reason != 0 && Reason != kLost)
        ReportGain(*player, *shortcut->Item, single ? shortcut->Count - oldCount : 0, !single);
}

void InventoryEvent::ReadPending(CPacketStream& stream, Player* player)
{
    if (!stream.ReadFlag())
        return;
    if (!player)
    {
        ItemShortcut scratch;
        scratch.Unpack(nullptr, &stream);
        return;
    }
    if (!player->GetPendingItemSlot())
        player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, OwnItemShortcut(new ItemShortcut()));
    if (ItemShortcut* pending = player->GetPendingItemSlot())
        pending->Unpack(nullptr, &stream);
}

void InventoryEvent::Read(CPacketStream& stream, Player* player)
{
    Quiet = stream.ReadFlag();
    Reason = static_cast<RHXi32>(stream.ReadInt(kReasonBits));
    const RHXi32 slot = stream.ReadSignedInt(kSlotBits);
    if (slot >= 0)
    {
        ReadSlot(stream, player, slot, true);
        return;
    }
    const RHXi32 first = kPageSlots * (-slot) - kPageSlots;
    for (RHXi32 i = 0; i < kPageSlots; ++i)
        ReadSlot(stream, player, first + i, false);
    ReadPending(stream, player);
}

void InventoryEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { InventoryEvent().Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in InventoryEvent::Unpack()");
        return;
    }
    m_quest = false;
    // Without a control player the event is read and dropped, so what follows stays in step.
    Player* player = GetEventPlayer(connection);
    Read(*stream, player);
    if (!player)
        return;
    RefreshShopRemain(*player);
    if (m_quest)
        if (CUIMissionView* view = CUIMissionView::Instance())
            view->CollectMissionNpcs();
}
