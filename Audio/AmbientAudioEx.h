// Ambient sound emitters and the ambient grid: profiles of kind 2 of the current mission stand at
// their own positions with a range; the audio instance of the local object grid holds an entry of
// each in every cell its range box touches, and the cell under the player keeps their emitters.
#pragma once

#include "Common/Types.h"
#include "GamePlay/Common/LocalObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"

class AudioProfile;

// An emitter of one ambient profile: it has an object id but never joins the scene, so it is
// never drawn, collided or scoped.
class CAmbientAudioEx : public CRenderableObject
{
  public:
    CAmbientAudioEx() = default;
    ~CAmbientAudioEx() override = default;

    // The object-system part of the add only.
    bool OnAdd() override;
    // Object box -maxDistance to +maxDistance on all three axes; world box the profile's position
    // minus and plus maxDistance.
    void SetBoxesFromProfile();

    AudioProfile* m_profile = nullptr;
};

// The grid cell edge of the ambient grid, in world units.
constexpr RHXi32 kAmbientCellSize = 22;
// The largest number of cells the ambient grid lays (an area of 22,000 x 22,000 units): a larger
// mission area gives no grid.
constexpr RHXi64 kAmbientCellLimit = 1000000;

// The mission area the grid covers: false when no mission area is known.
using AudioMissionAreaSource = bool (*)(CLocalObjectDB::Rect& area);
void SetAudioMissionAreaSource(AudioMissionAreaSource source);

// Installs the ambient entries' calls into the audio: a registered emitter playing the profile in
// mode 1 with no position, velocity or volume; stopping it and deleting it.
void InstallAmbientAudioCalls();

// The interned name of the current mission (the empty text before any grid was built).
const char* AudioCurrentMission();

// Plays again, every 8000 ms or more of the event clock, each ambient profile of the current
// mission whose channel does not play.
void RestartAmbientProfiles();
