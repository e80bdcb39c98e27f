// CInteriorConvex: the collision convex of one hull of an interior detail level (kind 3).
#pragma once

#include "Graphics/Scene/Convex.h"

class Interior;

// A hull of the ordinary set (hullId >= 0, its index) or of the extra set used for vehicles
// (hullId < 0, the bitwise complement of its index). The level is not owned and must outlive the
// convex; points are in the level's object space, the owner's space before its scale.
class CInteriorConvex : public CConvex
{
  public:
    CInteriorConvex(Interior* level, RHXi32 id);

    void BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale) override;
    void ObjectWorldBox(CBox3F* out) override;
    void SupportPoint(CPoint3F* out, const CPoint3F& direction) const override;
    void CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features) override;
    void AppendPolygons(CAbstractPolygonList* list) override;

    // The number (in the hull's point list) of the first point farthest along the direction.
    RHXu32 SupportIndex(const CPoint3F& direction) const;

    Interior* interior;
    RHXi32 hullId;
    CBox3F box;
};
