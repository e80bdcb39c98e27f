// Player: the local checks before an item request (wear, use, take off, load ammunition), the
// equipment positions of the item types, repair need and cost, and the addons of equipped items.
#include <cmath>
#include <cstring>

#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/Scene/ObjectDB.h"

namespace
{
// System message numbers of the refusals (named apart from the player's own constants, which
// the member functions would otherwise see first).
constexpr RHXi32 kMsgBusy = 4;
constexpr RHXi32 kMsgCannotUse = 17;
constexpr RHXi32 kMsgUnsuitableLevel = 18;
constexpr RHXi32 kMsgCannotEquipHere = 19;
constexpr RHXi32 kMsgDataWrong = 26;
constexpr RHXi32 kMsgDead = 48;
constexpr RHXi32 kMsgNotInBattle = 50;
constexpr RHXi32 kMsgUseLevel = 51;
constexpr RHXi32 kMsgNotYet = 55;
constexpr RHXi32 kMsgCoolingDown = 61;
constexpr RHXi32 kMsgWeaponCoolingDown = 65;
constexpr RHXi32 kMsgCannotUnequip = 71;
constexpr RHXi32 kMsgLocked = 100;
constexpr RHXi32 kMsgCannotEquip = 110;
constexpr RHXi32 kMsgInvalid = 111;
constexpr RHXi32 kMsgNoTarget = 114;
constexpr RHXi32 kMsgBadTarget = 115;
constexpr RHXi32 kMsgBanned = 118;
constexpr RHXi32 kMsgMechBody = 119;
constexpr RHXi32 kMsgAllowed = Player::kItemAllowed;

// AmmoFitsWeapon's answers.
constexpr RHXi32 kAmmoFitsEnabled = 1;
constexpr RHXi32 kAmmoFitsDisabled = 0;
constexpr RHXi32 kAmmoDoesNotFit = 2;

// Equipment positions the rules name.
constexpr RHXi32 kBodyPosition = 13;
constexpr RHXi32 kMainWeaponPosition = 9;
constexpr RHXi32 kOffWeaponPosition = 10;
// The item that is never used from the bag.
constexpr const char* kUnusableItem = "ITEM05_1_005";
constexpr RHXu32 kUseFlagWears = 0x2;
constexpr RHXu32 kUseFlagUsable = 0x8;
constexpr RHXu16 kStateSelfTarget = 0x8;
// Kinds that may be worn and loaded outside a safe area.
bool WearsAnywhere(RHXu32 kind)
{
    return kind == 2 || kind == 8 || kind == 4;
}

// A repair costs a sixth of the price for the missing share of durability.
constexpr double kRepairShare = 0.16666667;
constexpr RHXi32 kNeverRepaired[] = {11, 18, 19, 22, 23};

const CItem* ItemOf(const ShortcutObject* shortcut)
{
    const auto* item = dynamic_cast<const ItemShortcut*>(shortcut);
    return item && item->Item && item->Item->Template ? item->Item : nullptr;
}

// The item a position holds, with its template; null when the position is empty or holds a
// shortcut without an item or template (*occupied tells the two apart).
const CItem* PositionItem(const Player& player, RHXi32 position, bool* occupied = nullptr)
{
    const ItemShortcut* slot = player.GetEquipmentSlot(position);
    if (occupied)
        *occupied = slot != nullptr;
    return ItemOf(slot);
}

// The position of a type code; 0 for codes without one.
RHXi32 PositionOfType(RHXu32 typeCode)
{
    switch (typeCode)
    {
    case 11: return 13;
    case 12: return 17;
    case 13: return 14;
    case 14: return 15;
    case 15: return 16;
    case 21:
    case 22: return 9;
    case 23:
    case 24:
    case 27: return 10;
    case 25: return 7;
    case 26: return 8;
    case 31: return 25;
    case 32: return 20;
    case 33: return 24;
    case 34: return 21;
    case 41: return 1;
    case 42: return 2;
    case 43: return 4;
    case 44: return 3;
    case 51: return 5;
    case 61: return 12;
    default: return 0;
    }
}

// The position a partner requirement names; -1 for codes that impose nothing.
RHXi32 PartnerPosition(RHXu32 code)
{
    switch (code)
    {
    case 0: return 13;
    case 1: return 17;
    case 2: return 14;
    case 3: return 15;
    case 4: return 16;
    case 10:
    case 11: return 9;
    case 12: return 10;
    case 14: return 7;
    case 15: return 8;
    case 30: return 1;
    case 31: return 2;
    case 32: return 4;
    case 33: return 3;
    default: return -1;
    }
}

// The weapon position of an ammunition kind and the ammunition counter it loads; -1 for others.
struct AmmoWeapon
{
    RHXi32 kind;
    RHXi32 position;
    RHXi32 counter;
};
constexpr AmmoWeapon kAmmoWeapons[] = {{18, 7, 0}, {19, 9, 1}, {22, 8, 2}, {23, 10, 3}};
const AmmoWeapon* FindAmmoWeapon(RHXi32 kind)
{
    for (const AmmoWeapon& weapon : kAmmoWeapons)
        if (weapon.kind == kind)
            return &weapon;
    return nullptr;
}

bool LevelUnsuitable(RHXu16 level, const ItemTemplate& record)
{
    return level < record.ItemLevel || (record.MaxLevel != 0 && level > record.MaxLevel);
}
} // namespace

