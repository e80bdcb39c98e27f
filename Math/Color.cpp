// Colour conversions.
#include "Math/Color.h"

namespace
{
// A channel scaled to 0..255 and rounded; out-of-range and NaN channels are held at the nearer
// end instead of wrapping round the byte.
RHXu8 ToByte(RHXf32 channel)
{
    const RHXf32 v = channel * 255.0f + 0.5f;
    if (!(v >= 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return RHXu8(v);
}
} // namespace

CColorI CColorF::toColorI() const
{
    CColorI c;
    c.Set(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return c;
}

void CColorF::setFromRGB(RHXu32 rgb, RHXf32 alpha)
{
    constexpr RHXf32 kInv255 = 1.0f / 255.0f;
    r = RHXf32((rgb >> 16) & 0xFF) * kInv255;
    g = RHXf32((rgb >> 8) & 0xFF) * kInv255;
    b = RHXf32(rgb & 0xFF) * kInv255;
    a = alpha;
}

void CColorF::interpolate(const CColorF& from, const CColorF& to, RHXf32 factor)
{
    r = from.r + (to.r - from.r) * factor;
    g = from.g + (to.g - from.g) * factor;
    b = from.b + (to.b - from.b) * factor;
    a = from.a + (to.a - from.a) * factor;
}
