// IGameConnHost: the services above the networking library that the game connection calls.
#pragma once

#include "Common/Types.h"

// The gameplay state, the canvas, audio, the quest view, the navigation map and the chat service
// sit above this library; they register one host. Until they do, the default host does nothing
// and answers "no" (not entered, no active skill), except that the application counts as running,
// so a removed connection still tells the server it is gone.
class IGameConnHost
{
  public:
    virtual ~IGameConnHost() = default;

    // The gameplay state's map-entered flag (set when the map server accepted).
    virtual bool IsMapEntered() { return false; }
    // The interface's running flag.
    virtual bool IsApplicationRunning() { return true; }
    // The disconnect's first step: the system cursor shown again.
    virtual void ShowSystemCursor() {}
    // The disconnect's gameplay record list reset.
    virtual void ResetGameplayRecords() {}
    // The initial-control sequence after "initialControlSet": the canvas's initial-control flag,
    // the quest view's lists, "ENTERWORLD" in audio mode 2, the navigation map of the mission and
    // the chat subscriptions.
    virtual void InitialControlSet() {}
    // The local player's current skill is active and its main action thread in state 1.
    virtual bool IsCurrentSkillActive() { return false; }

    // The registered host, never null (the default one when none is registered).
    static IGameConnHost& Get();
    // Null restores the default host.
    static void Set(IGameConnHost* host);
};
