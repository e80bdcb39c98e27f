// CPlayerItemListHost: the item lists that the item windows keep for the player (shop lists,
// pick-up, mail, item query, auction) and the trade's clearing, as the slot lookups reach them.
#pragma once

#include "Common/Types.h"

class ItemShortcut;
class Player;
class ShortcutObject;

// The windows' own code registers its implementation when it is there. Until then every answer is
// "not available": no shortcut, no entries, nothing cleared. Main thread only.
class CPlayerItemListHost
{
  public:
    virtual ~CPlayerItemListHost() = default;

    // An entry of the NPC shop's goods (6), of the keyed item lists 0-4 (7), of the pick-up list
    // (9), of the item query results 0-4 (20), of the shop's sell (24) and buy (27) lists.
    virtual ItemShortcut* GetShopGoodsSlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetKeyedItemSlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetPickupListSlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetItemQuerySlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetSellListSlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetBuyListSlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    // The item of mail n of the mail list; marking asks for the marking view (13) rather than the
    // list itself (15).
    virtual ItemShortcut* GetMailItemAt(const Player& player, RHXi32 n, bool marking)
    {
        (void)player, (void)n, (void)marking;
        return nullptr;
    }
    // The item of an entry of auction list 0-2 (32-34, 36-38) and the item put up for auction (35).
    virtual ItemShortcut* GetAuctionEntryItem(const Player& player, RHXi32 list, RHXi32 index)
    {
        (void)player, (void)list, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetAuctionItem(const Player& player)
    {
        (void)player;
        return nullptr;
    }
    // Ends the player's side of a trade (the trade slots' clearing with its mode).
    virtual void ClearTrade(Player& player, RHXi32 mode) { (void)player, (void)mode; }
};

// Null restores the "not available" host; the host must outlive its registration.
void SetPlayerItemListHost(CPlayerItemListHost* host);
CPlayerItemListHost& GetPlayerItemListHost();
