// CUILoginScene: the view the login screens place behind their windows: a background image
// stretched over the control and an animated scene model in front of it.
#pragma once

#include <memory>

#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/GrafX/TextureManager.h"
#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUILoginScene".
class CUILoginScene : public CUIGameViewBase
{
  public:
    static constexpr RHXi32 kSlots = 3;
    // The model shows from this frame after each show on (the frames before it draw none).
    static constexpr RHXi32 kFramesBeforeModel = 100;
    static constexpr RHXf32 kMinimumDistanceScale = 0.85f;

    CUILoginScene();
    ~CUILoginScene() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUILoginScene> sClassRecord;

    bool OnWakeUp() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    bool GetCameraView(CameraQuery& camera) override;
    void DrawWorldView(const CRectI& updateRect) override;

    // Slots 0, 1, 2 in order, stopping at the first empty or unloadable one.
    void LoadSceneActors();
    const CActorHandler* GetActor(RHXi32 slot) const;
    const CActorThread* GetThread(RHXi32 slot) const;
    RHXi32 GetFrameCount() const { return m_frames; }
    // Whether the last world drawing drew the model.
    bool DrewModel() const { return m_drewModel; }
    bool HasBackground() const { return !m_background.isNull(); }
    RHXf32 GetCameraDistance() const { return m_distance; }

    // ---- Persistent fields ----
    const char* m_sceneActorFilename[kSlots];
    const char* m_backgroundImageName;
    RHXf32 m_cameraFov = 0.45f;

  private:
    void DestroyActors();

    std::unique_ptr<CActorHandler> m_actors[kSlots];
    CActorThread* m_threads[kSlots] = {};
    RHXu32 m_animationClock = 0;
    CTextureRef m_background;
    CPoint3F m_focus[kSlots];
    RHXf32 m_minimumDistance[kSlots] = {};
    CPoint3F m_cameraPosition{0.0f, 1.75f, 1.25f};
    CMatrixF m_cameraMatrix;
    RHXf32 m_pitch = 0.0f;
    RHXf32 m_roll = 0.0f;
    RHXf32 m_yaw = 0.0f;
    RHXf32 m_maximumDistance = 50.0f;
    RHXf32 m_distance = 10.0f;
    RHXi32 m_sceneIndex = 0;
    RHXi32 m_frames = 0;
    bool m_firstRender = true;
    bool m_drewModel = false;
};
