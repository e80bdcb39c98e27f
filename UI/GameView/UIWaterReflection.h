// CUIWaterReflection: the world mirrored in the first water plane, drawn into the control's
// rectangle and copied into a texture the water renderer binds.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUIWaterReflection".
class CUIWaterReflection : public CUIGameViewBase
{
  public:
    CUIWaterReflection();
    ~CUIWaterReflection() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIWaterReflection> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // The player's camera reflected about the first water object's plane.
    bool GetCameraView(CameraQuery& camera) override;
    // The mirrored world, clipped just below the water, with front faces culled.
    void DrawWorldView(const CRectI& updateRect) override;

    // Every water object's constructor and destructor: the first shows the view (when the
    // setting allows), the last one to go hides it.
    static void AddWater();
    static void RemoveWater();
    static RHXi32 GetWaterCount() { return sWaterCount; }
    static void ResetWaterCount() { sWaterCount = 0; }
    // The most recently constructed view, null when there is none.
    static CUIWaterReflection* GetReflectionView() { return sReflectionView; }
    // $Config::WaterReflection read as a boolean; true while it is empty.
    static bool IsReflectionEnabled();

    // Reflects a camera-to-world transform about the plane n . x + d = 0 (n of unit length).
    static void ReflectTransform(CMatrixF& transform, const CPoint3F& normal, RHXf32 d);

    const CTextureRef& GetReflectionTexture() const { return m_texture; }
    const RHXf32* GetClipPlane() const { return m_clipPlane; }

  private:
    static CUIWaterReflection* sReflectionView;
    static RHXi32 sWaterCount;

    CTextureRef m_texture;
    // a, b, c, d: the positive side of a x + b y + c z + d = 0 stays drawn.
    RHXf32 m_clipPlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
};
