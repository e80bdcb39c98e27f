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
    // The model hangs at "Link%02dPoint" with this number.
    RHXi32 linkPoint = 0;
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

// The preview data of an item held in a character record's equipment entry (the entry's byte 21
// chooses the addons), and of a live item. Not available yet: the item templates do not carry the
// model flag, the link-point number or the addon numbers, so both answer false and leave out
// untouched; a character then shows no equipment models.
bool FindItemPreviewModel(const ItemDataRecord& entry, ItemPreviewModel& out);
bool FindItemPreviewModel(const CItem& item, ItemPreviewModel& out);
