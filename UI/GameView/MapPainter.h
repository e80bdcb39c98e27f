// IMapPainter: the few immediate-mode drawing steps of the mini map and the big map.
#pragma once

#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"

class CTextureRef;

// The maps draw through this interface; the default draws with GL immediate-mode calls. Main
// thread only.
class IMapPainter
{
  public:
    virtual ~IMapPainter() = default;
    // The texture's window (s0, t0)-(s1, t1) over the rectangle, modulated by opaque white with
    // blending, lighting off; smooth turns polygon and line smoothing on for the quad.
    virtual void Picture(const CTextureRef& texture, const CRectI& dst, RHXf32 s0, RHXf32 t0, RHXf32 s1, RHXf32 t1,
                         bool smooth);
    // The whole texture stretched into the rectangle, turned by degrees about its centre.
    virtual void Marker(const CTextureRef& texture, const CRectI& dst, RHXf32 degrees);
    virtual void Line(const CPoint2F& from, const CPoint2F& to, const CColorF& colour);

    // The installed painter, never null (the GL one when none is installed).
    static IMapPainter& Get();
    // Null restores the GL painter.
    static void Set(IMapPainter* painter);
};
