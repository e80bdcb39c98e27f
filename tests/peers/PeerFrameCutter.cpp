// The stand-in servers' reading of client frames.
#include "PeerFrameCutter.h"

#include "ChatFrameWriter.h"
#include "Common/CipherSuite.h"

namespace
{
constexpr RHXu8 kMark = 0x27;
constexpr std::size_t kHeaderSize = 9;
// The longest body a frame may carry: header and body stay below the 20480-byte frame buffers.
constexpr RHXu32 kMaxBodyLength = 20470;

RHXu32 BodyLength(const RHXu8* header)
{
    return static_cast<RHXu32>(header[5]) | static_cast<RHXu32>(header[6]) << 8 |
           static_cast<RHXu32>(header[7]) << 16 | static_cast<RHXu32>(header[8]) << 24;
}
} // namespace

bool PeerIsEncipheredMain(RHXu8 mainType)
{
    return mainType == 4 || mainType == 8 || mainType == 12;
}

bool PeerFrameCutter::Feed(const RHXu8* bytes, std::size_t length)
{
    if (Broken())
        return false;
    // At most one header and the longest body are waiting: the caller takes frames as they
    // complete, so more than that is a peer that sends faster than it is read.
    if (m_pending.size() + length > 4 * (kHeaderSize + kMaxBodyLength))
    {
        m_error = "too many bytes waiting";
        return false;
    }
    m_pending.insert(m_pending.end(), bytes, bytes + length);
    if (!m_pending.empty() && m_pending[0] != kMark)
        m_error = "a frame does not start with the mark";
    else if (m_pending.size() >= kHeaderSize && BodyLength(m_pending.data()) > kMaxBodyLength)
        m_error = "a frame announces a body above 20470 bytes";
    return !Broken();
}

bool PeerFrameCutter::Next(PeerFrame& frame)
{
    if (Broken() || m_pending.size() < kHeaderSize)
        return false;
    const RHXu32 bodyLength = BodyLength(m_pending.data());
    if (m_pending.size() < kHeaderSize + bodyLength)
        return false;
    frame.tick = m_pending[1];
    frame.mainType = m_pending[2];
    frame.subType = m_pending[3];
    frame.body.assign(m_pending.begin() + kHeaderSize, m_pending.begin() + kHeaderSize + bodyLength);
    if (PeerIsEncipheredMain(frame.mainType) && bodyLength > 0)
    {
        CCipherSuite suite;
        suite.SetKey(CipherBlowfishECB, ChatKeyText(frame.tick, frame.mainType, frame.subType, bodyLength).c_str());
        suite.Decrypt(frame.body.data(), frame.body.data(), static_cast<RHXi32>(bodyLength));
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + kHeaderSize + bodyLength);
    // The next frame must start right after this one.
    if (!m_pending.empty() && m_pending[0] != kMark)
        m_error = "a frame does not start with the mark";
    else if (m_pending.size() >= kHeaderSize && BodyLength(m_pending.data()) > kMaxBodyLength)
        m_error = "a frame announces a body above 20470 bytes";
    return true;
}
