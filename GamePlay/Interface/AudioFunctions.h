// The script functions of the options window's sound page: the background and ambient volumes,
// and the channel counts for debugging.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterAudioFunctions();
