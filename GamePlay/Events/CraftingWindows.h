// CraftingWindows: the controls of the crafting windows that the crafting events and notices
// reset, found by their full names, and the progress sounds of the compose and embed windows.
#pragma once

#include "Common/Types.h"

// Main thread only. A control that is missing (its window not loaded) or of another class is
// skipped silently; the other resets still run.
namespace CraftingWindows
{
// A text control's text becomes empty (or the text given).
void SetControlText(const char* name, const char* text = "");
// A text label's marked-up text becomes empty.
void ClearLabel(const char* name);
// A button is disabled.
void DisableButton(const char* name);
// A control is hidden.
void HideControl(const char* name);
// The compose window's result fields: the OK button disabled, "GUIWindow74_EC" emptied and the
// labels "GUIWindow74_Attribute_Append_0" and "GUIWindow74_Attribute_Name" cleared.
void ResetComposeWindow();

// The progress sounds that the compose and embed window scripts start and keep.
enum ProgressSound : RHXi32
{
    kComposeSound = 0,
    kEmbedSound = 1,
};
// Whoever keeps the progress sounds registers how one is stopped when it still plays; without one
// no progress sound is kept, so there is nothing to stop.
using SoundStopper = void (*)(ProgressSound sound);
void SetProgressSoundStopper(SoundStopper stopper);
void StopProgressSound(ProgressSound sound);
} // namespace CraftingWindows
