// PlayerQuests: the local player's quest state: completed quests, accepted quests, timed and
// special quest times, quest item lists, the viewed quest and the query item list.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <set>
#include <utility>
#include <string>

#include "Common/Types.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"
#include "GamePlay/GameObjects/MissionStateMap.h"

// Main thread only. Quest ids of the completed set and the times are 1001-5999; other ids are
// refused (false, nothing stored).
class PlayerQuests
{
  public:
    static constexpr RHXu16 kFirstQuestId = 1001;
    static constexpr RHXu16 kLastQuestId = 5999;
    // Bit of a quest in the completed set: id - 1000.
    static constexpr RHXu16 kCompletedBitBase = 1000;
    static constexpr RHXu32 kCompletedBitCount = 5000;
    static constexpr RHXi32 kQuestItemCount = 5;
    static constexpr const char* kViewedQuestScript = "VisibleGUIWindow27Item";
    static constexpr const char* kQueryItemsScript = "VisibleGUIWindow27ItemQuery";

    // Whether the special-mission table lists a quest (the gameplay tables register it; none
    // registered: no quest is listed).
    using SpecialMissionLookup = bool (*)(RHXu16 questId);
    static void SetSpecialMissionLookup(SpecialMissionLookup lookup);

    static bool IsQuestId(RHXi32 questId) { return questId >= kFirstQuestId && questId <= kLastQuestId; }

    // ---- Accepted and completed ----
    bool HasMission(RHXi32 questId) const;
    bool IsMissionCompleted(RHXi32 questId) const;
    bool SetMissionCompleted(RHXi32 questId);
    MissionStateMap& Missions() { return m_missions; }
    // The completed set as the server sends it: 157 words of 32 bits, bit n of word w the quest
    // id 1000 + 32w + n. Bits past the last quest id (5999) are dropped; a word past 156 is
    // ignored.
    static constexpr RHXu32 kCompletedWordCount = 157;
    void SetCompletedWord(RHXu32 word, RHXu32 bits);
    RHXu32 GetCompletedWord(RHXu32 word) const;
    // The value of a quest variable (names compare without regard to case); "0" for a quest id
    // outside 1001-5999, a quest not accepted or a variable it does not have.
    std::string GetQuestVariable(RHXi32 questId, const char* name) const;
    const MissionStateMap& Missions() const { return m_missions; }

    // ---- Timed quests (times in seconds since 1970) ----
    bool SetMissionTime(RHXi32 questId, RHXi64 startTime, RHXi64 duration);
    bool IsMissionTimeExpired(RHXi32 questId) const;
    // The quest has a start time and a duration and fewer than duration seconds have passed since
    // the start at now.
    bool IsMissionTimeRunning(RHXi32 questId, RHXi64 now) const;
    void RemoveMissionTime(RHXi32 questId) { m_timed.erase(static_cast<RHXu16>(questId)); }
    void ClearMissionTimes() { m_timed.clear(); }
    bool HasMissionTime(RHXi32 questId) const { return m_timed.count(static_cast<RHXu16>(questId)) != 0; }

    // ---- Quest values (by a pair of 16-bit numbers) and completed maps ----
    std::map<std::pair<RHXu16, RHXu16>, RHXi32>& QuestValues() { return m_questValues; }
    std::set<RHXu16>& CompletedMaps() { return m_completedMaps; }
    // True when the quest is timed and accepted and has a "time" variable, which is then set to
    // the remaining time (FormatTimeLeft). When the time runs out the quest's timed state becomes
    // expired and the quest view collects its quest NPCs again (once).
    bool RefreshTimedMission(RHXi32 questId, RHXi64 now);
    // "%dS" below one minute, "%dMin%dS" below one hour, "%dHour%dMin%dS" otherwise; "0S" at or
    // below zero.
    static std::string FormatTimeLeft(RHXi64 seconds);

    // ---- Special quests: an end time per quest ----
    bool SetSpecialMissionTime(RHXi32 questId, RHXi64 endTime);
    // A quest the special-mission table lists is allowed only when its stored time is earlier
    // than now (a quest without a stored time counts as time 0); any other quest is allowed.
    bool CheckMissionTime(RHXi32 questId, RHXi64 now) const;

    // ---- Quest item lists (per quest, indexes 0-4) ----
    void ClearQuestItems(RHXi32 questId);
    // An index outside 0-4 is ignored; without an item maker nothing is added (false).
    bool AddQuestItem(RHXi32 questId, RHXi32 index, const char* itemCode, RHXi32 count);
    ItemShortcut* GetQuestItem(RHXi32 questId, RHXi32 index) const;
    RHXi32 CountQuestItems(RHXi32 questId) const;

    // ---- The viewed quest and the query item list ----
    // Stores the id and calls "VisibleGUIWindow27Item" with the number of the quest's items (0
    // when it has none, and for -1).
    void SetViewedQuest(RHXi32 questId);
    RHXi32 GetViewedQuest() const { return m_viewedQuest; }
    void ClearQueryItems();
    bool AddQueryItem(RHXi32 index, const char* itemCode, RHXi32 count);
    ItemShortcut* GetQueryItem(RHXi32 index) const;
    // Calls "VisibleGUIWindow27ItemQuery" with the number of query items.
    void ShowQueryItems() const;

    // Forgets everything.
    void Clear();

  private:
    struct TimedMission
    {
        RHXi64 start = 0;
        RHXi64 duration = 0;
        bool expired = false;
    };
    using ItemList = std::array<OwnedItemShortcut, kQuestItemCount>;
    static RHXi32 CountItems(const ItemList& list);

    std::bitset<kCompletedBitCount> m_completed;
    MissionStateMap m_missions;
    std::map<RHXu16, TimedMission> m_timed;
    std::map<std::pair<RHXu16, RHXu16>, RHXi32> m_questValues;
    std::set<RHXu16> m_completedMaps;
    std::map<RHXu16, RHXi64> m_specialTimes;
    std::map<RHXu16, ItemList> m_questItems;
    ItemList m_queryItems;
    RHXi32 m_viewedQuest = -1;
};
