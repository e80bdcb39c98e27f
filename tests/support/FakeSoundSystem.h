// A sound layer that records every call and plays nothing: channels play until a test finishes
// them, so the audio manager's logic can be checked call by call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Audio/Backend/SoundLayer.h"

class FakeSoundSystem : public SoundLayer::ISoundSystem
{
  public:
    struct Channel
    {
        SoundLayer::SoundHandle sound = 0;
        SoundLayer::GroupHandle group = 0;
        float volume = 1.0f;
        int priority = 128;
        int loopCount = 0;
        bool paused = false;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        SoundLayer::Vector position;
        SoundLayer::Vector velocity;
    };
    struct Sound
    {
        RHXu32 mode = 0;
        bool stream = false;
        RHXu32 length = 0;
        int loopCount = 0;
    };
    struct Group
    {
        std::string name;
        float volume = 1.0f;
    };

    // The system the installed factory made last (null before); cleared when it is deleted.
    static FakeSoundSystem* Last();
    // The factory to install with SoundLayer::SetSystemFactory: each system it makes is a fake.
    static RHXi32 Factory(SoundLayer::ISoundSystem*& out);
    // The version the next fakes report (reset to the layer's own by ResetNextVersion).
    static void ResetNextVersion() { SetNextVersion(SoundLayer::kInterfaceVersion); }
    static void SetNextVersion(RHXu32 version);

    FakeSoundSystem();
    ~FakeSoundSystem() override;

    // Every call as "Name(arguments)", in order.
    std::vector<std::string> calls;
    // A call name mapped here fails with the code (once per call, for as long as it stays).
    std::map<std::string, RHXi32> failures;
    std::map<SoundLayer::SoundHandle, Sound> sounds;
    std::map<SoundLayer::ChannelHandle, Channel> channels;
    std::map<SoundLayer::GroupHandle, Group> groups;
    SoundLayer::Vector listener[4];
    RHXu32 version = SoundLayer::kInterfaceVersion;

    // Ends a channel as if its sound had finished: its handle answers invalid from then on.
    void Finish(SoundLayer::ChannelHandle channel) { channels.erase(channel); }
    // The calls whose text begins with the prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    RHXi32 GetVersion(RHXu32& out) override;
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
    // Records the call; the failure code of its name, or 0.
    RHXi32 Call(const std::string& name, const std::string& arguments = "");
    RHXi32 Create(const char* name, RHXu32 mode, const SoundLayer::ExtendedInfo* info, bool stream,
                  SoundLayer::SoundHandle& out);

    RHXu32 m_next = 1;
};
