// CMonsterObjectData: the datablock of monsters, read from the monster repository.
#pragma once

#include <string>

#include "GamePlay/GameObjects/GameObjectData.h"

class CMonsterObjectData : public CGameObjectData
{
  public:
    // Kinds of the datablock (separate from the monster object's own state).
    static constexpr RHXu8 kKindTreasureBox = 6;
    static constexpr RHXu8 kKindOre = 7;
    static constexpr RHXu8 kKindLootCarrier = 99;
    // The folder of the portrait images.
    static constexpr const char* kFaceFolder = "Data/Character/Monster/face/";

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CMonsterObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields() { CGameObjectData::InitPersistFields(); }

    // Kinds 6 and 7 (treasure boxes and ore) are resources: not attacked, not on the mini map.
    bool IsResource() const { return m_kind == kKindTreasureBox || m_kind == kKindOre; }
    bool IsLootCarrier() const { return m_kind == kKindLootCarrier; }
    // The portrait's path: the face folder and the face file; empty when there is no face file.
    std::string GetFacePath() const { return m_faceFile.empty() ? std::string() : kFaceFolder + m_faceFile; }

    std::string m_displayName;
    std::string m_title;
    std::string m_faceFile;
    // 0 makes the name plate red.
    RHXu8 m_hostility = 0;
    RHXu8 m_attackMode = 0;
    // 0 normal, 1 elite, 2 boss.
    RHXu8 m_rank = 0;
    RHXu8 m_kind = 0;
    RHXu32 m_composition[3] = {0, 0, 0};
    // Non-zero: the name plate shows the monster in yellow while it is out of battle.
    RHXu32 m_passive = 0;
};
