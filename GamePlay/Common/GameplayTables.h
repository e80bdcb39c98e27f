// The gameplay tables that start-up loads and shutdown clears: hot keys, in the least form the
// application shell calls until their records are read. The spells, the status effects, the
// special missions, the recipes and the dialog texts are tables of their own (SpellRepository,
// StatusRepository, EspecialMissionList, PrescriptionTable, CDialogTextTable), included here for
// the start-up.
#pragma once

#include "Common/Types.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "GamePlay/Common/EspecialMissionList.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Common/StatusRepository.h"

// The hot-key table: 172 entries of four texts, empty at first.
class HotKeyTable
{
  public:
    // Not built yet: there is no table, so false.
    static bool Load();
    // Not built yet: there is nothing to save, so false.
    static bool Save();
};
