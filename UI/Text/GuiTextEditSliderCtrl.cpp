// The numeric edit: parse, clamp and format of the value, the spinner's press, repeat and drag
// rates, and the spinner drawn at the right edge.
#include "UI/Text/GuiTextEditSliderCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/EventQueue.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIStyle.h"

CUIClass<GuiTextEditSliderCtrl> GuiTextEditSliderCtrl::sClassRecord("GuiTextEditSliderCtrl");

namespace
{
constexpr const char* kDefaultFormat = "%3.2f";
// How far above or below the control a drag reaches full speed (pixels).
constexpr RHXi32 kDragReach = 100;
} // namespace

GuiTextEditSliderCtrl::GuiTextEditSliderCtrl()
{
    m_format = gStringTable->Intern(kDefaultFormat);
}

CClassBase* GuiTextEditSliderCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiTextEditSliderCtrl::InitPersistFields()
{
    CUITextEdit::InitPersistFields();
    using C = GuiTextEditSliderCtrl;
    CClassBase::AddField("format", TypeString, OBJECT_FIELD_OFFSET(C, m_format));
    CClassBase::AddField("range", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_range));
    CClassBase::AddField("increment", TypeF32, OBJECT_FIELD_OFFSET(C, m_increment));
}

// ---- Value and text ----

bool GuiTextEditSliderCtrl::IsFloatFormat(const char* format)
{
    if (!format)
        return false;
    int conversions = 0;
    for (const char* p = format; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue; // a literal percent sign
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.')
        {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (!*p || !std::strchr("eEfFgG", *p))
            return false; // "%s", "%n", "*" widths, length modifiers and the rest
        ++conversions;
    }
    return conversions == 1;
}

std::string GuiTextEditSliderCtrl::FormatValue(const char* format, RHXf32 value)
{
    char text[kValueTextSize];
    const char* used = IsFloatFormat(format) ? format : kDefaultFormat;
    // The format was checked to hold one float conversion and nothing else that reads arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, used, static_cast<double>(value));
#pragma GCC diagnostic pop
    return text;
}

void GuiTextEditSliderCtrl::Clamp()
{
    const RHXf32 low = static_cast<RHXf32>(m_range.x), high = static_cast<RHXf32>(m_range.y);
    if (std::isnan(m_value) || m_value < low)
        m_value = low;
    if (m_value > high)
        m_value = high;
}

void GuiTextEditSliderCtrl::UpdateText()
{
    const std::string text = FormatValue(m_format, m_value);
    RunScript(m_altCommand);
    CUITextEdit::ApplyText(text.c_str());
}

void GuiTextEditSliderCtrl::ApplyText(const char* text)
{
    m_value = text ? static_cast<RHXf32>(std::atof(text)) : m_value;
    Clamp();
    UpdateText();
}

// ---- Mouse ----

void GuiTextEditSliderCtrl::OnMouseDown(const UIEvent& event)
{
    m_value = static_cast<RHXf32>(std::atof(GetText()));
    m_pressTime = GetEventClock();
    const CPoint2I at = LocalToGlobal({0, 0});
    if (event.point.x <= at.x + m_extent.x - kSpinnerWidth)
    {
        CUITextEdit::OnMouseDown(event);
        return;
    }
    if (!GetParentControl())
        return;
    if (event.point.y > at.y + m_extent.y / 2)
    {
        m_value -= m_increment;
        m_spinState = SpinDown;
        m_rate = -kRateStep;
    }
    else
    {
        m_value += m_increment;
        m_spinState = SpinUp;
        m_rate = kRateStep;
    }
    Clamp();
    UpdateText();
    CaptureMouse();
}

void GuiTextEditSliderCtrl::OnMouseDragged(const UIEvent& event)
{
    if (m_spinState == SpinUp || m_spinState == SpinDown || !GetParentControl())
        return;
    m_spinState = SpinDragging;
    const CPoint2I at = LocalToGlobal({0, 0});
    const RHXi32 y = at.y, h = m_extent.y, py = event.point.y;
    if (py < y)
    {
        const RHXi32 c = std::min(y, kDragReach);
        m_rate = y < 1 ? 1.0f : 1.0f - static_cast<RHXf32>(py - (y - c)) / static_cast<RHXf32>(c);
    }
    else if (py <= y + h)
    {
        m_spinState = SpinIdle;
        CUITextEdit::OnMouseDragged(event);
    }
    else
    {
        const auto* canvas = dynamic_cast<const CUIControlBase*>(GetCanvas());
        const RHXi32 c = (canvas ? canvas->GetExtent().y : 0) - h - y;
        m_rate = c > 0 ? -static_cast<RHXf32>(py - h - y) / static_cast<RHXf32>(std::min(c, kDragReach)) : -1.0f;
    }
    m_rate = std::clamp(m_rate, -1.0f, 1.0f);
}

void GuiTextEditSliderCtrl::OnMouseUp(const UIEvent& event)
{
    m_rate = 0.0f;
    ReleaseMouse();
    CUITextEdit::OnMouseUp(event);
    if (!IsCursorOver())
        RunScript(m_command);
    m_spinState = SpinIdle;
}

// ---- Frames ----

void GuiTextEditSliderCtrl::SpinStep()
{
    if (m_spinState == SpinIdle)
        return;
    const RHXu32 elapsed = GetEventClock() - m_pressTime;
    if (elapsed <= kRepeatDelayMs && m_spinState != SpinDragging)
        return;
    if (m_spinState == SpinUp || m_spinState == SpinDown)
    {
        const RHXu32 quotient = elapsed / kRepeatDelayMs;
        if (quotient > 0)
        {
            const RHXf32 rate = std::min(1.0f, static_cast<RHXf32>(quotient) * kRateStep);
            m_rate = m_spinState == SpinUp ? rate : -rate;
        }
    }
    m_accumulator += m_rate;
    if (m_accumulator >= 1.0f || m_accumulator <= -1.0f)
    {
        const RHXf32 direction = m_rate >= 0.0f ? 1.0f : -1.0f;
        m_value += m_increment * direction;
        m_accumulator -= direction;
        Clamp();
        UpdateText();
    }
}

void GuiTextEditSliderCtrl::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    SpinStep();
    CUITextEdit::OnRender(offset, updateRect);
    DrawSpinner(offset);
}

