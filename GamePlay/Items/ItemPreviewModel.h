// ItemPreviewModel: what an item shows on a character model outside the world (the previews):
// whether it has a model, the model's shape and link point, and its weapon and effect addons.
#pragma once

#include <array>
#include <string>

#include "Common/Types.h"

class CItem;
struct ItemDataRecord;

struct ItemPreviewModel
{
    static constexpr RHXi32 kEffectPositions = 3;

    // The item data's model flag (1: the item has a model).
    bool hasModel = false;
    // The model hangs at "Link%02dPoint" with this number; 0: the item has no link point.
    RHXi32 linkPoint = 0;
    // The model's shape, "" for none.
    std::string shapePath;
    // Addon numbers of the object addon table, 0 for none: the weapon's, and the effect's of
    // positions 1, 2 and 3.
    RHXi32 weaponAddon = 0;
    std::array<RHXi32, kEffectPositions> effectAddon = {};

    // The effect addon of position 1-3; 0 for none or another position.
    RHXi32 EffectAddon(RHXi32 position) const
    {
        return position >= 1 && position <= kEffectPositions ? effectAddon[static_cast<std::size_t>(position - 1)] : 0;
    }
};

// The preview data of an item, read from its template the way the world dresses the item on a
// player: the model flag is HasEffect, the shape ModelPath1 (empty when the text names no file),
// the link point the item's effect slot (CItem::EffectSlotOfType, 0 for an item that has none).
// The mech body (type code 11) carries its enhancement effect as the weapon addon; an item with an
// effect slot carries its weapon enhancement effect as the effect addon of the position equal to
// that slot.
// The record's overload takes the template of the entry's ItemId and the entry's byte 21 as the
// enhancement level; it answers false, leaving out untouched, when no template has that id or
// the template has no model (the selection scene shows only items with a model). The live item's
// overload takes the item's template and its own level; it answers false only without a template
// (the information view shows any item with item data).
bool FindItemPreviewModel(const ItemDataRecord& entry, ItemPreviewModel& out);
bool FindItemPreviewModel(const CItem& item, ItemPreviewModel& out);