// ---- Checks ----

RHXi32 Player::CheckItemUse(const ShortcutObject* shortcut) const
{
    if (m_lifeState == kAlive && (m_operationFlags & OperationEquipWindow) != 0)
    {
        if ((GetRunningOperations() & ~static_cast<RHXu32>(OperationEquipWindow)) != 0)
            return kMsgBusy;
    }
    else
    {
        if (m_lifeState == kDead)
            return kMsgDead;
        if (GetRunningOperations() != 0)
            return kMsgBusy;
    }
    if ((m_objectStateFlags & kObjectStateActionLocked) != 0)
        return kMsgLocked;
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return kMsgDataWrong;
    const ItemTemplate& record = *item->Template;
    if (!WearsAnywhere(record.Kind) && (m_areaFlags & kAreaPeace) == 0)
        return kMsgCannotEquipHere;
    if (!item->IsEquipment() && !item->IsAmmo())
        return kMsgCannotEquip;
    if (LevelUnsuitable(m_level, record))
        return kMsgUnsuitableLevel;
    if (item->IsAmmo())
        return kMsgAllowed;
    if (record.Kind != 3 && item->CurrentDurability < 1)
        return kMsgCannotEquip;

    const RHXu32 typeCode = item->GetTypeCode();
    if (typeCode == CItem::kMechBodyType)
    {
        if (!IsOperatingEquipWnd())
            return kMsgMechBody;
    }
    else
    {
        const CItem* body = PositionItem(*this, kBodyPosition);
        if (!body)
            return kMsgDataWrong;
        const RHXu32 weaponClass = body->Template->WeaponClass;
        if (weaponClass >= 8 || ((record.AllowedWeaponClasses >> weaponClass) & 1u) == 0)
            return kMsgCannotEquip;
    }
    if (record.RequiredSpirit > m_spirit || record.RequiredPhysical > m_physical ||
        record.RequiredOperation > m_operation)
        return kMsgInvalid;
    const RHXi32 partner = PartnerPosition(record.RequiredPartnerKind * 10u + record.RequiredPartnerSubKind);
    if (partner >= 0)
    {
        const CItem* partnerItem = PositionItem(*this, partner);
        if (!partnerItem)
            return kMsgDataWrong;
        if (partnerItem->StrengthenLevel < static_cast<RHXi64>(record.RequiredPartnerLevel))
            return kMsgCannotEquip;
    }

    bool occupied = false;
    switch (typeCode)
    {
    case 21:
    {
        const CItem* off = PositionItem(*this, kOffWeaponPosition, &occupied);
        if (!occupied)
            return kMsgAllowed;
        if (!off)
            return kMsgDataWrong;
        return off->GetTypeCode() == 24 ? kMsgCannotEquip : kMsgAllowed;
    }
    case 22: return GetEquipmentSlot(kOffWeaponPosition) ? kMsgCannotEquip : kMsgAllowed;
    case 23:
    case 27:
    {
        const CItem* main = PositionItem(*this, kMainWeaponPosition, &occupied);
        if (!occupied)
            return typeCode == 27 ? kMsgCannotEquip : kMsgAllowed;
        if (!main)
            return kMsgAllowed;
        return main->GetTypeCode() == 22 ? kMsgCannotEquip : kMsgAllowed;
    }
    case 24: return GetEquipmentSlot(kMainWeaponPosition) ? kMsgCannotEquip : kMsgAllowed;
    default: return kMsgAllowed;
    }
}

