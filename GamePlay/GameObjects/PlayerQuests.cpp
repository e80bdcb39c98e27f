// PlayerQuests: the quest state of the local player.
#include "GamePlay/GameObjects/PlayerQuests.h"

#include <cstdio>
#include <strings.h>

#include "Script/Console/Console.h"
#include "UI/Core/UIMissionView.h"

namespace
{
PlayerQuests::SpecialMissionLookup sSpecialLookup = nullptr;
}

void PlayerQuests::SetSpecialMissionLookup(SpecialMissionLookup lookup)
{
    sSpecialLookup = lookup;
}

bool PlayerQuests::HasMission(RHXi32 questId) const
{
    return IsQuestId(questId) && m_missions.Find(static_cast<RHXu16>(questId)) != nullptr;
}

bool PlayerQuests::IsMissionCompleted(RHXi32 questId) const
{
    return IsQuestId(questId) && m_completed.test(static_cast<RHXu32>(questId - kCompletedBitBase));
}

bool PlayerQuests::SetMissionCompleted(RHXi32 questId)
{
    if (!IsQuestId(questId))
        return false;
    m_completed.set(static_cast<RHXu32>(questId - kCompletedBitBase));
    return true;
}

void PlayerQuests::SetCompletedWord(RHXu32 word, RHXu32 bits)
{
    if (word >= kCompletedWordCount)
        return;
    for (RHXu32 n = 0; n < 32; ++n)
    {
        const RHXu32 bit = word * 32 + n;
        if (bit < kCompletedBitCount)
            m_completed.set(bit, ((bits >> n) & 1u) != 0);
    }
}

RHXu32 PlayerQuests::GetCompletedWord(RHXu32 word) const
{
    RHXu32 bits = 0;
    for (RHXu32 n = 0; n < 32; ++n)
    {
        const RHXu32 bit = word * 32 + n;
        if (bit < kCompletedBitCount && m_completed.test(bit))
            bits |= 1u << n;
    }
    return bits;
}

std::string PlayerQuests::GetQuestVariable(RHXi32 questId, const char* name) const
{
    if (m_missions.Count() == 0 || questId <= 1000 || questId >= 6000 || !name)
        return "0";
    const MissionState* state = m_missions.Find(static_cast<RHXu16>(questId));
    if (!state)
        return "0";
    for (const auto& [variable, value] : state->Variables())
        if (strcasecmp(variable.c_str(), name) == 0)
            return value;
    return "0";
}

bool PlayerQuests::SetMissionTime(RHXi32 questId, RHXi64 startTime, RHXi64 duration)
{
    if (!IsQuestId(questId))
        return false;
    m_timed[static_cast<RHXu16>(questId)] = TimedMission{startTime, duration, false};
    return true;
}

bool PlayerQuests::IsMissionTimeExpired(RHXi32 questId) const
{
    if (!IsQuestId(questId))
        return false;
    const auto found = m_timed.find(static_cast<RHXu16>(questId));
    return found != m_timed.end() && found->second.expired;
}

bool PlayerQuests::IsMissionTimeRunning(RHXi32 questId, RHXi64 now) const
{
    if (!IsQuestId(questId))
        return false;
    const auto found = m_timed.find(static_cast<RHXu16>(questId));
    return found != m_timed.end() && now - found->second.start < found->second.duration;
}

bool PlayerQuests::RefreshTimedMission(RHXi32 questId, RHXi64 now)
{
    if (!IsQuestId(questId))
        return false;
    const auto timed = m_timed.find(static_cast<RHXu16>(questId));
    MissionState* state = m_missions.Find(static_cast<RHXu16>(questId));
    if (timed == m_timed.end() || !state || !state->GetVariable(MissionState::kTimeVariable))
        return false;
    const RHXi64 left = timed->second.start + timed->second.duration - now;
    state->SetVariable(MissionState::kTimeVariable, FormatTimeLeft(left).c_str());
    if (left <= 0 && !timed->second.expired)
    {
        timed->second.expired = true;
        if (CUIMissionView* view = CUIMissionView::Instance())
            view->CollectMissionNpcs();
    }
    return true;
}

