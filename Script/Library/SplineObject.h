// CSplineObject: a script object that samples a curve through control points (quadratic pieces,
// uniform cubic B-spline or Catmull-Rom) into points with their cumulative arc length.
#pragma once

#include <vector>

#include "Math/Point.h"
#include "Script/Objects/ObjectBase.h"

class CSplineObject : public CObjectBase
{
  public:
    enum Kind : RHXi32
    {
        KindQuadratic = 0,
        KindBSpline = 1,
        KindCatmullRom = 2, // and any other value
    };
    // The smallest subdivision: the sample parameter divides by Subdivision - 1.
    static constexpr RHXi32 kMinSubdivision = 2;
    // Initialize refuses sizes whose curve array would hold more entries than this.
    static constexpr RHXi64 kMaxCurvePoints = 1 << 22;
    // MinArcLength after a build that generated points.
    static constexpr RHXf32 kArcLengthStart = 65536.0f;

    CSplineObject();
    CClassBase* GetClassRecord() const override;
    static CClass<CSplineObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    // "CurvePointCount", "Subdivision", "SplineType": ints of one element.
    static void InitPersistFields();

    // Resets the object for count control points sampled subdivision times per segment; kind 1
    // selects Catmull-Rom, any other the B-spline. False (reported, nothing changed) for a
    // negative count, a subdivision below 2 or arrays beyond kMaxCurvePoints.
    bool Initialize(RHXi32 count, RHXi32 subdivision, RHXi32 kind);
    // False (reported) for an index outside the control points.
    bool SetControlPoint(RHXi32 index, const CPoint3F& point);
    // False for an index outside the entries of the last build.
    bool GetCurvePoint(RHXi32 index, CPoint4F& point) const;
    // Samples the curve: start point, the generated points, the end point twice. False (reported,
    // nothing written) when the subdivision is below 2 or the entries would not fit the array.
    bool BuildSpline();

    RHXi32 GetCurvePointCount() const { return m_curvePointCount; }
    RHXf32 GetMinArcLength() const { return m_minArcLength; }
    void SetSplineType(RHXi32 type) { m_splineType = type; }
    void SetStartPoint(const CPoint3F& p) { m_startPoint = p; }
    void SetEndPoint(const CPoint3F& p) { m_endPoint = p; }

  private:
    void StorePoint(const CPoint3F& p, RHXi32& next, bool& first);

    RHXi32 m_splineType = KindQuadratic;
    RHXf32 m_minArcLength = 0.0f;
    bool m_built = false;
    std::vector<CPoint3F> m_controlPoints;
    CPoint3F m_startPoint{};
    CPoint3F m_endPoint{};
    std::vector<CPoint4F> m_curvePoints;
    RHXi32 m_subdivision = 0;
    RHXi32 m_curvePointCount = 0;
};