RHXi32 Player::CheckItemUsable(const ShortcutObject* shortcut, CGameObject*& target)
{
    if (m_lifeState == kDead)
        return kMsgBanned;
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return kMsgDataWrong;
    if ((m_objectStateFlags & kObjectStateActionLocked) != 0)
        return kMsgBanned;
    if (m_itemUseBlock != 0)
        return kMsgNotYet;
    const ItemTemplate& record = *item->Template;
    if ((record.UseFlags & kUseFlagUsable) == 0)
        return kMsgCannotUse;
    if (LevelUnsuitable(m_level, record))
        return kMsgUseLevel;
    if (m_inBattleByte != 0 && record.NotInBattle)
        return kMsgNotInBattle;
    if (GetRunningOperations() != 0)
        return kMsgBusy;

    const RHXu32 flags = record.UseTargetFlags;
    if (flags == 0)
        target = this;
    else
    {
        if (!target)
            return kMsgNoTarget;
        bool accepted = false;
        if ((target->GetTypeMask() & TypeMasks::PlayerObject) != 0)
        {
            const auto* other = dynamic_cast<const Player*>(target);
            const bool isUser = target == this;
            accepted = (flags & 0x1) != 0 || !isUser ||
                       ((flags & 0x2) != 0 && (m_stateFlags & kStateSelfTarget) != 0) ||
                       ((flags & 0x4) != 0 && other && IsTeammate(other->m_playerId));
        }
        if (!accepted && (target->GetTypeMask() & TypeMasks::MonsterObject) != 0)
            accepted = true;
        if (!accepted)
            return kMsgBadTarget;
    }
    if (IsItemCoolingDown(static_cast<RHXi32>(record.CooldownGroup)))
        return kMsgCoolingDown;
    if (std::strcmp(record.Code, kUnusableItem) == 0)
        return kMsgCannotUse;
    return kMsgAllowed;
}

RHXi32 Player::CheckUnequip(const ShortcutObject* shortcut) const
{
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return kMsgDataWrong;
    if (!WearsAnywhere(item->Template->Kind) && (m_areaFlags & kAreaPeace) == 0)
        return kMsgCannotUnequip;
    RHXi32 weapon = -1;
    switch (item->GetTypeCode())
    {
    case 21:
    case 22: weapon = 0; break;
    case 23:
    case 24:
    case 27: weapon = 1; break;
    case 25: weapon = 2; break;
    case 26: weapon = 3; break;
    default: return kMsgAllowed;
    }
    if (m_weaponCoolDown[weapon] > 0 || m_weaponBusy[weapon] != 0)
        return kMsgWeaponCoolingDown;
    return kMsgAllowed;
}

RHXi32 Player::GetEquipPositionForItem(const ShortcutObject* shortcut)
{
    const CItem* item = ItemOf(shortcut);
    return item ? PositionOfType(item->GetTypeCode()) : 0;
}

