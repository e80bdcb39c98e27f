// Input start-up and the input-device controls. Keyboard and mouse input arrives as window
// messages; no device-input manager exists, so device input is never active.
#pragma once

// Input start-up (from the platform start-up when the console window is not enabled): device input
// inactive, the keyboard layout table built.
void InitInput();
// Nothing to release.
void ShutdownInput();

// Brings the main window to the front (through the window layer's hook) and posts it an
// activation message.
void ActivateWindowInput();
// The window layer's way to bring the main window to the front; null does nothing.
void SetRaiseMainWindowHook(void (*hook)());

// Resets the remembered modifier state to 0; device input itself is never started.
void ActivateDeviceInput();
// Nothing (device input is never active).
void DeactivateDeviceInput();
// Always false.
bool IsDeviceInputActive();
// The input-device step of each loop pass: polls only active device input, so nothing.
void StepInputDevices();
