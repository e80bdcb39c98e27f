// Spline patches: a control-point list and a curve patch evaluated at a parameter t, with the
// quadratic patch c + b.t + a.t^2 through three points.
#pragma once

#include "Common/DynamicArray.h"
#include "Math/Point.h"

// A growable list of control points.
class CSplineControlPoint
{
  public:
    virtual ~CSplineControlPoint() = default;

    void Append(const CPoint3F& point) { m_points.PushBack(point); }
    // Replaces the list with count points from the array.
    void Assign(const CPoint3F* points, RHXu32 count);
    void CopyFrom(const CSplineControlPoint& other) { Assign(other.Data(), other.Count()); }
    RHXu32 Count() const { return m_points.Count(); }
    // The point at index; index must be below Count().
    const CPoint3F& At(RHXu32 index) const { return m_points[index]; }
    CPoint3F& At(RHXu32 index) { return m_points[index]; }
    const CPoint3F* Data() const { return m_points.Count() ? &m_points[0] : nullptr; }

  private:
    CDynamicArray<CPoint3F> m_points;
};

class CSplinePatch
{
  public:
    virtual ~CSplinePatch() = default;
    // Sets control point index (ignored outside the patch's points).
    virtual void SetControlPoint(const CPoint3F& point, RHXi32 index);
    // Takes the first points of the list (as many as the patch has and the list holds).
    virtual void SetControlPoints(const CSplineControlPoint& points);
    // The curve of the given points at t.
    virtual CPoint3F Evaluate(const CPoint3F* points, RHXf32 t) const = 0;
    // The curve of the patch's own points at t.
    virtual void Calc(RHXf32 t, CPoint3F& out) const = 0;

    RHXi32 GetControlPointCount() const { return m_controlPointCount; }
    const CSplineControlPoint& GetControlPoints() const { return m_controlPoints; }

  protected:
    explicit CSplinePatch(RHXi32 count) : m_controlPointCount(count) {}
    // Called after the control points changed.
    virtual void Update() {}

    RHXi32 m_controlPointCount;
    CSplineControlPoint m_controlPoints;
};

// From P0, P1, P2: a = P2 - P1, b = P1 - P0, c = P0, evaluated as c + b.t + a.t^2.
class CQuadraticSplinePatch : public CSplinePatch
{
  public:
    static constexpr RHXi32 kPoints = 3;
    CQuadraticSplinePatch();
    CPoint3F Evaluate(const CPoint3F* points, RHXf32 t) const override;
    void Calc(RHXf32 t, CPoint3F& out) const override;

  private:
    void Update() override;
    CPoint3F m_a{}, m_b{}, m_c{};
};
