// The main window's side of the shell: platform start-up and shutdown, the window procedure over
// the message records, the message pump, key, mouse and wheel input, mouse locking and focus.
#include "Client/MainWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "Client/AlertBox.h"
#include "Client/ClientServices.h"
#include "Client/FrameInput.h"
#include "Client/GameInterface.h"
#include "Client/SdlEventTranslation.h"
#include "Input/ApplicationActive.h"
#include "Input/ImeManager.h"
#include "Input/InputDevices.h"
#include "Input/InputState.h"
#include "Input/KeyCodes.h"
#include "Input/KeyboardLayout.h"
#include "Input/WindowMessage.h"
#include "Math/RandomGen.h"
#include "Platform/Clock.h"
#include "Platform/GameEvent.h"
#include "Platform/Process.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Runtime/Interpreter.h"
#include "Video/VideoDevice.h"

namespace
{

constexpr RHXu32 kFocusPlaying = 1;
constexpr RHXu32 kFocusMuted = 2;
// Channel groups: 0 background music, 1-3 the ambient sounds.
constexpr int kBackgroundGroup = 0;

struct PlatformState
{
    bool messageQueueing = false;
    std::deque<WindowMessage> pending; // new records at the front, replayed from the front
    RHXu8 keyboard[256] = {};
    bool capsLockToggled = false;
    bool mouseButtons[3] = {};
    DisplayCaps caps;
    float backgroundVolume = 0.0f;
    float ambientVolume = 0.0f;
    RHXu32 focusSoundState = kFocusPlaying;
    bool mutedOnce = false;
};

PlatformState gState;
// The platform's own generator, made before program entry.
CRandomGenLC gPlatformRandom;

const char kQuitQuestion[] = "Would you like to quit？";
const char kQuitYesScript[] = "CloseWindow();QuitGame();";

void Repaint()
{
    if (CGameInterface* game = GetGameInterface())
        game->RepaintAll();
}

void PostInputEvent(RHXu16 deviceType, RHXu16 objType, RHXu16 code, RHXu16 character, RHXu8 action, RHXf32 value,
                    RHXu8 modifier)
{
    InputEvent event{};
    event.header = {GameEventInput, sizeof(InputEvent)};
    event.deviceType = deviceType;
    event.objType = objType;
    event.objInst = code;
    event.ascii = character;
    event.action = action;
    event.fValue = value;
    event.modifier = modifier;
    DispatchGameEvent(&event.header);
}

RHXu8 Modifiers()
{
    return static_cast<RHXu8>(GetModifierBits());
}

void PostButton(int index, bool down)
{
    PostInputEvent(kInputDeviceMouse, kInputObjectButton, static_cast<RHXu16>(KEY_BUTTON0 + index), 0,
                   down ? kInputActionPress : kInputActionRelease, down ? 1.0f : 0.0f, Modifiers());
}

void CaptureMouse(bool capture)
{
    if (!IsMouseLocked() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// The screen saver may start only while another window is in front (SDL holds it off otherwise).
void AllowScreenSaver(bool allow)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void OnFocus(bool active)
{
    CClientServices& services = ClientServices();
    AllowScreenSaver(!active);
    if (active)
    {
        if (gState.mutedOnce || gState.focusSoundState == kFocusMuted)
        {
            services.SetGroupVolume(kBackgroundGroup, gState.backgroundVolume);
            services.SetGroupVolume(2, gState.ambientVolume);
            services.SetGroupVolume(3, gState.ambientVolume);
            services.SetGroupVolume(1, gState.ambientVolume);
            gState.focusSoundState = kFocusPlaying;
        }
        Repaint();
        ActivateDeviceInput();
        ApplyCursorState();
        return;
    }
    if (gState.focusSoundState == kFocusPlaying)
    {
        gState.ambientVolume = services.GetGroupVolume(2);
        gState.backgroundVolume = services.GetGroupVolume(kBackgroundGroup);
        for (int group : {0, 2, 3, 1})
            services.SetGroupVolume(group, 0.0f);
        gState.mutedOnce = true;
        gState.focusSoundState = kFocusMuted;
    }
    if (!IsDeviceInputActive())
    {
        for (int i = 0; i < 3; ++i)
        {
            if (!gState.mouseButtons[i])
                continue;
            PollCursor();
            CaptureMouse(false);
            gState.mouseButtons[i] = false;
            PostButton(i, false);
        }
    }
    DeactivateDeviceInput();
    ApplyCursorState();
}

void OnDisplayChange(RHXu32 lParam)
{
    const RHXi32 width = static_cast<RHXi32>(lParam & 0xFFFF);
    const RHXi32 height = static_cast<RHXi32>(lParam >> 16);
    const RHXi32 used = width == 800 ? height - 12 : height - 14;
    // A zero size keeps the restored size (the display layer's rule for SetWindowClientSize).
    Platform::SetWindowClientSize(width, width == 0 || height == 0 ? 0 : used);
}

void RaiseMainWindow()
{
    if (VideoState.mainWindow)
        Platform::GetDisplay().ShowWindow(VideoState.mainWindow);
}

void SetTextInput(bool on)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    ResetSdlComposition();
}

const char* GetDesktopResolutionFunction(CObjectBase*, RHXi32, const char**)
{
    return GetDesktopResolutionText();
}

CConsoleFunctionDecl gGetDesktopResolutionDecl(nullptr, "getDesktopResolution", GetDesktopResolutionFunction,
                                               "getDesktopResolution()", 1, 1);

// A headless run has nobody to answer a box.
bool IsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

void InitPlatform(bool consoleWindowEnabled)
{
    // Before SDL starts video: the X11 class of the main window, no SDL signal handlers (the
    // program's own post the quit request), and closing the window is only ever a request.
    setenv("SDL_VIDEO_X11_WMCLASS", "RHX Window Class", 0);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (!consoleWindowEnabled)
        InitInput();
    std::memset(gState.keyboard, 0, sizeof(gState.keyboard));
    std::memset(gState.mouseButtons, 0, sizeof(gState.mouseButtons));
    ReadDisplayCaps();
    gState.capsLockToggled = SDL_WasInit(SDL_INIT_VIDEO) != 0 && (SDL_GetModState() & KMOD_CAPS) != 0;
    if (gState.capsLockToggled)
        gState.keyboard[0x14] |= 0x01;
    // Double-byte input comes through the desktop's input method, which only a real window system
    // has.
    const char* driver = SDL_GetCurrentVideoDriver();
    SetImePresent(driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0));
    gState.messageQueueing = true;

    if (IsHeadless())
        SetAlertsToStderr(true);
    BindAlertSettings();
    SetReportAlerts(ReportAlerts{AlertOK, AlertRetry});
    SetWindowMessageSource(TranslateSdlEvents);
    SetApplyCursorStateHook(ApplyCursorState);
    SetRaiseMainWindowHook(RaiseMainWindow);
    SetImeTextInputHook(SetTextInput);
    VideoHooks.deactivateInput = OnApplicationDeactivate;
    VideoHooks.resumeInput = ResumeInput;
}

void ShutdownPlatform()
{
    gState.messageQueueing = false;
    gState.pending.clear();
    SetMouseLocked(false);
    ApplyCursorState();
    DestroyVideoDevice();
    ShutdownInput();
    SetWindowMessageSource(nullptr);
    SetApplyCursorStateHook(nullptr);
    SetRaiseMainWindowHook(nullptr);
    SetImeTextInputHook(nullptr);
    VideoHooks.deactivateInput = nullptr;
    VideoHooks.resumeInput = nullptr;
    ResetReportAlerts();
    ClearWindowMessages();
}

RHXi32 MainWindowProc(RHXu32 message, RHXu32 wParam, RHXu32 lParam)
{
    CImeManager* ime = CImeManager::Get();
    switch (message)
    {
    case kMsgMove:
        Repaint();
        return 0;
    case kMsgSize:
    {
        RHXi32 width = 0, height = 0;
        if (VideoState.mainWindow)
            Platform::GetDisplay().GetClientSize(VideoState.mainWindow, width, height);
        Platform::SetWindowClientSize(width, height);
        return 0;
    }
    case kMsgActivate:
    {
        const bool active = (wParam & 0xFFFF) != 0;
        SetWindowActive(active);
        OnFocus(active);
        return 0;
    }
    case kMsgClose:
        ClientServices().ShowYesNoDialog(kQuitQuestion, kQuitYesScript, "");
        return 0;
    case kMsgActivateApp:
        if (wParam != 0)
        {
            ReactivateVideoDevice();
            ClientServices().ShowSystemCursor(IsCursorVisible());
            RaiseMainWindow();
        }
        else
            DeactivateVideoDevice();
        return 0;
    case kMsgSetCursor:
    case kMsgMouseActivate:
        return 0;
    case kMsgInputLanguageChangeRequest:
        if (ime && ime->AcceptsLanguageChange())
            SetImeComposing(false);
        return 0;
    case kMsgInputLanguageChange:
        if (ime)
            ime->OnInputLanguageChange();
        return 0;
    case kMsgDisplayChange:
        OnDisplayChange(lParam);
        return 0;
    case kMsgHitTest:
        return 0;
    case kMsgChar:
    {
        const RHXu32 scan = (lParam >> 16) & 0xFF;
        if (scan == 0x38 && (wParam == 0x16 || wParam == ',' || wParam == 'B' || wParam == 'X'))
            return 0;
        if (ime)
            ime->OnChar(wParam, lParam, GetModifierBits());
        return 0;
    }
    case kMsgImeStartComposition:
        if (ime)
            ime->BeginComposition();
        SetImeComposing(true);
        return 0;
    case kMsgImeEndComposition:
        if (ime)
            ime->EndComposition();
        SetImeComposing(false);
        return 0;
    case kMsgImeComposition:
        if (ime)
            ime->OnComposition(lParam);
        return 0;
    case kMsgSysCommand:
        // The screen saver and monitor power commands while in front, the key menu and command 18
        // are refused; everything else has no default handling here. Both answers are 0.
        return 0;
    case kMsgPowerBroadcast:
        return wParam == 0 ? 0x424D5144 : 1;
    case kMsgImeSetContext:
        return 0;
    case kMsgImeNotify:
        if (ime)
            ime->OnNotify(wParam);
        return 0;
    default:
        if (gState.messageQueueing)
            gState.pending.push_front({message, wParam, lParam});
        return 0;
    }
}

bool PumpMessages()
{
    FillWindowMessages();
    WindowMessage message{};
    while (TakeWindowMessage(&message))
    {
        if (message.message == kMsgQuit)
            return false;
        MainWindowProc(message.message, message.wParam, message.lParam);
        ReplayWindowMessage();
    }
    return true;
}

void ReplayWindowMessage()
{
    while (!gState.pending.empty())
    {
        const WindowMessage record = gState.pending.front();
        gState.pending.pop_front();
        const RHXu32 lParam = record.lParam;
        if (!IsDeviceInputActive())
        {
            switch (record.message)
            {
            case kMsgMouseMove:
                if (!IsMouseLocked())
                {
                    MouseMoveEvent move{};
                    move.header = {GameEventMouseMove, sizeof(MouseMoveEvent)};
                    move.xPos = static_cast<RHXi16>(lParam & 0xFFFF);
                    move.yPos = static_cast<RHXi16>(lParam >> 16);
                    move.modifier = Modifiers();
                    DispatchGameEvent(&move.header);
                }
                break;
            case kMsgLeftButtonDown:
            case kMsgRightButtonDown:
            case kMsgMiddleButtonDown:
            case kMsgLeftButtonUp:
            case kMsgRightButtonUp:
            case kMsgMiddleButtonUp:
            {
                const bool down = record.message == kMsgLeftButtonDown || record.message == kMsgRightButtonDown ||
                                  record.message == kMsgMiddleButtonDown;
                const int index = (record.message == kMsgLeftButtonDown || record.message == kMsgLeftButtonUp)     ? 0
                                  : (record.message == kMsgRightButtonDown || record.message == kMsgRightButtonUp) ? 1
                                                                                                                   : 2;
                PollCursor();
                CaptureMouse(down);
                gState.mouseButtons[index] = down;
                PostButton(index, down);
                break;
            }
            case kMsgMouseWheel:
                ProcessMouseWheelMessage(static_cast<RHXi16>(record.wParam >> 16));
                break;
            case kMsgUser10:
            {
                const CGameEvent user{GameEventUser, sizeof(CGameEvent)};
                DispatchGameEvent(&user);
                break;
            }
            default:
                break;
            }
        }
        switch (record.message)
        {
        case kMsgKeyDown:
        case kMsgKeyUp:
            ProcessKeyMessage(record.wParam, record.message, lParam);
            break;
        case kMsgSysKeyDown:
        case kMsgSysKeyUp:
            // Alt+F4 ends the replay; the rest waits for the next pump.
            if (record.wParam == 0x73)
                return;
            ProcessKeyMessage(record.wParam, record.message, lParam);
            break;
        default:
            break;
        }
    }
}

RHXu32 GetPendingMessageCount()
{
    return static_cast<RHXu32>(gState.pending.size());
}

bool IsMessageQueueing()
{
    return gState.messageQueueing;
}

void ProcessFrameInput()
{
    if (!IsDeviceInputActive())
        PollCursor();
    if (TakeQuitRequest(nullptr))
    {
        // Behind the events that came before it.
        FillWindowMessages();
        PostWindowMessage(kMsgQuit, 0, 0);
    }
    if (!PumpMessages())
    {
        const CGameEvent quit{GameEventQuit, sizeof(CGameEvent)};
        DispatchGameEvent(&quit);
    }
    SleepMs(1);
    StepInputDevices();
    RunFrameInputProducer();
}

void ProcessKeyMessage(RHXu32 virtualKey, RHXu32 message, RHXu32 lParam)
{
    const RHXu8 vk = static_cast<RHXu8>(virtualKey);
    const RHXu8 scan = static_cast<RHXu8>((lParam >> 16) & 0xFF);
    const bool byVirtualKey = (vk >= 8 && vk <= 18) || vk == 27 || (vk >= 32 && vk <= 46) || (vk >= 48 && vk <= 57) ||
                              (vk >= 65 && vk <= 90) || (vk >= 112 && vk <= 123);
    RHXu16 code = byVirtualKey ? KeyCodeFromVirtualKey(vk) : KeyCodeFromScanCode(scan);
    // The IME processing key stands for the key of its scan code while an IME is present.
    RHXu8 index = vk;
    if (vk == 0xE5 && IsImePresent())
    {
        const RHXu16 scanKey = KeyCodeFromScanCode(scan);
        int count = 0;
        const KeyCodeRow* rows = GetKeyCodeRows(&count);
        for (int i = 0; i < count; ++i)
            if (rows[i].code == scanKey)
                index = rows[i].virtualKey;
    }
    const bool extended = (lParam & kKeyExtendedBit) != 0;
    const bool repeat = (lParam & kKeyRepeatBit) != 0;
    const bool pressed = message == kMsgKeyDown || message == kMsgSysKeyDown;

    if (code == KEY_RETURN && extended)
        code = KEY_NUMPADENTER;
    else if (code == KEY_CONTROL)
        code = extended ? KEY_RCONTROL : KEY_LCONTROL;
    else if (code == KEY_ALT)
        code = extended ? KEY_RALT : KEY_LALT;
    else if (code == KEY_SHIFT)
        code = scan == 0x36 ? KEY_RSHIFT : KEY_LSHIFT;

    RHXu8 modifier = Modifiers();
    if (code >= KEY_LCONTROL && code <= KEY_RSHIFT)
    {
        static constexpr RHXu32 kBits[6] = {kModLeftControl, kModRightControl, kModLeftAlt,
                                            kModRightAlt,    kModLeftShift,    kModRightShift};
        const RHXu32 bit = kBits[code - KEY_LCONTROL];
        SetModifierBits(pressed ? (GetModifierBits() | bit) : (GetModifierBits() & ~bit));
        modifier = 0;
    }

    RHXu8& entry = gState.keyboard[index];
    if (pressed)
    {
        if (code == KEY_CAPSLOCK)
        {
            gState.capsLockToggled = !gState.capsLockToggled;
            entry = static_cast<RHXu8>(gState.capsLockToggled ? (entry | 0x01) : (entry & ~0x01));
        }
        entry |= 0x80;
    }
    else
        entry &= static_cast<RHXu8>(~0x80);

    // The character by the keyboard state: shift, caps lock, AltGr (control and alt together).
    const bool shift = (gState.keyboard[0x10] & 0x80) != 0;
    const bool capsLock = (gState.keyboard[0x14] & 0x01) != 0;
    const bool altgr = (gState.keyboard[0x11] & 0x80) != 0 && (gState.keyboard[0x12] & 0x80) != 0;
    RHXu16 character = 0;
    if (index >= 0x60 && index <= 0x69)
        character = static_cast<RHXu16>('0' + (index - 0x60)); // keypad digits with num lock on
    else
    {
        // The key of the character: by the virtual key where it names one, else by the scan code.
        const RHXu16 charKey = code >= KEY_LCONTROL && code <= KEY_RSHIFT ? 0 : code;
        character = KeyCodeCharacter(charKey, shift, capsLock, altgr, nullptr);
    }
    PostInputEvent(kInputDeviceKeyboard, kInputObjectKey, code, character,
                   pressed ? (repeat ? kInputActionRepeat : kInputActionPress) : kInputActionRelease,
                   pressed ? 1.0f : 0.0f, modifier);
}

void PollCursor()
{
    if (!IsMouseLocked() || !IsWindowActive())
        return;
    CClientServices& services = ClientServices();
    RHXi32 lockX = 0, lockY = 0;
    if (!services.GetMouseLockPoint(lockX, lockY))
        return;
    RHXi32 x = 0, y = 0;
    services.GetCursorPosition(x, y);
    if (x != lockX)
        PostInputEvent(kInputDeviceMouse, kInputObjectXAxis, 0, 0, kInputActionMove, static_cast<RHXf32>(x - lockX),
                       Modifiers());
    if (y != lockY)
        PostInputEvent(kInputDeviceMouse, kInputObjectYAxis, 0, 0, kInputActionMove, static_cast<RHXf32>(y - lockY),
                       Modifiers());
    services.WarpCursor(lockX, lockY);
}

void ProcessMouseWheelMessage(RHXi32 delta)
{
    if (delta >= 120 || delta <= -120)
        PostInputEvent(kInputDeviceMouse, kInputObjectWheel, 0, 0, kInputActionMove, static_cast<RHXf32>(delta),
                       Modifiers());
}

void ApplyCursorState()
{
    CClientServices& services = ClientServices();
    services.ShowSystemCursor(IsCursorVisible());
    RHXi32 lockX = 0, lockY = 0;
    if (IsWindowActive() && IsMouseLocked() && services.GetMouseLockPoint(lockX, lockY))
        services.WarpCursor(lockX, lockY);
}

RHXu8 GetKeyboardStateEntry(RHXu8 virtualKey)
{
    return gState.keyboard[virtualKey];
}

bool IsMouseButtonDown(int button)
{
    return button >= 0 && button < 3 && gState.mouseButtons[button];
}

void ReadDisplayCaps()
{
    const Platform::DisplayModeInfo desktop = Platform::GetDisplay().GetDesktopMode();
    gState.caps.width = static_cast<RHXi32>(desktop.width);
    gState.caps.height = static_cast<RHXi32>(desktop.height);
    gState.caps.bitsPerPixel = static_cast<RHXi32>(desktop.bitDepth);
    gState.caps.refreshRate = static_cast<RHXi32>(desktop.refreshRate);
}

const DisplayCaps& GetDisplayCaps()
{
    return gState.caps;
}

const char* GetDesktopResolutionText()
{
    char* buffer = Con::returnBuffer(64);
    std::snprintf(buffer, 64, "%d %d %d %d", gState.caps.width, gState.caps.height, gState.caps.bitsPerPixel,
                  gState.caps.refreshRate);
    return buffer;
}

void InitVideoWindow(RHXi32 width, RHXi32 height, const char* title)
{
    RegisterVideoFunctions();
    COpenGLVideoDevice::Probe(); // the result changes nothing here
    Platform::SetWindowTitle(title);
    Platform::SetWindowClientSize(width, height);
    SetWindowPosition(0, 0);
    StartVideoDevice();
    SetTextInput(true);
}

void MinimizeMainWindow()
{
    if (VideoState.mainWindow)
        Platform::GetDisplay().MinimizeWindow(VideoState.mainWindow);
}

void OnApplicationDeactivate(bool stopRendering)
{
    if (IsDeviceInputActive())
        DeactivateDeviceInput();
    if (stopRendering)
        SetApplicationActive(false);
}

void ResumeInput()
{
    ActivateDeviceInput();
    SetApplicationActive(true);
    Repaint();
}

RHXf32 PlatformRandomFloat()
{
    return static_cast<RHXf32>(static_cast<RHXu32>(gPlatformRandom.RandI()) * (1.0 / 2147483648.0));
}
