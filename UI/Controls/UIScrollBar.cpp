// The scroll container: layout of the view and the bars, thumbs, scrolling, hit regions, mouse,
// wheel and keys, and the bars drawn from the profile's bitmap pieces.
#include "UI/Controls/UIScrollBar.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/ProfileBorder.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUIScrollBar> CUIScrollBar::sClassRecord("CUIScrollBar");

namespace
{
constexpr const char* kClass = "CUIScrollBar";

// Key codes of the scroll keys.
constexpr RHXu8 kKeyPageDown = 11;
constexpr RHXu8 kKeyPageUp = 12;
constexpr RHXu8 kKeyLeft = 15;
constexpr RHXu8 kKeyUp = 16;
constexpr RHXu8 kKeyRight = 17;
constexpr RHXu8 kKeyDown = 18;
// Modifier bits of either control key.
constexpr RHXu8 kControlBits = 0x0C;

const CEnumTable::Row kBehaviorRows[] = {{ScrollBarAlwaysOn, "alwaysOn"},
                                         {ScrollBarAlwaysOff, "alwaysOff"},
                                         {ScrollBarDynamic, "dynamic"},
                                         {ScrollBarLeft, "left"},
                                         {ScrollBarRight, "right"}};
const CEnumTable kBehaviorTable = {5, kBehaviorRows};

RHXi32 ClampToInt(RHXi64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(v, INT_MIN, INT_MAX));
}

CUIScrollBar* Self(CObjectBase* object)
{
    return static_cast<CUIScrollBar*>(object);
}

void ScriptScrollToTop(CObjectBase* object, RHXi32, const char**)
{
    Self(object)->ScrollToOffset(0, 0);
}

void ScriptScrollToBottom(CObjectBase* object, RHXi32, const char**)
{
    Self(object)->ScrollToOffset(0, INT_MAX);
}

// The thumb of one bar: its length and its position along the trough (from troughStart).
void FitThumb(RHXi32 trough, RHXi32 troughStart, RHXi32 view, RHXi32 content, RHXi32 offset, RHXi32 minLength,
              bool constant, RHXi32& length, RHXi32& position)
{
    // A short trough, a view of no size or a degenerate content must not wrap: everything in 64
    // bits, the thumb no longer than its trough.
    const RHXi64 l = std::max<RHXi32>(trough, 0);
    const RHXi64 v = std::max<RHXi32>(view, 0);
    const RHXi64 c = std::max<RHXi32>(content, 1);
    RHXi64 len = constant ? minLength : std::max<RHXi64>(minLength, l * v / c);
    len = std::clamp<RHXi64>(len, 0, l);
    const RHXi64 range = c - v;
    const RHXi64 off = std::clamp<RHXi64>(offset, 0, std::max<RHXi64>(range, 0));
    length = static_cast<RHXi32>(len);
    position = ClampToInt(troughStart + (range > 0 ? (l - len) * off / range : 0));
}

bool Outside(const CRectI& r, const CPoint2I& p, RHXi32 grow)
{
    return p.x < r.point.x - grow || p.x > r.point.x + r.extent.x - 1 + grow || p.y < r.point.y - grow ||
           p.y > r.point.y + r.extent.y - 1 + grow;
}
} // namespace

CUIScrollBar::CUIScrollBar()
{
    m_extent = {200, 200};
}

CUIScrollBar::~CUIScrollBar()
{
    m_barTexture.release();
}

CClassBase* CUIScrollBar::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIScrollBar::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIScrollBar;
    CClassBase::AddField("willFirstRespond", TypeBool, OBJECT_FIELD_OFFSET(C, m_willFirstRespond));
    CClassBase::AddField("hScrollBar", TypeEnum, OBJECT_FIELD_OFFSET(C, m_hScrollBar), 1, &kBehaviorTable);
    CClassBase::AddField("vScrollBar", TypeEnum, OBJECT_FIELD_OFFSET(C, m_vScrollBar), 1, &kBehaviorTable);
    CClassBase::AddField("vScrollBarPos", TypeEnum, OBJECT_FIELD_OFFSET(C, m_vScrollBarPos), 1, &kBehaviorTable);
    CClassBase::AddField("constantThumbHeight", TypeBool, OBJECT_FIELD_OFFSET(C, m_constantThumbHeight));
    CClassBase::AddField("childMargin", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_childMargin));
    CClassBase::AddField("defaultLineHeight", TypeS32, OBJECT_FIELD_OFFSET(C, m_defaultLineHeight));
}

