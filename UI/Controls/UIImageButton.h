// The image button: a button drawn as one bitmap per state (normal, hovered, pressed, disabled).
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/Controls/UIButtonBase.h"

// Main thread only. Script class "CUIImageButton". The enumeration list owns two of them.
class CUIImageButton : public CUIButtonBase
{
  public:
    CUIImageButton();
    ~CUIImageButton() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIButtonBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIImageButton> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // The button base's click, only while enabled.
    void OnLaunch() override;

    void SetNormalBitmap(const char* name);
    void SetMouseBitmap(const char* name);
    void SetPressedBitmap(const char* name);
    void SetDisabledBitmap(const char* name);
    // Also the button base's enabled flag, so both readings agree. Repaints, drops the focus of
    // every child and tells the parent.
    void SetEnabled(bool enabled);
    bool IsImageEnabled() const { return m_enabled && m_enable; }
    // The bitmap name of the current state ("" when none).
    const char* StateBitmapName() const;
    const CTextureRef& StateTexture() const { return m_stateTexture; }

    const char* m_normalBitmap;
    const char* m_mouseBitmap;
    const char* m_pressedBitmap;
    const char* m_disabledBitmap;
    CTextureRef m_stateTexture;
    bool m_enabled = true;

  private:
    // Loads the state bitmap unless it is the one held.
    void ChooseStateBitmap();
    const char* m_loadedName = nullptr;
};
