// The sound page's script functions. The chosen volumes are always stored in their $Config::
// variables ("%3.2f"), also while the master switch $Config::Open1Close0AudioVolume (1) silences
// the groups; the sound system is reached through the audio control the client installs.
#include "GamePlay/Interface/AudioFunctions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "GamePlay/Interface/GameSettingsControls.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXi32 kBackgroundGroup = 0;
constexpr RHXi32 kInterfaceGroup = 1;
constexpr RHXi32 kAmbientGroup = 2;
constexpr RHXi32 kMovementGroup = 3;
// The sound system's general failure, answered (and reported) while there is none.
constexpr RHXi32 kNoSoundSystem = 75;
constexpr const char* kNoSoundSystemText = "Fmod自定义错误!";

// The argument as a volume: its leading decimal number, 0 for a text without one.
RHXf32 Volume(const char* text)
{
    const RHXf32 volume = static_cast<RHXf32>(std::atof(text));
    return std::isfinite(volume) ? volume : 0.0f;
}

bool IsSilenced()
{
    return Con::getIntVariable("$Config::Open1Close0AudioVolume", 0) == 1;
}

void StoreVolume(const char* variable, RHXf32 volume)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.2f", static_cast<double>(volume));
    Con::setVariable(variable, text);
}

void SetGroupVolume(RHXi32 group, RHXf32 volume)
{
    if (IAudioVolumeControl* audio = IAudioVolumeControl::Instance())
        audio->SetGroupVolume(group, volume);
}

void SetBackgroundAudioVolume(CObjectBase*, RHXi32, const char** argv)
{
    const RHXf32 volume = Volume(argv[1]);
    SetGroupVolume(kBackgroundGroup, IsSilenced() ? 0.0f : volume);
    StoreVolume("$Config::BackgroundAudioVolume", volume);
}

// The ambient volume also drives the movement and the interface sounds.
void SetAmbientVolume(CObjectBase*, RHXi32, const char** argv)
{
    const RHXf32 volume = Volume(argv[1]);
    const RHXf32 played = IsSilenced() ? 0.0f : volume;
    SetGroupVolume(kAmbientGroup, played);
    SetGroupVolume(kMovementGroup, played);
    SetGroupVolume(kInterfaceGroup, played);
    StoreVolume("$Config::AmbientAudioVolume", volume);
}

RHXi32 GetCurrentChannelsPlaying(CObjectBase*, RHXi32, const char**)
{
    if (IAudioVolumeControl* audio = IAudioVolumeControl::Instance())
        return audio->GetChannelsPlaying();
    Con::warn("FMOD Error! (%d) %s.\n", kNoSoundSystem, kNoSoundSystemText);
    return kNoSoundSystem;
}

RHXi32 GroupChannels(RHXi32 group)
{
    IAudioVolumeControl* audio = IAudioVolumeControl::Instance();
    return audio ? audio->GetGroupChannelCount(group) : 0;
}

// Plain console output, which only a plain-output receiver (the script runner, a debugger) sees.
void PrintfChannelGroupChannelsPlaying(CObjectBase*, RHXi32, const char**)
{
    const RHXi32 background = GroupChannels(kBackgroundGroup);
    const RHXi32 ambient = GroupChannels(kAmbientGroup);
    const RHXi32 interface = GroupChannels(kInterfaceGroup);
    const RHXi32 movement = GroupChannels(kMovementGroup);
    Con::printf("Background: %d.", background);
    Con::printf("Environment: %d.", ambient);
    Con::printf(" ui：%d ", interface);
    Con::printf("Movement: %d.", movement);
}
} // namespace

void RegisterAudioFunctions()
{
    Con::addVoidFunction("SetBackgroundAudioVolume", SetBackgroundAudioVolume, "SetBackgroundAudioVolume(%volume);", 2,
                         2);
    Con::addVoidFunction("SetAmbientVolume", SetAmbientVolume, "SetAmbientVolume(%volume);", 2, 2);
    Con::addIntFunction("GetCurrentChannelsPlaying", GetCurrentChannelsPlaying, "GetCurrentChannelsPlaying()", 1, 1);
    Con::addVoidFunction("PrintfChannelGroupChannelsPlaying", PrintfChannelGroupChannelsPlaying,
                         "PrintfChannelGroupChannelsPlaying()", 1, 1);
}
