// The scroll container: a view onto its first child, with a vertical and a horizontal bar drawn
// from the profile's bitmap pieces, scrolled by arrows, troughs, thumbs, the wheel and keys.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"

// Hit regions of the bars.
enum ScrollRegion : RHXi32
{
    UpArrow = 0,
    DownArrow = 1,
    LeftArrow = 2,
    RightArrow = 3,
    PageUp = 4,   // vertical trough above the thumb
    PageDown = 5, // below it
    PageLeft = 6,
    PageRight = 7,
    VertThumb = 8,
    HorizThumb = 9,
    NoRegion = 10,
};

// When a bar is shown ("alwaysOn", "alwaysOff", "dynamic") and the side of the vertical bar
// ("right", "left"): one table for the three enumerated fields.
enum ScrollBarBehavior : RHXi32
{
    ScrollBarAlwaysOn = 0,
    ScrollBarAlwaysOff = 1,
    ScrollBarDynamic = 2,
    ScrollBarRight = 0,
    ScrollBarLeft = 1,
};

// Main thread only. The first child is the content: its extent decides the scroll range; every
// child moves with a scroll. Children reach the container by casting their parent.
class CUIScrollBar : public CUIControlBase
{
  public:
    // The bars need this many bitmap pieces (0..36).
    static constexpr RHXu32 kMinBitmapRects = 37;

    CUIScrollBar();
    ~CUIScrollBar() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIScrollBar> sClassRecord;

    // Base behaviour, then UpdateLayout.
    void AddObject(CObjectBase* object) override;
    // A child leaving ends a thumb drag and the layout forgets it.
    void RemoveObject(CObjectBase* object) override;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    bool OnWheelUp(const UIEvent& event) override;
    bool OnWheelDown(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnChildResized(CUIControlBase* child) override;
    CUIControlBase* FindControlAt(const CPoint2I& point, RHXi32 layer) override;

    // ---- Slots added after the control base's, in this order ----
    virtual void DrawVerticalBar(const CPoint2I& offset);
    virtual void DrawHorizontalBar(const CPoint2I& offset);
    virtual void DrawBarCorner(const CPoint2I& offset); // draws nothing
    // Records the first child's extent and places it; false without a child.
    virtual bool FitChild();
    virtual void LayoutBarRects();

    // ---- Operations for other controls ----
    void UpdateLayout();
    void UpdateThumbs();
    // Scrolls so that the view's top left shows child point (x, y), clamped to the range.
    void ScrollToOffset(RHXi32 x, RHXi32 y);
    // True when the view reaches the bottom of the content.
    bool ShowsContentBottom() const { return m_contentPos.y + m_contentExtent.y >= m_childPos.y + m_childExtent.y; }
    void ScrollByDelta(RHXi32 dx, RHXi32 dy);
    // Scrolls the least amount that brings the rectangle (content coordinates) into the view.
    void RevealRect(RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height);
    // What one press on the region does (once: holding the button does not repeat).
    void ScrollRegionStep(ScrollRegion region);
    // One wheel step: the region's step, then a mouse move for every child; false while asleep
    // or hidden.
    bool WheelStep(const UIEvent& event, ScrollRegion region);
    // The region under a control-local point.
    ScrollRegion HitTestRegion(const CPoint2I& local) const;

    // ---- Persistent fields ----
    bool m_willFirstRespond = true;
    RHXi32 m_hScrollBar = ScrollBarAlwaysOn;
    RHXi32 m_vScrollBar = ScrollBarAlwaysOn;
    RHXi32 m_vScrollBarPos = ScrollBarRight;
    bool m_constantThumbHeight = false;
    CPoint2I m_childMargin{0, 0};
    RHXi32 m_defaultLineHeight = 16;

    // ---- State ----
    bool m_hScrollable = false;
    bool m_vScrollable = false;
    bool m_hBarShown = false;
    bool m_vBarShown = false;
    CTextureRef m_barTexture;
    RHXi32 m_barThickness = 16;
    RHXi32 m_arrowLength = 16;
    const CUIStyle* m_barRectsOwner = nullptr; // the profile whose pieces the bars use
    RHXi32 m_hThumbLength = 0;
    RHXi32 m_hThumbPos = 0;
    RHXi32 m_vThumbLength = 0;
    RHXi32 m_vThumbPos = 0;
    RHXi32 m_minThumbLength = 0;
    CRectI m_upArrowRect{};
    CRectI m_downArrowRect{};
    CRectI m_leftArrowRect{};
    CRectI m_rightArrowRect{};
    CRectI m_hTroughRect{};
    CRectI m_vTroughRect{};
    CPoint2I m_contentPos{0, 0};
    CPoint2I m_contentExtent{0, 0};
    CPoint2I m_childPos{2, 2};
    CPoint2I m_childExtent{0, 0};
    CPoint2I m_scrollOffset{0, 0};
    CPoint2I m_dragStartOffset{0, 0};
    RHXi32 m_dragGrab = 0;
    ScrollRegion m_pressedRegion = NoRegion;
    bool m_pressedInside = false;

  private:
    CUIControlBase* FirstChild() const;
    RHXi32 BorderThickness() const;
    const CRectI& Piece(RHXu32 index) const;
    bool IsNamed(const char* name) const;
    void PageAndLine(RHXi32& pageV, RHXi32& pageH, RHXi32& lineV, RHXi32& lineH);
    void DrawPiece(RHXu32 index, const CPoint2I& at);
    void StretchPiece(RHXu32 index, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h);
};
