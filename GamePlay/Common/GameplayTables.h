// The gameplay tables that start-up loads and shutdown clears: spells, hot keys, status effects,
// prescriptions and the dialog texts. Not built yet: this is the least form of what the
// application shell calls; the gameplay issues replace it. (The special missions are their own
// table, EspecialMissionList.)
#pragma once

#include "Common/Types.h"
#include "GamePlay/Common/EspecialMissionList.h"

class SpellRepository
{
  public:
    // Loads "Data/spell.dat". Not built yet: the file is opened and not read, so false.
    static bool Load(const char* path);
};

// The hot-key table: 172 entries of four texts, empty at first.
class HotKeyTable
{
  public:
    // Not built yet: there is no table, so false.
    static bool Load();
    // Not built yet: there is nothing to save, so false.
    static bool Save();
};

class StatusRepository
{
  public:
    // Loads "Data/Status.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

class PrescriptionTable
{
  public:
    // Loads "Data/Prescripiton.dat" (the data folder's own spelling). Not built yet: opened and
    // not read, so false.
    static bool Load(const char* path);
};

class CDialogTextTable
{
  public:
    // Loads the dialog texts of a file of the data folder ("Dialog.dat" is "Data/Dialog.dat").
    // Not built yet: opened and not read, so false.
    static bool Load(const char* name);
    // Forgets the texts. Not built yet: there are none.
    static void Clear();
};
