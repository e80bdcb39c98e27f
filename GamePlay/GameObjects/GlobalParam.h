// CGlobalParam: the global parameter record, named constants of the stat formulas, from
// "Data/GlobalParam.dat".
#pragma once

#include "Common/Types.h"

// File layout (the project's "ZTB1" table, tag "GPRM"), per record: name (text, 63), value f32.
// Names are compared without regard to letter case; a name met again keeps its first value.
class CGlobalParam
{
  public:
    static constexpr char kTag[] = "GPRM";
    static constexpr RHXu32 kMinRecordSize = 2 + 4;
    static constexpr RHXu32 kNameLength = 63;

    // Adds the constants of the file at path; a missing file is reported ("CGlobalParam: cannot
    // open <path>.") and a damaged one refused whole with a warning; false in both cases.
    static bool Load(const char* path);
    static bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source);
    // The value of that name, or fallback when the record has none.
    static RHXf32 Get(const char* name, RHXf32 fallback);
    static bool Has(const char* name);
    static RHXu32 Count();
    static void Clear();
};
