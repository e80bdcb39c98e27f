// OtherEquipmentEvent: the equipment of another player the local player inspects, and the
// inspection window "GUIWindow53".
#pragma once

#include <string>

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CPacketStream;
class Player;

// Server to client. Wire form: update flag (nothing more when clear); open flag (clear: the
// inspection ends, nothing more); the inspected player's ghost index, signed 14 bits; all flag.
// All: 26 entries (present flag, then the item body when set) for the watched slots 0-25.
// Single: slot index (4), entry. An absent entry leaves its slot as it was.
// The whole event is checked against the packet before anything is applied. A negative or
// unknown ghost leaves no inspected player: the items are still taken, the window stays shut.
// The inspected player's name goes into the window's mark-up with '<' made harmless.
class OtherEquipmentEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(OtherEquipmentEvent);

  public:
    static constexpr RHXi32 kGhostBits = 14;
    static constexpr RHXi32 kSlotBits = 4;
    static constexpr RHXi32 kSlots = 26;
    // The inspected player's state flag that colours a blameless name purple.
    static constexpr RHXu16 kMarkedState = 0x8;
    static constexpr const char* kNameControl = "GUIWindow53_PlayerName";

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    // The mark-up of the inspected player's name by PK value and state flags.
    static std::string FormatName(const char* name, RHXi32 pkValue, RHXu16 stateFlags);

  private:
    // Reads the event after the update flag; player null reads only. True when the window is to
    // be opened (the all form of an open inspection).
    bool Read(CPacketStream& stream, CNetConn* connection, Player* player);
    static void ReadEntry(CPacketStream& stream, Player* player, RHXi32 slot);
};
