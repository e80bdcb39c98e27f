// The word filter of chat texts and character names. Not built yet: this is the least form of
// what the application shell calls; the gameplay script interface issue replaces it.
#pragma once

class CBadWordFilter
{
  public:
    // Loads the bad-word and bad-name lists ("Data/BadWord.dat", "Data/BadName.dat"). Not built
    // yet: both are opened and not read, so false.
    static bool Load(const char* badWordPath, const char* badNamePath);
};
