// The filter curve control: its point list, the spline, the script methods, mouse editing and drawing.
#include "UI/Controls/UIFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIFilter> CUIFilter::sClassRecord("CUIFilter");

namespace
{
CUIFilter* Self(CObjectBase* o)
{
    return static_cast<CUIFilter*>(o);
}

RHXf32 ReadValue(const char* text)
{
    const RHXf64 v = std::strtod(text ? text : "", nullptr);
    return std::isfinite(v) ? static_cast<RHXf32>(v) : 0.0f;
}

const char* ScriptGetValue(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->ValueText();
}

void ScriptSetValue(CObjectBase* o, RHXi32 argc, const char** argv)
{
    std::vector<RHXf32> values;
    if (argc == 3)
    {
        // One argument: a list of numbers separated by blanks.
        const char* p = argv[2] ? argv[2] : "";
        while (*p)
        {
            while (*p == ' ' || *p == '\t' || *p == '\n')
                ++p;
            if (!*p)
                break;
            const char* end = p;
            while (*end && *end != ' ' && *end != '\t' && *end != '\n')
                ++end;
            values.push_back(ReadValue(std::string(p, end).c_str()));
            p = end;
        }
    }
    else
        for (RHXi32 i = 2; i < argc; ++i)
            values.push_back(ReadValue(argv[i]));
    Self(o)->SetValues(values.data(), static_cast<RHXu32>(values.size()));
}

void ScriptIdentity(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->Identity();
}
} // namespace

CUIFilter::CUIFilter()
{
    m_filter.Resize(kDefaultPoints);
    Identity();
}

CUIFilter::~CUIFilter()
{
    m_filter.Resize(0);
}

CClassBase* CUIFilter::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIFilter::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("controlPoints", TypeS32, OBJECT_FIELD_OFFSET(CUIFilter, m_controlPoints));
    CClassBase::AddField("filter", TypeF32Vector, OBJECT_FIELD_OFFSET(CUIFilter, m_filter));
}

void CUIFilter::InitScriptMethods()
{
    Con::addStringMethod("CUIFilter", "getValue", ScriptGetValue, "guiFilterCtrl.getValue()", 2, 2);
    Con::addVoidMethod("CUIFilter", "setValue", ScriptSetValue, "guiFilterCtrl.setValue(f1, f2, ...)", 3, 20);
    Con::addVoidMethod("CUIFilter", "identity", ScriptIdentity, "guiFilterCtrl.identity()", 2, 2);
}

void CUIFilter::Identity()
{
    const RHXu32 n = m_filter.Count();
    for (RHXu32 i = 0; i < n; ++i)
        m_filter[i] = n > 1 ? static_cast<RHXf32>(i) / static_cast<RHXf32>(n - 1) : 0.0f;
}

void CUIFilter::SetValues(const RHXf32* values, RHXu32 count)
{
    m_filter.Resize(count);
    for (RHXu32 i = 0; i < count; ++i)
        m_filter[i] = std::isfinite(values[i]) ? values[i] : 0.0f;
    m_controlPoints = static_cast<RHXi32>(count);
    m_dragPoint = 0;
    InvalidateSelf();
}

const char* CUIFilter::ValueText()
{
    m_valueText.clear();
    char one[64];
    for (RHXu32 i = 0; i < m_filter.Count(); ++i)
    {
        std::snprintf(one, sizeof one, "%1.5f ", static_cast<RHXf64>(m_filter[i]));
        m_valueText += one;
    }
    return m_valueText.c_str();
}

bool CUIFilter::KeepPointCount()
{
    const RHXu32 wanted = static_cast<RHXu32>(std::max(m_controlPoints, 0));
    if (wanted == m_filter.Count())
        return false;
    m_filter.Resize(wanted);
    Identity();
    m_dragPoint = 0;
    return true;
}

bool CUIFilter::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    KeepPointCount();
    return true;
}

void CUIFilter::BeforeFrame()
{
    CUIControlBase::BeforeFrame();
    if (KeepPointCount())
        InvalidateSelf();
}