void CUIScrollBar::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "scrollToTop", ScriptScrollToTop,
                       "() - scrolls the scroll control to the top of the child content area.", 2, 2);
    Con::addVoidMethod(kClass, "scrollToBottom", ScriptScrollToBottom,
                       "() - scrolls the scroll control to the bottom of the child content area.", 2, 2);
}

// ---- Helpers ----

CUIControlBase* CUIScrollBar::FirstChild() const
{
    return Count() ? ChildAt(0) : nullptr;
}

RHXi32 CUIScrollBar::BorderThickness() const
{
    const CUIStyle* profile = GetProfile();
    return profile ? profile->m_borderThickness : 0;
}

const CRectI& CUIScrollBar::Piece(RHXu32 index) const
{
    static const CRectI kNone{};
    const CUIStyle* profile = GetProfile();
    if (!profile || index >= profile->GetBitmapRectCount())
        return kNone;
    return profile->GetBitmapRect(index);
}

bool CUIScrollBar::IsNamed(const char* name) const
{
    return GetName() && std::strcmp(GetName(), name) == 0;
}

// ---- Tree and geometry ----

void CUIScrollBar::AddObject(CObjectBase* object)
{
    CUIControlBase::AddObject(object);
    UpdateLayout();
}

void CUIScrollBar::RemoveObject(CObjectBase* object)
{
    const bool member = IsMember(object);
    CUIControlBase::RemoveObject(object);
    if (!member)
        return;
    // The dragged content is gone: the drag ends and the layout forgets the child.
    if (m_pressedRegion == VertThumb || m_pressedRegion == HorizThumb)
    {
        m_pressedRegion = NoRegion;
        m_pressedInside = false;
        ReleaseMouse();
    }
    m_childPos = {m_childMargin.x + 2, m_childMargin.y + 2};
    m_childExtent = {0, 0};
    m_scrollOffset = {0, 0};
    UpdateLayout();
}

void CUIScrollBar::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    UpdateLayout();
}

void CUIScrollBar::OnChildResized(CUIControlBase*)
{
    UpdateLayout();
}

// ---- Layout ----

void CUIScrollBar::UpdateLayout()
{
    const RHXi32 b = BorderThickness();
    m_contentPos = {m_childMargin.x + b, m_childMargin.y + b};
    m_contentExtent = {m_extent.x - 2 * m_childMargin.x - 2 * b, m_extent.y - 2 * m_childMargin.y - 2 * b};
    m_vBarShown = m_vScrollBar == ScrollBarAlwaysOn;
    m_hBarShown = m_hScrollBar == ScrollBarAlwaysOn;
    m_hScrollable = m_vScrollable = false;
    InvalidateSelf();
    if (FitChild())
    {
        if (m_childExtent.x > m_contentExtent.x && m_hScrollBar == ScrollBarDynamic)
            m_hBarShown = true;
        const bool hShownBefore = m_hBarShown;
        if (m_hBarShown)
            m_contentExtent.y -= m_barThickness;
        if (m_childExtent.y > m_contentExtent.y && m_vScrollBar == ScrollBarDynamic)
            m_vBarShown = true;
        if (m_vBarShown)
        {
            m_contentExtent.x -= m_barThickness;
            if (m_vScrollBarPos == ScrollBarLeft)
                m_contentPos.x += m_barThickness;
            if (m_childExtent.x > m_contentExtent.x && !hShownBefore && m_hScrollBar == ScrollBarDynamic)
            {
                m_hBarShown = true;
                m_contentExtent.y -= m_barThickness;
            }
        }
        auto clampAxis = [](RHXi32 childPos, RHXi32 childExtent, RHXi32 viewPos, RHXi32 viewExtent)
        {
            if (childPos > viewPos)
                return viewPos - childPos;
            const RHXi32 gap = (viewPos + viewExtent) - (childPos + childExtent);
            if (gap > 0)
                return std::min(viewPos - childPos, gap);
            return 0;
        };
        m_childPos.x += clampAxis(m_childPos.x, m_childExtent.x, m_contentPos.x, m_contentExtent.x);
        m_childPos.y += clampAxis(m_childPos.y, m_childExtent.y, m_contentPos.y, m_contentExtent.y);
        m_hScrollable = m_childExtent.x > m_contentExtent.x;
        m_vScrollable = m_childExtent.y > m_contentExtent.y;
        m_scrollOffset = {m_contentPos.x - m_childPos.x, m_contentPos.y - m_childPos.y};
    }
    LayoutBarRects();
    UpdateThumbs();
}

