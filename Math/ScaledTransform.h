// A transform with its scale and the inverse transpose that carries normals through it.
#pragma once

#include "Math/Matrix.h"
#include "Math/Point.h"

struct CScaledTransform
{
    CMatrixF matrix;
    CPoint3F scale;
    // Inverse of the transpose of matrix x diag(scale, 1).
    CMatrixF inverseTranspose;

    // Stores matrix and scale and computes the inverse transpose; a singular product is not
    // detected (its inverse holds infinities).
    void Set(const CMatrixF& m, const CPoint3F& s);
};
