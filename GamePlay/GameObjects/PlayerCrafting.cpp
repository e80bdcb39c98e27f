// Player: the crafting slots (compose, split, purity, embed, the pending item), the busy flags of
// the crafting windows, the right-click requests between the inventory and those windows, and
// the enhancement's material check.
#include <strings.h>

#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"

namespace
{
using Slots = PlayerItemSlots;

constexpr const char* kComposeError = "SetComposeSlot error";
constexpr const char* kSplitError = " SetSplitSlot error";
constexpr const char* kPurityError = " SetPuritySlot error";
constexpr const char* kEmbedError = " SetItemEmbedSlot error";
// The operations of the compose (37) and split (38) requests.
constexpr RHXi32 kComposePut = 6, kComposeTake = 5;
constexpr RHXi32 kSplitPut = 5, kSplitTake = 4;
// The embed request (43) tells its operation by the offset of the index.
constexpr RHXi32 kEmbedPutOffset = 1000, kEmbedTakeOffset = 10000;
// Items above this enhancement level cannot be enhanced further.
constexpr RHXi32 kMaxEnhanceLevel = 11;

bool InRange(RHXi32 index, RHXi32 count)
{
    return index >= 0 && index < count;
}

// One crafting container of the slot table: the first entry, its size and its error text.
struct CraftingSlots
{
    RHXu32 first;
    RHXi32 count;
    const char* error;
};
constexpr CraftingSlots kCompose{Slots::kComposeFirst, Player::kComposeSlots, kComposeError};
constexpr CraftingSlots kSplit{Slots::kSplitFirst, Player::kSplitSlots, kSplitError};
constexpr CraftingSlots kPurity{Slots::kPurityFirst, Player::kPuritySlots, kPurityError};
constexpr CraftingSlots kEmbed{Slots::kEmbedFirst, Player::kEmbedSlots, kEmbedError};

bool SetIn(PlayerItemSlots& slots, const CraftingSlots& kind, RHXi32 index, OwnedItemShortcut item)
{
    if (!InRange(index, kind.count))
    {
        Con::error("%s", kind.error);
        return false;
    }
    return slots.SetTableSlot(kind.first + static_cast<RHXu32>(index), std::move(item));
}

void ClearIn(PlayerItemSlots& slots, const CraftingSlots& kind, RHXi32 index)
{
    if (InRange(index, kind.count))
        slots.ClearTableSlot(kind.first + static_cast<RHXu32>(index));
}

// A slot holding an item with a repository record.
bool HoldsKnownItem(const ItemShortcut* slot)
{
    return slot && slot->Item && slot->Item->Template;
}

// The Counts of the inventory slots (any state) holding an item of that code, case ignored.
RHXi64 CountByCode(const Player& player, const char* code)
{
    RHXi64 total = 0;
    for (RHXi32 i = 0; i < Player::kInventorySlots; ++i)
    {
        const ItemShortcut* slot = player.GetInventorySlot(i);
        if (HoldsKnownItem(slot) && strcasecmp(slot->Item->Template->Code, code) == 0)
            total += slot->Count;
    }
    return total;
}

void SetFlag(RHXu32& flags, RHXu32 bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
}
} // namespace

// ---- Slots ----

bool Player::SetComposeSlot(RHXi32 index, OwnedItemShortcut item)
{
    return SetIn(m_itemSlots, kCompose, index, std::move(item));
}

void Player::ClearComposeSlot(RHXi32 index)
{
    ClearIn(m_itemSlots, kCompose, index);
}

bool Player::SetSplitSlot(RHXi32 index, OwnedItemShortcut item)
{
    return SetIn(m_itemSlots, kSplit, index, std::move(item));
}

void Player::ClearSplitSlot(RHXi32 index)
{
    ClearIn(m_itemSlots, kSplit, index);
}

void Player::ReleaseSplitSlot(RHXi32 index)
{
    // The slot's handle knows whether it owns its shortcut: a lent one is let go unfreed.
    ClearIn(m_itemSlots, kSplit, index);
}

bool Player::SetPuritySlot(RHXi32 index, OwnedItemShortcut item)
{
    return SetIn(m_itemSlots, kPurity, index, std::move(item));
}

void Player::ClearPuritySlot(RHXi32 index)
{
    ClearIn(m_itemSlots, kPurity, index);
}

bool Player::SetItemEmbedSlot(RHXi32 index, OwnedItemShortcut item)
{
    return SetIn(m_itemSlots, kEmbed, index, std::move(item));
}

