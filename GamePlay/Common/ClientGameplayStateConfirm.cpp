// The confirmations of a dragged item: each dialog's yes button turns the remembered drag into its
// gameplay action and parameter.
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "UI/Core/UIControlHooks.h"

namespace
{
constexpr RHXi32 kMiddleRed = 2;
constexpr RHXi32 kInvalidTargetMessage = 29;
constexpr RHXi32 kNoDragKind = 5;
constexpr const char* kDropSound = "GUI_0014";
constexpr const char* kOutOfOrder = "Please extend in order";

void PostMiddle(const char* text)
{
    if (text)
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(text, kMiddleRed, 0);
}

// The common shape: the drag source (and the target slot, for the parameters with both) read
// before anything changes, the action set, its parameter added.
template <class Action, class Param> void ConfirmOnSource(ClientGameplayState& state)
{
    if (!ClientGameplayState::GetControlPlayer())
        return;
    const GameplaySlotTriple source{state.GetDragSlotType(), state.GetDragSlotIndex(), state.GetDragSubIndex()};
    const GameplaySlotTriple target{state.GetTargetSlotType(), state.GetTargetSlotIndex(), state.GetTargetSubIndex()};
    if (state.GetAction())
        state.CancelAction();
    state.SetAction(std::make_unique<Action>());
    auto param = std::make_unique<Param>();
    if constexpr (requires { param->source; })
    {
        param->source = source;
        param->target = target;
    }
    else
        param->slot = source;
    if (!state.AddParam(std::move(param)))
        state.CancelAction();
    state.ClearDragShortcut();
}
} // namespace

void ClientGameplayState::ConfirmBindingItem()
{
    ConfirmOnSource<ClientGameplayAction_BindingItem, ClientGameplayParam_BindingItemInfo>(*this);
}

void ClientGameplayState::ConfirmEraseExt()
{
    ConfirmOnSource<ClientGameplayAction_EraseExt, ClientGameplayParam_EraseExtInfo>(*this);
}

void ClientGameplayState::ConfirmChangePicture()
{
    ConfirmOnSource<ClientGameplayAction_ChangePicture, ClientGameplayParam_ChangePictureInfo>(*this);
}

void ClientGameplayState::ConfirmAddBag()
{
    ConfirmOnSource<ClientGameplayAction_AddBag, ClientGameplayParam_AddBagInfo>(*this);
}

void ClientGameplayState::ConfirmResetProPoint()
{
    ConfirmOnSource<ClientGameplayAction_ResetProPoint, ClientGameplayParam_ResetProPointInfo>(*this);
}

void ClientGameplayState::ConfirmResetSkillPoint()
{
    ConfirmOnSource<ClientGameplayAction_ResetSkillPoint, ClientGameplayParam_ResetSkillPointInfo>(*this);
}

void ClientGameplayState::ConfirmClearPKPoint()
{
    ConfirmOnSource<ClientGameplayAction_ClearPKPoint, ClientGameplayParam_ClearPKPointInfo>(*this);
}

void ClientGameplayState::ConfirmUseOnSelf()
{
    Player* player = GetControlPlayer();
    if (!player)
        return;
    const GameplaySlotTriple source{GetDragSlotType(), GetDragSlotIndex(), GetDragSubIndex()};
    if (GetAction())
        CancelAction();
    SetAction(std::make_unique<ClientGameplayAction_ItemUse>());
    auto slot = std::make_unique<ClientGameplayParam_ShortcutInfo>();
    slot->slot = source;
    bool accepted = AddParam(std::move(slot));
    if (accepted)
    {
        auto object = std::make_unique<ClientGameplayParam_ObjectInfo>();
        CGameConn* connection = GetServerGameConn();
        object->ghostIndex = connection ? connection->GetGhostIndex(player) : -1;
        accepted = AddParam(std::move(object));
    }
    if (!accepted)
        CancelAction();
    ClearDragShortcut();
}

namespace
{
// The item the extension window extends, or null.
ItemShortcut* ExtendedItem(const Player& player, RHXi32 mode, RHXi32 equipment, RHXi32 inventorySlot)
{
    ItemShortcut* item = mode == 0 ? player.GetInventorySlot(inventorySlot) : player.GetEquipmentSlot(equipment);
    return item && item->Item ? item : nullptr;
}

void SendExtend(ClientGameplayState& state, RHXu8 mode)
{
    if (state.GetAction())
        state.CancelAction();
    state.SetAction(std::make_unique<ClientGameplayAction_Extend>());
    auto param = std::make_unique<ClientGameplayParam_ExtendInfo>();
    param->mode = mode;
    param->value1 = state.GetDragValue();
    param->value2 = state.GetDragValue2() + 4;
    param->value3 = -1;
    if (!state.AddParam(std::move(param)))
        state.CancelAction();
    state.ClearDragShortcut();
}
} // namespace

void ClientGameplayState::ConfirmExtend()
{
    const Player* player = GetControlPlayer();
    if (!player)
        return;
    const ItemShortcut* pending = player->GetPendingItemSlot();
    if (!pending || !pending->Item || !ExtendedItem(*player, m_extendMode, m_extendEquipment, GetDragValue()))
        return;
    SendExtend(*this, m_extendMode == 0 ? 3 : 4);
}

void ClientGameplayState::ConfirmAddProperty()
{
    const Player* player = GetControlPlayer();
    if (!player)
        return;
    const ItemShortcut* pending = player->GetPendingItemSlot();
    if (!pending || !pending->Item)
        return;
    const RHXi32 position = GetDragValue2();
    // Position 1 and 6 begin their groups; any other needs the entry before it filled. A position
    // below 1 has no entry before it and is refused.
    bool allowed = position == 1 || position == 6;
    if (!allowed && position >= 1 && position - 1 < CItem::kAttributeCount)
        allowed = pending->Item->Attributes[static_cast<std::size_t>(position - 1)].Code != CItem::kNone;
    if (!allowed)
    {
        PostMiddle(kOutOfOrder);
        if (GetAction())
            CancelAction();
        ClearDragShortcut();
        return;
    }
    if (!pending->Item->IsEquipment())
        return;
    SendExtend(*this, m_extendMode == 0 ? 5 : 6);
}

void ClientGameplayState::ConfirmDrop()
{
    Player* player = GetControlPlayer();
    if (!player || !HasDragShortcut())
        return;
    ShortcutObject* shortcut =
        player->GetShortcutBySlotType(GetDragSlotType(), GetDragSlotIndex(), GetDragSubIndex());
    if (!shortcut)
        return;
    if (shortcut->ShortcutKind == SkillShortcut::kSkillKind)
    {
        const auto* skill = dynamic_cast<const SkillShortcut*>(shortcut);
        if (!skill || !skill->Spell)
            return;
    }
    if (GetAction())
        CancelAction();
    if (GetDragKind() == kNoDragKind)
        PostMiddle(gSystemMessages.GetText(kInvalidTargetMessage));
    else
        SetAction(std::make_unique<ClientGameplayAction_ShortcutDrop>());
    auto param = std::make_unique<ClientGameplayParam_ShortcutInfo>();
    param->slot = {GetDragSlotType(), GetDragSlotIndex(), GetDragSubIndex()};
    if (!AddParam(std::move(param)))
        CancelAction();
    ClearDragShortcut();
    UIControlHooks::PlayInterfaceSound(kDropSound, 1);
}
