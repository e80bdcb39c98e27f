// The player's skill list.
#include "GamePlay/Common/PlayerSkillList.h"

#include <algorithm>
#include <cstdint>

#include "GamePlay/GameObjects/Player.h"

void SkillEntry::SetCooldown(RHXu32 remaining, RHXi32 duration)
{
    if (!Shortcut.Spell)
        return;
    CoolDownEnd = Player::Now() + remaining;
    CoolDownDuration = duration;
    if (CoolDown)
    {
        CoolDown->end = CoolDownEnd;
        CoolDown->duration = duration;
    }
}

PlayerSkillList::~PlayerSkillList()
{
    Clear();
    ClearSecondary();
}

SkillEntry* PlayerSkillList::Lookup(const EntryMap& map, RHXi32 id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

SkillEntry* PlayerSkillList::Add(EntryMap& map, RHXi32 id, RHXu32 remaining, RHXi32 duration)
{
    if (Lookup(map, id) || map.size() > kMapLimit)
        return nullptr;
    PSpellData spell = g_SpellData.Find(id);
    if (!spell)
        return nullptr;
    auto entry = std::make_unique<SkillEntry>();
    entry->SkillId = id;
    entry->CoolDownEnd = Player::Now() + remaining;
    if (remaining != 0 && duration == 0)
        duration = spell->CoolDown;
    entry->CoolDownDuration = duration;
    entry->Shortcut.Spell = spell;
    SkillCoolDown& shared = m_coolDowns[id];
    if (shared.end < entry->CoolDownEnd)
    {
        shared.end = entry->CoolDownEnd;
        shared.duration = duration;
    }
    entry->CoolDown = &shared;
    SkillEntry* added = entry.get();
    map[id] = std::move(entry);
    return added;
}

SkillEntry* PlayerSkillList::AddSkill(RHXi32 id, RHXu32 remaining, RHXi32 duration)
{
    return Add(m_skills, id, remaining, duration);
}

SkillEntry* PlayerSkillList::AddSecondarySkill(RHXi32 id, RHXu32 remaining, RHXi32 duration, RHXu8 tab)
{
    SkillEntry* entry = Add(m_secondary, id, remaining, duration);
    if (!entry)
        return nullptr;
    RHXi32 list = tab < kTabCount ? tab : kDefaultTab;
    if (entry->Shortcut.Spell->Page == SpellData::kLearnedActivePage)
        list = kDefaultTab;
    std::vector<RHXi32>& ids = m_tabs[static_cast<std::size_t>(list)];
    ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return entry;
}

void PlayerSkillList::Release(const SkillEntry& entry)
{
    if (m_onRelease)
        m_onRelease(&entry.Shortcut);
}

bool PlayerSkillList::RemoveSkill(RHXi32 id)
{
    const auto found = m_skills.find(id);
    if (found == m_skills.end())
        return false;
    if (found->second)
        Release(*found->second);
    m_skills.erase(found);
    return true;
}

bool PlayerSkillList::RemoveSecondarySkill(RHXi32 id, RHXu8 tab)
{
    const auto found = m_secondary.find(id);
    if (found == m_secondary.end())
        return false;
    if (tab < kTabCount)
    {
        std::vector<RHXi32>& ids = m_tabs[tab];
        const auto at = std::find(ids.begin(), ids.end(), id);
        if (at != ids.end())
            ids.erase(at);
    }
    if (found->second)
        Release(*found->second);
    m_secondary.erase(found);
    return true;
}

void PlayerSkillList::Clear()
{
    for (const auto& [id, entry] : m_skills)
        if (entry)
            Release(*entry);
    m_skills.clear();
}

void PlayerSkillList::ClearSecondary()
{
    for (const auto& [id, entry] : m_secondary)
        if (entry)
            Release(*entry);
    m_secondary.clear();
    for (std::vector<RHXi32>& ids : m_tabs)
        ids.clear();
}

void PlayerSkillList::AddLearnedId(RHXi32 id)
{
    PSpellData spell = g_SpellData.Find(id);
    if (!spell || spell->Kind == SpellData::kPassive || spell->Page != SpellData::kLearnedActivePage)
        return;
    if (spell->Level > 1)
    {
        const auto lower = std::find_if(m_learnedIds.begin(), m_learnedIds.end(), [id](RHXi32 learned) {
            PSpellData learnedSpell = g_SpellData.Find(learned);
            return learnedSpell && learnedSpell->NextLevel == id;
        });
        if (lower != m_learnedIds.end())
            m_learnedIds.erase(lower);
    }
    m_learnedIds.push_back(id);
    std::sort(m_learnedIds.begin(), m_learnedIds.end());
}

void PlayerSkillList::RemoveEquippedId(RHXi32 id)
{
    const auto at = std::find(m_equippedIds.begin(), m_equippedIds.end(), id);
    if (at != m_equippedIds.end())
        m_equippedIds.erase(at);
}

RHXi32 PlayerSkillList::GetTabCount(RHXi32 tab) const
{
    return tab >= 0 && tab < kTabCount ? static_cast<RHXi32>(m_tabs[static_cast<std::size_t>(tab)].size()) : 0;
}

RHXi32 PlayerSkillList::GetTabId(RHXi32 tab, RHXi32 position) const
{
    if (tab < 0 || tab >= kTabCount || position < 0)
        return 0;
    const std::vector<RHXi32>& ids = m_tabs[static_cast<std::size_t>(tab)];
    return static_cast<std::size_t>(position) < ids.size() ? ids[static_cast<std::size_t>(position)] : 0;
}

namespace
{
// Sums of levels read from the table, kept inside 32 bits whatever the file holds.
RHXi32 ClampSum(RHXi64 sum)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(sum, INT32_MIN, INT32_MAX));
}
} // namespace

RHXi32 PlayerSkillList::GetSkillPointsUsed() const
{
    RHXi64 used = 0;
    for (const auto& [id, entry] : m_skills)
    {
        PSpellData spell = entry ? entry->Shortcut.Spell : nullptr;
        if (spell && spell->Id != 1 && spell->Id / 10000 == 1)
            used += spell->Level < 2 ? 1 : spell->Level;
    }
    return ClampSum(used);
}

RHXi32 PlayerSkillList::GetEquippedLevelSum() const
{
    RHXi64 sum = 0;
    for (const RHXi32 id : m_equippedIds)
    {
        if (id == 0 || id == 1)
            continue;
        if (PSpellData spell = g_SpellData.Find(id))
            sum += spell->Level;
    }
    return ClampSum(sum);
}

const SkillCoolDown* PlayerSkillList::FindCoolDown(RHXi32 id) const
{
    const auto found = m_coolDowns.find(id);
    return found == m_coolDowns.end() ? nullptr : &found->second;
}
