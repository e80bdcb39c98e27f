// The lock keys of the X11 keyboard, set through the XKB extension.
#pragma once

namespace Platform
{
// Locks or unlocks Caps Lock on the X display named by the environment; false when there is no
// X display or it refuses the change.
bool SetX11CapsLock(bool on);
} // namespace Platform
