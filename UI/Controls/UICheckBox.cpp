// The check box and the radio button: the box piece table, layout of box and label, resizing.
#include "UI/Controls/UICheckBox.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUICheckBox> CUICheckBox::sClassRecord("CUICheckBox");
CUIClass<CUIRadioButton> CUIRadioButton::sClassRecord("CUIRadioButton");

CUICheckBox::CUICheckBox()
{
    m_extent = {140, 30};
    m_buttonType = ToggleButton;
    m_isChecked = false;
    m_textOffset.Set(0, 0, 1, 1);
    m_boxOffset.Set(0, 0, 1, 1);
}

CClassBase* CUICheckBox::GetClassRecord() const
{
    return &sClassRecord;
}

void CUICheckBox::InitPersistFields()
{
    CUIButtonBase::InitPersistFields();
    using C = CUICheckBox;
    CClassBase::AddField("textOffset", TypeRectI, OBJECT_FIELD_OFFSET(C, m_textOffset));
    CClassBase::AddField("boxOffset", TypeRectI, OBJECT_FIELD_OFFSET(C, m_boxOffset));
    // A second name of the control base's bShadow.
    CClassBase::AddField("shadow", TypeBool, OBJECT_FIELD_OFFSET(C, m_bShadow));
}

void CUICheckBox::InitScriptMethods()
{
    RegisterButtonMethodsIn("CUICheckBox");
}

void CUICheckBox::OnFieldModified(const char* fieldName)
{
    CUIButtonBase::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("textOffset"))
        m_textOffsetRef.Reset(m_textOffset);
    else if (fieldName == gStringTable->Intern("boxOffset"))
        m_boxOffsetRef.Reset(m_boxOffset);
}

bool CUICheckBox::OnWakeUp()
{
    if (!CUIButtonBase::OnWakeUp())
        return false;
    m_textOffsetRef.Capture(m_textOffset);
    m_boxOffsetRef.Capture(m_boxOffset);
    return true;
}

RHXu32 CUICheckBox::BoxPiece() const
{
    if (!m_active)
        return 2;
    return (m_isChecked ? 1u : 0u) + (m_pressed ? 2u : 0u);
}

bool CUICheckBox::HasBoxPieces()
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return false;
    AcquireProfileResources();
    if (profile->BuildBitmapArrayRects() >= kBoxPieces)
        return true;
    // The next draw tries again.
    ReleaseProfileResources();
    return false;
}

void CUICheckBox::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!HasBoxPieces())
        return;
    CUIStyle* profile = GetProfile();
    const CColorI& labelColor = m_hover ? profile->m_fontColorHL : profile->m_fontColor;
    CRectI box = m_boxOffset;
    box.point.x += offset.x;
    box.point.y += offset.y;
    GSurface::clearModulateColor();
    GSurface::drawBitmapStretchSR(profile->GetBitmapTexture(), box, profile->GetBitmapRect(BoxPiece()));
    if (*m_buttonText)
    {
        GSurface::setModulateColor(ToColorF(labelColor));
        RenderJustifiedText(offset.x + m_textOffset.point.x, offset.y + m_textOffset.point.y, m_textOffset.extent.x,
                            m_textOffset.extent.y, m_buttonText);
    }
    RenderChildren(offset, updateRect);
}

void CUICheckBox::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    if (!HasBoxPieces())
        return;
    CUIButtonBase::SetBounds(position, extent);
    m_boxOffsetRef.Apply(m_boxOffset, GetInitExtentRef(), m_extent);
    m_textOffsetRef.Apply(m_textOffset, GetInitExtentRef(), m_extent);
}

CUIRadioButton::CUIRadioButton()
{
    m_buttonType = RadioButton;
}

CClassBase* CUIRadioButton::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIRadioButton::InitScriptMethods()
{
    RegisterButtonMethodsIn("CUIRadioButton");
}
