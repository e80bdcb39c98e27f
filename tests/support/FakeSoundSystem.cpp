// A recording sound layer for the audio manager's tests.
#include "FakeSoundSystem.h"

#include <cstdio>

using namespace SoundLayer;

namespace
{
FakeSoundSystem* gLast = nullptr;
RHXu32 gNextVersion = kInterfaceVersion;


std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Vec(const Vector* v)
{
    if (!v)
        return "null";
    std::string text = "(";
    text += Num(v->x);
    text += ',';
    text += Num(v->y);
    text += ',';
    text += Num(v->z);
    text += ')';
    return text;
}
} // namespace

FakeSoundSystem* FakeSoundSystem::Last()
{
    return gLast;
}

RHXi32 FakeSoundSystem::Factory(ISoundSystem*& out)
{
    auto* fake = new FakeSoundSystem;
    fake->version = gNextVersion;
    out = fake;
    return 0;
}

void FakeSoundSystem::SetNextVersion(RHXu32 next)
{
    gNextVersion = next;
}

FakeSoundSystem::FakeSoundSystem()
{
    gLast = this;
}

FakeSoundSystem::~FakeSoundSystem()
{
    if (gLast == this)
        gLast = nullptr;
}

std::vector<std::string> FakeSoundSystem::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            out.push_back(call);
    return out;
}

RHXi32 FakeSoundSystem::Call(const std::string& name, const std::string& arguments)
{
    calls.push_back(name + "(" + arguments + ")");
    auto found = failures.find(name);
    return found == failures.end() ? 0 : found->second;
}

RHXi32 FakeSoundSystem::GetVersion(RHXu32& out)
{
    out = version;
    return Call("GetVersion");
}

RHXi32 FakeSoundSystem::SetSoftwareChannels(RHXi32 count)
{
    return Call("SetSoftwareChannels", std::to_string(count));
}

RHXi32 FakeSoundSystem::SetHardwareChannels(RHXi32 min2D, RHXi32 max2D, RHXi32 min3D, RHXi32 max3D)
{
    return Call("SetHardwareChannels", std::to_string(min2D) + "," + std::to_string(max2D) + "," +
                                           std::to_string(min3D) + "," + std::to_string(max3D));
}

RHXi32 FakeSoundSystem::SetStreamBufferSize(RHXu32 size, RHXu32 unit)
{
    return Call("SetStreamBufferSize", std::to_string(size) + "," + std::to_string(unit));
}

RHXi32 FakeSoundSystem::Init(RHXi32 maxChannels, RHXu32 flags, void* extra)
{
    return Call("Init", std::to_string(maxChannels) + "," + std::to_string(flags) + "," + (extra ? "data" : "null"));
}

RHXi32 FakeSoundSystem::Create(const char* name, RHXu32 mode, const ExtendedInfo* info, bool stream, SoundHandle& out)
{
    out = 0;
    const RHXi32 result = Call(name, std::to_string(mode) + "," + (info ? std::to_string(info->size) + "," +
                                                                          std::to_string(info->length)
                                                                    : "null"));
    if (result)
        return result;
    out = m_next++;
    sounds[out] = Sound{mode, stream, info ? info->length : 0, (mode & ModeLoopNormal) ? -1 : 0};
    return 0;
}

RHXi32 FakeSoundSystem::CreateSound(const void*, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out)
{
    return Create("CreateSound", mode, info, false, out);
}

RHXi32 FakeSoundSystem::CreateStream(const void*, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out)
{
    return Create("CreateStream", mode, info, true, out);
}

RHXi32 FakeSoundSystem::CreateChannelGroup(const char* name, GroupHandle& out)
{
    out = 0;
    if (const RHXi32 result = Call("CreateChannelGroup", name ? name : "null"))
        return result;
    out = m_next++;
    groups[out] = Group{name ? name : "", 1.0f};
    return 0;
}

RHXi32 FakeSoundSystem::PlaySound(RHXi32 channelIndex, SoundHandle sound, bool paused, ChannelHandle& out)
{
    out = 0;
    if (const RHXi32 result =
            Call("PlaySound", std::to_string(channelIndex) + "," + std::to_string(sound) + "," + (paused ? "paused" : "playing")))
        return result;
    if (!sounds.count(sound))
        return ErrBadSound;
    out = m_next++;
    Channel channel;
    channel.sound = sound;
    channel.paused = paused;
    channel.loopCount = sounds[sound].loopCount;
    channels[out] = channel;
    return 0;
}

RHXi32 FakeSoundSystem::GetChannelsPlaying(RHXi32& count)
{
    count = static_cast<RHXi32>(channels.size());
    return Call("GetChannelsPlaying");
}

RHXi32 FakeSoundSystem::Set3DListenerAttributes(RHXi32 index, const Vector* position, const Vector* velocity,
                                                const Vector* forward, const Vector* up)
{
    const RHXi32 result = Call("Set3DListenerAttributes", std::to_string(index) + "," + Vec(position) + "," +
                                                              Vec(velocity) + "," + Vec(forward) + "," + Vec(up));
    const Vector* given[4] = {position, velocity, forward, up};
    for (int i = 0; i < 4; ++i)
        if (given[i])
            listener[i] = *given[i];
    return result;
}

RHXi32 FakeSoundSystem::Set3DSettings(RHXf32 doppler, RHXf32 distance, RHXf32 rolloff)
{
    return Call("Set3DSettings", Num(doppler) + "," + Num(distance) + "," + Num(rolloff));
}

RHXi32 FakeSoundSystem::Update()
{
    return Call("Update");
}

RHXi32 FakeSoundSystem::Close()
{
    return Call("Close");
}

RHXi32 FakeSoundSystem::Release()
{
    return Call("Release");
}

