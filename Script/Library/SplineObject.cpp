// CSplineObject: control points, the three curve kinds sampled with cumulative arc length, and the
// object's script methods.
#include "Script/Library/SplineObject.h"

#include <cmath>

#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"

// The fields are members of a polymorphic class; see OBJECT_FIELD_OFFSET.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CSplineObject> CSplineObject::sClassRecord("CSplineObject");

CSplineObject::CSplineObject() = default;

CClassBase* CSplineObject::GetClassRecord() const
{
    return &sClassRecord;
}

void CSplineObject::InitPersistFields()
{
    CObjectBase::InitPersistFields();
    CClassBase::AddField("CurvePointCount", TypeS32, OBJECT_FIELD_OFFSET(CSplineObject, m_curvePointCount));
    CClassBase::AddField("Subdivision", TypeS32, OBJECT_FIELD_OFFSET(CSplineObject, m_subdivision));
    CClassBase::AddField("SplineType", TypeS32, OBJECT_FIELD_OFFSET(CSplineObject, m_splineType));
}

bool CSplineObject::Initialize(RHXi32 count, RHXi32 subdivision, RHXi32 kind)
{
    if (count < 0 || subdivision < kMinSubdivision ||
        static_cast<RHXi64>(count) * subdivision > kMaxCurvePoints)
    {
        Con::errorTyped(0, "CSplineObject: cannot initialize %d control points with subdivision %d.", count,
                        subdivision);
        return false;
    }
    m_splineType = kind == 1 ? KindCatmullRom : KindBSpline;
    m_subdivision = subdivision;
    m_curvePointCount = 0;
    m_minArcLength = 0.0f;
    m_built = false;
    m_controlPoints.assign(static_cast<std::size_t>(count), CPoint3F{});
    m_curvePoints.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(subdivision), CPoint4F{});
    return true;
}

bool CSplineObject::SetControlPoint(RHXi32 index, const CPoint3F& point)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_controlPoints.size())
    {
        Con::errorTyped(0, "CSplineObject: control point %d is outside 0 to %d.", index,
                        static_cast<RHXi32>(m_controlPoints.size()) - 1);
        return false;
    }
    m_controlPoints[static_cast<std::size_t>(index)] = point;
    return true;
}

bool CSplineObject::GetCurvePoint(RHXi32 index, CPoint4F& point) const
{
    if (index < 0 || index >= m_curvePointCount || static_cast<std::size_t>(index) >= m_curvePoints.size())
        return false;
    point = m_curvePoints[static_cast<std::size_t>(index)];
    return true;
}

void CSplineObject::StorePoint(const CPoint3F& p, RHXi32& next, bool& first)
{
    CPoint4F& entry = m_curvePoints[static_cast<std::size_t>(next)];
    RHXf32 length = 0.0f;
    if (first)
    {
        m_minArcLength = kArcLengthStart;
        first = false;
    }
    else
    {
        const CPoint4F& previous = m_curvePoints[static_cast<std::size_t>(next - 1)];
        const RHXf32 dx = p.x - previous.x;
        const RHXf32 dy = p.y - previous.y;
        const RHXf32 dz = p.z - previous.z;
        length = std::sqrt(dx * dx + dy * dy + dz * dz) + previous.w;
        if (length < m_minArcLength)
            m_minArcLength = length;
    }
    entry.Set(p.x, p.y, p.z, length);
    ++next;
}

