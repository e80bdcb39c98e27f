// CNpcObjectData: the datablock of NPCs, read from the NPC repository, with its quest entries.
#pragma once

#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameObjectData.h"

class CNpcObjectData : public CGameObjectData
{
  public:
    static constexpr const char* kFaceFolder = "Data/Character/NPC/face/";

    // A quest the NPC takes back or offers, under a condition (a script text; "%player." and
    // "%missionid" are filled in when it is evaluated). The quest queries need the player's quest
    // state and are built with the player.
    struct QuestEntry
    {
        RHXu16 questId = 0;
        std::string condition;
    };

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CNpcObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields() { CGameObjectData::InitPersistFields(); }

    std::string GetFacePath() const { return m_faceFile.empty() ? std::string() : kFaceFolder + m_faceFile; }

    std::string m_code;
    std::string m_displayName;
    // May be empty.
    std::string m_title;
    std::string m_faceFile;
    std::vector<QuestEntry> m_finishEntries;
    std::vector<QuestEntry> m_acceptEntries;
};
