// The check box (a toggle button drawing one of four box pieces beside its label) and the radio
// button (the same control with radio behaviour).
#pragma once

#include "UI/Controls/UIButtonBase.h"

// Main thread only. Script class "CUICheckBox".
class CUICheckBox : public CUIButtonBase
{
  public:
    static constexpr RHXu32 kBoxPieces = 4;

    CUICheckBox();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIButtonBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUICheckBox> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // Refused while the profile has fewer than four pieces.
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnFieldModified(const char* fieldName) override;

    // The box piece: 0 unchecked, 1 checked, 2 pressed (and always when not active), 3 checked
    // and pressed.
    RHXu32 BoxPiece() const;

    CRectI m_textOffset{};
    CRectI m_boxOffset{};

  private:
    // Acquires the profile and cuts its pieces; with fewer than four the resources go back.
    bool HasBoxPieces();
    ScaledRectField m_textOffsetRef;
    ScaledRectField m_boxOffsetRef;
};

// Main thread only. Script class "CUIRadioButton".
class CUIRadioButton : public CUICheckBox
{
  public:
    CUIRadioButton();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUICheckBox::sClassRecord; }
    static void InitPersistFields() { CUICheckBox::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<CUIRadioButton> sClassRecord;
};
