// The sound system's least form (not built yet): there is no sound system.
#include "Audio/AudioManagerEx.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

void AudioManagerEx::Update() {}

void AudioManagerEx::UpdateChannels() {}

float AudioManagerEx::GetGroupVolume(int)
{
    return 0.0f;
}

void AudioManagerEx::SetGroupVolume(int, float) {}

bool AudioManagerEx::Init(int, unsigned, void*, int, int, int, int, int)
{
    return false;
}

bool AudioManagerEx::Exists()
{
    return false;
}

void AudioManagerEx::ReleaseAllSounds() {}

void AudioManagerEx::Shutdown() {}

bool AudioManagerEx::LoadSoundTable(const char* path)
{
    return LoadPendingDataTable("AudioManagerEx", path);
}

bool AudioManagerEx::LoadAudioProfileTable(const char* path)
{
    return LoadPendingDataTable("AudioManagerEx", path);
}
