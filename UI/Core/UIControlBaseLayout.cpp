// The control base's geometry and sizing rules, visibility, focus and Tab order, mouse capture,
// default input handlers, hot keys, drawing and the hit test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Common/ListMark.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/ActionMap.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/ProfileBorder.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"

namespace
{
// The rounding every sizing rule uses: single precision, truncated.
constexpr RHXf32 kScaleRounding = 0.55f;

// (int)(v * now / ref + 0.55) in single precision, as the sizing rules compute it; the truncation
// clamps to 32 bits, so huge extents set by script cannot overflow the conversion.
RHXi32 Scaled(RHXi32 v, RHXi32 now, RHXi32 ref)
{
    const RHXf32 f = static_cast<RHXf32>(v) * static_cast<RHXf32>(now) / static_cast<RHXf32>(ref) + kScaleRounding;
    return Con::truncToInt(static_cast<RHXf64>(f));
}

// Offsets and extents come from scripts: the placement sums are taken in 64 bits and clamped.
RHXi32 Clamped(RHXi64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(v, INT32_MIN, INT32_MAX));
}

// The far-side anchor, and the centre (half rounded toward zero) plus the near offset.
RHXi32 FarAnchor(RHXi32 extent, RHXi32 inc, RHXi32 dec, RHXi32 size)
{
    return Clamped(RHXi64(extent) + inc - dec - size);
}

RHXi32 CentreAnchor(RHXi32 extent, RHXi32 inc, RHXi32 dec, RHXi32 size)
{
    return Clamped((RHXi64(extent) - dec - size) / 2 + inc);
}

// The control the hit test never answers with: the background of the first window.
constexpr const char* kBackgroundPostName = "GUIWindow01_BGPost";

// Scratch of the Tab searches.
CUIControlBase* gLastFocusable = nullptr;
CUIControlBase* gFoundCurrent = nullptr;

// The members of every control whose children are being drawn or told of a visibility change,
// outermost first: each such walk appends the members as they are when it starts (a child may
// change the set) and takes them off again when it ends, so that every frame after the first
// reuses the room (`CListMark`).
std::vector<CObjectBase*> gMemberSnapshots;

std::map<const CClassBase*, UIControlHooks::TransparencyTest>& TransparencyTests()
{
    static std::map<const CClassBase*, UIControlHooks::TransparencyTest> tests;
    return tests;
}

UIControlHooks::CursorResetGate gCursorResetGate = nullptr;
UIControlHooks::CursorModeSetter gCursorModeSetter = nullptr;
UIControlHooks::SoundPlayer gSoundPlayer = nullptr;
UIControlHooks::CursorWarper gCursorWarper = nullptr;
} // namespace

namespace UIControlHooks
{
void SetTransparencyTest(const CClassBase* record, TransparencyTest test)
{
    if (test)
        TransparencyTests()[record] = test;
    else
        TransparencyTests().erase(record);
}

void SetCursorResetGate(CursorResetGate gate)
{
    gCursorResetGate = gate;
}

void SetCursorModeSetter(CursorModeSetter setter)
{
    gCursorModeSetter = setter;
}

void SetGameplayCursorMode(RHXi32 mode)
{
    if (gCursorModeSetter)
        gCursorModeSetter(mode);
}

void SetSoundPlayer(SoundPlayer player)
{
    gSoundPlayer = player;
}

void PlayInterfaceSound(const char* profileName, RHXi32 playMode)
{
    if (gSoundPlayer && profileName && *profileName)
        gSoundPlayer(profileName, playMode);
}

void SetCursorWarper(CursorWarper warper)
{
    gCursorWarper = warper;
}

bool CanWarpCursor()
{
    return gCursorWarper != nullptr;
}

void WarpCursor(const CPoint2I& canvasPoint)
{
    if (gCursorWarper)
        gCursorWarper(canvasPoint);
}
} // namespace UIControlHooks

// ---- Geometry ----

