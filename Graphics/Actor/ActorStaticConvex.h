// CActorStaticConvex: the collision convex of one collision hull of a shape, placed by its owner.
#pragma once

#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Scene/Convex.h"

// One collision hull of a shape (CActorGeometry::Hull: points and counter-clockwise triangles,
// convex) as a convex of its owner. The hull's points are in the shape's space, which is the
// owner's object space: ObjectTransform and ObjectScale are the owner's. The hull must outlive the
// convex (the shape stays loaded while its actor has an instance).
class CActorStaticConvex : public CConvex
{
  public:
    static constexpr RHXu32 kConvexTypeActorStatic = 5;
    // A hull point belongs to the feature when its distance from the support plane is within this
    // band.
    static constexpr RHXf32 kFeatureBand = 0.1f;

    CActorStaticConvex();

    // Sets the hull and its bounding box (an empty hull leaves a box of zero size at the origin).
    void SetHull(const CActorGeometry::Hull* hull);
    const CActorGeometry::Hull* GetHull() const { return m_hull; }
    const CBox3F& GetHullBox() const { return m_hullBox; }

    // The hull point farthest along the direction (the first of equals); the origin without points.
    void SupportPoint(CPoint3F* out, const CPoint3F& direction) const override;
    // The hull points within the band of the support plane; every triangle edge between two of
    // them, and every triangle whose three corners are among them with its world normal. One point
    // alone is a vertex feature.
    void CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features) override;
    // One polygon per hull triangle (surface key: the triangle's index), its plane facing out.
    void AppendPolygons(CAbstractPolygonList* list) override;
    // The hull's box, scaled, under the matrix.
    void BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale) override;
    // The hull's box under the owner's transform and scale.
    void ObjectWorldBox(CBox3F* out) override;

  private:
    const CActorGeometry::Hull* m_hull = nullptr;
    CBox3F m_hullBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};
