// What the application object and the client update call in the subsystems around them. Each
// operation's default calls the owner; tests put recording doubles in their place.
#pragma once

#include "Client/ProcessList.h"
#include "Common/Types.h"
#include "Platform/GameEvent.h"

class CPacketStream;

class CClientServices : public CProcessListConnections
{
  public:
    ~CClientServices() override = default;

    // Slots 1 and 2: every GL texture name dropped; the shader programs re-created, then every
    // texture re-made.
    virtual void ReleaseTextures();
    virtual void RestoreTextures();

    // The canvas (each only called when HasCanvas).
    virtual bool HasCanvas();
    virtual void InvalidateAll();
    virtual void ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier);
    virtual bool CanvasProcessInput(const InputEvent& event);
    virtual void RenderFrame(bool skip);
    virtual void PeriodicNudge();

    // The active action-map set: its bottom map (the global action map), then the others from the
    // most recently pushed down to the second. True when a map took the event.
    virtual bool BottomActionMapProcess(const InputEvent& event);
    virtual bool OtherActionMapsProcess(const InputEvent& event);

    // Received datagrams, on the receive stream: one whose first byte has bit 0 set goes to the
    // connection of its sender (dropped when there is none), the stream at its start; any other to
    // the connectionless handler with its first byte as the message type, the stream after it.
    virtual void RouteConnectionDatagram(const NetAddress& address, CPacketStream* stream);
    virtual void RouteConnectionlessDatagram(const NetAddress& address, RHXu8 messageType, CPacketStream* stream);
    // TCP data for the TCP object of the socket; false when no object owns it.
    virtual bool TcpReceive(RHXi32 socket, const RHXu8* bytes, RHXu32 length);
    // A TCP state change for the TCP object of the socket (2, 3 and 4 reach it; others do not).
    virtual void TcpStateChanged(RHXi32 socket, RHXu32 state);
    // What is due on the game connection; the connect retries and the keep-alive time-out.
    virtual void SendServerConnection();
    virtual void NetTimeStep();
    // A game connection exists and no keep-alive ping of it waits for an answer.
    virtual bool GameConnectionAnswered();
    virtual void ChatReconnectWatch();

    // Gameplay and world updates of the client update.
    virtual void ServerShutdownNotice();
    virtual void MissilesAdvance(RHXu32 stepMs);
    virtual void BeamsAdvance(RHXu32 stepMs);
    virtual void CityWarTick();
    // One step of the automatic move toward its destination.
    virtual void AutoMoveStep();
    virtual void GameClockAdvance(RHXu32 elapsedMs);
    virtual bool HasMissionView();
    virtual void TickTimedMissions();
    virtual bool HasPlayControl();
    virtual void PlayControlPeriodicUpdate();
    virtual void AudioUpdate();

    // Step 2 of the main loop (the window's input).
    virtual void ProcessFrameInput();

    // What the window procedure calls around it: the sound groups muted on focus loss, the
    // canvas's yes/no box and its lock point (the centre of "GUIWindow01_BGPost", client
    // coordinates; false when there is none), the cursor in client coordinates.
    virtual float GetGroupVolume(int group);
    virtual void SetGroupVolume(int group, float volume);
    virtual void ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript);
    virtual bool GetMouseLockPoint(RHXi32& x, RHXi32& y);
    virtual void GetCursorPosition(RHXi32& x, RHXi32& y);
    virtual void WarpCursor(RHXi32 x, RHXi32 y);
    virtual void ShowSystemCursor(bool show);

    CProcessListConnection* ServerConnection() override;
    CProcessListConnection* ControllingConnection(CTimeCriticalObject* object) override;
};

// The services in force: the defaults unless a test set others.
CClientServices& ClientServices();
// Null restores the defaults.
void SetClientServices(CClientServices* services);
