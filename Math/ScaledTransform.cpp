// Scaled transform records.
#include "Math/ScaledTransform.h"

void CScaledTransform::Set(const CMatrixF& m, const CPoint3F& s)
{
    matrix = m;
    scale = s;
    CMatrixF scaleMatrix;
    MathRoutineTable.MatrixIdentity(&scaleMatrix);
    scaleMatrix.m[0] = s.x;
    scaleMatrix.m[5] = s.y;
    scaleMatrix.m[10] = s.z;
    const CMatrixF copy = m;
    MathRoutineTable.MatrixMultiply(&copy, &scaleMatrix, &inverseTranspose);
    MathRoutineTable.MatrixTranspose(&inverseTranspose);
    MathRoutineTable.MatrixInverse(&inverseTranspose);
}