CPoint2I CUIControlBase::LocalToGlobal(const CPoint2I& point) const
{
    CPoint2I p = point;
    for (const CUIControlBase* c = this; c; c = c->GetParentControl())
    {
        p.x += c->m_position.x;
        p.y += c->m_position.y;
    }
    return p;
}

CPoint2I CUIControlBase::GlobalToLocal(const CPoint2I& point) const
{
    CPoint2I zero{0, 0};
    CPoint2I origin = LocalToGlobal(zero);
    return {point.x - origin.x, point.y - origin.y};
}

void CUIControlBase::OnParentResized(const CPoint2I& ref, const CPoint2I& now)
{
    // Scaling against a zero reference (after SetInitExtent 0 0) would divide by zero: the
    // control keeps its rectangle.
    if (ref.x == 0 || ref.y == 0)
        return;
    const CPoint2I& inc = m_resizeOffsetInc;
    const CPoint2I& dec = m_resizeOffsetDec;
    const RHXi32 ix = m_initPosition.x, iy = m_initPosition.y;
    const RHXi32 iw = m_initExtent.x, ih = m_initExtent.y;

    const bool shrinkX = now.x < ref.x;
    RHXi32 w = iw;
    if ((shrinkX && m_horizSizing != SizingStretch) || (!shrinkX && m_horizSizing == SizingRelative))
        w = Scaled(iw, now.x, ref.x);
    RHXi32 x;
    switch (m_horizSizing)
    {
    case SizingOrigin:
    case SizingRelative:
        x = Scaled(ix, now.x, ref.x);
        break;
    case SizingFar:
    case SizingStretch:
        x = FarAnchor(now.x, inc.x, dec.x, w);
        break;
    case SizingNear:
        x = inc.x;
        break;
    case SizingCenter:
        x = CentreAnchor(now.x, inc.x, dec.x, w);
        break;
    default:
        x = shrinkX ? Scaled(ix, now.x, ref.x) : ix;
        break;
    }

    const bool shrinkY = now.y < ref.y;
    RHXi32 h = ih;
    if ((shrinkY && m_vertSizing != SizingStretch) || (!shrinkY && m_vertSizing == SizingRelative))
        h = Scaled(ih, now.y, ref.y);
    RHXi32 y;
    switch (m_vertSizing)
    {
    case SizingOrigin:
    case SizingStretch:
    case SizingRelative:
        y = Scaled(iy, now.y, ref.y);
        break;
    case SizingFar:
        y = FarAnchor(now.y, inc.y, dec.y, h);
        break;
    case SizingNear:
        y = inc.y;
        break;
    case SizingCenter:
        y = CentreAnchor(now.y, inc.y, dec.y, h);
        break;
    default:
        y = shrinkY ? Scaled(iy, now.y, ref.y) : iy;
        break;
    }
    SetBounds({x, y}, {w, h});
}

void CUIControlBase::SetBounds(const CPoint2I& p, const CPoint2I& e)
{
    InvalidateSelf();
    const CPoint2I clamped{std::max(e.x, m_minExtent.x), std::max(e.y, m_minExtent.y)};
    if (clamped.x != m_extent.x || clamped.y != m_extent.y)
    {
        std::vector<CObjectBase*> members(begin(), end());
        for (CObjectBase* member : members)
            if (CUIControlBase* child = IsMember(member) ? AsControl(member) : nullptr)
                child->OnParentResized(m_initExtent, clamped);
    }
    m_position = p;
    m_extent = clamped;
    if (CUIControlBase* parent = GetParentControl())
        parent->OnChildResized(this);
    if (CUICanvasHost* canvas = GetCanvas())
    {
        CRectI r;
        r.point = LocalToGlobal({0, 0});
        r.extent = m_extent;
        canvas->AddDirtyRect(r);
    }
}

