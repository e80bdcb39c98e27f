// Math routine table: the one set of routine pointers through which vectors and matrices are
// normalised, multiplied and inverted, filled with the portable or a processor-specific variant.
#pragma once

#include "Common/Types.h"
#include "Platform/Processor.h"

struct CPoint2F;
struct CPoint2D;
struct CPoint3F;
struct CPoint3D;
struct CPoint4F;
struct CEulerF;
struct CMatrixF;
struct CPlaneF;

// One pointer per routine, in the order of the engine's table. Outputs of the matrix routines must
// not alias their inputs unless the routine works in place.
struct MathRoutineSet
{
    RHXi32 (*MulDivSigned)(RHXi32 a, RHXi32 b, RHXi32 c);
    RHXu32 (*MulDivUnsigned)(RHXu32 a, RHXu32 b, RHXu32 c);
    RHXf32 (*CatmullRom)(RHXf32 t, RHXf32 p0, RHXf32 p1, RHXf32 p2, RHXf32 p3);
    void (*Point2FNormalize)(CPoint2F* p);
    void (*Point2FNormalizeTo)(CPoint2F* p, RHXf32 length);
    void (*Point2DNormalize)(CPoint2D* p);
    void (*Point2DNormalizeTo)(CPoint2D* p, RHXf64 length);
    void (*Point3FNormalize)(CPoint3F* p);
    void (*Point3FNormalizeTo)(CPoint3F* p, RHXf32 length);
    void (*Point3FLerp)(const CPoint3F* a, const CPoint3F* b, RHXf32 t, CPoint3F* out);
    void (*Point3DNormalize)(CPoint3D* p);
    void (*Point3DNormalizeTo)(CPoint3D* p, RHXf64 length);
    void (*Point3DLerp)(const CPoint3D* a, const CPoint3D* b, RHXf64 t, CPoint3D* out);
    // out[i] = v . point i, where point i starts stride * i bytes after first.
    void (*Point3FDotArray)(const CPoint3F* v, const void* first, RHXi32 count, RHXi32 stride, RHXf32* out);
    // out[i] = v . the point starting stride * index[i] bytes after first.
    void (*Point3FDotIndexedArray)(const CPoint3F* v, const void* first, RHXi32 count, RHXi32 stride,
                                   const RHXi32* index, RHXf32* out);
    void (*QuatToMatrix)(RHXf32 x, RHXf32 y, RHXf32 z, RHXf32 w, CMatrixF* out);
    void (*EulerToMatrix)(const CEulerF* e, CMatrixF* out);
    void (*EulerPositionToMatrix)(const CEulerF* e, const CPoint3F* position, CMatrixF* out);
    void (*MatrixIdentity)(CMatrixF* m);
    void (*MatrixInverse)(CMatrixF* m);
    void (*MatrixAffineInverse)(CMatrixF* m);
    void (*MatrixTranspose)(CMatrixF* m);
    void (*MatrixScale)(CMatrixF* m, const CPoint3F* s);
    void (*MatrixNormalize)(CMatrixF* m);
    RHXf32 (*MatrixDeterminant)(const CMatrixF* m);
    void (*MatrixMultiply)(const CMatrixF* a, const CMatrixF* b, CMatrixF* out);
    void (*MatrixMulPoint4)(const CMatrixF* m, const CPoint4F* v, CPoint4F* out);
    void (*MatrixTransformPlane)(const CMatrixF* m, const CPoint3F* scale, const CPlaneF* plane, CPlaneF* out);
    void (*MatrixTransformBox)(const CMatrixF* m, CPoint3F* min, CPoint3F* max);
};

// The installed routines. It holds the portable set from program load, so it is usable before
// InitMathLibrary runs; only InitMathLibrary writes it (main thread).
extern MathRoutineSet MathRoutineTable;

// Installs the routines for the extensions in requested & detectedFeatures (all detected ones when
// requested is 0). Both take the processor record's feature bits (ProcessorFeature): 0x01 the
// portable code, 0x02 FPU, 0x04 MMX, 0x08 3DNow!, 0x10 SSE; detectedFeatures is the record's
// features field. The SSE matrix multiply is installed when SSE is among them; on x86-64 SSE counts
// as detected on every processor, since the architecture includes it. This 64-bit build carries no
// 3DNow! variant.
void InitMathLibrary(RHXu32 requested, RHXu32 detectedFeatures);

// The individual variants, for tests and benchmarks that compare them.
namespace MathVariants
{
void MatrixMultiplyPortable(const CMatrixF* a, const CMatrixF* b, CMatrixF* out);
void MatrixMultiplySSE(const CMatrixF* a, const CMatrixF* b, CMatrixF* out);
} // namespace MathVariants
