// The shortcut slot's mouse input: the drag start, the left click (pick up, drop, repair, split,
// extension, item links, loot, learning), the drop check and the right click by slot type with the
// special items' questions. The slot never changes a container itself: it checks, then builds a
// gameplay action, asks a question or shows a system message.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemSlots.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Input/InputState.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UI/Text/UITextEdit.h"

namespace
{
constexpr RHXi32 kOk = CSystemMessageTable::kNothingToReport;
constexpr RHXi32 kRed = 2;

// Drag kinds of the gameplay state's drag source.
constexpr RHXi32 kDragClick = 1;
constexpr RHXi32 kDragHeld = 2;
constexpr RHXi32 kDragRemembered = 4;
constexpr RHXi32 kDragSplit = 5;
constexpr RHXi32 kDragTool = 8;
constexpr RHXi32 kDragLocked = 9;

constexpr RHXu32 kChannelCompanionChat = 0x400;
constexpr RHXu8 kBagExtensionBit = 8;
constexpr RHXu8 kBankExtensionBit = 0x80;
constexpr RHXi32 kBulkSellMode = 1;

ClientGameplayState& State()
{
    return GetClientGameplayState();
}

void ShowText(const char* text)
{
    if (text && *text)
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(text, kRed, 0);
}

void ShowMessage(RHXi32 number)
{
    if (number != kOk)
        ShowText(gSystemMessages.GetText(number));
}

// A message that also ends the drag.
void Refuse(RHXi32 number)
{
    ShowMessage(number);
    State().ClearDragShortcut();
}

void Ask(const char* text, const char* yes, const char* no)
{
    IEventDialogs::Get().ShowYesNoDialog(text, yes, no);
}

void Play(const char* sound)
{
    UIControlHooks::PlayInterfaceSound(sound, 1);
}

ItemShortcut* AsItem(ShortcutObject* shortcut)
{
    return shortcut && shortcut->ShortcutKind == ItemShortcut::kItemKind ? dynamic_cast<ItemShortcut*>(shortcut)
                                                                         : nullptr;
}

CItem* ItemOf(ShortcutObject* shortcut)
{
    ItemShortcut* item = AsItem(shortcut);
    return item && item->Item && item->Item->Template ? item->Item : nullptr;
}

const SkillShortcut* AsSkill(const ShortcutObject* shortcut)
{
    return shortcut && shortcut->ShortcutKind == SkillShortcut::kSkillKind
               ? dynamic_cast<const SkillShortcut*>(shortcut)
               : nullptr;
}

bool IsPassive(const ShortcutObject* shortcut)
{
    const SkillShortcut* skill = AsSkill(shortcut);
    return skill && skill->Spell && skill->Spell->Kind == 1;
}

bool CodeIs(const CItem* item, const char* code)
{
    return item && item->GetCode() && std::strcmp(item->GetCode(), code) == 0;
}

bool CodeIn(const CItem* item, std::initializer_list<const char*> codes)
{
    for (const char* code : codes)
        if (CodeIs(item, code))
            return true;
    return false;
}

// Entry 24 holds 255 on items that may not change hands.
bool Untradable(const CItem& item)
{
    return item.Attributes[CItem::kRaiseEntry].Code == CItem::kNone;
}

bool BoundOrUntradable(const CItem& item)
{
    return item.BindState == 1 || Untradable(item) || item.IsMissionItem();
}

bool CoolingDown(const Player& player, const CItem& item)
{
    return player.IsItemCoolingDown(static_cast<RHXi32>(item.Template->CooldownGroup));
}

// Items that take extension places: one-handed weapons of sub-kind 1, ammunition and the kinds 2
// and 6.
bool TakesExtensions(const CItem& item)
{
    const RHXu32 kind = item.GetKind();
    return (kind == 1 && item.GetSubKind() == 1) || item.IsAmmo() || kind == 2 || kind == 6;
}

bool HasFlag(const Player& player, RHXu32 flag)
{
    return (player.m_operationFlags & flag) != 0;
}

// Items are put up for auction only from the item window's own-offers page.
bool OwnOffersShown(const Player& player)
{
    return player.GetAuctionWindowKind() == Player::kItemAuctionWindow && player.GetAuctionTab() == Player::kAuctionOwn;
}

// The work windows give their items back only while no operation of the state or the player runs.
bool WorkWindowBusy(const Player& player)
{
    return State().IsBusy() || player.m_busyFlags != 0;
}

constexpr RHXu32 kShopOpen = Player::OperationShopBuy | Player::OperationShopSell;

// Slot type 3 with column 1 shows the skill bar; the gameplay state remaps the place it records
// in the same way.
ShortcutObject* DragSource(Player& player)
{
    ClientGameplayState& state = State();
    return player.GetShortcutBySlotType(state.GetDragSlotType(), state.GetDragSlotIndex(), state.GetDragSubIndex());
}

// "Remembered": the slot a confirmation will act on, with the cursor back to normal.
void Remember(RHXi32 type, RHXi32 row, RHXi32 col, RHXi32 kind = kDragRemembered, RHXi32 cursor = 0)
{
    ClientGameplayState& state = State();
    state.EnableCursorModes();
    state.SetCursorMode(cursor);
    state.BeginDragShortcut(type, row, col, kind, 0, 0);
}

bool AddShortcutInfo(RHXi32 type, RHXi32 row, RHXi32 col)
{
    auto info = std::make_unique<ClientGameplayParam_ShortcutInfo>();
    info->slot = {type, row, col};
    return State().AddParam(std::move(info));
}

const char* AmmoSound(RHXu32 ammoClass, bool loading)
{
    static const char* const kPickUp[3] = {"ITEM_0005", "ITEM_0004", "ITEM_0006"};
    static const char* const kLoad[3] = {"ITEM_0008", "ITEM_0007", "ITEM_0009"};
    if (ammoClass < 1 || ammoClass > 3)
        return "ITEM_0011";
    return (loading ? kLoad : kPickUp)[ammoClass - 1];
}

// The drop check's ammunition test: only the usable ammunition cells take a drop.
RHXi32 AmmoTest(const Player& player, RHXi32 row)
{
    return row < player.GetAmmoSlotCount() ? kOk : 112;
}
} // namespace

