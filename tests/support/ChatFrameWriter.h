// Frames of the account and chat protocol for tests and stand-in servers: a body writer (little-
// endian integers, int16-counted strings), server frames with their enciphered bodies, and the
// reading of client frames with their bodies deciphered.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

using Bytes = std::vector<RHXu8>;

// Builds a body field by field.
class ChatBodyWriter
{
  public:
    ChatBodyWriter& U8(RHXu32 value);
    ChatBodyWriter& U16(RHXu32 value);
    ChatBodyWriter& U32(RHXu32 value);
    ChatBodyWriter& Raw(const Bytes& bytes);
    ChatBodyWriter& Raw(const std::string& bytes);
    // An int16 count and the text's bytes, as a server writes them.
    ChatBodyWriter& String(const std::string& text);
    // An int16 count of any value followed by the given bytes (for malformed strings).
    ChatBodyWriter& CountedBytes(RHXi32 count, const std::string& bytes);
    // A chat envelope: category, kind, two reserved zero bytes, the payload length, the payload.
    ChatBodyWriter& Envelope(RHXu32 category, RHXu32 kind, const Bytes& payload);

    const Bytes& Data() const { return m_bytes; }

  private:
    Bytes m_bytes;
};

// The key text of a frame, built here from the four header numbers independently of the client.
std::string ChatKeyText(RHXu8 tick, RHXu8 mainType, RHXu8 subType, RHXu32 bodyLength);

// A server frame: header, then the body, enciphered with the server-direction cipher (stream
// cipher, id 0) for main 2 and plain for every other main type. The body length field may be
// given apart from the body for malformed frames.
Bytes ServerFrame(RHXu8 mainType, RHXu8 subType, const Bytes& body, RHXu8 tick = 0x42);
// A frame with the given header fields and body bytes exactly as given (nothing enciphered).
Bytes RawFrame(RHXu8 mainType, RHXu8 subType, const Bytes& body, RHXu32 bodyLength, RHXu8 tick = 0x42);

// One frame the client sent, its body deciphered (Blowfish, id 1, for mains 4, 8 and 12).
struct ClientFrame
{
    RHXu8 mark = 0;
    RHXu8 tick = 0;
    RHXu8 mainType = 0;
    RHXu8 subType = 0;
    RHXu8 reserved = 0;
    RHXu32 bodyLength = 0;
    Bytes body;
};
// Cuts the bytes into client frames; a trailing part frame is dropped.
std::vector<ClientFrame> ReadClientFrames(const Bytes& bytes);
