// The application's event interface: every outside happening reaches the one application object
// as a CGameEvent through CGameInterface::ProcessEvent, which calls the slot of its type.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

class CGameInterface
{
  public:
    // Becomes the one game interface (the global pointer) and sets the running flag.
    CGameInterface();
    // Clears the global pointer when it is this one.
    virtual ~CGameInterface();
    CGameInterface(const CGameInterface&) = delete;
    CGameInterface& operator=(const CGameInterface&) = delete;

    // The slots in their order; the base's versions do nothing and Main returns 0.
    virtual int Main(int argc, char** argv);                                // 0
    virtual void ReleaseTextures();                                         // 1
    virtual void RestoreTextures();                                         // 2
    virtual void RepaintAll();                                              // 3
    virtual void ProcessMouseMoveEvent(const MouseMoveEvent& event);        // 4: type 1
    virtual void ProcessInputEvent(const InputEvent& event);                // 5: type 0
    virtual void ProcessQuitEvent();                                        // 6: type 4
    virtual void ProcessTimeEvent(const TimeEvent& event);                  // 7: type 3
    virtual void ProcessConsoleEvent(const ConsoleLineEvent& event);        // 8: type 5
    virtual void ProcessUserEvent(const CGameEvent& event);                 // 9: never dispatched
    virtual void ProcessPacketReceiveEvent(const PacketReceiveEvent& event); // 10: type 2
    virtual void ProcessTCPReceiveEvent(const TcpReceiveEvent& event);      // 11: type 6
    virtual void ProcessTCPStateEvent(const TcpStateEvent& event);          // 12: type 8

    // Calls the slot of the event's type. Nothing while the running flag is clear or a report box
    // is up (IsReportBusy): such events are dropped, not queued. Types 7 and 9 and above are
    // ignored, and so is a record whose size cannot hold what its type carries (a datagram below
    // 20 bytes, or without bytes, or above 20 + 1500; TCP data below 8 or above 8 + 1500; a console
    // line without its terminating zero within its size). The record is not kept.
    void ProcessEvent(const CGameEvent* event);

    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }

  private:
    bool m_running = true;
};

// The one game interface, or null.
CGameInterface* GetGameInterface();
// The dispatch point's handler: ProcessEvent on the one game interface (registered with
// SetGameEventHandler by the application).
void DispatchToGameInterface(const CGameEvent* event);
