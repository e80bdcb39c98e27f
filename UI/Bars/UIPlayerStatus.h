// CUIPlayerStatus: the strip of the local player's status-effect icons (buffs and debuffs), with
// frames, appear animations, the legion-war icon and the hovered effect's text as the help tip.
#pragma once

#include <string>

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIPlayerStatus". Mouse events that hit no icon go on to the
// play view "UiGamePlay", so the strip never blocks clicks into the world.
class CUIPlayerStatus : public CUIControlBase
{
  public:
    static constexpr RHXu32 kSlots = 16;
    static constexpr RHXu32 kTeamIcons = 2;
    static constexpr RHXu32 kBuffFrames = 6;
    static constexpr RHXu32 kDebuffFrames = 7;

    // One icon slot. The slot holds copies of what it shows and the entry's id: the player's list
    // may change under it between two refreshes.
    struct Slot
    {
        CTextureRef icon;
        std::string iconName;
        std::string name;
        std::string description;
        RHXu32 remainingMs = 0;
        RHXi32 entryId = 0;
        bool used = false;
        RHXu8 animating = 0;
        RHXu32 frameIndex = 0;
        RHXu32 frameTick = 0;
    };

    CUIPlayerStatus();
    ~CUIPlayerStatus() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerStatus> sClassRecord;

    void OnFieldModified(const char* fieldName) override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    // The base's behaviour, then the 36 icon and area rectangles scaled from their script values.
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // Reads the player when due; false when the panel is not to be drawn.
    bool Refresh();
    // Hovered state for a point in the panel's coordinates; true over an icon.
    bool HitTestIcon(const CPoint2I& local);
    // The help text of the hovered icon ("" when none).
    std::string BuildTooltip() const;

    RHXu32 BuffCount() const { return m_buffCount; }
    RHXu32 DebuffCount() const { return m_debuffCount; }
    const Slot& BuffSlot(RHXu32 i) const { return m_buffs[i]; }
    const Slot& DebuffSlot(RHXu32 i) const { return m_debuffs[i]; }
    RHXi32 HoveredIndex() const { return m_hoveredIndex; }
    bool IsWarIconLoaded() const { return !m_warIconTexture.isNull(); }

    // ---- Persistent fields ----
    CRectI m_bufferBoundary;
    CRectI m_debufferBoundary;
    CRectI m_teamStatusBoundary;
    CRectI m_bufferIconBoundary[kSlots];
    CRectI m_debufferIconBoundary[kSlots];
    CRectI m_teamStatusIconBoundary[kTeamIcons];
    const char* m_factionWarIconName;
    CRectI m_factionWarIconBoundary;
    const char* m_wuxingIconName;
    const char* m_jobIconName;
    const char* m_iconBackName;
    RHXi32 m_updateInterval = 500;
    const char* m_buffAnimationName;
    const char* m_debuffAnimationName;
    RHXi32 m_animationInterval = 100;

  private:
    void CollectEffects();
    void LoadFrames();
    void DrawSlots(const CPoint2I& offset, const CRectI& area, const CRectI* icons, Slot* slots, RHXu32 count,
                   CTextureRef* frames, RHXu32 frameCount);
    // A mouse event: over an icon the base's handling (when given), else the play view's.
    template <class Base, class Pass> void Route(const UIEvent& event, Base base, Pass pass);
    void Capture();

    RHXi32 m_hoveredIndex = -1;
    bool m_buffHovered = false;
    bool m_debuffHovered = false;
    bool m_warIconHovered = false;
    RHXu32 m_buffCount = 0;
    RHXu32 m_debuffCount = 0;
    Slot m_buffs[kSlots];
    Slot m_debuffs[kSlots];
    CObjectRef<CObjectBase> m_playView;
    RHXu32 m_lastUpdateTick = 0;
    RHXu32 m_currentTick = 0;
    bool m_everRefreshed = false;
    CTextureRef m_warIconTexture;
    CTextureRef m_iconBackTexture;
    CTextureRef m_buffFrames[kBuffFrames];
    CTextureRef m_debuffFrames[kDebuffFrames];

    // The script-given rectangles every rescale starts from: buff and debuff areas, 16 + 16 icons,
    // the two team icons.
    ScaledRectField m_bufferRef;
    ScaledRectField m_debufferRef;
    ScaledRectField m_bufferIconRefs[kSlots];
    ScaledRectField m_debufferIconRefs[kSlots];
    ScaledRectField m_teamIconRefs[kTeamIcons];
};
