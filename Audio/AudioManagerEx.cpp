// The sound system's least form (not built yet): there is no sound system.
#include "Audio/AudioManagerEx.h"

void AudioManagerEx::Update() {}
