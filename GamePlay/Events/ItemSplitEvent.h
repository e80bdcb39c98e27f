// ItemSplitEvent: the split window's slots from the server, and the preview of what the split
// yields.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class Player;

// Server to client. Wire form: flag (nothing more when clear); an all flag; set, entries for
// split slots 0-2; clear, a slot index (8) and one entry. An index beyond 2 is refused
// (" SetSplitSlot error") and its item read and dropped. A cut event changes nothing; without a
// control player the event is read and dropped.
// After the slots the gameplay state's recipe materials are cleared and, for an item with a
// template in split slot 0, the preview is built (BuildPreview).
class ItemSplitEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ItemSplitEvent);

  public:
    // The extra material of each strengthen level band.
    static constexpr const char* kExtraMaterials[] = {"ITEM09_1_124", "ITEM09_1_125", "ITEM09_1_126", "ITEM09_1_127"};

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    // The recipe key of n active socket entries: (n + 2) / 3, at least 1.
    static RHXi32 RecipeKey(RHXi32 sockets);
    // The extra material of a strengthen level: 1-3 the first, 4-6 (and 0 or below) the second,
    // 7-9 the third, 10 or more the fourth.
    static const char* ExtraMaterial(RHXi32 strengthenLevel);
    // The first recipe whose product is the item in split slot 0 and whose grade is the recipe key
    // of the item's active socket entries (0-4) becomes the preview: its product and materials
    // (one of each) in the gameplay state, its id the player's split recipe (0 without one). A
    // material the repository lacks ends the preview there, without the extra material; otherwise
    // the extra material of the item's strengthen level is added last.
    static void BuildPreview(Player& player);
};