std::string PlayerQuests::FormatTimeLeft(RHXi64 seconds)
{
    char text[64];
    if (seconds <= 0)
        return "0S";
    if (seconds < 60)
        std::snprintf(text, sizeof text, "%dS", static_cast<int>(seconds));
    else if (seconds < 3600)
        std::snprintf(text, sizeof text, "%dMin%dS", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%dHour%dMin%dS", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
    return text;
}

bool PlayerQuests::SetSpecialMissionTime(RHXi32 questId, RHXi64 endTime)
{
    if (!IsQuestId(questId))
        return false;
    m_specialTimes[static_cast<RHXu16>(questId)] = endTime;
    return true;
}

bool PlayerQuests::CheckMissionTime(RHXi32 questId, RHXi64 now) const
{
    if (!IsQuestId(questId) || !sSpecialLookup || !sSpecialLookup(static_cast<RHXu16>(questId)))
        return true;
    const auto found = m_specialTimes.find(static_cast<RHXu16>(questId));
    const RHXi64 stored = found == m_specialTimes.end() ? 0 : found->second;
    return stored < now;
}

void PlayerQuests::ClearQuestItems(RHXi32 questId)
{
    if (IsQuestId(questId))
        m_questItems.erase(static_cast<RHXu16>(questId));
}

bool PlayerQuests::AddQuestItem(RHXi32 questId, RHXi32 index, const char* itemCode, RHXi32 count)
{
    if (!IsQuestId(questId) || index < 0 || index >= kQuestItemCount)
        return false;
    OwnedItemShortcut item = ItemShortcutHooks::Make(itemCode, count);
    if (!item)
        return false;
    m_questItems[static_cast<RHXu16>(questId)][index] = std::move(item);
    return true;
}

ItemShortcut* PlayerQuests::GetQuestItem(RHXi32 questId, RHXi32 index) const
{
    if (!IsQuestId(questId) || index < 0 || index >= kQuestItemCount)
        return nullptr;
    const auto found = m_questItems.find(static_cast<RHXu16>(questId));
    return found == m_questItems.end() ? nullptr : found->second[index].get();
}

RHXi32 PlayerQuests::CountItems(const ItemList& list)
{
    RHXi32 count = 0;
    for (const auto& item : list)
        count += item ? 1 : 0;
    return count;
}

RHXi32 PlayerQuests::CountQuestItems(RHXi32 questId) const
{
    if (!IsQuestId(questId))
        return 0;
    const auto found = m_questItems.find(static_cast<RHXu16>(questId));
    return found == m_questItems.end() ? 0 : CountItems(found->second);
}

void PlayerQuests::SetViewedQuest(RHXi32 questId)
{
    m_viewedQuest = questId;
    const std::string count = std::to_string(questId == -1 ? 0 : CountQuestItems(questId));
    Con::callFunction(2, kViewedQuestScript, count.c_str());
}

void PlayerQuests::ClearQueryItems()
{
    for (auto& item : m_queryItems)
        item.reset();
}

bool PlayerQuests::AddQueryItem(RHXi32 index, const char* itemCode, RHXi32 count)
{
    if (index < 0 || index >= kQuestItemCount)
        return false;
    OwnedItemShortcut item = ItemShortcutHooks::Make(itemCode, count);
    if (!item)
        return false;
    m_queryItems[index] = std::move(item);
    return true;
}

ItemShortcut* PlayerQuests::GetQueryItem(RHXi32 index) const
{
    return index >= 0 && index < kQuestItemCount ? m_queryItems[index].get() : nullptr;
}

void PlayerQuests::ShowQueryItems() const
{
    const std::string count = std::to_string(CountItems(m_queryItems));
    Con::callFunction(2, kQueryItemsScript, count.c_str());
}

void PlayerQuests::Clear()
{
    m_questValues.clear();
    m_completedMaps.clear();
    m_completed.reset();
    m_missions.Clear();
    m_timed.clear();
    m_specialTimes.clear();
    m_questItems.clear();
    ClearQueryItems();
    m_viewedQuest = -1;
}
