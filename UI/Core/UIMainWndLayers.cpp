// The canvas's layers (content and dialogs by layer number), the cursor-visibility rule, the
// three-frame dirty rectangle, one frame's render and the screen fade.
#include <algorithm>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Input/ApplicationActive.h"
#include "Input/InputState.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Core/UIStyle.h"
#include "Video/VideoDevice.h"

namespace
{
CPoint2I Truncated(const CPoint2F& p)
{
    return {static_cast<RHXi32>(p.x), static_cast<RHXi32>(p.y)};
}

bool IsModal(CUIControlBase* control)
{
    CUIStyle* profile = control ? control->GetProfile() : nullptr;
    return profile && profile->m_modal;
}

// A layer taken off stays registered as a member of GuiGroup.
void KeepInGuiGroup(CUIControlBase* control)
{
    if (CSetBase* group = GetRootSet(RootSet::GuiGroup))
        group->AddObject(control);
}
} // namespace

CUIControlBase* CUIMainWnd::TopLayer() const
{
    return Count() ? ChildAt(Count() - 1) : nullptr;
}

CUIControlBase* CUIMainWnd::Content() const
{
    return Count() ? ChildAt(0) : nullptr;
}

void CUIMainWnd::TakeOff(CUIControlBase* layer)
{
    const bool wasAwake = layer->IsAwake();
    RemoveObject(layer);
    if (wasAwake)
        layer->RaiseCallback("OnSleep");
    KeepInGuiGroup(layer);
}

void CUIMainWnd::PushDialogControl(CUIControlBase* control, RHXi32 layer)
{
    if (!control || control == this)
        return;
    control->SetLayer(layer);
    const bool wasAwake = control->IsAwake();
    AddObject(control);
    if (!IsMember(control))
        return;
    for (RHXu32 i = 0; i < Count(); ++i)
    {
        CUIControlBase* other = ChildAt(i);
        if (other && other != control && other->GetLayer() > layer)
        {
            MoveBefore(control, other);
            break;
        }
    }
    control->Show();
    SetFocusTo(control->FirstFocusable());
    if (!wasAwake)
        control->RaiseCallback("OnWakeUp");
    InvalidateAll();
    m_accelerators.Clear();
    if (CUIControlBase* top = TopLayer())
        top->RebuildAccelerators();
    UIEvent record = LastEvent();
    record.point = Truncated(m_cursorPosition);
    UpdateMouseOver(record);
    UpdateCursorVisibility();
}

void CUIMainWnd::PopDialogControl(CUIControlBase* control)
{
    if (Count() == 0)
        return;
    if (!control)
        control = TopLayer();
    else if (!IsMember(control))
        return;
    if (!control)
        return;
    control->Hide();
    // A layer that holds the mouse lock lets it go when it leaves (its sleep does so too).
    MouseUnlock(GetMouseLockControl() && control->IsOrContains(GetMouseLockControl()) ? GetMouseLockControl()
                                                                                      : nullptr);
    TakeOff(control);
    CUIControlBase* top = TopLayer();
    SetFocusTo(top ? top->GetFirstResponder() : nullptr);
    InvalidateAll();
    m_accelerators.Clear();
    if (top)
        top->RebuildAccelerators();
    UIEvent record = LastEvent();
    record.point = Truncated(m_cursorPosition);
    UpdateMouseOver(record);
    UpdateCursorVisibility();
}

void CUIMainWnd::PopDialogLayer(RHXi32 layer)
{
    for (RHXu32 i = Count(); i-- > 0;)
    {
        CUIControlBase* control = ChildAt(i);
        if (control && control->GetLayer() == layer)
        {
            PopDialogControl(control);
            return;
        }
    }
}

void CUIMainWnd::SetContentControl(CUIControlBase* control)
{
    bool wasAwake = true;
    if (control == this)
        return;
    if (control)
    {
        control->ApplyVisible(true);
        if (Content() != control)
        {
            wasAwake = control->IsAwake();
            AddObject(control);
            if (Count() >= 2)
                MoveBefore(control, At(0));
        }
    }
    const RHXu32 i = control ? 1 : 0;
    while (Count() > i)
    {
        CUIControlBase* layer = ChildAt(i);
        if (!layer || layer->GetLayer() != 0)
            break;
        if (GetMouseLockControl() && layer->IsOrContains(GetMouseLockControl()))
            MouseUnlock(GetMouseLockControl());
        TakeOff(layer);
    }
    if (control)
    {
        SetFocusTo(control->FirstFocusable());
        if (!wasAwake)
            control->RaiseCallback("OnWakeUp");
    }
    InvalidateAll();
    m_accelerators.Clear();
    for (RHXu32 n = Count(); n-- > 0;)
    {
        CUIControlBase* layer = ChildAt(n);
        if (!layer)
            continue;
        layer->RebuildAccelerators();
        if (IsModal(layer))
            break;
    }
    UIEvent record = LastEvent();
    record.point = Truncated(m_cursorPosition);
    UpdateMouseOver(record);
    UpdateCursorVisibility();
}

void CUIMainWnd::UpdateCursorVisibility()
{
    bool on = false;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* layer = ChildAt(i); layer && !layer->m_turnOffCursor)
            on = true;
    if (on == m_cursorOn)
        return;
    SetMouseLocked(!on);
    SetCursorOn(on);
}

// ---- Dirty rectangles ----

void CUIMainWnd::AddDirtyRect(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    const CRectI rect{{x, y}, {w, h}};
    if (m_dirtyRect.extent.x != 0)
        m_dirtyRect.unionWith(rect);
    else
        m_dirtyRect = rect;
}

