// MissionStateMap: accepted quests and their variables.
#include "GamePlay/GameObjects/MissionStateMap.h"

const char* MissionState::GetVariable(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& variable : m_variables)
        if (variable.first == name)
            return variable.second.c_str();
    return nullptr;
}

void MissionState::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    const char* text = value ? value : "";
    for (auto& variable : m_variables)
        if (variable.first == name)
        {
            variable.second = text;
            return;
        }
    m_variables.emplace_back(name, text);
}

MissionState* MissionStateMap::Find(RHXu16 questId)
{
    const auto found = m_states.find(questId);
    return found == m_states.end() ? nullptr : &found->second;
}

const MissionState* MissionStateMap::Find(RHXu16 questId) const
{
    const auto found = m_states.find(questId);
    return found == m_states.end() ? nullptr : &found->second;
}

MissionState& MissionStateMap::Insert(RHXu16 questId)
{
    return m_states[questId];
}

bool MissionStateMap::Erase(RHXu16 questId)
{
    return m_states.erase(questId) != 0;
}

bool MissionState::RemoveVariable(const char* name)
{
    for (auto it = m_variables.begin(); it != m_variables.end(); ++it)
        if (name && it->first == name)
        {
            m_variables.erase(it);
            return true;
        }
    return false;
}
