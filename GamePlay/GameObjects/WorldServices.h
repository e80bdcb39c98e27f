// What start-up and shutdown call of the world objects and navigation: the area-trigger table (not
// built yet: its least form) and the two path tables (the move variables are in MoveInputs.h).
#pragma once

class AreaTriggerTable
{
  public:
    // Loads "Data/AreaTrigger.dat". Not built yet: the file is opened and not read (see
    // LoadPendingDataTable), so false.
    static bool Load(const char* path);
};

// Creates and deletes the two path tables, the mission's and the network's (PathManager.h).
void InitPathManager();
void ShutdownPathManager();

#include "GamePlay/GameObjects/MoveInputs.h"