namespace
{
// One axis of SetPositionScaled: c the parent's extent, r its reference extent.
RHXi32 ScalePositionAxis(RHXi32 v, RHXi32 rule, RHXi32 c, RHXi32 r, RHXi32 inc, RHXi32 dec, RHXi32 extent)
{
    switch (rule)
    {
    case SizingCenter:
        return CentreAnchor(c, inc, dec, extent);
    case SizingFar:
        return FarAnchor(c, inc, dec, extent);
    case SizingNear:
        return inc;
    default:
        break;
    }
    if (r == 0)
        return v;
    if (c < r)
        return Scaled(v, c, r);
    if ((rule == SizingOrigin || rule == SizingRelative) && c != r)
        return Scaled(v, c, r);
    return v;
}

RHXi32 ScaleExtentAxis(RHXi32 v, RHXi32 rule, RHXi32 c, RHXi32 r)
{
    if (r == 0)
        return v;
    if (c < r || (c > r && rule == SizingRelative))
    {
        const RHXf32 f = static_cast<RHXf32>(v) / static_cast<RHXf32>(r) * static_cast<RHXf32>(c) + kScaleRounding;
        return Con::truncToInt(static_cast<RHXf64>(f));
    }
    return v;
}
} // namespace

void CUIControlBase::SetPositionScaled(RHXi32 x, RHXi32 y)
{
    CUIControlBase* parent = GetParentControl();
    if (!parent)
        return;
    if (parent->IsCanvas())
    {
        m_position = {x, y};
        return;
    }
    if (parent->m_neverWoken)
        return;
    const CPoint2I& c = parent->m_extent;
    const CPoint2I& r = parent->m_initExtent;
    m_position.x = ScalePositionAxis(x, m_horizSizing, c.x, r.x, m_resizeOffsetInc.x, m_resizeOffsetDec.x, m_extent.x);
    m_position.y = ScalePositionAxis(y, m_vertSizing, c.y, r.y, m_resizeOffsetInc.y, m_resizeOffsetDec.y, m_extent.y);
}

void CUIControlBase::SetExtentScaled(RHXi32 w, RHXi32 h)
{
    CUIControlBase* parent = GetParentControl();
    if (!parent)
        return;
    if (parent->IsCanvas())
    {
        m_extent = {w, h};
        return;
    }
    if (parent->m_neverWoken)
        return;
    m_extent.x = ScaleExtentAxis(w, m_horizSizing, parent->m_extent.x, parent->m_initExtent.x);
    m_extent.y = ScaleExtentAxis(h, m_vertSizing, parent->m_extent.y, parent->m_initExtent.y);
}

void CUIControlBase::SetPositionRaw(RHXi32 x, RHXi32 y)
{
    CUIControlBase* parent = GetParentControl();
    if (parent && !parent->m_neverWoken)
        m_position = {x, y};
}

void CUIControlBase::SetExtentRaw(RHXi32 w, RHXi32 h)
{
    CUIControlBase* parent = GetParentControl();
    if (parent && !parent->m_neverWoken)
        m_extent = {w, h};
}

void CUIControlBase::SetRectRaw(const CPoint2I& position, const CPoint2I& extent)
{
    m_position = position;
    m_extent = extent;
}

void CUIControlBase::SetSizing(RHXi32 horizontal, RHXi32 vertical)
{
    m_horizSizing = horizontal;
    m_vertSizing = vertical;
}

void CUIControlBase::ScaleRect(CRectI& rect, const CPoint2I& o, const CPoint2I& n)
{
    if (o.x == 0 || o.y == 0)
        return;
    rect.point.x = Scaled(rect.point.x, n.x, o.x);
    rect.extent.x = Scaled(rect.extent.x, n.x, o.x);
    rect.point.y = Scaled(rect.point.y, n.y, o.y);
    rect.extent.y = Scaled(rect.extent.y, n.y, o.y);
}

void CUIControlBase::InvalidateRect(const CRectI& localRect)
{
    CUICanvasHost* canvas = GetCanvas();
    if (!canvas)
        return;
    CRectI r = localRect;
    r.point = LocalToGlobal(localRect.point);
    canvas->AddDirtyRect(r);
}