// ---- Shared rules ----

bool UIShortcutSlot::MayAct(const Player& player)
{
    if (player.GetLifeState() == CGameObject::kDead || State().IsBusy())
        return false;
    return !(player.GetLifeState() == CGameObject::kAlive && HasFlag(player, Player::OperationShopSell));
}

bool UIShortcutSlot::ShiftHeld(const UIEvent& event)
{
    return ((event.modifier | GetModifierBits()) & (kModLeftShift | kModRightShift)) != 0;
}

bool UIShortcutSlot::CtrlHeld(const UIEvent& event)
{
    return ((event.modifier | GetModifierBits()) & (kModLeftControl | kModRightControl)) != 0;
}

bool UIShortcutSlot::AltHeld(const UIEvent& event)
{
    return ((event.modifier | GetModifierBits()) & (kModLeftAlt | kModRightAlt)) != 0;
}

RHXi64 UIShortcutSlot::RepairCost(const CItem& item)
{
    // An item without a maximum cannot be worn down: nothing to repair (and nothing to divide by).
    if (item.MaxDurability <= 0 || item.CurrentDurability >= item.MaxDurability)
        return -1;
    const RHXu32 price = item.Template ? item.Template->Price : 0;
    const RHXf64 worn = static_cast<RHXf64>(item.MaxDurability - item.CurrentDurability) / item.MaxDurability;
    return static_cast<RHXi64>(worn * static_cast<RHXf64>(price) * 0.16666667);
}

const char* UIShortcutSlot::PickUpSound(const ShortcutObject* shortcut)
{
    if (AsSkill(shortcut))
        return "ITEM_0016";
    const CItem* item = ItemOf(const_cast<ShortcutObject*>(shortcut));
    if (item && item->GetKind() >= 1 && item->GetKind() <= 4)
        return "ITEM_0002";
    if (item && item->IsAmmo())
        return AmmoSound(item->Template->AmmoClass, false);
    return "ITEM_0011";
}

const char* UIShortcutSlot::DropSound(const ShortcutObject* shortcut, RHXi32 targetType)
{
    const CItem* item = ItemOf(const_cast<ShortcutObject*>(shortcut));
    if (item && item->IsAmmo())
        return AmmoSound(item->Template->AmmoClass, targetType == SlotAmmoPosition);
    return PickUpSound(shortcut);
}

// ---- The drop check ----

RHXi32 UIShortcutSlot::CheckExtensionDrop(Player& player, const ItemShortcut* toolShortcut)
{
    if (player.GetShortcutBySlotType(SlotPendingItem, m_slotRow, m_slotCol))
        return 11;
    const ItemShortcut* pending = player.GetPendingItemSlot();
    const CItem* item = pending ? pending->Item : nullptr;
    if (!item)
        return 26;
    const CItem* tool = toolShortcut ? toolShortcut->Item : nullptr;
    if (!tool || !tool->Template || m_slotRow < 1 || m_slotRow > 10)
        return 11;
    // Rows 1-10 are entries 5-14.
    const auto code = [&](RHXi32 row) { return item->Attributes[static_cast<std::size_t>(4 + row)].Code; };
    const RHXi32 addressed = Player::GetTypeExtraValue(toolShortcut);
    if (addressed != 0 && m_slotRow == addressed)
    {
        if (code(m_slotRow) != CItem::kNoPlace)
            return 11;
        if (m_slotRow != 1 && m_slotRow != 6 && code(m_slotRow - 1) == CItem::kNoPlace)
            return 11;
        return 66;
    }
    const RHXu32 kind = tool->GetKind(), sub = tool->GetSubKind();
    const bool dismantler = CodeIn(tool, {"ITEM05_1_009", "ITEM05_1_014"});
    if (kind == 5 && sub == 5)
    {
        if (m_slotRow > 5)
            return 11;
    }
    else if (kind == 5 && sub == 6)
    {
        if (m_slotRow < 6)
            return 11;
    }
    else if (!dismantler)
        return 75;
    const RHXu8 c = code(m_slotRow);
    if (c == CItem::kNone)
        return 67;
    if (c == CItem::kNoPlace)
        return 11;
    return dismantler ? 68 : 11;
}

