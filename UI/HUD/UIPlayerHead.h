// CUIPlayerHead: the smallest portrait control: the local player's face with the hair over it, or
// the portrait of the player the local player is interacting with. The images are loaded on the
// first render after a wake-up and kept until sleep, so the control keeps the character it first
// showed while it stays awake.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"
#include "UI/HUD/HudFrame.h"

class Player;

// Main thread only. Script class "CUIPlayerHead".
class CUIPlayerHead : public CUIControlBase
{
  public:
    CUIPlayerHead();
    ~CUIPlayerHead() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerHead> sClassRecord;

    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // The portrait update the render runs first: the player shown (the local player, or with
    // bIsOtherPlayer its interaction partner when that is a player), whose images are loaded when
    // none is held. False when there is no such player.
    bool UpdatePortrait();
    // Script method DeleOtherPlayerPoint: forgets the other-player reference (nothing shown changes).
    void DeleteOtherPlayerPoint() { m_otherPlayer = nullptr; }

    // ---- Fields, in order ----
    bool m_isOtherPlayer = false;
    char m_hairName[HudFrame::kPortraitNameSize] = {};
    CTextureRef m_hairImage;
    char m_headName[HudFrame::kPortraitNameSize] = {};
    CTextureRef m_headImage;
    CRectI m_playerBound;
    Player* m_otherPlayer = nullptr; // written (to null) only; nothing reads it
};
