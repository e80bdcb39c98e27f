// The static text: one line of text in the profile's font, justified and optionally shadowed,
// that can follow a script variable; the base of the text edits and of the window.
#pragma once

#include "Math/Color.h"
#include "Platform/ResourceManager.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIText". The display buffer holds what is drawn; the field
// "text" is the declared text, copied into the buffer on registration and when a script assigns it.
class CUIText : public CUIControlBase
{
  public:
    // The display buffer: 1023 bytes of GBK text and the terminator.
    static constexpr RHXu32 kDisplaySize = 1024;
    static constexpr RHXi32 kDefaultMaxLength = 1023;

    CUIText();
    ~CUIText() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIText> sClassRecord;

    bool OnAdd() override;
    void OnFieldModified(const char* fieldName) override;
    const char* GetScriptValue() override;
    void SetScriptValue(const char* value) override;
    void BeforeFrame() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;

    // ---- Slot added after the control base's ----
    // Without a profile nothing happens (the text is not kept either). A non-null text is copied
    // into the display buffer (cut at 1023 bytes, never inside a double-byte character); the
    // control sizes itself by the profile's auto-size flags, sets its variable and repaints.
    virtual void ApplyText(const char* text);

    const char* GetText() const { return m_display; }
    // The font the text is drawn with: the profile's, held by a reference of this control.
    CGraphicFont* GetTextFont() const;

    // ---- Persistent fields ----
    const char* m_textField;
    RHXi32 m_maxLength = kDefaultMaxLength;
    bool m_bShadowFont = true;
    CColorF m_textShadowColor{0, 0, 0, 1};

  protected:
    // Takes a reference of the profile's loaded font (the previous one is given back).
    void TakeProfileFont();
    // The auto-size rule of the profile (extent through SetBounds; the position stays).
    void AutoSize();

    char m_display[kDisplaySize];
    CResourceRef m_font;
};

// The length of the first at most limit bytes of a GBK text that ends on a whole character.
RHXu32 GbkCutLength(const char* text, RHXu32 length, RHXu32 limit);
