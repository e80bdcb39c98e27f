// The sound system. Not built yet: this is the least form of the per-frame update the client
// update calls; the audio issue replaces it.
#pragma once

class AudioManagerEx
{
  public:
    // Places the listener, starts pending music and updates the sound system; nothing without a
    // sound system. Not built yet: there is none, so nothing happens.
    static void Update();
};
