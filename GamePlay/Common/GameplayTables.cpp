// The least form of the gameplay tables that start-up loads (not built yet).
#include "GamePlay/Common/GameplayTables.h"

#include <string>

#include "GamePlay/GameObjects/PendingDataTable.h"
#include "Platform/ConsoleOutput.h"

bool HotKeyTable::Load()
{
    Con::warn("HotKeyTable: the hot keys are not read yet; every entry stays empty.");
    return false;
}

bool HotKeyTable::Save()
{
    return false;
}

bool PrescriptionTable::Load(const char* path)
{
    return LoadPendingDataTable("PrescriptionTable", path);
}

bool CDialogTextTable::Load(const char* name)
{
    const std::string path = std::string("Data/") + (name ? name : "");
    return LoadPendingDataTable("CDialogTextTable", path.c_str());
}

void CDialogTextTable::Clear() {}
