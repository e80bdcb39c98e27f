// The shortcut slot's uses: an item used on a target or on the user (with the one-second gate,
// the use-time progress and the timed-operation slot), a targeted item prepared for the play
// control's next world click, a skill cast or a ranged skill armed and disarmed, equipping from
// the bar, and the experience items' question.
#include <cstdio>
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/HUD/UIShortcutSlot.h"

namespace
{
constexpr RHXi32 kOk = CSystemMessageTable::kNothingToReport;
constexpr RHXi32 kBusyMessage = 4;
constexpr RHXi32 kNotYetMessage = 28;
constexpr RHXi32 kSpecialActionMessage = 103;
constexpr RHXu32 kItemUseGateMs = 1000;
constexpr RHXu32 kFlashWindowMs = 999;
constexpr RHXu32 kExperience150 = 74001;
constexpr RHXu32 kExperience200 = 74002;
constexpr RHXi32 kPassiveKind = 1;
constexpr RHXi32 kMainHandPosition = 9;

// The slot whose experience item waits for the answer; it reads null once the slot is deleted.
CObjectRef<UIShortcutSlot> gWaitingSlot;
RHXi32 gArmedSkill = 0;

ClientGameplayState& State()
{
    return GetClientGameplayState();
}

void ShowMessage(RHXi32 number)
{
    if (number == kOk)
        return;
    const char* text = gSystemMessages.GetText(number);
    if (text && *text)
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(text, 2, 0);
}

RHXi32 GhostIndexOf(CGameObject* object)
{
    CGameConn* connection = GetServerGameConn();
    return connection && object ? connection->GetGhostIndex(object) : -1;
}

bool AddShortcutInfo(RHXi32 type, RHXi32 row, RHXi32 col)
{
    auto info = std::make_unique<ClientGameplayParam_ShortcutInfo>();
    info->slot = {type, row, col};
    return State().AddParam(std::move(info));
}

bool AddObjectInfo(CGameObject* object)
{
    auto info = std::make_unique<ClientGameplayParam_ObjectInfo>();
    info->ghostIndex = GhostIndexOf(object);
    return State().AddParam(std::move(info));
}

// The use-time progress bar and the timed-operation slot it holds.
void StartProgress(RHXi32 seconds, RHXi32 kind)
{
    char text[8];
    std::snprintf(text, sizeof text, "%d", seconds * 1000);
    RunInterfaceScript("InitFetchTimeProgress", text, "Item Use");
    State().TryBeginOperation(kind, 1);
}

CItem* ItemOf(ShortcutObject* shortcut)
{
    auto* item = shortcut && shortcut->ShortcutKind == ItemShortcut::kItemKind ? dynamic_cast<ItemShortcut*>(shortcut)
                                                                              : nullptr;
    return item && item->Item && item->Item->Template ? item->Item : nullptr;
}

// Switching from one armed ranged skill to another marks the drawn objects that are the
// selection, so the play view shows what the new skill will be aimed at.
void MarkSelectionDrawn(ClientGameplayState& state)
{
    CGameObject* selected = state.GetSelectObject();
    if (!selected)
        return;
    for (const CObjectRef<CGameObject>& drawn : state.GetWatchedObjects())
        if (drawn.Get() == selected)
            selected->SetMouseOver(true);
}

// Busy: the state's flag, the player's, or a timed operation holding the slot.
bool IsBusy(const Player& player)
{
    const ClientGameplayState& state = State();
    return state.IsBusy() || player.m_busyFlags != 0 || state.GetOperationKind() != 0;
}
} // namespace

UIShortcutSlot* UIShortcutSlot::WaitingSlot()
{
    return gWaitingSlot.Get();
}

RHXi32 UIShortcutSlot::ArmedSkill()
{
    return gArmedSkill;
}

void UIShortcutSlot::ResetUseState()
{
    gWaitingSlot = nullptr;
    gArmedSkill = 0;
}

