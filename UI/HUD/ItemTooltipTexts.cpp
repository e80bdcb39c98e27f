#include "UI/HUD/ItemTooltipTexts.h"

#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/HUD/ItemTooltipSource.h"
#include "UI/HUD/TooltipSection.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UI/Text/UITextEdit.h"

bool BuildItemTooltipTexts(const CItem* item, const Player* viewer, TooltipSection& title,
                           TooltipSection& description, TooltipSection& additional, TooltipSection& expansion,
                           RHXi32 slotType, RHXi32 slotIndex)
{
    title.Clear();
    description.Clear();
    additional.Clear();
    expansion.Clear();
    ItemTooltipSource source;
    // Nothing for a dead player: the sections would describe what cannot be used now.
    if (!item || !viewer || viewer->GetLifeState() == 1 || !ItemTooltipSource::FromItem(*item, source))
        return false;
    const ItemTooltipViewer looker = ItemTooltipViewer::FromPlayer(*viewer);
    UIShortcutSlot::BuildTitleSection(source, title, slotType, slotIndex, 0);
    UIShortcutSlot::BuildDescriptionSection(source, looker, description, slotType, slotIndex, 0);
    UIShortcutSlot::BuildStatsSection(source, additional, slotType, slotIndex, 0);
    UIShortcutSlot::BuildExpansionSection(source, expansion, slotType, slotIndex, 0);
    return true;
}

bool BuildItemTooltipTexts(const CItem* item, TooltipSection& title, TooltipSection& description,
                           TooltipSection& additional, TooltipSection& expansion, RHXi32 flag, RHXi32 slotType,
                           RHXi32 slotIndex, RHXi32, RHXi32* outFlag)
{
    if (flag == 0 && outFlag)
        *outFlag = 1;
    return BuildItemTooltipTexts(item, UIShortcutSlot::CurrentPlayer(), title, description, additional, expansion,
                                 slotType, slotIndex);
}

namespace
{
bool TextsOf(const CItem* item, RHXi32 slotType, RHXi32 slotIndex, ItemTooltipTexts& texts)
{
    // Sections are large; one set serves every call (main thread only).
    static TooltipSection sections[4];
    RHXi32 out = 0;
    if (!BuildItemTooltipTexts(item, sections[0], sections[1], sections[2], sections[3], 0, slotType, slotIndex, 0,
                               &out))
        return false;
    texts.title = sections[0].Text();
    texts.description = sections[1].Text();
    texts.additional = sections[2].Text();
    texts.expansion = sections[3].Text();
    return true;
}

bool LinkedItemTexts(const UIMessageList::ItemRegion& region, ItemTooltipTexts& texts, RHXi32& kind, RHXi32& subKind)
{
    const ItemTemplate* record = g_ItemRepository.FindByCode(region.itemCode.c_str());
    if (!record)
        return false;
    CItem item;
    item.SetTemplate(record);
    // The link's values: the attribute entries it carries, durability, enhancement and time.
    for (RHXi32 i = 0; i < static_cast<RHXi32>(kItemLinkAttributeCount) && i < CItem::kAttributeCount; ++i)
        if (region.attributes[i] != 0)
            item.SetAttribute(i, static_cast<RHXu8>(region.attributes[i] - 1));
    item.CurrentDurability = region.current;
    item.MaxDurability = region.maximum;
    item.StrengthenLevel = region.level;
    item.TimeStamp = region.time;
    kind = static_cast<RHXi32>(record->Kind);
    subKind = static_cast<RHXi32>(record->SubKind);
    return TextsOf(&item, 0, 0, texts);
}

bool EquippedItemTexts(RHXi32 slotType, RHXi32 slotIndex, ItemTooltipTexts& texts)
{
    Player* player = UIShortcutSlot::CurrentPlayer();
    if (!player)
        return false;
    const auto* shortcut = dynamic_cast<const ItemShortcut*>(player->GetShortcutBySlotType(slotType, slotIndex, 0));
    return shortcut && shortcut->Item && TextsOf(shortcut->Item, slotType, slotIndex, texts);
}

// The item of a link typed into a chat edit: the template of its id with the link's attribute
// entries applied.
bool FindLinkedItem(RHXu32 id, const ItemLinkAttributes& attributes, TextEditItemInfo& info)
{
    ItemShortcut shortcut;
    CItem* item = shortcut.SetItemById(id, 1);
    if (!item)
        return false;
    for (RHXi32 i = 0; i < static_cast<RHXi32>(kItemLinkAttributeCount) && i < CItem::kAttributeCount; ++i)
        if ((attributes.mask >> i) & 1)
            item->SetAttribute(i, static_cast<RHXu8>(attributes.values[i]));
    info.hasTemplate = true;
    info.name = item->GetName();
    info.kind = static_cast<RHXi32>(item->GetKind());
    // The items keep one grade for every kind.
    info.gradeValue = item->GetGradeValue();
    info.grade = info.gradeValue;
    info.code = item->GetCode();
    return true;
}
} // namespace

void InstallItemTooltipHooks()
{
    TextEditHooks.findItem = FindLinkedItem;
    MessageListHooks.linkedItemTexts = LinkedItemTexts;
    MessageListHooks.equippedItemTexts = EquippedItemTexts;
}

void RemoveItemTooltipHooks()
{
    TextEditHooks.findItem = nullptr;
    MessageListHooks.linkedItemTexts = nullptr;
    MessageListHooks.equippedItemTexts = nullptr;
}
