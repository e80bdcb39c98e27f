// IGameConnHost: the services above the networking library that the game connection calls.
#pragma once

#include "Common/Types.h"

// The gameplay state, the game clock, the canvas, audio, the quest view, the navigation map and the
// chat service sit above this library; they register one host. Until they do, the default host
// does nothing and answers "no" (not entered, no active skill, no server list), except that the
// application counts as running, so a removed connection still tells the server it is gone. The
// map-server handshake reads the account name, the login values and the selected character
// through the chat protocol's gameplay host (ChatProtocolHost.h), which already carries them.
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

    // ---- The map-server handshake ----
    // The gameplay state's server list is not empty (the handshake starts only then).
    virtual bool HasServerList() { return false; }
    // Sets the gameplay state's map-entered flag (the map server accepted the connection).
    virtual void SetMapEntered(bool entered) { (void)entered; }
    // Keeps the name of the map the map server's LoadScene notice names ("MAP1001") as the
    // gameplay state's current map; the chat protocol reads the map id from it.
    virtual void SetCurrentMapName(const char* name) { (void)name; }
    // Sets the game clock as the map server's acceptance gives it; the seconds may be 60 or more
    // (the acceptance adds 10), which the clock's next advance carries into the minutes.
    virtual void SetGameClock(RHXu32 dayOfWeek, RHXu32 hours, RHXu32 minutes, RHXu32 seconds)
    {
        (void)dayOfWeek;
        (void)hours;
        (void)minutes;
        (void)seconds;
    }

    // The registered host, never null (the default one when none is registered).
    static IGameConnHost& Get();
    // Null restores the default host.
    static void Set(IGameConnHost* host);
};