void CUIControlBase::InvalidateSelf()
{
    CRectI r;
    r.Set(0, 0, m_extent.x, m_extent.y);
    InvalidateRect(r);
}

void CUIControlBase::NotifySiblings(RHXi32 number)
{
    CUIControlBase* parent = GetParentControl();
    if (!parent)
        return;
    for (RHXu32 i = 0; i < parent->Count(); ++i)
        if (CUIControlBase* sibling = parent->ChildAt(i); sibling && sibling != this)
            sibling->OnSiblingMessage(number, this);
}

// ---- Visibility ----

void CUIControlBase::Show()
{
    m_visible = true;
    ApplyVisible(true);
}

void CUIControlBase::Hide()
{
    ApplyVisible(false);
}

bool CUIControlBase::IsOnDialogDirectlyOnCanvas() const
{
    CUIControlBase* p = GetParentControl();
    CUIControlBase* q = p ? p->GetParentControl() : nullptr;
    return q && !q->GetParentControl();
}

void CUIControlBase::ApplyVisible(bool show)
{
    m_visible = show;
    InvalidateSelf();
    if (!show)
        OnHide();
    else
    {
        OnShow();
        if (IsOnDialogDirectlyOnCanvas() && m_activeParent)
        {
            GetParentControl()->MoveBefore(this, nullptr);
            RaiseHotKeys(this, this);
        }
    }
    TellChildrenOfVisibility(show);
    if (CUIControlBase* parent = GetParentControl())
        parent->OnChildResized(this);
}

void CUIControlBase::TellChildrenOfVisibility(bool show)
{
    const CListMark<std::vector<CObjectBase*>> scope(gMemberSnapshots);
    gMemberSnapshots.insert(gMemberSnapshots.end(), begin(), end());
    const std::size_t last = gMemberSnapshots.size();
    for (std::size_t i = scope.First(); i < last; ++i)
    {
        CObjectBase* member = gMemberSnapshots[i];
        if (CUIControlBase* child = IsMember(member) ? AsControl(member) : nullptr)
        {
            child->DropFocus();
            child->ParentVisibilityChanged(show);
        }
    }
}

void CUIControlBase::ParentVisibilityChanged(bool show)
{
    InvalidateSelf();
    if (show)
        OnShow();
    else
        OnHide();
    TellChildrenOfVisibility(show);
}

// ---- Focus ----

void CUIControlBase::FocusSelf()
{
    if (!m_awake || !m_visible)
        return;
    CUIStyle* profile = GetProfile();
    CUIControlBase* parent = GetParentControl();
    if (profile && profile->m_canKeyFocus && parent)
        parent->SetFirstResponder(this);
    InvalidateSelf();
}

void CUIControlBase::SetFirstResponder(CUIControlBase* control)
{
    CUIStyle* profile = control ? control->GetProfile() : nullptr;
    if (profile && profile->m_canKeyFocus)
        m_firstResponder = control;
    if (CUIControlBase* parent = GetParentControl())
        parent->SetFirstResponder(control);
}

void CUIControlBase::DropFocus()
{
    for (CUIControlBase* c = GetParentControl(); c; c = c->GetParentControl())
    {
        if (c->m_firstResponder != this)
            break;
        c->m_firstResponder = nullptr;
    }
}

void CUIControlBase::SetFocus(bool focus)
{
    if (focus)
        FocusSelf();
    else
        DropFocus();
}

void CUIControlBase::SetActiveFlag(bool active)
{
    m_active = active;
    if (!active)
        DropFocus();
    if (m_visible && m_awake)
        InvalidateSelf();
}

bool CUIControlBase::IsFirstResponder() const
{
    CUICanvasHost* canvas = GetCanvas();
    return canvas && canvas->GetCanvasFirstResponder() == this;
}

CUIControlBase* CUIControlBase::FirstFocusable()
{
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            if (CUIControlBase* found = child->FirstFocusable())
            {
                m_firstResponder = found;
                return found;
            }
    CUIStyle* profile = GetProfile();
    return profile && profile->m_tab && m_awake && m_visible ? this : nullptr;
}

