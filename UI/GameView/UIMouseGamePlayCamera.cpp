// The play control's camera: the held camera keys, the wheel's zoom, the right-button turn,
// mouse-look and the alignment of camera and character. Pitch, yaw and distance belong to the game
// connection, which builds the camera from them every frame.
#include <cmath>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/GameView/PlayControlGameplay.h"
#include "UI/GameView/UIMouseGamePlay.h"

namespace
{
constexpr RHXf32 kTwoPi = 6.2831855f;
constexpr RHXf32 kPi = 3.1415927f;
constexpr RHXf32 kMinFov = 15.0f;
constexpr RHXf32 kMaxFov = 90.0f;
// Mouse sensitivity in the first-person view: 4000 - 40 x the field of view.
constexpr RHXf32 kFovSensitivityBase = 4000.0f;
constexpr RHXf32 kFovSensitivityPerDegree = 40.0f;
// The first-person option's request: the option word's bit 0x400 flipped by the server.
constexpr RHXu32 kViewOptionRequest = 32;
constexpr RHXi32 kFirstPersonOptionBit = 1024;

// Whether tick has reached the due time (the millisecond counter may wrap).
bool Reached(RHXu32 now, RHXu32 due)
{
    return static_cast<RHXi32>(now - due) >= 0;
}

RHXf32 WrapTwoPi(RHXf32 angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

RHXf32 Clamp(RHXf32 value, RHXf32 low, RHXf32 high)
{
    return value < low ? low : (value > high ? high : value);
}

// The connection's control object as a player; null without a connection or for another object.
Player* ConnectionPlayer()
{
    CGameConn* connection = GetServerGameConn();
    return connection ? dynamic_cast<Player*>(connection->GetControlObject()) : nullptr;
}

bool IsAlive(const Player* player)
{
    return player && player->GetLifeState() != CControlObject::kDead;
}
} // namespace

// ---- Keys ----

void CUIMouseGamePlay::SetCameraKey(CameraKey key, bool held)
{
    if (key >= 0 && key < kCameraKeyCount)
        m_cameraKeys[key] = held;
}

bool CUIMouseGamePlay::IsCameraKeyHeld(CameraKey key) const
{
    return key >= 0 && key < kCameraKeyCount && m_cameraKeys[key];
}

void CUIMouseGamePlay::StepCameraKeys(RHXu32 now)
{
    if (Reached(now, m_nextCameraStepTime))
    {
        if (GetServerGameConn() && ClientGameplayState::GetControlPlayer())
        {
            if (m_cameraKeys[kCameraUpKey])
                CGameConn::SetCameraPitch(CGameConn::GetCameraPitch() - kCameraPitchStep);
            if (m_cameraKeys[kCameraDownKey])
                CGameConn::SetCameraPitch(CGameConn::GetCameraPitch() + kCameraPitchStep);
            if (m_cameraKeys[kCameraLeftKey])
                CGameConn::SetCameraYaw(CGameConn::GetCameraYaw() - kCameraYawStep);
            if (m_cameraKeys[kCameraRightKey])
                CGameConn::SetCameraYaw(CGameConn::GetCameraYaw() + kCameraYawStep);
        }
        m_nextCameraStepTime = now + kCameraStepMs;
    }
    if (Reached(now, m_nextZoomStepTime))
    {
        if (m_cameraKeys[kCameraZoomInKey])
            ZoomStep(true);
        if (m_cameraKeys[kCameraZoomOutKey])
            ZoomStep(false);
        m_nextZoomStepTime = now + kZoomStepMs;
    }
}

void CUIMouseGamePlay::PeriodicUpdate()
{
    StepCameraKeys(TickNow());
}

// ---- Zoom ----

void CUIMouseGamePlay::ZoomStep(bool zoomIn)
{
    const Player* player = ConnectionPlayer();
    if (player && player->GetFirstPersonOption())
    {
        IGameViewWorld& world = IGameViewWorld::Get();
        const RHXf32 fov = Clamp(world.GetCameraFov() + (zoomIn ? -kZoomFovStep : kZoomFovStep), kMinFov, kMaxFov);
        world.SetCameraFov(fov);
        m_mouseSensitivity = kFovSensitivityBase - kFovSensitivityPerDegree * fov;
        return;
    }
    if (!zoomIn && m_restoreCameraDistance > m_targetCameraDistance)
        return;
    SetTargetCameraDistance(m_targetCameraDistance + (zoomIn ? -kZoomDistanceStep : kZoomDistanceStep));
    m_zoomAnimating = true;
}

bool CUIMouseGamePlay::OnWheelUp(const UIEvent&)
{
    ZoomStep(true);
    return true;
}

bool CUIMouseGamePlay::OnWheelDown(const UIEvent&)
{
    ZoomStep(false);
    return true;
}

// ---- Alignment and the first-person view ----

void CUIMouseGamePlay::AutoSetPlayerYaw()
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!GetServerGameConn() || !IsAlive(player))
        return;
    RHXf32 difference = WrapTwoPi(CGameConn::GetCameraYaw()) - WrapTwoPi(player->m_yaw);
    if (difference > kPi)
        difference -= kTwoPi;
    else if (difference < -kPi)
        difference += kTwoPi;
    gMoveInputs.yaw += difference;
}

