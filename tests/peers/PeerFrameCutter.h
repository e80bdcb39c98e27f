// The stand-in servers' reading of client frames: cutting the byte stream, deciphering bodies.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// One whole frame a client sent, its body deciphered (mains 4, 8 and 12) or plain (main 15).
struct PeerFrame
{
    RHXu8 tick = 0;
    RHXu8 mainType = 0;
    RHXu8 subType = 0;
    std::vector<RHXu8> body;
};

// Collects bytes and hands out whole frames. Unlike the client's cutter it does not hunt for the
// next mark: a client speaks frame after frame, so a byte other than the mark where a frame must
// start, or a body length above the protocol's limit, is a broken stream. The cutter then reports
// the fault once and takes nothing more; the server closes the connection. It never holds more
// than one header and one body.
class PeerFrameCutter
{
  public:
    // Adds received bytes. False once the stream is broken (error() says why).
    bool Feed(const RHXu8* bytes, std::size_t length);
    // The next whole frame, false when none is complete.
    bool Next(PeerFrame& frame);

    bool Broken() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

  private:
    std::vector<RHXu8> m_pending;
    std::string m_error;
};

// The main types a client sends with an enciphered body.
bool PeerIsEncipheredMain(RHXu8 mainType);
