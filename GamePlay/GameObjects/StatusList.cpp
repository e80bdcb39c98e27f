// CStatusList: replacing the statuses from an update and marking the newly gained ones.
#include "GamePlay/GameObjects/StatusList.h"

bool CStatusList::Has(RHXu16 statusId) const
{
    for (const Entry& entry : m_entries)
        if (entry.statusId == statusId)
            return true;
    return false;
}

bool CStatusList::Replace(const std::vector<Entry>& entries)
{
    if (entries.size() > kCapacity)
        return false;
    std::vector<Entry> next = entries;
    for (Entry& entry : next)
        entry.newlyGained = !Has(entry.statusId);
    m_entries.swap(next);
    m_flags |= kChanged;
    return true;
}
