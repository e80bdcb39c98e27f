// The missile list's least form (not built yet): always empty.
#include "GamePlay/GameObjects/MissileList.h"

void MissileList::Advance(RHXu32) {}

void MissileList::Clear() {}
