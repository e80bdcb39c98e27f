// The lock keys of the X11 keyboard: Caps Lock is the Lock modifier of the core keyboard, which
// XKB can latch or lock for every client of the display.
#include "Platform/KeyboardLocks.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace Platform
{
bool SetX11CapsLock(bool on)
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Bool done = XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(display, False);
    XCloseDisplay(display);
    return done == True;
}
} // namespace Platform
