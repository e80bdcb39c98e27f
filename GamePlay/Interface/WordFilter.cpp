// The least form of the word filter's start-up load (not built yet).
#include "GamePlay/Interface/WordFilter.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool CBadWordFilter::Load(const char* badWordPath, const char* badNamePath)
{
    const bool words = LoadPendingDataTable("CBadWordFilter", badWordPath);
    const bool names = LoadPendingDataTable("CBadWordFilter", badNamePath);
    return words && names;
}