bool UIShortcutSlot::UseItem(Player& player, CGameObject* target)
{
    if (IsBusy(player))
    {
        ShowMessage(kBusyMessage);
        return false;
    }
    ShortcutObject* shortcut = player.GetShortcutBySlotType(m_slotType, m_slotRow, m_slotCol);
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return false;
    ClientGameplayState& state = State();
    state.SetAction(std::make_unique<ClientGameplayAction_ItemUse>());
    const RHXi32 seconds = item->GetUseSeconds();
    AddShortcutInfo(m_slotType, m_slotRow, m_slotCol);
    const bool needsTarget = item->Template->UseTargetFlags != 0;
    if (needsTarget && !target)
    {
        // The play control's next click on a fitting target completes the use.
        state.ResetCursor(1);
        state.SetPrepareAction(std::make_unique<ClientGameplayAction_ItemUse>());
        auto info = std::make_unique<ClientGameplayParam_ShortcutInfo>();
        info->slot = {m_slotType, m_slotRow, m_slotCol};
        state.AddPrepareParam(std::move(info));
        return true;
    }
    if (seconds <= 0)
    {
        const RHXu32 now = Now();
        const RHXu32 last = state.GetLastItemUseTime();
        if (last != 0 && now - last < kItemUseGateMs)
            return false;
        if (item->Template->CooldownGroup == 0 && item->GetCoolDownLength() <= kItemUseGateMs &&
            (last == 0 || now - last > kFlashWindowMs))
            state.SetLastItemUseTime(now);
    }
    if (!AddObjectInfo(needsTarget ? target : &player))
    {
        state.CancelAction();
        return false;
    }
    if (seconds > 0)
        StartProgress(seconds, needsTarget ? 5 : 1);
    return true;
}

bool UIShortcutSlot::CastSkill(Player& player, const SkillShortcut& skill)
{
    ClientGameplayState& state = State();
    if (state.IsBusy())
    {
        ShowMessage(kBusyMessage);
        return false;
    }
    if (state.GetAction())
        state.CancelAction();
    if (!skill.Spell || player.GetLifeState() != CGameObject::kAlive)
        return false;
    // The main-hand weapon's own attack is fired by the weapon, not cast from a slot.
    const ItemShortcut* weapon = player.GetEquipmentSlot(kMainHandPosition);
    if (weapon && weapon->Item && weapon->Item->GrantsSkill(skill.Spell->Id))
        return false;
    // The cast works on the player's own copy of the record, kept for the cast in progress.
    player.KeepCastRecord(std::make_unique<SpellData>(*skill.Spell));
    const SpellData* spell = player.GetCastRecord();
    if (!player.CanCastNow(spell->Id))
    {
        ShowMessage(kNotYetMessage);
        return false;
    }
    if (player.IsInSpecialAction())
    {
        ShowMessage(kSpecialActionMessage);
        return false;
    }
    if (spell->Kind == kPassiveKind || !player.CanUseSkill(spell, true))
        return false;
    if (spell->Range == 0)
    {
        state.SetAction(std::make_unique<ClientGameplayAction_SkillCast>());
        auto* cast = dynamic_cast<ClientGameplayAction_SkillCast*>(state.GetAction());
        if (!cast || !cast->AddSkill(spell->Id))
        {
            state.CancelAction();
            return false;
        }
        player.m_autoForward = 0;
        if (!AddObjectInfo(&player))
            state.CancelAction();
        state.SetCursorMode(ClientGameplayState::kCursorNormal);
        return true;
    }
    if (gArmedSkill == spell->Id)
    {
        // The same ranged skill again disarms it.
        state.ClearPrepareAction();
        if (state.GetAction())
            state.CancelAction();
        state.ResetCursor(0);
        state.SetCursorMode(ClientGameplayState::kCursorNormal);
        gArmedSkill = 0;
        return false;
    }
    state.ResetCursor(2);
    state.SetPrepareAction(std::make_unique<ClientGameplayAction_SkillCast>());
    auto* prepared = dynamic_cast<ClientGameplayAction_SkillCast*>(state.GetPrepareAction());
    if (prepared)
        prepared->AddSkill(spell->Id);
    state.SetCursorMode(ClientGameplayState::kCursorSkillTarget);
    if (gArmedSkill != 0)
        MarkSelectionDrawn(state);
    gArmedSkill = spell->Id;
    return true;
}

