// PlayerDataRepository: the player and mech datablocks of "Data/PlayerDataRepository.pd" and
// "Data/MachineDataRepository.md", both in one repository.
#pragma once

#include "GamePlay/GameObjects/DataBlockRepository.h"
#include "GamePlay/GameObjects/PlayerData.h"

// File layout (the project's "ZTB1" table, tag "PLDR" for the ".pd" file and "MCHD" for the
// ".md" file), per record:
//   name (text, 32), shape name (text, 255), then three lists of model names, each a u16 count
//   and that many texts (255).
class PlayerDataRepository : public CDataBlockRepository<PlayerData>
{
  public:
    static constexpr char kPlayerTag[] = "PLDR";
    static constexpr char kMachineTag[] = "MCHD";
    static constexpr RHXu32 kMinRecordSize = 2 * 2 + 3 * 2;

    static PlayerDataRepository& Instance();
    // Either tag is taken; the records of both files join the one repository.
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;

  private:
    // Fills its slot of the time-critical objects' datablock lookup.
    PlayerDataRepository();
};
using CPlayerDataRepository = PlayerDataRepository;
