// CUIPlayerSelectPreview: the view of the character selection screen; keeps the screen's character
// buttons, the load, delete and create buttons and the selected character in step with the
// account's character list.
#pragma once

#include <memory>
#include <vector>

#include "Math/Rect.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/GameView/PreviewCamera.h"
#include "UI/GameView/PreviewScene.h"
#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUIPlayerSelectPreview".
class CUIPlayerSelectPreview : public CUIGameViewBase
{
  public:
    static constexpr RHXi32 kSlots = 3;
    static constexpr RHXi32 kTurnStep = 5;

    CUIPlayerSelectPreview();
    ~CUIPlayerSelectPreview() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerSelectPreview> sClassRecord;

    bool OnWakeUp() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnFieldModified(const char* fieldName) override;
    // The left button held on the view keeps the mouse to it (while visible, awake and active)
    // until it is released.
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    bool GetCameraView(CameraQuery& camera) override;
    // The selected character's mech, then its player model, turned by the turn angle; nothing
    // without a selected slot that has scenes.
    void DrawWorldView(const CRectI& updateRect) override;
    // The slot whose scenes are drawn, -1 when none (no list, or a selection past it).
    RHXi32 DrawnSlot() const;
    const PreviewCamera& GetPreviewCamera() const { return m_view; }

    // "OnResetPreview": the slots and buttons from the list; false without a gameplay state.
    bool RefreshSlots();
    // "ClearPlayerInfos": every scene destroyed, no selection.
    void ClearSlots();
    // "SetSelectedIndex".
    void SelectSlot(RHXi32 value);
    // The name, level and map texts from the selected character (emptied without one).
    void UpdateInfoTexts();

    RHXu32 SlotCount() const { return static_cast<RHXu32>(m_characterPreviews.size()); }
    const PreviewScene& CharacterPreview(RHXu32 i) const { return *m_characterPreviews[i]; }
    const PreviewScene& MechPreview(RHXu32 i) const { return *m_mechPreviews[i]; }
    RHXi32 GetTurnAngle() const { return m_turnAngle; }

    // ---- Persistent fields ----
    RHXf32 m_cameraFov = 0.8975979f;
    RHXi32 m_updateInterval = 150;
    RHXi32 m_playerCount = 0;
    RHXi32 m_curSelection = -1;
    CRectI m_selectionRects[kSlots];

  private:
    void RebuildSelected();

    std::vector<std::unique_ptr<PreviewScene>> m_characterPreviews;
    std::vector<std::unique_ptr<PreviewScene>> m_mechPreviews;
    PreviewCamera m_view;
    RHXi32 m_turnAngle = 0;
    RHXu32 m_lastTurnTick = 0;
    CObjectRef<CObjectBase> m_nameLabel;
    CObjectRef<CObjectBase> m_levelLabel;
    CObjectRef<CObjectBase> m_mapLabel;
    ScaledRectField m_selectionRefs[kSlots];
};