RHXf32 CUIFilter::CurveValue(RHXf32 x) const
{
    const RHXu32 n = m_filter.Count();
    if (n < 2)
        return 0.0f;
    if (!(x > 0.0f))
        x = 0.0f;
    const RHXf32 s = static_cast<RHXf32>(n - 1) * x;
    // x at or past 1 evaluates the last segment's end.
    RHXu32 k = std::min(static_cast<RHXu32>(std::floor(s)), n - 2);
    const RHXf32 t = s - static_cast<RHXf32>(k);
    const RHXf32 p1 = m_filter[k], p2 = m_filter[k + 1];
    const RHXf32 p0 = k == 0 ? 2.0f * p1 - p2 : m_filter[k - 1];
    const RHXf32 p3 = k + 2 == n ? 2.0f * p2 - p1 : m_filter[k + 2];
    const RHXf32 v = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                             (3.0f * p1 - 3.0f * p2 + p3 - p0) * t * t * t);
    return std::clamp(v, 0.0f, 1.0f);
}

RHXf32 CUIFilter::ValueAt(RHXi32 localY) const
{
    const RHXi32 h = m_extent.y;
    if (h <= 0)
        return 0.0f;
    return 1.0f - static_cast<RHXf32>(std::min(std::max(localY, 0), h)) / static_cast<RHXf32>(h);
}

void CUIFilter::OnMouseDown(const UIEvent& event)
{
    // Fewer than two points have no spacing to pick a point by.
    const RHXu32 n = m_filter.Count();
    if (n < 2)
        return;
    DispatchGuard guard;
    CaptureMouse();
    FocusSelf();
    const CPoint2I p = GlobalToLocal(event.point);
    const RHXf32 spacing = static_cast<RHXf32>(m_extent.x - 4) / static_cast<RHXf32>(n - 1);
    RHXf32 nearest = spacing > 0.0f ? (spacing / 2.0f + static_cast<RHXf32>(p.x)) / spacing : 0.0f;
    nearest = std::clamp(nearest, 0.0f, static_cast<RHXf32>(n - 1));
    m_dragPoint = static_cast<RHXi32>(nearest);
    m_filter[static_cast<RHXu32>(m_dragPoint)] = ValueAt(p.y);
    InvalidateSelf();
}

void CUIFilter::OnMouseDragged(const UIEvent& event)
{
    if (m_filter.Count() < 2)
        return;
    DispatchGuard guard;
    CaptureMouse();
    FocusSelf();
    const CPoint2I p = GlobalToLocal(event.point);
    const RHXu32 point = std::min(static_cast<RHXu32>(std::max(m_dragPoint, 0)), m_filter.Count() - 1);
    m_filter[point] = ValueAt(p.y);
    InvalidateSelf();
}

void CUIFilter::OnMouseUp(const UIEvent&)
{
    DispatchGuard guard;
    ReleaseMouse();
    if (m_command && *m_command)
        RunScript(m_command);
}

void CUIFilter::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_profileAcquired && GetProfile())
        AcquireProfileResources();
    const RHXi32 x = offset.x, y = offset.y, w = m_extent.x, h = m_extent.y;
    CRectI rect;
    rect.Set(x, y, w, h);
    GSurface::drawRectFill(rect, CColorI{255, 255, 255, 255});
    GSurface::drawRect(rect, CColorI{0, 0, 0, 255});

    GLFunctionTable& gl = GLActiveTable;
    gl.glColor4f(0.9f, 0.9f, 0.9f, 1.0f);
    gl.glBegin(GL_LINES);
    gl.glVertex2i(x + 2, y + h - 2);
    gl.glVertex2i(x + w - 2, y + 2);
    gl.glEnd();

    if (w > 4)
    {
        gl.glColor4f(0.4f, 0.4f, 0.4f, 1.0f);
        gl.glBegin(GL_LINE_STRIP);
        for (RHXi32 i = 0; i <= w - 5; ++i)
        {
            const RHXf32 v = CurveValue(static_cast<RHXf32>(i) / static_cast<RHXf32>(w - 4));
            gl.glVertex2i(x + 2 + i, y + 2 + static_cast<RHXi32>((1.0f - v) * static_cast<RHXf32>(h - 4)));
        }
        gl.glEnd();
    }

    // The points need a spacing: one point alone is not drawn.
    const RHXu32 n = m_filter.Count();
    if (n >= 2)
        for (RHXu32 i = 0; i < n; ++i)
        {
            const RHXi32 px = x + static_cast<RHXi32>(static_cast<RHXf32>(w - 4) / static_cast<RHXf32>(n - 1) *
                                                      static_cast<RHXf32>(i));
            const RHXi32 py = y + static_cast<RHXi32>(static_cast<RHXf32>(h - 4) -
                                                      m_filter[i] * static_cast<RHXf32>(h - 4));
            CRectI point;
            point.Set(px, py, 5, 5);
            GSurface::drawRectFill(point, CColorI{255, 0, 0, 255});
        }
    RenderChildren(offset, updateRect);
}
