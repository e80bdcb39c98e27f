// CUIGamePlay: the plain play view: the world from the game connection's control object, with
// the flash and fade overlays, and the "snapToggle" script function.
#pragma once

#include "UI/GameView/UIGameViewBase.h"

// Main thread only. Script class "CUIGamePlay".
class CUIGamePlay : public CUIGameViewBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIGamePlay> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // Advances the camera's field-of-view animation, then asks the shell for the camera; false
    // without a game connection or control object.
    bool GetCameraView(CameraQuery& camera) override;
    // The game world, then a 2-D projection over the update rectangle again.
    void DrawWorldView(const CRectI& updateRect) override;

    // The process-wide snap flag "snapToggle" flips.
    static bool GetSnapFlag() { return sSnapFlag; }
    static void SetSnapFlag(bool on) { sSnapFlag = on; }

  private:
    static bool sSnapFlag;
};
