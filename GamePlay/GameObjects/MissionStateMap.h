// MissionStateMap: the player's accepted quests by quest id, each with its named variables.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"

// One accepted quest: its variables (name text, value text) in the order they were first set.
// Among them "step" (the current step's condition value, "-1" when none) and, for timed quests,
// "time" (the remaining time text).
class MissionState
{
  public:
    static constexpr const char* kStepVariable = "step";
    static constexpr const char* kTimeVariable = "time";

    // The value, or null when the quest has no such variable (names compare exactly).
    const char* GetVariable(const char* name) const;
    // Sets the value, adding the variable when it is new.
    void SetVariable(const char* name, const char* value);
    // Removes the variable of that name; false when there is none.
    bool RemoveVariable(const char* name);
    const std::vector<std::pair<std::string, std::string>>& Variables() const { return m_variables; }

  private:
    std::vector<std::pair<std::string, std::string>> m_variables;
};

// The accepted-quest map: 16-bit quest id -> its state.
class MissionStateMap
{
  public:
    MissionState* Find(RHXu16 questId);
    const MissionState* Find(RHXu16 questId) const;
    // The quest's state, made empty when the quest was not in the map yet.
    MissionState& Insert(RHXu16 questId);
    // False when the quest was not in the map.
    bool Erase(RHXu16 questId);
    void Clear() { m_states.clear(); }
    // The number of accepted quests.
    RHXu32 Count() const { return static_cast<RHXu32>(m_states.size()); }
    const std::map<RHXu16, MissionState>& States() const { return m_states; }

  private:
    std::map<RHXu16, MissionState> m_states;
};
