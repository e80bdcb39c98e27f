// PlayerData: the datablock of player characters and mechs, read from the player data
// repository, with the model names that make up a character.
#pragma once

#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameObjectData.h"

class PlayerData : public CGameObjectData
{
  public:
    static constexpr RHXu32 kModelListCount = 3;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<PlayerData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields() { CGameObjectData::InitPersistFields(); }

    // The three lists of further model names of the character, beside its shape.
    std::vector<std::string> m_modelNames[kModelListCount];
};
