// CUICommanderHud: a top-down view of the world with smooth pan and zoom.
#pragma once

#include "Math/Point.h"
#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUICommanderHud".
class CUICommanderHud : public CUIGameViewBase
{
  public:
    // The terrain sits above the game view: the landscape layer installs how the view reads the
    // current terrain's two 16-bit dimensions and raises its overview flag. Without an accessor
    // (or without a terrain) the view has nothing to show.
    struct TerrainAccess
    {
        bool (*getDimensions)(RHXu16& d0, RHXu16& d1) = nullptr;
        void (*setOverview)(bool on) = nullptr;
    };
    static void SetTerrainAccess(const TerrainAccess& access);

    static constexpr RHXf32 kStartZoom = 1.5707964f;
    static constexpr RHXf32 kMinZoom = 0.08f;
    static constexpr RHXf32 kMaxZoom = 1.75f;
    // Objects the overview renders.
    static constexpr RHXu32 kOverviewTypeMask = 0x1000501Eu;
    static constexpr RHXf32 kOverviewDistance = 8000.0f;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUICommanderHud> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    bool GetCameraView(CameraQuery& camera) override;
    void DrawWorldView(const CRectI& updateRect) override;
    bool OnWheelUp(const UIEvent& event) override;
    bool OnWheelDown(const UIEvent& event) override;

    void Pan(RHXf32 x, RHXf32 y);
    void PanTo(RHXf32 x, RHXf32 y);
    void Zoom(RHXf32 value);
    void ZoomTo(RHXf32 value);
    void ZoomToArea(RHXf32 top, RHXf32 left, RHXf32 right, RHXf32 bottom, bool cut);
    // Moves the current values towards the targets for dt milliseconds.
    void Advance(RHXi32 dt);

    CPoint2F m_panSpeed{10, 10};
    RHXf32 m_zoomSpeed = 1.0f;
    RHXi32 m_lastFrameTime = 0;
    CPoint2F m_target{0, 0};
    CPoint2F m_current{0, 0};
    RHXf32 m_targetZoom = kStartZoom;
    RHXf32 m_currentZoom = kStartZoom;
};
