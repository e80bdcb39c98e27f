// SSE variant of the 4x4 matrix multiply.
#include <xmmintrin.h>

#include "Math/MathRoutineTable.h"
#include "Math/Matrix.h"

// Each output row is the sum of b's rows weighted by the elements of a's row: every element is
// broadcast across a register and multiplied with a whole row of b. The additions run in the same
// order as the portable loop, so both give the same floats.
namespace
{
inline __m128 Row(__m128 aRow, __m128 b0, __m128 b1, __m128 b2, __m128 b3)
{
    __m128 sum = _mm_mul_ps(_mm_shuffle_ps(aRow, aRow, _MM_SHUFFLE(0, 0, 0, 0)), b0);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(aRow, aRow, _MM_SHUFFLE(1, 1, 1, 1)), b1));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(aRow, aRow, _MM_SHUFFLE(2, 2, 2, 2)), b2));
    return _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(aRow, aRow, _MM_SHUFFLE(3, 3, 3, 3)), b3));
}
} // namespace

void MathVariants::MatrixMultiplySSE(const CMatrixF* a, const CMatrixF* b, CMatrixF* out)
{
    // Every input is loaded before the first store: out never aliases a or b, and loading first
    // lets the four rows proceed side by side instead of waiting on each other's stores.
    const __m128 b0 = _mm_loadu_ps(b->m);
    const __m128 b1 = _mm_loadu_ps(b->m + 4);
    const __m128 b2 = _mm_loadu_ps(b->m + 8);
    const __m128 b3 = _mm_loadu_ps(b->m + 12);
    const __m128 a0 = _mm_loadu_ps(a->m);
    const __m128 a1 = _mm_loadu_ps(a->m + 4);
    const __m128 a2 = _mm_loadu_ps(a->m + 8);
    const __m128 a3 = _mm_loadu_ps(a->m + 12);
    const __m128 r0 = Row(a0, b0, b1, b2, b3);
    const __m128 r1 = Row(a1, b0, b1, b2, b3);
    const __m128 r2 = Row(a2, b0, b1, b2, b3);
    const __m128 r3 = Row(a3, b0, b1, b2, b3);
    _mm_storeu_ps(out->m, r0);
    _mm_storeu_ps(out->m + 4, r1);
    _mm_storeu_ps(out->m + 8, r2);
    _mm_storeu_ps(out->m + 12, r3);
}
