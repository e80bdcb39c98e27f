// CConvexPairState: the closest points of two convexes by the GJK search on their Minkowski
// difference, with Johnson's sub-algorithm and its determinants cached between added points.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CConvex;
struct CConvexStateLink;
struct CCollisionContact;

// One heap object per pair of a query convex (A) and a convex in reach (B); it sits in the state
// lists of both through two pooled links. v persists between queries: Distance starts afresh from
// InitVector, Intersect continues from the stored v. Main thread only.
class CConvexPairState
{
  public:
    // The search's fixed constants: the relative error at which Distance has converged, the
    // distance below which it stops, the squared length below which Intersect declares overlap,
    // and the iterations either search may take.
    static constexpr RHXf32 kRelativeError = 1e-6f;
    static constexpr RHXf32 kStopDistance = 0.001f;
    static constexpr RHXf32 kOverlapSquared = 1e-20f;
    static constexpr RHXu32 kMaxIterations = 100;

    // Statistics (debugging only): the iterations of the last Intersect or Distance, and the
    // searches ended by a repeated support point or a failure (never reset).
    static RHXu32 sIterations;
    static RHXu32 sFailures;

    CConvexPairState() = default;
    ~CConvexPairState();
    CConvexPairState(const CConvexPairState&) = delete;
    CConvexPairState& operator=(const CConvexPairState&) = delete;

    // Stores the convexes, starts v from the two zero-direction support points and takes the two
    // state links (the caller links them into the two state lists).
    void Set(CConvex* a, CConvex* b, const CMatrixF& matrixA, const CMatrixF& matrixB);
    // Whether the convexes overlap (object-to-world matrices including scale). A search that does
    // not settle within kMaxIterations counts a failure and answers false.
    bool Intersect(const CMatrixF& matrixA, const CMatrixF& matrixB);
    // The distance between the convexes, 0 when they overlap.
    RHXf32 Distance(const CMatrixF& matrixA, const CMatrixF& matrixB);
    // As Distance, but returns a lower bound as soon as that exceeds the don't-care distance. The
    // inverses are used when both are given.
    RHXf32 DistanceWithin(const CMatrixF& matrixA, const CMatrixF& matrixB, RHXf32 dontCare,
                          const CMatrixF* inverseA, const CMatrixF* inverseB);
    // The closest points of the current simplex, each in its own convex's space.
    void ComputeClosestPoints(CPoint3F* onA, CPoint3F* onB) const;
    // Object, point and normal of a contact between the two; matrixA is A's object-to-world matrix
    // with its scale (B's is taken from B with its scale).
    void ComputeContact(const CMatrixF& matrixA, CCollisionContact* out) const;
    // Makes B the first convex: exchanges the links and the convexes and negates v.
    void Swap();
    // Returns both links to the pool.
    void Unlink();
    // Debug drawing: the support points of the simplex and the line between the closest points,
    // each through its convex's transform and scale.
    void Render() const;

    CConvexStateLink* m_firstLink = nullptr;
    CConvexStateLink* m_secondLink = nullptr;
    CConvex* m_a = nullptr;
    CConvex* m_b = nullptr;
    CPoint3F m_v{0.0f, 0.0f, 0.0f}; // from B to A
    RHXf32 m_dist = 0.0f;
    CPoint3F m_p[4]{};
    CPoint3F m_q[4]{};
    CPoint3F m_y[4]{};
    RHXu32 m_bits = 0;
    RHXu32 m_allBits = 0;
    RHXf32 m_det[16][4]{};
    RHXf32 m_dp[4][4]{};
    RHXu32 m_last = 0;
    RHXu32 m_lastBit = 0;

  private:
    void InitVector(const CMatrixF& matrixA, const CMatrixF& matrixB);
    void ChooseSlot();
    // The support point of the difference set opposite v; stores A's and B's in the last slot.
    CPoint3F Support(const CMatrixF& matrixA, const CMatrixF& matrixB, const CMatrixF& inverseA,
                     const CMatrixF& inverseB);
    void ComputeDeterminants();
    bool IsValidSubset(RHXu32 s) const;
    bool FindClosest();
    CPoint3F ComputeVector(RHXu32 s) const;
    bool IsDegenerate(const CPoint3F& w) const;
    RHXf32 Measure(const CMatrixF& matrixA, const CMatrixF& matrixB, const CMatrixF& inverseA,
                   const CMatrixF& inverseB, const RHXf32* dontCare);
};

// Draws a cross of lines half size long on each side of the point along the three axes.
void DrawPointCross(const CPoint3F& point, RHXf32 halfSize = 0.1f);
