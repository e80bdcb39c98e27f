// 4x4 float matrix: row-major, applied to column vectors, translation in elements 3, 7 and 11.
#pragma once

#include "Math/MathRoutineTable.h"
#include "Math/Point.h"

// Element (row r, column c) is m[4r + c]. Columns 0, 1 and 2 are the transformed right, forward and
// up axes; p' = M.p. Passing it to a column-major interface (OpenGL) means transposing it.
struct CMatrixF
{
    RHXf32 m[16];

    RHXf32& operator()(int row, int col) { return m[4 * row + col]; }
    RHXf32 operator()(int row, int col) const { return m[4 * row + col]; }

    // p' = M.p with the translation.
    CPoint3F MulP(const CPoint3F& p) const
    {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    }
    // The upper 3x3 only (directions).
    CPoint3F MulV(const CPoint3F& v) const
    {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                m[8] * v.x + m[9] * v.y + m[10] * v.z};
    }
    // All four components: out = M.v.
    CPoint4F MulP4(const CPoint4F& v) const
    {
        CPoint4F out;
        MathRoutineTable.MatrixMulPoint4(this, &v, &out);
        return out;
    }
    // Elements 4i, 4i+1, 4i+2.
    CPoint3F GetRow(int i) const { return {m[4 * i], m[4 * i + 1], m[4 * i + 2]}; }
    // Elements i, 4+i, 8+i: the transformed axis i (0 right, 1 forward, 2 up, 3 the translation).
    CPoint3F GetColumn(int i) const { return {m[i], m[4 + i], m[8 + i]}; }
    void SetColumn(int i, const CPoint3F& v)
    {
        m[i] = v.x;
        m[4 + i] = v.y;
        m[8 + i] = v.z;
    }

    // this = this x other (other applied first). A temporary keeps the multiply's inputs apart.
    void Mul(const CMatrixF& other)
    {
        const CMatrixF self = *this;
        MathRoutineTable.MatrixMultiply(&self, &other, this);
    }
    // this = a x b; this must be neither a nor b.
    void SetProduct(const CMatrixF& a, const CMatrixF& b) { MathRoutineTable.MatrixMultiply(&a, &b, this); }

    void Identity() { MathRoutineTable.MatrixIdentity(this); }
    // Affine inverse with any invertible 3x3 (a singular one is not detected).
    void Inverse() { MathRoutineTable.MatrixInverse(this); }
    // Inverse of a rotation-only 3x3 with translation.
    void AffineInverse() { MathRoutineTable.MatrixAffineInverse(this); }
    void Transpose() { MathRoutineTable.MatrixTranspose(this); }
    // this = this x diag(s.x, s.y, s.z, 1).
    void Scale(const CPoint3F& s) { MathRoutineTable.MatrixScale(this, &s); }
    // Determinant of the upper 3x3.
    RHXf32 Determinant() const { return MathRoutineTable.MatrixDeterminant(this); }
};
