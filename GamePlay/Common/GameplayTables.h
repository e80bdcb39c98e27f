// The gameplay tables that start-up loads and shutdown clears. The hot keys, the spells, the
// status effects, the special missions, the recipes and the dialog texts are tables of their own
// (HotKeyTable, SpellRepository, StatusRepository, EspecialMissionList, PrescriptionTable,
// CDialogTextTable), included here for the start-up.
#pragma once

#include "Common/Types.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "GamePlay/Common/EspecialMissionList.h"
#include "GamePlay/Common/HotKeyTable.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Common/StatusRepository.h"
