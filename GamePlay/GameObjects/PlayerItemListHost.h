// CPlayerItemListHost: the item lists that the item windows keep for the player (keyed lists,
// item query), as the slot lookups reach them.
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

    // An entry of the keyed item lists 0-4 (7), of the item query results 0-4 (20).
    virtual ItemShortcut* GetKeyedItemSlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
    virtual ItemShortcut* GetItemQuerySlot(const Player& player, RHXi32 index)
    {
        (void)player, (void)index;
        return nullptr;
    }
};

// Null restores the "not available" host; the host must outlive its registration.
void SetPlayerItemListHost(CPlayerItemListHost* host);
CPlayerItemListHost& GetPlayerItemListHost();
