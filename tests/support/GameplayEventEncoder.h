// GameplayEventEncoder: writes gameplay events bit by bit with the real packet stream, for the
// event tests: flags, plain and signed numbers, texts, and item and skill shortcuts in their wire
// layout.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Network/PacketStream.h"

class GameplayEventEncoder
{
  public:
    // The stream is held apart so that an encoder can be returned: the bytes it points into move
    // with the vector.
    GameplayEventEncoder()
        : m_bytes(8192, 0),
          m_stream(std::make_unique<CPacketStream>(m_bytes.data(), static_cast<RHXi32>(m_bytes.size())))
    {
    }
    GameplayEventEncoder& Flag(bool on)
    {
        m_stream->WriteFlag(on);
        return *this;
    }
    GameplayEventEncoder& Int(RHXu32 value, RHXi32 bits)
    {
        m_stream->WriteInt(value, bits);
        return *this;
    }
    GameplayEventEncoder& Signed(RHXi32 value, RHXi32 bits)
    {
        m_stream->WriteSignedInt(value, bits);
        return *this;
    }
    // A bit-stream string (the packet stream's string form).
    GameplayEventEncoder& Text(const char* text)
    {
        m_stream->WriteString(text);
        return *this;
    }
    // A present entry: the present flag, then the item body with no state, no amounts and empty
    // attribute entries but the strengthen level and the extension entries (0-4) whose bits are
    // set in activeSockets.
    GameplayEventEncoder& Item(RHXu32 itemId, RHXu32 count, RHXu32 strengthenLevel = 0, RHXu32 activeSockets = 0)
    {
        Flag(true);
        return Body(itemId, count, strengthenLevel, activeSockets);
    }
    // The item body alone (an item shortcut's unpack).
    GameplayEventEncoder& Body(RHXu32 itemId, RHXu32 count, RHXu32 strengthenLevel = 0, RHXu32 activeSockets = 0)
    {
        Flag(false).Int(itemId, 32).Int(count, 16);
        Int(0, 16).Int(0, 16).Int(strengthenLevel, 16).Int(0, 16); // durabilities, level, extra value
        Int(0, 32).Int(0, 32).Int(0, 32).Flag(false);
        for (RHXu32 i = 0; i < 25; ++i)
            Int(0, 8).Flag(i < 5 && ((activeSockets >> i) & 1) != 0);
        return *this;
    }
    // A skill shortcut's form: state flag clear, then the id.
    GameplayEventEncoder& SkillShortcut(RHXu32 id) { return Flag(false).Int(id, 20); }
    // An absent entry.
    GameplayEventEncoder& Empty() { return Flag(false); }
    RHXi32 Bits() const { return m_stream->GetBitPosition(); }
    // The bytes written, less dropBits at the end (a cut event).
    std::vector<RHXu8> Bytes(RHXi32 dropBits = 0) const
    {
        const RHXi32 bits = m_stream->GetBitPosition() - dropBits;
        std::vector<RHXu8> bytes(m_bytes.begin(), m_bytes.begin() + (bits + 7) / 8);
        if (bits % 8)
            bytes.back() &= static_cast<RHXu8>((1u << (bits % 8)) - 1);
        return bytes;
    }

  private:
    std::vector<RHXu8> m_bytes;
    std::unique_ptr<CPacketStream> m_stream;
};
