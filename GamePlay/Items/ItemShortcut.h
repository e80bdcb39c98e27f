// ItemShortcut: the slot object that owns one item instance and its count; DropItemShortcut, the
// loot entry; and the ways items are made from an id, a code or a packed record.
#pragma once

#include <memory>

#include "Common/Types.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemDataRecord.h"
#include "GamePlay/Items/ShortcutObject.h"

class ItemShortcut : public ShortcutObject
{
  public:
    static constexpr RHXi32 kItemKind = 2;

    // No item, Count 0, HasState set, State and StateValue 0.
    ItemShortcut();
    ~ItemShortcut() override;

    // Forgets the item without deleting it and sets Count to 0.
    void Reset() override;
    // Reads an item in the wire layout: the state (when flagged), id, count, durabilities,
    // levels, stamps, the amounts (when flagged) and 25 entries of 8-bit code and a flag bit. An
    // existing item is updated in place; an id the repository lacks leaves the item without
    // template.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // "Data/Item/" + IconName in one buffer that the next call overwrites; null without an item,
    // a template or an icon name.
    const char* GetIconPath() const override;

    // A fresh item of that template (durability or charges full, bind state of the template):
    // replaces the owned item and sets Count unless count is 0. Null, with the shortcut
    // unchanged, when the repository lacks the code or the code is not exactly 12 characters.
    CItem* SetItemById(RHXu32 itemId, RHXi32 count);
    CItem* SetItemByCode(const char* code, RHXi32 count);
    // Deletes the owned item and takes item.
    void ReplaceItem(CItem* item);
    // Sets Count unless count is 0.
    void SetCount(RHXi32 count);
    // A copy of the item's state with a new time stamp and ExtraWord 0; null without an item or
    // template. The caller owns it.
    ItemShortcut* Clone() const;

    CItem* GetItem() const { return Item; }

    CItem* Item = nullptr; // owned
    RHXi32 Count = 0;
};

// An item of a loot object, with the server's id of its entry.
class DropItemShortcut : public ItemShortcut
{
  public:
    RHXi32 DropId = 0;
};

// A shortcut built from a packed record: the template of its id and its count, then durability or
// charges, levels, stamps and the 50 attribute bytes as they are. Null for an id without template.
// The caller owns the result.
ItemShortcut* CreateItemShortcut(const ItemDataRecord& record);

// Deletes a shortcut handed over as an owned handle.
void DestroyItemShortcut(ItemShortcut* item);
// Hands a shortcut over as an owned handle (null gives an empty one).
OwnedItemShortcut OwnItemShortcut(ItemShortcut* item);
// The maker of the game objects' containers: a shortcut of that code and count, or empty when the
// code names no template. Registered with ItemShortcutHooks::SetMaker at start-up.
OwnedItemShortcut MakeOwnedItemShortcut(const char* itemCode, RHXi32 count);
