// The player's skill-use check: resources, weapons, ammunition and states, with the refusal shown
// in the middle of the screen when the caller asks for it.
#include <cstdint>

#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/PercentValue.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"

namespace
{
constexpr RHXi32 kMiddleRed = 2;
constexpr RHXi32 kGlideId = 1;
constexpr RHXu32 kHostileTargetBit = 0x4;
constexpr const char* kNotEnoughAmmo = "You don't have enough ammo.";

// One row of the weapon-slot rules: the forced cool-down's script function and message, the
// weapon position (-1 for none) and its message, the ammunition position and the loaded counter
// that a reload from it fills (UseAmmoSlotItem).
struct WeaponRow
{
    const char* coolDownFunction;
    const char* coolDownText;
    RHXi32 weaponPosition;
    const char* unavailableText;
    RHXi32 ammoPosition;
    RHXi32 counter;
};
constexpr WeaponRow kWeaponRows[Player::kAmmoKindCount] = {
    {"CD_Ani_star_Arm", "Main-hand weapon is cooling forcibly now, unserviceable.", 9,
     "Main-hand Weapon is not available.  Can not attack.", 19, 1},
    {"CD_Ani_star_Shield", "Off-hand weapon is cooling forcibly now, unserviceable.", 10,
     "Off-hand weapon is not available.  Can not attack.", 23, 3},
    {"CD_Ani_star_Cannon", "Shoulder weapon is cooling forcibly now, unserviceable.", 7,
     "Shoulder weapon  is not available.  Can not attack.", 18, 0},
    {"CD_Ani_star_Back", "Back weapon is cooling forcibly now, unserviceable.", -1, nullptr, 22, 2},
};
constexpr const char* kCoolDownSound = "GUI_0026";
// The equipment positions of the weapons that weapon-firing skills need, for tabs 3 to 10.
constexpr RHXi32 kFiringTabFirst = 3;
constexpr RHXi32 kFiringTabPositions[] = {25, 20, 24, 21, 17, 14, 15, 16};

bool Refuse(bool show, const char* text)
{
    if (show && text)
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(text, kMiddleRed, 0);
    return false;
}

RHXi32 Cost(RHXu8 isPercent, RHXi16 amount, RHXi32 maximum)
{
    PercentValue value;
    value.IsPercent = isPercent;
    value.Value = static_cast<RHXu16>(amount);
    return value.Apply(maximum);
}
} // namespace

bool Player::CanUseSkill(PSpellData spell, bool show)
{
    if (!spell)
        return false;
    if ((m_areaFlags & kAreaPeace) != 0 && (spell->TargetFlags & kHostileTargetBit) != 0)
        return false;
    if ((GetStatusList().m_flags & kStatusNoSkills) != 0)
        return false;
    const RHXi64 hpCost = Cost(spell->HpCostPercent, spell->HpCost, GetMaxHP());
    if (hpCost + 1 > GetCurHP())
        return Refuse(show, "You don't have enough HP.");
    if (Cost(spell->MpCostPercent, spell->MpCost, GetMaxSP()) > GetCurSP())
        return Refuse(show, spell->Id == kGlideId ? "Not enough MP,can't glide!"
                                                  : "Not enough MP, so it can not be used.");

    const RHXi32 skillClass = spell->Id / 10000;
    if (skillClass == 3)
    {
        for (RHXi32 i = 0; i < static_cast<RHXi32>(std::size(kFiringTabPositions)); ++i)
        {
            const auto* shortcut = dynamic_cast<const SkillShortcut*>(GetTabSecondaryShortcut(kFiringTabFirst + i, 0));
            if (!shortcut || !shortcut->Spell)
                continue;
            if (shortcut->Spell->Id != spell->Id && (spell->Id / 10) % 10 != 2)
                continue;
            const RHXi32 position = kFiringTabPositions[i];
            if (!GetEquipmentSlot(position) || !IsEquipmentSlotEnabled(position))
                return Refuse(show, "You need suitable weapon-firing skill.");
        }
    }
    else if (skillClass >= 2 && skillClass != 4 && spell->WeaponSlot >= 0 && spell->WeaponSlot < kAmmoKindCount)
    {
        const RHXi32 slot = spell->WeaponSlot;
        const WeaponRow& row = kWeaponRows[slot];
        if (spell->Id != kGlideId && m_weaponBusy[slot] != 0)
        {
            // The animation of the forced cool-down runs also when the slot is only drawn.
            const char* argv[] = {row.coolDownFunction};
            Con::executeGlobal(1, argv);
            if (slot == 0 && show)
                UIControlHooks::PlayInterfaceSound(kCoolDownSound, 1);
            return Refuse(show, row.coolDownText);
        }
        if (row.weaponPosition >= 0)
        {
            const ItemShortcut* weapon = GetEquipmentSlot(row.weaponPosition);
            if (weapon && weapon->Item && weapon->Item->CurrentDurability <= 0)
                return Refuse(show, row.unavailableText);
        }
        const ItemShortcut* ammo = GetEquipmentSlot(row.ammoPosition);
        if (!ammo)
            return Refuse(show, kNotEnoughAmmo);
        if (!ammo->Item || !ammo->Item->Template)
            return false;
        // Drawing a slot only asks whether a reload could happen: ammunition is taken only when
        // the player triggers the skill.
        const bool testOnly = !show;
        const char* code = ammo->Item->Template->Code;
        if (GetAmmoCount(row.counter) == 0 && !UseAmmoSlotItem(row.ammoPosition, code, testOnly))
            return Refuse(show, kNotEnoughAmmo);
        if (static_cast<RHXu32>(static_cast<RHXi32>(spell->AmmoCost)) > static_cast<RHXu32>(GetAmmoCount(row.counter)) &&
            !UseAmmoSlotItem(row.ammoPosition, code, testOnly))
            return Refuse(show, kNotEnoughAmmo);
    }

    const RHXu32 states = GetStatusList().m_flags & kUsableStatesMask;
    if (spell->UsableStates != 0 && states != 0 && (spell->UsableStates & states) != states)
        return Refuse(show, "You can not use skill in current state.");
    return true;
}

bool Player::CheckWeaponReady()
{
    constexpr RHXu32 kNoWeaponStateBit = 0x4;
    if ((m_stateWord & kNoWeaponStateBit) != 0)
        return false;
    const WeaponRow& row = kWeaponRows[0];
    const ItemShortcut* weapon = GetEquipmentSlot(row.weaponPosition);
    if (!weapon || !weapon->Item || !IsEquipmentSlotEnabled(row.weaponPosition))
        return Refuse(true, row.unavailableText);
    if (GetAmmoCount(row.counter) > 0)
        return true;
    const ItemShortcut* ammo = GetEquipmentSlot(row.ammoPosition);
    if (!ammo || !ammo->Item || !ammo->Item->Template ||
        !UseAmmoSlotItem(row.ammoPosition, ammo->Item->Template->Code, true))
        return Refuse(true, kNotEnoughAmmo);
    return true;
}
