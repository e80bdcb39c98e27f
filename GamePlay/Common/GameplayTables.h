// The gameplay tables that start-up loads and shutdown clears: prescriptions in the least form the
// application shell calls until their records are read. The spells, the status
// effects, the special missions and the dialog texts are tables of their own (SpellRepository,
// StatusRepository, EspecialMissionList, CDialogTextTable), included here for the start-up.
#pragma once

#include "Common/Types.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "GamePlay/Common/EspecialMissionList.h"
#include "GamePlay/Common/HotKeyTable.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Common/StatusRepository.h"

class PrescriptionTable
{
  public:
    // Loads "Data/Prescripiton.dat" (the data folder's own spelling). Not built yet: opened and
    // not read, so false.
    static bool Load(const char* path);
};

