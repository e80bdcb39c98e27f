// The soldier status panel (its profile's first piece as background, with icon and bar rectangles
// that scale with it) and the status bar (an image held while awake, nothing drawn).
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "UISoldierStatus".
class UISoldierStatus : public CUIControlBase
{
  public:
    UISoldierStatus();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<UISoldierStatus> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // The base's, then the three rectangles scaled from their script-given values.
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnFieldModified(const char* fieldName) override;

    RHXi32 m_soldierSlot = 0;
    CRectI m_iconBoundary{};
    CRectI m_hpBarBoundary{};
    CColorI m_hpBarMinColor{255, 0, 0, 255};
    CColorI m_mpBarMaxColor{0, 0, 255, 255};
    CRectI m_mpBarBoundary{};
    CColorI m_mpBarMinColor{0, 0, 0, 255};

  private:
    ScaledRectField m_iconRef;
    ScaledRectField m_hpRef;
    ScaledRectField m_mpRef;
};

// Main thread only. Script class "CUIStaBar".
class CUIStaBar : public CUIControlBase
{
  public:
    CUIStaBar();
    ~CUIStaBar() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIStaBar> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    const CTextureRef& Image() const { return m_texture; }

    const char* m_imageName;

  private:
    CTextureRef m_texture;
};