RHXi32 Player::GetTypeExtraValue(const ShortcutObject* shortcut)
{
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return 0;
    switch (item->GetTypeCode())
    {
    case 52: return item->Template->TypeValue;
    case 53: return item->Template->TypeValue + 5;
    default: return 0;
    }
}

// ---- Ammunition ----

RHXi32 Player::AmmoFitsWeapon(RHXi32 ammoKind, const ShortcutObject* shortcut) const
{
    const CItem* ammo = ItemOf(shortcut);
    const AmmoWeapon* weapon = FindAmmoWeapon(ammoKind);
    if (!ammo || !weapon)
        return kAmmoDoesNotFit;
    if (ammoKind == 22 && !IsEquipmentSlotEnabled(weapon->position))
        return kAmmoDoesNotFit;
    bool occupied = false;
    const CItem* held = PositionItem(*this, weapon->position, &occupied);
    if (!occupied)
        return kAmmoDoesNotFit;
    if (!held)
        return kMsgDataWrong;
    if (held->Template->AmmoClass != ammo->Template->AmmoClass)
        return kAmmoDoesNotFit;
    return IsEquipmentSlotEnabled(weapon->position) ? kAmmoFitsEnabled : kAmmoFitsDisabled;
}

bool Player::UseAmmoSlotItem(RHXi32 ammoKind, const char* code, bool testOnly)
{
    const AmmoWeapon* weapon = FindAmmoWeapon(ammoKind);
    if (!weapon || !code)
        return false;
    for (RHXi32 i = kAmmoSlotFirst; i < kInventorySlots; ++i)
    {
        const ItemShortcut* slot = GetInventorySlot(i);
        const CItem* item = ItemOf(slot);
        if (!item || AmmoFitsWeapon(ammoKind, slot) != kAmmoFitsEnabled || item->CurrentAmount <= 0 ||
            std::strcmp(item->Template->Code, code) != 0)
            continue;
        if (testOnly)
            return true;
        SetAmmoCount(weapon->counter, item->CurrentAmount);
        ClearInventorySlot(i);
        return true;
    }
    return false;
}

// ---- Repair ----

namespace
{
bool IsRepairedPosition(RHXi32 position)
{
    for (RHXi32 skipped : kNeverRepaired)
        if (position == skipped)
            return false;
    return true;
}
} // namespace

bool Player::NeedsRepair() const
{
    for (RHXi32 position = 0; position < kEquipmentPositions; ++position)
    {
        if (!IsRepairedPosition(position))
            continue;
        const CItem* item = PositionItem(*this, position);
        if (item && (item->Template->UseFlags & kUseFlagWears) != 0 && item->CurrentDurability != item->MaxDurability)
            return true;
    }
    return false;
}

RHXi32 Player::GetRepairCost() const
{
    RHXi32 total = 0;
    bool counted = false;
    for (RHXi32 position = 0; position < kEquipmentPositions; ++position)
    {
        if (!IsRepairedPosition(position))
            continue;
        const CItem* item = PositionItem(*this, position);
        if (!item || (item->Template->UseFlags & kUseFlagWears) == 0)
            continue;
        RHXi64 current = item->CurrentDurability;
        if (current % 10 != 0)
            current = (current / 10) * 10 + 10;
        const RHXi64 maximum = item->MaxDurability;
        // An item without maximum durability has nothing to repair (and nothing to divide by);
        // one within the last ten points of its maximum costs nothing and is not counted.
        if (maximum <= 0 || current >= maximum)
            continue;
        counted = true;
        const double add = static_cast<double>(maximum - current) / static_cast<double>(maximum) *
                           static_cast<double>(item->Template->Price) * kRepairShare;
        const double sum = static_cast<double>(total) + add;
        total = sum >= 2147483647.0 ? 2147483647 : static_cast<RHXi32>(sum);
    }
    return counted && total == 0 ? 1 : total;
}