bool CUIScrollBar::FitChild()
{
    CUIControlBase* child = FirstChild();
    if (!child)
        return false;
    m_childExtent = child->GetExtent();
    m_contentExtent.x += m_childMargin.x;
    m_contentExtent.y += m_childMargin.y;
    if (m_childExtent.y <= m_contentExtent.y)
    {
        m_childPos = {m_childMargin.x + 2, m_childMargin.y + 2};
        child->m_position = m_childPos;
    }
    else if (m_childPos.y + m_childExtent.y < m_contentExtent.y)
    {
        const RHXi32 gap = m_contentExtent.y + m_childMargin.y - m_childPos.y - m_childExtent.y + 2;
        m_childPos.y += gap;
        m_childExtent.y += gap;
        child->m_position = m_childPos;
    }
    else if (m_childPos.y + m_childExtent.y > m_contentExtent.y)
        child->m_position = m_childPos;
    return true;
}

void CUIScrollBar::LayoutBarRects()
{
    const RHXi32 b = BorderThickness(), t = m_barThickness, a = m_arrowLength;
    const RHXi32 w = m_extent.x, h = m_extent.y;
    if (m_hBarShown)
    {
        m_leftArrowRect.Set(b, h - b - t - 1, a, t);
        m_rightArrowRect.Set(w - b - a - (m_vBarShown ? t : 0), h - b - t - 1, a, t);
        m_hTroughRect.Set(b + a, h - b - t - 1, m_rightArrowRect.point.x - b - a, t);
    }
    if (m_vBarShown && (m_vScrollBarPos == ScrollBarRight || m_vScrollBarPos == ScrollBarLeft))
    {
        const RHXi32 x = m_vScrollBarPos == ScrollBarRight ? w - b - t : b;
        m_upArrowRect.Set(x, b, t, a);
        m_downArrowRect.Set(x, h - b - a - (m_hBarShown ? t + 1 : 0), t, a);
        m_vTroughRect.Set(x, b + a, t, m_downArrowRect.point.y - b - a);
    }
}

void CUIScrollBar::UpdateThumbs()
{
    if (m_hScrollable)
        FitThumb(m_hTroughRect.extent.x, m_hTroughRect.point.x, m_contentExtent.x, m_childExtent.x, m_scrollOffset.x,
                 m_minThumbLength, m_constantThumbHeight, m_hThumbLength, m_hThumbPos);
    if (m_vScrollable)
        FitThumb(m_vTroughRect.extent.y, m_vTroughRect.point.y, m_contentExtent.y, m_childExtent.y, m_scrollOffset.y,
                 m_minThumbLength, m_constantThumbHeight, m_vThumbLength, m_vThumbPos);
}

// ---- Scrolling ----

void CUIScrollBar::ScrollToOffset(RHXi32 x, RHXi32 y)
{
    if (!FirstChild())
        return;
    InvalidateSelf();
    const RHXi64 maxX = RHXi64(m_childExtent.x) - m_contentExtent.x;
    const RHXi64 maxY = RHXi64(m_childExtent.y) - m_contentExtent.y;
    const RHXi32 nx = ClampToInt(std::max<RHXi64>(std::min<RHXi64>(x, maxX), 0));
    const RHXi32 ny = ClampToInt(std::max<RHXi64>(std::min<RHXi64>(y, maxY), 0));
    const RHXi32 dx = nx - m_scrollOffset.x, dy = ny - m_scrollOffset.y;
    m_scrollOffset = {nx, ny};
    m_childPos.x -= dx;
    m_childPos.y -= dy;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            child->m_position = {child->m_position.x - dx, child->m_position.y - dy};
    UpdateThumbs();
}

