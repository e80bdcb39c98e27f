// The skill bar: its fields and script methods, the timed update and drawing under the cursor.
#include "UI/Bars/UISkillProgressBar.h"

#include "Graphics/GrafX/GSurface.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Bars/UIPlayerSource.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUISkillProgressBar> CUISkillProgressBar::sClassRecord("CUISkillProgressBar");

namespace
{
void ScriptStart(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUISkillProgressBar*>(o)->StartSkillBar(Con::truncToInt(Con::readNumber(argv[2])));
}

void ScriptEnd(CObjectBase* o, RHXi32, const char**)
{
    static_cast<CUISkillProgressBar*>(o)->EndSkillBar();
}

void ScriptSetType(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUISkillProgressBar*>(o)->m_skillProgressType = Con::readInt(argv[2]);
}

void ScriptSetTimeType(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUISkillProgressBar*>(o)->m_skillTimeType = Con::readInt(argv[2]);
}

// The bar is drawn this far below the cursor while it follows it.
constexpr RHXi32 kCursorGap = 18;
} // namespace

CClassBase* CUISkillProgressBar::GetClassRecord() const
{
    return &sClassRecord;
}

void CUISkillProgressBar::InitPersistFields()
{
    CUIProgressBar::InitPersistFields();
    using C = CUISkillProgressBar;
    CClassBase::AddField("SkillProgressType", TypeS32, OBJECT_FIELD_OFFSET(C, m_skillProgressType));
    CClassBase::AddField("SkillTimeType", TypeS32, OBJECT_FIELD_OFFSET(C, m_skillTimeType));
    CClassBase::AddField("FollowCursor", TypeBool, OBJECT_FIELD_OFFSET(C, m_followCursor));
}

void CUISkillProgressBar::InitScriptMethods()
{
    RegisterProgressMethodsIn("CUISkillProgressBar");
    Con::addVoidMethod("CUISkillProgressBar", "StartSkillBar", ScriptStart, "%ui.StartSkillBar(%time);", 3, 3);
    Con::addVoidMethod("CUISkillProgressBar", "EndSkillBar", ScriptEnd, "%ui.EndSkillBar();", 2, 2);
    Con::addVoidMethod("CUISkillProgressBar", "SetType", ScriptSetType, "%ui.SetType(%type);", 3, 3);
    Con::addVoidMethod("CUISkillProgressBar", "SetTimeType", ScriptSetTimeType, "%ui.SetTimeType(%type);", 3, 3);
}

void CUISkillProgressBar::StartSkillBar(RHXi32 durationMs)
{
    m_durationMs = durationMs > 0 ? static_cast<RHXu32>(durationMs) : 0u;
    m_elapsedMs = 0;
    m_visible = true;
    m_running = 1;
    m_lastUpdateTick = IUIPlayerSource::Ticks();
    SetProgress(0.0f);
}

void CUISkillProgressBar::EndSkillBar()
{
    m_durationMs = 0;
    m_elapsedMs = 0;
    m_running = 0;
    RaiseCallback("CloseProgress");
}

void CUISkillProgressBar::Update()
{
    if (!m_visible)
        return;
    const RHXu32 now = IUIPlayerSource::Ticks();
    const RHXu32 passed = now - m_lastUpdateTick;
    if (passed < static_cast<RHXu32>(m_updateInterval))
        return;
    m_lastUpdateTick = now;
    if (m_skillTimeType != 1 || !m_running)
        return;
    m_elapsedMs += passed;
    if (m_elapsedMs < m_durationMs)
    {
        const RHXf32 part = static_cast<RHXf32>(m_elapsedMs) / static_cast<RHXf32>(m_durationMs);
        SetProgress(m_skillProgressType == 1 ? 1.0f - part : part);
        return;
    }
    // The run is over: the callback once, from the running state only.
    EndSkillBar();
}

void CUISkillProgressBar::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    if (m_skillTimeType != 1)
    {
        DrawBar(offset, updateRect);
        return;
    }
    Update();
    if (!m_running)
        return;
    CUICanvasHost* canvas = GetCanvas();
    if (!m_followCursor || !canvas)
    {
        DrawBar(offset, updateRect);
        return;
    }
    const CPoint2F cursor = canvas->GetCursorPosition();
    CPoint2I at{static_cast<RHXi32>(cursor.x) - m_extent.x / 2, static_cast<RHXi32>(cursor.y) + kCursorGap};
    CRectI clip;
    clip.point = at;
    clip.extent = m_extent;
    GSurface::setClipRect(clip);
    DrawBar(at, clip);
}
