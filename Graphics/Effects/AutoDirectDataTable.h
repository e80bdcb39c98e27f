// The link-effect table read from "Data/AutoDirectData.fed": what an attack or a spell shows
// between its caster and its target (link effects flying from one to the other, and beams), six
// independent sub-entries per record, keyed by the effect id.
#pragma once

#include <map>
#include <string>

#include "Common/Types.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "Math/Point.h"

class CGameObject;
class CStream;

// One record in the version 3 layout (little-endian): the id, then six sub-entries of 876 bytes.
struct AutoDirectRecord
{
    static constexpr std::size_t kSize = kAutoDirectRecordSizeV3;
    static constexpr std::size_t kSubEntryCount = 6;
    static constexpr std::size_t kSubEntrySize = 876;
    static constexpr std::size_t kFirstSubEntry = 4;

    RHXu8 bytes[kSize] = {};

    RHXi32 GetId() const;
    const RHXu8* SubEntry(std::size_t k) const { return bytes + kFirstSubEntry + kSubEntrySize * k; }
};

// The fields of one sub-entry that the client reads; the texts are cut at their fields' ends.
struct AutoDirectSubEntry
{
    // Offsets within the sub-entry.
    static constexpr std::size_t kLinkEnabled = 0, kDelay = 4, kLaunchNode = 8, kSpeed = 12, kArc = 16,
                                 kArcRoll = 20, kArcHeight = 24, kTravelShape = 28, kImpactShape = 284,
                                 kLightName = 572, kBeamEnabled = 604, kBeamValue = 608, kBeamSegments = 612,
                                 kBeamTexture = 613;
    static constexpr std::size_t kShapeNameBytes = 256, kLightNameBytes = 32, kBeamTextureBytes = 259;

    bool linkEnabled = false;
    RHXf32 delayMs = 0.0f;
    RHXu8 launchNode = 0;
    RHXf32 speed = 0.0f;
    bool arc = false;
    RHXf32 arcRoll = 0.0f;
    RHXf32 arcHeight = 0.0f;
    std::string travelShape;
    std::string impactShape;
    std::string lightName;
    bool beamEnabled = false;
    RHXi32 beamValue = 0;
    RHXu8 beamSegments = 0;
    std::string beamTexture;

    static AutoDirectSubEntry Parse(const RHXu8* entry);
};

// The one global table, built at start-up and emptied at exit. Main thread only.
class CAutoDirectDataTable
{
  public:
    static constexpr RHXi32 kVersion2 = 2;
    static constexpr RHXi32 kVersion3 = 3;
    // The jitter of the beams the records add.
    static constexpr RHXf32 kBeamJitter = 10.0f;

    // Reads the file through the resource manager; false (the table unchanged, nothing printed)
    // when it cannot be opened.
    static bool Load(const char* path);
    // Reads version, count and records: version 2 records are converted to the version 3 layout,
    // another version reads nothing more. A record cut short ends the reading; the whole records
    // before it stay. A later record of an id replaces an earlier one. The number of records read.
    static RHXu32 Read(CStream& stream);
    static const AutoDirectRecord* Find(RHXi32 id);
    static void Clear();
    static std::size_t Count();

    // Plays the record's six sub-entries between source and target (or the target position when
    // there is no target object): each may start a link effect and add a beam. An unknown id plays
    // nothing.
    static void PlayEffects(RHXi32 id, CGameObject* source, CGameObject* target, const CPoint3F* targetPosition);

  private:
    static std::map<RHXi32, AutoDirectRecord>& Table();
};
