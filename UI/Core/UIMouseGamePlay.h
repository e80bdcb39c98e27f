// The play control of the game view. Not built yet: this is the least form of the periodic update
// the client update calls and of the navigation the labels' game links ask for; the game view
// issue replaces it.
#pragma once

#include "Common/Types.h"

class CUIControlBase;

class CUIMouseGamePlay
{
  public:
    // The play control, or null while none exists. Not built yet: null.
    static CUIMouseGamePlay* Instance();
    // Repeats the held camera-turn and zoom keys. Not built yet: nothing happens.
    void PeriodicUpdate();
    // The overlays the canvas draws each frame after the layers. Not built yet: nothing is drawn.
    void RenderLowerMessages() {}
    void RenderMiddleMessages() {}
    void RenderUpperMessages() {}
    void RenderWordMessages() {}
    void UpdateAutoMoveIndicator() {}
    void UpdateFpsText() {}
    // Drops the selected object (a scene change). Not built yet: nothing is selected.
    void ClearSelectedObject() {}
    // Walks the player to a world point along the navigation map's route; false when no walk was
    // started. Not built yet: there is no navigation map, so false.
    bool NavigateToPoint(RHXf32 x, RHXf32 y, RHXf32 z);
    // Queues a floating message in the middle band of the screen (colour 0 green, 1 yellow, 2
    // red). Not built yet: there is no play control to show it.
    void PostMiddleScreenMessage(const char* text, int colour, int mode);
    // Whether the control is the play control. Not built yet: no control is, so false.
    static bool IsPlayControl(const CUIControlBase* control);
};
