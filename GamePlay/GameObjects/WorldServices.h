// What start-up and shutdown call of the world objects and navigation that are not built yet: the
// area-trigger table and the path manager (the move variables are in MoveInputs.h). Not built yet: this is the
// least form; the world-object issues replace it.
#pragma once

class AreaTriggerTable
{
  public:
    // Loads "Data/AreaTrigger.dat". Not built yet: the file is opened and not read (see
    // LoadPendingDataTable), so false.
    static bool Load(const char* path);
};

// Creates and frees the path manager's two lists. Not built yet: there are none, so nothing
// happens.
void InitPathManager();
void ShutdownPathManager();

#include "GamePlay/GameObjects/MoveInputs.h"
