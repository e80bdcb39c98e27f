// IPlayControl: what the canvas, the labels and the shell ask of the play control, which lives in
// the game view above this library and registers itself here while it exists.
#pragma once

#include "Common/Types.h"

class CObjectBase;
class CUIControlBase;

// Main thread only. The play control sets the instance in its constructor and clears it in its
// destructor (only while it still names that control), so Instance() is null whenever no play
// control exists and callers do nothing then.
class IPlayControl
{
  public:
    virtual ~IPlayControl() = default;

    // The play control, or null while none exists.
    static IPlayControl* Instance() { return sInstance; }
    static void SetInstance(IPlayControl* control) { sInstance = control; }
    // Clears the instance only while it is control (a newer play control may have replaced it).
    static void ClearInstance(const IPlayControl* control)
    {
        if (sInstance == control)
            sInstance = nullptr;
    }
    // Whether the control is a play control.
    static bool IsPlayControl(const CUIControlBase* control);

    // The client update's per-tick step (held camera keys).
    virtual void PeriodicUpdate() = 0;
    // The overlays the canvas draws each frame after the layers and before the screen fade, in
    // this order.
    virtual void RenderLowerMessages() = 0;
    virtual void RenderMiddleMessages() = 0;
    virtual void RenderUpperMessages() = 0;
    virtual void RenderWordMessages() = 0;
    virtual void UpdateAutoMoveIndicator() = 0;
    virtual void UpdateFpsText() = 0;
    // Drops the picked, hovered and selected object (a scene change).
    virtual void ClearSelectedObject() = 0;
    // Walks the player to a world point along the navigation route; false when no walk started.
    virtual bool NavigateToPoint(RHXf32 x, RHXf32 y, RHXf32 z) = 0;
    // Queues a message in the middle band of the screen (colour code 0 green, 1 yellow, 2 red,
    // else a packed 0xAABBGGRR colour).
    virtual void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement) = 0;
    // The same in the upper band.
    virtual void PostUpperScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement) = 0;
    // A line of the battle window, shown when the player's battle filter has the message-kind bit.
    virtual void AddBattleMessage(RHXu32 channelBit, const char* text)
    {
        (void)channelBit;
        (void)text;
    }
    // Marks the direction of an attacker at horizontal world position (x, y) around the crosshair.
    virtual void ShowAttackerMark(RHXf32 x, RHXf32 y)
    {
        (void)x;
        (void)y;
    }
    // Whether monster names are drawn over the monsters (a control without name plates ignores it).
    virtual void SetShowMonsterNames(bool on) { (void)on; }
    // The same in the lower band (a control without one shows nothing).
    virtual void PostLowerScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement)
    {
        (void)text;
        (void)colourCode;
        (void)placement;
    }

    // The special view mode the server switches (true: the system cursor hidden and the mouse
    // captured by the play control; false: released and shown). A control without it ignores it.
    virtual void SetViewMode(bool on) { (void)on; }
    // The camera values back to their defaults (the view mode's end).
    virtual void ResetCamera() {}
    // A floating text over a world object in a packed 0xAABBGGRR colour (nothing for an object
    // that is not a game object).
    virtual void QueueWordMessage(const char* text, CObjectBase* object, RHXu32 colour)
    {
        (void)text;
        (void)object;
        (void)colour;
    }

  private:
    static IPlayControl* sInstance;
};