void CUIMouseGamePlay::SetCameraDiffYaw()
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!GetServerGameConn() || !player)
        return;
    // The connection keeps no rotation of its own that could carry the camera on past this.
    CGameConn::SetCameraYaw(WrapTwoPi(player->m_yaw));
}

void CUIMouseGamePlay::RequestFirstPersonView()
{
    CGameConn* connection = GetServerGameConn();
    if (!connection || !ClientGameplayState::GetControlPlayer())
        return;
    auto* event = new CClientGamePlayEvent(kViewOptionRequest);
    const RHXi32 shorts[2] = {kFirstPersonOptionBit, 0};
    event->SetShortArgArray(shorts, 2);
    PostClientGamePlayEvent(connection, event);
}

void CUIMouseGamePlay::ToggleFirstPersonMouse()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (player && player->GetFirstPersonOption())
        SetMouseLook(!GetClientGameplayState().GetMouseLookFlag());
}

void CUIMouseGamePlay::SetMouseLook(bool on)
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    if (on && !player->GetFirstPersonOption())
        return;
    SetViewMode(on);
}

void CUIMouseGamePlay::SetViewMode(bool on)
{
    ClientGameplayState& state = GetClientGameplayState();
    if (on)
    {
        state.SetMouseLookFlag(true);
        state.HideSystemCursor(true);
        CaptureMouse();
        RunInterfaceScript("PopHotKeyMap0");
        Con::setVariable("$IsPressY", "false");
        return;
    }
    ReleaseMouse();
    state.SetMouseLookFlag(false);
    state.HideSystemCursor(false);
    RunInterfaceScript("PushHotKeyMap0");
    Con::setVariable("$IsPressY", "true");
}

// ---- The right button ----

void CUIMouseGamePlay::OnRightMouseDown(const UIEvent& event)
{
    CUIGameViewBase::OnRightMouseDown(event);
    if (FindControlAt(GlobalToLocal(event.point), -1) != this)
        return;
    RunInterfaceScript("DisableChatText");
    m_rightDragState = 1;
    m_rightDragAnchor = event.point;
    const bool mouseLook = IPlayControlGameplay::Get().IsMouseLookActive();
    if (!mouseLook)
        AutoSetPlayerYaw();
    BuildPickRay(event.point);
    CancelTargeting();
    if (!mouseLook)
        CaptureMouse();
    ++m_mouseButtonsDown;
}

void CUIMouseGamePlay::OnRightMouseDragged(const UIEvent& event)
{
    CUIGameViewBase::OnRightMouseDragged(event);
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!GetServerGameConn() || !player || IPlayControlGameplay::Get().IsMouseLookActive())
        return;
    if ((m_rightDragState == 1 || m_rightDragState == 2) && IsAlive(player))
    {
        TurnCameraBy({event.point.x - m_rightDragAnchor.x, event.point.y - m_rightDragAnchor.y}, true);
        m_rightDragState = 2;
    }
    // The next step measures from the anchor again.
    KeepCursorAt(m_rightDragAnchor);
}

void CUIMouseGamePlay::TurnCameraBy(const CPoint2I& offset, bool turnCharacter)
{
    const RHXf32 dx = static_cast<RHXf32>(offset.x) / m_mouseSensitivity;
    const RHXf32 dy = static_cast<RHXf32>(offset.y) / m_mouseSensitivity;
    CGameConn::SetCameraYaw(CGameConn::GetCameraYaw() + dx);
    CGameConn::SetCameraPitch(CGameConn::GetCameraPitch() + dy);
    if (turnCharacter)
        gMoveInputs.yaw += dx;
}

void CUIMouseGamePlay::KeepCursorAt(const CPoint2I& point)
{
    // Where the shell can move the cursor it goes back there, and the canvas remembers the point.
    if (!UIControlHooks::CanWarpCursor())
        return;
    UIControlHooks::WarpCursor(point);
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->SetCursorPosition({static_cast<RHXf32>(point.x), static_cast<RHXf32>(point.y)});
}

void CUIMouseGamePlay::OnRightMouseUp(const UIEvent& event)
{
    CUIGameViewBase::OnRightMouseUp(event);
    if (m_mouseButtonsDown > 0)
        --m_mouseButtonsDown;
    if (m_rightDragState == 2)
        m_rightDragState = 0;
    const bool hasRay = BuildPickRay(event.point);
    const bool mouseLook = IPlayControlGameplay::Get().IsMouseLookActive();
    // The right click; in mouse-look it only picks and the mouse stays captured.
    if (m_rightDragState == 1)
        m_rightDragState = 0;
    if (!mouseLook)
        ReleaseMouse();
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!hasRay || !player || (!mouseLook && player->GetLifeState() == CControlObject::kDead))
        return;
    m_pickedHit = HitRecord{};
    HitRecord hit;
    if (!CastPickRay(kPickMask, true, hit))
        return;
    m_pickedHit = hit;
    if (!mouseLook)
        RightClickObject(hit);
}
