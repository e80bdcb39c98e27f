// The filter curve control: evenly spaced control points joined by a Catmull-Rom spline, edited
// by dragging the points and read and written by scripts as text.
#pragma once

#include <string>

#include "Common/DynamicArray.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIFilter".
class CUIFilter : public CUIControlBase
{
  public:
    static constexpr RHXi32 kDefaultPoints = 7;

    CUIFilter();
    ~CUIFilter() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIFilter> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;

    // The spline's value at x in [0, 1), clamped into [0, 1]; 0 with fewer than two points.
    RHXf32 CurveValue(RHXf32 x) const;
    // Every value as "%1.5f " concatenated; the text is sized to the values.
    const char* ValueText();
    // The values become the curve and "controlPoints" their number. Text that is not a number
    // reads as 0, and so does a value that is not finite.
    void SetValues(const RHXf32* values, RHXu32 count);
    // Value i = i / (count - 1) for every point.
    void Identity();
    const CDynamicArray<RHXf32>& Values() const { return m_filter; }
    RHXi32 DragPoint() const { return m_dragPoint; }

    RHXi32 m_controlPoints = kDefaultPoints;

  private:
    // Resizes the list to "controlPoints" on the identity line when the two differ; true if so.
    bool KeepPointCount();
    // The value a control-local y gives: 1 at the top, 0 at the bottom.
    RHXf32 ValueAt(RHXi32 localY) const;

    RHXi32 m_dragPoint = 0;
    CDynamicArray<RHXf32> m_filter;
    std::string m_valueText;
};
