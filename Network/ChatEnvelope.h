// ChatEnvelope: the body of the chat messages (main 12 / sub 0x81 to the server, 2 / 0x81 from it).
#pragma once

#include "Common/Types.h"

// On the wire: category, kind, two reserved bytes (never read), the payload length as a
// little-endian uint32, then the payload.
struct ChatEnvelope
{
    static constexpr RHXu32 kHeaderSize = 8;

    RHXu8 category = 0;
    RHXu8 kind = 0;
    RHXu32 length = 0;
    // The payload's length bytes; they lie inside the frame (or the stored message) that carried
    // the envelope and are valid only while it is handled.
    const RHXu8* payload = nullptr;
};

// Envelope categories that the client handles or sends.
enum ChatEnvelopeCategory : RHXu8
{
    ChatCategoryChat = 0,
    ChatCategoryStored = 1,
    ChatCategoryFriend = 5,
    ChatCategoryOnline = 6,
    ChatCategoryFriendList = 9,
    ChatCategoryOption = 11,
    ChatCategoryLogin = 12,
    ChatCategoryNotice = 15,
};
