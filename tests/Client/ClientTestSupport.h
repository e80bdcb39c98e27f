// Shared doubles of the shell tests: recording client services, a connection double with a move
// queue, a time-critical object that logs its ticks, and a settable millisecond source.
#pragma once

#include <string>
#include <vector>

#include "Client/ClientServices.h"
#include "Client/ProcessList.h"
#include "Network/Move.h"

namespace ClientTest
{
// Everything the doubles do, in order ("render full", "tick A", "interp A 0.5", ...).
std::vector<std::string>& Log();
std::string Joined(const std::vector<std::string>& entries);
// The log entries that start with prefix, in order.
std::vector<std::string> Entries(const std::string& prefix);

// The millisecond source of the shell while installed (SetClientTickSource).
struct FakeClock
{
    static RHXu32 sNow;
    static RHXu32 Now() { return sNow; }
};

// A move queue and control object, as the process list sees a game connection.
class ConnectionDouble : public CProcessListConnection
{
  public:
    bool IsMoveQueueFull() override { return m_full; }
    bool HasMoves() override { return m_moves.size() > m_processed; }
    void GetMoves(const CMove*& first, RHXu32& count) override;
    void ClearMoves(RHXu32 count) override;
    void CollectMove(RHXu32 tickTimeMs) override;
    CTimeCriticalObject* GetControlObject() override { return m_control; }
    bool AreMovesSuspended() override { return m_suspended; }

    // Queues a move whose id is the given one.
    void QueueMove(RHXu32 id);

    bool m_full = false;
    bool m_suspended = false;
    CTimeCriticalObject* m_control = nullptr;
    std::vector<CMove> m_moves;
    std::size_t m_processed = 0;
};

// The services with every operation recorded; connections come from the members.
class RecordingServices : public CClientServices
{
  public:
    void ReleaseTextures() override { Log().push_back("release textures"); }
    void RestoreTextures() override { Log().push_back("restore textures"); }
    bool HasCanvas() override { return m_canvas; }
    void InvalidateAll() override { Log().push_back("invalidate all"); }
    void ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier) override;
    bool CanvasProcessInput(const InputEvent& event) override;
    void RenderFrame(bool skip) override { Log().push_back(skip ? "render skipped" : "render full"); }
    void PeriodicNudge() override { Log().push_back("nudge"); }
    bool BottomActionMapProcess(const InputEvent& event) override;
    bool OtherActionMapsProcess(const InputEvent& event) override;
    // Both log the stream's bytes from its position on.
    void RouteConnectionDatagram(const NetAddress& address, CPacketStream* stream) override;
    void RouteConnectionlessDatagram(const NetAddress& address, RHXu8 messageType, CPacketStream* stream) override;
    bool TcpReceive(RHXi32 socket, const RHXu8* bytes, RHXu32 length) override;
    void TcpStateChanged(RHXi32 socket, RHXu32 state) override;
    void SendServerConnection() override { Log().push_back("send"); }
    void NetTimeStep() override { Log().push_back("net step"); }
    bool GameConnectionAnswered() override { return m_gameConnectionAnswered; }
    void ChatReconnectWatch() override { Log().push_back("chat watch"); }
    void ServerShutdownNotice() override { Log().push_back("shutdown notice"); }
    void MissilesAdvance(RHXu32 stepMs) override { Log().push_back("missiles " + std::to_string(stepMs)); }
    void BeamsAdvance(RHXu32 stepMs) override { Log().push_back("beams " + std::to_string(stepMs)); }
    void CityWarTick() override { Log().push_back("city war"); }
    void AutoMoveStep() override { Log().push_back("auto move"); }
    void GameClockAdvance(RHXu32 elapsedMs) override { Log().push_back("game clock " + std::to_string(elapsedMs)); }
    bool HasMissionView() override { return m_missionView; }
    void TickTimedMissions() override { Log().push_back("timed missions"); }
    bool HasPlayControl() override { return m_playControl; }
    void PlayControlPeriodicUpdate() override { Log().push_back("play control"); }
    void AudioUpdate() override { Log().push_back("audio"); }
    void ProcessFrameInput() override;
    CProcessListConnection* ServerConnection() override;
    CProcessListConnection* ControllingConnection(CTimeCriticalObject* object) override;

    bool m_canvas = false;
    bool m_missionView = false;
    bool m_playControl = false;
    bool m_gameConnectionAnswered = false;
    // Which input consumer takes input events: "bottom", "canvas", "others" or "".
    std::string m_inputTaker;
    bool m_tcpObjectExists = true;
    // The connection to the server (logged as "server connection" when asked for), and the
    // connection that controls m_controlled.
    ConnectionDouble* m_server = nullptr;
    ConnectionDouble* m_controller = nullptr;
    CTimeCriticalObject* m_controlled = nullptr;
    // Run at each frame-input step (after logging "frame input").
    void (*m_onFrameInput)(RecordingServices& self) = nullptr;
    int m_frameInputs = 0;
};

// A time-critical object that logs its ticks under a label; a tick may run an action first. It
// registers without a datablock and joins only the list a test appends it to.
class ProbeObject : public CTimeCriticalObject
{
  public:
    explicit ProbeObject(std::string label) : m_label(std::move(label)) {}
    ~ProbeObject() override;
    bool OnAdd() override { return CRenderableObject::OnAdd(); }
    void ProcessTick(const CMove* move) override;
    void InterpolateTick(RHXf32 fraction) override;
    void AdvanceTime(RHXf32 seconds) override;

    std::string m_label;
    // Run at the end of each ProcessTick (it may delete this object).
    void (*m_onTick)(ProbeObject* self) = nullptr;
    CTimeCriticalObject* m_target = nullptr;
    CProcessList* m_list = nullptr;
};
} // namespace ClientTest
