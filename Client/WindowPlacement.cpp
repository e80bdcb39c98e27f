// The main window's recorded client size and position.
#include "Client/WindowPlacement.h"

CWindowPlacement gWindowPlacement;

void ClearRecordedWindowPlacement()
{
    gWindowPlacement = CWindowPlacement{};
}
