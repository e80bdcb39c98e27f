// The shared steps of the player events' readers: the control player of the connection, and the
// check that a whole event is in the packet before anything of it is applied.
#pragma once

#include <functional>
#include <vector>

#include "Common/Types.h"

class CNetConn;
class CPacketStream;
class Player;

// The control object of a game connection as a Player; null for anything else.
Player* GetEventPlayer(CNetConn* connection);

// Runs read on a copy of the stream at its position (the stream itself does not move) and says
// whether it finished without running past the packet. A reader calls it with a read that
// applies nothing, and only then reads again to apply, so a cut event changes nothing.
bool IsEventReadable(const CPacketStream& stream, const std::function<void(CPacketStream&)>& read);

// What a cool-down group event carries after the player check: a flag (nothing more when clear);
// an all flag; when set one duration (32) per group in order, otherwise a group index (4) and its
// duration (32).
struct CoolTimeFields
{
    bool present = false;
    bool all = false;
    std::vector<RHXu32> durations;
    RHXi32 group = 0;
    RHXu32 duration = 0;
};
// Reads them for a table of groups; false, with the packet made bad, when they run past it.
bool ReadCoolTimeFields(CPacketStream& stream, RHXi32 groups, const char* eventName, CoolTimeFields& fields);
