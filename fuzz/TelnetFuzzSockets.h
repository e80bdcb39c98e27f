// Socket services for the telnet fuzz targets: one client whose bytes are the fuzz input, handed
// out a few at a time; after the input the client has closed. What is sent is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Script/Telnet/TelnetConsoleSockets.h"

class TelnetFuzzSockets final : public ITelnetSockets
{
  public:
    static constexpr RHXi32 kListener = 100;
    static constexpr RHXi32 kClient = 101;

    TelnetFuzzSockets(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    RHXi32 OpenListener(RHXi32) override { return kListener; }
    RHXi32 Accept(RHXi32, NetAddress& peer) override
    {
        if (m_accepted)
            return -1;
        m_accepted = true;
        peer = NetAddress{kNetAddressIp, {127, 0, 0, 1}, {}, 4000};
        return kClient;
    }
    TelnetSocketResult Receive(RHXi32, void* buffer, RHXi32 size, RHXi32& count) override
    {
        // Chunks of 1 to 64 bytes, the length taken from the data so the splits vary.
        std::size_t chunk = m_offset < m_size ? 1 + m_data[m_offset] % 64 : 0;
        if (chunk > m_size - m_offset)
            chunk = m_size - m_offset;
        if (chunk > static_cast<std::size_t>(size))
            chunk = static_cast<std::size_t>(size);
        for (std::size_t i = 0; i < chunk; ++i)
            static_cast<std::uint8_t*>(buffer)[i] = m_data[m_offset + i];
        m_offset += chunk;
        count = static_cast<RHXi32>(chunk);
        return TelnetSocketOk;
    }
    TelnetSocketResult Send(RHXi32, const void*, RHXi32) override { return TelnetSocketOk; }
    void Close(RHXi32) override {}

    bool Exhausted() const { return m_offset >= m_size; }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
    bool m_accepted = false;
};
