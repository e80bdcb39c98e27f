// 1-bit coverage bitmaps of projected triangles (the shadow images of shapes) and their expansion
// and softening into 8-bit values.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

// Bitmap layout: rows of width / 32 words (width a multiple of 32; any other width is cut down to
// one); pixel (x, y) is bit x mod 32, least significant first, of word y . (width / 32) + x / 32.
// The bitmap holds height rows. Nothing is ever read or written outside it: spans are clipped to
// the width and rows to the height.

// Value of a set pixel in ExpandCoverageBitmap.
constexpr RHXu8 kCoverageSetValue = 63;

// Each primitive record, stride bytes apart, starts with a 16-bit first index and a 16-bit index
// count into indices (both little-endian as stored). For a strip every new index forms a triangle
// with the two before it, keeping the strip's winding; triangles that repeat an index or face away
// are skipped. Runs that leave the index list and triangles naming a vertex past vertexCount are
// skipped too.
void RasterizeTriangleStrips(const void* primitives, RHXi32 count, RHXi32 stride, const RHXu16* indices,
                             RHXu32 indexCount, const CPoint2I* vertices, RHXu32 vertexCount, RHXi32 width,
                             RHXi32 height, RHXu32* bitmap);
// The same for independent triangles, three consecutive indices each; only facing is tested.
void RasterizeTriangleLists(const void* primitives, RHXi32 count, RHXi32 stride, const RHXu16* indices,
                            RHXu32 indexCount, const CPoint2I* vertices, RHXu32 vertexCount, RHXi32 width,
                            RHXi32 height, RHXu32* bitmap);
// One triangle; false when it faces away and is not drawn. a, b, c in winding order.
bool RasterizeTriangle(const CPoint2I& a, const CPoint2I& b, const CPoint2I& c, RHXi32 width, RHXi32 height,
                       RHXu32* bitmap);

// One byte per pixel (width x height bytes): 63 for a set pixel, 0 otherwise.
void ExpandCoverageBitmap(const RHXu32* bitmap, RHXu8* out, RHXi32 width, RHXi32 height);
// One byte per pixel: the 3x3 sum of set neighbours weighted (4 8 4 / 8 12 8 / 4 8 4), 0 to 60. The
// first and last rows are 0. A row's first and last pixels take their outer horizontal neighbours
// from the bits next to them in memory (the ends of the rows around); bits before the first and
// after the last of the bitmap count as clear.
void SoftenCoverageBitmap(const RHXu32* bitmap, RHXu8* out, RHXi32 width, RHXi32 height);
