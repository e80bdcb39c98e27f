// Program entry's reset of the main window's recorded client size and position (the display
// layer's records, which the window procedure keeps up to date).
#pragma once

// The current client size and the window position become 0 (the restored size keeps its last
// non-zero value, none at start).
void ClearRecordedWindowPlacement();
