// DropItemEvent: the contents of a loot object the player opens, and the client's requests on it
// (open, cancel, drop a slot's item, discard an entry).
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CItem;
class CPacketStream;
class DropItemShortcut;
class Player;

// Both ways. From the server: flag (nothing more when clear); kind (4). Kind 5: list flag; when
// set, count (16), list mode (8) and count entries. Kind 7: drop id (32), the entry taken. Other
// kinds carry nothing more. From the client: kind (4), value (32), no leading flag.
// An entry: item code (string), count (16), drop id (16), level (8, the low 4 bits taken), first
// amount (16), second amount (16), 25 attribute entries of code (8) and param (8).
// The whole event is checked against the packet before anything is applied: a cut event changes
// nothing. A mission item that none of the player's quests still needs is not listed; the client
// discards it with a kind-4 request. List mode 0 clears the list first; mode 1 opens the pick-up
// window after the list; a kind 5 without a list clears the list and opens the window.
class DropItemEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(DropItemEvent);

  public:
    static constexpr RHXi32 kKindBits = 4;
    static constexpr RHXi32 kValueBits = 32;
    static constexpr RHXi32 kOpen = 0;
    static constexpr RHXi32 kCancel = 1;
    static constexpr RHXi32 kDropSlot = 2;
    static constexpr RHXi32 kDropSlotFlagged = 3;
    static constexpr RHXi32 kDiscard = 4;
    static constexpr RHXi32 kList = 5;
    static constexpr RHXi32 kTaken = 7;
    static constexpr RHXi32 kItemsPerPage = 5;

    DropItemEvent() = default;
    DropItemEvent(RHXi32 kind, RHXi32 value) : Kind(kind), Value(value) {}

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    // Posts a request on the game connection; false (nothing sent) without one.
    static bool Send(RHXi32 kind, RHXi32 value);
    // Page type 0 of the gameplay state pages the player's pick-up list (five a page, page 1), and
    // the script "OpenPickUpItemWnd" runs.
    static void OpenPickupWindow(const Player& player);
    // True for a mission item (kind 10) that none of the player's quests still needs.
    static bool IsUnneededQuestItem(const Player& player, const CItem& item);

    RHXi32 Kind = 0;
    RHXi32 Value = 0;
    RHXu8 ListMode = 0;

  private:
    // Reads the event after the leading flag; player null reads only.
    void Read(CPacketStream& stream, Player* player);
    void ReadEntry(CPacketStream& stream, Player* player);
};
