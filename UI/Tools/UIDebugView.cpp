// The script debugger's overlay: its script methods and drawing the lines.
#include "UI/Tools/UIDebugView.h"

#include <cstdio>
#include <cstdlib>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUIDebugView> CUIDebugView::sClassRecord("CUIDebugView");

namespace
{
CUIDebugView* Self(CObjectBase* o)
{
    return static_cast<CUIDebugView*>(o);
}

bool ReadThree(const char* text, RHXf32 out[3])
{
    return text && std::sscanf(text, "%f %f %f", &out[0], &out[1], &out[2]) == 3;
}

void ScriptSetText(CObjectBase* o, RHXi32 argc, const char** argv)
{
    CUIDebugView* view = Self(o);
    CColorF colour{1, 1, 1, 1};
    if (const CUIStyle* profile = view->GetProfile())
        colour = ToColorF(profile->m_fontColor);
    RHXf32 c[3];
    if (argc == 5 && ReadThree(argv[4], c))
        colour = CColorF{c[0], c[1], c[2], 1.0f};
    view->SetLine(static_cast<RHXi32>(std::strtol(argv[2], nullptr, 10)), argv[3], colour);
}

void ScriptClearText(CObjectBase* o, RHXi32 argc, const char** argv)
{
    Self(o)->ClearText(argc == 3 ? static_cast<RHXi32>(std::strtol(argv[2], nullptr, 10)) : -1);
}

void ScriptClearLines(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->Segments().Resize(0);
}

void ScriptAddLine(CObjectBase* o, RHXi32, const char** argv)
{
    CUIDebugView::Segment s{};
    RHXf32 c[3];
    if (!ReadThree(argv[2], s.start) || !ReadThree(argv[3], s.end) || !ReadThree(argv[4], c))
        return;
    // The colour is kept as bytes would hold it.
    const CColorI bytes = CColorF{c[0], c[1], c[2], 1.0f}.toColorI();
    const CColorF back = ToColorF(bytes);
    s.colour[0] = back.r;
    s.colour[1] = back.g;
    s.colour[2] = back.b;
    s.colour[3] = 1.0f;
    Self(o)->Segments().PushBack(s);
}
} // namespace

CUIDebugView::CUIDebugView() = default;

CUIDebugView::~CUIDebugView()
{
    m_segments.Resize(0);
}

CClassBase* CUIDebugView::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIDebugView::InitPersistFields()
{
    CUIText::InitPersistFields();
}

void CUIDebugView::InitScriptMethods()
{
    const char* c = "CUIDebugView";
    Con::addVoidMethod(c, "setText", ScriptSetText, "debugView.SetText(line, text [, colorF])", 4, 5);
    Con::addVoidMethod(c, "clearText", ScriptClearText, "debugView.ClearText(<line>)", 2, 3);
    Con::addVoidMethod(c, "clearLines", ScriptClearLines, "debugView.clearLines()", 2, 2);
    Con::addVoidMethod(c, "addLine", ScriptAddLine, "debugView.addLine(startPt, endPt, color)", 5, 5);
}

void CUIDebugView::SetLine(RHXi32 line, const char* text, const CColorF& colour)
{
    if (line < 0 || line >= kLineCount || !text)
        return;
    std::snprintf(m_textLines[line], kLineSize, "%s", text);
    m_lineColours[line] = colour;
    InvalidateSelf();
}

void CUIDebugView::ClearText(RHXi32 line)
{
    if (line >= kLineCount)
        return;
    if (line >= 0)
        m_textLines[line][0] = '\0';
    else
        for (auto& text : m_textLines)
            text[0] = '\0';
    InvalidateSelf();
}

void CUIDebugView::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    const CUIStyle* profile = GetProfile();
    const CGraphicFont* font = profile && profile->GetFontResource() ? profile->GetFontResource().Get<CGraphicFont>()
                                                                      : nullptr;
    if (font)
    {
        CPoint2I at = offset;
        for (RHXi32 i = 0; i < kLineCount; ++i)
        {
            GSurfaceState.modulateColor = m_lineColours[i].toColorI();
            if (m_textLines[i][0])
            {
                CPoint2I p = at;
                GSurface::drawText(font, p, m_textLines[i], profile->m_fontColors);
            }
            at.y += static_cast<RHXi32>(font->getHeight());
        }
    }
    RenderChildren(offset, updateRect);
}