void CUIScrollBar::ScrollByDelta(RHXi32 dx, RHXi32 dy)
{
    ScrollToOffset(ClampToInt(RHXi64(m_scrollOffset.x) + dx), ClampToInt(RHXi64(m_scrollOffset.y) + dy));
}

void CUIScrollBar::RevealRect(RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height)
{
    width = std::min(width, m_contentExtent.x);
    height = std::min(height, m_contentExtent.y);
    auto delta = [](RHXi64 p, RHXi64 size, RHXi64 offset, RHXi64 view) -> RHXi64
    {
        if (p < offset)
            return p - offset;
        const RHXi64 beyond = p + size - (offset + view);
        return beyond > 0 ? beyond : 0;
    };
    const RHXi64 dx = delta(x, width, m_scrollOffset.x, m_contentExtent.x);
    const RHXi64 dy = delta(y, height, m_scrollOffset.y, m_contentExtent.y);
    if (dx == 0 && dy == 0)
        return;
    ScrollToOffset(ClampToInt(m_scrollOffset.x + dx), ClampToInt(m_scrollOffset.y + dy));
}

void CUIScrollBar::PageAndLine(RHXi32& pageV, RHXi32& pageH, RHXi32& lineV, RHXi32& lineH)
{
    lineV = 16;
    lineH = 30;
    if (CUIControlBase* child = FirstChild())
        child->GetScrollLineSize(lineV, lineH);
    // A line at least as long as the view (or a view of no size) pages by one pixel.
    pageV = RHXu32(lineV) < RHXu32(m_contentExtent.y) && m_contentExtent.y > 0 ? m_contentExtent.y - lineV : 1;
    pageH = RHXu32(lineH) < RHXu32(m_contentExtent.x) && m_contentExtent.x > 0 ? m_contentExtent.x - lineH : 1;
}

void CUIScrollBar::ScrollRegionStep(ScrollRegion region)
{
    InvalidateSelf();
    if (!FirstChild())
        return;
    RHXi32 pageV, pageH, lineV, lineH;
    PageAndLine(pageV, pageH, lineV, lineH);
    if (m_vScrollable)
    {
        switch (region)
        {
        case UpArrow: ScrollByDelta(0, -lineV); break;
        case DownArrow: ScrollByDelta(0, lineV); break;
        case PageUp: ScrollByDelta(0, -pageV); break;
        case PageDown: ScrollByDelta(0, pageV); break;
        default: break;
        }
    }
    if (m_hScrollable)
    {
        switch (region)
        {
        case LeftArrow: ScrollByDelta(-lineH, 0); break;
        case RightArrow: ScrollByDelta(lineH, 0); break;
        case PageLeft: ScrollByDelta(-pageH, 0); break;
        case PageRight: ScrollByDelta(pageH, 0); break;
        default: break;
        }
    }
}

ScrollRegion CUIScrollBar::HitTestRegion(const CPoint2I& p) const
{
    if (m_vScrollable && m_vBarShown)
    {
        if (m_upArrowRect.PointInRect(p))
            return UpArrow;
        if (m_downArrowRect.PointInRect(p))
            return DownArrow;
        if (m_vTroughRect.PointInRect(p))
        {
            if (p.y < m_vThumbPos)
                return PageUp;
            return p.y < m_vThumbPos + m_vThumbLength ? VertThumb : PageDown;
        }
    }
    if (!(m_hScrollable && m_hBarShown))
        return NoRegion;
    if (m_leftArrowRect.PointInRect(p))
        return LeftArrow;
    if (m_rightArrowRect.PointInRect(p))
        return RightArrow;
    if (m_hTroughRect.PointInRect(p))
    {
        if (p.x < m_hThumbPos)
            return PageLeft;
        return p.x < m_hThumbPos + m_hThumbLength ? HorizThumb : PageRight;
    }
    return NoRegion;
}

// ---- Lifecycle ----

bool CUIScrollBar::OnWakeUp()
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    if (!CUIControlBase::OnWakeUp())
        return false;
    // The base binds the default profile when none was named: acquire that one now.
    AcquireProfileResources();
    CUIStyle* profile = GetProfile();
    RHXu32 pieces = 0;
    if (profile)
    {
        m_barTexture = profile->GetBitmapTexture();
        if (!m_barTexture.isNull())
            m_barTexture.setFilterNearest();
        pieces = profile->BuildBitmapArrayRects();
    }
    if (pieces < kMinBitmapRects)
    {
        // Too few pieces for the bars: the wake fails (the base reports it with the control's name).
        m_barTexture.release();
        CUIControlBase::OnSleep();
        return false;
    }
    m_minThumbLength = Piece(12).extent.y + Piece(6).extent.y;
    m_arrowLength = Piece(0).extent.y;
    UpdateLayout();
    return true;
}

