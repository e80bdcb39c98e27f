// The main window's side of the shell: platform start-up and shutdown, the window procedure over
// the message records, the message pump of the main loop, key, mouse and wheel input, mouse
// locking, focus changes, the desktop capabilities and the small platform helpers.
#pragma once

#include "Common/Types.h"
#include "Platform/Display.h"

struct DisplayCaps
{
    RHXi32 width = 0;
    RHXi32 height = 0;
    RHXi32 bitsPerPixel = 0;
    RHXi32 refreshRate = 0;
};

// Platform start-up: the input tables (when the console window is not enabled), the keyboard
// state with caps lock, the desktop capabilities, the IME-present flag, message queueing, the
// message boxes of reports and the hooks of the video device and the input layer.
void InitPlatform(bool consoleWindowEnabled);
// Message queueing off, the mouse freed, the video device destroyed, input shut down.
void ShutdownPlatform();

// The window procedure: handles one message record; returns the message result.
RHXi32 MainWindowProc(RHXu32 message, RHXu32 wParam, RHXu32 lParam);
// Translates the window system's pending events, then dispatches every queued record, each
// followed by the replay. False when a quit record was taken (it is not dispatched).
bool PumpMessages();
// Turns the recorded messages into events, most recent first.
void ReplayWindowMessage();
// The records the window procedure keeps for the replay.
RHXu32 GetPendingMessageCount();
bool IsMessageQueueing();

void ProcessKeyMessage(RHXu32 virtualKey, RHXu32 message, RHXu32 lParam);
void PollCursor();
void ProcessMouseWheelMessage(RHXi32 delta);
void ApplyCursorState();

// The keyboard state table (bit 0x80 down, bit 0x01 toggled) and the mouse buttons
// (0 left, 1 right, 2 middle).
RHXu8 GetKeyboardStateEntry(RHXu8 virtualKey);
bool IsMouseButtonDown(int button);

// The display layer's records under the window procedure's names.
inline void SetWindowPosition(RHXi32 x, RHXi32 y)
{
    Platform::SetWindowFrameOffset(x, y);
}

void ReadDisplayCaps();
const DisplayCaps& GetDisplayCaps();
// "%d %d %d %d": width, height, bits per pixel, refresh rate (the text of getDesktopResolution).
const char* GetDesktopResolutionText();

// Installs the video device and its script functions, probes for OpenGL, takes the title and the
// size as both client sizes, clears the window position and starts the device (which creates the
// main window).
void InitVideoWindow(RHXi32 width, RHXi32 height, const char* title);
void MinimizeMainWindow();
// The video device's deactivation step: clears the render gate when rendering stops (full screen).
void OnApplicationDeactivate(bool stopRendering);
// The video device's resume step: device input, the render gate, the whole canvas repainted.
void ResumeInput();

// The next value of the platform's own generator as an unsigned value times 2^-31.
RHXf32 PlatformRandomFloat();
