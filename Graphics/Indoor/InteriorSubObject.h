// Sub-objects of a detail level and the keyed sub-object stream. Not built yet: the mirror
// sub-object and its record come later; this is the least form of what the detail level calls.
#pragma once

#include "Common/Stream.h"
#include "Common/Types.h"

// A sub-object of a detail level, owned by it. Not built yet: no kind exists.
class InteriorSubObject
{
  public:
    virtual ~InteriorSubObject() = default;
    virtual RHXu32 GetSubObjectKey() const = 0;
    virtual bool Read(CStream& stream) = 0;
    virtual bool Write(CStream& stream) const = 0;
};

// The keyed sub-object stream. Not built yet: no key is known, so readSubObject answers null ("not
// available") for every record and writeSubObject false.
InteriorSubObject* readSubObject(CStream& stream);
bool writeSubObject(const InteriorSubObject* object, CStream& stream);
