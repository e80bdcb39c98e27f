// One cell of the local object grid: switching its entries' objects on and off.
#include "GamePlay/Common/LocalObjectCell.h"

void CLocalObjectCell::Activate()
{
    if (m_active[0] && m_pendingTime == 0)
        return;
    for (auto& entry : m_entries)
        entry->Take();
    if (m_pendingTime != 0)
    {
        m_pendingTime = 0;
        return;
    }
    m_active[0] = m_active[1] = true;
}

void CLocalObjectCell::Deactivate()
{
    m_pendingTime = 0;
    for (auto& entry : m_entries)
        entry->Release();
    m_active[0] = m_active[1] = false;
}

void CLocalObjectCell::Clear()
{
    // Release all before deleting any: a deleted entry can no longer run its kind's DestroyObject.
    for (auto& entry : m_entries)
        entry->Release();
    m_entries.clear();
    m_active[0] = m_active[1] = false;
    m_pendingTime = 0;
    m_releaseCount = 0;
}

void CLocalObjectCell::Append(std::unique_ptr<CLocalObjectPropertyData> entry)
{
    if (entry)
        m_entries.push_back(std::move(entry));
}
