// InventoryEvent: the server's rewrite of the local player's inventory slots, with the chat line
// of each change.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CItem;
class ItemShortcut;
class Player;

// Server to client. Wire form: update flag (nothing more when clear); quiet flag; reason (5);
// slot, signed 8 bits. Slot 0 or above: a present flag and, when set, that slot's item body.
// Slot -p: the ten slots 10(p - 1) to 10p - 1, each a present flag and a body when set, then a
// pending flag and the pending item's body when set.
// The whole event is checked against the packet before anything is applied: a cut event changes
// no slot. Slots outside 0-119 (single slots 120-127, pages below -12) are read into a scratch
// shortcut and dropped, so what follows in the packet stays in step; so is a whole event that
// arrives without a control player. The quest flag collects over
// every item the event touches.
class InventoryEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(InventoryEvent);

  public:
    static constexpr RHXi32 kReasonBits = 5;
    static constexpr RHXi32 kSlotBits = 8;
    static constexpr RHXi32 kPageSlots = 10;
    static constexpr RHXi32 kInventorySlots = 120;
    static constexpr RHXi32 kPickedUp = 4;
    static constexpr RHXi32 kLost = 5;

    // The chat text of one change: the reason's fixed text with the item's link and count, or ""
    // (without an item, for reason 16, for 0 and 19-31 with a count of 0, and whenever
    // "$Config::ChatGetItem" is off). One shared buffer that the next call overwrites.
    static const char* FormatItemGainText(const CItem* item, RHXi32 reason, RHXi32 count);

    // The slot index the last drop on an item-operation window recorded; the attribute checks of
    // reason 18 read it.
    static inline RHXi32 OperationSlotIndex = 0;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    bool Quiet = false;
    RHXi32 Reason = 0;

  private:
    // Reads the event after the update flag; player null reads only.
    void Read(CPacketStream& stream, Player* player);
    // One page entry (or single-form body, by single) for slot; a slot outside 0-119 reads only.
    void ReadSlot(CPacketStream& stream, Player* player, RHXi32 slot, bool single);
    void ReadPending(CPacketStream& stream, Player* player);
    // The notices of a changed item, the team line of a pick-up and the quest progress.
    void ReportGain(Player& player, const CItem& item, RHXi32 count, bool page);
    void NoteQuest(const CItem* item);

    bool m_quest = false;
};
