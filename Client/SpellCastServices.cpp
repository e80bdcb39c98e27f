// The client's CSpellCastHost on the effects and audio layers.
#include "Client/SpellCastServices.h"

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"
#include "GamePlay/GameObjects/SpellCastHost.h"
#include "Graphics/Effects/AutoDirectDataTable.h"
#include "Graphics/Effects/Beam.h"
#include "Graphics/Effects/Missile.h"

namespace
{
class ClientSpellCastHost : public CSpellCastHost
{
  public:
    bool LaunchMissile(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target) override
    {
        return MissileList::Create(data, source, target);
    }
    void PlayLinkEffects(RHXi32 id, CGameObject* source, CGameObject* target, const CPoint3F* targetPoint) override
    {
        CAutoDirectDataTable::PlayEffects(id, source, target, targetPoint);
    }
    void RemoveBeam(RHXi32 id) override { BeamList::RemoveBeam(id); }
    void ClearBeamsAndMissiles() override
    {
        BeamList::Clear();
        MissileList::Clear();
    }
    RHXu32 PlaySound(const char* profile, const CPoint3F& position) override
    {
        const CPoint3F still{0.0f, 0.0f, 0.0f};
        SoundLayer::ChannelHandle channel = 0;
        AudioPlayProfileByName(profile, 1, &position, &still, &channel);
        return channel;
    }
    void StopSound(RHXu32 channel) override
    {
        if (gAudioManager && gAudioManager->System())
            gAudioManager->System()->ChannelStop(channel);
    }
};

ClientSpellCastHost gHost;
} // namespace

void InstallSpellCastServices()
{
    SetSpellCastHost(&gHost);
}

void RemoveSpellCastServices()
{
    SetSpellCastHost(nullptr);
}
