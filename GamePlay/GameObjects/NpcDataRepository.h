// NpcDataRepository: the NPC datablocks of "Data/NPCRepository.dat".
#pragma once

#include "GamePlay/GameObjects/DataBlockRepository.h"
#include "GamePlay/GameObjects/NpcObjectData.h"

// File layout (the project's "ZTB1" table, tag "NPCR"), per record:
//   name (text, 32), code (text, 63), display name (text, 63), title (text, 63),
//   face file (text, 63), shape name (text, 255),
//   finish entries: u16 count, each {u16 quest id, condition (text, 1023)},
//   accept entries: the same.
class NpcDataRepository : public CDataBlockRepository<CNpcObjectData>
{
  public:
    static constexpr char kTag[] = "NPCR";
    static constexpr RHXu32 kMinRecordSize = 6 * 2 + 2 + 2;

    static NpcDataRepository& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;

  private:
    // Fills its slot of the time-critical objects' datablock lookup.
    NpcDataRepository();
};
using CNpcRepository = NpcDataRepository;
