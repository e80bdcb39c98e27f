// The HP bar: its poll of the local player's HP; the pieces are drawn by the bar family.
#include "UI/Bars/UIHpBar.h"

#include <cstdio>

#include "UI/Bars/UIPlayerSource.h"
#include "UI/Core/UIStyle.h"

CUIClass<UIHpBar> UIHpBar::sClassRecord("UIHpBar");

namespace
{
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
    DrawPieces(profile, offset);
}
