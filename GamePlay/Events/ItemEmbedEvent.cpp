// The enhancement slot event.
#include "GamePlay/Events/ItemEmbedEvent.h"

#include "GamePlay/Events/CraftingSlotReader.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ItemEmbedEvent, kEventDirectionServerToClient);

namespace
{
constexpr const char* kRate = "GUIComposeRate";
constexpr const char* kNeedNum = "GUIWindow78_NeedNum";
constexpr const char* kMoney = "GUIWindow78_Money";
constexpr const char* kSuccessRate = "GUIWindow78_succeful_proportion";
} // namespace

void ItemEmbedEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !IsCraftingEventReadable(*stream, Player::kEmbedSlots, "ItemEmbedEvent"))
        return;
    const CraftingContainer embed{Player::kEmbedSlots, &Player::GetItemEmbedSlot, &Player::SetItemEmbedSlot,
                                  &Player::ClearItemEmbedSlot};
    // Only the all form resets after a slot (the single form has reset before its index).
    bool single = false;
    const auto afterSlot = [&single](bool cleared)
    {
        if (single || !cleared)
            return;
        CraftingWindows::HideControl(kRate);
        CraftingWindows::SetControlText(kNeedNum);
        CraftingWindows::SetControlText(kMoney);
    };
    const auto beforeSingle = [&single]
    {
        single = true;
        CraftingWindows::HideControl(kRate);
        CraftingWindows::SetControlText(kMoney);
        CraftingWindows::SetControlText(kSuccessRate);
        CraftingWindows::SetControlText(kNeedNum);
    };
    ReadCraftingSlots(*stream, GetEventPlayer(connection), embed, afterSlot, beforeSingle);
}
