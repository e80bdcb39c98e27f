// The nine-piece skinned button (CUIButton: one block of nine profile pieces per state) and the
// outline-only border button (CUIBorderButton).
#pragma once

#include "UI/Controls/UIButtonBase.h"

// Main thread only. Script class "CUIButton".
class CUIButton : public CUIButtonBase
{
  public:
    // Four blocks of nine pieces: normal, hovered, pressed, inactive.
    static constexpr RHXu32 kSkinPieces = 36;

    CUIButton();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIButtonBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIButton> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // The first piece of the skin drawn now: 0 normal, 9 hovered, 18 pressed, 27 inactive.
    RHXu32 SkinBlock() const;

    RHXi32 m_arrowSize = 0;
};

// Main thread only. Script class "CUIBorderButton": outlines in the highlight colour, no label.
class CUIBorderButton : public CUIButtonBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIButtonBase::sClassRecord; }
    static void InitPersistFields() { CUIButtonBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<CUIBorderButton> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
};
