// The IME operations that script functions reach, as the window layer registers them.
#include "Platform/ImeControl.h"

namespace
{
ImeControl gControl{};
}

void SetImeControl(const ImeControl& control)
{
    gControl = control;
}

bool ImeSetOpen(bool open)
{
    if (!gControl.setOpen)
        return false; // no IME layer yet: not available
    gControl.setOpen(open);
    return true;
}

bool ImeCheckLayouts()
{
    if (!gControl.checkLayouts)
        return false; // no IME layer yet: not available
    gControl.checkLayouts();
    return true;
}
