// The shortcut slot's drawing: background, the refresh, the icon tinted by the state, the count
// glyphs, the key icon, the cool-down fan, the drag-source and quality frames and the highlight.
#include <cmath>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIStyle.h"
#include "UI/GameView/UIMouseGamePlay.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UI/Lists/UITextList.h"

namespace
{
constexpr RHXu32 kGlobalCoolDownMs = 1000;

CPoint2I TextureSize(const CTextureRef& texture)
{
    return {static_cast<RHXi32>(texture.getEntry()->bitmapWidth),
            static_cast<RHXi32>(texture.getEntry()->bitmapHeight)};
}

CColorF StateTint(RHXi32 state, RHXi32 type, RHXi32 column)
{
    switch (state)
    {
    case SlotStateMouseOver:
        return {0.5f, 0.5f, 0.5f, 1.0f};
    case SlotStatePressed:
        return {0.5f, 1.0f, 0.5f, 1.0f};
    case SlotStateRightClicked:
        return {0.5f, 0.5f, 1.0f, 1.0f};
    case SlotStateUnavailable:
        return type == SlotSkill && column == 1 ? CColorF{1, 1, 1, 1} : CColorF{0.3f, 0.3f, 0.3f, 1.0f};
    case SlotStateDisabled:
        return {0.3f, 0.3f, 0.3f, 1.0f};
    case SlotStateLevelLimit:
        return {0.4f, 0.0f, 0.0f, 1.0f};
    default:
        return {1, 1, 1, 1};
    }
}
} // namespace

CColorF UIShortcutSlot::TintFor(RHXi32 state, RHXi32 type, RHXi32 column)
{
    return StateTint(state, type, column);
}

RHXi32 UIShortcutSlot::FanPoints(const CRectI& icon, RHXu32 elapsed, RHXu32 total, CPoint2I* out, RHXi32& sweep)
{
    sweep = 0;
    if (total == 0)
        return 0;
    const RHXi32 w = icon.extent.x, h = icon.extent.y;
    const RHXi64 perimeter = 2 * (static_cast<RHXi64>(w) + h);
    // Elapsed past the total (a start in the future wraps to a huge value) is clamped: the fan is
    // never drawn past its total.
    const RHXu32 clamped = elapsed > total ? total : elapsed;
    const RHXi64 s = static_cast<RHXi64>(static_cast<RHXf64>(perimeter) * clamped / total);
    sweep = static_cast<RHXi32>(s);
    if (s >= perimeter)
        return 0;
    const RHXi32 x0 = icon.point.x, y0 = icon.point.y;
    const RHXi32 cx = x0 + w / 2, cy = y0 + h / 2;
    // The border's corners clockwise from the top centre, with the distance at which each lies.
    const CPoint2I corners[4] = {{x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}};
    const RHXi64 at[4] = {w - w / 2, w - w / 2 + h, w - w / 2 + h + w, w - w / 2 + 2 * h + w};
    // The sweep point.
    CPoint2I p;
    if (s <= at[0])
        p = {cx + static_cast<RHXi32>(s), y0};
    else if (s <= at[1])
        p = {x0 + w, y0 + static_cast<RHXi32>(s - at[0])};
    else if (s <= at[2])
        p = {x0 + w - static_cast<RHXi32>(s - at[1]), y0 + h};
    else if (s <= at[3])
        p = {x0, y0 + h - static_cast<RHXi32>(s - at[2])};
    else
        p = {x0 + static_cast<RHXi32>(s - at[3]), y0};
    RHXi32 n = 0;
    out[n++] = {cx, cy};
    out[n++] = p;
    for (RHXi32 i = 0; i < 4; ++i)
        if (at[i] > s)
            out[n++] = corners[i];
    out[n++] = {cx, y0};
    return n;
}