bool CSplineObject::BuildSpline()
{
    const RHXi32 count = static_cast<RHXi32>(m_controlPoints.size());
    const RHXi32 s = m_subdivision;
    // Pieces of three points at odd starts for the quadratic kind, windows of four otherwise.
    RHXi64 segments = 0;
    if (m_splineType == KindQuadratic)
        segments = count > 3 ? (count - 2) / 2 : 0;
    else
        segments = count >= 4 ? count - 3 : 0;
    const RHXi64 needed = 3 + segments * s;
    if (s < kMinSubdivision || needed > static_cast<RHXi64>(m_curvePoints.size()))
    {
        Con::errorTyped(0, "CSplineObject: cannot build %lld entries with subdivision %d into %d.",
                        static_cast<long long>(needed), s, static_cast<RHXi32>(m_curvePoints.size()));
        return false;
    }
    const CPoint3F* P = m_controlPoints.data();
    m_curvePoints[0].Set(m_startPoint.x, m_startPoint.y, m_startPoint.z, 0.0f);
    RHXi32 next = 1;
    bool first = true;
    const RHXf32 step = 1.0f / static_cast<RHXf32>(s - 1);
    if (m_splineType == KindQuadratic)
    {
        for (RHXi32 i = 1; i < count - 2; i += 2)
            for (RHXi32 j = 0; j < s; ++j)
            {
                const RHXf32 t = static_cast<RHXf32>(j) * step;
                const RHXf32 u = 1.0f - t;
                CPoint3F p;
                p.Set((2.0f * t * P[i + 1].x + u * P[i].x) * u + t * t * P[i + 2].x,
                      (2.0f * t * P[i + 1].y + u * P[i].y) * u + t * t * P[i + 2].y,
                      (2.0f * t * P[i + 1].z + u * P[i].z) * u + t * t * P[i + 2].z);
                StorePoint(p, next, first);
            }
    }
    else
    {
        const bool bspline = m_splineType == KindBSpline;
        for (RHXi32 k = 0; k + 3 < count; ++k)
            for (RHXi32 j = 0; j < s; ++j)
            {
                const RHXf32 t = static_cast<RHXf32>(j) * step;
                const RHXf32 t2 = t * t;
                const RHXf32 t3 = t2 * t;
                RHXf32 w[4];
                RHXf32 scale;
                if (bspline)
                {
                    w[0] = 3 * t2 - t3 - 3 * t + 1;
                    w[1] = 3 * t3 - 6 * t2 + 4;
                    w[2] = 3 * t2 - 3 * t3 + 3 * t + 1;
                    w[3] = t3;
                    scale = 0.16666667f;
                }
                else
                {
                    w[0] = 2 * t2 - t3 - t;
                    w[1] = 3 * t3 - 5 * t2 + 2;
                    w[2] = 4 * t2 - 3 * t3 + t;
                    w[3] = t3 - t2;
                    scale = 0.5f;
                }
                CPoint3F p;
                p.Set((w[0] * P[k].x + w[1] * P[k + 1].x + w[2] * P[k + 2].x + w[3] * P[k + 3].x) * scale,
                      (w[0] * P[k].y + w[1] * P[k + 1].y + w[2] * P[k + 2].y + w[3] * P[k + 3].y) * scale,
                      (w[0] * P[k].z + w[1] * P[k + 1].z + w[2] * P[k + 2].z + w[3] * P[k + 3].z) * scale);
                StorePoint(p, next, first);
            }
    }
    // The end entries carry the length reached so far.
    const RHXf32 total = next > 1 ? m_curvePoints[static_cast<std::size_t>(next - 1)].w : 0.0f;
    m_curvePoints[static_cast<std::size_t>(next)].Set(m_endPoint.x, m_endPoint.y, m_endPoint.z, total);
    m_curvePoints[static_cast<std::size_t>(next + 1)].Set(m_endPoint.x, m_endPoint.y, m_endPoint.z, total);
    m_curvePointCount = next + 2;
    return true;
}

namespace
{
CSplineObject* AsSpline(CObjectBase* object)
{
    return dynamic_cast<CSplineObject*>(object);
}

void InitializeMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CSplineObject* spline = AsSpline(object))
        spline->Initialize(Con::readInt(argv[2]), Con::readInt(argv[3]), Con::readInt(argv[4]));
}

void SetControlPointMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CSplineObject* spline = AsSpline(object);
    if (!spline)
        return;
    const RHXi32 index = Con::readInt(argv[2]);
    CPoint3F point;
    point.Set(static_cast<RHXf32>(Con::readNumber(argv[3])), static_cast<RHXf32>(Con::readNumber(argv[4])),
              static_cast<RHXf32>(Con::readNumber(argv[5])));
    if (spline->SetControlPoint(index, point))
        Con::printf("CONTROLPOINT: %i - (%f,%f,%f)", index, point.x, point.y, point.z);
}

const char* GetCurvePointMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CSplineObject* spline = AsSpline(object);
    CPoint4F point;
    if (!spline || !spline->GetCurvePoint(Con::readInt(argv[2]), point))
        return "";
    constexpr RHXu32 kTextSize = 256;
    char* text = Con::returnBuffer(kTextSize);
    FormatString(text, kTextSize, "%f %f %f", point.x, point.y, point.z);
    return text;
}

void BuildSplineMethod(CObjectBase* object, RHXi32, const char**)
{
    CSplineObject* spline = AsSpline(object);
    if (spline && spline->BuildSpline())
        Con::printf("CSplineObject generated");
}

CConsoleFunctionDecl gInitializeDecl("CSplineObject", "Initialize", InitializeMethod, "spline.init();", 5, 5);
CConsoleFunctionDecl gSetControlPointDecl("CSplineObject", "SetControlPoint", SetControlPointMethod,
                                          "spline.SetControlPoint(RHXi32 index, RHXf32 x, RHXf32 y, RHXf32 z);", 6, 6);
CConsoleFunctionDecl gGetCurvePointDecl("CSplineObject", "GetCurvePoint", GetCurvePointMethod,
                                        "spline.GetCurvePoint(RHXi32 index);", 3, 3);
CConsoleFunctionDecl gBuildSplineDecl("CSplineObject", "BuildSpline", BuildSplineMethod, "spline.BuildSpline();", 2,
                                      2);
} // namespace

void LinkSplineObject() {}
