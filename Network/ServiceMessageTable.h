// ServiceMessageTable: the texts of the account and chat servers' result codes 0 to 80.
#pragma once

#include "Common/Types.h"

// Result codes the client names itself (the others only index the table).
enum SERVICE_MESSAGECODE : RHXi32
{
    SERVICE_NOERROR = 0,
    SERVICE_FRIEND_REFUSED = 42,
    SERVICE_FRIEND_BUSY = 44,
    SERVICE_FRIEND_ACCEPTED = 46,
    SERVICE_CONNECT_GAMESERVER_FAILED = 65,
    SERVICE_MODIFY_NAME = 66,
    SERVICE_UNKNOWN_ERROR = 79,
    SERVICE_MESSAGECODE_COUNT = 81,
};

namespace ServiceMessageTable
{
// Each row holds at most this many bytes with its terminator.
constexpr RHXi32 kRowSize = 128;
// The text of a code; codes outside 0 to 80 give row 79, "Unknown error.".
const char* Text(RHXi32 code);
} // namespace ServiceMessageTable