CUIControlBase* CUIControlBase::LastFocusable(bool reset)
{
    if (reset)
        gLastFocusable = nullptr;
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_tab)
        gLastFocusable = this;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            child->LastFocusable(false);
    m_firstResponder = gLastFocusable;
    return gLastFocusable;
}

CUIControlBase* CUIControlBase::NextFocusable(CUIControlBase* current, bool reset)
{
    if (reset)
        gFoundCurrent = nullptr;
    CUIStyle* profile = GetProfile();
    if (this == current)
        gFoundCurrent = this;
    else if (gFoundCurrent && profile && profile->m_tab && m_awake && m_visible && m_active)
        return this;
    CUIControlBase* answer = nullptr;
    for (RHXu32 i = 0; i < Count() && !answer; ++i)
        if (CUIControlBase* child = ChildAt(i))
            answer = child->NextFocusable(current, false);
    m_firstResponder = answer;
    return answer;
}

CUIControlBase* CUIControlBase::PreviousFocusable(CUIControlBase* current, bool reset)
{
    if (reset)
        gLastFocusable = nullptr;
    if (this == current)
        return gLastFocusable;
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_tab && m_awake && m_visible && m_active)
        gLastFocusable = this;
    CUIControlBase* answer = nullptr;
    for (RHXu32 i = 0; i < Count() && !answer; ++i)
        if (CUIControlBase* child = ChildAt(i))
            answer = child->PreviousFocusable(current, false);
    m_firstResponder = answer;
    return answer;
}

// ---- Mouse capture ----

void CUIControlBase::CaptureMouse()
{
    if (CUICanvasHost* canvas = GetCanvas())
        canvas->MouseLock(this);
}

void CUIControlBase::ReleaseMouse()
{
    if (CUICanvasHost* canvas = GetCanvas())
        canvas->MouseUnlock(this);
}

bool CUIControlBase::IsMouseLocked() const
{
    CUICanvasHost* canvas = GetCanvas();
    return canvas && canvas->GetMouseLockControl() == this;
}

bool CUIControlBase::IsCursorOver() const
{
    CUICanvasHost* canvas = GetCanvas();
    if (!canvas)
        return false;
    const CPoint2F cursor = canvas->GetCursorPosition();
    const CPoint2I p{static_cast<RHXi32>(cursor.x), static_cast<RHXi32>(cursor.y)};
    const CPoint2I g = LocalToGlobal({0, 0});
    return g.x <= p.x && p.x < g.x + m_extent.x && g.y <= p.y && p.y < g.y + m_extent.y;
}

// ---- Hit test ----

CUIControlBase* CUIControlBase::FindControlAt(const CPoint2I& point, RHXi32 layer)
{
    const char* backgroundPost = gStringTable->Intern(kBackgroundPostName);
    for (RHXu32 i = Count(); i-- > 0;)
    {
        CUIControlBase* child = ChildAt(i);
        if (!child || child->GetName() == backgroundPost || (layer >= 0 && child->m_layer > layer) ||
            !child->m_visible || !child->PointInRect(point))
            continue;
        const CPoint2I local{point.x - child->m_position.x, point.y - child->m_position.y};
        if (child->m_checkTransparent)
        {
            auto& tests = TransparencyTests();
            auto test = tests.find(child->GetClassRecord());
            if (test != tests.end())
            {
                CUIControlBase* answer = nullptr;
                const bool transparent = test->second(child, local, answer);
                if (answer && answer != child)
                    return answer;
                if (transparent)
                    continue;
            }
        }
        CUIControlBase* r = child->FindControlAt(local, -1);
        CUIStyle* profile = r ? r->GetProfile() : nullptr;
        if (profile && profile->m_modal)
            return r;
    }
    return this;
}

// ---- Hot keys and the default handlers ----

