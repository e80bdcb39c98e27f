// What start-up calls of the lighting kit: the global shadow detail and the light-object table.
// Not built yet: this is the least form; the lighting issue replaces it.
#pragma once

class CShadow
{
  public:
    // Sets the global shadow detail (0..1). Not built yet: there are no shadows, so nothing
    // happens.
    static void setGlobalShadowDetailLevel(float level);
};

class LightObjectDataTable
{
  public:
    // Loads "Data/LightObjectData.ld". Not built yet: opened and not read, so false.
    static bool load(const char* path);
};