void Player::ClearItemEmbedSlot(RHXi32 index)
{
    ClearIn(m_itemSlots, kEmbed, index);
}

void Player::SetPendingItemSlot(OwnedItemShortcut item)
{
    m_itemSlots.SetTableSlot(Slots::kPendingItemSlot, std::move(item));
}

// ---- Busy flags ----

void Player::SetPurityState(bool done)
{
    SetFlag(m_operationFlags, OperationPurity, !done);
}

void Player::SetExtendState(bool done)
{
    SetFlag(m_operationFlags, OperationExtension, !done);
}

void Player::SetEmbedState(bool on)
{
    SetFlag(m_operationFlags, OperationEnhancement, on);
}

void Player::SetGatherState(bool on)
{
    SetFlag(m_operationFlags, OperationGathering, on);
}

void Player::SetOperationBit19(bool on)
{
    SetFlag(m_operationFlags, OperationControlState, on);
}

// ---- Requests ----

bool Player::PutToCompose(RHXi32 inventoryIndex)
{
    if ((m_operationFlags & OperationCompose) == 0 || !HoldsKnownItem(GetInventorySlot(inventoryIndex)))
        return false;
    return GetServerGameConn() && PostGameplayRequest(kRequestCompose, {kComposePut, inventoryIndex, 0}, {}, {});
}

bool Player::TakeFromCompose(RHXi32 composeIndex)
{
    if ((m_operationFlags & OperationCompose) == 0 || composeIndex == kComposeResultSlot ||
        !HoldsKnownItem(GetComposeSlot(composeIndex)))
        return false;
    const bool sent =
        GetServerGameConn() && PostGameplayRequest(kRequestCompose, {kComposeTake, composeIndex, 0}, {}, {});
    ReleaseComposeSlot(composeIndex);
    ReleaseComposeSlot(kComposeResultSlot);
    return sent;
}

bool Player::PutToSplit(RHXi32 inventoryIndex)
{
    if ((m_operationFlags & OperationLivingSplit) == 0 || !HoldsKnownItem(GetInventorySlot(inventoryIndex)))
        return false;
    return GetServerGameConn() && PostGameplayRequest(kRequestSplit, {kSplitPut, inventoryIndex}, {}, {});
}

bool Player::TakeFromSplit(RHXi32 splitIndex)
{
    if ((m_operationFlags & OperationLivingSplit) == 0 || !HoldsKnownItem(GetSplitSlot(splitIndex)))
        return false;
    return GetServerGameConn() && PostGameplayRequest(kRequestSplit, {kSplitTake, 0}, {}, {});
}

bool Player::PutToEmbed(RHXi32 inventoryIndex)
{
    if ((m_operationFlags & OperationEnhancement) == 0 || !HoldsKnownItem(GetInventorySlot(inventoryIndex)))
        return false;
    return GetServerGameConn() && PostGameplayRequest(kRequestEmbed, {inventoryIndex + kEmbedPutOffset}, {}, {});
}

bool Player::TakeFromEmbed(RHXi32 embedIndex)
{
    if ((m_operationFlags & OperationEnhancement) == 0 || embedIndex == kEmbedGemSlot ||
        !HoldsKnownItem(GetItemEmbedSlot(embedIndex)))
        return false;
    const bool sent =
        GetServerGameConn() && PostGameplayRequest(kRequestEmbed, {embedIndex + kEmbedTakeOffset}, {}, {});
    ClearItemEmbedSlot(embedIndex);
    return sent;
}

// ---- The enhancement's materials ----

RHXi32 Player::GetEmbedGemsNeeded(RHXi32 level)
{
    if (level > kMaxEnhanceLevel)
        return 0;
    switch (level)
    {
    case 1:
    case 4:
    case 7:
        return 2;
    case 2:
    case 5:
    case 8:
        return 3;
    default:
        return 1;
    }
}

bool Player::HasEmbedMaterials() const
{
    const ItemShortcut* target = GetItemEmbedSlot(kEmbedItemSlot);
    if (!HoldsKnownItem(target) || CountByCode(*this, target->Item->Template->Code) == 0)
        return false;
    if (target->Item->StrengthenLevel > kMaxEnhanceLevel)
        return false;
    // The gem in slot 0 counts only where it also stands in the inventory.
    const ItemShortcut* gem = GetItemEmbedSlot(kEmbedGemSlot);
    const RHXi64 gems = HoldsKnownItem(gem) ? CountByCode(*this, gem->Item->Template->Code) : 0;
    return gems >= GetEmbedGemsNeeded(target->Item->StrengthenLevel);
}
