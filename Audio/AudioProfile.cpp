// Audio profiles: the profile table's reading and writing, and playing, stopping and fading a
// profile's channel.
#include "Audio/AudioProfile.h"

#include "Audio/AudioManagerEx.h"
#include "Audio/SoundRecord.h"
#include "Common/FileStream.h"
#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

using namespace SoundLayer;

namespace
{
const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text, false) : "";
}

ISoundSystem* System()
{
    return gAudioManager ? gAudioManager->System() : nullptr;
}

bool ReadPoint(CStream& stream, CPoint3F& p)
{
    return stream.ReadExact(4, &p.x) && stream.ReadExact(4, &p.y) && stream.ReadExact(4, &p.z);
}

bool WritePoint(CStream& stream, const CPoint3F& p)
{
    return stream.WriteFloat(p.x) && stream.WriteFloat(p.y) && stream.WriteFloat(p.z);
}

bool ReadFlag(CStream& stream, bool& flag)
{
    RHXu8 byte = 0;
    if (!stream.ReadExact(1, &byte))
        return false;
    flag = byte != 0;
    return true;
}

// A profile's group index read from a file may be anything; only 0..3 name a group.
bool ValidGroup(RHXi32 group)
{
    return group >= 0 && group < AudioGroupCount;
}
} // namespace

AudioProfileTable& GetAudioProfileTable()
{
    static AudioProfileTable table;
    return table;
}

AudioProfile::~AudioProfile()
{
    if (gAudioManager && System())
        Stop();
}

bool AudioProfile::Read(CStream& stream)
{
    char text[kSoundNameField];
    if (!ReadSoundName(stream, text))
        return false;
    soundName = Intern(text);
    if (!ReadSoundName(stream, text))
        return false;
    missionName = Intern(text);
    if (!ReadSoundName(stream, text))
        return false;
    name = Intern(text);
    if (!stream.ReadExact(4, &priority) || !ReadPoint(stream, position) || !ReadPoint(stream, velocity) ||
        !ReadFlag(stream, applyLoopCount) || !stream.ReadExact(4, &kind) || !stream.ReadExact(4, &group) ||
        !stream.ReadExact(4, &volume))
        return false;
    currentVolume = volume;
    return ReadFlag(stream, startPaused) && ReadFlag(stream, loop) && stream.ReadExact(4, &loopCount) &&
           stream.ReadExact(4, &maxDistance) && stream.ReadExact(4, &minDistance);
}

bool AudioProfile::Write(CStream& stream) const
{
    return WriteSoundName(stream, soundName) && WriteSoundName(stream, missionName) && WriteSoundName(stream, name) &&
           stream.WriteInt32(priority) && WritePoint(stream, position) && WritePoint(stream, velocity) &&
           stream.WriteUInt8(applyLoopCount ? 1 : 0) && stream.WriteInt32(kind) && stream.WriteInt32(group) &&
           stream.WriteFloat(volume) && stream.WriteUInt8(startPaused ? 1 : 0) && stream.WriteUInt8(loop ? 1 : 0) &&
           stream.WriteInt32(loopCount) && stream.WriteFloat(maxDistance) && stream.WriteFloat(minDistance);
}

RHXi32 AudioProfile::Play(RHXi32 mode, const CPoint3F* atPosition, const CPoint3F* atVelocity, RHXf32 playVolume)
{
    // Failures of the calls below were reported once already; they are reported again here.
    auto fail = [](RHXi32 code) { return AudioManagerEx::Report(code); };
    if (!gAudioManager || !System())
        return fail(AudioErrGeneral);
    if (gAudioManager->GetChannelsPlaying() >= gAudioManager->MaxChannels())
        return AudioErrGeneral;
    // A group index outside 0..3 (read from the file) names no group: refused before anything starts.
    if (!ValidGroup(group))
        return fail(AudioErrGeneral);
    if (mode == AudioPlayPositioned)
        mode = AudioPlayOverlap;
    if (kind == AudioKindBackground)
    {
        mode = AudioPlayOnce;
        if (soundRecord && soundRecord->streamKind == 1)
        {
            if (fading)
                Stop();
            AudioCancelFade(this);
        }
    }
    if (mode == AudioPlayOnce && channel && IsPlaying())
        return AudioErrStillPlaying;
    lastMode = mode;
    if (!soundRecord)
    {
        soundRecord = FindSoundRecord(soundName);
        if (!soundRecord)
            return fail(AudioErrGeneral);
    }
    if (!soundRecord->sound)
    {
        const RHXi32 loaded = soundRecord->Load(kind);
        if (loaded != AudioOk)
            return fail(loaded);
        if (!soundRecord->sound)
            return fail(AudioErrGeneral);
    }
    const RHXi32 played = gAudioManager->PlaySound(kChannelFree, soundRecord->sound, true, *this);
    if (played != AudioOk)
        return fail(played);
    ISoundSystem* system = System();
    if (loop && applyLoopCount && IsPlaying())
        AudioManagerEx::Check(system->ChannelSetLoopCount(channel, loopCount));
    if (!IsPlaying())
        return AudioOk;
    AudioManagerEx::Check(system->ChannelSetPriority(channel, priority));
    currentVolume = playVolume < 0.0f ? volume : playVolume;
    system->ChannelSetVolume(channel, currentVolume);
    if (soundRecord->is3D)
    {
        system->ChannelSet3DMinMaxDistance(channel, minDistance, maxDistance);
        const RHXi32 placed = gAudioManager->SetChannel3DAttributes(channel, atPosition ? atPosition : &position,
                                                                    atVelocity ? atVelocity : &velocity);
        if (placed != AudioOk)
            return fail(placed);
    }
    const RHXi32 grouped = ApplyChannelGroup();
    if (grouped != AudioOk)
        return fail(grouped);
    RHXf32 groupVolume = 0.0f;
    gAudioManager->GetGroupVolume(group, groupVolume);
    gAudioManager->SetGroupVolume(group, groupVolume);
    if (!startPaused)
    {
        const RHXi32 unpaused = AudioManagerEx::Check(system->ChannelSetPaused(channel, false));
        if (unpaused != AudioOk)
            return fail(unpaused);
    }
    return AudioOk;
}

