// The client's implementations of the settings controls the gameplay script functions use: the
// lighting kit's shadow detail and the audio manager's channel groups.
#pragma once

// Installs both controls (start-up, with the gameplay script functions).
void RegisterGameSettingsServices();
