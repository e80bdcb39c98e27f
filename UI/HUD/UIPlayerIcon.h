// CUIPlayerIcon: the local player's frame on the playing screen: portrait, name in the colour of
// the player's PK standing, level, HP, SP and ESP bars with optional numbers, the attack-mode,
// team-leader, PvP and in-battle marks, the level-up flash, the experience-bonus icon, the digits
// of the last HP change, the low-HP warning and the one-shot critical-hit frames. Every rectangle,
// image and interval comes from persistent fields the window scripts set.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIControlBase.h"
#include "UI/HUD/HudFrame.h"

class Player;
class CUIStyle;

// Main thread only. Script class "CUIPlayerIcon".
class CUIPlayerIcon : public CUIControlBase
{
  public:
    static constexpr RHXi32 kBaojiFrames = 5;
    static constexpr RHXi32 kLowHpFrames = 8;
    static constexpr RHXi32 kFullEspFrames = 6;
    static constexpr RHXi32 kAttackModeImages = 4;
    static constexpr RHXi32 kBuffIcons = 4;
    static constexpr RHXu32 kBlinkPeriodMs = 200;
    static constexpr RHXi32 kTextSize = 32;

    CUIPlayerIcon();
    ~CUIPlayerIcon() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerIcon> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // Script methods; both answer whether the value was true.
    bool SetFlashStatus(const char* value);
    bool ShowBaoji(const char* value);

    // The data update (BeforeFrame and the start of every render): texts, colours, percentages and
    // images once per UpdateInterval, or at once when the target refresh flag is set. False when
    // the control is asleep or there is no local player.
    bool UpdateData();
    // The HP change digits for a change from previous to current HP (released first; none when
    // equal).
    void ShowHpChange(RHXi32 previous, RHXi32 current);
    // The attack-mode words of modes 0..3 ("" for others).
    static const char* AttackModeName(RHXi32 mode);
    // Minutes shown for a bonus time in seconds, rounded up.
    static RHXi32 BonusMinutes(RHXu32 seconds) { return static_cast<RHXi32>((seconds + 59) / 60); }
    // The one remembered HP percentage of the low-HP message (100 at start).
    static RHXf32 sLowHpRemembered;

    // ---- Persistent fields, in registration order ----
    CRectI m_backgroundBoundary, m_iconBoundary, m_nameBoundary, m_levelBoundary2;
    CRectI m_hpBarBoundary, m_mpBarBoundary, m_hp2BarBoundary, m_mp2BarBoundary;
    CRectI m_statusBoundary, m_captainBoundary, m_iconFlashBoundary, m_bufferBoundary, m_debufferBoundary;
    CRectI m_bufferIconBoundary[kBuffIcons];
    CRectI m_debufferIconBoundary[kBuffIcons];
    RHXi32 m_updateInterval = 300;
    const char* m_backgroundFilename;
    const char* m_imageHpName;
    const char* m_imageMpName;
    const char* m_imageHp2Name;
    const char* m_imageMp2Name;
    const char* m_imageDoubleStrName;
    const char* m_levelBackFileName1;
    const char* m_imageStatusName;
    const char* m_levelBackFileName2;
    const char* m_imageStatusBackName;
    const char* m_imageCaptainName;
    const char* m_imageIconFlashName;
    const char* m_iconFightStateFileName;
    CRectI m_fightStateIconBoundary;
    CRectI m_imagePvpBoundary;
    const char* m_imagePvpName;
    bool m_pvpOn = false;
    const char* m_baojiStem;
    RHXi32 m_updateIntervalBaoji = 100;
    CRectI m_baojiPos;
    const char* m_hpLowStem;
    RHXi32 m_updateIntervalHpLow = 100;
    const char* m_mpAniStem;
    RHXi32 m_updateIntervalMpAni = 100;
    CRectI m_attackModeBoundary;
    const char* m_attackModeStem;

    // ---- Run-time state ----
    // The named objects, watched, found again by name while cleared.
    CObjectRef<CObjectBase> m_msgText, m_window, m_bubbleStyle;
    CTextureRef m_background, m_hpImage, m_mpImage, m_hp2Image, m_levelBack, m_statusBack, m_captain, m_flashImage,
        m_pvpImage, m_fightIcon;
    CTextureRef m_baoji[kBaojiFrames], m_hpLow[kLowHpFrames], m_fullEsp[kFullEspFrames],
        m_attackMode[kAttackModeImages];
    char m_faceName[HudFrame::kPortraitNameSize] = {};
    char m_hairName[HudFrame::kPortraitNameSize] = {};
    CTextureRef m_face, m_hair;
    char m_name[kTextSize] = {};
    char m_level[kTextSize] = {};
    char m_hpText[kTextSize] = {}, m_mpText[kTextSize] = {}, m_espText[kTextSize] = {};
    CColorF m_nameColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 m_hpPercent = 0.0f, m_mpPercent = 0.0f, m_espPercent = 0.0f;
    RHXi32 m_attackModeShown = 0;
    CTextureRef m_buffIcons[kBuffIcons];
    RHXi32 m_buffCount = 0;
    bool m_flash = false;
    bool m_blinkOn = false;
    RHXu32 m_lastBlink = 0;
    bool m_baojiOn = false;
    RHXi32 m_baojiFrame = 0;
    RHXu32 m_baojiTime = 0;
    RHXi32 m_hpLowFrame = 0;
    RHXu32 m_hpLowTime = 0;
    RHXi32 m_fullEspFrame = 0;
    RHXu32 m_fullEspTime = 0;
    CTextureRef m_digits[4]; // thousands, hundreds, tens, units
    CRectI m_digitRects[4];
    RHXi32 m_curHp = 0, m_prevHp = 0;
    bool m_firstUpdate = true;
    RHXu32 m_bonusTime1 = 0, m_bonusTime2 = 0;
    RHXu32 m_lastUpdate = 0;
    bool m_updatedOnce = false;
    RHXu32 m_now = 0;
    bool m_hasData = false;
    enum Hover : RHXi32
    {
        HoverLevel,
        HoverHpBar,
        HoverMpBar,
        HoverHp2Bar,
        HoverMp2Bar,
        HoverAttackMode,
        HoverIcon,
        HoverInBattle,
        HoverBuff,
        kHoverCount,
    };
    bool m_hover[kHoverCount] = {};
    RHXi32 m_hoverBuff = -1;
    // The help text the last update assigned.
    char m_tooltip[256] = {};

  private:
    CObjectBase* Named(CObjectRef<CObjectBase>& ref, const char* name);
    void LoadFrameSets();
    void ClearHover(bool keepBattle);
    void ApplyPreparedToSelf(Player& player, bool click);
    void ShowBubble();
};
