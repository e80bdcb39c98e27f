// CNpcObjectData: the datablock of NPCs, read from the NPC repository, with its quest entries.
#pragma once

#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameObjectData.h"

class PlayerQuests;

class CNpcObjectData : public CGameObjectData
{
  public:
    static constexpr const char* kFaceFolder = "Data/Character/NPC/face/";

    // A quest the NPC takes back or offers, under a condition: a script expression in which
    // "%player." becomes "Gameplay::" (the local player's script functions) and "%missionid" the
    // quest id. It is run as "return (<expression>);"; a text holding a ";" is run as it stands
    // (statements that return the answer). An empty condition always holds. The condition holds
    // when the result is any text but "0" (a script error gives "" and so holds; the console
    // shows the error).
    struct QuestEntry
    {
        RHXu16 questId = 0;
        std::string condition;
    };

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CNpcObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields() { CGameObjectData::InitPersistFields(); }

    // The face folder joined with the face file; empty when there is none or the file name holds
    // "/", "\\", ":" or ".." (it would leave the face folder).
    std::string GetFacePath() const;

    std::string m_code;
    std::string m_displayName;
    // May be empty.
    std::string m_title;
    std::string m_faceFile;
    std::vector<QuestEntry> m_finishEntries;
    std::vector<QuestEntry> m_acceptEntries;

    // ---- Quest queries for the player whose quest state is given ----
    static constexpr RHXi32 kQuestListHandIn = 1;
    static constexpr RHXi32 kQuestListOffer = 2;
    // The quest is accepted and one of its finish entries holds.
    bool CanFinishQuest(const PlayerQuests& player, RHXi32 questId) const;
    // One of the quest's accept entries holds.
    bool CanAcceptQuest(const PlayerQuests& player, RHXi32 questId) const;
    // Kind 1: the ids of the finish entries the player has accepted whose condition holds; kind 2:
    // the ids (1001-5999) of the accept entries the player has neither completed nor accepted
    // whose condition holds. Each id once, in entry order; other kinds give nothing.
    std::vector<RHXu16> GetQuestList(const PlayerQuests& player, RHXi32 kind) const;
    bool HasQuestToHandIn(const PlayerQuests& player) const;
    bool HasQuestToOffer(const PlayerQuests& player) const;
    // A finish entry names a quest the player holds (whether or not it may be handed in yet).
    bool HasQuestInProgress(const PlayerQuests& player) const;
    // The script text run for an entry's condition.
    static std::string BuildConditionScript(const std::string& condition, RHXu16 questId);
    static bool EvaluateCondition(const QuestEntry& entry);
};
