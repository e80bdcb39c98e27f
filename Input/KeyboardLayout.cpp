// The keyboard layout table: the characters each key code gives alone, with shift and with AltGr,
// read from the X keyboard map, or a built-in US layout when there is no X display.
#include "Input/KeyboardLayout.h"

#include <SDL.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

#include "Input/KeyCodes.h"

namespace
{

std::array<KeyboardLayoutEntry, kMaxKeyCode + 1> gLayout{};

// The US layout by set-1 scan code: the plain and shifted characters (as keysyms, which equal the
// characters below 0x100).
struct UsKey
{
    RHXu8 scan;
    RHXu32 plain;
    RHXu32 shift;
};
constexpr UsKey kUsKeys[] = {
    {0x01, XK_Escape, XK_Escape},
    {0x02, '1', '!'},
    {0x03, '2', '@'},
    {0x04, '3', '#'},
    {0x05, '4', '$'},
    {0x06, '5', '%'},
    {0x07, '6', '^'},
    {0x08, '7', '&'},
    {0x09, '8', '*'},
    {0x0A, '9', '('},
    {0x0B, '0', ')'},
    {0x0C, '-', '_'},
    {0x0D, '=', '+'},
    {0x0E, XK_BackSpace, XK_BackSpace},
    {0x0F, XK_Tab, XK_ISO_Left_Tab},
    {0x10, 'q', 'Q'},
    {0x11, 'w', 'W'},
    {0x12, 'e', 'E'},
    {0x13, 'r', 'R'},
    {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'},
    {0x17, 'i', 'I'},
    {0x18, 'o', 'O'},
    {0x19, 'p', 'P'},
    {0x1A, '[', '{'},
    {0x1B, ']', '}'},
    {0x1C, XK_Return, XK_Return},
    {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'},
    {0x20, 'd', 'D'},
    {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},
    {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},
    {0x25, 'k', 'K'},
    {0x26, 'l', 'L'},
    {0x27, ';', ':'},
    {0x28, '\'', '"'},
    {0x29, '`', '~'},
    {0x2B, '\\', '|'},
    {0x2C, 'z', 'Z'},
    {0x2D, 'x', 'X'},
    {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'},
    {0x31, 'n', 'N'},
    {0x32, 'm', 'M'},
    {0x33, ',', '<'},
    {0x34, '.', '>'},
    {0x35, '/', '?'},
    {0x37, XK_KP_Multiply, XK_KP_Multiply},
    {0x39, ' ', ' '},
    {0x4A, XK_KP_Subtract, XK_KP_Subtract},
    {0x4E, XK_KP_Add, XK_KP_Add},
    {0x56, '\\', '|'},
    {0x9C, XK_KP_Enter, XK_KP_Enter},
    {0xB5, XK_KP_Divide, XK_KP_Divide},
};

// Set-1 scan codes of extended keys (0x80 set) and the Linux input-event key codes they are; the X
// server's key code is that plus 8. Keys below 0x59 without the extended bit are the same number.
struct ExtendedKey
{
    RHXu8 scan;
    RHXu8 evdev;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {0x9C, 96},  {0x9D, 97},  {0xB5, 98},  {0xB7, 99},  {0xB8, 100}, {0xC5, 119}, {0xC7, 102},
    {0xC8, 103}, {0xC9, 104}, {0xCB, 105}, {0xCD, 106}, {0xCF, 107}, {0xD0, 108}, {0xD1, 109},
    {0xD2, 110}, {0xD3, 111}, {0xDB, 125}, {0xDC, 126}, {0xDD, 127},
};

int EvdevFromScan(RHXu8 scan)
{
    if (scan < 0x59)
        return scan;
    if (scan >= 0x64 && scan <= 0x66) // F13-F15
        return 183 + (scan - 0x64);
    for (const ExtendedKey& key : kExtendedKeys)
        if (key.scan == scan)
            return key.evdev;
    return 0;
}

// Fills one level: the character and its dead flag.
void SetLevel(RHXu32 keySym, RHXu16& character, RHXu8& dead)
{
    bool isDead = false;
    character = KeySymToCharacter(keySym, &isDead);
    dead = (character != 0 && isDead) ? 1 : 0;
}

struct XSource
{
    Display* display;
    XkbDescPtr map;
    unsigned int altgrMask;
};

bool XKeySyms(void* context, RHXu8 scanCode, KeySymLevels* levels)
{
    XSource& source = *static_cast<XSource*>(context);
    const int evdev = EvdevFromScan(scanCode);
    if (evdev == 0)
        return false;
    const KeyCode keyCode = static_cast<KeyCode>(evdev + 8);
    if (keyCode < source.map->min_key_code || keyCode > source.map->max_key_code)
        return false;
    const unsigned int masks[3] = {0, ShiftMask, source.altgrMask};
    RHXu32* out[3] = {&levels->plain, &levels->shift, &levels->altgr};
    for (int i = 0; i < 3; ++i)
    {
        unsigned int consumed = 0;
        KeySym keySym = NoSymbol;
        if (XkbTranslateKeyCode(source.map, keyCode, masks[i], &consumed, &keySym) == False)
            keySym = NoSymbol;
        // A level that the key does not have falls back to its plain keysym; AltGr without a
        // level of its own gives no character (as Ctrl+Alt gives none).
        if (i == 2 && (consumed & source.altgrMask) == 0)
            keySym = NoSymbol;
        *out[i] = static_cast<RHXu32>(keySym);
    }
    return true;
}

bool IsLetterKey(RHXu16 code)
{
    return code >= KEY_A && code < KEY_A + 26;
}

} // namespace

RHXu16 CodePointToGbkCharacter(RHXu32 codePoint)
{
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    if (codePoint < 0x80)
        return static_cast<RHXu16>(codePoint);
    char32_t in[1] = {static_cast<char32_t>(codePoint)};
    char out[8];
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    char* src = reinterpret_cast<char*>(in);
    std::size_t srcLeft = sizeof(in);
    char* dst = out;
    std::size_t dstLeft = sizeof(out);
    const std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    const std::size_t written = sizeof(out) - dstLeft;
    if (result == static_cast<std::size_t>(-1))
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(out);
    if (written == 1)
        return bytes[0];
    if (written == 2)
        return static_cast<RHXu16>((bytes[0] << 8) | bytes[1]);
    return 0;
}

RHXu16 KeySymToCharacter(RHXu32 keySym, bool* dead)
{
    *dead = false;
    RHXu32 codePoint = 0;
    if ((keySym >= 0x20 && keySym <= 0x7E) || (keySym >= 0xA0 && keySym <= 0xFF))
        codePoint = keySym; // Latin-1 keysyms are their characters
    else if (keySym >= 0x01000100 && keySym <= 0x0110FFFF)
        codePoint = keySym - 0x01000000; // Unicode keysyms
    else if (keySym >= 0x20A0 && keySym <= 0x20AC)
        codePoint = keySym; // the currency keysyms (the euro sign) are their code points
    else if (keySym >= XK_KP_Multiply && keySym <= XK_KP_9)
        codePoint = keySym - 0xFF80; // "*+,-./0-9" on the keypad
    else
    {
        switch (keySym)
        {
        case XK_BackSpace:
            codePoint = 0x08;
            break;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            codePoint = 0x09;
            break;
        case XK_Return:
        case XK_KP_Enter:
            codePoint = 0x0D;
            break;
        case XK_Escape:
            codePoint = 0x1B;
            break;
        case XK_KP_Space:
            codePoint = 0x20;
            break;
        case XK_KP_Equal:
            codePoint = '=';
            break;
        default:
            break;
        }
        // Dead keysyms give their spacing characters.
        static const struct
        {
            RHXu32 keySym;
            RHXu32 codePoint;
        } kDead[] = {
            {XK_dead_grave, 0x60},        {XK_dead_acute, 0xB4},     {XK_dead_circumflex, 0x5E},
            {XK_dead_tilde, 0x7E},        {XK_dead_macron, 0xAF},    {XK_dead_breve, 0x2D8},
            {XK_dead_abovedot, 0x2D9},    {XK_dead_diaeresis, 0xA8}, {XK_dead_abovering, 0x2DA},
            {XK_dead_doubleacute, 0x2DD}, {XK_dead_caron, 0x2C7},    {XK_dead_cedilla, 0xB8},
            {XK_dead_ogonek, 0x2DB},
        };
        for (const auto& entry : kDead)
        {
            if (entry.keySym == keySym)
            {
                codePoint = entry.codePoint;
                *dead = true;
            }
        }
    }
    return CodePointToGbkCharacter(codePoint);
}

bool UsLayoutKeySyms(void*, RHXu8 scanCode, KeySymLevels* levels)
{
    for (const UsKey& key : kUsKeys)
    {
        if (key.scan == scanCode)
        {
            *levels = {key.plain, key.shift, 0};
            return true;
        }
    }
    *levels = {0, 0, 0};
    return true;
}

void BuildKeyboardLayoutFrom(KeySymSource source, void* context)
{
    gLayout.fill(KeyboardLayoutEntry{});
    for (RHXu16 code = 9; code <= kMaxKeyCode; ++code)
    {
        const RHXu8 scan = ScanCodeFromKeyCode(code);
        if (scan == 0)
            continue;
        KeySymLevels levels{};
        if (!source(context, scan, &levels))
            continue;
        KeyboardLayoutEntry& entry = gLayout[code];
        SetLevel(levels.plain, entry.lower, entry.lowerIsDead);
        SetLevel(levels.shift, entry.upper, entry.upperIsDead);
        SetLevel(levels.altgr, entry.altgr, entry.altgrIsDead);
    }
}

bool BuildKeyboardLayoutFromX()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XkbDescPtr map = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (map == nullptr)
    {
        XCloseDisplay(display);
        return false;
    }
    unsigned int altgrMask = XkbKeysymToModifiers(display, XK_ISO_Level3_Shift);
    if (altgrMask == 0)
        altgrMask = Mod5Mask;
    XSource source{display, map, altgrMask};
    BuildKeyboardLayoutFrom(XKeySyms, &source);
    XkbFreeKeyboard(map, XkbAllComponentsMask, True);
    XCloseDisplay(display);
    return true;
}

void BuildKeyboardLayout()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        driver = std::getenv("SDL_VIDEODRIVER");
    const bool x11 = driver == nullptr || driver[0] == '\0' || SDL_strcasecmp(driver, "x11") == 0;
    if (x11 && BuildKeyboardLayoutFromX())
        return;
    BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr);
}