RHXi32 UIShortcutSlot::CheckDrop(Player& player)
{
    ClientGameplayState& state = State();
    if (!state.HasDragShortcut())
        return 108;
    if (state.GetDragKind() == kDragRemembered)
        return 41;
    if (state.GetDragKind() == kDragLocked)
        return 108;
    ShortcutObject* source = DragSource(player);
    if (!source)
        return 26;
    if (m_slotType != SlotEquipment)
        Play("Item_0019");
    const RHXi32 from = state.GetDragSlotType();
    const RHXi32 row = m_slotRow;
    const RHXi32 to = m_slotType;
    CItem* item = ItemOf(source);
    const bool bankOpen = HasFlag(player, Player::OperationBank);
    const auto tradeLocked = [&] {
        return player.m_tradeState == Player::kTradeLocked || player.m_tradeState == Player::kTradeFrozen;
    };
    switch (from)
    {
    case SlotShortcutBar: return to == SlotShortcutBar ? kOk : 11;
    case SlotInventory:
        switch (to)
        {
        case SlotShortcutBar:
            if (!item)
                return 11;
            if (CodeIn(item, {"ITEM05_1_005", "ITEM05_1_011", "ITEM05_1_012", "ITEM05_1_013", "ITEM05_1_014",
                              "ITEM05_1_001", "ITEM05_1_002", "ITEM05_1_006", "ITEM05_1_007", "ITEM05_1_008",
                              "ITEM05_1_010"}))
                return 43;
            return kOk;
        case SlotInventory: return kOk;
        case SlotEquipment:
        {
            if (!item)
                return 110;
            const RHXi32 use = player.CheckItemUse(source);
            if (use != kOk)
                return use;
            if (row != Player::GetEquipPositionForItem(source))
                return 11;
            ShortcutObject* worn = player.GetShortcutBySlotType(SlotEquipment, row, m_slotCol);
            return worn ? player.CheckUnequip(worn) : kOk;
        }
        case SlotOwnTrade:
            if (tradeLocked())
                return 4;
            if (!item || BoundOrUntradable(*item) || CoolingDown(player, *item))
                return 108;
            return kOk;
        case SlotBank: return !bankOpen || (item && item->IsAmmo()) ? 108 : kOk;
        case SlotLegionStorage:
            if (player.m_legionJob != 5)
                return 113;
            return item ? kOk : 108;
        case SlotMailAttachment: return !item || BoundOrUntradable(*item) ? 108 : kOk;
        case SlotPendingItem: return CheckExtensionDrop(player, AsItem(source));
        case SlotEmbed:
            if (!item)
                return 26;
            if (item->GetItemLevel() > 11)
                return 40;
            if (row == 2)
                return item->GetKind() == 2 || item->GetKind() == 1 || item->GetKind() == 4 ? kOk : 11;
            if (row == 1 || row == 3)
            {
                const RHXu32 id = item->GetItemId();
                if (id >= 93002 && id <= 93005)
                    return kOk;
                return item->IsEquipment() && item->GetItemLevel() > 6 ? kOk : 11;
            }
            return kOk;
        case SlotCompose:
        {
            if (!item)
                return 26;
            if (item->Template->Flag973)
                return 40;
            if (row == 1 && !player.GetComposeSlot(0))
                return 11;
            if (row == 0)
                return item->GetKind() == 2 || item->GetKind() == 1 || item->GetKind() == 4 ? kOk : 11;
            if (row == 1)
            {
                if (item->IsEquipment())
                    return kOk;
                const RHXu32 level = item->Template->LevelValue;
                return item->GetKind() == 9 && item->GetSubKind() == 2 && level >= 1 && level < 11 ? kOk : 11;
            }
            return kOk;
        }
        case SlotSplit: return row == 0 && item && item->IsEquipment() ? kOk : 11;
        case SlotLegionBank:
            if (!item)
                return 108;
            return BoundOrUntradable(*item) || CoolingDown(player, *item) ? 8 : kOk;
        default: return 11;
        }
    case SlotEquipment:
        if (to != SlotInventory)
            return 11;
        return item ? player.CheckUnequip(source) : 110;
    case SlotSkill:
    {
        if (m_slotCol == 2)
            return 108;
        if (to != SlotShortcutBar)
            return kOk;
        const SkillShortcut* skill = AsSkill(source);
        if (!skill)
            return kOk;
        if (!skill->Spell || !player.FindSkill(skill->Spell->Id))
            return 43;
        return IsPassive(skill) ? 23 : kOk;
    }
    case SlotOwnTrade:
        if (to != SlotInventory && to != SlotOwnTrade && to != SlotAmmoCell)
            return 11;
        if (tradeLocked())
            return 11;
        return to == SlotAmmoCell ? AmmoTest(player, row) : kOk;
    case SlotShopGoods: return 108;
    case SlotBank:
        if (to != SlotInventory && to != SlotBank && to != SlotAmmoCell)
            return 11;
        if (!bankOpen)
            return 108;
        return to == SlotAmmoCell ? AmmoTest(player, row) : kOk;
    case SlotAmmoPosition:
    {
        // Rows 1, 2, 5 and 6 hold ammunition, rows 3, 4, 7 and 8 chips; the others nothing to move.
        const RHXi32 sourceRow = state.GetDragSlotIndex();
        const bool ammo = sourceRow == 1 || sourceRow == 2 || sourceRow == 5 || sourceRow == 6;
        const bool chip = sourceRow == 3 || sourceRow == 4 || sourceRow == 7 || sourceRow == 8;
        if (ammo)
            return to == SlotAmmoCell ? AmmoTest(player, row) : 11;
        return chip && to == SlotInventory ? kOk : 11;
    }
    case SlotMailList:
    case SlotMailAttachment:
        if (to == SlotInventory)
            return kOk;
        return to == SlotAmmoCell ? AmmoTest(player, row) : 11;
    case SlotEmbed:
    case SlotCompose: return 43;
    case SlotSplit:
    {
        if (to != SlotInventory)
            return 11;
        const CItem* here = ItemOf(player.GetShortcutBySlotType(to, row, m_slotCol));
        return here && item && here->IsSameItem(*item) ? 11 : kOk;
    }
    case SlotAmmoCell:
        if (state.GetDragSlotIndex() >= player.GetAmmoSlotCount())
            return 108;
        switch (to)
        {
        case SlotOwnTrade:
            if (tradeLocked())
                return 4;
            if (!item || BoundOrUntradable(*item) || CoolingDown(player, *item))
                return 108;
            return kOk;
        case SlotBank: return bankOpen ? kOk : 108;
        case SlotAmmoPosition:
        {
            if (!item || !item->IsAmmo())
                return 110;
            const RHXi32 use = player.CheckItemUse(source);
            if (use != kOk)
                return use;
            const RHXu32 sub = item->GetSubKind();
            const bool fits = (sub == 1 && (row == 1 || row == 2 || row == 5 || row == 6)) ||
                              (sub == 2 && (row == 1 || row == 2 || row == 6)) || (sub == 3 && (row == 1 || row == 5));
            return fits ? kOk : 11;
        }
        case SlotMailAttachment: return item ? kOk : 108;
        case SlotAmmoCell: return AmmoTest(player, row);
        case SlotLegionBank: return kOk;
        default: return 11;
        }
    case SlotLegionBank:
        if (to == SlotInventory || to == SlotLegionBank)
            return kOk;
        return to == SlotAmmoCell ? AmmoTest(player, row) : 11;
    default: return 11;
    }
}