#define FAKE_CHANNEL(name, args)                                                                                       \
    const RHXi32 failed = Call(name, args);                                                                            \
    auto found = channels.find(channel);                                                                               \
    if (found == channels.end())                                                                                       \
        return ErrInvalidHandle;                                                                                       \
    if (failed)                                                                                                        \
        return failed;                                                                                                 \
    Channel& c = found->second

RHXi32 FakeSoundSystem::ChannelIsPlaying(ChannelHandle channel, bool& playing)
{
    playing = false;
    FAKE_CHANNEL("ChannelIsPlaying", std::to_string(channel));
    (void)c;
    playing = true;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelStop(ChannelHandle channel)
{
    FAKE_CHANNEL("ChannelStop", std::to_string(channel));
    (void)c;
    channels.erase(found);
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSetVolume(ChannelHandle channel, RHXf32 volume)
{
    FAKE_CHANNEL("ChannelSetVolume", std::to_string(channel) + "," + Num(volume));
    c.volume = volume;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelGetVolume(ChannelHandle channel, RHXf32& volume)
{
    FAKE_CHANNEL("ChannelGetVolume", std::to_string(channel));
    volume = c.volume;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSetPriority(ChannelHandle channel, RHXi32 priority)
{
    FAKE_CHANNEL("ChannelSetPriority", std::to_string(channel) + "," + std::to_string(priority));
    c.priority = priority;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSetLoopCount(ChannelHandle channel, RHXi32 count)
{
    FAKE_CHANNEL("ChannelSetLoopCount", std::to_string(channel) + "," + std::to_string(count));
    c.loopCount = count;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSet3DMinMaxDistance(ChannelHandle channel, RHXf32 minDistance, RHXf32 maxDistance)
{
    FAKE_CHANNEL("ChannelSet3DMinMaxDistance", std::to_string(channel) + "," + Num(minDistance) + "," + Num(maxDistance));
    c.minDistance = minDistance;
    c.maxDistance = maxDistance;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSet3DAttributes(ChannelHandle channel, const Vector* position, const Vector* velocity)
{
    FAKE_CHANNEL("ChannelSet3DAttributes", std::to_string(channel) + "," + Vec(position) + "," + Vec(velocity));
    if (position)
        c.position = *position;
    if (velocity)
        c.velocity = *velocity;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSetChannelGroup(ChannelHandle channel, GroupHandle group)
{
    FAKE_CHANNEL("ChannelSetChannelGroup", std::to_string(channel) + "," + std::to_string(group));
    if (!groups.count(group))
        return ErrBadGroup;
    c.group = group;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelSetPaused(ChannelHandle channel, bool paused)
{
    FAKE_CHANNEL("ChannelSetPaused", std::to_string(channel) + "," + (paused ? "true" : "false"));
    c.paused = paused;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelGetPaused(ChannelHandle channel, bool& paused)
{
    FAKE_CHANNEL("ChannelGetPaused", std::to_string(channel));
    paused = c.paused;
    return 0;
}

RHXi32 FakeSoundSystem::ChannelGetPosition(ChannelHandle channel, RHXu32& milliseconds)
{
    FAKE_CHANNEL("ChannelGetPosition", std::to_string(channel));
    milliseconds = c.positionMs;
    return 0;
}
#undef FAKE_CHANNEL

RHXi32 FakeSoundSystem::GroupSetVolume(GroupHandle group, RHXf32 volume)
{
    const RHXi32 failed = Call("GroupSetVolume", groups.count(group) ? groups[group].name + "," + Num(volume) : "?");
    if (!groups.count(group))
        return ErrBadGroup;
    if (failed)
        return failed;
    groups[group].volume = volume;
    return 0;
}

RHXi32 FakeSoundSystem::GroupGetVolume(GroupHandle group, RHXf32& volume)
{
    const RHXi32 failed = Call("GroupGetVolume", groups.count(group) ? groups[group].name : "?");
    if (!groups.count(group))
        return ErrBadGroup;
    volume = groups[group].volume;
    return failed;
}

RHXi32 FakeSoundSystem::GroupStop(GroupHandle group)
{
    for (auto it = channels.begin(); it != channels.end();)
        it = it->second.group == group ? channels.erase(it) : std::next(it);
    return Call("GroupStop", std::to_string(group));
}

RHXi32 FakeSoundSystem::GroupGetNumChannels(GroupHandle group, RHXi32& count)
{
    count = 0;
    for (auto& entry : channels)
        if (entry.second.group == group)
            ++count;
    return Call("GroupGetNumChannels", std::to_string(group));
}

RHXi32 FakeSoundSystem::GroupGetChannel(GroupHandle group, RHXi32 index, ChannelHandle& out)
{
    out = 0;
    RHXi32 at = 0;
    for (auto& entry : channels)
        if (entry.second.group == group && at++ == index)
            out = entry.first;
    return Call("GroupGetChannel", std::to_string(group) + "," + std::to_string(index));
}

RHXi32 FakeSoundSystem::GroupRelease(GroupHandle group)
{
    const RHXi32 failed = Call("GroupRelease", groups.count(group) ? groups[group].name : "?");
    groups.erase(group);
    return failed;
}

RHXi32 FakeSoundSystem::SoundSetLoopCount(SoundHandle sound, RHXi32 count)
{
    const RHXi32 failed = Call("SoundSetLoopCount", std::to_string(sound) + "," + std::to_string(count));
    if (!sounds.count(sound))
        return ErrBadSound;
    sounds[sound].loopCount = count;
    return failed;
}

RHXi32 FakeSoundSystem::SoundRelease(SoundHandle sound)
{
    const RHXi32 failed = Call("SoundRelease", std::to_string(sound));
    if (failed)
        return failed;
    if (!sounds.erase(sound))
        return ErrBadSound;
    return 0;
}
