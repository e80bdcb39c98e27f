// The shadow detail goes to CShadow's global settings and the volumes and channel counts to the
// one audio manager; both live above the gameplay library, which reaches them through these.
#include "Client/GameSettingsServices.h"

#include "Audio/AudioManagerEx.h"
#include "GamePlay/Interface/GameSettingsControls.h"
#include "Graphics/Lighting/LightingServices.h"

namespace
{
class CShadowDetailService final : public IShadowDetailControl
{
  public:
    RHXf32 GetGlobalShadowDetail() const override { return CShadow::Globals().detail; }
    bool AreShadowsOn() const override { return CShadow::Globals().shadowsOn; }
    void SetGlobalShadowDetailLevel(RHXf32 level) override { CShadow::setGlobalShadowDetailLevel(level); }
};

class CAudioVolumeService final : public IAudioVolumeControl
{
  public:
    void SetGroupVolume(RHXi32 group, RHXf32 volume) override
    {
        if (gAudioManager)
            gAudioManager->SetGroupVolume(group, volume);
    }
    RHXi32 GetChannelsPlaying() override
    {
        return gAudioManager ? gAudioManager->GetChannelsPlaying() : AudioManagerEx::Report(AudioErrGeneral);
    }
    RHXi32 GetGroupChannelCount(RHXi32 group) override
    {
        const SoundLayer::GroupHandle handle = gAudioManager ? gAudioManager->GetGroup(group) : 0;
        if (!handle || !gAudioManager->System())
            return 0;
        RHXi32 count = 0;
        AudioManagerEx::Check(gAudioManager->System()->GroupGetNumChannels(handle, count));
        return count;
    }
};
} // namespace

void RegisterGameSettingsServices()
{
    static CShadowDetailService shadows;
    static CAudioVolumeService volumes;
    IShadowDetailControl::SetInstance(&shadows);
    IAudioVolumeControl::SetInstance(&volumes);
}
