// Free helpers of the math library: powers of two, float wrappers and Catmull-Rom points.
#pragma once

#include <cmath>

#include "Common/Types.h"
#include "Math/MathRoutineTable.h"
#include "Math/Point.h"

// The smallest power of two not below n, for n from 1 to 2^31; 0, and n above 2^31 (where no
// larger power fits), give 0x80000000.
RHXu32 RoundUpPow2(RHXu32 n);
// The index of the highest set bit; n must not be 0 (0 gives 0).
RHXu32 FloorLog2(RHXu32 n);

// a.b / c with a 64-bit intermediate, through the routine table. A zero divisor gives 0.
inline RHXi32 MulDivSigned(RHXi32 a, RHXi32 b, RHXi32 c)
{
    return MathRoutineTable.MulDivSigned(a, b, c);
}
inline RHXu32 MulDivUnsigned(RHXu32 a, RHXu32 b, RHXu32 c)
{
    return MathRoutineTable.MulDivUnsigned(a, b, c);
}

inline RHXf32 FloorF(RHXf32 x)
{
    return std::floor(x);
}
inline RHXf32 CeilF(RHXf32 x)
{
    return std::ceil(x);
}
inline RHXf32 FabsF(RHXf32 x)
{
    return std::fabs(x);
}
inline RHXf32 SqrtF(RHXf32 x)
{
    return std::sqrt(x);
}

// Catmull-Rom interpolation between p1 (t = 0) and p2 (t = 1), each component by the table's routine.
inline CPoint2F CatmullRom(RHXf32 t, const CPoint2F& p0, const CPoint2F& p1, const CPoint2F& p2, const CPoint2F& p3)
{
    return {MathRoutineTable.CatmullRom(t, p0.x, p1.x, p2.x, p3.x),
            MathRoutineTable.CatmullRom(t, p0.y, p1.y, p2.y, p3.y)};
}
inline CPoint3F CatmullRom(RHXf32 t, const CPoint3F& p0, const CPoint3F& p1, const CPoint3F& p2, const CPoint3F& p3)
{
    return {MathRoutineTable.CatmullRom(t, p0.x, p1.x, p2.x, p3.x),
            MathRoutineTable.CatmullRom(t, p0.y, p1.y, p2.y, p3.y),
            MathRoutineTable.CatmullRom(t, p0.z, p1.z, p2.z, p3.z)};
}
