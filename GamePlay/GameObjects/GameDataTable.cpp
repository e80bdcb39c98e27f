// The base of the game-object data tables: the file read and the warning lines.
#include "GamePlay/GameObjects/GameDataTable.h"

#include <vector>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "Platform/ConsoleOutput.h"

bool CGameDataTable::Load(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("%s: cannot open %s.", m_ownerName, path ? path : "(none)");
        return false;
    }
    return LoadBytes(bytes.data(), static_cast<RHXu32>(bytes.size()), path);
}

void CGameDataTable::Report(const char* source, const char* what) const
{
    Con::warn("%s: %s: %s", m_ownerName, source ? source : "(memory)", what);
}
