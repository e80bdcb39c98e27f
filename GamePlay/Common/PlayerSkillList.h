// PlayerSkillList: the skills the local player owns (learned and tabbed), their shared
// cool-downs, the learned ids of each active series, the equipped ids and the 15 tab lists;
// SkillEntry is one owned skill.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"
#include "GamePlay/Common/SkillShortcut.h"

// One cool-down per skill id, shared by that id's entries in both maps.
struct SkillCoolDown
{
    RHXu32 end = 0;      // clock value from which the skill may be used again
    RHXi32 duration = 0; // ms
};

class SkillEntry
{
  public:
    // Only when the shortcut has its spell: end = now + remaining and the duration, on the entry
    // and on the shared record (both overwritten, also when lower).
    void SetCooldown(RHXu32 remaining, RHXi32 duration);

    SkillShortcut Shortcut;          // owned with the entry
    SkillCoolDown* CoolDown = nullptr; // the shared record of the id
    RHXi32 SkillId = 0;
    RHXu32 CoolDownEnd = 0;
    RHXi32 CoolDownDuration = 0;
};

// Every time is a value of Player::Now. Main thread only.
class PlayerSkillList
{
  public:
    static constexpr std::size_t kMapLimit = 100; // a map holding more refuses new ids
    static constexpr RHXi32 kTabCount = 15;
    static constexpr RHXi32 kDefaultTab = 2;

    PlayerSkillList() = default;
    ~PlayerSkillList();
    PlayerSkillList(const PlayerSkillList&) = delete;
    PlayerSkillList& operator=(const PlayerSkillList&) = delete;

    // Called with each shortcut just before its entry is destroyed, so that whoever shows it
    // (the shortcut bar) lets it go.
    using ReleaseHook = std::function<void(const SkillShortcut*)>;
    void SetReleaseHook(ReleaseHook hook) { m_onRelease = std::move(hook); }

    // A new entry, or null when the id is present, the map is full or the spell table lacks the
    // id. A remaining time without a duration takes the spell's cool-down time. The shared
    // cool-down is only raised here, never lowered.
    SkillEntry* AddSkill(RHXi32 id, RHXu32 remaining, RHXi32 duration);
    // The same on the tabbed map, then the id is filed in a tab list: 2 for a skill of page 2,
    // else the given tab when it is 0-14, else 2.
    SkillEntry* AddSecondarySkill(RHXi32 id, RHXu32 remaining, RHXi32 duration, RHXu8 tab);
    // True when the id was in the skills map; its entry is destroyed.
    bool RemoveSkill(RHXi32 id);
    // False when the id is not in the tabbed map; otherwise its first occurrence leaves the tab
    // list of that number (0-14) and the entry is destroyed.
    bool RemoveSecondarySkill(RHXi32 id, RHXu8 tab);
    SkillEntry* FindSkill(RHXi32 id) const { return Lookup(m_skills, id); }
    SkillEntry* FindSecondarySkill(RHXi32 id) const { return Lookup(m_secondary, id); }
    void Clear();
    void ClearSecondary();

    // An active skill of page 2 enters the learned ids, replacing the lower level of its series.
    void AddLearnedId(RHXi32 id);
    void ClearLearnedIds() { m_learnedIds.clear(); }
    void AddEquippedId(RHXi32 id) { m_equippedIds.push_back(id); }
    void RemoveEquippedId(RHXi32 id);
    void ClearEquippedIds() { m_equippedIds.clear(); }

    // The number of ids in a tab list (0 outside 0-14).
    RHXi32 GetTabCount(RHXi32 tab) const;
    // The id at a position of a tab list, 0 when out of range.
    RHXi32 GetTabId(RHXi32 tab, RHXi32 position) const;
    // Levels of the class-1 skills (ids 10000-19999 but 1), a level below 2 counting as 1.
    RHXi32 GetSkillPointsUsed() const;
    // Levels of the equipped skills (ids 0 and 1 and unknown ones skipped).
    RHXi32 GetEquippedLevelSum() const;

    const std::vector<RHXi32>& GetLearnedIds() const { return m_learnedIds; }
    const std::vector<RHXi32>& GetEquippedIds() const { return m_equippedIds; }
    const std::vector<RHXi32>& GetTabList(RHXi32 tab) const { return m_tabs[static_cast<std::size_t>(tab)]; }
    const SkillCoolDown* FindCoolDown(RHXi32 id) const;
    std::size_t GetSkillCount() const { return m_skills.size(); }
    // The ids of the skills map, in no particular order.
    std::vector<RHXi32> GetSkillIds() const
    {
        std::vector<RHXi32> ids;
        ids.reserve(m_skills.size());
        for (const auto& entry : m_skills)
            ids.push_back(entry.first);
        return ids;
    }
    std::size_t GetSecondaryCount() const { return m_secondary.size(); }

  private:
    using EntryMap = std::unordered_map<RHXi32, std::unique_ptr<SkillEntry>>;

    static SkillEntry* Lookup(const EntryMap& map, RHXi32 id);
    SkillEntry* Add(EntryMap& map, RHXi32 id, RHXu32 remaining, RHXi32 duration);
    void Release(const SkillEntry& entry);

    EntryMap m_skills;
    EntryMap m_secondary;
    // Node-based: the entries' pointers stay valid as the map grows.
    std::unordered_map<RHXi32, SkillCoolDown> m_coolDowns;
    std::vector<RHXi32> m_equippedIds;
    std::vector<RHXi32> m_learnedIds; // sorted
    std::array<std::vector<RHXi32>, kTabCount> m_tabs; // each sorted
    ReleaseHook m_onRelease;
};
