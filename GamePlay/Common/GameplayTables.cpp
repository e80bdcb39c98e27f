// The least form of the gameplay tables that start-up loads (not built yet).
#include "GamePlay/Common/GameplayTables.h"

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
