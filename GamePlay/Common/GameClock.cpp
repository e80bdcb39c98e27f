// The in-game clock's least form (not built yet).
#include "GamePlay/Common/GameClock.h"

void CGameClock::Advance(RHXu32) {}
