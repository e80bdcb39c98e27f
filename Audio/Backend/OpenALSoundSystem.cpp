// The sound layer on OpenAL Soft: sources for channels, buffer queues for streams, a tree of gains
// for the channel groups, and a null mixer on a millisecond clock when there is no device.
#include "Audio/Backend/OpenALSoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstring>

#include "Audio/Backend/SoundDecoder.h"
#include "Platform/Clock.h"

using namespace SoundLayer;

namespace
{
// A stream keeps this many buffers queued; together they hold the stream buffer size.
constexpr int kStreamBuffers = 4;
// The channel priority of a new channel (0 is the most important, 256 the least).
constexpr RHXi32 kDefaultPriority = 128;
// 3-D distances of a new channel.
constexpr RHXf32 kDefaultMinDistance = 1.0f;
constexpr RHXf32 kDefaultMaxDistance = 10000.0f;

RHXi32 gLoopbackRate = 0;
bool gForceNullMixer = false;
COpenALSoundSystem::Clock gClock = nullptr;

RHXu32 Now()
{
    return gClock ? gClock() : GetRealTimeMs();
}

bool Finite(const Vector* v)
{
    return !v || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
}

// The layer's axes are left-handed, OpenAL's right-handed: z changes sign.
void ToAL(const Vector& v, ALfloat out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
} // namespace

struct COpenALSoundSystem::Sound
{
    RHXu32 mode = 0;
    bool stream = false;
    RHXi32 channels = 0;
    RHXi32 rate = 0;
    RHXu64 frames = 0;
    RHXi32 loopCount = 0;
    std::vector<RHXi16> pcm; // a sample's frames
    const void* data = nullptr; // a stream's file bytes (kept by the caller)
    std::size_t size = 0;
    ALuint buffer = 0;
};

struct COpenALSoundSystem::Channel
{
    SoundHandle sound = 0;
    Sound* data = nullptr;
    GroupHandle group = 0;
    RHXf32 volume = 1.0f;
    RHXi32 priority = kDefaultPriority;
    RHXi32 loopsLeft = 0;
    bool paused = false;
    bool started = false; // played once (a channel created paused has not)
    bool is3D = false;
    Vector position;
    Vector velocity;
    RHXf32 minDistance = kDefaultMinDistance;
    RHXf32 maxDistance = kDefaultMaxDistance;
    // The null mixer's play position.
    RHXf64 positionFrames = 0.0;
    // OpenAL.
    ALuint source = 0;
    std::unique_ptr<CSoundDecoder> decoder;
    ALuint streamBuffers[kStreamBuffers] = {};
    RHXu64 framesDone = 0; // frames of the queue already played (streams)
    bool streamEnded = false;
};

void COpenALSoundSystem::SetLoopbackRate(RHXi32 rate)
{
    gLoopbackRate = rate;
}

void COpenALSoundSystem::SetForceNullMixer(bool force)
{
    gForceNullMixer = force;
}

void COpenALSoundSystem::SetClock(Clock clock)
{
    gClock = clock;
}

COpenALSoundSystem::COpenALSoundSystem()
{
    m_listener[2] = {0.0f, 0.0f, 1.0f};
    m_listener[3] = {0.0f, 1.0f, 0.0f};
}

COpenALSoundSystem::~COpenALSoundSystem()
{
    Release();
}

bool COpenALSoundSystem::RenderLoopback(RHXf32* out, RHXi32 frames)
{
    if (!m_loopback || !m_device || frames <= 0)
        return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
    if (!render)
        return false;
    render(m_device, out, frames);
    return true;
}

RHXi32 COpenALSoundSystem::GetVersion(RHXu32& version)
{
    version = kInterfaceVersion;
    return Ok;
}

RHXi32 COpenALSoundSystem::SetSoftwareChannels(RHXi32 count)
{
    if (m_initialised)
        return ErrInitialized;
    return count < 0 ? ErrInvalidParam : Ok;
}

RHXi32 COpenALSoundSystem::SetHardwareChannels(RHXi32, RHXi32, RHXi32, RHXi32)
{
    // OpenAL has no separate hardware voices: every source is mixed the same way.
    return m_initialised ? ErrInitialized : Ok;
}

RHXi32 COpenALSoundSystem::SetStreamBufferSize(RHXu32 size, RHXu32 unit)
{
    if (m_initialised)
        return ErrInitialized;
    if (size == 0 || (unit != kTimeUnitRawBytes && unit != kTimeUnitMs))
        return ErrInvalidParam;
    // Milliseconds are taken at 44.1 kHz stereo 16-bit, the common case.
    m_streamBufferBytes = unit == kTimeUnitRawBytes ? size : size * 176;
    return Ok;
}

RHXi32 COpenALSoundSystem::Init(RHXi32 maxChannels, RHXu32, void*)
{
    if (m_initialised)
        return ErrInitialized;
    if (maxChannels <= 0)
        return ErrInvalidParam;
    m_maxChannels = maxChannels;
    if (!gForceNullMixer)
    {
        if (gLoopbackRate > 0)
        {
            auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            m_device = open ? open(nullptr) : nullptr;
            m_loopback = m_device != nullptr;
        }
        else
            m_device = alcOpenDevice(nullptr);
    }
    if (m_device)
    {
        const ALCint sources = maxChannels;
        ALCint attributes[] = {ALC_MONO_SOURCES, sources, ALC_STEREO_SOURCES, sources, 0, 0, 0, 0, 0, 0, 0};
        if (m_loopback)
        {
            attributes[4] = ALC_FREQUENCY;
            attributes[5] = gLoopbackRate;
            attributes[6] = ALC_FORMAT_CHANNELS_SOFT;
            attributes[7] = ALC_STEREO_SOFT;
            attributes[8] = ALC_FORMAT_TYPE_SOFT;
            attributes[9] = ALC_FLOAT_SOFT;
        }
        m_context = alcCreateContext(m_device, attributes);
        if (!m_context || !alcMakeContextCurrent(m_context))
        {
            if (m_context)
                alcDestroyContext(m_context);
            alcCloseDevice(m_device);
            m_context = nullptr;
            m_device = nullptr;
            m_loopback = false;
        }
        else
            alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    // Without a device the system goes on as the null mixer.
    m_initialised = true;
    m_lastTick = Now();
    Group master;
    master.name = "master";
    m_master = m_nextHandle++;
    m_groups[m_master] = master;
    ApplyListener();
    return Ok;
}

RHXi32 COpenALSoundSystem::Create(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, bool stream,
                                  SoundHandle& out)
{
    out = 0;
    if (!m_initialised)
        return ErrUninitialized;
    // Sounds are read from memory only: the callers load files through the resource system.
    if (!nameOrData || !(mode & ModeOpenMemory) || !info || info->length == 0)
        return ErrInvalidParam;
    auto sound = std::make_unique<Sound>();
    sound->mode = mode;
    sound->stream = stream;
    auto decoder = std::make_unique<CSoundDecoder>();
    const RHXi32 opened = decoder->Open(nameOrData, info->length);
    if (opened != Ok)
        return opened;
    sound->channels = decoder->Channels();
    sound->rate = decoder->SampleRate();
    sound->frames = decoder->Frames();
    sound->loopCount = (mode & ModeLoopNormal) ? kLoopForever : 0;
    if (stream)
    {
        sound->data = nameOrData;
        sound->size = info->length;
    }
    else
    {
        const RHXi32 decoded = decoder->ReadAll(sound->pcm);
        if (decoded != Ok)
            return decoded;
        sound->frames = decoder->Frames();
        if (m_context)
        {
            alGetError();
            alGenBuffers(1, &sound->buffer);
            alBufferData(sound->buffer, sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                         sound->pcm.data(), static_cast<ALsizei>(sound->pcm.size() * sizeof(RHXi16)), sound->rate);
            if (alGetError() != AL_NO_ERROR)
            {
                alDeleteBuffers(1, &sound->buffer);
                return ErrMemory;
            }
        }
    }
    out = m_nextHandle++;
    m_sounds[out] = std::move(sound);
    return Ok;
}

RHXi32 COpenALSoundSystem::CreateSound(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out)
{
    return Create(nameOrData, mode, info, (mode & ModeCreateStream) != 0, out);
}

RHXi32 COpenALSoundSystem::CreateStream(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out)
{
    return Create(nameOrData, mode, info, true, out);
}

RHXi32 COpenALSoundSystem::CreateChannelGroup(const char* name, GroupHandle& out)
{
    out = 0;
    if (!m_initialised)
        return ErrUninitialized;
    Group group;
    group.name = name ? name : "";
    group.parent = m_master;
    out = m_nextHandle++;
    m_groups[out] = group;
    return Ok;
}

RHXi32 COpenALSoundSystem::PlaySound(RHXi32 channelIndex, SoundHandle sound, bool paused, ChannelHandle& out)
{
    out = 0;
    if (!m_initialised)
        return ErrUninitialized;
    auto found = m_sounds.find(sound);
    if (found == m_sounds.end())
        return ErrBadSound;
    if (channelIndex != kChannelFree && (channelIndex < 0 || channelIndex >= m_maxChannels))
        return ErrInvalidParam;
    Advance();
    if (static_cast<RHXi32>(m_channels.size()) >= m_maxChannels)
        return ErrChannelAlloc;
    auto channel = std::make_unique<Channel>();
    channel->sound = sound;
    channel->data = found->second.get();
    channel->group = m_master;
    channel->loopsLeft = channel->data->loopCount;
    channel->paused = paused;
    channel->is3D = (channel->data->mode & Mode3D) != 0;
    if (m_context)
    {
        alGetError();
        alGenSources(1, &channel->source);
        if (alGetError() != AL_NO_ERROR)
            return ErrChannelAlloc;
        if (channel->data->stream)
        {
            channel->decoder = std::make_unique<CSoundDecoder>();
            if (channel->decoder->Open(channel->data->data, channel->data->size) != Ok)
            {
                alDeleteSources(1, &channel->source);
                return ErrFormat;
            }
            alGenBuffers(kStreamBuffers, channel->streamBuffers);
            FillStream(*channel);
        }
        else
            QueueSample(*channel);
    }
    ApplyGain(*channel);
    Apply3D(*channel);
    if (!paused)
    {
        channel->started = true;
        if (m_context)
            alSourcePlay(channel->source);
    }
    out = m_nextHandle++;
    m_channels[out] = std::move(channel);
    return Ok;
}

RHXi32 COpenALSoundSystem::GetChannelsPlaying(RHXi32& count)
{
    count = 0;
    if (!m_initialised)
        return ErrUninitialized;
    Advance();
    count = static_cast<RHXi32>(m_channels.size());
    return Ok;
}

RHXi32 COpenALSoundSystem::Set3DListenerAttributes(RHXi32 listener, const Vector* position, const Vector* velocity,
                                                   const Vector* forward, const Vector* up)
{
    if (!m_initialised)
        return ErrUninitialized;
    if (listener != 0 || !Finite(position) || !Finite(velocity) || !Finite(forward) || !Finite(up))
        return ErrInvalidParam;
    const Vector* given[4] = {position, velocity, forward, up};
    for (int i = 0; i < 4; ++i)
        if (given[i])
            m_listener[i] = *given[i];
    ApplyListener();
    return Ok;
}

RHXi32 COpenALSoundSystem::Set3DSettings(RHXf32 dopplerScale, RHXf32, RHXf32 rolloffScale)
{
    if (!m_initialised)
        return ErrUninitialized;
    if (!std::isfinite(dopplerScale) || !std::isfinite(rolloffScale) || dopplerScale < 0 || rolloffScale < 0)
        return ErrInvalidParam;
    m_dopplerScale = dopplerScale;
    m_rolloffScale = rolloffScale;
    if (m_context)
        alDopplerFactor(dopplerScale);
    for (auto& entry : m_channels)
        Apply3D(*entry.second);
    return Ok;
}

RHXi32 COpenALSoundSystem::Update()
{
    if (!m_initialised)
        return ErrUninitialized;
    if (m_context)
        for (auto& entry : m_channels)
            if (entry.second->decoder)
                FillStream(*entry.second);
    Advance();
    return Ok;
}

void COpenALSoundSystem::StopAll()
{
    for (auto& entry : m_channels)
        DestroyChannel(*entry.second);
    m_channels.clear();
}

RHXi32 COpenALSoundSystem::Close()
{
    if (!m_initialised)
        return Ok;
    StopAll();
    for (auto& entry : m_sounds)
        if (entry.second->buffer && m_context)
            alDeleteBuffers(1, &entry.second->buffer);
    m_sounds.clear();
    m_groups.clear();
    if (m_context)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device)
    {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
    m_loopback = false;
    m_initialised = false;
    return Ok;
}

RHXi32 COpenALSoundSystem::Release()
{
    return Close();
}

COpenALSoundSystem::Channel* COpenALSoundSystem::FindChannel(ChannelHandle handle)
{
    Advance();
    auto found = m_channels.find(handle);
    return found == m_channels.end() ? nullptr : found->second.get();
}

RHXi32 COpenALSoundSystem::ChannelIsPlaying(ChannelHandle channel, bool& playing)
{
    playing = false;
    if (!FindChannel(channel))
        return ErrInvalidHandle;
    playing = true;
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelStop(ChannelHandle channel)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    DestroyChannel(*c);
    m_channels.erase(channel);
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSetVolume(ChannelHandle channel, RHXf32 volume)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (!std::isfinite(volume))
        return ErrInvalidParam;
    c->volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    ApplyGain(*c);
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelGetVolume(ChannelHandle channel, RHXf32& volume)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    volume = c->volume;
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSetPriority(ChannelHandle channel, RHXi32 priority)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (priority < 0 || priority > 256)
        return ErrInvalidParam;
    c->priority = priority;
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSetLoopCount(ChannelHandle channel, RHXi32 count)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (count < kLoopForever)
        return ErrInvalidParam;
    c->loopsLeft = count;
    if (m_context && !c->decoder)
    {
        ALint state = AL_INITIAL;
        alGetSourcei(c->source, AL_SOURCE_STATE, &state);
        if (state == AL_INITIAL)
            QueueSample(*c);
        else
            alSourcei(c->source, AL_LOOPING, count == kLoopForever ? AL_TRUE : AL_FALSE);
    }
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSet3DMinMaxDistance(ChannelHandle channel, RHXf32 minDistance, RHXf32 maxDistance)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0 || maxDistance < minDistance)
        return ErrInvalidParam;
    c->minDistance = minDistance;
    c->maxDistance = maxDistance;
    Apply3D(*c);
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSet3DAttributes(ChannelHandle channel, const Vector* position, const Vector* velocity)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (!Finite(position) || !Finite(velocity))
        return ErrInvalidParam;
    if (position)
        c->position = *position;
    if (velocity)
        c->velocity = *velocity;
    Apply3D(*c);
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSetChannelGroup(ChannelHandle channel, GroupHandle group)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (m_groups.find(group) == m_groups.end())
        return ErrBadGroup;
    c->group = group;
    ApplyGain(*c);
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelSetPaused(ChannelHandle channel, bool paused)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    if (c->paused == paused)
        return Ok;
    c->paused = paused;
    if (!paused)
        c->started = true;
    if (m_context)
    {
        if (paused)
            alSourcePause(c->source);
        else
            alSourcePlay(c->source);
    }
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelGetPaused(ChannelHandle channel, bool& paused)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    paused = c->paused;
    return Ok;
}

RHXi32 COpenALSoundSystem::ChannelGetPosition(ChannelHandle channel, RHXu32& milliseconds)
{
    Channel* c = FindChannel(channel);
    if (!c)
        return ErrInvalidHandle;
    RHXu64 frames = static_cast<RHXu64>(c->positionFrames);
    if (m_context)
    {
        ALint offset = 0;
        alGetSourcei(c->source, AL_SAMPLE_OFFSET, &offset);
        frames = c->framesDone + static_cast<RHXu64>(offset > 0 ? offset : 0);
    }
    if (c->data->frames)
        frames %= c->data->frames;
    milliseconds = static_cast<RHXu32>(frames * 1000 / static_cast<RHXu64>(c->data->rate));
    return Ok;
}

RHXi32 COpenALSoundSystem::GroupSetVolume(GroupHandle group, RHXf32 volume)
{
    auto found = m_groups.find(group);
    if (found == m_groups.end())
        return ErrBadGroup;
    if (!std::isfinite(volume))
        return ErrInvalidParam;
    found->second.volume = volume < 0.0f ? 0.0f : volume;
    for (auto& entry : m_channels)
        ApplyGain(*entry.second);
    return Ok;
}

RHXi32 COpenALSoundSystem::GroupGetVolume(GroupHandle group, RHXf32& volume)
{
    auto found = m_groups.find(group);
    if (found == m_groups.end())
        return ErrBadGroup;
    volume = found->second.volume;
    return Ok;
}

RHXi32 COpenALSoundSystem::GroupStop(GroupHandle group)
{
    if (m_groups.find(group) == m_groups.end())
        return ErrBadGroup;
    Advance();
    for (auto it = m_channels.begin(); it != m_channels.end();)
    {
        if (it->second->group == group)
        {
            DestroyChannel(*it->second);
            it = m_channels.erase(it);
        }
        else
            ++it;
    }
    return Ok;
}

RHXi32 COpenALSoundSystem::GroupGetNumChannels(GroupHandle group, RHXi32& count)
{
    count = 0;
    if (m_groups.find(group) == m_groups.end())
        return ErrBadGroup;
    Advance();
    for (auto& entry : m_channels)
        if (entry.second->group == group)
            ++count;
    return Ok;
}

RHXi32 COpenALSoundSystem::GroupGetChannel(GroupHandle group, RHXi32 index, ChannelHandle& out)
{
    out = 0;
    if (m_groups.find(group) == m_groups.end())
        return ErrBadGroup;
    Advance();
    RHXi32 at = 0;
    for (auto& entry : m_channels)
        if (entry.second->group == group && at++ == index)
        {
            out = entry.first;
            return Ok;
        }
    return ErrInvalidParam;
}

RHXi32 COpenALSoundSystem::GroupRelease(GroupHandle group)
{
    auto found = m_groups.find(group);
    if (found == m_groups.end() || group == m_master)
        return ErrBadGroup;
    // Its channels and child groups move to its parent.
    const GroupHandle parent = found->second.parent;
    for (auto& entry : m_groups)
        if (entry.second.parent == group)
            entry.second.parent = parent;
    m_groups.erase(found);
    for (auto& entry : m_channels)
        if (entry.second->group == group)
        {
            entry.second->group = parent;
            ApplyGain(*entry.second);
        }
    return Ok;
}

RHXi32 COpenALSoundSystem::SoundSetLoopCount(SoundHandle sound, RHXi32 count)
{
    auto found = m_sounds.find(sound);
    if (found == m_sounds.end())
        return ErrBadSound;
    if (count < kLoopForever)
        return ErrInvalidParam;
    found->second->loopCount = count;
    return Ok;
}

RHXi32 COpenALSoundSystem::SoundRelease(SoundHandle sound)
{
    auto found = m_sounds.find(sound);
    if (found == m_sounds.end())
        return ErrBadSound;
    // The channels playing it stop first.
    for (auto it = m_channels.begin(); it != m_channels.end();)
    {
        if (it->second->sound == sound)
        {
            DestroyChannel(*it->second);
            it = m_channels.erase(it);
        }
        else
            ++it;
    }
    if (found->second->buffer && m_context)
        alDeleteBuffers(1, &found->second->buffer);
    m_sounds.erase(found);
    return Ok;
}

RHXf32 COpenALSoundSystem::GroupGain(GroupHandle group) const
{
    RHXf32 gain = 1.0f;
    // The tree is shallow; the bound guards a cycle that cannot be built through this interface.
    for (int depth = 0; group && depth < 64; ++depth)
    {
        auto found = m_groups.find(group);
        if (found == m_groups.end())
            break;
        gain *= found->second.volume;
        group = found->second.parent;
    }
    return gain;
}

void COpenALSoundSystem::ApplyGain(Channel& channel)
{
    if (m_context)
        alSourcef(channel.source, AL_GAIN, channel.volume * GroupGain(channel.group));
}

void COpenALSoundSystem::Apply3D(Channel& channel)
{
    if (!m_context)
        return;
    ALfloat v[3] = {0, 0, 0};
    if (!channel.is3D)
    {
        alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(channel.source, AL_POSITION, v);
        alSourcef(channel.source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_FALSE);
    ToAL(channel.position, v);
    alSourcefv(channel.source, AL_POSITION, v);
    ToAL(channel.velocity, v);
    alSourcefv(channel.source, AL_VELOCITY, v);
    alSourcef(channel.source, AL_REFERENCE_DISTANCE, channel.minDistance);
    alSourcef(channel.source, AL_MAX_DISTANCE, channel.maxDistance);
    alSourcef(channel.source, AL_ROLLOFF_FACTOR, m_rolloffScale);
}

void COpenALSoundSystem::ApplyListener()
{
    if (!m_context)
        return;
    ALfloat v[3];
    ToAL(m_listener[0], v);
    alListenerfv(AL_POSITION, v);
    ToAL(m_listener[1], v);
    alListenerfv(AL_VELOCITY, v);
    ALfloat orientation[6];
    ToAL(m_listener[2], orientation);
    ToAL(m_listener[3], orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void COpenALSoundSystem::QueueSample(Channel& channel)
{
    // A finite loop count plays the buffer count + 1 times from the queue; forever loops the source.
    // Rewinding (not stopping) keeps a source that has not started in its initial state.
    alSourceRewind(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    if (channel.loopsLeft == kLoopForever)
    {
        alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(channel.data->buffer));
        alSourcei(channel.source, AL_LOOPING, AL_TRUE);
        return;
    }
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    for (RHXi32 i = 0; i <= channel.loopsLeft; ++i)
        alSourceQueueBuffers(channel.source, 1, &channel.data->buffer);
}

void COpenALSoundSystem::FillStream(Channel& channel)
{
    const Sound& sound = *channel.data;
    const std::size_t frameBytes = sizeof(RHXi16) * static_cast<std::size_t>(sound.channels);
    std::size_t chunkFrames = m_streamBufferBytes / kStreamBuffers / frameBytes;
    if (chunkFrames < 256)
        chunkFrames = 256;
    std::vector<RHXi16> chunk(chunkFrames * static_cast<std::size_t>(sound.channels));
    const ALenum format = sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    ALint queued = 0;
    ALint processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    std::vector<ALuint> free;
    if (queued == 0)
        free.assign(channel.streamBuffers, channel.streamBuffers + kStreamBuffers);
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(channel.source, 1, &buffer);
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        channel.framesDone += static_cast<RHXu64>(size) / frameBytes;
        free.push_back(buffer);
    }
    for (ALuint buffer : free)
    {
        if (channel.streamEnded)
            break;
        std::size_t got = channel.decoder->Read(chunk.data(), chunkFrames);
        if (got == 0)
        {
            // The end of the data: loop again from the start, or end the stream.
            if (channel.loopsLeft != 0 && channel.decoder->Rewind())
            {
                if (channel.loopsLeft > 0)
                    --channel.loopsLeft;
                got = channel.decoder->Read(chunk.data(), chunkFrames);
            }
            if (got == 0)
            {
                channel.streamEnded = true;
                break;
            }
        }
        alBufferData(buffer, format, chunk.data(), static_cast<ALsizei>(got * frameBytes), sound.rate);
        alSourceQueueBuffers(channel.source, 1, &buffer);
    }
    // A source that ran dry while data remain starts again.
    ALint state = AL_INITIAL;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && channel.started && !channel.paused && queued > 0)
        alSourcePlay(channel.source);
}

void COpenALSoundSystem::Advance()
{
    if (!m_initialised)
        return;
    const RHXu32 now = Now();
    const RHXu32 elapsed = now - m_lastTick;
    m_lastTick = now;
    for (auto it = m_channels.begin(); it != m_channels.end();)
    {
        Channel& c = *it->second;
        bool finished = false;
        if (m_context)
        {
            ALint state = AL_INITIAL;
            alGetSourcei(c.source, AL_SOURCE_STATE, &state);
            ALint queued = 0;
            alGetSourcei(c.source, AL_BUFFERS_QUEUED, &queued);
            if (c.decoder)
            {
                ALint processed = 0;
                alGetSourcei(c.source, AL_BUFFERS_PROCESSED, &processed);
                finished = c.streamEnded && state == AL_STOPPED && processed >= queued;
            }
            else
                finished = state == AL_STOPPED;
        }
        else if (c.started && !c.paused && c.data->frames > 0)
        {
            c.positionFrames += static_cast<RHXf64>(elapsed) * c.data->rate / 1000.0;
            const RHXf64 length = static_cast<RHXf64>(c.data->frames);
            while (c.positionFrames >= length)
            {
                if (c.loopsLeft == 0)
                {
                    finished = true;
                    break;
                }
                if (c.loopsLeft > 0)
                    --c.loopsLeft;
                c.positionFrames -= length;
            }
        }
        if (finished)
        {
            DestroyChannel(c);
            it = m_channels.erase(it);
        }
        else
            ++it;
    }
}

void COpenALSoundSystem::DestroyChannel(Channel& channel)
{
    if (!m_context || !channel.source)
        return;
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    alDeleteSources(1, &channel.source);
    channel.source = 0;
    if (channel.decoder)
        alDeleteBuffers(kStreamBuffers, channel.streamBuffers);
}
