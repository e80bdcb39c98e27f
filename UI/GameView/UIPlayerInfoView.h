// CUIPlayerInfoView: the view of the character information window: the mech model of the local
// player, or of the player the local player is interacting with, kept up to date with the
// player's appearance.
#pragma once

#include <memory>

#include "GamePlay/GameObjects/Player.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/GameView/PreviewCamera.h"
#include "UI/GameView/PreviewScene.h"
#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUIPlayerInfoView".
class CUIPlayerInfoView : public CUIGameViewBase
{
  public:
    CUIPlayerInfoView();
    ~CUIPlayerInfoView() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerInfoView> sClassRecord;

    bool OnWakeUp() override;
    void OnHide() override;
    bool GetCameraView(CameraQuery& camera) override;
    // Rebuilds the model first when the shown player's appearance changed.
    void DrawWorldView(const CRectI& updateRect) override;

    // "OnResetPreview": the player chosen (the connection's control player, or its interaction
    // partner with bIsOtherPlayer) and its model rebuilt; false, the model kept, without one.
    bool ResetPreview();
    // The mech of the shown player's mech bytes and stance.
    void BuildFromPlayer();

    const PreviewScene* GetScene() const { return m_scene.get(); }
    const Player* GetShownPlayer() const { return m_player.Get(); }

    // ---- Persistent fields ----
    RHXf32 m_cameraFov = 0.8975979f;
    bool m_isOtherPlayer = false;
    CPoint3F m_cameraPos{0.0f, 1.75f, 1.25f};
    CPoint3F m_orbitPosition{-0.75f, 0.0f, 0.0f};
    RHXf32 m_orbitDistance = PreviewCamera::kWakeDistance;

  private:
    std::unique_ptr<PreviewScene> m_scene;
    // A watched reference: a deleted player leaves the model as it was last built.
    CObjectRef<Player> m_player;
    PreviewCamera m_view;
};
