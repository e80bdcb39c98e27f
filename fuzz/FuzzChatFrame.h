// Hands a fuzz input to the account and chat protocol as one received frame whose body is already
// deciphered: the input is the main number, the sub number, then the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Network/ChatProtocol.h"
#include "Network/TcpFrameHeader.h"

// Builds the frame around the body and dispatches it. A main-2 body is enciphered first with the
// server's cipher (a stream cipher, so deciphering it again gives the body back), so that the
// dispatch's own deciphering hands the handlers exactly the fuzzed bytes.
inline void DispatchDecipheredMessage(CChatProtocol& protocol, const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    std::size_t bodyLength = size - 2;
    if (bodyLength > kTcpMaxBodyLength)
        bodyLength = kTcpMaxBodyLength;
    std::vector<RHXu8> frame(kTcpFrameHeaderSize + bodyLength);
    TcpFrameHeader header;
    header.mainType = data[0];
    header.subType = data[1];
    header.bodyLength = static_cast<RHXu32>(bodyLength);
    header.Write(frame.data());
    for (std::size_t i = 0; i < bodyLength; ++i)
        frame[kTcpFrameHeaderSize + i] = data[2 + i];
    if (header.mainType == 2 && bodyLength != 0)
        protocol.DecryptBody(frame.data() + 1, frame.data() + kTcpFrameHeaderSize);
    protocol.Dispatch(frame.data());
}
