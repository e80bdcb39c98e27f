// ItemTooltipSource: what the item tooltip sections read of an item, its template and the player
// who looks at it, gathered once per tooltip. FromItem fills it from a CItem; values the item
// templates do not carry stay at their "nothing to show" defaults (0, empty), so their lines are
// left out.
#pragma once

#include <array>

#include "Common/Types.h"
#include "UI/HUD/ItemAttributeNames.h"

class CItem;
class Player;

struct ItemTooltipSource
{
    // The template's texts ("" when it has none).
    const char* name = "";
    const char* code = "";
    const char* description = "";
    RHXi32 kind = 0;
    // 0, 1 and 2 carry no gem lines and no expansion table.
    RHXi32 recordType = 3;
    // Kinds 1, 2 and 4 colour their names by the grade value, the others by the quality.
    RHXi32 gradeValue = 0;
    RHXi32 quality = 0;
    RHXi32 enhanceLevel = 0;
    // The five gem sockets (attribute code, filled flag).
    struct Socket
    {
        RHXu8 code = 0;
        bool filled = false;
    };
    std::array<Socket, 5> sockets = {};
    // The ten expansion places, two columns of five (left i, right 5 + i): 254 no place, 255 empty.
    std::array<RHXu8, 10> expansion = {254, 254, 254, 254, 254, 254, 254, 254, 254, 254};
    // The row of the item property tables, and the tables' values there: the gem value of each
    // socket's code and the expansion value of each place's code (0 without tables).
    RHXi32 tableRow = 0;
    std::array<RHXi32, 5> socketValue = {};
    std::array<RHXi32, 10> expansionValue = {};
    // Values by attribute code: the template's base and the item's total.
    std::array<RHXi32, ItemAttributeNames::kCodeCount> base = {};
    std::array<RHXi32, ItemAttributeNames::kCodeCount> total = {};
    RHXi32 minAttack = 0;
    RHXi32 maxAttack = 0;
    bool noMinimum = false;
    RHXi32 heatLoad = 0;
    RHXi32 heatProductivity = 0;
    // Binding: the byte (0xFF bound to the account) and the state (0 unbound, 1 bound, 2 bound
    // when equipped).
    RHXu8 bindingByte = 0;
    RHXi32 bindState = 0;
    RHXi32 durability = 0;
    RHXi32 maxDurability = 0;
    RHXi32 templateMaxDurability = 0;
    RHXi32 enhanceRate = 0; // per cent
    RHXi32 amount = 0;
    RHXi64 paintingExpiry = 0; // seconds since 1970
    RHXi64 limitStart = 0;     // seconds since 1970
    RHXi32 timeLimit = 0;      // minutes, 0 none
    RHXi32 sellPrice = 0;      // 0: cannot be sold
    RHXi32 minLevel = 0;
    RHXi32 maxLevel = 0;
    RHXi32 mechType = 0; // 1 assault, 2 commander, 4 raider
    RHXi32 mechBody = 0; // 0 assault, 1 commander, 2 raider
    RHXi32 attackType = -1; // 0 bullet, 2 laser, 3 electromagnetic
    RHXi32 ammoKind = 0;
    RHXi32 demandPower = 0, demandMentality = 0, demandStamina = 0, demandHandling = 0, demandHonour = 0;
    RHXi32 addOnMoveSpeed = 0, addOnPower = 0, addOnResistance = 0;
    RHXi32 skill1 = 0, skill2 = 0;
    RHXi32 coolTime = 0; // ms

    // The class and sub-class read from the code ("ITEM%d_%d_", upper case); false when the code
    // does not read so.
    bool ClassOf(RHXi32& itemClass, RHXi32& subClass) const;
    RHXi32 Base(RHXi32 code) const { return code >= 0 && code < ItemAttributeNames::kCodeCount ? base[code] : 0; }
    RHXi32 Total(RHXi32 code) const { return code >= 0 && code < ItemAttributeNames::kCodeCount ? total[code] : 0; }

    // From an item with a template; false (source untouched) without one.
    static bool FromItem(const CItem& item, ItemTooltipSource& source);
};

// What the sections read of the player who looks.
struct ItemTooltipViewer
{
    RHXi32 level = 0;
    RHXi32 mentality = 0, stamina = 0, handling = 0, honour = 0;
    // The mech-body type of the item worn at equipment position 13; -1 when none is worn.
    RHXi32 wornMechBody = -1;

    static ItemTooltipViewer FromPlayer(const Player& player);
};
