// Bounded reading of a client frame's body for the stand-in servers.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// Reads little-endian fields and int16-counted strings; a read past the body's end (or a
// negative or oversized string count) sets the failed flag and yields zeros, so a handler reads
// its whole layout and then checks Ok() once before acting on anything.
class PeerBodyReader
{
  public:
    explicit PeerBodyReader(const std::vector<RHXu8>& body) : m_body(body) {}

    RHXu32 U8() { return Take(1) ? m_body[m_at - 1] : 0; }
    RHXu32 U16()
    {
        if (!Take(2))
            return 0;
        return static_cast<RHXu32>(m_body[m_at - 2]) | static_cast<RHXu32>(m_body[m_at - 1]) << 8;
    }
    RHXu32 U32()
    {
        const RHXu32 low = U16();
        const RHXu32 high = U16();
        return m_failed ? 0 : (low | high << 16);
    }
    // A counted string of at most maximum bytes (the sender cuts to its field size minus one).
    std::string String(std::size_t maximum)
    {
        const RHXi32 count = static_cast<RHXi16>(U16());
        if (count < 0 || static_cast<std::size_t>(count) > maximum)
            m_failed = true;
        if (m_failed || !Take(static_cast<std::size_t>(count)))
            return {};
        return std::string(m_body.begin() + static_cast<std::ptrdiff_t>(m_at - count),
                           m_body.begin() + static_cast<std::ptrdiff_t>(m_at));
    }
    std::vector<RHXu8> Bytes(std::size_t count)
    {
        if (!Take(count))
            return std::vector<RHXu8>(count, 0);
        return std::vector<RHXu8>(m_body.begin() + static_cast<std::ptrdiff_t>(m_at - count),
                                  m_body.begin() + static_cast<std::ptrdiff_t>(m_at));
    }
    bool Ok() const { return !m_failed; }
    std::size_t Remaining() const { return m_body.size() - m_at; }

  private:
    bool Take(std::size_t count)
    {
        if (m_failed || m_body.size() - m_at < count)
        {
            m_failed = true;
            return false;
        }
        m_at += count;
        return true;
    }

    const std::vector<RHXu8>& m_body;
    std::size_t m_at = 0;
    bool m_failed = false;
};