// ---- Mouse handlers ----

void UIShortcutSlot::OnMouseDown(const UIEvent& event)
{
    if (!m_activeShortCut || m_slotType == SlotDisplayItem)
        return;
    CUIControlBase::OnMouseDown(event);
    HideTooltip();
    m_mouseDown = true;
}

bool UIShortcutSlot::OnKeyDown(const UIEvent& event)
{
    return m_activeShortCut && CUIControlBase::OnKeyDown(event);
}

void UIShortcutSlot::OnMouseDragged(const UIEvent&)
{
    Player* player = CurrentPlayer();
    if (!m_activeShortCut || m_slotType == SlotDisplayItem || !m_mouseDown || !player)
        return;
    if (m_slotType == SlotAmmoCell && m_slotRow >= player->GetAmmoSlotCount())
        return;
    switch (m_slotType)
    {
    case 3: case 6: case 7: case 9: case 11: case 13: case 15: case 20: case 23: case 24: case 25: case 26:
    case 32: case 33: case 34: case 36: case 37: case 38: case 40: return;
    default: break;
    }
    ClientGameplayState& state = State();
    if (state.GetDragKind() == kDragRemembered || state.GetDragKind() == kDragLocked ||
        player->GetLifeState() == CGameObject::kDead || !MayAct(*player))
        return;
    ShortcutObject* shortcut = LookUpContent(*player);
    if (!shortcut)
        return;
    if (IsPassive(shortcut))
    {
        state.ClearDragShortcut();
        return;
    }
    if (!state.HasDragShortcut() && player->m_repairMode == 0)
        state.BeginDragShortcut(m_slotType, m_slotRow, m_slotCol, kDragHeld, 0, 0);
}

void UIShortcutSlot::OnMouseUp(const UIEvent& event)
{
    Player* player = CurrentPlayer();
    if (!m_activeShortCut || m_slotType == SlotDisplayItem || !player)
        return;
    if (m_slotType == SlotAmmoCell && m_slotRow >= player->GetAmmoSlotCount())
    {
        m_mouseDown = false;
        return;
    }
    switch (m_slotType)
    {
    case 13: case 15: case 23: case 24: case 25: case 26: case 29: case 30: case 35: return;
    default: break;
    }
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    ClientGameplayState& state = State();
    if ((m_slotType == SlotCompose && m_slotRow != 0 && m_slotRow != 1) ||
        (m_slotType == SlotSkill && m_slotCol == 2 && !m_canLearn) || m_slotType == SlotWatchedAmmoPosition)
    {
        state.ClearDragShortcut();
        return;
    }
    if (m_slotType >= SlotAuctionSeller1 && m_slotType <= SlotAuctionBuyer3 && m_slotType != SlotAuctionItem)
    {
        OnLaunch();
        return;
    }
    if (m_slotState != SlotStateUnavailable && m_slotState != SlotStateDisabled)
        m_slotState = SlotStatePressed;
    if (!MayAct(*player) || state.GetDragKind() == kDragLocked || state.GetDragKind() == kDragRemembered)
    {
        ShowMessage(92);
        return;
    }
    ShortcutObject* shortcut = LookUpContent(*player);

    // Repair mode: the click repairs an inventory or equipment item.
    if (player->m_repairMode != 0 && (m_slotType == SlotInventory || m_slotType == SlotEquipment))
    {
        const CItem* item = ItemOf(shortcut);
        if (!item)
            return;
        const RHXi64 cost = RepairCost(*item);
        if (cost < 0)
            ShowMessage(121);
        else if (cost > player->GetMoney())
            ShowMessage(45);
        else
        {
            state.SetAction(std::make_unique<ClientGameplayAction_Repair>());
            auto repair = std::make_unique<ClientGameplayParam_Repair>();
            repair->slot = {1, m_slotType, m_slotRow};
            state.AddParam(std::move(repair));
        }
        return;
    }
    if (state.HasDragShortcut())
        DropHere(*player, shortcut);
    else
        ClickHere(*player, shortcut, event);
}