bool UIShortcutSlot::EquipItem(Player& player, const ItemShortcut& item, RHXi32 cell)
{
    if (cell < 0 || !item.Item)
        return false;
    ClientGameplayState& state = State();
    state.SetAction(std::make_unique<ClientGameplayAction_ShortcutExchange>());
    if (!AddShortcutInfo(SlotInventory, cell, 0) ||
        !AddShortcutInfo(SlotEquipment, Player::GetEquipPositionForItem(&item), 0))
    {
        state.CancelAction();
        return false;
    }
    (void)player;
    const RHXi32 seconds = item.Item->GetUseSeconds();
    if (seconds > 0)
        StartProgress(seconds, 1);
    return true;
}

bool UIShortcutSlot::ConfirmItemUse(const CItem& item, Player& player, CGameObject* target)
{
    const RHXu32 id = item.GetItemId();
    if (id == kExperience150 || id == kExperience200)
    {
        gWaitingSlot = this;
        IEventDialogs::Get().ShowYesNoDialog(
            id == kExperience150 ? "Use the 150% experience item" : "Use the 200% experience item",
            "UIShortcutSlot::OnUsingShotcutItem();", "");
        return true;
    }
    UseItem(player, target);
    return true;
}

void UIShortcutSlot::OnUsingShotcutItem()
{
    Player* player = CurrentPlayer();
    UIShortcutSlot* slot = gWaitingSlot.Get();
    if (!player || !slot)
        return;
    gWaitingSlot = nullptr;
    slot->UseItem(*player, nullptr);
}

void UIShortcutSlot::UseOnTarget()
{
    Player* player = CurrentPlayer();
    if (!m_activeShortCut || !player || player->GetLifeState() == CGameObject::kDead)
        return;
    ClientGameplayState& state = State();
    if (state.GetAction())
        state.CancelAction();
    ShortcutObject* shortcut = LookUpContent(*player);
    if (!shortcut)
        return;
    bool used = false;
    if (shortcut->ShortcutKind == SkillShortcut::kSkillKind)
    {
        const auto* skill = dynamic_cast<const SkillShortcut*>(shortcut);
        if (player->GetRunningOperations() != 0)
            ShowMessage(kBusyMessage);
        else if (skill)
            used = CastSkill(*player, *skill);
    }
    else if (CItem* item = ItemOf(shortcut))
    {
        if (item->IsEquipment())
        {
            RHXi32 cell = -1, other = -1;
            if (player->CheckItemUse(shortcut) == kOk && player->FindSameItemSlot(SlotInventory, shortcut, cell, other))
                used = EquipItem(*player, *static_cast<ItemShortcut*>(shortcut), cell);
        }
        else
        {
            CGameObject* target = state.GetSelectObject();
            const RHXi32 check = player->CheckItemUsable(shortcut, target);
            if (check != kOk)
                ShowMessage(check);
            else
                used = UseItem(*player, target);
        }
    }
    if (used)
        MarkUsed();
}

void UIShortcutSlot::UseOnSelf()
{
    Player* player = CurrentPlayer();
    if (!m_activeShortCut || !player || player->GetLifeState() == CGameObject::kDead)
        return;
    ClientGameplayState& state = State();
    if (state.GetAction())
        state.CancelAction();
    ShortcutObject* shortcut = player->GetShortcutBySlotType(m_slotType, m_slotRow, m_slotCol);
    if (!shortcut)
        return;
    bool used = false;
    if (shortcut->ShortcutKind == SkillShortcut::kSkillKind)
    {
        const auto* skill = dynamic_cast<const SkillShortcut*>(shortcut);
        if (player->GetRunningOperations() != 0)
            ShowMessage(kBusyMessage);
        else if (skill)
            used = CastSkill(*player, *skill);
    }
    else if (ItemOf(shortcut))
    {
        CGameObject* target = state.GetSelectObject();
        const RHXi32 check = player->CheckItemUsable(shortcut, target);
        if (check != kOk)
            ShowMessage(check);
        else
            used = UseItem(*player, target);
    }
    if (used)
        MarkUsed();
}
