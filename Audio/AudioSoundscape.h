// The operations on the whole soundscape: the background music and its switching with a fade,
// stopping every sound, and the steps run when the player leaves or enters the game world. The
// script functions "PlayBackGroundMusic", "PlayUISound", "CloseAllSounnd" and "OnSoundSwitchMap"
// are declared with them.
#pragma once

#include "Common/Types.h"

// The longest background music name kept (profile names have at most 16 characters).
constexpr RHXu32 kBackgroundMusicNameMax = 63;

// The name of the music last switched to; empty at start.
const char* AudioBackgroundMusicName();
// Forgets the current music name (the state of a fresh start).
void ResetBackgroundMusicName();

// Switches the background music to the profile of the name: the same music playing goes on; the
// old one stops at once when it played under 2000 ms, else fades out over 1000 ms; nothing for a
// null or empty name or a name with no profile.
void SwitchBackgroundMusic(const char* name);
// Stops the profiles (force: fading ones too), the ambient, dynamic and interface groups, every
// other background channel, and resets the ambient grid.
void StopAllSounds(bool force);
// The leave-world step: every sound of the world stops (a streamed background music plays on
// through it), then the music switches to "GUI_0001".
void AudioLeaveWorld();
// The enter-world step: as the leave-world step's stop, then "ENTERWORLD" plays once.
void AudioEnterWorld();