void GuiTextEditSliderCtrl::DrawSpinner(const CPoint2I& o)
{
    const CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    const RHXi32 w = m_extent.x, h = m_extent.y;
    const RHXi32 s = o.x + w - kSpinnerWidth;
    const RHXi32 m = o.y + h / 2;
    GSurface::drawRectFillCorners({s + 1, o.y + 1}, {s + 13, o.y + h - 1}, profile->m_fillColor);
    GSurface::drawLineXY(s, o.y, s, o.y + h, profile->m_fontColor);
    GSurface::drawLineXY(s, m, s + kSpinnerWidth, m, profile->m_fontColor);
    // A held arrow is drawn one pixel larger.
    const bool up = m_spinState == SpinUp, down = m_spinState == SpinDown;
    GLFunctionTable& gl = GLActiveTable;
    gl.glColor4ub(0, 0, 0, 255);
    gl.glBegin(GL_TRIANGLES);
    gl.glVertex2i(s + 7, up ? o.y + 1 : o.y + 2);
    gl.glVertex2i(s + 11, up ? m - 2 : m - 1);
    gl.glVertex2i(s + 3, up ? m - 2 : m - 1);
    gl.glVertex2i(s + 7, down ? o.y + h - 1 : o.y + h - 2);
    gl.glVertex2i(s + 11, down ? m + 3 : m + 2);
    gl.glVertex2i(s + 3, down ? m + 3 : m + 2);
    gl.glEnd();
}
