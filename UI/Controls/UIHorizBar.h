// CUIHorizBar: a caption bar drawn from three profile pieces and dragged by its left part within
// its parent.
#pragma once

#include "UI/Controls/UIText.h"

// Main thread only. Script class "CUIHorizBar".
class CUIHorizBar : public CUIText
{
  public:
    CUIHorizBar();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIText::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIHorizBar> sClassRecord;

    bool OnWakeUp() override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    bool IsDragging() const { return m_dragging; }

    bool m_canMove = true;
    RHXi32 m_gripWidth = 130;
    CPoint2I m_dragStartPosition{0, 0};
    CPoint2I m_dragStartExtent{0, 0};
    bool m_dragging = false;
    CPoint2I m_dragStartPoint{0, 0};
};
