// The soldier status panel and the status bar: fields, wake and sleep, drawing and rescaling.
#include "UI/Bars/UISoldierStatus.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<UISoldierStatus> UISoldierStatus::sClassRecord("UISoldierStatus");
CUIClass<CUIStaBar> CUIStaBar::sClassRecord("CUIStaBar");

// ---- UISoldierStatus ----

UISoldierStatus::UISoldierStatus()
{
    m_iconBoundary.Set(0, 0, 1, 1);
    m_hpBarBoundary.Set(0, 0, 1, 1);
    m_mpBarBoundary.Set(0, 0, 1, 1);
}

CClassBase* UISoldierStatus::GetClassRecord() const
{
    return &sClassRecord;
}

void UISoldierStatus::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = UISoldierStatus;
    CClassBase::AddField("SoldierSlot", TypeS32, OBJECT_FIELD_OFFSET(C, m_soldierSlot));
    CClassBase::AddField("IconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    CClassBase::AddField("HpBarBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_hpBarBoundary));
    CClassBase::AddField("HpBarMinColor", TypeColorI, OBJECT_FIELD_OFFSET(C, m_hpBarMinColor));
    CClassBase::AddField("MpBarMaxColor", TypeColorI, OBJECT_FIELD_OFFSET(C, m_mpBarMaxColor));
    CClassBase::AddField("MpBarBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_mpBarBoundary));
    CClassBase::AddField("MpBarMinColor", TypeColorI, OBJECT_FIELD_OFFSET(C, m_mpBarMinColor));
}

void UISoldierStatus::InitScriptMethods()
{
    RegisterScriptMethodsIn("UISoldierStatus");
}

void UISoldierStatus::OnFieldModified(const char* fieldName)
{
    CUIControlBase::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("IconBoundary"))
        m_iconRef.Reset(m_iconBoundary);
    else if (fieldName == gStringTable->Intern("HpBarBoundary"))
        m_hpRef.Reset(m_hpBarBoundary);
    else if (fieldName == gStringTable->Intern("MpBarBoundary"))
        m_mpRef.Reset(m_mpBarBoundary);
}

bool UISoldierStatus::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_iconRef.Capture(m_iconBoundary);
    m_hpRef.Capture(m_hpBarBoundary);
    m_mpRef.Capture(m_mpBarBoundary);
    SetActiveFlag(true);
    return true;
}

void UISoldierStatus::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    GSurface::clearModulateColor();
    // Piece 0 once some control using the profile has cut its bitmap.
    CUIStyle* profile = GetProfile();
    if (profile && profile->GetBitmapRectCount() > 0 && !profile->GetBitmapTexture().isNull())
    {
        CRectI dst;
        dst.point = offset;
        dst.extent = m_extent;
        GSurface::drawBitmapStretchSR(profile->GetBitmapTexture(), dst, profile->GetBitmapRect(0));
    }
    RenderChildren(offset, updateRect);
}

void UISoldierStatus::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    m_iconRef.Apply(m_iconBoundary, GetInitExtentRef(), m_extent);
    m_hpRef.Apply(m_hpBarBoundary, GetInitExtentRef(), m_extent);
    m_mpRef.Apply(m_mpBarBoundary, GetInitExtentRef(), m_extent);
}

// ---- CUIStaBar ----

CUIStaBar::CUIStaBar()
{
    m_imageName = gStringTable->Intern("");
}

CUIStaBar::~CUIStaBar()
{
    m_texture.release();
}

CClassBase* CUIStaBar::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIStaBar::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("Image", TypeFilename, OBJECT_FIELD_OFFSET(CUIStaBar, m_imageName));
}

void CUIStaBar::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIStaBar");
}

bool CUIStaBar::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    // A name that finds no file leaves the bar without an image; the wake goes on.
    if (*m_imageName)
        m_texture.set(m_imageName, TextureInterface, true);
    else
        m_texture.release();
    return true;
}

void CUIStaBar::OnSleep()
{
    m_texture.release();
    CUIControlBase::OnSleep();
}

void CUIStaBar::OnRender(const CPoint2I&, const CRectI&)
{
    AcquireProfileResources();
}
