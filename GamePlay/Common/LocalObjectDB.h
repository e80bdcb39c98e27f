// The local object database: the grid of scene records and active cells. Not built yet: this is
// the least form of what the save step calls; the static-actor issue replaces it.
#pragma once

class CLocalObjectDB
{
  public:
    // The instance whose grid the sound positions use (the save step resets this one, so the
    // static actors' records are not emptied).
    static CLocalObjectDB& AudioInstance();
    // Clears the scene records and resets the grid of active cells. Not built yet: there are
    // none, so nothing happens.
    void Reset() {}
};
