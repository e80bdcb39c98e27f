// The nine-piece frame control: corners, edges and centre cut from the profile's bitmap.
#pragma once

#include "Common/DynamicArray.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIImageArray".
class CUIImageArray : public CUIControlBase
{
  public:
    static constexpr RHXu32 kFramePieces = 9;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIImageArray> sClassRecord;

    // The base wake, then the profile's bitmap is cut and its pieces kept.
    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // The base's, then the new position becomes the saved position.
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    bool m_tile = false; // stored only
    CDynamicArray<CRectI> m_frameRects;
};
