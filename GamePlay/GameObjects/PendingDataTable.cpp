// The report of a data table whose owner is not built yet.
#include "GamePlay/GameObjects/PendingDataTable.h"

#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

bool LoadPendingDataTable(const char* owner, const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
    {
        Con::warn("%s: cannot open %s.", owner, path ? path : "(none)");
        return false;
    }
    gResourceManager->CloseStream(stream);
    Con::warn("%s: the records of %s are not read yet; the table stays empty.", owner, path);
    return false;
}
