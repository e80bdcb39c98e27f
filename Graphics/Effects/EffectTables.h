// What start-up and shutdown call of the effects that are not built yet: the auto-direct,
// precipitation and particle tables, the particle pool, the decal manager and the screen-effect
// manager. Not built yet: this is the least form; the effects issues replace it.
#pragma once

class CAutoDirectDataTable
{
  public:
    // Loads "Data/AutoDirectData.fed". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

class PrecipitationTable
{
  public:
    // Loads "Data/PrecipitationData.ppd". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

class ParticleRepository
{
  public:
    // Loads "Data/ParticleRepository.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
    // Forgets the records. Not built yet: there are none.
    static void Clear();
};

// Creates and frees the particle emitters' pool. Not built yet: there is none, so nothing happens.
void CreateParticlePool();
void DestroyParticlePool();

class CDecalManager
{
  public:
    // Makes the projected-decal manager that start-up adds to the client scene. Not built yet:
    // there is none, so null (nothing is added to the scene).
    static CDecalManager* Create();
};

// The screen effects (bloom, motion blur) that the canvas's creation makes.
class CScreenFXManager
{
  public:
    // Not built yet: there are no screen effects, so null.
    static CScreenFXManager* Create();
    // Deletes the one manager. Not built yet: there is none.
    static void Destroy();
};