void CUIControlBase::RaiseHotKeys(CUIControlBase* window, const CUIControlBase* owner)
{
    CUICanvasHost* canvas = GetCanvas();
    if (!canvas)
        return;
    CDynamicArray<AcceleratorEntry>& table = canvas->Accelerators();
    if (table.Empty() || table[0].control == owner)
        return;
    // Each entry of the window moves to the front in table order, so the last one ends up first.
    for (RHXu32 i = 0; i < table.Count(); ++i)
    {
        AcceleratorEntry entry = table[i];
        if (entry.control && window->IsOrContains(entry.control))
        {
            table.Erase(i);
            table.Insert(0, entry);
        }
    }
}

void CUIControlBase::RegisterHotKey()
{
    if (!*m_hotKey)
        return;
    EventDescriptor descriptor;
    if (!CActionMap::createEventDescriptor(m_hotKey, &descriptor))
        return;
    CUICanvasHost* canvas = GetCanvas();
    if (!canvas)
        return;
    AcceleratorEntry entry;
    entry.control = this;
    entry.index = 0;
    entry.keyCode = descriptor.objectCode;
    entry.modifier = descriptor.modifiers;
    canvas->Accelerators().PushBack(entry);
}

void CUIControlBase::RebuildAccelerators()
{
    RegisterHotKey();
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            child->RebuildAccelerators();
}

void CUIControlBase::OnAcceleratorDown(RHXu32) {}

void CUIControlBase::OnAcceleratorUp(RHXu32)
{
    OnLaunch();
}

void CUIControlBase::OnLaunch()
{
    if (!m_active)
        return;
    if (*m_command)
        RunScript(m_command);
    else
        RaiseCallback("OnLaunch");
}

void CUIControlBase::OnMouseDown(const UIEvent&)
{
    if (!m_activeParent)
        return;
    CUIControlBase* parent = GetParentControl();
    if (!parent || !parent->GetParentControl())
        return;
    // The window: this control or the nearest ancestor whose parent is a dialog on the canvas.
    CUIControlBase* window = this;
    while (window && !window->IsOnDialogDirectlyOnCanvas())
        window = window->GetParentControl();
    if (window)
        RaiseHotKeys(window, this);
}

void CUIControlBase::OnMouseUp(const UIEvent&) {}
void CUIControlBase::OnMouseDragged(const UIEvent&) {}
void CUIControlBase::OnRightMouseUp(const UIEvent&) {}
void CUIControlBase::OnRightMouseDown(const UIEvent&)
{
    RaiseCallback("OnClick");
}
void CUIControlBase::OnRightMouseDragged(const UIEvent&) {}
void CUIControlBase::OnMiddleMouseUp(const UIEvent&) {}
void CUIControlBase::OnMiddleMouseDown(const UIEvent&) {}
void CUIControlBase::OnMiddleMouseDragged(const UIEvent&) {}

void CUIControlBase::OnMouseEnter(const UIEvent&)
{
    RunScript(m_overMove);
}

void CUIControlBase::OnMouseMove(const UIEvent&)
{
    RunScript(m_overMove);
    // The gameplay layer answers whether the local player's cursor goes back to mode 0 (and
    // resets it); without it there is no player and no reset.
    if (gCursorResetGate)
        gCursorResetGate();
}

void CUIControlBase::OnMouseLeave(const UIEvent&)
{
    RunScript(m_mouseLeave);
}

bool CUIControlBase::OnWheelUp(const UIEvent& event)
{
    if (!m_visible || !m_awake)
        return true;
    CUIControlBase* parent = GetParentControl();
    return parent ? parent->OnWheelUp(event) : false;
}

bool CUIControlBase::OnWheelDown(const UIEvent& event)
{
    if (!m_visible || !m_awake)
        return true;
    CUIControlBase* parent = GetParentControl();
    return parent ? parent->OnWheelDown(event) : false;
}

bool CUIControlBase::OnKeyDown(const UIEvent& event)
{
    CUIControlBase* parent = GetParentControl();
    return parent ? parent->OnKeyDown(event) : false;
}

