// The static text control: its fields, the display buffer, auto-sizing, following a variable,
// the mouse callbacks and the drawing.
#include "UI/Controls/UIText.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIText> CUIText::sClassRecord("CUIText");

namespace
{
// "OnMouseOver" gets the mouse point moved by this much (right, and up), where the tip goes.
constexpr RHXi32 kOverTipShiftX = 30;
constexpr RHXi32 kOverTipShiftY = -30;
// Auto-sized heights are the font's height plus this margin.
constexpr RHXi32 kAutoHeightMargin = 4;

void ScriptSetText(CObjectBase* object, RHXi32, const char** argv)
{
    static_cast<CUIText*>(object)->ApplyText(argv[2]);
}

const char* ScriptGetText(CObjectBase* object, RHXi32, const char**)
{
    return static_cast<CUIText*>(object)->GetText();
}

CConsoleFunctionDecl gSetTextDecl("CUIText", "setText", ScriptSetText, "obj.setText( newText )", 3, 3);
CConsoleFunctionDecl gGetTextDecl("CUIText", "getText", ScriptGetText, "object.getText()", 2, 2);
} // namespace

RHXu32 GbkCutLength(const char* text, RHXu32 length, RHXu32 limit)
{
    if (length <= limit)
        return length;
    RHXu32 p = 0;
    while (p < limit)
    {
        const RHXu32 step = IsGbkLeadByte(static_cast<RHXu8>(text[p])) && p + 1 < length ? 2 : 1;
        if (p + step > limit)
            break;
        p += step;
    }
    return p;
}

CUIText::CUIText()
{
    m_textField = gStringTable->Intern("");
    m_display[0] = '\0';
}

CUIText::~CUIText()
{
    m_font.Release();
}

CClassBase* CUIText::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIText::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIText;
    CClassBase::AddField("text", TypeCaseString, OBJECT_FIELD_OFFSET(C, m_textField));
    CClassBase::AddField("maxLength", TypeS32, OBJECT_FIELD_OFFSET(C, m_maxLength));
    CClassBase::AddField("bShadowFont", TypeBool, OBJECT_FIELD_OFFSET(C, m_bShadowFont));
    CClassBase::AddField("ShadowColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_textShadowColor));
}

bool CUIText::OnAdd()
{
    if (!CUIControlBase::OnAdd())
        return false;
    const char* text = m_textField ? m_textField : "";
    const RHXu32 n = GbkCutLength(text, static_cast<RHXu32>(std::strlen(text)), kDisplaySize - 1);
    std::memcpy(m_display, text, n);
    m_display[n] = '\0';
    return true;
}

void CUIText::OnFieldModified(const char* fieldName)
{
    CUIControlBase::OnFieldModified(fieldName);
    // Every script assignment comes here, those of the declaration too: only a new "text" of a
    // registered control is shown. Re-applying it after any other field would write the declared
    // text into the bound variable (losing the value it holds) and undo a setText.
    if (IsAdded() && fieldName == gStringTable->Intern("text"))
        ApplyText(m_textField);
}

const char* CUIText::GetScriptValue()
{
    return m_display;
}

void CUIText::SetScriptValue(const char* value)
{
    ApplyText(value);
}

CGraphicFont* CUIText::GetTextFont() const
{
    return m_font.Get<CGraphicFont>();
}

void CUIText::TakeProfileFont()
{
    CUIStyle* profile = GetProfile();
    CResourceRef font = profile ? profile->GetFontResource() : CResourceRef();
    m_font.Release();
    m_font = font;
}

void CUIText::AutoSize()
{
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = GetTextFont();
    if (!profile || !font)
        return;
    const RHXi32 fontHeight = static_cast<RHXi32>(font->getHeight()) + kAutoHeightMargin;
    if (profile->m_autoSizeWidth)
        SetBounds(m_position, {font->getTextWidth(m_display), profile->m_autoSizeHeight ? fontHeight : m_extent.y});
    else if (profile->m_autoSizeHeight)
        SetBounds(m_position, {m_extent.x, fontHeight});
}

void CUIText::ApplyText(const char* text)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (text && text != m_display)
    {
        const RHXu32 n = GbkCutLength(text, static_cast<RHXu32>(std::strlen(text)), kDisplaySize - 1);
        std::memmove(m_display, text, n);
        m_display[n] = '\0';
    }
    profile->AcquireResources();
    TakeProfileFont();
    AutoSize();
    SetVariableValue(m_display);
    InvalidateSelf();
    // A script callback above may have deleted the profile; a dead one has nothing to give back.
    if (CUIStyle::IsLive(profile))
        profile->ReleaseResources();
}

void CUIText::BeforeFrame()
{
    const char* value = GetVariableValue();
    if (value && *value && strcasecmp(value, m_display) != 0)
        ApplyText(value);
}

void CUIText::OnHide()
{
    RaiseCallback("OnMouseLeave");
    CUIControlBase::OnHide();
}

void CUIText::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!IsProfileAcquired() && profile)
    {
        AcquireProfileResources();
        TakeProfileFont();
        const char* value = GetVariableValue();
        if (value && *value)
        {
            const RHXu32 length = static_cast<RHXu32>(std::strlen(value));
            const RHXu32 limit = m_maxLength > 0 ? static_cast<RHXu32>(m_maxLength) : 0;
            const std::string cut(value, GbkCutLength(value, length, limit));
            SetScriptValue(cut.c_str());
        }
        AutoSize();
    }
    profile = GetProfile();
    GSurface::clearModulateColor();
    CRectI r;
    r.point = offset;
    r.extent = m_extent;
    if (profile)
    {
        if (profile->m_opaque)
            GSurface::drawRectFill(r, profile->m_fillColor);
        const CColorI& c = profile->m_fontColor;
        GSurface::setModulateColor(CColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
        if (profile->m_border != 0)
            DrawProfileFrame(offset);
        if (m_bShadowFont)
            RenderJustifiedTextClipped(offset.x, offset.y, m_extent.x, m_extent.y, m_display, m_textShadowColor);
        else
            RenderJustifiedText(offset.x, offset.y, m_extent.x, m_extent.y, m_display);
    }
    RenderChildren(offset, updateRect);
    GSurface::clearModulateColor();
}

namespace
{
// The parent control's handler, when the parent is a control.
template <class F> void ToParent(CUIControlBase* self, F&& call)
{
    if (CUIControlBase* parent = self->GetParentControl())
        call(parent);
}
} // namespace

void CUIText::OnMouseUp(const UIEvent& event)
{
    ToParent(this, [&](CUIControlBase* p) { p->OnMouseUp(event); });
}

void CUIText::OnMouseDown(const UIEvent& event)
{
    ToParent(this, [&](CUIControlBase* p) { p->OnMouseDown(event); });
}

void CUIText::OnMouseDragged(const UIEvent& event)
{
    ToParent(this, [&](CUIControlBase* p) { p->OnMouseDragged(event); });
}

void CUIText::OnMouseEnter(const UIEvent& event)
{
    if (IsAdded())
    {
        DispatchGuard guard;
        char x[16], y[16];
        std::snprintf(x, sizeof x, "%d", event.point.x + kOverTipShiftX);
        std::snprintf(y, sizeof y, "%d", event.point.y + kOverTipShiftY);
        Con::callMethod(this, 4, "OnMouseOver", x, y);
    }
    ToParent(this, [&](CUIControlBase* p) { p->OnMouseEnter(event); });
}

void CUIText::OnMouseLeave(const UIEvent& event)
{
    RaiseCallback("OnMouseLeave");
    ToParent(this, [&](CUIControlBase* p) { p->OnMouseLeave(event); });
}
