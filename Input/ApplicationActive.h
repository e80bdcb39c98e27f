// The process-wide application-active flag: false while a full-screen window sits in the background
// without its GL context. Frames are rendered and GL textures made or deleted only while it is set.
#pragma once

// True from program start. Main thread only.
bool IsApplicationActive();
// The window layer clears it when a full-screen window loses the focus and sets it once the
// textures are restored.
void SetApplicationActive(bool active);
