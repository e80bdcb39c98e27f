// A stand-in canvas for the control tests: the top control of a tree, recording dirty rectangles,
// the mouse lock and the accelerator table the controls reach through the canvas interface.
#pragma once

#include <vector>

#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIControlBase.h"

class RecordingCanvas : public CUIControlBase, public CUICanvasHost
{
  public:
    RecordingCanvas();
    CClassBase* GetClassRecord() const override;
    static CUIClass<RecordingCanvas> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}

    void AddDirtyRect(const CRectI& rect) override { dirty.push_back(rect); }
    CUIControlBase* GetMouseLockControl() const override { return lockHolder; }
    void MouseLock(CUIControlBase* control) override
    {
        if (!lockHolder)
            lockHolder = control;
    }
    void MouseUnlock(CUIControlBase* control) override
    {
        if (lockHolder == control)
            lockHolder = nullptr;
    }
    CUIControlBase* GetCanvasFirstResponder() const override { return GetFirstResponder(); }
    CPoint2F GetCursorPosition() const override { return cursor; }
    CDynamicArray<AcceleratorEntry>& Accelerators() override { return accelerators; }

    std::vector<CRectI> dirty;
    CUIControlBase* lockHolder = nullptr;
    CPoint2F cursor{0, 0};
    CDynamicArray<AcceleratorEntry> accelerators;
};
