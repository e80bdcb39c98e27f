// The HP bar: its poll of the local player's HP and its three pieces.
#include "UI/UIHpBar.h"

#include <cstdio>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "UI/UIPlayerSource.h"
#include "UI/UIStyle.h"

CUIClass<UIHpBar> UIHpBar::sClassRecord("UIHpBar");

namespace
{
constexpr RHXu32 kBarPieces = 3;
constexpr RHXi32 kUnlimitedHP = 2147483647;
} // namespace

CClassBase* UIHpBar::GetClassRecord() const
{
    return &sClassRecord;
}

void UIHpBar::InitScriptMethods()
{
    RegisterScriptMethodsIn("UIHpBar");
}

bool UIHpBar::OnWakeUp()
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

bool UIHpBar::Update()
{
    IUIPlayerSource* player = IUIPlayerSource::Current();
    if (!player)
        return false;
    RHXi32 hp = player->GetCurHP();
    if (hp != kUnlimitedHP && hp < 1)
        hp = 0;
    const RHXi32 max = player->GetMaxHP();
    char help[32];
    std::snprintf(help, sizeof help, "%d(%d)", hp, max);
    AssignHelpText(help);
    // A maximum of 0 or less has no ratio: nothing is drawn.
    if (max <= 0)
        return false;
    m_ratio = static_cast<RHXf32>(hp) / static_cast<RHXf32>(max);
    if (!(m_ratio > 0.0f))
        return false;
    const RHXi32 filled = static_cast<RHXi32>(static_cast<RHXf32>(m_extent.x) * m_ratio);
    m_middleWidth = filled - m_leftWidth - m_rightWidth;
    m_drawLeft = true;
    m_drawMiddle = m_leftWidth + m_rightWidth < filled;
    m_drawRight = m_leftWidth < filled;
    return true;
}

void UIHpBar::OnRender(const CPoint2I& offset, const CRectI&)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    AcquireProfileResources();
    if (!Update() || profile->BuildBitmapArrayRects() < kBarPieces)
        return;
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
