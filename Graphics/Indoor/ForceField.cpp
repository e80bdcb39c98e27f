// Force fields of an interior resource (not built yet: the record is "not available").
#include "Graphics/Indoor/ForceField.h"

bool CForceField::read(CStream&)
{
    return false;
}

bool CForceField::write(CStream&) const
{
    return false;
}
