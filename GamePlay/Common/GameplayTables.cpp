// The least form of the gameplay tables that start-up loads (not built yet).
#include "GamePlay/Common/GameplayTables.h"

#include <string>

#include "GamePlay/GameObjects/PendingDataTable.h"

bool PrescriptionTable::Load(const char* path)
{
    return LoadPendingDataTable("PrescriptionTable", path);
}

