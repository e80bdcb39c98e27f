// Helpers shared by the math tests: matrix builders and near-equality checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Math/Matrix.h"
#include "Math/Point.h"

inline CMatrixF MakeMatrix(std::initializer_list<float> values)
{
    CMatrixF m;
    int i = 0;
    for (float v : values)
        m.m[i++] = v;
    return m;
}

inline CMatrixF IdentityMatrix()
{
    CMatrixF m;
    MathRoutineTable.MatrixIdentity(&m);
    return m;
}

inline void ExpectPointNear(const CPoint3F& actual, const CPoint3F& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectMatrixNear(const CMatrixF& actual, const CMatrixF& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Rows of a rotation about a unit axis by angle in the usual right-handed column-vector convention.
inline CMatrixF UsualRotation(CPoint3F axis, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    return MakeMatrix({float(t * x * x + c), float(t * x * y - s * z), float(t * x * z + s * y), 0,
                       float(t * x * y + s * z), float(t * y * y + c), float(t * y * z - s * x), 0,
                       float(t * x * z - s * y), float(t * y * z + s * x), float(t * z * z + c), 0, 0, 0, 0, 1});
}

inline CMatrixF Transposed(CMatrixF m)
{
    MathRoutineTable.MatrixTranspose(&m);
    return m;
}

inline CMatrixF Product(const CMatrixF& a, const CMatrixF& b)
{
    CMatrixF out;
    out.SetProduct(a, b);
    return out;
}
