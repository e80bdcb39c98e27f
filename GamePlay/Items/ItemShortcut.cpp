// ItemShortcut: the item slot object, its wire layout and the ways items are built.
#include "GamePlay/Items/ItemShortcut.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "Network/PacketStream.h"

namespace
{
constexpr RHXi32 kStateBits = 4;
constexpr RHXi32 kStateValueBits = 8;
constexpr RHXi32 kCodeBits = 8;
constexpr std::size_t kCodeLength = 12;

// One shared buffer, as callers expect: the next call overwrites it.
char sIconPath[256];
} // namespace

ItemShortcut::ItemShortcut()
{
    ShortcutKind = kItemKind;
}

ItemShortcut::~ItemShortcut()
{
    delete Item;
}

void ItemShortcut::Reset()
{
    Item = nullptr;
    Count = 0;
}

void ItemShortcut::Unpack(CNetConn* /*connection*/, CPacketStream* stream)
{
    if (!stream)
        return;
    HasState = stream->ReadFlag();
    if (HasState)
    {
        State = static_cast<RHXi32>(stream->ReadInt(kStateBits));
        StateValue = static_cast<RHXi32>(stream->ReadInt(kStateValueBits));
    }
    const RHXu32 itemId = stream->ReadInt(32);
    if (!Item)
        Item = new CItem();
    // An id the repository lacks clears the template, so a reused slot never shows its old item.
    Item->SetTemplate(g_ItemRepository.FindById(itemId));
    Count = static_cast<RHXi32>(stream->ReadInt(16));
    Item->MaxDurability = static_cast<RHXi32>(stream->ReadInt(16));
    Item->CurrentDurability = static_cast<RHXi32>(stream->ReadInt(16));
    Item->StrengthenLevel = static_cast<RHXi32>(stream->ReadInt(16));
    Item->ExtraValue = static_cast<RHXi32>(stream->ReadInt(16));
    Item->BindState = static_cast<RHXi32>(stream->ReadInt(32));
    Item->TimeStamp = static_cast<RHXi32>(stream->ReadInt(32));
    Item->ExtraWord = static_cast<RHXi32>(stream->ReadInt(32));
    if (stream->ReadFlag())
    {
        Item->MaxAmount = static_cast<RHXi32>(stream->ReadInt(16));
        Item->CurrentAmount = static_cast<RHXi32>(stream->ReadInt(16));
    }
    const RHXi32 row = Item->GetTableRow();
    for (RHXi32 i = 0; i < CItem::kAttributeCount; ++i)
    {
        CItem::Attribute& entry = Item->Attributes[i];
        entry.Code = static_cast<RHXu8>(stream->ReadInt(kCodeBits));
        const bool flag = stream->ReadFlag();
        if (i < CItem::kExtensionEntries)
            entry.Param = flag ? 1 : 0;
        else if (entry.Code == CItem::kNoPlace || entry.Code == CItem::kNone || !g_ItemPropertyTables)
            entry.Param = 0;
        else
            entry.Param = static_cast<RHXu8>(g_ItemPropertyTables->GetInlayValue(row, entry.Code));
    }
}

const char* ItemShortcut::GetIconPath() const
{
    if (!Item || !Item->Template || !Item->Template->IconName || !*Item->Template->IconName)
        return nullptr;
    std::snprintf(sIconPath, sizeof sIconPath, "Data/Item/%s", Item->Template->IconName);
    return sIconPath;
}

CItem* ItemShortcut::SetItemById(RHXu32 itemId, RHXi32 count)
{
    return SetItemByCode(ItemIdToCode(itemId), count);
}

CItem* ItemShortcut::SetItemByCode(const char* code, RHXi32 count)
{
    if (!code || std::strlen(code) != kCodeLength)
        return nullptr;
    const ItemTemplate* record = g_ItemRepository.FindByCode(code);
    if (!record)
        return nullptr;
    CItem* item = new CItem();
    item->SetTemplate(record);
    if (item->IsEquipment())
    {
        item->CurrentDurability = static_cast<RHXi32>(record->MaxDurability);
        item->MaxDurability = static_cast<RHXi32>(record->MaxDurability);
    }
    else if (record->Kind == 8)
    {
        item->CurrentAmount = static_cast<RHXi32>(record->ChargeCapacity);
        item->MaxAmount = static_cast<RHXi32>(record->ChargeCapacity);
    }
    item->BindState = record->DefaultBindState;
    ReplaceItem(item);
    SetCount(count);
    return item;
}

void ItemShortcut::ReplaceItem(CItem* item)
{
    if (item == Item)
        return;
    delete Item;
    Item = item;
}

void ItemShortcut::SetCount(RHXi32 count)
{
    if (count != 0)
        Count = count;
}

ItemShortcut* ItemShortcut::Clone() const
{
    if (!Item || !Item->Template)
        return nullptr;
    auto copy = std::make_unique<ItemShortcut>();
    CItem* item = copy->SetItemByCode(Item->Template->Code, Count);
    if (!item)
        return nullptr;
    if (Item->IsEquipment())
    {
        item->CurrentDurability = Item->CurrentDurability;
        item->MaxDurability = Item->MaxDurability;
    }
    else if (Item->IsAmmo())
    {
        item->CurrentAmount = Item->CurrentAmount;
        item->MaxAmount = Item->MaxAmount;
    }
    else
        item->MaxDurability = Item->MaxDurability;
    item->StrengthenLevel = Item->StrengthenLevel;
    item->ExtraValue = Item->ExtraValue;
    item->BindState = Item->BindState;
    item->Attributes = Item->Attributes;
    return copy.release();
}

ItemShortcut* CreateItemShortcut(const ItemDataRecord& record)
{
    auto shortcut = std::make_unique<ItemShortcut>();
    CItem* item = shortcut->SetItemByCode(ItemIdToCode(record.ItemId), record.Count);
    if (!item)
        return nullptr;
    if (item->IsEquipment())
    {
        item->CurrentDurability = record.CurrentValue;
        item->MaxDurability = record.MaxValue;
    }
    else if (item->IsAmmo())
    {
        item->CurrentAmount = record.CurrentValue;
        item->MaxAmount = record.MaxValue;
    }
    else
        item->MaxDurability = record.MaxValue;
    item->StrengthenLevel = record.StrengthenLevel;
    item->ExtraValue = record.ExtraValue;
    item->BindState = record.BindState;
    item->TimeStamp = record.TimeStamp;
    item->ExtraWord = record.ExtraWord;
    for (RHXi32 i = 0; i < CItem::kAttributeCount; ++i)
    {
        item->Attributes[i].Code = record.Attributes[2 * i];
        item->Attributes[i].Param = record.Attributes[2 * i + 1];
    }
    return shortcut.release();
}

void DestroyItemShortcut(ItemShortcut* item)
{
    delete item;
}

OwnedItemShortcut OwnItemShortcut(ItemShortcut* item)
{
    return item ? OwnedItemShortcut(item, ItemShortcutDeleter{DestroyItemShortcut}) : OwnedItemShortcut();
}

OwnedItemShortcut MakeOwnedItemShortcut(const char* itemCode, RHXi32 count)
{
    auto shortcut = std::make_unique<ItemShortcut>();
    if (!shortcut->SetItemByCode(itemCode, count))
        return OwnedItemShortcut();
    return OwnItemShortcut(shortcut.release());
}