void UIShortcutSlot::ClickHere(Player& player, ShortcutObject* shortcut, const UIEvent& event)
{
    ClientGameplayState& state = State();
    if (!shortcut)
    {
        state.ClearDragShortcut();
        return;
    }
    if (const SkillShortcut* skill = AsSkill(shortcut))
    {
        if (m_slotType == SlotSkill && m_slotCol == 2)
        {
            if (skill->Spell)
                player.LearnSkill(skill->Spell->Id);
            state.ClearDragShortcut();
            return;
        }
        if (IsPassive(skill))
        {
            state.ClearDragShortcut();
            return;
        }
    }
    if (state.GetDragKind() == kDragLocked)
        return;
    const bool shift = ShiftHeld(event);
    const bool ctrl = CtrlHeld(event);
    if (m_slotType == SlotLoot)
    {
        const auto* loot = dynamic_cast<const DropItemShortcut*>(shortcut);
        if (loot)
            PickupAllItemEvent::Send(shift ? PickupAllItemEvent::kTakeAll : PickupAllItemEvent::kDiscard,
                                     loot->DropId & 0xFFFF);
        return;
    }
    if (shift && (m_slotType == SlotInventory || m_slotType == SlotEquipment))
    {
        if (!ShiftClick(player, shortcut))
            return;
    }
    if (ctrl && (m_slotType == SlotInventory || m_slotType == SlotEquipment || m_slotType == SlotAmmoPosition ||
                 m_slotType == SlotWatchedAmmoPosition || m_slotType == SlotAmmoCell))
    {
        const CItem* item = ItemOf(shortcut);
        auto* first = dynamic_cast<CUITextEdit*>(ChatEdit(0));
        auto* companion = dynamic_cast<CUITextEdit*>(ChatEdit(1));
        if (item && first && companion)
        {
            std::string link;
            item->BuildLinkText(link);
            CUITextEdit* edit = (player.m_channelFlags & kChannelCompanionChat) != 0 ? companion : first;
            edit->InsertString(link.c_str());
            edit->Activate();
            return;
        }
    }
    if (m_slotType == SlotShopGoods && HasFlag(player, kShopOpen))
    {
        if (shift)
        {
            state.BeginDragShortcut(m_slotType, m_slotRow, m_slotCol, kDragRemembered, 0, 0);
            RunInterfaceScript("OpenWindow", "27");
        }
        return;
    }
    if (m_slotType == SlotInventory && HasFlag(player, Player::OperationShopSell) && shortcut->State == 3)
        return;
    if (m_slotType == SlotKeyedList || m_slotType == SlotItemQuery || shift)
        return;
    state.BeginDragShortcut(m_slotType, m_slotRow, m_slotCol, kDragClick, 0, 0);
    Play(PickUpSound(shortcut));
}

bool UIShortcutSlot::ShiftClick(Player& player, ShortcutObject* shortcut)
{
    ClientGameplayState& state = State();
    const bool equipment = m_slotType == SlotEquipment;
    // The extension's confirmation reads where the item lies: the inventory, or this position.
    state.SetExtendWindow(equipment ? 1 : 0, equipment ? m_slotRow : -1);
    if (shortcut->State != 0)
    {
        Refuse(61);
        return false;
    }
    ItemShortcut* itemShortcut = AsItem(shortcut);
    if (!itemShortcut)
    {
        Refuse(41);
        return false;
    }
    CItem* item = ItemOf(shortcut);
    if (!item)
    {
        if (itemShortcut->Count <= 1)
        {
            Refuse(41);
            return false;
        }
        return !equipment;
    }
    if (item->GetKind() == 4)
        return false;
    if (TakesExtensions(*item))
    {
        if (player.m_operationFlags != 0)
        {
            Refuse(4);
            return false;
        }
        state.SetAction(std::make_unique<ClientGameplayAction_Extend>());
        auto info = std::make_unique<ClientGameplayParam_ExtendInfo>();
        info->mode = static_cast<RHXu8>(equipment ? 2 : 1);
        info->value1 = m_slotType;
        info->value2 = m_slotRow;
        info->value3 = m_slotCol;
        if (!state.AddParam(std::move(info)))
        {
            state.CancelAction();
            state.ClearDragShortcut();
        }
        RunInterfaceScript("OpenWindow", "87");
        // The extension window shows a copy of the item; the container keeps its own.
        player.GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, OwnItemShortcut(itemShortcut->Clone()));
        return false;
    }
    if (item->StackLimit > 1 || item->StackLimit == -1)
    {
        state.BeginDragShortcut(m_slotType, m_slotRow, m_slotCol, kDragRemembered, 0, 0);
        RunInterfaceScript("OpenWindow", "27");
        return false;
    }
    return !equipment;
}

