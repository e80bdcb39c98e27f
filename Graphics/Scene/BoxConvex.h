// CBoxConvex and COrthoBoxConvex: the convexes of objects that collide as their box (type 1), and
// the BuildConvex step that box-shaped objects share.
#pragma once

#include "Graphics/Scene/Convex.h"

// A box given by its centre and half extents in the owner's object space. Corners are numbered by
// three sign bits: bit 0 x, bit 1 y, bit 2 z; a set bit is the centre plus the half extent.
class CBoxConvex : public CConvex
{
  public:
    // A neighbour of the support corner belongs to the feature when its distance from the support
    // plane is strictly inside this band.
    static constexpr RHXf32 kFeatureBand = 0.1f;

    CBoxConvex();

    void SupportPoint(CPoint3F* out, const CPoint3F& direction) const override;
    void CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features) override;
    void AppendPolygons(CAbstractPolygonList* list) override;

    CPoint3F Corner(RHXu32 number) const;

    // What a box-shaped object's BuildConvex does: purges the owner's convex list (headed by
    // ownList), returns when the query box (world space) misses the object box, or when the query
    // convex already works with a box convex of this owner; otherwise adds one for the object box.
    static void BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                               CConvex* queryConvex);
    // The same for box convexes of a derived kind: the query convex's working list is searched for
    // a convex of that type, and make builds the new one.
    static void BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                               CConvex* queryConvex, RHXu32 type, CBoxConvex* (*make)());

    CPoint3F m_centre{0.0f, 0.0f, 0.0f};
    CPoint3F m_halfExtents{0.0f, 0.0f, 0.0f};
};

// A box convex that stays axis-aligned in the world while it moves with its owner: its transform
// is the owner's translation alone.
class COrthoBoxConvex : public CBoxConvex
{
  public:
    COrthoBoxConvex();

    const CMatrixF& ObjectTransform() override;

  private:
    CMatrixF m_orthoTransform;
};
