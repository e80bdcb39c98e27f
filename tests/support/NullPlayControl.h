// A play control that does nothing, installed as the play control for its lifetime: tests derive
// from it and override only what they record.
#pragma once

#include "UI/Core/UIPlayControl.h"

class NullPlayControl : public IPlayControl
{
  public:
    NullPlayControl() { IPlayControl::SetInstance(this); }
    ~NullPlayControl() override { IPlayControl::ClearInstance(this); }
    NullPlayControl(const NullPlayControl&) = delete;
    NullPlayControl& operator=(const NullPlayControl&) = delete;

    void PeriodicUpdate() override {}
    void RenderLowerMessages() override {}
    void RenderMiddleMessages() override {}
    void RenderUpperMessages() override {}
    void RenderWordMessages() override {}
    void UpdateAutoMoveIndicator() override {}
    void UpdateFpsText() override {}
    void ClearSelectedObject() override {}
    bool NavigateToPoint(RHXf32, RHXf32, RHXf32) override { return false; }
    void PostMiddleScreenMessage(const char*, RHXi32, RHXi32) override {}
    void PostUpperScreenMessage(const char*, RHXi32, RHXi32) override {}
};
