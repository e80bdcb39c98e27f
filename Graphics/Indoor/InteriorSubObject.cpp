// The keyed sub-object stream (not built yet: every record is "not available").
#include "Graphics/Indoor/InteriorSubObject.h"

InteriorSubObject* readSubObject(CStream&)
{
    return nullptr;
}

bool writeSubObject(const InteriorSubObject*, CStream&)
{
    return false;
}
