// The application's event interface and its dispatcher.
#include "Client/GameInterface.h"

#include <cstring>

#include "Platform/ReportHandler.h"

namespace
{
CGameInterface* gGameInterface = nullptr;

// A record is handed on only when its size covers what its type carries.
bool SizeFits(const CGameEvent* event)
{
    const RHXu32 size = event->size;
    switch (event->type)
    {
    case GameEventInput:
        return size >= sizeof(InputEvent);
    case GameEventMouseMove:
        return size >= sizeof(MouseMoveEvent);
    case GameEventPacketReceive:
        // A datagram without bytes has no first byte to route by.
        return size > kPacketReceiveHeaderSize && size <= kPacketReceiveHeaderSize + kMaxEventData;
    case GameEventTime:
        return size >= sizeof(TimeEvent);
    case GameEventQuit:
        return size >= sizeof(CGameEvent);
    case GameEventConsole:
    {
        if (size <= kConsoleLineHeaderSize || size > sizeof(ConsoleLineEvent))
            return false;
        const char* text = reinterpret_cast<const ConsoleLineEvent*>(event)->data;
        return std::memchr(text, 0, size - kConsoleLineHeaderSize) != nullptr;
    }
    case GameEventTcpReceive:
        return size >= kTcpReceiveHeaderSize && size <= kTcpReceiveHeaderSize + kMaxEventData;
    case GameEventTcpState:
        return size >= sizeof(TcpStateEvent);
    default:
        return false;
    }
}
} // namespace

CGameInterface::CGameInterface()
{
    gGameInterface = this;
}

CGameInterface::~CGameInterface()
{
    if (gGameInterface == this)
        gGameInterface = nullptr;
}

int CGameInterface::Main(int, char**)
{
    return 0;
}

void CGameInterface::ReleaseTextures() {}
void CGameInterface::RestoreTextures() {}
void CGameInterface::RepaintAll() {}
void CGameInterface::ProcessMouseMoveEvent(const MouseMoveEvent&) {}
void CGameInterface::ProcessInputEvent(const InputEvent&) {}
void CGameInterface::ProcessQuitEvent() {}
void CGameInterface::ProcessTimeEvent(const TimeEvent&) {}
void CGameInterface::ProcessConsoleEvent(const ConsoleLineEvent&) {}
void CGameInterface::ProcessUserEvent(const CGameEvent&) {}
void CGameInterface::ProcessPacketReceiveEvent(const PacketReceiveEvent&) {}
void CGameInterface::ProcessTCPReceiveEvent(const TcpReceiveEvent&) {}
void CGameInterface::ProcessTCPStateEvent(const TcpStateEvent&) {}

void CGameInterface::ProcessEvent(const CGameEvent* event)
{
    if (!event || !m_running || IsReportBusy() || !SizeFits(event))
        return;
    switch (event->type)
    {
    case GameEventInput:
        ProcessInputEvent(*reinterpret_cast<const InputEvent*>(event));
        break;
    case GameEventMouseMove:
        ProcessMouseMoveEvent(*reinterpret_cast<const MouseMoveEvent*>(event));
        break;
    case GameEventPacketReceive:
        ProcessPacketReceiveEvent(*reinterpret_cast<const PacketReceiveEvent*>(event));
        break;
    case GameEventTime:
        ProcessTimeEvent(*reinterpret_cast<const TimeEvent*>(event));
        break;
    case GameEventQuit:
        ProcessQuitEvent();
        break;
    case GameEventConsole:
        ProcessConsoleEvent(*reinterpret_cast<const ConsoleLineEvent*>(event));
        break;
    case GameEventTcpReceive:
        ProcessTCPReceiveEvent(*reinterpret_cast<const TcpReceiveEvent*>(event));
        break;
    case GameEventTcpState:
        ProcessTCPStateEvent(*reinterpret_cast<const TcpStateEvent*>(event));
        break;
    default:
        break;
    }
}

CGameInterface* GetGameInterface()
{
    return gGameInterface;
}

void DispatchToGameInterface(const CGameEvent* event)
{
    if (gGameInterface)
        gGameInterface->ProcessEvent(event);
}
