// The sound system. Not built yet: this is the least form of the per-frame update the client
// update calls; the audio issue replaces it.
#pragma once

class AudioManagerEx
{
  public:
    // Places the listener, starts pending music and updates the sound system; nothing without a
    // sound system. Not built yet: there is none, so nothing happens.
    static void Update();
    // The volume of a channel group (0 background music, 1-3 the ambient groups). Not built yet:
    // there are no groups, so 0.
    static float GetGroupVolume(int group);
    // Not built yet: there are no groups, so nothing happens.
    static void SetGroupVolume(int group, float volume);
};
