// PlayerItemSlots: the local player's item containers: the slot table, the equipment holders, the
// inspected equipment, the trade slots, the ammunition count and the extension bag item (the bag
// flags are one of the player's flag words).
#pragma once

#include <array>
#include <memory>

#include "Common/Types.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"

// One equipment position: the worn item (owned) and whether it counts as usable (written for every
// position by the player's ghost update).
struct EquipmentSlot
{
    OwnedItemShortcut item;
    bool Enabled = false;
};

// Storage only: every slot holds an owned shortcut or nothing (all empty after construction).
// Setters free what the slot held and take the new shortcut over; clearers free and empty it. A
// setter handed the shortcut its slot already holds keeps it and frees nothing (the second handle
// lets go of it).
// Out-of-range indexes: getters give null, setters refuse (console error where a message is
// named) and free nothing, clearers ignore them. The items' rules that work on these slots live
// with the items. Main thread only.
class PlayerItemSlots
{
  public:
    // The slot table: 541 entries, by container.
    static constexpr RHXu32 kTableSize = 541;
    static constexpr RHXu32 kInventoryFirst = 0, kInventoryCount = 120; // 0-99 bag, 100-119 ammunition
    static constexpr RHXu32 kBagSlotCount = 100;
    static constexpr RHXu32 kAmmoFirst = 100;
    static constexpr RHXu32 kEmbedFirst = 120, kEmbedCount = 5;
    static constexpr RHXu32 kBankFirst = 125, kBankCount = 150;
    // Entries 275-300 are the equipment positions: their holders are the EquipmentSlot records.
    static constexpr RHXu32 kEquipmentFirst = 275, kEquipmentCount = 26;
    // The shortcut bar's entries: the bar itself is kept by the player, since it also lends skill
    // shortcuts, which are no item shortcuts (Player::GetShortcutPanelSlot).
    static constexpr RHXu32 kShortcutPanelFirst = 301, kShortcutPanelCount = 24;
    static constexpr RHXu32 kMailSlot = 325;
    static constexpr RHXu32 kFactionBankFirst = 326, kFactionBankCount = 200;
    static constexpr RHXu32 kComposeFirst = 526, kComposeCount = 3;
    static constexpr RHXu32 kSplitFirst = 529, kSplitCount = 3;
    static constexpr RHXu32 kPurityFirst = 532, kPurityCount = 3;
    static constexpr RHXu32 kPendingItemSlot = 535;
    static constexpr RHXu32 kMissionItemFirst = 536, kMissionItemCount = 5;
    static constexpr RHXu32 kTradeSlotCount = 16;
    // AmmoSlotCount values above this count as this.
    static constexpr RHXu8 kMaxAmmoSlots = 20;

    PlayerItemSlots();
    ~PlayerItemSlots();
    PlayerItemSlots(const PlayerItemSlots&) = delete;
    PlayerItemSlots& operator=(const PlayerItemSlots&) = delete;

    // ---- The slot table by table index (0-540; the equipment entries 275-300 go to the holders) ----
    ItemShortcut* GetTableSlot(RHXu32 index) const;
    bool SetTableSlot(RHXu32 index, OwnedItemShortcut item);
    void ClearTableSlot(RHXu32 index);
    // Takes the shortcut out without freeing it (null when empty or out of range).
    OwnedItemShortcut ReleaseTableSlot(RHXu32 index);

    // ---- Equipment positions 0-25 ----
    ItemShortcut* GetEquipmentSlot(RHXi32 position) const;
    // Refuses (" SetEquipmentSlot error", false) a position outside 0-25; false for an empty handle,
    // the position then unchanged.
    bool SetEquipmentItem(RHXi32 position, OwnedItemShortcut item);
    void ClearEquipmentItem(RHXi32 position);
    bool IsEquipmentSlotEnabled(RHXi32 position) const;
    // " SetEquipmentSlot error" and false outside 0-25.
    bool SetEquipmentSlotEnabled(RHXi32 position, bool enabled);
    // The holder of a position (null outside 0-25); the holders live as long as the storage.
    EquipmentSlot* GetEquipmentHolder(RHXi32 position) const;
    // Frees the 26 worn items (the holders stay).
    void DestroyEquipment();

    // ---- Another player's equipment being inspected, 0-25 ----
    ItemShortcut* GetOtherEquipmentSlot(RHXi32 position) const;
    bool SetOtherEquipmentSlot(RHXi32 position, OwnedItemShortcut item);
    void ClearOtherEquipment();

    // ---- Embed work slots 0-4 ----
    ItemShortcut* GetItemEmbedSlot(RHXi32 slot) const;

    // ---- Mission item slots 0-4 ----
    ItemShortcut* GetMissionItemSlot(RHXi32 slot) const;
    // Replaces (and frees) the previous item; a null item and other indexes are ignored (the new
    // item is freed).
    void SetMissionItemSlot(RHXi32 slot, OwnedItemShortcut item);
    void ClearMissionItemSlots();

    // ---- Own trade slots 0-15 ----
    ItemShortcut* GetTradeStorage(RHXi32 slot) const;
    bool SetTradeStorage(RHXi32 slot, OwnedItemShortcut item);
    void ClearTradeStorage(RHXi32 slot);

    // ---- The rest of the model ----
    // Usable ammunition slots, at most 20 however much was stored.
    RHXu8 GetAmmoSlotCount() const { return m_ammoSlotCount > kMaxAmmoSlots ? kMaxAmmoSlots : m_ammoSlotCount; }
    void SetAmmoSlotCount(RHXu8 count) { m_ammoSlotCount = count; }
    // The ammunition slot value as stored (the server sends 0-31).
    RHXu8 GetRawAmmoSlotValue() const { return m_ammoSlotCount; }
    ItemShortcut* GetExtensionBagItem() const { return m_extensionBagItem.get(); }
    void SetExtensionBagItem(OwnedItemShortcut item) { Store(m_extensionBagItem, std::move(item)); }

    // Frees every item of every container.
    void ClearAll();

    // Puts item into slot: frees what slot held, unless item is that very shortcut.
    static void Store(OwnedItemShortcut& slot, OwnedItemShortcut item);

  private:
    static bool IsPosition(RHXi32 position) { return position >= 0 && position < static_cast<RHXi32>(kEquipmentCount); }

    std::array<OwnedItemShortcut, kTableSize> m_table;
    RHXu8 m_ammoSlotCount = 0;
    OwnedItemShortcut m_extensionBagItem;
    std::array<OwnedItemShortcut, kEquipmentCount> m_otherEquipment;
    std::array<OwnedItemShortcut, kTradeSlotCount> m_tradeSlots;
    std::array<std::unique_ptr<EquipmentSlot>, kEquipmentCount> m_equipment;
};
