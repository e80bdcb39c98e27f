// SSE variant of the 4x4 matrix multiply.
#include <xmmintrin.h>

#include "Math/Matrix.h"
#include "Math/MathRoutineTable.h"

// Each output row is the sum of b's rows weighted by the elements of a's row: every element is
// broadcast across a register and multiplied with a whole row of b. The additions run in the same
// order as the portable loop, so both give the same floats.
void MathVariants::MatrixMultiplySSE(const CMatrixF* a, const CMatrixF* b, CMatrixF* out)
{
    const __m128 b0 = _mm_loadu_ps(b->m);
    const __m128 b1 = _mm_loadu_ps(b->m + 4);
    const __m128 b2 = _mm_loadu_ps(b->m + 8);
    const __m128 b3 = _mm_loadu_ps(b->m + 12);
    for (int r = 0; r < 4; ++r)
    {
        const __m128 row = _mm_loadu_ps(a->m + 4 * r);
        __m128 sum = _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(0, 0, 0, 0)), b0);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(1, 1, 1, 1)), b1));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(2, 2, 2, 2)), b2));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(3, 3, 3, 3)), b3));
        _mm_storeu_ps(out->m + 4 * r, sum);
    }
}
