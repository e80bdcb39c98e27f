// Triangle rasterisation into 1-bit coverage bitmaps, and their expansion and softening.
#include "Math/CoverageBitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
constexpr int kBitsPerWord = 32;
// Weights of SoftenCoverageBitmap: corners, edges, centre.
constexpr int kSoftenCorner = 4;
constexpr int kSoftenEdge = 8;
constexpr int kSoftenCentre = 12;

// Bits i to 31, and bits 0 to i.
RHXu32 LeftMask(int i)
{
    return 0xFFFFFFFFu << i;
}
RHXu32 RightMask(int i)
{
    return i == 31 ? 0xFFFFFFFFu : (2u << i) - 1u;
}

RHXi64 FloorDiv(__int128 num, RHXi64 den, RHXi64* rem)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
    {
        q -= 1;
        r += den;
    }
    *rem = RHXi64(r);
    return RHXi64(q);
}

// Walks one edge from p to q (p.y < q.y) a row at a time: x advances by the quotient of dx / dy
// and the remainder carries into one more step, so x at row y is p.x + floor(dx . (y - p.y) / dy).
class CEdgeWalker
{
  public:
    CEdgeWalker(const CPoint2I& p, const CPoint2I& q, RHXi64 firstRow)
    {
        const RHXi64 dx = RHXi64(q.x) - p.x;
        m_dy = RHXi64(q.y) - p.y;
        m_step = FloorDiv(dx, m_dy, &m_stepRem);
        m_x = p.x + FloorDiv(__int128(dx) * (firstRow - p.y), m_dy, &m_rem);
    }
    RHXi64 X() const { return m_x; }
    void Next()
    {
        m_x += m_step;
        m_rem += m_stepRem;
        if (m_rem >= m_dy)
        {
            m_rem -= m_dy;
            ++m_x;
        }
    }

  private:
    RHXi64 m_dy, m_step, m_stepRem, m_x, m_rem;
};

void OrSpan(RHXu32* row, RHXi64 left, RHXi64 right, RHXi64 usableWidth)
{
    left = std::max<RHXi64>(left, 0);
    right = std::min<RHXi64>(right, usableWidth - 1);
    if (left > right)
        return;
    const RHXi64 lw = left / kBitsPerWord, rw = right / kBitsPerWord;
    const int lb = int(left % kBitsPerWord), rb = int(right % kBitsPerWord);
    if (lw == rw)
    {
        row[lw] |= LeftMask(lb) & RightMask(rb);
        return;
    }
    row[lw] |= LeftMask(lb);
    for (RHXi64 w = lw + 1; w < rw; ++w)
        row[w] = 0xFFFFFFFFu;
    row[rw] |= RightMask(rb);
}

bool FacesViewer(const CPoint2I& a, const CPoint2I& b, const CPoint2I& c)
{
    // Differences of 32-bit coordinates take 33 bits, so their products are formed in 128 bits:
    // projected coordinates may lie far outside the bitmap.
    using Wide = __int128;
    return Wide(RHXi64(a.y) - b.y) * (RHXi64(c.x) - b.x) >= Wide(RHXi64(c.y) - b.y) * (RHXi64(a.x) - b.x);
}

void FillTriangle(CPoint2I v0, CPoint2I v1, CPoint2I v2, RHXi32 width, RHXi32 height, RHXu32* bitmap)
{
    const RHXi64 words = width / kBitsPerWord;
    const RHXi64 usableWidth = words * kBitsPerWord;
    if (words <= 0 || height <= 0)
        return;
    if (v1.y < v0.y)
        std::swap(v0, v1);
    if (v2.y < v1.y)
        std::swap(v1, v2);
    if (v1.y < v0.y)
        std::swap(v0, v1);

    const RHXi64 first = std::max<RHXi64>(v0.y, 0);
    const RHXi64 last = std::min<RHXi64>(v2.y, RHXi64(height) - 1);
    if (first > last)
        return;
    if (v0.y == v2.y)
    {
        // All three on one row.
        const RHXi64 left = std::min({v0.x, v1.x, v2.x}), right = std::max({v0.x, v1.x, v2.x});
        OrSpan(bitmap + first * words, left, right, usableWidth);
        return;
    }

    CEdgeWalker longEdge(v0, v2, first);
    // The upper short edge runs while y <= v1.y, the lower one after; a flat top has no upper edge.
    const bool flatTop = v0.y == v1.y;
    CEdgeWalker upper(v0, flatTop ? v2 : v1, first);
    const RHXi64 lowerStart = std::max<RHXi64>(first, RHXi64(v1.y) + 1);
    const bool hasLower = v1.y < v2.y;
    CEdgeWalker lower(hasLower ? v1 : v0, v2, hasLower ? lowerStart : first);

    for (RHXi64 y = first; y <= last; ++y)
    {
        RHXi64 a = longEdge.X(), b;
        if (y <= v1.y)
        {
            // A flat top has only the row v0.y here, where the long edge is at v0.x.
            if (flatTop)
                b = v1.x;
            else
                b = upper.X();
            upper.Next();
        }
        else
        {
            b = lower.X();
            lower.Next();
        }
        longEdge.Next();
        OrSpan(bitmap + y * words, std::min(a, b), std::max(a, b), usableWidth);
    }
}

