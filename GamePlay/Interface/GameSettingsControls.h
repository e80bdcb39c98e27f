// The settings the options window changes in layers built above the gameplay library: the global
// shadow detail of the lighting kit and the channel groups of the sound system. Each layer
// implements its interface and the client start-up installs it; while none is installed the
// script functions that need it fall back as their comments say.
#pragma once

#include "Common/Types.h"

// The lighting kit's global shadow detail. Main thread only.
class IShadowDetailControl
{
  public:
    virtual ~IShadowDetailControl() = default;

    // The detail the shadows use now (0..1).
    virtual RHXf32 GetGlobalShadowDetail() const = 0;
    // The shadows-on flag recorded by the last change of the detail.
    virtual bool AreShadowsOn() const = 0;
    // Sets the detail (0..1); the lighting kit records the shadows switch with it.
    virtual void SetGlobalShadowDetailLevel(RHXf32 level) = 0;

    // The installed control, or null (not owned).
    static IShadowDetailControl* Instance() { return Slot(); }
    static void SetInstance(IShadowDetailControl* control) { Slot() = control; }

  private:
    static IShadowDetailControl*& Slot()
    {
        static IShadowDetailControl* instance = nullptr;
        return instance;
    }
};

// The sound system's four channel groups (0 background music, 1 interface sounds, 2 ambient
// sounds, 3 movement sounds) and its channel counts. Main thread only.
class IAudioVolumeControl
{
  public:
    virtual ~IAudioVolumeControl() = default;

    virtual void SetGroupVolume(RHXi32 group, RHXf32 volume) = 0;
    // The number of channels the sound system plays; without a sound system the general failure
    // code (75), reported on the console.
    virtual RHXi32 GetChannelsPlaying() = 0;
    // The number of channels of one group; 0 without a sound system or for another index.
    virtual RHXi32 GetGroupChannelCount(RHXi32 group) = 0;

    // The installed control, or null (not owned).
    static IAudioVolumeControl* Instance() { return Slot(); }
    static void SetInstance(IAudioVolumeControl* control) { Slot() = control; }

  private:
    static IAudioVolumeControl*& Slot()
    {
        static IAudioVolumeControl* instance = nullptr;
        return instance;
    }
};
