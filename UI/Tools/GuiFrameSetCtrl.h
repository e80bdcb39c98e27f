// The frame set: a container that lays its children out in a grid of columns and rows separated
// by borders, which the user drags to resize the cells within each child's minimum extent.
#pragma once

#include <map>
#include <memory>

#include "Common/DynamicArray.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIControlBase.h"

class CUICursor;

// Main thread only. Script class "GuiFrameSetCtrl". Children fill the cells in row-major order;
// children beyond the last row are parked outside the control.
class GuiFrameSetCtrl : public CUIControlBase
{
  public:
    // Modes of "borderEnable", "borderMovable" and the per-child settings.
    enum Mode : RHXi32
    {
        AlwaysOn = 0,
        AlwaysOff = 1,
        Dynamic = 2,
    };
    // What a press hit.
    enum Region : RHXi32
    {
        ColumnBorder = 0,
        RowBorder = 1,
        Crossing = 2,
        NoBorder = 3,
    };
    // Size of a child parked outside the grid.
    static constexpr RHXi32 kParkedSize = 20;

    // One per child control.
    struct FrameSettings
    {
        RHXi32 borderEnable = Dynamic; // kept for scripts; drawing and dragging use the control's
        RHXi32 borderMovable = Dynamic;
        CPoint2I minExtent{0, 0};
    };

    GuiFrameSetCtrl();
    ~GuiFrameSetCtrl() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<GuiFrameSetCtrl> sClassRecord;

    bool OnAdd() override;
    void AddObject(CObjectBase* object) override;
    void RemoveObject(CObjectBase* object) override;
    void GetCursorState(void*& cursor, bool& show, const UIEvent& lastEvent) override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // Places the children in the cells; with balance the columns and rows are first spread evenly.
    void Layout(bool balance);
    // The border under a control-local point; with store the press state is recorded.
    Region HitTest(const CPoint2I& local, bool store);
    // The settings of the index-th child, or null (no such child, or not a control).
    FrameSettings* SettingsAt(RHXi32 index);
    FrameSettings* SettingsOf(CUIControlBase* child);
    // Looks up the four cursors by name when any is missing.
    void FindCursors();

    // ---- Script operations (errors go to the console) ----
    void AddColumn();
    void AddRow();
    void RemoveColumn();
    void RemoveRow();
    RHXi32 GetColumnOffset(RHXi32 index) const;
    RHXi32 GetRowOffset(RHXi32 index) const;
    void SetColumnOffset(RHXi32 index, RHXi32 offset);
    void SetRowOffset(RHXi32 index, RHXi32 offset);

    // ---- Fields ----
    CDynamicArray<RHXi32> m_columns;
    CDynamicArray<RHXi32> m_rows;
    // "MoveCursor", "UpDownCursor", "LeftRightCursor", "cursor_01".
    CObjectRef<CUICursor> m_cursors[4];
    RHXi32 m_borderWidth = 4;
    CColorI m_borderColor{0, 0, 0, 255};
    RHXi32 m_borderEnable = Dynamic;
    RHXi32 m_borderMovable = Dynamic;
    bool m_autoBalance = false;
    RHXi32 m_fudgeFactor = 0;
    RHXi32 m_hitRegion = NoBorder;
    CPoint2I m_dragOffset{0, 0};
    RHXi32 m_hitColumn = -1;
    RHXi32 m_hitRow = -1;

  private:
    // Each child control with its cell, in child order, stopping after the last row.
    template <class F> void ForEachCell(F&& visit);
    // Pushes the trailing columns (or rows) back inside the extent by the minimum extents.
    void PushBackInside(CDynamicArray<RHXi32>& offsets, RHXi32 extent, bool columns);
    RHXi32 MinExtentAt(RHXi32 column, RHXi32 row, bool width);
    void EndDrag();
    bool DraggingAllowed() const { return m_borderEnable != AlwaysOff && m_borderMovable != AlwaysOff; }

    // The settings of the children, by child (the group reorders its members on removal).
    std::map<const CUIControlBase*, std::unique_ptr<FrameSettings>> m_frames;
};
