// The beam list's least form (not built yet): always empty.
#include "GamePlay/GameObjects/BeamList.h"

void BeamList::Advance(RHXu32) {}

void BeamList::Clear() {}
