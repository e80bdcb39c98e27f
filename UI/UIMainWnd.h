// The canvas: the root control of the user interface. Not built yet: this is the least form of
// what the application shell calls; the canvas issue replaces it.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

class CUIMainWnd
{
  public:
    // The one canvas, or null before the start-up script creates it. Not built yet: null.
    static CUIMainWnd* Instance();
    // Creates the one canvas on the open main window and registers it as "g_pMainWnd"; null when
    // it cannot be made. Not built yet: null.
    static CUIMainWnd* Create();

    // Marks every control for repainting. Not built yet: nothing happens.
    void InvalidateAll();
    // Nudges a resting cursor every 500 ms. Not built yet: nothing happens.
    void PeriodicNudge();
    // The mouse position in client coordinates. Not built yet: nothing happens.
    void ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier);
    // True when a control took the event. Not built yet: false.
    bool ProcessInputEvent(const InputEvent& event);
    // One frame; a skipped frame updates without drawing. Not built yet: nothing happens.
    void RenderFrame(bool skip);
    // The canvas's yes/no box with the scripts run on either answer. Not built yet: nothing happens.
    void ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript);
    // The centre of the named control in client coordinates; false when there is no such control.
    // Not built yet: false.
    bool GetBGPostCentre(const char* controlName, RHXi32& x, RHXi32& y);
};
