// CUIPlayerCreatePreview: the view of the character creation screen: the player model of the
// appearance the creation window's script chooses, turned in steps and rebuilt on request.
#pragma once

#include <memory>

#include "UI/GameView/PreviewCamera.h"
#include "UI/GameView/PreviewModelBuilder.h"
#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUIPlayerCreatePreview".
class CUIPlayerCreatePreview : public CUIGameViewBase
{
  public:
    static constexpr RHXi32 kTurnStep = 20;
    static constexpr RHXf32 kFov = 0.7f;

    CUIPlayerCreatePreview();
    ~CUIPlayerCreatePreview() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerCreatePreview> sClassRecord;

    bool OnWakeUp() override;
    void OnHide() override;
    bool GetCameraView(CameraQuery& camera) override;
    void DrawWorldView(const CRectI& updateRect) override;

    // "UpdateData": the scene made when missing, the model built while the rebuild flag is set.
    bool UpdateData();
    void RotationLeft() { m_turnAngle -= kTurnStep; }
    void RotationRight() { m_turnAngle += kTurnStep; }
    void RotationLocate() { m_turnAngle = 0; }
    // The setters: a new value is stored and sets the rebuild flag; the stored value clears it.
    void SetPlayerSex(RHXi32 value) { Set(m_look.sex, value); }
    void SetPlayerFace(RHXi32 value) { Set(m_look.face, value); }
    void SetPlayerHair(RHXi32 value) { Set(m_look.hair, value); }
    void SetPlayerFaceSkin(RHXi32 value) { Set(m_look.faceSkin, value); }
    void SetPlayerHairSkin(RHXi32 value) { Set(m_look.hairSkin, value); }
    void SetPlayerBodySkin(RHXi32 value) { Set(m_look.bodySkin, value); }

    bool NeedsRebuild() const { return m_rebuild; }
    RHXi32 GetTurnAngle() const { return m_turnAngle; }
    const PreviewModelBuilder::Appearance& GetAppearance() const { return m_look; }
    // Null until the first build, and again after a hide.
    const PreviewScene* GetScene() const { return m_scene.get(); }
    const PreviewCamera& GetPreviewCamera() const { return m_view; }

    // ---- Persistent fields ----
    RHXf32 m_cameraFov = 0.8975979f;
    RHXi32 m_updateInterval = 150;

  private:
    void Set(RHXi32& field, RHXi32 value);

    std::unique_ptr<PreviewScene> m_scene;
    PreviewCamera m_view;
    RHXi32 m_turnAngle = 0;
    PreviewModelBuilder::Appearance m_look;
    bool m_rebuild = true;
};
