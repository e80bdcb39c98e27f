// CNpcObjectData: the class record of the NPC datablock and its quest queries.
#include "GamePlay/GameObjects/NpcObjectData.h"

#include <algorithm>
#include <cstring>

#include "GamePlay/GameObjects/PlayerQuests.h"
#include "Script/Console/Console.h"

CClass<CNpcObjectData> CNpcObjectData::sClassRecord("CNpcObjectData", kClassIdGroupDataBlock, kClassGroupDefault,
                                                    kEventDirectionAny);

namespace
{
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void AddOnce(std::vector<RHXu16>& ids, RHXu16 id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}
} // namespace

std::string CNpcObjectData::BuildConditionScript(const std::string& condition, RHXu16 questId)
{
    std::string text = condition;
    ReplaceAll(text, "%player.", "Gameplay::");
    ReplaceAll(text, "%missionid", std::to_string(questId));
    if (text.find(';') != std::string::npos)
        return text;
    return "return (" + text + ");";
}

bool CNpcObjectData::EvaluateCondition(const QuestEntry& entry)
{
    if (entry.condition.find_first_not_of(" \t\r\n") == std::string::npos)
        return true;
    const char* result = Con::evaluate(BuildConditionScript(entry.condition, entry.questId).c_str());
    return !result || std::strcmp(result, "0") != 0;
}

bool CNpcObjectData::CanFinishQuest(const PlayerQuests& player, RHXi32 questId) const
{
    if (!player.HasMission(questId))
        return false;
    for (const QuestEntry& entry : m_finishEntries)
        if (entry.questId == questId && EvaluateCondition(entry))
            return true;
    return false;
}

bool CNpcObjectData::CanAcceptQuest(const PlayerQuests&, RHXi32 questId) const
{
    for (const QuestEntry& entry : m_acceptEntries)
        if (entry.questId == questId && EvaluateCondition(entry))
            return true;
    return false;
}

std::vector<RHXu16> CNpcObjectData::GetQuestList(const PlayerQuests& player, RHXi32 kind) const
{
    std::vector<RHXu16> ids;
    if (kind == kQuestListHandIn)
    {
        for (const QuestEntry& entry : m_finishEntries)
            if (player.HasMission(entry.questId) && EvaluateCondition(entry))
                AddOnce(ids, entry.questId);
    }
    else if (kind == kQuestListOffer)
    {
        for (const QuestEntry& entry : m_acceptEntries)
            if (PlayerQuests::IsQuestId(entry.questId) && !player.IsMissionCompleted(entry.questId) &&
                !player.HasMission(entry.questId) && EvaluateCondition(entry))
                AddOnce(ids, entry.questId);
    }
    return ids;
}

bool CNpcObjectData::HasQuestToHandIn(const PlayerQuests& player) const
{
    return !GetQuestList(player, kQuestListHandIn).empty();
}

bool CNpcObjectData::HasQuestToOffer(const PlayerQuests& player) const
{
    return !GetQuestList(player, kQuestListOffer).empty();
}

bool CNpcObjectData::HasQuestInProgress(const PlayerQuests& player) const
{
    for (const QuestEntry& entry : m_finishEntries)
        if (player.HasMission(entry.questId))
            return true;
    return false;
}

std::string CNpcObjectData::GetFacePath() const
{
    if (m_faceFile.empty() || m_faceFile.find_first_of("/\\:") != std::string::npos ||
        m_faceFile.find("..") != std::string::npos)
        return std::string();
    return kFaceFolder + m_faceFile;
}