// ---- Item addons ----

RHXu32 Player::GetItemEffectKey(const CItem& item)
{
    const ItemTemplate* record = item.Template;
    if (!record)
        return 0;
    return record->Kind * 100000000u + record->SubKind * 10000000u + record->Number * 10000u +
           record->EffectGrade * 100u + static_cast<RHXu32>(item.StrengthenLevel);
}

bool Player::ApplyItemEffect(const ShortcutObject* shortcut)
{
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return false;
    const ItemTemplate& record = *item->Template;
    if (record.HasEffect != 1)
        return true;
    const RHXu32 typeCode = item->GetTypeCode();
    if (typeCode == CItem::kMechBodyType)
    {
        const RHXi32 effect = item->GetEnhanceEffectId();
        if (m_weaponEnhanceEffect > 0)
            DetachAddon(static_cast<RHXu32>(m_weaponEnhanceEffect));
        m_weaponEnhanceEffect = effect;
        if (effect >= 1)
            AttachAddon(static_cast<RHXu32>(effect), 0, 0.0f, 0.0f, false, true);
        return true;
    }
    const RHXi32 slotIndex = CItem::EffectSlotOfType(typeCode) - 1;
    if (slotIndex < 0)
        return true;
    const RHXu32 key = GetItemEffectKey(*item);
    GameObjectAddonData data;
    data.id = key;
    data.grade = record.EffectGrade;
    data.modelPath = record.ModelPath[0];
    CObjectAddonRepository& addons = CObjectAddonRepository::Instance();
    addons.Register(data); // a key registered before keeps its record
    GameObjectAddon addon{addons.Find(key)};
    if (!m_modelAddons.Add(addon))
        return false;
    ItemEffectSlot& slot = m_itemEffects[slotIndex];
    slot.key = static_cast<RHXi32>(key);
    if (slot.effectId > 0)
        DetachAddon(static_cast<RHXu32>(slot.effectId));
    slot.effectId = item->GetWeaponEnhanceEffectId();
    if (slot.effectId > 0)
        AttachAddon(static_cast<RHXu32>(slot.effectId), slotIndex + 1, 0.0f, 0.0f, false, false);
    return true;
}

bool Player::RemoveItemEffect(const ShortcutObject* shortcut)
{
    const CItem* item = ItemOf(shortcut);
    if (!item)
        return false;
    if (item->Template->HasEffect != 1)
        return true;
    RemoveEffectKey(GetItemEffectKey(*item));
    return true;
}

void Player::RemoveEffectKey(RHXu32 key)
{
    for (ItemEffectSlot& slot : m_itemEffects)
    {
        if (static_cast<RHXu32>(slot.key) != key)
            continue;
        slot.key = 0;
        if (slot.effectId > 0)
            DetachAddon(static_cast<RHXu32>(slot.effectId));
        slot.effectId = 0;
        break;
    }
    m_modelAddons.RemoveInRange(key, key);
}

// ---- The equipment re-check of the ghost update ----

void Player::RecheckEquipment()
{
    for (RHXi32 position = 0; position < kEquipmentPositions; ++position)
    {
        const ItemShortcut* slot = GetEquipmentSlot(position);
        SetEquipmentSlotEnabled(position, slot && CheckItemUse(slot) == kMsgAllowed);
        const CItem* item = ItemOf(slot);
        const RHXu32 key = item && item->Template->HasEffect == 1 ? GetItemEffectKey(*item) : 0;
        EffectRecord& last = m_effectItems[position];
        if (last.item == slot && last.key == key)
            continue;
        // The item that was there may be gone already: its addons go by the key kept for it.
        if (last.key != 0)
            RemoveEffectKey(last.key);
        if (slot)
            ApplyItemEffect(slot);
        last = {slot, key};
    }
}
