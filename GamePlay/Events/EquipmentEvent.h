// EquipmentEvent: the server's rewrite of the local player's 26 equipment positions, with the
// items' status effects and the repair lines.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CPacketStream;
class Player;

// Server to client. Wire form: update flag (nothing more when clear); reason (8); all flag.
// All: for each position 0-25 an entry (present flag, then the item body when set) and the
// position's enabled flag. Single: position (8), entry, enabled flag.
// The whole event is checked against the packet before anything is applied: a cut event changes
// nothing. A single position outside 0-25 is read into a scratch shortcut and refused by the slot
// operations; so is a whole event that arrives without a control player.
// The all form neither applies nor removes item effects; the single form does.
class EquipmentEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(EquipmentEvent);

  public:
    static constexpr RHXi32 kReasonBits = 8;
    static constexpr RHXi32 kPositionBits = 8;
    static constexpr RHXi32 kPositions = 26;
    // The weapon position whose item gives the attack sound in stances 1-3.
    static constexpr RHXi32 kWeaponPosition = 9;
    static constexpr RHXi32 kRepair = 16;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 Reason = 0;

  private:
    // Reads the event after the update flag; player null reads only.
    void Read(CPacketStream& stream, Player* player);
    void ReadAllPosition(CPacketStream& stream, Player* player, RHXi32 position);
    void ReadSinglePosition(CPacketStream& stream, Player* player, RHXi32 position);
};
