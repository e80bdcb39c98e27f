// The script functions that cancel and restart the crafting windows' operations, the recipe
// texts, the free-slot and star item questions, the summons answer and the lucky star draw.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterCraftingFunctions();
