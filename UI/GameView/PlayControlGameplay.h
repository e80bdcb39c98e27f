// IPlayControlGameplay: the gameplay state's selection, target, cursor names, drag source and
// auto-move route, the marker decal and the player frame, as the play control reaches them.
#pragma once

#include "Common/Types.h"

class CGameObject;
class CObjectBase;

// The owners of these services register one implementation at start-up. Until they do, the
// default answers that none of them is available: nothing is selected or targeted, no shortcut is
// dragged, no route is held, there is no decal and no player frame. Main thread only.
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

    // The registered implementation, never null (the default when none is registered).
    static IPlayControlGameplay& Get();
    // Null restores the default.
    static void Set(IPlayControlGameplay* gameplay);
};
