// The three-piece bar: its wake and its drawing from the profile's first three pieces.
#include "UI/Bars/UIMpBar.h"

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "UI/Core/UIStyle.h"

CUIClass<UIMpBar> UIMpBar::sClassRecord("UIMpBar");

CClassBase* UIMpBar::GetClassRecord() const
{
    return &sClassRecord;
}

void UIMpBar::InitScriptMethods()
{
    RegisterScriptMethodsIn("UIMpBar");
}

bool UIMpBar::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    CUIStyle* profile = GetProfile();
    if (!profile)
        return true;
    AcquireProfileResources();
    if (profile->BuildBitmapArrayRects() >= kBarPieces)
    {
        m_leftWidth = profile->GetBitmapRect(0).extent.x;
        m_rightWidth = profile->GetBitmapRect(2).extent.x;
    }
    return true;
}

void UIMpBar::OnRender(const CPoint2I& offset, const CRectI&)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    AcquireProfileResources();
    if (profile->BuildBitmapArrayRects() < kBarPieces)
        return;
    DrawPieces(profile, offset);
}

void UIMpBar::DrawPieces(CUIStyle* profile, const CPoint2I& offset)
{
    const CTextureRef& texture = profile->GetBitmapTexture();
    GSurface::clearModulateColor();
    auto draw = [&](RHXu32 piece, RHXi32 x, RHXi32 w)
    {
        CRectI dst;
        dst.Set(x, offset.y, w, m_extent.y);
        GSurface::drawBitmapStretchSR(texture, dst, profile->GetBitmapRect(piece));
    };
    if (m_drawLeft && m_leftWidth >= 1)
        draw(0, offset.x, m_leftWidth);
    if (m_drawMiddle && m_middleWidth >= 1)
        draw(1, offset.x + m_leftWidth, m_middleWidth);
    if (m_drawRight && m_rightWidth >= 1)
        draw(2, offset.x + m_leftWidth + m_middleWidth, m_rightWidth);
}
