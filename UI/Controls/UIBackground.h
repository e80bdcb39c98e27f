// Two plain containers: the background (draws only its children) and the region the mouse passes
// through (the hit test never enters it or its children).
#pragma once

#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIBackground".
class CUIBackground : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<CUIBackground> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
};

// Main thread only. Script class "CUINoMouseRegion"; its namespace's parent is the group's.
class CUINoMouseRegion : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CGroupBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<CUINoMouseRegion> sClassRecord;

    // Always false.
    bool PointInRect(const CPoint2I& point) const override;
};
