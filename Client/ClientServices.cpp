// The default client services: each calls the subsystem that owns the operation.
#include "Client/ClientServices.h"

#include "Audio/AudioManagerEx.h"
#include "Client/FrameInput.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameClock.h"
#include "Graphics/Effects/Beam.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "Graphics/Effects/Missile.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Input/ActionMap.h"
#include "Network/ChatSocket.h"
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/NetworkEntry.h"
#include "Network/PacketHandler.h"
#include "Network/TcpObject.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Core/UIPlayControl.h"
#include "Video/ShaderManager.h"
#include "Video/VideoDevice.h"

#include <SDL.h>

namespace
{
// The game connection's move queue and control object, as the process list reads them.
class GameConnMoves : public CProcessListConnection
{
  public:
    explicit GameConnMoves(CGameConn* connection) : m_connection(connection) {}
    bool IsMoveQueueFull() override { return m_connection->IsMoveQueueFull(); }
    bool HasMoves() override { return m_connection->HasMoves(); }
    void GetMoves(const CMove*& first, RHXu32& count) override { m_connection->GetMoves(first, count); }
    void ClearMoves(RHXu32 count) override { m_connection->ClearMoves(count); }
    void CollectMove(RHXu32 tickTimeMs) override { m_connection->CollectMove(tickTimeMs); }
    CTimeCriticalObject* GetControlObject() override
    {
        return dynamic_cast<CTimeCriticalObject*>(m_connection->GetControlObject());
    }
    bool AreMovesSuspended() override { return m_connection->AreMovesSuspended(); }

    CGameConn* m_connection;
};

CClientServices gDefaultServices;
CClientServices* gServices = &gDefaultServices;
} // namespace

CClientServices& ClientServices()
{
    return *gServices;
}

void SetClientServices(CClientServices* services)
{
    gServices = services ? services : &gDefaultServices;
}

void CClientServices::ReleaseTextures()
{
    CTextureManager::zombify();
}

void CClientServices::RestoreTextures()
{
    gCgShaderManager.reloadShaders();
    CTextureManager::resurrect();
}

bool CClientServices::HasCanvas()
{
    return CUIMainWnd::Instance() != nullptr;
}

void CClientServices::InvalidateAll()
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->InvalidateAll();
}

void CClientServices::ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->ProcessMousePosition(x, y, modifier);
}

bool CClientServices::CanvasProcessInput(const InputEvent& event)
{
    CUIMainWnd* canvas = CUIMainWnd::Instance();
    return canvas && canvas->ProcessInputEvent(event);
}

void CClientServices::RenderFrame(bool skip)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->RenderFrame(skip);
}

void CClientServices::PeriodicNudge()
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->PeriodicNudge();
}

// The first map of the active action-map set (the global action map pushed at load).
bool CClientServices::BottomActionMapProcess(const InputEvent& event)
{
    return CActionMap::processFirstMap(event);
}

// The other active maps, from the most recently pushed down to the second.
bool CClientServices::OtherActionMapsProcess(const InputEvent& event)
{
    return CActionMap::processOtherMaps(event);
}

void CClientServices::RouteConnectionDatagram(const NetAddress& address, CPacketStream* stream)
{
    if (CNetConn* connection = CNetConn::FindByAddress(address))
        connection->ProcessRawPacket(stream);
}

void CClientServices::RouteConnectionlessDatagram(const NetAddress& address, RHXu8 messageType,
                                                  CPacketStream* stream)
{
    if (PacketHandler* handler = PacketHandler::GetInstance())
        handler->HandlePacket(address, messageType, stream);
}

bool CClientServices::TcpReceive(RHXi32 socket, const RHXu8* bytes, RHXu32 length)
{
    return DeliverTcpData(socket, bytes, static_cast<RHXi32>(length));
}

void CClientServices::TcpStateChanged(RHXi32 socket, RHXu32 state)
{
    DeliverTcpState(socket, state);
}

void CClientServices::SendServerConnection()
{
    ::SendServerConnection();
}

void CClientServices::NetTimeStep()
{
    ::NetTimeStep();
}

bool CClientServices::GameConnectionAnswered()
{
    CGameConn* connection = GetServerGameConn();
    return connection && connection->GetPingSendCount() == 0;
}

void CClientServices::ChatReconnectWatch()
{
    ChatSocketInstance.CheckConnection();
}

void CClientServices::ServerShutdownNotice()
{
    ClientGameplayState::ServerShutdownNotice();
}

void CClientServices::MissilesAdvance(RHXu32 stepMs)
{
    MissileList::Advance(stepMs);
}

void CClientServices::BeamsAdvance(RHXu32 stepMs)
{
    BeamList::Advance(stepMs);
}

void CClientServices::CityWarTick()
{
    CityWarState::Tick();
}

void CClientServices::AutoMoveStep()
{
    ::AutoMoveStep();
}

void CClientServices::GameClockAdvance(RHXu32 elapsedMs)
{
    g_GameClock.Advance(elapsedMs);
}

bool CClientServices::HasMissionView()
{
    return CUIMissionView::Instance() != nullptr;
}

void CClientServices::TickTimedMissions()
{
    if (CUIMissionView* view = CUIMissionView::Instance())
        view->TickTimedMissions();
}

bool CClientServices::HasPlayControl()
{
    return IPlayControl::Instance() != nullptr;
}

void CClientServices::PlayControlPeriodicUpdate()
{
    if (IPlayControl* control = IPlayControl::Instance())
        control->PeriodicUpdate();
}

void CClientServices::AudioUpdate()
{
    if (gAudioManager)
        gAudioManager->Update();
}

void CClientServices::ProcessFrameInput()
{
    ::ProcessFrameInput();
}

float CClientServices::GetGroupVolume(int group)
{
    RHXf32 volume = 0.0f;
    if (gAudioManager)
        gAudioManager->GetGroupVolume(group, volume);
    return volume;
}

void CClientServices::SetGroupVolume(int group, float volume)
{
    if (gAudioManager)
        gAudioManager->SetGroupVolume(group, volume);
}

void CClientServices::ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->ShowYesNoDialog(text, yesScript, noScript);
}

bool CClientServices::GetMouseLockPoint(RHXi32& x, RHXi32& y)
{
    CUIMainWnd* canvas = CUIMainWnd::Instance();
    return canvas && canvas->GetBGPostCentre("GUIWindow01_BGPost", x, y);
}

void CClientServices::GetCursorPosition(RHXi32& x, RHXi32& y)
{
    int cx = 0, cy = 0;
    SDL_GetMouseState(&cx, &cy);
    x = cx;
    y = cy;
}

void CClientServices::WarpCursor(RHXi32 x, RHXi32 y)
{
    if (VideoState.mainWindow)
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(VideoState.mainWindow), x, y);
}

void CClientServices::ShowSystemCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

CProcessListConnection* CClientServices::ServerConnection()
{
    // The adapter is rebuilt for whatever connection exists now (it may change between calls).
    static GameConnMoves moves(nullptr);
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return nullptr;
    moves.m_connection = connection;
    return &moves;
}

// A member the player steers is a control object; the client's one connection that can control
// it is the server's game connection.
CProcessListConnection* CClientServices::ControllingConnection(CTimeCriticalObject* member)
{
    auto* control = dynamic_cast<CControlObject*>(member);
    CGameConn* connection = control ? control->GetControllingConnection() : nullptr;
    if (!connection || connection != GetServerGameConn())
        return nullptr;
    return ServerConnection();
}
