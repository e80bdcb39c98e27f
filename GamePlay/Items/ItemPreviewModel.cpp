// The preview data of items: the model, link point and addons an item shows on a character model.
#include "GamePlay/Items/ItemPreviewModel.h"

#include <cstring>

#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemDataRecord.h"

namespace
{
// The repository stores every model path with this folder in front of the template's text, so an
// empty text leaves the folder alone.
constexpr char kModelFolder[] = "Data/Item/Weapon/";
constexpr RHXu8 kHasModel = 1;

std::string ModelShape(const char* path)
{
    if (!path || std::strcmp(path, kModelFolder) == 0)
        return {};
    return path;
}
} // namespace

bool FindItemPreviewModel(const ItemDataRecord& entry, ItemPreviewModel& out)
{
    const ItemTemplate* record = g_ItemRepository.FindById(entry.ItemId);
    if (!record || record->HasEffect != kHasModel)
        return false;
    CItem item;
    item.SetTemplate(record);
    item.StrengthenLevel = entry.StrengthenLevel;
    return FindItemPreviewModel(item, out);
}

bool FindItemPreviewModel(const CItem& item, ItemPreviewModel& out)
{
    const ItemTemplate* record = item.Template;
    if (!record)
        return false;
    ItemPreviewModel model;
    model.hasModel = record->HasEffect == kHasModel;
    model.shapePath = ModelShape(record->ModelPath[0]);
    model.linkPoint = item.GetEffectSlot();
    if (item.GetTypeCode() == CItem::kMechBodyType)
        model.weaponAddon = item.GetEnhanceEffectId();
    if (model.linkPoint >= 1 && model.linkPoint <= ItemPreviewModel::kEffectPositions)
        model.effectAddon[static_cast<std::size_t>(model.linkPoint - 1)] = item.GetWeaponEnhanceEffectId();
    out = std::move(model);
    return true;
}
