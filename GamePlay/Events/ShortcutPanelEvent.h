// ShortcutPanelEvent: the server's contents of the 24 positions of the shortcut bar.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class Player;

// Server to client. Wire form after the leading flag: position, signed 8 bits; below 0 the 24
// entries of positions 0-23 follow, otherwise one entry for that position. An entry: present
// flag; when present a skill flag; a skill is its id (20) and the skill shortcut's form, an item
// the item shortcut's form.
// The bar owns its item shortcuts and borrows the skills' shortcuts from the skill list. An
// entry the bar refuses (a position above 23, a skill the player has not learned) is read into a
// scratch shortcut, so what follows in the packet stays in step; an event that runs past the
// packet changes nothing.
class ShortcutPanelEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ShortcutPanelEvent);

  public:
    static constexpr RHXi32 kPositionBits = 8;
    static constexpr RHXi32 kSkillIdBits = 20;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

  private:
    static void Read(CPacketStream& stream, Player* player);
    // One entry for a bar position; player null (or a position out of the bar) reads it only.
    static void ReadEntry(CPacketStream& stream, Player* player, RHXi32 position);
};
