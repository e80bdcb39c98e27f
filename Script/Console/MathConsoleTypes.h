// The math value types as console types 15 to 23: their text forms and setters.
#pragma once

#include "Common/Types.h"

enum MathConsoleTypeId : RHXi32
{
    TypePoint2I = 15,
    TypePoint2F = 16,
    TypePoint3F = 17,
    TypePoint4F = 18,
    TypeRectI = 19,
    TypeRectF = 20,
    TypeMatrixPosition = 21,
    TypeMatrixRotation = 22,
    TypeBox3F = 23,
};

namespace Con
{
// Registers types 15 to 23 (start-up, right after the basic console types).
void registerMathTypes();
} // namespace Con
