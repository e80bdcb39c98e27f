// The catalogue of the program's event classes, which keeps every record in the program.
#pragma once

#include "Common/Types.h"

class CClassBase;

// The records of all event classes of the program in wire order, and their count (45). The
// program calls it before the console numbers the classes: a record left out of the link would
// shift the wire value of every class sorting after it.
RHXu32 LinkEventClasses(CClassBase* const** records = nullptr);