bool CUIControlBase::OnKeyUp(const UIEvent& event)
{
    CUIControlBase* parent = GetParentControl();
    return parent ? parent->OnKeyUp(event) : false;
}

bool CUIControlBase::OnKeyChar(const UIEvent& event)
{
    CUIControlBase* parent = GetParentControl();
    return parent ? parent->OnKeyChar(event) : false;
}

bool CUIControlBase::OnKeyRepeat(const UIEvent& event)
{
    return OnKeyDown(event);
}

// ---- Drawing ----

namespace
{
// Where a text of width t starts inside a w x h box under the profile's justification: right and
// centre only when it fits, the top-rect form centred on the width of a "P" at the top.
CPoint2I JustifiedOffset(const CUIStyle& profile, CGraphicFont& font, RHXi32 t, RHXi32 w, RHXi32 h)
{
    RHXi32 dx = 0;
    RHXi32 dy = (h - static_cast<RHXi32>(font.getHeight()) + 2) / 2;
    switch (profile.m_justify)
    {
    case CUIStyle::JustifyRight:
        dx = t > w ? 0 : w - t;
        break;
    case CUIStyle::JustifyCenter:
        dx = t > w ? 0 : (w - t) / 2;
        break;
    case CUIStyle::JustifyTopRect:
        dx = (w - static_cast<RHXi32>(font.getCharWidth('P'))) / 2;
        dy = 0;
        break;
    default:
        break;
    }
    return {dx, dy};
}
} // namespace

void CUIControlBase::RenderJustifiedText(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h, const char* text)
{
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    if (!font || !text)
        return;
    const CPoint2I offset = JustifiedOffset(*profile, *font, font->getTextWidth(text), w, h);
    CPoint2I at{x + offset.x, y + offset.y};
    if (m_bShadow)
        GSurface::drawTextShadow(font, at, text, m_shadowColor, profile->m_fontColors, 8);
    else
        GSurface::drawText(font, at, text, profile->m_fontColors, 8);
}

void CUIControlBase::RenderJustifiedTextClipped(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h, const char* text,
                                                const CColorF& shadowColor)
{
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    if (!font || !text)
        return;
    const RHXi32 t = font->getTextWidth(text);
    const CPoint2I offset = JustifiedOffset(*profile, *font, t, w, h);
    const RHXu32 length = static_cast<RHXu32>(std::strlen(text));
    const RHXu32 shown = t > w ? font->findLineBreak(text, length, w, false) : length;
    GSurface::drawTextNShadow(font, {x + offset.x, y + offset.y}, text, shown, shadowColor,
                              profile->m_fontColors, 8);
}

