// Shared doubles of the shell tests.
#include "ClientTestSupport.h"

#include <cstdio>

#include "Network/PacketStream.h"

namespace ClientTest
{
RHXu32 FakeClock::sNow = 0;

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

std::string Joined(const std::vector<std::string>& entries)
{
    std::string all;
    for (const std::string& entry : entries)
        all += (all.empty() ? "" : " | ") + entry;
    return all;
}

std::vector<std::string> Entries(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : Log())
        if (entry.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry);
    return found;
}

void ConnectionDouble::GetMoves(const CMove*& first, RHXu32& count)
{
    count = static_cast<RHXu32>(m_moves.size() - m_processed);
    first = count ? &m_moves[m_processed] : nullptr;
}

void ConnectionDouble::ClearMoves(RHXu32 count)
{
    m_processed += count;
    Log().push_back("clear moves " + std::to_string(count));
}

void ConnectionDouble::CollectMove(RHXu32 tickTimeMs)
{
    Log().push_back("collect " + std::to_string(tickTimeMs));
}

void ConnectionDouble::QueueMove(RHXu32 id)
{
    CMove move;
    move.id = id;
    m_moves.push_back(move);
}

void RecordingServices::ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier)
{
    Log().push_back("mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(modifier));
}

bool RecordingServices::CanvasProcessInput(const InputEvent&)
{
    Log().push_back("input canvas");
    return m_inputTaker == "canvas";
}

bool RecordingServices::BottomActionMapProcess(const InputEvent&)
{
    Log().push_back("input bottom");
    return m_inputTaker == "bottom";
}

bool RecordingServices::OtherActionMapsProcess(const InputEvent&)
{
    Log().push_back("input others");
    return m_inputTaker == "others";
}

namespace
{
std::string AddressText(const NetAddress& address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", address.netNum[0], address.netNum[1], address.netNum[2],
                  address.netNum[3], address.port);
    return text;
}


// The stream's bytes from its (byte-aligned) position to its end.
std::string RestOf(const CPacketStream* stream)
{
    const RHXi32 from = stream->GetBytePosition();
    return std::string(reinterpret_cast<const char*>(stream->GetBuffer()) + from,
                       static_cast<std::size_t>(stream->GetByteSize() - from));
}
} // namespace

void RecordingServices::RouteConnectionDatagram(const NetAddress& address, CPacketStream* stream)
{
    Log().push_back("connection " + AddressText(address) + " " + RestOf(stream));
}

void RecordingServices::RouteConnectionlessDatagram(const NetAddress& address, RHXu8 messageType,
                                                    CPacketStream* stream)
{
    Log().push_back("connectionless " + AddressText(address) + " type " + std::to_string(messageType) + " " +
                    RestOf(stream));
}

bool RecordingServices::TcpReceive(RHXi32 socket, const RHXu8* bytes, RHXu32 length)
{
    Log().push_back("tcp data " + std::to_string(socket) + " " + std::string(reinterpret_cast<const char*>(bytes), length));
    return m_tcpObjectExists;
}

void RecordingServices::TcpStateChanged(RHXi32 socket, RHXu32 state)
{
    Log().push_back("tcp state " + std::to_string(socket) + " " + std::to_string(state));
}

void RecordingServices::ProcessFrameInput()
{
    Log().push_back("frame input");
    ++m_frameInputs;
    if (m_onFrameInput)
        m_onFrameInput(*this);
}

CProcessListConnection* RecordingServices::ServerConnection()
{
    Log().push_back("server connection");
    return m_server;
}

CProcessListConnection* RecordingServices::ControllingConnection(CTimeCriticalObject* object)
{
    return object == m_controlled ? m_controller : nullptr;
}

ProbeObject::~ProbeObject()
{
    Log().push_back("destroy " + m_label);
}

void ProbeObject::ProcessTick(const CMove* move)
{
    Log().push_back("tick " + m_label + (move ? " move " + std::to_string(move->id) : ""));
    // Last: the action may delete this object.
    if (m_onTick)
        m_onTick(this);
}

void ProbeObject::InterpolateTick(RHXf32 fraction)
{
    char text[64];
    std::snprintf(text, sizeof text, "interp %s %g", m_label.c_str(), static_cast<double>(fraction));
    Log().push_back(text);
}

void ProbeObject::AdvanceTime(RHXf32 seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "advance %s %g", m_label.c_str(), static_cast<double>(seconds));
    Log().push_back(text);
}
} // namespace ClientTest
