// The main window's recorded client size and position, which the window layer keeps up to date and
// program entry clears before the application runs.
#pragma once

#include "Common/Types.h"

struct CWindowPlacement
{
    RHXi32 clientWidth = 0;
    RHXi32 clientHeight = 0;
    RHXi32 x = 0;
    RHXi32 y = 0;
};

extern CWindowPlacement gWindowPlacement;

void ClearRecordedWindowPlacement();