void UIShortcutSlot::DrawCoolDown(const CRectI& icon, RHXu32 elapsed, RHXu32 total)
{
    CPoint2I points[8];
    const RHXi32 n = FanPoints(icon, elapsed, total, points, m_coolDownSweep);
    if (n < 3)
        return;
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glColor4ub(0, 0, 0, 210);
    gl.glBegin(GL_TRIANGLE_FAN);
    for (RHXi32 i = 0; i < n; ++i)
        gl.glVertex2i(points[i].x, points[i].y);
    gl.glEnd();
    gl.glDisable(GL_BLEND);
}

void UIShortcutSlot::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    (void)updateRect;
    AcquireProfileResources();
    CRectI whole;
    whole.point = offset;
    whole.extent = m_extent;
    InvalidateSelf();
    GSurface::clearModulateColor();
    if (m_useCustomBackground && !m_backgroundTexture.isNull())
        GSurface::drawBitmapStretch(m_backgroundTexture, whole);
    else if (CUIStyle* profile = GetProfile(); profile && !profile->GetBitmapTexture().isNull())
        GSurface::drawBitmapStretch(profile->GetBitmapTexture(), whole);

    if (m_flashOn)
        if (CUIControlBase* animation = AsControl(Resolve(m_animateFile)))
            animation->Show();

    if (!m_activeShortCut)
    {
        if (m_showTop)
        {
            if (m_topTexture.isNull() && m_topFilename && *m_topFilename)
                m_topTexture.set(m_topFilename, TextureInterface, true);
            if (!m_topTexture.isNull())
                GSurface::drawBitmapStretch(m_topTexture, whole);
        }
        return;
    }

    CRectI icon = m_iconBoundary;
    icon.point.x += offset.x;
    icon.point.y += offset.y;
    if (!Refresh())
    {
        DrawHighlight(icon);
        return;
    }

    const CColorF tint = StateTint(m_slotState, m_slotType, m_slotCol);
    GSurface::setModulateColor(tint);
    if (!m_iconTexture.isNull())
        GSurface::drawBitmapStretch(m_iconTexture, icon);
    DrawCountGlyphs(icon);
    GSurface::setModulateColor(tint);

    if ((m_slotType == SlotShortcutBar || m_slotType == SlotWeaponSkill) && m_showShortcutNum &&
        !m_keyIconTexture.isNull())
    {
        if (m_slotType == SlotShortcutBar && m_slotState == SlotStateOutOfRange)
            GSurface::setModulateColor({1, 0, 0, 1});
        const CPoint2I size = TextureSize(m_keyIconTexture);
        CRectI at;
        at.Set(icon.point.x + icon.extent.x - size.x, icon.point.y, size.x, size.y);
        GSurface::drawBitmapStretch(m_keyIconTexture, at);
    }
    GSurface::clearModulateColor();

    bool swept = false;
    if (m_coolDownTotal != 0 && m_coolDownElapsed < m_coolDownTotal && !(m_slotType == SlotSkill && m_slotCol == 2))
    {
        DrawCoolDown(icon, static_cast<RHXu32>(m_coolDownElapsed), static_cast<RHXu32>(m_coolDownTotal));
        swept = true;
    }
    else if (!m_iconTexture.isNull() && ((m_contentKind == 1 && m_slotType != SlotDisplayItem) || m_contentKind == 2))
    {
        // The global one-second cool-down after an item use or a quick skill.
        ClientGameplayState& state = GetClientGameplayState();
        const RHXu32 last = m_contentKind == 1 ? state.GetLastItemUseTime() : state.GetQuickCastStamp();
        if (last != 0)
        {
            const RHXu32 passed = m_currentTime - last;
            if (passed < kGlobalCoolDownMs)
            {
                DrawCoolDown(icon, passed, kGlobalCoolDownMs);
                swept = true;
            }
            else if (m_contentKind == 1)
                state.SetLastItemUseTime(0);
            else
                state.SetQuickCastStamp(0);
        }
    }
    if (!swept)
        m_updateInterval = m_savedUpdateInterval > 0 ? m_savedUpdateInterval : kDefaultInterval;

    if (!m_iconTexture.isNull())
    {
        const ClientGameplayState& state = GetClientGameplayState();
        if (state.HasDragShortcut() && state.GetDragSlotType() == m_slotType && state.GetDragSlotIndex() == m_slotRow &&
            state.GetDragSubIndex() == m_slotCol)
            GSurface::drawRect(icon, CColorI{0, 255, 0, 100});
        if (!m_qualityTexture.isNull())
        {
            CRectI frame;
            frame.Set(icon.point.x, icon.point.y, m_extent.x, m_extent.y);
            GSurface::drawBitmapStretch(m_qualityTexture, GrowRect(frame));
        }
    }
    DrawHighlight(icon);
}