const KeyboardLayoutEntry& GetKeyboardLayoutEntry(RHXu16 code)
{
    static const KeyboardLayoutEntry kNone{};
    return code <= kMaxKeyCode ? gLayout[code] : kNone;
}

RHXu16 AsciiToKeyCode(RHXu16 character)
{
    for (RHXu16 code = 9; code <= kMaxKeyCode; ++code)
        if (gLayout[code].lower == character)
            return code;
    for (RHXu16 code = 9; code <= kMaxKeyCode; ++code)
        if (gLayout[code].upper == character)
            return code;
    for (RHXu16 code = 9; code <= kMaxKeyCode; ++code)
        if (gLayout[code].altgr == character)
            return code;
    return 0;
}

RHXu16 KeyCodeToAscii(RHXu16 code, int which)
{
    if (code > kMaxKeyCode)
        return 0;
    switch (which)
    {
    case 0:
        return gLayout[code].lower;
    case 1:
        return gLayout[code].upper;
    case 2:
        return gLayout[code].altgr;
    default:
        return 0;
    }
}

RHXu16 KeyCodeCharacter(RHXu16 code, bool shift, bool capsLock, bool altgr, bool* dead)
{
    if (dead != nullptr)
        *dead = false;
    if (code > kMaxKeyCode)
        return 0;
    // Backspace, tab and return type their control characters (the table starts at code 9).
    if (code >= KEY_BACKSPACE && code <= KEY_RETURN && !altgr)
        return code == KEY_BACKSPACE ? 0x08 : code == KEY_TAB ? 0x09 : 0x0D;
    const KeyboardLayoutEntry& entry = gLayout[code];
    if (altgr)
    {
        if (dead != nullptr)
            *dead = entry.altgrIsDead != 0;
        return entry.altgr;
    }
    bool upper = shift;
    if (capsLock && IsLetterKey(code))
        upper = !upper;
    if (dead != nullptr)
        *dead = (upper ? entry.upperIsDead : entry.lowerIsDead) != 0;
    return upper ? entry.upper : entry.lower;
}
