// PickupAllItemEvent: what a pick-up-all collected, and the client's requests of it (open a loot
// object from the auto-control, discard an entry, take everything).
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CPacketStream;
class Player;

// Both ways. From the server: flag (nothing more when clear); kind (4). Kind 1: reason (8); list
// flag; when set, count (16) and count entries of item code (string) and drop id (16). Other kinds
// carry nothing more. From the client: kind (4), value (32), no leading flag.
// Kind 1 without a list clears the pick-up list, and for reason 12 asks to take everything
// (Player::RequestPickupAll). With a list, reason 0 clears the pick-up list; each entry that is a
// mission item no quest still needs is discarded with a kind-2 request. The entries are not listed.
// The whole event is checked against the packet before anything is applied.
class PickupAllItemEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(PickupAllItemEvent);

  public:
    static constexpr RHXi32 kKindBits = 4;
    static constexpr RHXi32 kValueBits = 32;
    static constexpr RHXi32 kOpen = 0;
    static constexpr RHXi32 kCollected = 1;
    static constexpr RHXi32 kDiscard = 2;
    static constexpr RHXi32 kTakeAll = 3;
    static constexpr RHXi32 kReasonTakeAll = 12;

    PickupAllItemEvent() = default;
    PickupAllItemEvent(RHXi32 kind, RHXi32 value) : Kind(kind), Value(value) {}

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    // Posts a request on the game connection; false (nothing sent) without one.
    static bool Send(RHXi32 kind, RHXi32 value);

    RHXi32 Kind = 0;
    RHXi32 Value = 0;
    RHXi32 Reason = 0;

  private:
    void Read(CPacketStream& stream, Player* player);
};
