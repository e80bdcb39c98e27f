// CSpellCastHost: what the cast state asks of the effects and the sound layers above the game
// objects (missiles, link effects, beams, positioned sounds).
#pragma once

#include "Common/Types.h"
#include "GamePlay/GameObjects/SpellEndpoint.h"
#include "Math/Point.h"

class CGameObject;

// The client registers its implementation at start-up. Until one is registered nothing is
// launched, played or removed.
class CSpellCastHost
{
  public:
    virtual ~CSpellCastHost() = default;
    // Hands a missile to the missile list; false when none was launched.
    virtual bool LaunchMissile(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target)
    {
        (void)data;
        (void)source;
        (void)target;
        return false;
    }
    // Plays the link-effect record from the source to the target object, or to the point without one.
    virtual void PlayLinkEffects(RHXi32 id, CGameObject* source, CGameObject* target, const CPoint3F* targetPoint)
    {
        (void)id;
        (void)source;
        (void)target;
        (void)targetPoint;
    }
    virtual void RemoveBeam(RHXi32 id) { (void)id; }
    // Removes every beam and every missile in flight (a map transfer leaves them behind).
    virtual void ClearBeamsAndMissiles() {}
    // Plays the audio profile once at the position with no velocity; its channel (0 for none).
    virtual RHXu32 PlaySound(const char* profile, const CPoint3F& position)
    {
        (void)profile;
        (void)position;
        return 0;
    }
    virtual void StopSound(RHXu32 channel) { (void)channel; }
};

// Null restores the host that does nothing; the host must outlive its registration.
void SetSpellCastHost(CSpellCastHost* host);
CSpellCastHost& GetSpellCastHost();