void UIShortcutSlot::DropHere(Player& player, ShortcutObject* target)
{
    ClientGameplayState& state = State();
    if (state.GetDragSlotType() == m_slotType && state.GetDragSlotIndex() == m_slotRow &&
        state.GetDragSubIndex() == m_slotCol)
    {
        state.ClearDragShortcut();
        return;
    }
    ShortcutObject* source = DragSource(player);
    if (state.GetDragKind() == kDragRemembered)
        return;
    CItem* sourceItem = ItemOf(source);
    if (state.GetDragKind() == kDragTool && sourceItem &&
        CodeIn(sourceItem, {"ITEM05_1_011", "ITEM05_1_012", "ITEM05_1_015", "ITEM05_1_016"}) && ItemOf(target))
    {
        PutToolOn(player, *sourceItem, *ItemOf(target));
        return;
    }
    const RHXi32 check = CheckDrop(player);
    if (check == 66 || check == 67 || check == 68)
    {
        // The confirmation reads the tool's inventory row and the extension row it goes to.
        const RHXi32 toolRow = state.GetDragSlotIndex();
        const RHXi32 toolCol = state.GetDragSubIndex();
        state.EnableCursorModes();
        state.SetCursorMode(0);
        state.BeginDragShortcut(toolRow, m_slotRow, toolCol, kDragRemembered, toolRow, m_slotRow);
        if (check == 67)
            Ask(gSystemMessages.GetText(67), "CUIMouseGamePlay::YesToAddProperty();",
                "CUIMouseGamePlay::CancelToAddProperty();");
        else
            Ask(gSystemMessages.GetText(check), "CUIMouseGamePlay::YesToExtend();",
                "CUIMouseGamePlay::CancelToExtend();");
        return;
    }
    if (check != kOk)
    {
        Refuse(check);
        return;
    }
    const RHXi32 fromType = state.GetDragSlotType(), fromRow = state.GetDragSlotIndex(),
                 fromCol = state.GetDragSubIndex();
    RHXi32 count = 0;
    if (state.GetDragKind() == kDragSplit)
    {
        count = state.GetDragValue();
        const ItemShortcut* from = AsItem(source);
        // A split of nothing, or of more than a count can say, is no request.
        if (!sourceItem || !from || count < 1 || count > 255 || from->Count < count)
        {
            Refuse(41);
            return;
        }
        const ItemShortcut* here = AsItem(target);
        if (here && here->Item &&
            (!here->Item->CanStackWith(*sourceItem, here->Count + count) ||
             (here->Item->StackLimit != -1 && here->Count + count > here->Item->StackLimit)))
        {
            Refuse(42);
            return;
        }
        if (from->Count == count)
        {
            auto exchange = std::make_unique<ClientGameplayAction_ShortcutExchange>();
            exchange->m_exchangeFlag = 0;
            state.SetAction(std::move(exchange));
            count = 0;
        }
        else
            state.SetAction(std::make_unique<ClientGameplayAction_SplitItem>());
    }
    else
    {
        auto exchange = std::make_unique<ClientGameplayAction_ShortcutExchange>();
        exchange->m_exchangeFlag = 0;
        state.SetAction(std::move(exchange));
    }
    bool accepted = AddShortcutInfo(fromType, fromRow, fromCol) && AddShortcutInfo(m_slotType, m_slotRow, m_slotCol);
    if (accepted && count > 0)
    {
        auto number = std::make_unique<ClientGameplayParam_Num_Info>();
        number->count = count;
        accepted = state.AddParam(std::move(number));
    }
    if (!accepted)
        state.CancelAction();
    state.ClearDragShortcut();
    Play(DropSound(source, m_slotType));
}

void UIShortcutSlot::PutToolOn(Player&, const CItem& tool, const CItem& target)
{
    ClientGameplayState& state = State();
    if (m_slotType == SlotEquipment)
    {
        ShowText("Please bound it in item bin.");
        state.ClearDragShortcut();
        return;
    }
    if (!target.IsEquipment())
    {
        state.ClearDragShortcut();
        return;
    }
    const RHXi32 toolType = state.GetDragSlotType(), toolRow = state.GetDragSlotIndex(),
                 toolCol = state.GetDragSubIndex();
    Remember(m_slotType, m_slotRow, m_slotCol);
    state.SetTargetSlot(toolType, toolRow, toolCol);
    if (CodeIs(&tool, "ITEM05_1_011"))
    {
        if (target.BindState == 1 || Untradable(target))
            Refuse(74);
        else
            Ask("Bound it or not?", "CUIMouseGamePlay::YesToBindingItem();", "CUIMouseGamePlay::CancelToBindingItem();");
        return;
    }
    if (CodeIs(&tool, "ITEM05_1_012"))
    {
        Ask("Unbound it or not?", "CUIMouseGamePlay::YesToBindingItem();", "CUIMouseGamePlay::CancelToBindingItem();");
        return;
    }
    const RHXu32 classValue = target.Template ? target.Template->Number : 0;
    const bool middle = classValue >= 301 && classValue <= 699;
    const bool applies = CodeIs(&tool, "ITEM05_1_015") ? !middle : middle;
    if (applies)
        Ask("Would you like to clear the extra attributes of this item?", "CUIMouseGamePlay::YesToEraseExt();",
            "CUIMouseGamePlay::CancelToEraseExt();");
    else
        Refuse(77);
}

