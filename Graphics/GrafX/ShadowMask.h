// The 1-bit shadow masks of shapes turned into 8-bit intensity images (the shadows' textures).
#pragma once

#include "Common/Types.h"

class CGraphicImage;

// The mask is size x size bits in the coverage bitmap layout (Math/CoverageBitmap.h), size a
// multiple of 32; the image must be size x size with one byte per pixel. False (the image
// unchanged) for another size.
// Each set bit gives 63, each clear one 0.
bool ExpandShadowMask(const RHXu32* mask, RHXu32 size, CGraphicImage& image);
// The 3 x 3 weighted sum of the neighbouring bits (0 to 60); the first and last rows are 0.
bool ExpandShadowMaskSmooth(const RHXu32* mask, RHXu32 size, CGraphicImage& image);
