// CUITeammateIcon: the other members of the local player's team as a column of small frames:
// background, portrait, name, level, HP, SP and ESP bars, the leader mark, a one-shot revive
// animation when a member comes back to life and a dimmed look for members out of view. The leader
// always takes the first slot. Pointer events outside the members go on to "GUIWindow01_Main".
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"
#include "UI/HUD/HudFrame.h"

class CTeamList;
class Player;
class CGameObject;

// Main thread only. Script class "CUITeammateIcon"; the global script functions
// GetTeammaMamberCount and SelectTeammate belong with it.
class CUITeammateIcon : public CUIControlBase
{
  public:
    static constexpr RHXi32 kSlots = 4;
    static constexpr RHXi32 kReviveFrames = 10;
    static constexpr RHXi32 kTextSize = 32;
    // Team request operations.
    static constexpr RHXi32 kOpChangeLeader = 22;
    static constexpr RHXi32 kOpKick = 12;

    CUITeammateIcon();
    ~CUITeammateIcon() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUITeammateIcon> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // The data update the render runs first: false (nothing drawn) when hidden, without a local
    // player or outside a team.
    bool UpdateData();
    // The display slot of member m with the leader at index leader, and back; -1 for a member
    // that has no slot (the frame has four).
    static RHXi32 SlotOfMember(RHXi32 member, RHXi32 leader);
    static RHXi32 MemberOfSlot(RHXi32 slot, RHXi32 leader);
    // The member index under a canvas point, -1 when none.
    RHXi32 HitTest(const CPoint2I& canvasPoint) const;
    // Script methods: a team request for the member (operation 22 or 12); false when none was made.
    bool TeamRequest(RHXi32 member, RHXi32 operation);
    // The colour between min and max at percent (0..100), channel by channel.
    static CColorF Lerp(const CColorF& min, const CColorF& max, RHXi32 percent);
    // Script functions.
    static RHXi32 TeammateCount();
    static void SelectTeammate(RHXu32 n);

    // ---- Persistent fields, in registration order ----
    CRectI m_backgroundBoundary, m_iconBoundary, m_hpBarBoundary, m_mpBarBoundary, m_hp2BarBoundary,
        m_mp2BarBoundary, m_teammateName, m_levelBoundary2, m_bufferBoundary, m_debufferBoundary;
    CRectI m_bufferIconBoundary[8], m_debufferIconBoundary[8];
    // Slot origins 0..3; the fifth place is the leader mark's rectangle (CaptainBoundary).
    CRectI m_teammateBoundary[kSlots + 1];
    CRectI& m_captainBoundary = m_teammateBoundary[kSlots];
    const char* m_backgroundFilename;
    const char* m_iconBackgroundFileName;
    const char* m_hpMpBackgroundFileName;
    const char* m_imageCaptainName;
    const char* m_imageHpName;
    const char* m_imageMpName;
    const char* m_imageHp2Name;
    const char* m_imageMp2Name;
    CColorF m_nameColor[kSlots + 1];
    CColorF m_minHpColor{1, 0, 0, 1}, m_maxHpColor{0, 1, 0, 1};
    CColorF m_minMpColor{0, 0, 0, 1}, m_maxMpColor{0, 0, 1, 1};
    CColorF m_minHp2Color{1, 0, 0, 1}, m_maxHp2Color{0, 1, 0, 1};
    CColorF m_minMp2Color{1, 0, 0, 1}, m_maxMp2Color{0, 1, 0, 1};
    RHXi32 m_updateInterval = 1000;
    RHXi32 m_updateIntervalAni = 200;
    const char* m_aliveAniName;
    CPoint2I m_aliveAniPos{0, 0};

    // ---- Per-slot state ----
    struct Slot
    {
        CTextureRef background;
        char faceName[HudFrame::kPortraitNameSize] = {};
        char hairName[HudFrame::kPortraitNameSize] = {};
        CTextureRef face, hair;
        char name[kTextSize] = {};
        char level[kTextSize] = {};
        RHXi32 hp = 0, sp = 0, esp = 0;
        CColorF hpColor{1, 1, 1, 1}, spColor{1, 1, 1, 1}, espColor{1, 1, 1, 1};
        bool leader = false;
        bool wasDead = false;
        bool reviving = false;
        RHXi32 reviveFrame = 0;
        RHXu32 reviveTime = 0;
        bool inView = false;
    };
    Slot m_slots[kSlots];
    CTextureRef m_revive[kReviveFrames];
    CTextureRef m_hpImage, m_mpImage, m_hp2Image, m_captainImage;
    CTeamList* m_team = nullptr;
    RHXi32 m_leader = 0;
    RHXi32 m_hovered = -1;
    RHXu32 m_lastUpdate = 0;
    bool m_updatedOnce = false;

  private:
    void ClearSlot(Slot& slot, bool all);
    void LoadImages();
    void Forward(void (CUIControlBase::*handler)(const UIEvent&), const UIEvent& event);
    // The member's object when the member is in view.
    CGameObject* MemberObject(RHXi32 member) const;
    void ApplyPrepared(Player& caster, CGameObject* target, bool click);
};
