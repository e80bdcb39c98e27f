// What a control needs of the canvas at the top of its parent chain: the dirty rectangle, the mouse
// lock, the focused control, the cursor and the accelerator table. The canvas implements it.
#pragma once

#include "Common/DynamicArray.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "UI/Core/UIEvent.h"

class CUIControlBase;

class CUICanvasHost
{
  public:
    virtual ~CUICanvasHost() = default;
    // Adds a rectangle in canvas coordinates to the area redrawn next frame.
    virtual void AddDirtyRect(const CRectI& rect) = 0;
    // The control holding the mouse lock, or null.
    virtual CUIControlBase* GetMouseLockControl() const = 0;
    // Gives the lock to control (no change when another holds it) and tells the control under
    // the cursor, when it is not the holder, that the mouse left it.
    virtual void MouseLock(CUIControlBase* control) = 0;
    // Releases the lock when control holds it and finds the control under the cursor again.
    virtual void MouseUnlock(CUIControlBase* control) = 0;
    // The focused control of the canvas, or null.
    virtual CUIControlBase* GetCanvasFirstResponder() const = 0;
    // The cursor in canvas pixels.
    virtual CPoint2F GetCursorPosition() const = 0;
    // The accelerator table of the top layers, in priority order.
    virtual CDynamicArray<AcceleratorEntry>& Accelerators() = 0;
    // True while the left mouse button is held (the windows draw their pressed buttons by it).
    virtual bool IsLeftButtonDown() const { return false; }
};
