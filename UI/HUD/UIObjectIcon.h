// CUIObjectIcon: the frame of the object the local player has selected (a player, monster or NPC):
// portrait, name in a colour that tells how dangerous or friendly it is, level coloured by the
// level difference, HP and ESP bars and the leader mark. The frame lives in the window
// "GUIWindow03", which it shows while there is a live selection and hides otherwise.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIControlBase.h"
#include "UI/HUD/HudFrame.h"

class CGameObject;
class CMonsterObject;

// Main thread only. Script class "CUIObjectIcon".
class CUIObjectIcon : public CUIControlBase
{
  public:
    static constexpr RHXi32 kStatusSlots = 32;
    static constexpr RHXu32 kBodyBit = 0x20000000;
    static constexpr RHXu32 kMonsterBit = 0x20000;
    static constexpr RHXu32 kNpcBit = 0x40000;
    static constexpr RHXu32 kPlayerBit = 0x8000;

    CUIObjectIcon();
    ~CUIObjectIcon() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIObjectIcon> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // The data update: follows the selection once per UpdateInterval; false without a local player.
    bool UpdateData();
    // The level's colour (0xRRGGBB) and text for a level d levels above the player's ("???" above 15).
    static RHXu32 LevelColor(RHXi32 difference);
    // A monster's name colour: camp 0 against a player of PK value 0 is red in battle, else yellow;
    // otherwise red for a hostility setting of 0 or in battle, else yellow.
    static RHXu32 MonsterNameColor(RHXi32 camp, RHXi32 playerPk, RHXi32 hostility, bool inBattle);
    // The help text of a status with its name, description and milliseconds left.
    static void StatusTooltip(char* out, std::size_t size, const char* name, const char* description,
                              RHXu32 remainingMs);

    // ---- Persistent fields, in registration order ----
    RHXi32 m_updateInterval = 300;
    CRectI m_iconBoundary, m_hpBarBoundary, m_mpBarBoundary, m_hp2BarBoundary, m_mp2BarBoundary, m_nameBoundary,
        m_levelBackBoundary1, m_levelBackBoundary2, m_hpBoundary, m_mpBoundary, m_captainBoundary,
        m_backgroundBoundary, m_backgroundBoundary2, m_backgroundBoundary3;
    const char* m_bufferIconBack;
    CRectI m_bufferBoundary, m_debufferBoundary;
    CRectI m_bufferIconBoundary[kStatusSlots], m_debufferIconBoundary[kStatusSlots];
    CRectI m_hpMpBackgroundBoundary;
    const char* m_imageHpName;
    const char* m_imageMpName;
    const char* m_imageHp2Name;
    const char* m_imageMp2Name;
    CColorF m_colors[8];
    const char* m_hpMpBackgroundFileName;
    const char* m_backgroundFilename;
    const char* m_backgroundFilename2;
    const char* m_backgroundFilename3;
    const char* m_levelBackFileName1;
    const char* m_levelBackFileName2;
    const char* m_imageCaptainName;

    // ---- Run-time state ----
    CObjectRef<CObjectBase> m_window;
    RHXi32 m_playerLevel = 0;
    bool m_levelRecorded = false;
    bool m_hasData = false;
    bool m_secondBackground = false;
    char m_name[64] = {};
    CColorF m_nameColor{1, 1, 1, 1};
    char m_level[32] = {};
    RHXf32 m_hpPercent = 0.0f, m_espPercent = 0.0f;
    char m_faceName[HudFrame::kPortraitNameSize] = {};
    char m_hairName[HudFrame::kPortraitNameSize] = {};
    CTextureRef m_face, m_hair;
    CTextureRef m_iconBack, m_hpImage, m_mpImage, m_hpMpBack, m_background, m_background2, m_levelBack, m_captain;
    RHXi32 m_buffCount = 0, m_debuffCount = 0;
    RHXi32 m_hovered = -1;
    bool m_hoveredBuff = false;
    RHXu32 m_lastUpdate = 0;
    bool m_updatedOnce = false;

  private:
    CUIControlBase* Window();
};
