// One cell of the local object grid: its entries and its switched-on state.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "GamePlay/Common/LocalObjectPropertyData.h"

class CLocalObjectCell
{
  public:
    CLocalObjectCell() = default;
    CLocalObjectCell(CLocalObjectCell&&) noexcept = default;
    CLocalObjectCell& operator=(CLocalObjectCell&&) noexcept = default;
    ~CLocalObjectCell() { Clear(); }

    // Nothing when the cell is active and no release is pending; with a pending release the
    // entries re-take their objects and the pending time is cleared; otherwise every entry gets
    // its object (shared with a linked entry's live object, or created) and the cell is active.
    void Activate();
    // Clears the pending time, releases every entry and clears the active flags.
    void Deactivate();
    // Releases every entry's object, deletes the entries and zeroes flags, time and count.
    void Clear();

    // The cell owns the entry from now on.
    void Append(std::unique_ptr<CLocalObjectPropertyData> entry);

    bool IsActive() const { return m_active[0]; }
    // A release of the cell's objects pending since the given time (0: none).
    void SetPendingRelease(RHXu32 time) { m_pendingTime = time; }
    RHXu32 PendingRelease() const { return m_pendingTime; }
    RHXu32 EntryCount() const { return static_cast<RHXu32>(m_entries.size()); }
    CLocalObjectPropertyData* Entry(RHXu32 index) const { return m_entries[index].get(); }

  private:
    bool m_active[2] = {false, false};
    RHXu32 m_pendingTime = 0;
    RHXu32 m_releaseCount = 0;
    std::vector<std::unique_ptr<CLocalObjectPropertyData>> m_entries;
};
