// Program entry's reset of the main window's recorded client size and position.
#include "Client/WindowPlacement.h"

#include "Client/MainWindow.h"
#include "Platform/Display.h"

void ClearRecordedWindowPlacement()
{
    Platform::SetWindowClientSize(0, 0);
    SetWindowPosition(0, 0);
}