void CUIMainWnd::AddDirtyRect(const CRectI& rect)
{
    AddDirtyRect(rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
}

void CUIMainWnd::InvalidateAll()
{
    const CRectI all{m_position, m_extent};
    m_dirtyRect = m_previousDirtyRect = m_earlierDirtyRect = all;
}

CRectI CUIMainWnd::ComputeUpdateRect()
{
    const CRectI* rects[] = {&m_earlierDirtyRect, &m_previousDirtyRect, &m_dirtyRect};
    RHXi64 left = rects[0]->point.x, top = rects[0]->point.y;
    RHXi64 right = RHXi64(rects[0]->point.x) + rects[0]->extent.x;
    RHXi64 bottom = RHXi64(rects[0]->point.y) + rects[0]->extent.y;
    for (const CRectI* r : rects)
    {
        left = std::min<RHXi64>(left, r->point.x);
        top = std::min<RHXi64>(top, r->point.y);
        right = std::max<RHXi64>(right, RHXi64(r->point.x) + r->extent.x);
        bottom = std::max<RHXi64>(bottom, RHXi64(r->point.y) + r->extent.y);
    }
    auto clamp = [](RHXi64 v) { return static_cast<RHXi32>(std::clamp<RHXi64>(v, INT32_MIN, INT32_MAX)); };
    const CRectI result{{clamp(left), clamp(top)}, {clamp(right - left), clamp(bottom - top)}};
    m_earlierDirtyRect = m_previousDirtyRect;
    m_previousDirtyRect = m_dirtyRect;
    m_dirtyRect = CRectI{{0, 0}, {0, 0}};
    return result;
}

// ---- The frame ----

void CUIMainWnd::RenderFrame(bool preRenderOnly)
{
    if (GLActiveTable.glDrawBuffer)
        GLActiveTable.glDrawBuffer(m_renderFront ? GL_FRONT : GL_BACK);
    RHXi32 width = 0, height = 0;
    Platform::GetWindowClientSize(width, height);
    if (width <= 0 || height <= 0)
        return;
    const CPoint2I size{width, height};
    m_position = {0, 0};
    m_extent = size;
    const CRectI screenRect{{0, 0}, size};
    for (RHXu32 i = 0; i < Count(); ++i)
    {
        CUIControlBase* layer = ChildAt(i);
        if (layer && (layer->GetPosition().x != 0 || layer->GetPosition().y != 0 || layer->GetExtent().x != size.x ||
                      layer->GetExtent().y != size.y))
        {
            layer->SetBounds({0, 0}, size);
            InvalidateAll();
        }
    }
    {
        DispatchGuard guard;
        BeforeFrameTree();
    }
    if (preRenderOnly)
        return;
    if (GLActiveTable.glFinish)
        GLActiveTable.glFinish();

    UIScreenTip* tip = UIScreenTip::Current();
    if (tip)
        if (CUIControlBase* over = GetMouseOverControl())
        {
            const bool background = over->GetHelpBackground();
            tip->SetTipBackground(background);
            tip->SetTipBackgroundColor(background ? over->GetHelpBackgroundColor() : CColorI{0, 0, 0, 255});
            const CPoint2I cursor = Truncated(m_cursorPosition);
            tip->SetTip(cursor.x, cursor.y, over, over->GetHelpText());
        }

    CRectI update = ComputeUpdateRect();
    if (update.intersect(screenRect) && update.extent.x > 0 && update.extent.y > 0)
    {
        DispatchGuard guard;
        for (RHXu32 i = 0; i < Count(); ++i)
        {
            CUIControlBase* layer = ChildAt(i);
            if (!layer)
                continue;
            GSurface::setClipRect(update);
            GLActiveTable.glDisable(GL_CULL_FACE);
            layer->OnRender(layer->GetPosition(), update);
        }
        if (tip)
        {
            GSurface::setClipRect(update);
            GLActiveTable.glDisable(GL_CULL_FACE);
            tip->OnRender(tip->GetPosition(), update);
        }
        GSurface::setClipRect(update);
    }

    if (IPlayControl* play = IPlayControl::Instance())
    {
        play->RenderLowerMessages();
        play->RenderMiddleMessages();
        play->RenderUpperMessages();
        play->RenderWordMessages();
        play->UpdateAutoMoveIndicator();
        play->UpdateFpsText();
    }

    if (m_fadeMode != 0 && m_fadeAlpha >= 0 && m_fadeAlpha <= 255)
    {
        GSurface::setClipRect(screenRect);
        GSurface::drawRectFill(screenRect,
                               CColorI{m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, static_cast<RHXu8>(m_fadeAlpha)});
        if (m_fadeMode == 1)
            m_fadeAlpha -= m_fadeStep;
        else if (m_fadeMode == 2)
            m_fadeAlpha += m_fadeStep;
        AddDirtyRect(0, 0, width, height);
    }

    if (!m_renderFront && VideoState.device)
        VideoState.device->SwapBuffers();
}

void CUIMainWnd::RepaintNow()
{
    InvalidateAll();
    if (IsApplicationActive())
        RenderFrame(false);
}

void CUIMainWnd::SetFade(bool fadeIn, RHXi32 step, RHXu32 colour)
{
    m_fadeMode = fadeIn ? 1 : 2;
    m_fadeAlpha = fadeIn ? 255 : 0;
    m_fadeColor = CColorI{static_cast<RHXu8>(colour & 0xFF), static_cast<RHXu8>((colour >> 8) & 0xFF),
                          static_cast<RHXu8>((colour >> 16) & 0xFF), 255};
    m_fadeStep = step;
}