void CUIScrollBar::OnSleep()
{
    CUIControlBase::OnSleep();
    m_barTexture.release();
    m_pressedRegion = NoRegion;
    m_pressedInside = false;
}

// ---- Mouse, wheel and keys ----

void CUIScrollBar::OnMouseDown(const UIEvent& event)
{
    CaptureMouse();
    FocusSelf();
    InvalidateSelf();
    const CPoint2I local = GlobalToLocal(event.point);
    m_pressedRegion = HitTestRegion(local);
    m_pressedInside = true;
    ScrollRegionStep(m_pressedRegion);
    if (m_pressedRegion == VertThumb)
    {
        m_dragStartOffset = m_scrollOffset;
        m_dragGrab = local.y - m_vThumbPos;
    }
    else if (m_pressedRegion == HorizThumb)
    {
        m_dragStartOffset = m_scrollOffset;
        m_dragGrab = local.x - m_hThumbPos;
    }
    else if (m_pressedRegion == NoRegion && IsNamed("ChatScrollHud"))
    {
        // The chat window lets presses beside its bars through to the play view (when it exists).
        CUIControlBase* playView = AsControl(LookupObject("UiGamePlay"));
        if (playView && playView != this)
            playView->OnMouseDown(event);
    }
}

void CUIScrollBar::OnMouseDragged(const UIEvent& event)
{
    const CPoint2I local = GlobalToLocal(event.point);
    InvalidateSelf();
    if (m_pressedRegion != VertThumb && m_pressedRegion != HorizThumb)
    {
        m_pressedInside = HitTestRegion(local) == m_pressedRegion;
        return;
    }
    if (m_pressedRegion == VertThumb)
    {
        if (Outside(m_vTroughRect, local, m_barThickness))
            ScrollToOffset(m_dragStartOffset.x, m_dragStartOffset.y);
        else if (local.y - m_dragGrab != m_vThumbPos)
        {
            // A thumb that fills its trough cannot move: no scroll (and no division by zero).
            const RHXi64 travel = RHXi64(m_vTroughRect.extent.y) - m_vThumbLength;
            if (travel > 0)
                ScrollToOffset(m_dragStartOffset.x,
                               ClampToInt((RHXi64(m_childExtent.y) - m_contentExtent.y) *
                                          (RHXi64(local.y) - m_dragGrab - m_vTroughRect.point.y) / travel));
        }
    }
    else
    {
        if (Outside(m_hTroughRect, local, m_barThickness))
            ScrollToOffset(m_dragStartOffset.x, m_dragStartOffset.y);
        else if (local.x - m_dragGrab != m_hThumbPos)
        {
            const RHXi64 travel = RHXi64(m_hTroughRect.extent.x) - m_hThumbLength;
            if (travel > 0)
                ScrollToOffset(ClampToInt((RHXi64(m_childExtent.x) - m_contentExtent.x) *
                                          (RHXi64(local.x) - m_dragGrab - m_hTroughRect.point.x) / travel),
                               m_dragStartOffset.y);
        }
    }
    if (IsNamed("ctrl_BuddyList"))
        Con::callFunction(1, "ClearBuddyRightDsp");
}

void CUIScrollBar::OnMouseUp(const UIEvent&)
{
    ReleaseMouse();
    InvalidateSelf();
    m_pressedRegion = NoRegion;
    m_pressedInside = false;
    if (IsNamed("ctrl_BuddyList"))
        Con::callFunction(1, "ClearBuddyRightDsp");
}

void CUIScrollBar::OnRightMouseUp(const UIEvent& event)
{
    if (!IsNamed("ctrl_BuddyList"))
        return;
    CUIControlBase* blank = AsControl(LookupObject("Right_Blank"));
    if (!blank)
        return;
    Con::callFunction(1, "ClearBuddyRightDsp");
    const CPoint2I local = GlobalToLocal(event.point);
    blank->m_position = {local.x + 2, local.y};
    blank->ApplyVisible(true);
}

