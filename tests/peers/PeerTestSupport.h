// Test-side client frames for the stand-in server tests, built from the message layouts alone.
#pragma once

#include <string>
#include <vector>

#include "ChatFrameWriter.h"
#include "Common/CipherSuite.h"
#include "Common/MD5.h"

namespace PeerTest
{
// A frame as a client sends it: mains 4, 8 and 12 with the body enciphered (Blowfish, id 1).
inline Bytes ClientFrameBytes(RHXu8 mainType, RHXu8 subType, const Bytes& body, RHXu8 tick = 0x10)
{
    Bytes sealed = body;
    if ((mainType == 4 || mainType == 8 || mainType == 12) && !sealed.empty())
    {
        CCipherSuite suite;
        suite.SetKey(CipherBlowfishECB, ChatKeyText(tick, mainType, subType, static_cast<RHXu32>(body.size())).c_str());
        suite.Encrypt(sealed.data(), sealed.data(), static_cast<RHXi32>(sealed.size()));
    }
    return RawFrame(mainType, subType, sealed, static_cast<RHXu32>(body.size()), tick);
}

// One frame the server sent, its body deciphered (stream cipher, id 0, for main 2).
struct ServerMessage
{
    RHXu8 mainType = 0;
    RHXu8 subType = 0;
    Bytes body;
};

inline std::vector<ServerMessage> ReadServerFrames(const Bytes& bytes)
{
    std::vector<ServerMessage> messages;
    std::size_t at = 0;
    while (at + 9 <= bytes.size())
    {
        const RHXu32 length = static_cast<RHXu32>(bytes[at + 5]) | static_cast<RHXu32>(bytes[at + 6]) << 8 |
                              static_cast<RHXu32>(bytes[at + 7]) << 16 | static_cast<RHXu32>(bytes[at + 8]) << 24;
        if (bytes[at] != 0x27 || at + 9 + length > bytes.size())
            break;
        ServerMessage message;
        message.mainType = bytes[at + 2];
        message.subType = bytes[at + 3];
        message.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 9),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + 9 + length));
        if (message.mainType == 2 && length > 0)
        {
            CCipherSuite suite;
            suite.SetKey(CipherStream, ChatKeyText(bytes[at + 1], 2, message.subType, length).c_str());
            suite.Decrypt(message.body.data(), message.body.data(), static_cast<RHXi32>(length));
        }
        messages.push_back(std::move(message));
        at += 9 + length;
    }
    return messages;
}

inline Bytes Md5Of(const Bytes& bytes)
{
    MD5 md5;
    md5.update(bytes.data(), static_cast<RHXu32>(bytes.size()));
    md5.finalize();
    const auto raw = md5.raw_digest();
    return Bytes(raw.get(), raw.get() + 16);
}

inline Bytes Md5Of(const std::string& text)
{
    return Md5Of(Bytes(text.begin(), text.end()));
}

// The payload of a 2/0x81 envelope body, checked against its category and kind; empty when the
// body is not that envelope.
inline Bytes EnvelopePayload(const ServerMessage& message, RHXu8 category, RHXu8 kind)
{
    if (message.mainType != 2 || message.subType != 0x81 || message.body.size() < 8 ||
        message.body[0] != category || message.body[1] != kind)
        return {};
    return Bytes(message.body.begin() + 8, message.body.end());
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
} // namespace PeerTest
