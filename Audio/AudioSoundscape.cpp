// The background music, stopping every sound, the world steps and the audio script functions.
#include "Audio/AudioSoundscape.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"
#include "Audio/SoundRecord.h"
#include "GamePlay/Common/LocalObjectDB.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
// Below this channel position the old music stops at once instead of fading.
constexpr RHXu32 kFadeThresholdMs = 2000;
// The fade of the old music on a switch.
constexpr RHXi32 kSwitchFadeMs = 1000;

char gMusicName[kBackgroundMusicNameMax + 1] = "";

SoundLayer::ISoundSystem* System()
{
    return gAudioManager ? gAudioManager->System() : nullptr;
}

// Stops the profile and lets its sound record release its sound.
void StopAndRelease(AudioProfile& profile)
{
    profile.Stop();
    if (profile.soundRecord)
        profile.soundRecord->Release();
}

bool IsFadeChannel(SoundLayer::ChannelHandle channel)
{
    for (const AudioFade& fade : gAudioManager->Fades())
        if (fade.profile && fade.profile->channel == channel)
            return true;
    return false;
}

// Steps 1 to 5 of both world steps: a streamed background music is held on the fade list, so the
// stop passes it over and its sound stays loaded, and taken off again before any fade step runs.
void StopTheWorld()
{
    AudioProfile* music = AudioManagerEx::FindProfile(gMusicName);
    if (music)
    {
        AudioFade hold;
        hold.totalMs = 0;
        hold.remainingMs = 0;
        hold.startVolume = 0.0f;
        hold.profile = music;
        hold.releaseSound = true;
        if (gAudioManager)
            gAudioManager->AddFade(hold);
    }
    StopAllSounds(false);
    ReleaseUnusedSounds(false);
    if (music)
        AudioCancelFade(music);
}

void PlayBackGroundMusicFn(CObjectBase*, RHXi32, const char** argv)
{
    SwitchBackgroundMusic(argv[1]);
}

void PlayUISoundFn(CObjectBase*, RHXi32, const char** argv)
{
    std::string name = argv[1];
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (AudioProfile* profile = AudioManagerEx::FindProfile(name.c_str()))
        profile->Play(AudioPlayOverlap);
}

void CloseAllSounndFn(CObjectBase*, RHXi32, const char**) {}

void OnSoundSwitchMapFn(CObjectBase*, RHXi32, const char**) {}

CConsoleFunctionDecl gPlayBackGroundMusicDecl(nullptr, "PlayBackGroundMusic", PlayBackGroundMusicFn,
                                              "PlayBackGroundMusic(MusicID)", 2, 2);
CConsoleFunctionDecl gPlayUISoundDecl(nullptr, "PlayUISound", PlayUISoundFn, "PlayUISound(sound)", 2, 2);
CConsoleFunctionDecl gCloseAllSounndDecl(nullptr, "CloseAllSounnd", CloseAllSounndFn, "CloseAllSounnd()", 1, 1);
CConsoleFunctionDecl gOnSoundSwitchMapDecl(nullptr, "OnSoundSwitchMap", OnSoundSwitchMapFn,
                                           "OnSoundSwitchMap(missionName)", 2, 2);
} // namespace

const char* AudioBackgroundMusicName()
{
    return gMusicName;
}

void ResetBackgroundMusicName()
{
    gMusicName[0] = '\0';
}

void SwitchBackgroundMusic(const char* name)
{
    if (!name || !*name)
        return;
    AudioProfile* old = AudioManagerEx::FindProfile(gMusicName);
    if (strcasecmp(name, gMusicName) == 0 && old && old->IsPlaying() && !old->fading)
        return;
    AudioProfile* next = AudioManagerEx::FindProfile(name);
    if (!next)
        return;
    if (gMusicName[0] && old)
    {
        if (old->IsPlaying())
        {
            RHXu32 positionMs = 0;
            if (SoundLayer::ISoundSystem* system = System())
                AudioManagerEx::Check(system->ChannelGetPosition(old->channel, positionMs));
            if (positionMs < kFadeThresholdMs)
                StopAndRelease(*old);
            else if (gAudioManager)
            {
                AudioFade fade;
                fade.totalMs = kSwitchFadeMs;
                fade.remainingMs = kSwitchFadeMs;
                fade.startVolume = old->currentVolume;
                fade.profile = old;
                fade.releaseSound = true;
                gAudioManager->AddFade(fade);
            }
        }
        else
            StopAndRelease(*old);
    }
    next->Play(AudioPlayOnce);
    std::strncpy(gMusicName, name, kBackgroundMusicNameMax);
    gMusicName[kBackgroundMusicNameMax] = '\0';
}

void StopAllSounds(bool force)
{
    for (auto& entry : GetAudioProfileTable())
    {
        AudioProfile& profile = *entry.second;
        if (profile.channel && (force || !profile.fading))
            profile.Stop();
    }
    if (SoundLayer::ISoundSystem* system = System())
    {
        for (RHXi32 group : {AudioGroupAmbient, AudioGroupDynamic, AudioGroupInterface})
            if (SoundLayer::GroupHandle handle = gAudioManager->GetGroup(group))
                AudioManagerEx::Check(system->GroupStop(handle));
        if (SoundLayer::GroupHandle background = gAudioManager->GetGroup(AudioGroupBackground))
        {
            AudioProfile* music = AudioManagerEx::FindProfile(gMusicName);
            const SoundLayer::ChannelHandle kept = music ? music->channel : 0;
            RHXi32 count = 0;
            AudioManagerEx::Check(system->GroupGetNumChannels(background, count));
            // The channels are taken by index first: stopping one may renumber the rest.
            std::vector<SoundLayer::ChannelHandle> channels;
            for (RHXi32 i = 0; i < count; ++i)
            {
                SoundLayer::ChannelHandle channel = 0;
                if (AudioManagerEx::Check(system->GroupGetChannel(background, i, channel)) == AudioOk && channel)
                    channels.push_back(channel);
            }
            for (SoundLayer::ChannelHandle channel : channels)
                if (!(kept && channel == kept) && !IsFadeChannel(channel))
                    system->ChannelStop(channel);
        }
    }
    CLocalObjectDB::AudioInstance().Reset();
}

void AudioLeaveWorld()
{
    StopTheWorld();
    SwitchBackgroundMusic("GUI_0001");
}

void AudioEnterWorld()
{
    StopTheWorld();
    if (AudioProfile* enter = AudioManagerEx::FindProfile("ENTERWORLD"))
        enter->Play(AudioPlayOnce);
}
