// Frames of the account and chat protocol for tests and stand-in servers.
#include "ChatFrameWriter.h"

#include <cstdio>

#include "Common/CipherSuite.h"

ChatBodyWriter& ChatBodyWriter::U8(RHXu32 value)
{
    m_bytes.push_back(static_cast<RHXu8>(value));
    return *this;
}

ChatBodyWriter& ChatBodyWriter::U16(RHXu32 value)
{
    U8(value);
    return U8(value >> 8);
}

ChatBodyWriter& ChatBodyWriter::U32(RHXu32 value)
{
    U16(value);
    return U16(value >> 16);
}

ChatBodyWriter& ChatBodyWriter::Raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ChatBodyWriter& ChatBodyWriter::Raw(const std::string& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ChatBodyWriter& ChatBodyWriter::String(const std::string& text)
{
    return CountedBytes(static_cast<RHXi32>(text.size()), text);
}

ChatBodyWriter& ChatBodyWriter::CountedBytes(RHXi32 count, const std::string& bytes)
{
    U16(static_cast<RHXu32>(count));
    return Raw(bytes);
}

ChatBodyWriter& ChatBodyWriter::Envelope(RHXu32 category, RHXu32 kind, const Bytes& payload)
{
    U8(category).U8(kind).U16(0).U32(static_cast<RHXu32>(payload.size()));
    return Raw(payload);
}

std::string ChatKeyText(RHXu8 tick, RHXu8 mainType, RHXu8 subType, RHXu32 bodyLength)
{
    const int signedTick = tick < 128 ? tick : tick - 256;
    return std::to_string(signedTick) + std::to_string(mainType) + std::to_string(subType) +
           std::to_string(bodyLength);
}

Bytes RawFrame(RHXu8 mainType, RHXu8 subType, const Bytes& body, RHXu32 bodyLength, RHXu8 tick)
{
    Bytes frame = {0x27, tick, mainType, subType, 0};
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<RHXu8>(bodyLength >> (8 * i)));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

Bytes ServerFrame(RHXu8 mainType, RHXu8 subType, const Bytes& body, RHXu8 tick)
{
    Bytes sealed = body;
    if (mainType == 2 && !sealed.empty())
    {
        CCipherSuite suite;
        suite.SetKey(CipherStream,
                     ChatKeyText(tick, mainType, subType, static_cast<RHXu32>(body.size())).c_str());
        suite.Encrypt(sealed.data(), sealed.data(), static_cast<RHXi32>(sealed.size()));
    }
    return RawFrame(mainType, subType, sealed, static_cast<RHXu32>(body.size()), tick);
}

std::vector<ClientFrame> ReadClientFrames(const Bytes& bytes)
{
    std::vector<ClientFrame> frames;
    std::size_t at = 0;
    while (at + 9 <= bytes.size())
    {
        ClientFrame frame;
        frame.mark = bytes[at];
        frame.tick = bytes[at + 1];
        frame.mainType = bytes[at + 2];
        frame.subType = bytes[at + 3];
        frame.reserved = bytes[at + 4];
        frame.bodyLength = static_cast<RHXu32>(bytes[at + 5]) | static_cast<RHXu32>(bytes[at + 6]) << 8 |
                           static_cast<RHXu32>(bytes[at + 7]) << 16 | static_cast<RHXu32>(bytes[at + 8]) << 24;
        if (at + 9 + frame.bodyLength > bytes.size())
            break;
        frame.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 9),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 9 + frame.bodyLength));
        if ((frame.mainType == 4 || frame.mainType == 8 || frame.mainType == 12) && !frame.body.empty())
        {
            CCipherSuite suite;
            suite.SetKey(CipherBlowfishECB,
                         ChatKeyText(frame.tick, frame.mainType, frame.subType, frame.bodyLength).c_str());
            suite.Decrypt(frame.body.data(), frame.body.data(), static_cast<RHXi32>(frame.body.size()));
        }
        at += 9 + frame.bodyLength;
        frames.push_back(std::move(frame));
    }
    return frames;
}
