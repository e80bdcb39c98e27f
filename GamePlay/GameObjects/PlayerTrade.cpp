// Player: the trade slots, the trade requests, the end of a trade and the reservations of the
// item windows.
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
constexpr const char* kSetTradeSlotError = " SetTradeSlot error!";
// Request 32's switch of the trade option.
constexpr RHXi32 kTradeOptionSwitch = 4;

bool IsTradeSlot(RHXi32 index)
{
    return index >= 0 && index < Player::kTradeSlots;
}
} // namespace

bool Player::SetTradeSlot(RHXi32 index, OwnedItemShortcut item)
{
    if (!IsTradeSlot(index))
    {
        Con::error("%s", kSetTradeSlotError);
        return false;
    }
    return m_itemSlots.SetTradeStorage(index, std::move(item));
}

void Player::ClearTradeSlot(RHXi32 index)
{
    if (IsTradeSlot(index))
        m_itemSlots.ClearTradeStorage(index);
}

// The checks an offer and a withdrawal share, on the item concerned.
static bool MayMoveInTrade(const Player& player, const ItemShortcut* slot)
{
    if (player.m_lifeState == CGameObject::kDead || (player.m_operationFlags & Player::OperationTrade) == 0)
        return false;
    if (player.m_tradeState == Player::kTradeLocked || player.m_tradeState == Player::kTradeFrozen)
        return false;
    const CItem* item = slot ? slot->Item : nullptr;
    if (!item || !item->Template || slot->State != 0 || item->BindState == 1)
        return false;
    if (item->Attributes[CItem::kRaiseEntry].Code == CItem::kNone)
        return false;
    if (player.IsItemCoolingDown(static_cast<RHXi32>(item->Template->CooldownGroup)))
        return false;
    return GetServerGameConn() != nullptr;
}

bool Player::AddToTrade(RHXi32 inventoryIndex)
{
    if (!MayMoveInTrade(*this, GetInventorySlot(inventoryIndex)))
        return false;
    return PostGameplayRequest(kRequestAddToTrade, {}, {inventoryIndex}, {});
}

bool Player::RemoveFromTrade(RHXi32 tradeIndex)
{
    if (!IsTradeSlot(tradeIndex))
    {
        GetTradeSlot(tradeIndex); // reports the index
        return false;
    }
    if (!MayMoveInTrade(*this, GetTradeSlot(tradeIndex)))
        return false;
    return PostGameplayRequest(kRequestRemoveFromTrade, {}, {tradeIndex}, {});
}

void Player::ClearTrade(bool keepItems)
{
    SetInteractObject(nullptr);
    m_tradeMoney = 0;
    m_tradeState = 0;
    // The slots own their copies: kept items stay where they are rather than being let go unfreed.
    if (keepItems)
        return;
    for (RHXi32 i = 0; i < kTradeSlots; ++i)
        m_itemSlots.ClearTradeStorage(i);
}

void Player::EndTradeBoth(Player* partner)
{
    ReleaseReservedItems(kReservedForTrade);
    ClearTrade(false);
    if (partner)
    {
        partner->ReleaseReservedItems(kReservedForTrade);
        partner->ClearTrade(false);
    }
}

void Player::ReleaseReservedItems(RHXi32 state)
{
    for (RHXi32 i = 0; i < kInventorySlots; ++i)
    {
        ItemShortcut* slot = GetInventorySlot(i);
        if (slot && slot->State == state)
            slot->State = 0;
    }
}

bool Player::SetForbidTrade(RHXi32 value)
{
    if (!GetServerGameConn())
        return false;
    return PostGameplayRequest(kRequestSwitch, {kTradeOptionSwitch, value}, {}, {});
}
