// EspecialMissionList: the missions that may be done again only after a waiting time, read from
// "Data/EspecialMission.dat" at start-up.
#pragma once

#include <vector>

#include "Common/Types.h"

// Mission numbers in file order, duplicates kept. Main thread only.
class EspecialMissionList
{
  public:
    // Reads the file: one decimal number a line (leading blanks, an optional sign, digits; what
    // follows the digits is ignored), kept as its low 16 bits when that is 1 or more. Lines that
    // are no number are skipped and reported once for the file. Replaces what was loaded before;
    // true when the file was opened (an empty file too), false when it is missing.
    bool Load(const char* path);
    // Whether the number, as a signed 16-bit value, is listed.
    bool Contains(RHXi32 missionId) const;
    RHXi32 GetCount() const { return static_cast<RHXi32>(m_missions.size()); }
    RHXi16 GetMission(RHXi32 index) const { return m_missions[static_cast<std::size_t>(index)]; }
    void Clear() { m_missions.clear(); }

  private:
    std::vector<RHXi16> m_missions;
};

extern EspecialMissionList g_EspecialMissions;
