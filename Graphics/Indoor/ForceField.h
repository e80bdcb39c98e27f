// Force fields of an interior resource. Not built yet: the record and its reader come later; this
// is the least form of what the resource calls.
#pragma once

#include "Common/Stream.h"

class CForceField
{
  public:
    CForceField() = default;
    virtual ~CForceField() = default;
    CForceField(const CForceField&) = delete;
    CForceField& operator=(const CForceField&) = delete;

    // Not built yet: false ("not available"), so a resource with force fields does not load.
    bool read(CStream& stream);
    // Not built yet: false.
    bool write(CStream& stream) const;
};
