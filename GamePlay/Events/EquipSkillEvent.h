// EquipSkillEvent: the server's list of the skills the player has equipped.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class Player;

// Server to client. Wire form after the leading flag: data flag (nothing more when clear);
// remove-one flag; when set a skill id (16) leaves the equipped ids; otherwise a clear flag
// (the equipped ids are emptied first), a count (16) and that many ids (16 each) appended.
class EquipSkillEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(EquipSkillEvent);

  public:
    static constexpr RHXi32 kIdBits = 16;
    static constexpr RHXi32 kCountBits = 16;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

  private:
    static void Read(CPacketStream& stream, Player* player);
};
