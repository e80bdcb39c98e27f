// The compose bars: the embed-rate tables and the poll of the embed slots; the three-piece bar.
#include "UI/Bars/UIComposeRate.h"

#include <algorithm>
#include <cstdio>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIPlayerSource.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UIText.h"

CUIClass<UIComposeRate> UIComposeRate::sClassRecord("UIComposeRate");
CUIClass<UIComposeBar> UIComposeBar::sClassRecord("UIComposeBar");

namespace
{
// Base rate by the embed level of the item in slot 2.
constexpr RHXi32 kBaseRates[] = {100, 70, 50, 35, 30, 25, 18, 14, 10, 5, 5, 1};
// Bonus of an equipment item in slot 1 or 3 by its embed level, from level 7.
constexpr RHXi32 kFirstBonusLevel = 7;
constexpr RHXi32 kEquipmentBonus[] = {1, 3, 5, 8, 12, 30};

RHXi32 BaseRate(const UIEmbedItemView& item)
{
    if (!item.present || item.embedLevel < 0 || item.embedLevel >= static_cast<RHXi32>(std::size(kBaseRates)))
        return 0;
    return kBaseRates[item.embedLevel];
}

RHXi32 SideBonus(const UIEmbedItemView& item)
{
    if (!item.present)
        return 0;
    if (!item.equipment)
        return item.rateBonus;
    const RHXi32 i = item.embedLevel - kFirstBonusLevel;
    return i >= 0 && i < static_cast<RHXi32>(std::size(kEquipmentBonus)) ? kEquipmentBonus[i] : 0;
}

constexpr RHXu32 kBarPieces = 3;
} // namespace

// ---- UIComposeRate ----

CClassBase* UIComposeRate::GetClassRecord() const
{
    return &sClassRecord;
}

void UIComposeRate::InitScriptMethods()
{
    RegisterProgressMethodsIn("UIComposeRate");
}

RHXf32 UIComposeRate::ComputeRate(const UIEmbedItemView& left, const UIEmbedItemView& main,
                                  const UIEmbedItemView& right)
{
    const RHXi64 rate = static_cast<RHXi64>(BaseRate(main)) + SideBonus(left) + SideBonus(right) +
                        (main.present ? main.attribute23 : 0);
    return static_cast<RHXf32>(rate);
}

void UIComposeRate::Update()
{
    if (!m_visible || !PollDue())
        return;
    IUIPlayerSource* player = IUIPlayerSource::Current();
    if (!player)
        return;
    CUIText* text = FindText(m_text, "GUIWindow78_succeful_proportion");
    if (!text)
        return;
    m_rate = ComputeRate(player->GetEmbedItem(1), player->GetEmbedItem(2), player->GetEmbedItem(3));
    const RHXf32 value = std::min(m_rate * 0.01f, 1.0f);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<RHXf64>(std::min(m_rate, 100.0f)));
    text->ApplyText(buffer);
    SetProgress(value);
    m_lastUpdateTick = m_currentTick;
}

void UIComposeRate::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    Update();
    DrawBar(offset, updateRect);
}

// ---- UIComposeBar ----

CClassBase* UIComposeBar::GetClassRecord() const
{
    return &sClassRecord;
}

void UIComposeBar::InitScriptMethods()
{
    RegisterScriptMethodsIn("UIComposeBar");
}

void UIComposeBar::OnRender(const CPoint2I& offset, const CRectI&)
{
    AcquireProfileResources();
    IUIPlayerSource* player = IUIPlayerSource::Current();
    const RHXu32 start = player ? player->GetComposeStartTime() : 0;
    if (start == 0)
        return;
    const RHXi32 elapsedMs = static_cast<RHXi32>(IUIPlayerSource::Ticks() - start);
    if (elapsedMs <= 0)
        return;
    m_elapsed = static_cast<RHXf32>(elapsedMs);
    const RHXi32 fill = static_cast<RHXi32>(static_cast<RHXf32>(m_extent.x) * m_elapsed);
    m_middleWidth = fill - m_headWidth - m_tailWidth;
    m_drawHead = true;
    m_drawMiddle = fill > m_headWidth + m_tailWidth;
    m_drawTail = fill > m_headWidth;
    CUIStyle* profile = GetProfile();
    if (!profile || profile->BuildBitmapArrayRects() < kBarPieces)
        return;
    const CTextureRef& texture = profile->GetBitmapTexture();
    GSurface::clearModulateColor();
    auto draw = [&](RHXu32 piece, RHXi32 x, RHXi32 w)
    {
        CRectI dst;
        dst.Set(x, offset.y, w, m_extent.y);
        GSurface::drawBitmapStretchSR(texture, dst, profile->GetBitmapRect(piece));
    };
    if (m_drawHead && m_headWidth >= 1)
        draw(0, offset.x, m_headWidth);
    if (m_drawMiddle && m_middleWidth >= 1)
        draw(1, offset.x + m_headWidth, m_middleWidth);
    if (m_drawTail && m_tailWidth >= 1)
        draw(2, offset.x + m_headWidth + m_middleWidth, m_tailWidth);
}