void CUIScrollBar::OnMouseEnter(const UIEvent&)
{
    UIControlHooks::SetGameplayCursorMode(0);
}

bool CUIScrollBar::WheelStep(const UIEvent& event, ScrollRegion region)
{
    if (!m_awake || !m_visible)
        return false;
    ScrollRegionStep(region);
    // The content moved under the cursor: the children see the mouse move over their new place.
    // A copy of the members, since a child's handler may remove itself or others.
    std::vector<CObjectBase*> members(begin(), end());
    for (CObjectBase* member : members)
        if (IsMember(member))
            if (CUIControlBase* child = AsControl(member))
                child->OnMouseMove(event);
    return true;
}

bool CUIScrollBar::OnWheelUp(const UIEvent& event)
{
    return WheelStep(event, (event.modifier & kControlBits) ? PageUp : UpArrow);
}

bool CUIScrollBar::OnWheelDown(const UIEvent& event)
{
    return WheelStep(event, (event.modifier & kControlBits) ? PageDown : DownArrow);
}

bool CUIScrollBar::OnKeyDown(const UIEvent& event)
{
    if (!m_willFirstRespond)
        return CUIControlBase::OnKeyDown(event);
    RHXi32 pageV, pageH, lineV, lineH;
    switch (event.keyCode)
    {
    case kKeyPageDown:
    case kKeyPageUp:
        if (FirstChild() && m_vScrollable)
        {
            PageAndLine(pageV, pageH, lineV, lineH);
            ScrollByDelta(0, event.keyCode == kKeyPageDown ? pageV : -pageV);
        }
        return true;
    case kKeyLeft:
    case kKeyRight:
        if (FirstChild() && m_hScrollable)
        {
            PageAndLine(pageV, pageH, lineV, lineH);
            ScrollByDelta(event.keyCode == kKeyRight ? lineH : -lineH, 0);
        }
        return true;
    case kKeyUp: ScrollRegionStep(UpArrow); return true;
    case kKeyDown: ScrollRegionStep(DownArrow); return true;
    default: return CUIControlBase::OnKeyDown(event);
    }
}

CUIControlBase* CUIScrollBar::FindControlAt(const CPoint2I& p, RHXi32 layer)
{
    const RHXi32 b = BorderThickness();
    if (p.x < b || p.y < b || p.x >= m_extent.x - b - (m_vBarShown ? m_barThickness : 0) ||
        p.y >= m_extent.y - b - (m_hBarShown ? m_barThickness : 0))
        return this;
    return CUIControlBase::FindControlAt(p, layer);
}

// ---- Drawing ----

void CUIScrollBar::DrawPiece(RHXu32 index, const CPoint2I& at)
{
    GSurface::clearModulateColor();
    GSurface::drawBitmapSR(m_barTexture, at, Piece(index));
}

void CUIScrollBar::StretchPiece(RHXu32 index, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    GSurface::clearModulateColor();
    CRectI dst;
    dst.Set(x, y, w, h);
    GSurface::drawBitmapStretchSR(m_barTexture, dst, Piece(index));
}

void CUIScrollBar::OnRender(const CPoint2I& offset, const CRectI& updateRect)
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
        if (profile->m_border != 0)
            DrawProfileBorder(r, profile);
    }
    // The pieces are the profile's: a profile assigned later with too few pieces draws no bars.
    if (profile && profile->GetBitmapRectCount() >= kMinBitmapRects && !m_barTexture.isNull())
    {
        if (m_vBarShown)
            DrawVerticalBar(offset);
        if (m_hBarShown)
            DrawHorizontalBar(offset);
        if (m_vBarShown && m_hBarShown)
            DrawBarCorner(offset);
    }
    const RHXi32 left = std::max(offset.x + m_contentPos.x, updateRect.point.x);
    const RHXi32 top = std::max(offset.y + m_contentPos.y, updateRect.point.y);
    const RHXi32 right =
        std::min(offset.x + m_contentPos.x + m_contentExtent.x, updateRect.point.x + updateRect.extent.x);
    const RHXi32 bottom =
        std::min(offset.y + m_contentPos.y + m_contentExtent.y, updateRect.point.y + updateRect.extent.y);
    if (right > left && bottom > top)
    {
        CRectI clip;
        clip.Set(left, top, right - left, bottom - top);
        GSurface::setClipRect(clip);
        RenderChildren(offset, clip);
    }
    GSurface::clearModulateColor();
}

