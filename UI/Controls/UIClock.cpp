// The clock: its fields, its script methods and its drawing.
#include "UI/Controls/UIClock.h"

#include <cmath>
#include <cstdio>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIClock> CUIClock::sClassRecord("CUIClock");

namespace
{
void ScriptSetTime(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUIClock*>(o)->SetTime(static_cast<RHXf32>(Con::readNumber(argv[2])));
}

RHXf32 ScriptGetTime(CObjectBase* o, RHXi32, const char**)
{
    return static_cast<CUIClock*>(o)->GetTime();
}

} // namespace

CClassBase* CUIClock::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIClock::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIClock;
    CClassBase::AddField("showFill", TypeBool, OBJECT_FIELD_OFFSET(C, m_showFill));
    CClassBase::AddField("showFrame", TypeBool, OBJECT_FIELD_OFFSET(C, m_showFrame));
    CClassBase::AddField("fillColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_fillColor));
    CClassBase::AddField("frameColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_frameColor));
    CClassBase::AddField("textColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_textColor));
}

void CUIClock::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIClock");
    Con::addVoidMethod("CUIClock", "setTime", ScriptSetTime, "(time in sec)Sets the current base time for the clock", 3,
                       3);
    Con::addFloatMethod("CUIClock", "GetTime", ScriptGetTime, "()Returns current time in secs.", 2, 2);
}

void CUIClock::SetTime(RHXf32 seconds)
{
    // The offset is 32 bits of milliseconds: times beyond its range are clamped, and the sum with
    // the game clock wraps as the clock itself does.
    const RHXi64 target = Con::truncToInt(static_cast<RHXf64>(seconds) * 1000.0);
    m_timeOffset = static_cast<RHXi32>(static_cast<RHXu32>(target) - GetGameTimeMs());
}

RHXf32 CUIClock::GetTime() const
{
    const RHXi32 shown = static_cast<RHXi32>(GetGameTimeMs() + static_cast<RHXu32>(m_timeOffset));
    return static_cast<RHXf32>(shown) * 0.001f;
}

void CUIClock::FormatTime(char* out, RHXu32 size) const
{
    const RHXu32 shown = GetGameTimeMs() + static_cast<RHXu32>(m_timeOffset);
    const RHXu32 t = static_cast<RHXu32>(std::lround(static_cast<RHXf64>(shown) * 0.001));
    std::snprintf(out, size, "%02u:%02u", (t % 3600) / 60, t % 60);
}

void CUIClock::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    if (m_showFill)
        GSurface::drawRectFill(updateRect, m_fillColor.toColorI());
    char text[16];
    FormatTime(text, sizeof text);
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    if (font)
    {
        CPoint2I at{offset.x + (m_extent.x - font->getTextWidth(text)) / 2,
                    offset.y + (m_extent.y - static_cast<RHXi32>(font->getHeight())) / 2};
        GSurface::setModulateColor(m_textColor);
        GSurface::drawText(font, at, text);
        GSurface::clearModulateColor();
    }
    if (m_showFrame)
        GSurface::drawRect(updateRect, m_frameColor.toColorI());
}
