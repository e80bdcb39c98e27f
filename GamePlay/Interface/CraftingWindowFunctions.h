// The script functions of the crafting windows' lists and buttons: recipe selection, starting,
// cancelling and closing the operations, the material texts and the item level tests.
#pragma once

#include "Common/Types.h"

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterCraftingWindowFunctions();

// The need count of material index (0-5) of recipe number recipe, as the item slots show it: 0
// for recipe -1 or any number outside the table, an index outside 0-5, a material code the item
// table lacks, and without the game connection or a local player.
RHXi32 PrescriptionMaterialNeed(RHXi32 recipe, RHXi32 index);
