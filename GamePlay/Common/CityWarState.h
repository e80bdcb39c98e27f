// The legion city-war countdowns. Not built yet: this is the least form the client update calls;
// the city-war issue replaces it.
#pragma once

class CityWarState
{
  public:
    // Posts the countdown messages that are due. Not built yet: nothing happens.
    static void Tick();
};
