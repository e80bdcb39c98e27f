// CUIGameViewBase: the control through which the 3-D world is seen: a perspective over its
// rectangle from a camera the derived view supplies, the world, then its children on top.
#pragma once

#include "Graphics/Effects/Beam.h"
#include "Math/Point.h"
#include "UI/GameView/CameraQuery.h"
#include "UI/Core/UIClassRecord.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIGameViewBase".
class CUIGameViewBase : public CUIControlBase
{
  public:
    CUIGameViewBase();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIGameViewBase> sClassRecord;

    // A game view repaints every frame.
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Fills the camera and returns true when there is something to show. The base has nothing.
    virtual bool GetCameraView(CameraQuery& camera);
    // Draws the world into the projection OnRender set up. The base draws nothing.
    virtual void DrawWorldView(const CRectI& updateRect);

    // Canvas x, y (y down) and depth 0..1 of a world point with the matrices and viewport of the
    // last render; false, leaving the output untouched, when the projection fails or the depth
    // lies outside 0..1 (behind the camera or beyond the far plane).
    bool ProjectToScreen(const CPoint3F& world, CPoint3F& screen) const;
    // The world point under canvas (x, y) at depth 0 (near plane) to 1 (far plane); false,
    // leaving the output untouched, when it cannot be unprojected.
    bool UnprojectToWorld(const CPoint3F& screen, CPoint3F& world) const;

    const RHXf64* GetModelViewMatrix() const { return m_modelView; }
    const RHXf64* GetProjectionMatrix() const { return m_projection; }
    const RHXi32* GetViewport() const { return m_viewport; }
    const CameraQuery& GetCamera() const { return m_camera; }

  protected:
    // The saved matrices and viewport as the beams project with them.
    CBeamProjection SavedBeamProjection() const;

    // Column-major as GL returns them; identity until the first render.
    RHXf64 m_modelView[16];
    RHXf64 m_projection[16];
    // x, y of the update rectangle's bottom-left, width and negated height: projected y then grows
    // downward like canvas y.
    RHXi32 m_viewport[4] = {0, 0, 2, 2};
    CameraQuery m_camera;
};
