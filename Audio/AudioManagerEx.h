// The audio manager: the one owner of the sound system, its four channel groups, the 3-D listener
// and the fade list, with the uniform reporting of sound-system failures.
#pragma once

#include <vector>

#include "Audio/Backend/SoundLayer.h"
#include "Common/Types.h"

class AudioProfile;
struct CMatrixF;
struct CPoint3F;

// The manager's own result codes, after the sound layer's 1 to 68.
enum AudioResult : RHXi32
{
    AudioOk = 0,
    AudioErrInvalidHandle = SoundLayer::ErrInvalidHandle,
    AudioErrNoFileMemory = 69,   // no memory for a sound file's buffer
    AudioErrOpenFile = 70,       // the sound file cannot be opened
    AudioErrBufferHeld = 71,     // the sound record still holds a file buffer
    AudioErrChannelInvalid = 72, // the profile's channel is not playing
    AudioErrStillPlaying = 73,   // play refused: the profile's channel is still playing
    AudioErrAlreadyPlaying = 74, // the profile is already playing
    AudioErrGeneral = 75,        // no manager, system, group or sound, or the channel limit reached
};

// The text of a result code: the layer's texts for 0 to 68, the manager's own for 69 to 75,
// "Unknown error." for anything else.
const char* AudioErrorString(RHXi32 code);

// One entry of the fade list: a background music channel falling to silence.
struct AudioFade
{
    RHXi32 totalMs = 0;
    RHXi32 remainingMs = 0;
    RHXf32 startVolume = 0.0f;
    AudioProfile* profile = nullptr;
    // When the fade ends the profile's sound record also releases its sound.
    bool releaseSound = true;
};

// The channel groups, by index.
enum AudioGroup : RHXi32
{
    AudioGroupBackground = 0,
    AudioGroupInterface = 1,
    AudioGroupAmbient = 2,
    AudioGroupDynamic = 3,
    AudioGroupCount = 4,
};

// Exactly one instance exists, built at static initialisation; gAudioManager points at it. Every
// operation that drives the sound system returns a result code and, on a failure, writes the
// warning "FMOD Error! (%d) %s.\n" with the code and its text. Main thread only.
class AudioManagerEx
{
  public:
    AudioManagerEx();
    ~AudioManagerEx();
    AudioManagerEx(const AudioManagerEx&) = delete;
    AudioManagerEx& operator=(const AudioManagerEx&) = delete;

    // ---- The sound system ----
    RHXi32 CreateSystem();
    RHXi32 CloseSystem();
    RHXi32 ReleaseSystem();
    RHXi32 SetSoftwareChannels(RHXi32 count);
    RHXi32 SetHardwareChannels(RHXi32 min2D, RHXi32 max2D, RHXi32 min3D, RHXi32 max3D);
    RHXi32 SetStreamBufferSize(RHXu32 size, RHXu32 unit);
    // Creates, checks and initialises the system, then makes the four groups and the 3-D settings.
    RHXi32 Init(RHXi32 maxChannels, RHXu32 initFlags, void* extraDriverData, RHXi32 softwareChannels, RHXi32 min2D,
                RHXi32 max2D, RHXi32 min3D, RHXi32 max3D);
    // Releases the groups, closes and releases the system.
    RHXi32 Shutdown();
    // True once Init has made the groups (the system is usable).
    bool Exists() const { return m_system && m_groups[0]; }

    // ---- Groups ----
    RHXi32 CreateChannelGroup(const char* name, SoundLayer::GroupHandle& out);
    // The group of an index; 0 (none) for an index outside 0..3.
    SoundLayer::GroupHandle GetGroup(RHXi32 index) const;
    RHXi32 SetGroupVolume(RHXi32 index, RHXf32 volume);
    RHXi32 GetGroupVolume(RHXi32 index, RHXf32& volume);

    // ---- Sounds and channels ----
    RHXi32 CreateSound(const void* nameOrData, RHXu32 mode, const SoundLayer::ExtendedInfo* info,
                       SoundLayer::SoundHandle& out);
    RHXi32 CreateStream(const void* nameOrData, RHXu32 mode, const SoundLayer::ExtendedInfo* info,
                        SoundLayer::SoundHandle& out);
    // Plays a sound; the new channel is stored in the profile.
    RHXi32 PlaySound(RHXi32 channelIndex, SoundLayer::SoundHandle sound, bool paused, AudioProfile& profile);
    // The number of playing channels (75 without a system).
    RHXi32 GetChannelsPlaying();
    RHXi32 ReleaseSound(SoundLayer::SoundHandle sound);
    // Engine vectors (z up), each may be null; handed to the layer as (x, z, y).
    RHXi32 Set3DListener(const CPoint3F* position, const CPoint3F* velocity, const CPoint3F* forward,
                         const CPoint3F* up);
    RHXi32 SetChannel3DAttributes(SoundLayer::ChannelHandle channel, const CPoint3F* position,
                                  const CPoint3F* velocity);

    // ---- Fades and the update ----
    RHXi32 AddFade(const AudioFade& fade);
    // Steps every fade by the time since the previous call (skipped after more than 1600 ms).
    void UpdateFades();
    // Moves the listener to the player, advances the fades and updates the sound system.
    RHXi32 Update();

    // The profile of a name (the profile table's exact key); null when none.
    static AudioProfile* FindProfile(const char* name);

    // The sound system (null before Init and after Shutdown).
    SoundLayer::ISoundSystem* System() const { return m_system; }
    RHXi32 MaxChannels() const { return m_maxChannels; }
    bool IsOutOfWorld() const { return m_outOfWorld; }
    std::vector<AudioFade>& Fades() { return m_fades; }

    // Writes "FMOD Error! (%d) %s.\n" with the code and its text; returns the code.
    static RHXi32 Report(RHXi32 code);
    // Reports a layer result when it is a failure; returns it.
    static RHXi32 Check(RHXi32 code) { return code ? Report(code) : 0; }

  private:
    SoundLayer::ISoundSystem* m_system = nullptr;
    RHXi32 m_maxChannels = 0;
    SoundLayer::GroupHandle m_groups[AudioGroupCount] = {};
    bool m_outOfWorld = false;
    std::vector<AudioFade> m_fades;
    bool m_fadeTickSet = false;
    RHXu32 m_fadeTick = 0;
};

// The one manager (null only before static initialisation has built it and after exit).
extern AudioManagerEx* gAudioManager;

// Takes the profile off the fade list; 0.
RHXi32 AudioCancelFade(AudioProfile* profile);

// The world steps the update runs, kept by the ambient grid and the soundscape operations. They are
// not built yet: each does nothing (no grid is built, no cell becomes current, no music switches).
void BuildAmbientGrid(const char* missionName);
void UpdateAmbientGridCell(RHXi32 x, RHXi32 y);
void AudioLeaveWorld();

// The tick the fades count with (the real-time millisecond clock unless a test installs its own).
using AudioTickSource = RHXu32 (*)();
void SetAudioTickSource(AudioTickSource source);

// The camera and position of the control object, null when the player is not in the world; the
// game connection answers unless a test installs its own.
using AudioListenerSource = bool (*)(CMatrixF& camera, CPoint3F& position);
void SetAudioListenerSource(AudioListenerSource source);
