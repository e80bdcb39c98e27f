// The fading image: a bitmap control with a timed fade that hides it, an alpha level and a tint.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIImage2".
class CUIImage2 : public CUIControlBase
{
  public:
    CUIImage2();
    ~CUIImage2() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIImage2> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;

    void SetBitmap(const char* name);
    bool HasTexture() const { return !m_texture.isNull(); }
    static bool AlphaTest(CUIControlBase* control, const CPoint2I& local, CUIControlBase*& answer);

    const char* m_bitmapName;
    CTextureRef m_texture;
    CPoint2I m_tileOffset{0, 0};
    bool m_wrap = false;
    bool m_drawOriginalSize = false;
    bool m_useColor = false;
    bool m_userAttenuation = false;
    RHXi32 m_attenuationStep = 0;
    RHXi32 m_attenuationInterval = 0;
    RHXu32 m_lastAttenuationTime = 0;
    RHXi32 m_currentAlpha = 255;
    CColorI m_color{0, 0, 0, 0};
    bool m_secondCheckTransparent = false; // registered under a name the base took first: never set
    RHXi32 m_alphaLevel = 255;

  private:
    // One fade step when its interval has passed; true when the fade ended and hid the image.
    bool StepFade();
};
