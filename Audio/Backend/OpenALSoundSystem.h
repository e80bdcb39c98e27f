// The sound layer on OpenAL Soft, with a null mixer when no output device can be opened.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Audio/Backend/SoundLayer.h"

class CSoundDecoder;
struct ALCdevice_struct;
struct ALCcontext_struct;

// Channels are OpenAL sources (3-D unless the sound is 2-D), streams play through buffer queues
// refilled by Update, and channel groups are a tree of gains kept here (every group hangs below the
// master group). Sounds are decoded with libsndfile.
//
// When Init finds no output device (a machine without a sound card) the system runs as a null
// mixer: nothing is heard, but every channel still advances on a millisecond clock, so positions,
// loops, finished channels, volumes and groups answer as they would with a device. Main thread only.
class COpenALSoundSystem : public SoundLayer::ISoundSystem
{
  public:
    using Clock = RHXu32 (*)();

    COpenALSoundSystem();
    ~COpenALSoundSystem() override;
    COpenALSoundSystem(const COpenALSoundSystem&) = delete;
    COpenALSoundSystem& operator=(const COpenALSoundSystem&) = delete;

    // Test seams, read by the next Init: a loopback device rendering stereo float samples at the rate
    // (0: the default device), and forcing the null mixer.
    static void SetLoopbackRate(RHXi32 rate);
    static void SetForceNullMixer(bool force);
    // The null mixer's clock (null: the real-time millisecond clock).
    static void SetClock(Clock clock);
    // Renders interleaved stereo frames from the loopback device; false without one.
    bool RenderLoopback(RHXf32* out, RHXi32 frames);
    // True when Init found no device and the system runs as the null mixer.
    bool IsNullMixer() const { return m_initialised && !m_context; }

    RHXi32 GetVersion(RHXu32& version) override;
    RHXi32 SetSoftwareChannels(RHXi32 count) override;
    RHXi32 SetHardwareChannels(RHXi32 min2D, RHXi32 max2D, RHXi32 min3D, RHXi32 max3D) override;
    RHXi32 SetStreamBufferSize(RHXu32 size, RHXu32 unit) override;
    RHXi32 Init(RHXi32 maxChannels, RHXu32 flags, void* extraDriverData) override;
    RHXi32 CreateSound(const void* nameOrData, RHXu32 mode, const SoundLayer::ExtendedInfo* info,
                       SoundLayer::SoundHandle& out) override;
    RHXi32 CreateStream(const void* nameOrData, RHXu32 mode, const SoundLayer::ExtendedInfo* info,
                        SoundLayer::SoundHandle& out) override;
    RHXi32 CreateChannelGroup(const char* name, SoundLayer::GroupHandle& out) override;
    RHXi32 PlaySound(RHXi32 channelIndex, SoundLayer::SoundHandle sound, bool paused,
                     SoundLayer::ChannelHandle& out) override;
    RHXi32 GetChannelsPlaying(RHXi32& count) override;
    RHXi32 Set3DListenerAttributes(RHXi32 listener, const SoundLayer::Vector* position, const SoundLayer::Vector* velocity,
                                   const SoundLayer::Vector* forward, const SoundLayer::Vector* up) override;
    RHXi32 Set3DSettings(RHXf32 dopplerScale, RHXf32 distanceFactor, RHXf32 rolloffScale) override;
    RHXi32 Update() override;
    RHXi32 Close() override;
    RHXi32 Release() override;

    RHXi32 ChannelIsPlaying(SoundLayer::ChannelHandle channel, bool& playing) override;
    RHXi32 ChannelStop(SoundLayer::ChannelHandle channel) override;
    RHXi32 ChannelSetVolume(SoundLayer::ChannelHandle channel, RHXf32 volume) override;
    RHXi32 ChannelGetVolume(SoundLayer::ChannelHandle channel, RHXf32& volume) override;
    RHXi32 ChannelSetPriority(SoundLayer::ChannelHandle channel, RHXi32 priority) override;
    RHXi32 ChannelSetLoopCount(SoundLayer::ChannelHandle channel, RHXi32 count) override;
    RHXi32 ChannelSet3DMinMaxDistance(SoundLayer::ChannelHandle channel, RHXf32 minDistance, RHXf32 maxDistance) override;
    RHXi32 ChannelSet3DAttributes(SoundLayer::ChannelHandle channel, const SoundLayer::Vector* position,
                                  const SoundLayer::Vector* velocity) override;
    RHXi32 ChannelSetChannelGroup(SoundLayer::ChannelHandle channel, SoundLayer::GroupHandle group) override;
    RHXi32 ChannelSetPaused(SoundLayer::ChannelHandle channel, bool paused) override;
    RHXi32 ChannelGetPaused(SoundLayer::ChannelHandle channel, bool& paused) override;
    RHXi32 ChannelGetPosition(SoundLayer::ChannelHandle channel, RHXu32& milliseconds) override;

    RHXi32 GroupSetVolume(SoundLayer::GroupHandle group, RHXf32 volume) override;
    RHXi32 GroupGetVolume(SoundLayer::GroupHandle group, RHXf32& volume) override;
    RHXi32 GroupStop(SoundLayer::GroupHandle group) override;
    RHXi32 GroupGetNumChannels(SoundLayer::GroupHandle group, RHXi32& count) override;
    RHXi32 GroupGetChannel(SoundLayer::GroupHandle group, RHXi32 index, SoundLayer::ChannelHandle& out) override;
    RHXi32 GroupRelease(SoundLayer::GroupHandle group) override;

    RHXi32 SoundSetLoopCount(SoundLayer::SoundHandle sound, RHXi32 count) override;
    RHXi32 SoundRelease(SoundLayer::SoundHandle sound) override;

  private:
    struct Sound;
    struct Channel;
    struct Group
    {
        std::string name;
        RHXf32 volume = 1.0f;
        SoundLayer::GroupHandle parent = 0;
    };

    RHXi32 Create(const void* nameOrData, RHXu32 mode, const SoundLayer::ExtendedInfo* info, bool stream,
                  SoundLayer::SoundHandle& out);
    Channel* FindChannel(SoundLayer::ChannelHandle handle);
    RHXf32 GroupGain(SoundLayer::GroupHandle group) const;
    void ApplyGain(Channel& channel);
    void Apply3D(Channel& channel);
    void ApplyListener();
    void QueueSample(Channel& channel);
    void FillStream(Channel& channel);
    // Advances the null mixer's channels to the clock and drops every finished channel.
    void Advance();
    void DestroyChannel(Channel& channel);
    void StopAll();

    bool m_initialised = false;
    RHXi32 m_maxChannels = 0;
    RHXu32 m_streamBufferBytes = 65536;
    RHXf32 m_dopplerScale = 1.0f;
    RHXf32 m_rolloffScale = 1.0f;
    SoundLayer::Vector m_listener[4]; // position, velocity, forward, up
    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
    bool m_loopback = false;
    RHXu32 m_lastTick = 0;

    RHXu32 m_nextHandle = 1;
    SoundLayer::GroupHandle m_master = 0;
    std::map<SoundLayer::SoundHandle, std::unique_ptr<Sound>> m_sounds;
    std::map<SoundLayer::ChannelHandle, std::unique_ptr<Channel>> m_channels;
    std::map<SoundLayer::GroupHandle, Group> m_groups;
};