// ---- Right click ----

void UIShortcutSlot::OnRightMouseUp(const UIEvent& event)
{
    Player* player = CurrentPlayer();
    if (!m_activeShortCut || m_slotType == SlotDisplayItem || !player)
        return;
    if (m_slotType == SlotAmmoCell && m_slotRow >= player->GetAmmoSlotCount())
        return;
    ClientGameplayState& state = State();
    if (state.HasDragShortcut() && state.GetDragKind() != kDragRemembered && state.GetDragKind() != kDragLocked)
        state.ClearDragShortcut();
    switch (m_slotType)
    {
    case 7: case 20: case 32: case 33: case 34: case 36: case 37: case 38: return;
    default: break;
    }
    if (m_slotType == SlotSkill && m_slotCol == 2)
        return;
    if (m_slotState == SlotStateUnavailable)
    {
        if (state.GetAction())
            state.CancelAction();
        return;
    }
    m_slotState = SlotStateRightClicked;
    if (player->GetLifeState() != CGameObject::kAlive)
        return;
    if (state.GetDragKind() == kDragLocked || state.GetDragKind() == kDragRemembered)
    {
        ShowMessage(92);
        return;
    }
    if (state.IsBusy())
    {
        ShowMessage(4);
        return;
    }
    if (state.GetAction())
        state.CancelAction();
    ShortcutObject* shortcut = LookUpContent(*player);
    if (!shortcut)
        return;
    RightClick(*player, *shortcut, event);
}

void UIShortcutSlot::RightClick(Player& player, ShortcutObject& shortcut, const UIEvent& event)
{
    ItemShortcut* itemShortcut = AsItem(&shortcut);
    CItem* item = ItemOf(&shortcut);
    switch (m_slotType)
    {
    case SlotShortcutBar:
        if (const SkillShortcut* skill = AsSkill(&shortcut))
        {
            if (player.GetRunningOperations() != 0)
                ShowMessage(4);
            else if (CastSkill(player, *skill))
                MarkUsed();
            return;
        }
        if (!item || player.m_repairMode != 0)
            return;
        if (item->IsEquipment())
        {
            if (player.CheckItemUse(&shortcut) != kOk)
                return;
            RHXi32 cell = -1, other = -1;
            if (player.FindSameItemSlot(SlotInventory, &shortcut, cell, other))
                EquipItem(player, *itemShortcut, cell);
            return;
        }
        UseWithCheck(player, AltHeld(event) ? &player : State().GetSelectObject());
        return;
    case SlotInventory: InventoryRightClick(player, itemShortcut); return;
    case SlotOwnTrade: player.RemoveFromTrade(m_slotRow); return;
    case SlotShopGoods:
        if (!player.AddToBuyList(m_slotRow, 1))
            ShowMessage(60);
        Play("ITEM_0011");
        return;
    case SlotBank: player.WithdrawFromBank(m_slotRow); return;
    case SlotOpenMail: RunInterfaceScript("PareReceiveItemMail"); return;
    case SlotEmbed:
        if (!WorkWindowBusy(player))
            player.TakeFromEmbed(m_slotRow);
        return;
    case SlotCompose:
        if (!WorkWindowBusy(player))
            player.TakeFromCompose(m_slotRow);
        return;
    case SlotSplit:
        if (!WorkWindowBusy(player))
            player.TakeFromSplit(m_slotRow);
        return;
    case SlotSellList:
        if (HasFlag(player, kShopOpen))
            player.RemoveFromSellList(m_slotRow);
        return;
    case SlotBuyList: player.RemoveFromBuyList(m_slotRow); return;
    case SlotMailMoney: RunInterfaceScript("RevertMoney"); return;
    case SlotAuctionItem: player.TakeBackAuctionItem(); return;
    case SlotAmmoCell:
    {
        ItemShortcut* cell = player.GetInventorySlot(m_slotRow + 100);
        if (!cell || !cell->Item || !cell->Item->IsAmmo())
        {
            ShowMessage(26);
            return;
        }
        if (player.m_repairMode != 0)
            return;
        if (HasFlag(player, Player::OperationAuction) && OwnOffersShown(player) &&
            cell->Item->CurrentAmount != cell->Item->MaxAmount)
        {
            ShowMessage(8);
            return;
        }
        // The bank takes ammunition only by a drop.
        if (HasFlag(player, Player::OperationShopSell | Player::OperationAuction | Player::OperationTrade))
            WindowMove(player, *cell, m_slotRow + 100, false);
        return;
    }
    default: return;
    }
}

void UIShortcutSlot::InventoryRightClick(Player& player, ItemShortcut* shortcut)
{
    // An open work window takes the cell, and the click does nothing else.
    if (HasFlag(player, Player::OperationEnhancement))
    {
        player.PutToEmbed(m_slotRow);
        return;
    }
    if (HasFlag(player, Player::OperationCompose))
    {
        player.PutToCompose(m_slotRow);
        return;
    }
    if (HasFlag(player, Player::OperationLivingSplit))
    {
        player.PutToSplit(m_slotRow);
        return;
    }
    CItem* item = shortcut && shortcut->Item && shortcut->Item->Template ? shortcut->Item : nullptr;
    if (!item || item->IsAmmo())
    {
        ShowMessage(26);
        return;
    }
    if (player.m_repairMode != 0)
        return;
    if (HasFlag(player, Player::OperationShopSell | Player::OperationAuction | Player::OperationBank |
                            Player::OperationTrade))
    {
        WindowMove(player, *shortcut, m_slotRow, true);
        return;
    }
    SpecialItem(player, *shortcut, *item);
}

