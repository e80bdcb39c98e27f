// The background container and the mouse-transparent region.
#include "UI/Controls/UIBackground.h"

CUIClass<CUIBackground> CUIBackground::sClassRecord("CUIBackground");
CUIClass<CUINoMouseRegion> CUINoMouseRegion::sClassRecord("CUINoMouseRegion");

CClassBase* CUIBackground::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIBackground::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIBackground");
}

void CUIBackground::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    RenderChildren(offset, updateRect);
}

CClassBase* CUINoMouseRegion::GetClassRecord() const
{
    return &sClassRecord;
}

void CUINoMouseRegion::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUINoMouseRegion");
}

bool CUINoMouseRegion::PointInRect(const CPoint2I&) const
{
    return false;
}
