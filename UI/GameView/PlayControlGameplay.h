// IPlayControlGameplay: the gameplay state's selection, target, cursor names, drag source and
// auto-move route, the marker decal and the player frame, as the play control reaches them.
#pragma once

#include "Common/Types.h"

class CGameObject;
class CObjectBase;

// The default implementation answers from the client's gameplay state, navigation map and decal
// datablocks; the base class's own answers are "not available" (nothing selected or targeted, no
// shortcut dragged, no route, no decal, no player frame), for doubles to build on. Main thread only.
class IPlayControlGameplay
{
  public:
    virtual ~IPlayControlGameplay() = default;

    // The gameplay state's cursor images. Not available: nothing is loaded.
    virtual void LoadCursorNames() {}
    // The selected and the target object. Not available: none.
    virtual CGameObject* GetSelectObject() { return nullptr; }
    virtual void SetSelectObject(CGameObject*) {}
    virtual CGameObject* GetTargetObject() { return nullptr; }
    virtual void SetTargetObject(CGameObject*) {}
    // The slot type of the shortcut being dragged, -1 for none. Not available: -1.
    virtual RHXi32 GetDragSourceSlotType() { return -1; }
    // Whether the camera's mouse-look mode is on. Not available: false.
    virtual bool IsMouseLookActive() { return false; }
    // Whether the auto-move's navigation route holds points. Not available: false.
    virtual bool HasAutoMoveRoute() { return false; }
    // The decal datablock of that name. Not available: null.
    virtual CObjectBase* FindDecalData(const char*) { return nullptr; }
    // Sets the critical-hit flag of the player frame window (as its "ShowBaoji" does); false when
    // there is no such frame. Not available: false.
    virtual bool ShowPortraitCriticalHit(CObjectBase* window)
    {
        (void)window;
        return false;
    }

    // The registered implementation, never null (the gameplay state's when none is registered).
    static IPlayControlGameplay& Get();
    // Null restores the gameplay state's.
    static void Set(IPlayControlGameplay* gameplay);
};
