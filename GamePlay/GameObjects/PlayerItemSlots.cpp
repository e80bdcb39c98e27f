// PlayerItemSlots: bounds and ownership of the player's item containers.
#include "GamePlay/GameObjects/PlayerItemSlots.h"

#include "Platform/ConsoleOutput.h"

namespace
{
constexpr const char* kEquipmentError = " SetEquipmentSlot error";

bool InRange(RHXi32 index, RHXu32 count)
{
    return index >= 0 && static_cast<RHXu32>(index) < count;
}
} // namespace

PlayerItemSlots::PlayerItemSlots()
{
    for (auto& holder : m_equipment)
        holder = std::make_unique<EquipmentSlot>();
}

PlayerItemSlots::~PlayerItemSlots() = default;

void PlayerItemSlots::Store(OwnedItemShortcut& slot, OwnedItemShortcut item)
{
    if (item && item.get() == slot.get())
    {
        // The same shortcut handed in again: one handle keeps it.
        static_cast<void>(item.release());
        return;
    }
    slot = std::move(item);
}

ItemShortcut* PlayerItemSlots::GetTableSlot(RHXu32 index) const
{
    if (index >= kTableSize)
        return nullptr;
    if (index >= kEquipmentFirst && index < kEquipmentFirst + kEquipmentCount)
        return m_equipment[index - kEquipmentFirst]->item.get();
    return m_table[index].get();
}

bool PlayerItemSlots::SetTableSlot(RHXu32 index, OwnedItemShortcut item)
{
    if (index >= kTableSize)
        return false;
    if (index >= kEquipmentFirst && index < kEquipmentFirst + kEquipmentCount)
        Store(m_equipment[index - kEquipmentFirst]->item, std::move(item));
    else
        Store(m_table[index], std::move(item));
    return true;
}

void PlayerItemSlots::ClearTableSlot(RHXu32 index)
{
    SetTableSlot(index, OwnedItemShortcut());
}

OwnedItemShortcut PlayerItemSlots::ReleaseTableSlot(RHXu32 index)
{
    if (index >= kTableSize)
        return OwnedItemShortcut();
    if (index >= kEquipmentFirst && index < kEquipmentFirst + kEquipmentCount)
        return std::move(m_equipment[index - kEquipmentFirst]->item);
    return std::move(m_table[index]);
}

ItemShortcut* PlayerItemSlots::GetEquipmentSlot(RHXi32 position) const
{
    return IsPosition(position) ? m_equipment[position]->item.get() : nullptr;
}

bool PlayerItemSlots::SetEquipmentItem(RHXi32 position, OwnedItemShortcut item)
{
    if (!IsPosition(position))
    {
        Con::error("%s", kEquipmentError);
        return false;
    }
    if (!item)
        return false;
    Store(m_equipment[position]->item, std::move(item));
    return true;
}

void PlayerItemSlots::ClearEquipmentItem(RHXi32 position)
{
    if (IsPosition(position))
        m_equipment[position]->item.reset();
}

bool PlayerItemSlots::IsEquipmentSlotEnabled(RHXi32 position) const
{
    return IsPosition(position) && m_equipment[position]->Enabled;
}

bool PlayerItemSlots::SetEquipmentSlotEnabled(RHXi32 position, bool enabled)
{
    if (!IsPosition(position))
    {
        Con::error("%s", kEquipmentError);
        return false;
    }
    m_equipment[position]->Enabled = enabled;
    return true;
}

EquipmentSlot* PlayerItemSlots::GetEquipmentHolder(RHXi32 position) const
{
    return IsPosition(position) ? m_equipment[position].get() : nullptr;
}

void PlayerItemSlots::DestroyEquipment()
{
    for (auto& holder : m_equipment)
        holder->item.reset();
}

ItemShortcut* PlayerItemSlots::GetOtherEquipmentSlot(RHXi32 position) const
{
    return IsPosition(position) ? m_otherEquipment[position].get() : nullptr;
}

bool PlayerItemSlots::SetOtherEquipmentSlot(RHXi32 position, OwnedItemShortcut item)
{
    if (!IsPosition(position))
    {
        Con::error("%s", kEquipmentError);
        return false;
    }
    if (!item)
        return false;
    Store(m_otherEquipment[position], std::move(item));
    return true;
}

void PlayerItemSlots::ClearOtherEquipment()
{
    for (auto& item : m_otherEquipment)
        item.reset();
}

ItemShortcut* PlayerItemSlots::GetItemEmbedSlot(RHXi32 slot) const
{
    return InRange(slot, kEmbedCount) ? m_table[kEmbedFirst + slot].get() : nullptr;
}

ItemShortcut* PlayerItemSlots::GetMissionItemSlot(RHXi32 slot) const
{
    return InRange(slot, kMissionItemCount) ? m_table[kMissionItemFirst + slot].get() : nullptr;
}

void PlayerItemSlots::SetMissionItemSlot(RHXi32 slot, OwnedItemShortcut item)
{
    if (item && InRange(slot, kMissionItemCount))
        Store(m_table[kMissionItemFirst + slot], std::move(item));
}

void PlayerItemSlots::ClearMissionItemSlots()
{
    for (RHXu32 i = 0; i < kMissionItemCount; ++i)
        m_table[kMissionItemFirst + i].reset();
}

ItemShortcut* PlayerItemSlots::GetTradeStorage(RHXi32 slot) const
{
    return InRange(slot, kTradeSlotCount) ? m_tradeSlots[slot].get() : nullptr;
}

bool PlayerItemSlots::SetTradeStorage(RHXi32 slot, OwnedItemShortcut item)
{
    if (!InRange(slot, kTradeSlotCount))
        return false;
    Store(m_tradeSlots[slot], std::move(item));
    return true;
}

void PlayerItemSlots::ClearTradeStorage(RHXi32 slot)
{
    if (InRange(slot, kTradeSlotCount))
        m_tradeSlots[slot].reset();
}

void PlayerItemSlots::ClearAll()
{
    for (auto& item : m_table)
        item.reset();
    DestroyEquipment();
    ClearOtherEquipment();
    for (auto& item : m_tradeSlots)
        item.reset();
    m_extensionBagItem.reset();
}
