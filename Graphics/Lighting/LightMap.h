// qlLightMap: a grid of lexels over one surface that the static scene lighting fills light by
// light; the two grid filters (quality fill and blur) shared by the planar and terrain maps.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Lighting/OccluderTree.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CLightInfo;
class CRenderableObject;

// Lives for one surface during one lighting step: constructed, given origin and steps by its
// creator, set up, lit once per light, merged and deleted. Main thread only.
class qlLightMap
{
  public:
    struct Grid
    {
        RHXu32 width = 0, height = 0;
        CColorF* lexels = nullptr; // row-major: row y, column x at y * width + x

        CColorF& at(RHXu32 x, RHXu32 y) { return lexels[y * width + x]; }
        const CColorF& at(RHXu32 x, RHXu32 y) const { return lexels[y * width + x]; }
    };

    qlLightMap(RHXu32 width, RHXu32 height);
    virtual ~qlLightMap();
    qlLightMap(const qlLightMap&) = delete;
    qlLightMap& operator=(const qlLightMap&) = delete;

    virtual void setup() {}
    virtual void light(CLightInfo* light) = 0;

    // The lexel mask of the lighting profile quality: 1 for quality 1, 3 for 2, else 0. A lexel
    // (c, r) is computed only when neither c nor r has a bit of the mask.
    static RHXu32 qualityMask(RHXi32 quality);
    static RHXu32 qualityMask();
    // Every lexel off the mask copies the one at the last on-mask row and column at or before it.
    void qualityFill();
    // A 3 x 3 weighted blur of the inner lexels (0.1 at the corners and the centre, 0.125 at the
    // edge neighbours); the border rows and columns keep their values.
    void blur();

    RHXu32 width, height;
    Grid lexels;
    CPoint3D origin{0.0, 0.0, 0.0};
    CPoint3D columnStep{1.0, 0.0, 0.0};
    CPoint3D rowStep{0.0, 1.0, 0.0};
    CDynamicArray<CRenderableObject*> occluderObjects;
    qlOccluderTree occluderTree;

    // Each channel of a contribution must exceed this to count as light.
    static constexpr RHXf32 kNoLight = 0.0039215f;
};
