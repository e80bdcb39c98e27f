// ConnectionlessWriter: the map server's connectionless answers of the connect handshake.
#pragma once

#include <vector>

#include "Common/Types.h"

// The datagrams as the map server sends them, from the message table: kind 6, the message type,
// then the fields (little-endian, byte-aligned up to the one flag bit of an acceptance). Used by
// the handshake tests and the handshake fuzz target's seeds.
namespace ConnectionlessWriter
{
using Bytes = std::vector<RHXu8>;

// 22: status; status 17 carries the server id before the sequence, any other status only the
// sequence.
Bytes AskAnswer(RHXu8 status, RHXu32 serverId, RHXu32 clientSequence);

// The fields only an acceptance (24 with status 18) carries.
struct Acceptance
{
    RHXu32 connectionValue = 0;
    bool flag = false;
    RHXu32 dayOfWeek = 0, hours = 0, minutes = 0, seconds = 0;
};
// 24: status, server id, sequence, and for status 18 the acceptance's fields.
Bytes ConnectAnswer(RHXu8 status, RHXu32 serverId, RHXu32 clientSequence, const Acceptance& acceptance = {});

// 25 from the server: server id and sequence.
Bytes Dropped(RHXu32 serverId, RHXu32 clientSequence);
} // namespace ConnectionlessWriter
