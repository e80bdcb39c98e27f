// The evaluated text control: the expression, its per-frame value, auto-size and drawing.
#include "UI/Tools/GuiConsoleTextCtrl.h"

#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<GuiConsoleTextCtrl> GuiConsoleTextCtrl::sClassRecord("GuiConsoleTextCtrl");

GuiConsoleTextCtrl::GuiConsoleTextCtrl()
{
    m_expression = gStringTable->Intern("", true);
}

CClassBase* GuiConsoleTextCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiConsoleTextCtrl::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("expression", TypeCaseString, OBJECT_FIELD_OFFSET(GuiConsoleTextCtrl, m_expression));
}

const char* GuiConsoleTextCtrl::GetScriptValue()
{
    return m_expression ? m_expression : "";
}

void GuiConsoleTextCtrl::TakeFont()
{
    if (CUIStyle* profile = GetProfile())
        m_font = profile->GetFontResource();
}

void GuiConsoleTextCtrl::SetExpression(const char* expression)
{
    m_expression = gStringTable->Intern(expression ? expression : "", true);
    if (GetProfile())
    {
        const bool acquired = m_profileAcquired;
        if (!acquired)
            AcquireProfileResources();
        TakeFont();
        if (!acquired)
            ReleaseProfileResources();
    }
    InvalidateSelf();
}

bool GuiConsoleTextCtrl::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_font.Release();
    return true;
}

void GuiConsoleTextCtrl::OnSleep()
{
    m_font.Release();
    CUIControlBase::OnSleep();
}

void GuiConsoleTextCtrl::BeforeFrame()
{
    CUIControlBase::BeforeFrame();
    if (!m_expression || !*m_expression)
        return;
    // The value is read back from $temp: what the statement itself returns is not the value.
    // An expression that does not compile or run leaves $temp empty and shows nothing.
    Con::setVariable("$temp", "");
    Con::evaluateFormatted("$temp = %s;", m_expression);
    std::strncpy(m_shown, Con::getVariable("$temp"), kShownLength);
    m_shown[kShownLength] = '\0';
    CUIStyle* profile = GetProfile();
    if (!*m_shown || !profile)
        return;
    CGraphicFont* font = m_font ? m_font.Get<CGraphicFont>() : profile->GetFont();
    if (!font)
        return;
    CPoint2I extent = m_extent;
    if (profile->m_autoSizeWidth)
        extent.x = font->getTextWidth(m_shown) + 4;
    if (profile->m_autoSizeHeight)
        extent.y = static_cast<RHXi32>(font->getHeight()) + 4;
    if (extent.x != m_extent.x || extent.y != m_extent.y)
        SetBounds(m_position, extent);
}

void GuiConsoleTextCtrl::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (profile && !m_font)
    {
        if (!m_profileAcquired)
            AcquireProfileResources();
        TakeFont();
    }
    CGraphicFont* font = m_font ? m_font.Get<CGraphicFont>() : nullptr;
    if (profile && font && *m_shown)
    {
        const RHXi32 width = font->getTextWidth(m_shown);
        RHXi32 x = 2;
        if (profile->m_justify == CUIStyle::JustifyRight)
            x = m_extent.x - width - 2;
        else if (profile->m_justify == CUIStyle::JustifyCenter)
            x = (m_extent.x - width) / 2;
        CPoint2I at{offset.x + x, offset.y};
        GSurfaceState.modulateColor = profile->m_fontColor;
        GSurfaceState.baseModulateColor = profile->m_fontColor;
        GSurface::drawText(font, at, m_shown, profile->m_fontColors);
    }
    RenderChildren(offset, updateRect);
}
