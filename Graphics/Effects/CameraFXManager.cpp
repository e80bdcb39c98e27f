// The camera-effect list: adding, advancing and combining, removal of finished effects, lookups.
#include "Graphics/Effects/CameraFXManager.h"

#include "Graphics/Effects/CameraFX.h"

CCameraFXManager::CCameraFXManager()
{
    m_combined.Identity();
}

CCameraFXManager::~CCameraFXManager()
{
    Clear();
}

CCameraFXManager& CCameraFXManager::Instance()
{
    static CCameraFXManager manager;
    return manager;
}

void CCameraFXManager::Add(CCameraFX* effect)
{
    if (!effect)
        return;
    Entry* entry = new Entry{nullptr, m_last, effect};
    if (m_last)
        m_last->next = entry;
    else
        m_first = entry;
    m_last = entry;
    ++m_count;
}

void CCameraFXManager::Update(RHXf32 dt)
{
    m_combined.Identity();
    Entry* entry = m_first;
    while (entry)
    {
        Entry* const next = entry->next;
        entry->effect->Update(dt);
        m_combined.Mul(entry->effect->GetTransform());
        // A finished effect still counts in the frame that finishes it.
        if (entry->effect->IsFinished())
            Remove(entry);
        entry = next;
    }
}

void CCameraFXManager::Clear()
{
    while (m_first)
        Remove(m_first);
}

void CCameraFXManager::Remove(Entry* entry)
{
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        m_first = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    else
        m_last = entry->previous;
    --m_count;
    delete entry->effect;
    delete entry;
}

CCameraFXManager::Entry* CCameraFXManager::Find(const CCameraFX* effect) const
{
    for (Entry* entry = m_first; entry; entry = entry->next)
        if (entry->effect == effect)
            return entry;
    return nullptr;
}

CCameraFX* CCameraFXManager::LastPayload() const
{
    return m_last ? m_last->effect : nullptr;
}

CCameraFXManager::Entry* CCameraFXManager::Next(const Entry* entry) const
{
    return entry ? entry->next : m_first;
}
