// Turns SDL events into the main window's message records.
#include "Client/SdlEventTranslation.h"

#include <cstring>
#include <string>

#include "Input/GbkText.h"
#include "Input/ImeManager.h"
#include "Input/KeyCodes.h"
#include "Input/WindowMessage.h"
#include "Platform/Display.h"
#include "Video/VideoDevice.h"

namespace
{

// SDL scancodes of the keys of the key-code table, with their key codes.
struct SdlKeyRow
{
    SDL_Scancode scancode;
    RHXu16 code;
};
constexpr SdlKeyRow kSdlKeys[] = {
    {SDL_SCANCODE_RETURN, 3},        {SDL_SCANCODE_ESCAPE, 9},
    {SDL_SCANCODE_BACKSPACE, 1},     {SDL_SCANCODE_TAB, 2},
    {SDL_SCANCODE_SPACE, 10},        {SDL_SCANCODE_MINUS, 60},
    {SDL_SCANCODE_EQUALS, 61},       {SDL_SCANCODE_LEFTBRACKET, 62},
    {SDL_SCANCODE_RIGHTBRACKET, 63}, {SDL_SCANCODE_BACKSLASH, 64},
    {SDL_SCANCODE_NONUSHASH, 64},    {SDL_SCANCODE_SEMICOLON, 65},
    {SDL_SCANCODE_APOSTROPHE, 66},   {SDL_SCANCODE_GRAVE, 59},
    {SDL_SCANCODE_COMMA, 67},        {SDL_SCANCODE_PERIOD, 68},
    {SDL_SCANCODE_SLASH, 69},        {SDL_SCANCODE_CAPSLOCK, 8},
    {SDL_SCANCODE_PRINTSCREEN, 19},  {SDL_SCANCODE_SCROLLLOCK, 112},
    {SDL_SCANCODE_PAUSE, 7},         {SDL_SCANCODE_INSERT, 20},
    {SDL_SCANCODE_HOME, 14},         {SDL_SCANCODE_PAGEUP, 12},
    {SDL_SCANCODE_DELETE, 21},       {SDL_SCANCODE_END, 13},
    {SDL_SCANCODE_PAGEDOWN, 11},     {SDL_SCANCODE_RIGHT, 17},
    {SDL_SCANCODE_LEFT, 15},         {SDL_SCANCODE_DOWN, 18},
    {SDL_SCANCODE_UP, 16},           {SDL_SCANCODE_NUMLOCKCLEAR, 111},
    {SDL_SCANCODE_KP_DIVIDE, 85},    {SDL_SCANCODE_KP_MULTIPLY, 80},
    {SDL_SCANCODE_KP_MINUS, 83},     {SDL_SCANCODE_KP_PLUS, 81},
    {SDL_SCANCODE_KP_ENTER, 86},     {SDL_SCANCODE_KP_0, 70},
    {SDL_SCANCODE_KP_PERIOD, 84},    {SDL_SCANCODE_NONUSBACKSLASH, 128},
    {SDL_SCANCODE_APPLICATION, 121}, {SDL_SCANCODE_HELP, 22},
    {SDL_SCANCODE_KP_COMMA, 82},     {SDL_SCANCODE_LCTRL, 113},
    {SDL_SCANCODE_LSHIFT, 117},      {SDL_SCANCODE_LALT, 115},
    {SDL_SCANCODE_LGUI, 119},        {SDL_SCANCODE_RCTRL, 114},
    {SDL_SCANCODE_RSHIFT, 118},      {SDL_SCANCODE_RALT, 116},
    {SDL_SCANCODE_RGUI, 120},
};

// The key code of an SDL scancode; 0 for keys the table has no row for.
RHXu16 KeyCodeOfScancode(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<RHXu16>(33 + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<RHXu16>(24 + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0)
        return 23;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<RHXu16>(87 + (scancode - SDL_SCANCODE_F1));
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return static_cast<RHXu16>(99 + (scancode - SDL_SCANCODE_F13));
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<RHXu16>(71 + (scancode - SDL_SCANCODE_KP_1));
    for (const SdlKeyRow& row : kSdlKeys)
        if (row.scancode == scancode)
            return row.code;
    return 0;
}

// The virtual key of a key code's row as a key message carries it.
RHXu8 MessageVirtualKey(RHXu16 code, bool numLock)
{
    switch (code)
    {
    case 113:
    case 114:
        return 0x11; // control
    case 115:
    case 116:
        return 0x12; // alt
    case 117:
    case 118:
        return 0x10; // shift
    case 86:
        return 0x0D; // numpad enter is return, extended
    default:
        break;
    }
    if (!numLock && code >= 70 && code <= 79)
    {
        // Insert, End, Down, Page Down, Left, Clear, Right, Home, Up, Page Up.
        static constexpr RHXu8 kNavigation[10] = {0x2D, 0x23, 0x28, 0x22, 0x25, 0x0C, 0x27, 0x24, 0x26, 0x21};
        return kNavigation[code - 70];
    }
    if (!numLock && code == 84)
        return 0x2E; // Delete
    int count = 0;
    const KeyCodeRow* rows = GetKeyCodeRows(&count);
    for (int i = 0; i < count; ++i)
        if (rows[i].code == code)
            return rows[i].virtualKey;
    return 0;
}

bool IsMainWindowEvent(Uint32 windowID)
{
    if (VideoState.mainWindow == nullptr || windowID == 0)
        return true;
    return SDL_GetWindowID(static_cast<SDL_Window*>(VideoState.mainWindow)) == windowID;
}

bool gComposing = false;

void PostKey(const SDL_KeyboardEvent& key)
{
    SdlKeyTranslation t{};
    TranslateSdlScancode(key.keysym.scancode, (key.keysym.mod & KMOD_NUM) != 0, &t);
    const bool pressed = key.type == SDL_KEYDOWN;
    const bool altKey = t.virtualKey == 0x12;
    const bool altHeld = (key.keysym.mod & KMOD_ALT) != 0;
    const bool ctrlHeld = (key.keysym.mod & KMOD_CTRL) != 0;
    // Alt without control (control and alt together are AltGr) makes system keys, as does F10.
    const bool system = ((altHeld || altKey) && !ctrlHeld) || t.virtualKey == 0x79;
    RHXu32 lParam = 1u | (static_cast<RHXu32>(t.scanCode) << 16);
    if (t.extended)
        lParam |= kKeyExtendedBit;
    if (altHeld)
        lParam |= kKeyAltBit;
    if (!pressed)
        lParam |= kKeyRepeatBit | kKeyReleasedBit;
    else if (key.repeat)
        lParam |= kKeyRepeatBit;
    const RHXu32 message = pressed ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
    PostWindowMessage(message, t.virtualKey, lParam);
}

void PostCharacters(const std::string& gbk)
{
    for (char c : gbk)
        PostWindowMessage(kMsgChar, static_cast<RHXu8>(c), 1);
}

// The byte offset in GBK text of a cursor counted in characters.
RHXu32 GbkOffsetOfCharacter(const std::string& gbk, int characters)
{
    RHXu32 offset = 0;
    for (int i = 0; i < characters && offset < gbk.size(); ++i)
        offset += (IsGbkLeadByte(static_cast<unsigned char>(gbk[offset])) && offset + 1 < gbk.size()) ? 2 : 1;
    return offset;
}

void PostEditing(const char* utf8, int start)
{
    const std::string gbk = Utf8ToGbk(utf8, std::strlen(utf8));
    if (gbk.empty())
    {
        if (gComposing)
        {
            SetImeContextComposition("", 0);
            PostWindowMessage(kMsgImeComposition, 0, kCompString | kCompCursorPos);
            PostWindowMessage(kMsgImeEndComposition, 0, 0);
            gComposing = false;
        }
        return;
    }
    if (!gComposing)
    {
        PostWindowMessage(kMsgImeStartComposition, 0, 0);
        gComposing = true;
    }
    SetImeContextComposition(gbk.c_str(), GbkOffsetOfCharacter(gbk, start));
    PostWindowMessage(kMsgImeComposition, 0, kCompString | kCompCursorPos);
}

void PostText(const char* utf8)
{
    const std::string gbk = Utf8ToGbk(utf8, std::strlen(utf8));
    if (gComposing)
    {
        // The end of a composition: its result string arrives through the composition message.
        SetImeContextResult(gbk.c_str());
        SetImeContextComposition("", 0);
        PostWindowMessage(kMsgImeComposition, 0, kCompResultString | kCompString | kCompCursorPos);
        PostWindowMessage(kMsgImeEndComposition, 0, 0);
        gComposing = false;
        return;
    }
    PostCharacters(gbk);
}

void PostWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_MOVED:
        PostWindowMessage(kMsgMove, 0, MakeLParam(window.data1, window.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        PostWindowMessage(kMsgSize, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostWindowMessage(kMsgActivateApp, 1, 0);
        PostWindowMessage(kMsgActivate, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PostWindowMessage(kMsgActivateApp, 0, 0);
        PostWindowMessage(kMsgActivate, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostWindowMessage(kMsgClose, 0, 0);
        break;
    default:
        break;
    }
}

RHXu32 MouseButtonMessage(Uint8 button, bool down)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return down ? kMsgLeftButtonDown : kMsgLeftButtonUp;
    case SDL_BUTTON_RIGHT:
        return down ? kMsgRightButtonDown : kMsgRightButtonUp;
    case SDL_BUTTON_MIDDLE:
        return down ? kMsgMiddleButtonDown : kMsgMiddleButtonUp;
    default:
        return 0;
    }
}

} // namespace

bool TranslateSdlScancode(SDL_Scancode scancode, bool numLock, SdlKeyTranslation* out)
{
    *out = {};
    const RHXu16 code = KeyCodeOfScancode(scancode);
    if (code == 0)
        return false;
    const RHXu8 scan = ScanCodeFromKeyCode(code);
    out->virtualKey = MessageVirtualKey(code, numLock);
    out->scanCode = static_cast<RHXu8>(scan & 0x7F);
    out->extended = (scan & 0x80) != 0;
    return true;
}

bool TranslateSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        // Only the window manager or the session asks this way: it is a close request.
        PostWindowMessage(kMsgClose, 0, 0);
        return true;
    case SDL_WINDOWEVENT:
        if (!IsMainWindowEvent(event.window.windowID))
            return false;
        PostWindowEvent(event.window);
        return true;
    case SDL_DISPLAYEVENT:
    {
        const Platform::DisplayModeInfo desktop = Platform::GetDisplay().GetDesktopMode();
        PostWindowMessage(kMsgDisplayChange, desktop.bitDepth,
                          MakeLParam(static_cast<RHXi32>(desktop.width), static_cast<RHXi32>(desktop.height)));
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKey(event.key);
        return true;
    case SDL_TEXTINPUT:
        PostText(event.text.text);
        return true;
    case SDL_TEXTEDITING:
        PostEditing(event.edit.text, event.edit.start);
        return true;
    case SDL_TEXTEDITING_EXT:
        if (event.editExt.text != nullptr)
        {
            PostEditing(event.editExt.text, event.editExt.start);
            SDL_free(event.editExt.text);
        }
        return true;
    case SDL_MOUSEMOTION:
        PostWindowMessage(kMsgMouseMove, event.motion.state, MakeLParam(event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const RHXu32 message = MouseButtonMessage(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        if (message == 0)
            return false;
        PostWindowMessage(message, 0, MakeLParam(event.button.x, event.button.y));
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        RHXi32 steps = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            steps = -steps;
        const RHXi32 delta = steps * 120;
        if (delta == 0)
            return false;
        PostWindowMessage(kMsgMouseWheel, static_cast<RHXu32>(delta) << 16, 0);
        return true;
    }
    default:
        return false;
    }
}

void TranslateSdlEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateSdlEvent(event);
}

void ResetSdlComposition()
{
    gComposing = false;
}
