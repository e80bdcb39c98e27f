// The global parameter record (the stat formula constants). Not built yet: this is the least form
// of what start-up calls; the game objects issue replaces it with the record and its file format.
#pragma once

class CGlobalParam
{
  public:
    // Reads path ("Data/GlobalParam.dat") through the resource manager. Not built yet: the file is
    // opened and not read ("CGlobalParam: the record of <path> is not read yet; the defaults stay."),
    // a missing one is reported; the record keeps its defaults and the result is false.
    static bool Load(const char* path);
};
