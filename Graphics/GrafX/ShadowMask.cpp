// Shadow masks into images, through the coverage bitmap expansions.
#include "Graphics/GrafX/ShadowMask.h"

#include "Graphics/GrafX/GraphicImage.h"
#include "Math/CoverageBitmap.h"

namespace
{
bool Fits(const RHXu32* mask, RHXu32 size, const CGraphicImage& image)
{
    return mask && size != 0 && size % 32 == 0 && image.getWidth() == size && image.getHeight() == size &&
           GraphicFormatBytes(image.getFormat()) == 1;
}
} // namespace

bool ExpandShadowMask(const RHXu32* mask, RHXu32 size, CGraphicImage& image)
{
    if (!Fits(mask, size, image))
        return false;
    ExpandCoverageBitmap(mask, image.getBits(), static_cast<RHXi32>(size), static_cast<RHXi32>(size));
    return true;
}

bool ExpandShadowMaskSmooth(const RHXu32* mask, RHXu32 size, CGraphicImage& image)
{
    if (!Fits(mask, size, image))
        return false;
    SoftenCoverageBitmap(mask, image.getBits(), static_cast<RHXi32>(size), static_cast<RHXi32>(size));
    return true;
}