bool UIShortcutSlot::ComposeMaterialShort(const Player& player, const char* code) const
{
    // The recipe of the compose list's selected row (its id past the 512 learnable recipes).
    const auto* list = dynamic_cast<const CUITextList*>(LookupObject("ComposeList"));
    const RHXi32 row = list ? list->SelectedRow() : -1;
    if (row < 0)
        return false;
    const PrescriptionData* recipe = g_PrescriptionTable.GetRecord(list->RowId(row) + Player::kRecipeCount);
    return recipe && player.CountInventoryItems(code, false) < recipe->MaterialAmount(m_slotRow);
}

void UIShortcutSlot::DrawHighlight(const CRectI& icon)
{
    if (!m_mouseOver && !m_useFlash)
        return;
    if (!m_highlightTexture.isNull())
        GSurface::drawBitmapStretch(m_highlightTexture, icon);
    else
        GSurface::drawRect(icon, CColorI{255, 0, 0, 100});
}

void UIShortcutSlot::DrawCountGlyphs(const CRectI& icon)
{
    if (m_slotType == SlotEquipment || m_slotType == SlotEmbed || m_slotType == SlotWatchedEquipment ||
        m_slotType == SlotSplit)
        return;
    CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    if (!play)
        return;
    const auto glyph = [&](RHXi32 index) -> const CTextureRef*
    {
        if (index < 0 || index >= static_cast<RHXi32>(CUIMouseGamePlay::kKeyImageCount))
            return nullptr;
        const CTextureRef& t = play->KeyImage(static_cast<RHXu32>(index));
        return t.isNull() ? nullptr : &t;
    };
    RHXi32 right = icon.point.x + icon.extent.x;
    const RHXi32 bottom = icon.point.y + icon.extent.y;
    const auto drawAt = [&](RHXi32 index)
    {
        const CTextureRef* t = glyph(index);
        if (!t)
            return;
        const CPoint2I size = TextureSize(*t);
        CRectI at;
        at.Set(right - size.x, bottom - size.y, size.x, size.y);
        GSurface::drawBitmapStretch(*t, at);
        right -= size.x;
    };
    if (m_slotType == SlotSkill)
    {
        if (m_slotCol != 2 || m_countDigits[0] == 0 || m_countDigits[2] == 0)
            return;
        GSurface::setModulateColor(m_countDigits[0] == 1 ? CColorF{0, 1, 0, 1} : CColorF{1, 1, 0, 1});
        drawAt(m_countDigits[2]);
        return;
    }
    if (!m_showCount)
        return;
    Player* player = CurrentPlayer();
    ShortcutObject* content = player ? player->GetShortcutBySlotType(m_slotType, m_slotRow, m_slotCol) : nullptr;
    if (m_slotType == SlotDisplayItem)
        content = m_displayItem;
    auto* item = dynamic_cast<ItemShortcut*>(content);
    if (!item || !item->Item || (item->Item->Template && item->Item->Template->ItemId < 3))
        return;
    if (m_slotType == SlotCompose && item->Item->Template && ComposeMaterialShort(*player, item->Item->Template->Code))
        GSurface::setModulateColor({1, 0, 0, 1});
    if (m_countDigits[0] != 0)
    {
        drawAt(m_countDigits[2]);
        drawAt(m_countDigits[1]);
        drawAt(m_countDigits[0]);
    }
    else if (m_countDigits[1] != 0)
    {
        drawAt(m_countDigits[2]);
        drawAt(m_countDigits[1]);
    }
    else if (m_countDigits[2] != 0 || m_slotType == SlotCompose)
        drawAt(m_countDigits[2]);
}
