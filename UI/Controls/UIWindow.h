// The frame window: a title bar, edges and buttons drawn from the profile's bitmap pieces around
// a filled client area with its child controls; moved, resized, maximised and minimised by mouse,
// cycled with Ctrl+Tab, closed by its script command.
#pragma once

#include "Math/Point.h"
#include "Math/Rect.h"
#include "UI/Controls/UIText.h"

// Main thread only. Script class "CUIWindow"; its text is the title. Keyboard focus stays inside
// the window: tab traversal wraps within it and the focused child is remembered.
class CUIWindow : public CUIText
{
  public:
    // The frame uses profile pieces 0 to 22; a profile cut into fewer draws no frame.
    static constexpr RHXu32 kFramePieces = 23;
    // Minimised windows are this wide, in slots this far apart, and need a parent this wide.
    static constexpr RHXi32 kMinimisedWidth = 98;
    static constexpr RHXi32 kSlotPitch = 100;
    static constexpr RHXi32 kMinParentWidth = 100;
    static constexpr RHXu32 kMaxSlots = 32;

    CUIWindow();

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIText::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIWindow> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    CUIControlBase* PreviousFocusable(CUIControlBase* current, bool reset) override;
    CUIControlBase* NextFocusable(CUIControlBase* current, bool reset) override;
    CUIControlBase* FindControlAt(const CPoint2I& point, RHXi32 layer) override;

    // Moves the window to the head of its parent's children and gives the keyboard focus to its
    // focused child.
    void Activate();

    // Slots per row of minimised windows inside a parent of this width: they never reach past
    // its right edge.
    static RHXi32 SlotsPerRow(RHXi32 parentWidth);

    bool IsMinimised() const { return m_minimised; }
    bool IsMaximised() const { return m_maximised; }
    RHXi32 GetMinimisedSlot() const { return m_minimisedSlot; }
    RHXi32 GetTabIndex() const { return m_tabIndex; }
    RHXi32 GetTitleHeight() const { return m_titleHeight; }
    const CRectI& CloseRect() const { return m_closeRect; }
    const CRectI& MaximiseRect() const { return m_maximiseRect; }
    const CRectI& MinimiseRect() const { return m_minimiseRect; }

    // ---- Persistent fields ----
    bool m_resizeWidth = true;
    bool m_resizeHeight = true;
    bool m_canMove = true;
    bool m_canClose = true;
    bool m_canMinimize = true;
    bool m_canMaximize = true;
    CPoint2I m_minSize{50, 50};
    const char* m_closeCommand;

  private:
    void LayoutButtons();
    // The cut pieces of the profile (0 when fewer than the frame needs).
    RHXu32 FramePieceCount() const;
    const CRectI& Piece(RHXu32 index) const;
    void Restore();
    void Minimise();
    void Maximise();
    void DrawFrame(const CPoint2I& offset, bool active);
    void DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y);
    // A piece (its source shrunk as given) stretched over a rectangle, or repeated at its size.
    void FillWithPiece(RHXu32 index, bool shrinkX, bool shrinkY, const CRectI& dst, bool tile);

    RHXi32 m_titleHeight = 20;
    CPoint2I m_resizeZone{10, 10};
    CRectI m_closeRect{{80, 2}, {16, 16}};
    CRectI m_maximiseRect{{62, 2}, {16, 16}};
    CRectI m_minimiseRect{{44, 2}, {16, 16}};
    CPoint2I m_pressPosition{0, 0};
    CPoint2I m_pressExtent{0, 0};
    CPoint2I m_pressPoint{0, 0};
    CPoint2I m_restorePosition{0, 0};
    CPoint2I m_restoreExtent{0, 0};
    bool m_moving = false;
    bool m_resizingWidth = false;
    bool m_resizingHeight = false;
    bool m_closePressed = false;
    bool m_minimisePressed = false;
    bool m_maximisePressed = false;
    bool m_minimised = false;
    bool m_maximised = false;
    RHXi32 m_minimisedSlot = -1;
    RHXi32 m_tabIndex = -1;
};
