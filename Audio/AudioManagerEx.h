// The sound system. Not built yet: this is the least form of the per-frame update the client
// update calls; the audio issue replaces it.
#pragma once

class AudioManagerEx
{
  public:
    // Creates the sound system with its channel counts and ranges; false when there is none. Not
    // built yet: there is no sound system, so false.
    static bool Init(int channels, unsigned flags, void* driverData, int softwareChannels, int min2d, int max2d,
                     int min3d, int max3d);
    // True once Init succeeded. Not built yet: false.
    static bool Exists();
    // Stops every sound. Not built yet: there are none.
    static void ReleaseAllSounds();
    // Releases the sound system. Not built yet: nothing happens.
    static void Shutdown();
    // Places the listener, starts pending music and updates the sound system; nothing without a
    // sound system. Not built yet: there is none, so nothing happens.
    static void Update();
    // Services the playing channels (fades, finished sounds); also run between shapes while models
    // are preloaded. Not built yet: there are no channels, so nothing happens.
    static void UpdateChannels();
    // The volume of a channel group (0 background music, 1-3 the ambient groups). Not built yet:
    // there are no groups, so 0.
    static float GetGroupVolume(int group);
    // Not built yet: there are no groups, so nothing happens.
    static void SetGroupVolume(int group, float volume);
    // Load the sound table ("Data/SoundData.dat") and the audio profiles
    // ("Data/AudioProfileData.dat"). Not built yet: opened and not read, so false.
    static bool LoadSoundTable(const char* path);
    static bool LoadAudioProfileTable(const char* path);
};
