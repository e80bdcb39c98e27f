// LegionInfo: the record of one legion as the legion notices fill it (the player's own legion,
// or the legion the player is viewing), with its officers and its allied and hostile legions.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "GamePlay/Items/ItemDataRecord.h"

// Main thread only. Texts are kept terminated and cut at their fields at a character boundary.
class LegionInfo
{
  public:
    static constexpr RHXi32 kNameSize = 20;    // at most 19 characters and the terminator
    static constexpr RHXi32 kNoticeSize = 250; // the notice and the declaration
    static constexpr RHXi32 kResourceCount = 10;
    static constexpr RHXi32 kCounterCount = 2;
    static constexpr RHXi32 kOfficerCount = 4;
    static constexpr RHXi32 kPositionCount = 6; // positions 0-5
    static constexpr RHXi32 kNoLegion = -1;
    static constexpr RHXu16 kNoLogo = 65535;
    // The positions with an officer slot.
    static constexpr RHXi32 kLeader = 5, kMilitaryOfficer = 2, kQuartermaster = 3, kAdminOfficer = 4;

    // An allied or hostile legion.
    struct LegionEntry
    {
        RHXu32 legionId = 0;
        RHXu8 value = 0; // stored, not used by the client
        char name[kNameSize] = {};
    };
    struct Officer
    {
        RHXu32 playerId = 0;
        char name[kNameSize] = {};
    };

    // Id -1, level 1, logo 65535, texts and lists empty, every other value 0.
    void Reset();
    // Empties every officer slot that holds the player id, then puts the id and name into the
    // slot of the position when it is one of 2-5; other positions only empty.
    void SetPosition(RHXu32 playerId, const char* name, RHXi32 position);
    // The officer slot of a position 2-5; null for any other.
    Officer* OfficerOf(RHXi32 position);
    const Officer* OfficerOf(RHXi32 position) const;
    // The name of a position 0-5 ("Confinement" ... "Legion Leader"); the empty text for others.
    static const char* PositionName(RHXi32 position);

    void SetName(const char* text);
    void SetNotice(const char* text);
    void SetDeclaration(const char* text);
    static void CopyName(char (&field)[kNameSize], const char* text);

    RHXi32 legionId = kNoLegion;
    char name[kNameSize] = {};
    RHXu8 level = 1;
    RHXu16 logo = kNoLogo;
    char notice[kNoticeSize] = {};
    char declaration[kNoticeSize] = {};
    RHXu8 hasToken = 0;
    ItemDataRecord token;
    RHXi32 playerCount = 0;
    RHXi32 counters[kCounterCount] = {};
    RHXi32 resources[kResourceCount] = {};
    // In the order of the positions 5, 2, 3, 4.
    Officer officers[kOfficerCount];
    std::vector<LegionEntry> allies;
    std::vector<LegionEntry> hostiles;
};