void UIShortcutSlot::WindowMove(Player& player, ItemShortcut& shortcut, RHXi32 cell, bool bank)
{
    const CItem& item = *shortcut.Item;
    if (HasFlag(player, Player::OperationShopSell))
    {
        if (item.IsMissionItem())
            ShowMessage(53);
        else if (player.m_bulkSellMode == kBulkSellMode && item.GetSellValue() <= 0)
            ShowMessage(53);
        else
            player.AddToSellList(cell);
        return;
    }
    if (HasFlag(player, Player::OperationAuction))
    {
        if (!OwnOffersShown(player))
            return;
        if (BoundOrUntradable(item) || CoolingDown(player, item))
            ShowMessage(8);
        else if (item.IsEquipment() && item.MaxDurability > 0 && item.CurrentDurability < item.MaxDurability)
        {
            if (CChatNoticeSink* sink = GetChatNoticeSink())
                sink->AddNoticeToChat("Items without maximum durability can't be put into Auction");
        }
        else
            player.PutItemToAuction(cell);
        return;
    }
    if (bank && HasFlag(player, Player::OperationBank))
    {
        player.DepositToBank(cell);
        return;
    }
    if (BoundOrUntradable(item) || CoolingDown(player, item))
        ShowMessage(8);
    else
        player.AddToTrade(cell);
}

void UIShortcutSlot::SpecialItem(Player& player, ItemShortcut& shortcut, CItem& item)
{
    struct Question
    {
        const char* code;
        const char* text;
        const char* yes;
        const char* no;
    };
    static const Question kQuestions[] = {
        {"ITEM05_1_013", "Use PK value clearance item or not?", "CUIMouseGamePlay::YesToClearPKPoint();",
         "CUIMouseGamePlay::CancelToClearPKPoint();"},
        {"ITEM05_1_006", "Redistribute Mentality points or not?", "CUIMouseGamePlay::YesToResetProPoint();",
         "CUIMouseGamePlay::CancelToResetProPoint();"},
        {"ITEM05_1_007", "Redistribute Stamina points or not?", "CUIMouseGamePlay::YesToResetProPoint();",
         "CUIMouseGamePlay::CancelToResetProPoint();"},
        {"ITEM05_1_008", "Redistribute Handling points or not?", "CUIMouseGamePlay::YesToResetProPoint();",
         "CUIMouseGamePlay::CancelToResetProPoint();"},
        {"ITEM05_1_010", "Redistribute skill-learning points or not?", "CUIMouseGamePlay::YesToResetSkillPoint();",
         "CUIMouseGamePlay::CancelToResetSkillPoint();"},
    };
    if (item.GetKind() == 5 && item.GetSubKind() == 4)
    {
        Remember(m_slotType, m_slotRow, m_slotCol);
        Ask("Use the painting item or not?", "CUIMouseGamePlay::YesToChangePicture();",
            "CUIMouseGamePlay::CancelToChangePicture();");
        return;
    }
    if (CodeIn(&item, {"ITEM05_1_011", "ITEM05_1_012", "ITEM05_1_015", "ITEM05_1_016"}))
    {
        // The tool hangs on the cursor until a left click puts it on an item.
        Remember(m_slotType, m_slotRow, m_slotCol, kDragTool, ClientGameplayState::kCursorItemTarget);
        return;
    }
    for (const Question& q : kQuestions)
        if (CodeIs(&item, q.code))
        {
            Remember(m_slotType, m_slotRow, m_slotCol);
            Ask(q.text, q.yes, q.no);
            return;
        }
    const bool bag = CodeIs(&item, "ITEM05_1_001");
    if (bag || CodeIs(&item, "ITEM05_1_002"))
    {
        Remember(m_slotType, m_slotRow, m_slotCol);
        const bool done = bag ? (player.m_bagFlags & kBagExtensionBit) != 0 : (player.m_bagFlags & kBankExtensionBit) != 0;
        if (done)
            Refuse(bag ? 72 : 73);
        else
            Ask(bag ? "Use space bin expansion device or not?" : "Use warehouse expansion device or not?",
                "CUIMouseGamePlay::YesToAddBag();", "CUIMouseGamePlay::CancelToAddBag();");
        return;
    }
    if (item.IsEquipment())
    {
        const RHXi32 use = player.CheckItemUse(&shortcut);
        if (use == kOk)
            EquipItem(player, shortcut, m_slotRow);
        else
            ShowMessage(use);
        return;
    }
    UseWithCheck(player, State().GetSelectObject());
}

void UIShortcutSlot::UseWithCheck(Player& player, CGameObject* target)
{
    ShortcutObject* shortcut = LookUpContent(player);
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return;
    const RHXi32 check = player.CheckItemUsable(shortcut, target);
    if (check != kOk)
    {
        ShowMessage(check);
        return;
    }
    if (ConfirmItemUse(*item, player, target))
        MarkUsed();
}

void UIShortcutSlot::MarkUsed()
{
    m_useFlashTime = Now();
    m_useFlash = true;
}