void CUIScrollBar::DrawVerticalBar(const CPoint2I& offset)
{
    auto pressed = [&](ScrollRegion region) { return m_pressedRegion == region && m_pressedInside; };
    CPoint2I p{offset.x + m_upArrowRect.point.x, offset.y + m_upArrowRect.point.y};
    DrawPiece(!m_vScrollable ? 2 : pressed(UpArrow) ? 1 : 0, p);
    p.y += m_arrowLength;
    const RHXi32 end = offset.y + (m_vScrollable ? m_vThumbPos : m_downArrowRect.point.y);
    if (p.y < end)
    {
        const RHXu32 trough = !m_vScrollable ? 17 : pressed(PageUp) ? 16 : 15;
        StretchPiece(trough, p.x, p.y, Piece(trough).extent.x, end - p.y);
    }
    p.y = end;
    if (m_vScrollable)
    {
        const RHXu32 k = pressed(VertThumb) ? 1 : 0;
        DrawPiece(6 + k, p);
        p.y += Piece(6 + k).extent.y;
        const RHXi32 capTop = offset.y + m_vThumbPos + m_vThumbLength - Piece(12 + k).extent.y;
        if (p.y < capTop)
            StretchPiece(9 + k, p.x, p.y, Piece(9 + k).extent.x, capTop - p.y);
        p.y = capTop;
        DrawPiece(12 + k, p);
        p.y += Piece(12 + k).extent.y;
        const RHXi32 troughEnd = offset.y + m_vTroughRect.point.y + m_vTroughRect.extent.y - 1;
        if (p.y < troughEnd)
        {
            const RHXu32 trough = pressed(PageDown) ? 16 : 15;
            StretchPiece(trough, p.x, p.y, Piece(trough).extent.x, troughEnd - p.y);
        }
        p.y = troughEnd;
    }
    DrawPiece(!m_vScrollable ? 5 : pressed(DownArrow) ? 4 : 3, p);
}

void CUIScrollBar::DrawHorizontalBar(const CPoint2I& offset)
{
    auto pressed = [&](ScrollRegion region) { return m_pressedRegion == region && m_pressedInside; };
    CPoint2I p{offset.x + m_leftArrowRect.point.x, offset.y + m_leftArrowRect.point.y};
    const RHXu32 leftArrow = !m_hScrollable ? 20 : pressed(LeftArrow) ? 19 : 18;
    DrawPiece(leftArrow, p);
    p.x += Piece(leftArrow).extent.x;
    const RHXi32 end = offset.x + (m_hScrollable ? m_hThumbPos : m_rightArrowRect.point.x);
    if (p.x < end)
    {
        const RHXu32 trough = !m_hScrollable ? 35 : pressed(PageLeft) ? 34 : 33;
        StretchPiece(trough, p.x, p.y, end - p.x, Piece(trough).extent.y);
    }
    p.x = end;
    if (m_hScrollable)
    {
        const RHXu32 k = pressed(HorizThumb) ? 1 : 0;
        DrawPiece(24 + k, p);
        p.x += Piece(24 + k).extent.x;
        const RHXi32 capLeft = offset.x + m_hThumbPos + m_hThumbLength - Piece(30 + k).extent.x;
        if (p.x < capLeft)
            StretchPiece(27 + k, p.x, p.y, capLeft - p.x, Piece(27 + k).extent.y);
        p.x = capLeft;
        DrawPiece(30 + k, p);
        p.x += Piece(30 + k).extent.x;
        const RHXi32 troughEnd = offset.x + m_hTroughRect.point.x + m_hTroughRect.extent.x - 1;
        if (p.x < troughEnd)
        {
            const RHXu32 trough = pressed(PageRight) ? 34 : 33;
            StretchPiece(trough, p.x, p.y, troughEnd - p.x, Piece(trough).extent.y);
        }
        p.x = troughEnd;
    }
    DrawPiece(!m_hScrollable ? 23 : pressed(RightArrow) ? 22 : 21, p);
}

void CUIScrollBar::DrawBarCorner(const CPoint2I&) {}