void CUIControlBase::RenderBitmapFrame(const CPoint2I& offset)
{
    CUIStyle* profile = GetProfile();
    CUIStyle* named = nullptr;
    const bool renamed = profile->GetName() && CUIStyle::Find(profile->GetName(), named) && named != profile &&
                         named->m_bitmap != profile->m_bitmap;
    if (renamed || profile->GetBitmapRectCount() == 0)
    {
        if (renamed)
            profile->SyncFromNamedProfile();
        profile->BuildBitmapArrayRects();
    }
    if (profile->GetBitmapRectCount() < 9)
        return;
    const CTextureRef& texture = profile->GetBitmapTexture();
    CRectI R[9];
    for (RHXu32 i = 0; i < 9; ++i)
        R[i] = profile->GetBitmapRect(i);
    const RHXi32 ox = offset.x, oy = offset.y, W = m_extent.x, H = m_extent.y;
    GSurface::clearModulateColor();
    auto draw = [&](const CRectI& src, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
    {
        CRectI dst;
        dst.Set(x, y, w, h);
        GSurface::drawBitmapStretchSR(texture, dst, src);
    };
    auto inset = [](CRectI r, bool horizontal, bool vertical)
    {
        if (horizontal)
        {
            r.point.x += 1;
            r.extent.x -= 2;
        }
        if (vertical)
        {
            r.point.y += 1;
            r.extent.y -= 2;
        }
        return r;
    };
    draw(R[0], ox, oy, R[0].extent.x, R[0].extent.y);
    draw(R[2], ox + W - R[2].extent.x, oy, R[2].extent.x, R[2].extent.y);
    draw(R[6], ox, oy + H - R[6].extent.y, R[6].extent.x, R[6].extent.y);
    draw(R[8], ox + W - R[8].extent.x, oy + H - R[8].extent.y, R[8].extent.x, R[8].extent.y);
    draw(inset(R[1], true, false), ox + R[0].extent.x, oy, W - R[0].extent.x - R[2].extent.x, R[1].extent.y);
    draw(inset(R[7], true, false), ox + R[6].extent.x, oy + H - R[7].extent.y, W - R[6].extent.x - R[8].extent.x,
         R[7].extent.y);
    draw(inset(R[3], false, true), ox, oy + R[0].extent.y, R[3].extent.x, H - R[6].extent.y - R[0].extent.y);
    draw(inset(R[5], false, true), ox + W - R[5].extent.x, oy + R[2].extent.y, R[5].extent.x,
         H - R[8].extent.y - R[2].extent.y);
    draw(inset(R[4], true, true), ox + R[3].extent.x, oy + R[1].extent.y, W - R[5].extent.x - R[3].extent.x,
         H - R[7].extent.y - R[1].extent.y);
}

void CUIControlBase::RenderChildren(const CPoint2I& offset, const CRectI& updateRect)
{
    const CListMark<std::vector<CObjectBase*>> scope(gMemberSnapshots);
    gMemberSnapshots.insert(gMemberSnapshots.end(), begin(), end());
    const std::size_t last = gMemberSnapshots.size();
    for (std::size_t i = scope.First(); i < last; ++i)
    {
        CObjectBase* member = gMemberSnapshots[i];
        CUIControlBase* child = IsMember(member) ? AsControl(member) : nullptr;
        if (!child || !child->m_visible)
            continue;
        CRectI r;
        r.point = {offset.x + child->m_position.x, offset.y + child->m_position.y};
        r.extent = child->m_extent;
        child->PrepareClipRect(r);
        const RHXi32 left = std::max(r.point.x, updateRect.point.x);
        const RHXi32 top = std::max(r.point.y, updateRect.point.y);
        const RHXi32 right = std::min(r.point.x + r.extent.x, updateRect.point.x + updateRect.extent.x);
        const RHXi32 bottom = std::min(r.point.y + r.extent.y, updateRect.point.y + updateRect.extent.y);
        if (right <= left || bottom <= top)
            continue;
        CRectI clipped;
        clipped.Set(left, top, right - left, bottom - top);
        GSurface::setClipRect(clipped);
        GLActiveTable.glDisable(GL_CULL_FACE);
        child->OnRender(r.point, clipped);
    }
}

void CUIControlBase::DrawProfileFrame(const CPoint2I& offset)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    CRectI r;
    r.point = offset;
    r.extent = m_extent;
    if (profile->m_border == BorderBitmap)
        RenderBitmapFrame(offset);
    else if (profile->m_border != BorderNone)
        DrawProfileBorder(r, profile);
}

void CUIControlBase::ResetFocusSearch(bool next)
{
    if (next)
        gFoundCurrent = nullptr;
    else
        gLastFocusable = nullptr;
}

void CUIControlBase::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (profile)
    {
        AcquireProfileResources();
        CRectI r;
        r.point = offset;
        r.extent = m_extent;
        if (profile->m_opaque)
            GSurface::drawRectFill(r, profile->m_fillColor);
        DrawProfileFrame(offset);
    }
    RenderChildren(offset, updateRect);
    if (profile)
    {
        GSurface::setClipRect(updateRect);
        RenderMarkup(offset, updateRect);
    }
    GSurface::clearModulateColor();
}
