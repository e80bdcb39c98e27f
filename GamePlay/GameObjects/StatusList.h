// CStatusList: the timed statuses on a game object as its ghost updates report them.
#pragma once

#include <vector>

#include "Common/Types.h"

// The statuses a game object carries. Each entry has its status id and the milliseconds left; an
// entry whose id the previous list did not hold is marked newly gained, so the interface can
// announce it once.
class CStatusList
{
  public:
    // The list holds at most this many statuses (the interface's status bar has this many
    // slots); the update's 6-bit count can name more, and such an update is refused.
    static constexpr RHXu32 kCapacity = 32;
    // Flag word bit: the list changed since the interface last looked.
    static constexpr RHXu32 kChanged = 0x1;

    struct Entry
    {
        RHXu16 statusId = 0;
        RHXu32 remainingMs = 0;
        bool newlyGained = false;
    };

    // Replaces the entries; marks those whose ids were not present before. False (and unchanged)
    // when there are more than kCapacity.
    bool Replace(const std::vector<Entry>& entries);
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    bool Has(RHXu16 statusId) const;
    RHXu32 Count() const { return static_cast<RHXu32>(m_entries.size()); }

    RHXu32 m_flags = 0;
    // Which of the statuses the interface shows (bit per display slot; the interface sets it).
    RHXu32 m_displayFlags = 0;

  private:
    std::vector<Entry> m_entries;
};
