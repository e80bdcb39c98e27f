// Audio profiles: the profile table ("Data/AudioProfileData.dat"), each a named, playable use of a
// sound record with its group, volume, priority, looping and 3-D settings.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Audio/Backend/SoundLayer.h"
#include "Common/Types.h"
#include "Math/Point.h"

class CStream;
class SoundRecord;
struct AudioFade;

// Play modes: 1 starts a new channel even while the last one plays, 2 refuses while it plays, 3 is
// taken as 1.
enum AudioPlayMode : RHXi32
{
    AudioPlayOverlap = 1,
    AudioPlayOnce = 2,
    AudioPlayPositioned = 3,
};

// Profile kinds, also the folder kind their sounds load from.
enum AudioProfileKind : RHXi32
{
    AudioKindBackground = 0,
    AudioKindInterface = 1,
    AudioKindAmbient = 2,
    AudioKindDynamic = 3,
};

class AudioProfile
{
  public:
    AudioProfile() = default;
    // Stops the channel while the manager exists.
    ~AudioProfile();
    AudioProfile(const AudioProfile&) = delete;
    AudioProfile& operator=(const AudioProfile&) = delete;

    bool Read(CStream& stream);
    bool Write(CStream& stream) const;

    // Plays the profile's sound (volume < 0: the profile's volume); a result code.
    RHXi32 Play(RHXi32 mode, const CPoint3F* position = nullptr, const CPoint3F* velocity = nullptr,
                RHXf32 volume = -1.0f);
    RHXi32 Stop();
    bool IsPlaying();
    RHXi32 SetVolume(RHXf32 volume);
    RHXi32 ApplyChannelGroup();
    RHXi32 TogglePause();
    // Adds the entry to the manager's fade list (add) or takes this profile off it.
    void SetFading(bool add, const AudioFade* entry);

    SoundLayer::ChannelHandle channel = 0;
    RHXi32 priority = 0;
    RHXi32 group = 0;
    const char* missionName = nullptr;
    const char* soundName = nullptr;
    SoundRecord* soundRecord = nullptr;
    RHXf32 volume = 1.0f;
    RHXf32 currentVolume = 1.0f;
    bool startPaused = false;
    RHXi32 kind = 0;
    CPoint3F position{};
    CPoint3F velocity{};
    bool loop = false;
    bool applyLoopCount = false;
    RHXi32 loopCount = -1;
    RHXf32 maxDistance = 0.0f;
    RHXf32 minDistance = 0.0f;
    const char* name = nullptr;
    RHXi32 lastMode = 0;
    bool fading = false;
};

// The profile table: exact, case-sensitive names to the profiles it owns.
using AudioProfileTable = std::map<std::string, std::unique_ptr<AudioProfile>>;
AudioProfileTable& GetAudioProfileTable();

// Reads the table (a name already in it keeps its first profile) and resolves each profile's sound
// record; false when the file is missing.
bool LoadAudioProfileTable(const char* path);
// The reading part of LoadAudioProfileTable: the profiles of a table file into the table.
void ReadAudioProfileTable(CStream& stream);
bool WriteAudioProfileTable(const char* path);
// The interface sound player the UI controls call: the profile of the name in the play mode, at the
// profile's own volume; nothing for an unknown name.
void AudioPlayInterfaceSound(const char* profileName, RHXi32 playMode);
// Finds the profile and plays it at its own volume; 75 when there is none. The out channel (may be
// null) is the profile's channel on success, 0 otherwise.
RHXi32 AudioPlayProfileByName(const char* name, RHXi32 mode, const CPoint3F* position, const CPoint3F* velocity,
                              SoundLayer::ChannelHandle* outChannel);
