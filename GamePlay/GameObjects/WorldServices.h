// What start-up and shutdown call of the world objects and navigation: the area-trigger table
// (AreaTriggerTable.h) and the two path tables (the move variables are in MoveInputs.h).
#pragma once

#include "GamePlay/GameObjects/AreaTriggerTable.h"

// Creates and deletes the two path tables, the mission's and the network's (PathManager.h).
void InitPathManager();
void ShutdownPathManager();

#include "GamePlay/GameObjects/MoveInputs.h"
