// The GUI editor: a control that edits the controls of a window in place (select, move, resize,
// align, reorder, delete, copy and paste through a clipboard file of object declarations).
#pragma once

#include "Common/DynamicArray.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "GuiEditCtrl". The edited controls belong to their windows: the
// editor holds safe references, so a control deleted elsewhere simply leaves its lists.
class GuiEditCtrl : public CUIControlBase
{
  public:
    enum MouseMode : RHXi32
    {
        ModeNone = 0,
        ModeMove = 1,
        ModeResize = 2,
        ModeDragSelect = 3,
    };
    enum Edge : RHXi32
    {
        EdgeLeft = 1,
        EdgeRight = 2,
        EdgeTop = 4,
        EdgeBottom = 8,
    };
    // A press within this many pixels of a sizing handle on both axes takes it.
    static constexpr RHXi32 kHandleReach = 3;

    GuiEditCtrl();
    ~GuiEditCtrl() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<GuiEditCtrl> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    // Reports every key as not consumed.
    bool OnKeyDown(const UIEvent& event) override;

    // The operations behind the script methods and keys.
    void SetRoot(CUIControlBase* root);
    void SetCurrentAddSet(CUIControlBase* set);
    void AddNewControl(CUIControlBase* control);
    void Select(CUIControlBase* control);
    void Toggle();
    void Justify(RHXi32 mode);
    void BringToFront();
    void PushToBack();
    void DeleteSelection();
    void SelectAll();
    void MoveSelection(const CPoint2I& delta);
    // Writes the selection to the file $GUI::clipboardFile names, through the resource manager's
    // write check; nothing when the file cannot be opened.
    void CopySelection();
    // Runs the clipboard file only when it holds nothing but object declarations (a set of
    // controls with literal fields), then moves the pasted controls into the add set and selects
    // them. Anything else is refused with a console error.
    void PasteClipboard();

    // The edges of the sizing handle of the rectangle (canvas space) that the point hits, or 0.
    static RHXi32 HandleAt(const CRectI& rect, const CPoint2I& point);

    RHXu32 SelectionCount() const;
    CUIControlBase* SelectionAt(RHXu32 index) const;
    bool IsSelected(const CUIControlBase* control) const;
    CUIControlBase* GetCurrentAddSet() const { return m_currentAddSet.Get(); }
    CUIControlBase* GetContentRoot() const { return m_contentRoot.Get(); }
    RHXi32 GetMouseMode() const { return m_mouseMode; }
    RHXi32 GetSizingEdges() const { return m_sizingEdges; }

  private:
    // Drops references to controls that were deleted.
    void PruneSelection();
    void ClearSelection();
    void AddToSelection(CUIControlBase* control);
    void RemoveFromSelection(CUIControlBase* control);
    CUIControlBase* AddSetOrRoot();
    static CRectI CanvasRect(const CUIControlBase* control);

    CDynamicArray<CObjectRef<CUIControlBase>*> m_selection;
    CObjectRef<CUIControlBase> m_currentAddSet;
    CObjectRef<CUIControlBase> m_contentRoot;
    CPoint2I m_lastMousePos{0, 0};
    CPoint2I m_selectStart{0, 0};
    RHXi32 m_mouseMode = ModeNone;
    RHXi32 m_sizingEdges = 0;
};
