// TcpFrameHeader: the 9-byte header in front of every frame of the account and chat protocol.
#pragma once

#include <cstring>

#include "Common/Types.h"

// Every frame starts with this byte (the character "'").
constexpr RHXu8 kTcpFrameMark = 0x27;
constexpr RHXu32 kTcpFrameHeaderSize = 9;
// Frames are collected in, and built from, buffers of this size.
constexpr RHXu32 kTcpFrameBufferSize = 20480;
// The longest body a frame may announce: header and body stay below the buffer size. A larger
// length is refused before the header size is added, so it can never wrap.
constexpr RHXu32 kTcpMaxBodyLength = kTcpFrameBufferSize - kTcpFrameHeaderSize - 1;

// On the wire: mark, tick byte (low byte of the sender's millisecond tick when the frame was
// built), main type, sub type, a reserved 0, then the body length as a little-endian uint32.
struct TcpFrameHeader
{
    RHXu8 mark = kTcpFrameMark;
    RHXu8 tick = 0;
    RHXu8 mainType = 0;
    RHXu8 subType = 0;
    RHXu8 reserved = 0;
    RHXu32 bodyLength = 0;

    // Reads the 9 bytes at bytes (the mark first).
    static TcpFrameHeader Read(const RHXu8* bytes)
    {
        TcpFrameHeader header;
        header.mark = bytes[0];
        header.tick = bytes[1];
        header.mainType = bytes[2];
        header.subType = bytes[3];
        header.reserved = bytes[4];
        header.bodyLength = ReadLength(bytes);
        return header;
    }
    // The body length field of the 9 header bytes at bytes.
    static RHXu32 ReadLength(const RHXu8* bytes)
    {
        return static_cast<RHXu32>(bytes[5]) | static_cast<RHXu32>(bytes[6]) << 8 |
               static_cast<RHXu32>(bytes[7]) << 16 | static_cast<RHXu32>(bytes[8]) << 24;
    }
    // Writes the 9 bytes.
    void Write(RHXu8* bytes) const
    {
        bytes[0] = mark;
        bytes[1] = tick;
        bytes[2] = mainType;
        bytes[3] = subType;
        bytes[4] = reserved;
        for (int i = 0; i < 4; ++i)
            bytes[5 + i] = static_cast<RHXu8>(bodyLength >> (8 * i));
    }
};
