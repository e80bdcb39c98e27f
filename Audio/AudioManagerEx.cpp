// The sound system's least form (not built yet): there is no sound system.
#include "Audio/AudioManagerEx.h"

void AudioManagerEx::Update() {}

float AudioManagerEx::GetGroupVolume(int)
{
    return 0.0f;
}

void AudioManagerEx::SetGroupVolume(int, float) {}
