// Bitmap drawing of the drawing layer: blits in every variant, rotated bitmaps and textured squares.
#pragma once

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "Math/Rect.h"

// Bits of the flip mask.
constexpr RHXu32 kBitmapFlipX = 1; // mirrors left-right
constexpr RHXu32 kBitmapFlipY = 2; // mirrors top-bottom

namespace GSurface
{

// Blits in window pixels, modulated by modulateColor and blended by source alpha. Source rectangles
// are pixels of the bitmap; texture coordinates are pixels over the texture's padded size. An empty
// texture or a rectangle without area is reported on the console and draws nothing. Each leaves
// blending and 2-D texturing off, lighting off and the environment GL_MODULATE.
void drawBitmapStretchSR(const CTextureRef& texture, const CRectI& dst, const CRectI& src, RHXu32 flip = 0);
void drawBitmap(const CTextureRef& texture, const CPoint2I& point, RHXu32 flip = 0);
void drawBitmapStretch(const CTextureRef& texture, const CRectI& dst, RHXu32 flip = 0);
void drawBitmapSR(const CTextureRef& texture, const CPoint2I& point, const CRectI& src, RHXu32 flip = 0);

// The source rectangle stretched over the destination and turned by angle degrees about the
// destination's centre. At angle 0 the destination's top edge shows the source's bottom edge.
void drawBitmapRotated(const CTextureRef& texture, const CRectI& dst, const CRectI& src, RHXu32 flip,
                       RHXf32 angle);

// Textured squares; the caller binds the texture and sets the state, which they leave as it was.
// A square in the 2-D plane turned by angle radians.
void drawRotatedSquare(RHXf32 centreX, RHXf32 centreY, RHXf32 side, RHXf32 angle);
// A square facing the camera of the current world matrix, turned by angle radians about the
// viewing direction.
void drawBillboard(const CPoint3F& centre, RHXf32 side, RHXf32 angle);

// Debugging aid: the six faces of the box whose corners are offset + scale x (0 or 1 per axis), as
// line loops in the current colour, with face culling off (left off).
void drawDebugBoxFaces(const CPoint3F& scale, const CPoint3F& offset);

} // namespace GSurface

// The additive forms of the blits: blended by source alpha onto what is there (source alpha, one).
void rhxDrawBitmapAdditiveAlphaStretchSR(const CTextureRef& texture, const CRectI& dst, const CRectI& src,
                                         RHXu32 flip = 0);
void rhxDrawBitmapAdditiveAlpha(const CTextureRef& texture, const CPoint2I& point, RHXu32 flip = 0);
void rhxDrawBitmapAdditiveAlphaStretch(const CTextureRef& texture, const CRectI& dst, RHXu32 flip = 0);
void rhxDrawBitmapAdditiveAlphaSR(const CTextureRef& texture, const CPoint2I& point, const CRectI& src,
                                  RHXu32 flip = 0);
