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

// The progress sounds that the crafting windows start and keep until their operation ends.
enum ProgressSound : RHXi32
{
    kComposeSound = 0,
    kEmbedSound = 1,
};

// The sound system as the crafting windows use it. The audio library registers its own at
// start-up; while none is registered nothing plays, so no progress sound is kept or stopped.
class ISoundPlayer
{
  public:
    virtual ~ISoundPlayer() = default;
    // Plays the sound profile of that name once (a new channel, the profile's own volume);
    // nothing for an unknown name.
    virtual void Play(const char* profile) = 0;
    // Plays it the same way and keeps it as that progress sound, in place of the one kept before.
    virtual void PlayKept(ProgressSound sound, const char* profile) = 0;
    // Stops the kept progress sound when it still plays.
    virtual void Stop(ProgressSound sound) = 0;
};
// Null restores "no sound system"; the player must outlive its registration.
void SetSoundPlayer(ISoundPlayer* player);
void PlaySound(const char* profile);
void PlayProgressSound(ProgressSound sound, const char* profile);
void StopProgressSound(ProgressSound sound);
// Both progress sounds, as a broken fetch progress ends them.
void StopProgressSounds();
} // namespace CraftingWindows
