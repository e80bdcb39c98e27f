// CUIProgressBar: a value from 0 to 1 drawn as a filled or image-filled part of a rectangle with
// optional back, top, light and "full" effect images; UIPrestige: the bar of the prestige points.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Core/UIControlBase.h"

class CUIText;

// Main thread only. Script class "CUIProgressBar". The value comes from the script methods, from
// the bound global variable (read before every frame) or from a derived class that polls.
class CUIProgressBar : public CUIControlBase
{
  public:
    CUIProgressBar();
    ~CUIProgressBar() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIProgressBar> sClassRecord;
    // The bar's script methods in a derived class's namespace.
    static void RegisterProgressMethodsIn(const char* className);

    void OnFieldModified(const char* fieldName) override;
    const char* GetScriptValue() override;
    void SetScriptValue(const char* value) override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // The base's behaviour, then the four bar rectangles scaled from their script-given values.
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // ---- Slots added after the control base's ----
    virtual RHXf32 GetProgress() const { return m_progress; }
    // Clamped to 0..1 (NaN gives 0); repaints.
    virtual void SetProgress(RHXf32 value);

    // A text read as a float and clamped as SetProgress does (absent or not a number: 0).
    static RHXf32 ClampProgress(RHXf32 value);

    // ---- Fields (persistent ones by field name) ----
    RHXi32 m_progressType = 0;
    RHXf32 m_progress = 0;
    const char* m_progressImage;
    const char* m_progressImage2;
    const char* m_backImage;
    const char* m_topImage;
    const char* m_lightImage;
    const char* m_effectImage;
    const char* m_progressName;
    RHXi32 m_updateInterval = 500;
    RHXu32 m_lastUpdateTick = 0;
    RHXu32 m_currentTick = 0;
    CRectI m_progressRect;
    CRectI m_progressTopRect;
    CRectI m_progressLightRect;
    CRectI m_progressEffectRect;
    bool m_useImage2 = false;

    CTextureRef m_progressTexture;
    CTextureRef m_progressTexture2;
    CTextureRef m_backTexture;
    CTextureRef m_topTexture;
    CTextureRef m_lightTexture;
    CTextureRef m_effectTexture;

  protected:
    // The bar's wake: the control base's, then the images.
    bool WakeBar();
    // The bar's drawing at the offset (profile use, pieces, children).
    void DrawBar(const CPoint2I& offset, const CRectI& updateRect);
    // True when UpdateInterval has passed since the last poll; currentTick is the tick count.
    bool PollDue();
    // The control named name when it is a text control (looked up again while the reference is empty).
    static CUIText* FindText(CObjectRef<CObjectBase>& ref, const char* name);

  private:
    ScaledRectField m_progressRef;
    ScaledRectField m_topRef;
    ScaledRectField m_lightRef;
    ScaledRectField m_effectRef;
    char m_valueText[64];
};

// Main thread only. Script class "UIPrestige": polls the local player's prestige points against
// the requirement of the player's military rank and writes the points into "GUIWindow09_shengwang".
class UIPrestige : public CUIProgressBar
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIProgressBar::sClassRecord; }
    static void InitPersistFields() { CUIProgressBar::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIPrestige> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override {}
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

  private:
    void Update();
    CObjectRef<CObjectBase> m_prestigeText;
};
