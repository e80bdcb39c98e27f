// The chapter view: the chapter file, the accelerating slide to the centre and its end, drawing.
#include "UI/Controls/UIChapterView.h"

#include <cstdio>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/FileObject.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIChapterView> CUIChapterView::sClassRecord("CUIChapterView");

namespace
{
constexpr const char* kClass = "CUIChapterView";

void ScriptStart(CObjectBase* object, RHXi32, const char**)
{
    if (auto* view = dynamic_cast<CUIChapterView*>(object))
        view->Start();
}

void ScriptStop(CObjectBase* object, RHXi32, const char**)
{
    if (auto* view = dynamic_cast<CUIChapterView*>(object))
        view->Stop();
}

void ScriptSetChapterTextID(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* view = dynamic_cast<CUIChapterView*>(object))
        view->SetChapterTextID(Con::readInt(argv[2]));
}

// The code of the first character of a GBK text (0 for an empty one).
RHXu32 FirstCharacter(const std::string& text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<RHXu8>(text[0]);
    if (IsGbkLeadByte(lead) && text.size() > 1)
        return GbkPairToWide(lead, static_cast<RHXu8>(text[1]));
    return lead;
}
} // namespace

CUIChapterView::CUIChapterView()
{
    m_chapterFile = gStringTable->Intern("");
}

CUIChapterView::~CUIChapterView() = default;

CClassBase* CUIChapterView::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIChapterView::InitPersistFields()
{
    CUIImage::InitPersistFields();
    using C = CUIChapterView;
    CClassBase::AddField("ChapterFile", TypeString, OBJECT_FIELD_OFFSET(C, m_chapterFile));
    CClassBase::AddField("ptSt", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_ptSt));
    CClassBase::AddField("SpeedPixels", TypeS32, OBJECT_FIELD_OFFSET(C, m_speedPixels));
    CClassBase::AddField("SpeedUnitTime", TypeS32, OBJECT_FIELD_OFFSET(C, m_speedUnitTime));
    CClassBase::AddField("LineInteval", TypeS32, OBJECT_FIELD_OFFSET(C, m_lineInterval));
}

void CUIChapterView::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "Start", ScriptStart, "%ui.Start();", 2, 2);
    Con::addVoidMethod(kClass, "Stop", ScriptStop, "%ui.Stop();", 2, 2);
    Con::addVoidMethod(kClass, "SetChapterTextID", ScriptSetChapterTextID, "%ui.SetChapterTextID(%iID);", 3, 3);
}

CGraphicFont* CUIChapterView::Font() const
{
    CUIStyle* profile = GetProfile();
    return profile ? profile->GetFont() : nullptr;
}

void CUIChapterView::SetChapterTextID(RHXi32 id)
{
    char path[128];
    std::snprintf(path, sizeof path, kChapterPathFormat, id);
    m_chapterFile = gStringTable->Intern(path);
}

bool CUIChapterView::ReadLines()
{
    CFileObject file;
    if (!file.OpenForRead(m_chapterFile))
        return false;
    while (!file.IsEOF() && m_lines.size() < kMaxLines)
        m_lines.emplace_back(file.ReadLine());
    file.Close();
    return true;
}

void CUIChapterView::LayOutLines()
{
    const CGraphicFont* font = Font();
    RHXu32 longest = 0;
    for (RHXu32 i = 1; i < m_lines.size(); ++i)
        if (m_lines[i].size() > m_lines[longest].size())
            longest = i;
    m_blockWidth = 0;
    RHXi32 height = 0;
    if (!m_lines.empty() && font)
    {
        m_blockWidth = font->getTextWidth(m_lines[longest].c_str());
        height = RHXi32(font->getCharHeight(FirstCharacter(m_lines[longest])));
    }
    for (RHXu32 i = 0; i < kMaxLines; ++i)
        m_lineOffsets[i] = {0, RHXi32(i) * (m_lineInterval + height)};
}

void CUIChapterView::Start()
{
    if (!m_profileAcquired)
        AcquireProfileResources();
    m_running = true;
    const CGraphicFont* font = Font();
    m_lineInterval = font ? RHXi32(font->getCharHeight('C')) * 2 / 3 : 0;
    m_startTime = GetGameTimeMs();
    m_lastStepTime = m_startTime;
    m_shift = 0;
    m_origin = m_ptSt;
    if (!*m_chapterFile)
        return;
    m_lines.clear();
    if (!ReadLines())
    {
        Con::warn("CUIChapterView %s: cannot read the chapter text \"%s\"", GetName() ? GetName() : "",
                  m_chapterFile);
        Stop();
        return;
    }
    LayOutLines();
}

void CUIChapterView::Stop()
{
    m_running = false;
    m_lines.clear();
    Con::callFunction(1, kCompleteFunction);
}

void CUIChapterView::Step()
{
    const RHXu32 now = GetGameTimeMs();
    if (!m_running || now - m_lastStepTime <= kStepPeriod)
        return;
    // The step grows with the time since Start, so the slide accelerates. A unit time of 0 or
    // less counts as 1 ms.
    const RHXi64 unit = m_speedUnitTime > 0 ? m_speedUnitTime : 1;
    const RHXi64 step = RHXi64(now - m_startTime) / unit * m_speedPixels;
    const RHXi64 width = m_extent.x;
    auto left = [this] { return RHXi64(m_origin.x) + m_shift; };
    // One move per step: a step of 0 waits for the next frame instead of looping.
    if (left() + m_blockWidth > width)
        m_shift = static_cast<RHXi32>(m_shift - step);
    else
    {
        if (left() > 0 && width - m_blockWidth - left() < left())
            m_shift = static_cast<RHXi32>(m_shift - step);
        if (left() > 0 && left() < width - m_blockWidth - left())
        {
            m_running = false;
            m_shift = static_cast<RHXi32>(width / 2 - m_blockWidth / 2 - m_origin.x);
        }
    }
    m_lastStepTime = now;
}

void CUIChapterView::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_profileAcquired)
        AcquireProfileResources();
    // The slide moves with the clock: the view is drawn again every frame while it runs.
    if (m_running)
        InvalidateSelf();
    Step();
    CUIImage::OnRender(offset, updateRect);
    CUIStyle* profile = GetProfile();
    const CGraphicFont* font = Font();
    if (!profile || !font)
        return;
    GSurface::setModulateColor(ToColorF(profile->m_fontColor));
    for (RHXu32 i = 0; i < m_lines.size() && i < kMaxLines; ++i)
    {
        CPoint2I at{offset.x + m_origin.x + m_shift + m_lineOffsets[i].x, offset.y + m_origin.y + m_lineOffsets[i].y};
        GSurface::drawText(font, at, m_lines[i].c_str(), profile->m_fontColors);
    }
}

void CUIChapterView::OnMouseDown(const UIEvent&)
{
    DispatchGuard guard;
    Stop();
}

bool CUIChapterView::OnKeyDown(const UIEvent&)
{
    DispatchGuard guard;
    Stop();
    return true;
}