void ReadRecord(const void* primitives, RHXi32 stride, RHXi32 i, RHXu32* firstIndex, RHXu32* indexCount)
{
    const unsigned char* p = static_cast<const unsigned char*>(primitives) + RHXi64(stride) * i;
    *firstIndex = RHXu32(p[0]) | (RHXu32(p[1]) << 8);
    *indexCount = RHXu32(p[2]) | (RHXu32(p[3]) << 8);
}

bool BitAt(const RHXu32* bitmap, RHXi64 bit, RHXi64 totalBits)
{
    if (bit < 0 || bit >= totalBits)
        return false;
    return (bitmap[bit / kBitsPerWord] >> (bit % kBitsPerWord)) & 1u;
}
} // namespace

bool RasterizeTriangle(const CPoint2I& a, const CPoint2I& b, const CPoint2I& c, RHXi32 width, RHXi32 height,
                       RHXu32* bitmap)
{
    if (!FacesViewer(a, b, c))
        return false;
    FillTriangle(a, b, c, width, height, bitmap);
    return true;
}

void RasterizeTriangleStrips(const void* primitives, RHXi32 count, RHXi32 stride, const RHXu16* indices,
                             RHXu32 indexCount, const CPoint2I* vertices, RHXu32 vertexCount, RHXi32 width,
                             RHXi32 height, RHXu32* bitmap)
{
    if (stride < 4)
        return;
    for (RHXi32 prim = 0; prim < count; ++prim)
    {
        RHXu32 first, n;
        ReadRecord(primitives, stride, prim, &first, &n);
        if (RHXu64(first) + n > indexCount || n < 3)
            continue;
        const RHXu16* run = indices + first;
        RHXu32 k0 = run[0], k1 = run[1];
        for (RHXu32 i = 2; i < n; ++i)
        {
            const RHXu32 k2 = run[i];
            if (k0 != k1 && k1 != k2 && k0 != k2 && k0 < vertexCount && k1 < vertexCount && k2 < vertexCount)
                RasterizeTriangle(vertices[k0], vertices[k1], vertices[k2], width, height, bitmap);
            // Replace the two kept vertices in turn, so every triangle keeps the strip's winding.
            if (i % 2 == 0)
                k0 = k2;
            else
                k1 = k2;
        }
    }
}

void RasterizeTriangleLists(const void* primitives, RHXi32 count, RHXi32 stride, const RHXu16* indices,
                            RHXu32 indexCount, const CPoint2I* vertices, RHXu32 vertexCount, RHXi32 width,
                            RHXi32 height, RHXu32* bitmap)
{
    if (stride < 4)
        return;
    for (RHXi32 prim = 0; prim < count; ++prim)
    {
        RHXu32 first, n;
        ReadRecord(primitives, stride, prim, &first, &n);
        if (RHXu64(first) + n > indexCount)
            continue;
        const RHXu16* run = indices + first;
        for (RHXu32 i = 0; i + 2 < n; i += 3)
        {
            const RHXu32 k0 = run[i], k1 = run[i + 1], k2 = run[i + 2];
            if (k0 < vertexCount && k1 < vertexCount && k2 < vertexCount)
                RasterizeTriangle(vertices[k0], vertices[k1], vertices[k2], width, height, bitmap);
        }
    }
}

void ExpandCoverageBitmap(const RHXu32* bitmap, RHXu8* out, RHXi32 width, RHXi32 height)
{
    const RHXi64 w = RHXi64(width / kBitsPerWord) * kBitsPerWord;
    if (w <= 0 || height <= 0)
        return;
    const RHXi64 total = w * height;
    for (RHXi64 i = 0; i < total; ++i)
        out[i] = BitAt(bitmap, i, total) ? kCoverageSetValue : 0;
}

void SoftenCoverageBitmap(const RHXu32* bitmap, RHXu8* out, RHXi32 width, RHXi32 height)
{
    const RHXi64 w = RHXi64(width / kBitsPerWord) * kBitsPerWord;
    if (w <= 0 || height <= 0)
        return;
    const RHXi64 total = w * height;
    std::memset(out, 0, size_t(w));
    std::memset(out + (RHXi64(height) - 1) * w, 0, size_t(w));
    static constexpr int kWeights[3][3] = {{kSoftenCorner, kSoftenEdge, kSoftenCorner},
                                           {kSoftenEdge, kSoftenCentre, kSoftenEdge},
                                           {kSoftenCorner, kSoftenEdge, kSoftenCorner}};
    for (RHXi64 y = 1; y + 1 < height; ++y)
        for (RHXi64 x = 0; x < w; ++x)
        {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (BitAt(bitmap, (y + dy) * w + x + dx, total))
                        sum += kWeights[dy + 1][dx + 1];
            out[y * w + x] = RHXu8(sum);
        }
}
