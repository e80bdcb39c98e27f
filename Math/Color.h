// Colours: CColorF with float channels in 0..1, CColorI with 8-bit channels in 0..255.
#pragma once

#include "Common/Types.h"

struct CColorI
{
    RHXu8 r, g, b, a;

    void Set(RHXu8 nr, RHXu8 ng, RHXu8 nb, RHXu8 na = 255)
    {
        r = nr;
        g = ng;
        b = nb;
        a = na;
    }
};

struct CColorF
{
    RHXf32 r, g, b, a;

    void Set(RHXf32 nr, RHXf32 ng, RHXf32 nb, RHXf32 na = 1.0f)
    {
        r = nr;
        g = ng;
        b = nb;
        a = na;
    }
    // Each channel x 255 + 0.5, truncated; channels outside 0..1 give 0 or 255.
    CColorI toColorI() const;
    // From a packed 0xRRGGBB value, each byte x 1/255, with the given alpha.
    void setFromRGB(RHXu32 rgb, RHXf32 alpha);
    // this = from + (to - from) x factor, per channel.
    void interpolate(const CColorF& from, const CColorF& to, RHXf32 factor);
};

// An 8-bit colour as a float colour: each channel x 1/255.
inline CColorF ToColorF(const CColorI& c)
{
    CColorF f;
    f.Set(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    return f;
}
