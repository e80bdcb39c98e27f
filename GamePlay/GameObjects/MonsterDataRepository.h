// MonsterDataRepository: the monster datablocks of "Data/MonsterRepository.dat".
#pragma once

#include "GamePlay/GameObjects/DataBlockRepository.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"

// File layout (the project's "ZTB1" table, tag "MONR"), per record:
//   name (text, 32), shape name (text, 255), display name (text, 63), title (text, 63),
//   face file (text, 63), hostility u8, attack mode u8, rank u8, kind u8,
//   three composition values u32, passive flag u32.
class MonsterDataRepository : public CDataBlockRepository<CMonsterObjectData>
{
  public:
    static constexpr char kTag[] = "MONR";
    static constexpr RHXu32 kMinRecordSize = 5 * 2 + 4 + 3 * 4 + 4;

    static MonsterDataRepository& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    // The datablock of that name; a miss retries with the first three characters replaced by
    // "npc" (NPC-like monsters are kept under the NPC names).
    CMonsterObjectData* Find(const char* name) const;

  private:
    // Fills its slot of the time-critical objects' datablock lookup.
    MonsterDataRepository();
};
using CMonsterRepository = MonsterDataRepository;