RHXi32 AudioProfile::Stop()
{
    if (!channel)
        return AudioOk;
    ISoundSystem* system = System();
    const RHXi32 result = system ? system->ChannelStop(channel) : AudioOk;
    channel = 0;
    return result;
}

bool AudioProfile::IsPlaying()
{
    ISoundSystem* system = System();
    if (!channel || !system)
        return false;
    bool playing = false;
    const RHXi32 result = system->ChannelIsPlaying(channel, playing);
    if (result == AudioErrInvalidHandle)
    {
        Stop();
        return false;
    }
    return result == AudioOk && playing;
}

RHXi32 AudioProfile::SetVolume(RHXf32 newVolume)
{
    if (IsPlaying())
    {
        const RHXi32 result = System()->ChannelSetVolume(channel, newVolume);
        currentVolume = newVolume;
        return result;
    }
    return AudioManagerEx::Report(AudioErrChannelInvalid);
}

RHXi32 AudioProfile::ApplyChannelGroup()
{
    if (!gAudioManager || !IsPlaying())
        return AudioOk;
    const RHXi32 result = System()->ChannelSetChannelGroup(channel, gAudioManager->GetGroup(group));
    if (result == AudioErrInvalidHandle)
    {
        Stop();
        return AudioOk;
    }
    return AudioManagerEx::Check(result);
}

RHXi32 AudioProfile::TogglePause()
{
    if (!IsPlaying())
        return AudioOk;
    bool paused = false;
    RHXi32 result = AudioManagerEx::Check(System()->ChannelGetPaused(channel, paused));
    if (result != AudioOk)
        return result;
    return AudioManagerEx::Check(System()->ChannelSetPaused(channel, !paused));
}

void AudioProfile::SetFading(bool add, const AudioFade* entry)
{
    if (kind != AudioKindBackground || !soundRecord || soundRecord->streamKind != 1 || lastMode != AudioPlayOnce ||
        !gAudioManager)
        return;
    std::vector<AudioFade>& fades = gAudioManager->Fades();
    auto mine = fades.begin();
    while (mine != fades.end() && mine->profile != this)
        ++mine;
    if (add)
    {
        if (mine == fades.end() && entry)
        {
            AudioFade copy = *entry;
            copy.profile = this;
            fades.push_back(copy);
            ++soundRecord->userCount;
        }
        fading = true;
        return;
    }
    if (mine != fades.end())
    {
        fades.erase(mine);
        // A fade that ends releases the record first, which already zeroed the count.
        if (soundRecord->userCount > 0)
            --soundRecord->userCount;
    }
    fading = false;
}

void ReadAudioProfileTable(CStream& stream)
{
    AudioProfileTable& table = GetAudioProfileTable();
    RHXi32 count = 0;
    if (!stream.ReadExact(4, &count))
        return;
    for (RHXi32 i = 0; i < count; ++i)
    {
        auto profile = std::make_unique<AudioProfile>();
        // A profile cut short ends the table; the whole ones before it stay.
        if (!profile->Read(stream))
            break;
        const std::string key = profile->name;
        if (table.find(key) == table.end())
            table.emplace(key, std::move(profile));
    }
}

bool LoadAudioProfileTable(const char* path)
{
    if (!gResourceManager || !path)
        return false;
    {
        CStreamGuard stream(gResourceManager->OpenStream(path));
        if (!stream || stream->GetStatus() != CStream::StreamOk)
            return false;
        ReadAudioProfileTable(*stream.Get());
    }
    AudioProfileTable& table = GetAudioProfileTable();
    for (auto& entry : table)
        entry.second->soundRecord = FindSoundRecord(entry.second->soundName);
    return true;
}

bool WriteAudioProfileTable(const char* path)
{
    CFileStream file;
    if (!path || !file.Open(path, CFileStream::ModeWrite))
        return false;
    AudioProfileTable& table = GetAudioProfileTable();
    bool ok = file.WriteInt32(static_cast<RHXi32>(table.size()));
    for (auto& entry : table)
        ok = ok && entry.second->Write(file);
    file.Close();
    return ok;
}

RHXi32 AudioPlayProfileByName(const char* name, RHXi32 mode, const CPoint3F* position, const CPoint3F* velocity,
                              ChannelHandle* outChannel)
{
    if (outChannel)
        *outChannel = 0;
    AudioProfile* profile = AudioManagerEx::FindProfile(name);
    if (!profile)
        return AudioErrGeneral;
    const RHXi32 result = profile->Play(mode, position, velocity, -1.0f);
    if (result == AudioOk && outChannel)
        *outChannel = profile->channel;
    return result;
}

void AudioPlayInterfaceSound(const char* profileName, RHXi32 playMode)
{
    if (AudioProfile* profile = AudioManagerEx::FindProfile(profileName))
        profile->Play(playMode, nullptr, nullptr, profile->volume);
}
