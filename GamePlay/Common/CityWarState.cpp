// The city-war state's least form (not built yet).
#include "GamePlay/Common/CityWarState.h"

void CityWarState::Tick() {}
