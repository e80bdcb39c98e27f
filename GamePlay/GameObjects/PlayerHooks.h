// CPlayerGameplayHost: what the player asks of the gameplay layers above the game objects (the city
// war, the gameplay state, the area triggers, the loot and progress windows).
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CGameObject;
class Player;

// The record of an area as the player takes it when the area becomes current.
struct PlayerAreaRecord
{
    const char* mapName = "";
    CPoint3F position{0.0f, 0.0f, 0.0f};
    RHXu32 areaFlags = 0;
};

// The layers above register their implementation at start-up. Until one is registered every
// answer is "not available": no decision, nothing found, nothing opened, nothing done.
class CPlayerGameplayHost
{
  public:
    virtual ~CPlayerGameplayHost() = default;

    // The city war (CityWarState::CheckHostile): true when the war decides whether attacker and
    // target are enemies, with the decision in hostile.
    virtual bool CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile)
    {
        (void)attacker;
        (void)target;
        hostile = false;
        return false;
    }
    // The gameplay state's busy flag.
    virtual bool IsGameplayBusy() { return false; }
    // The area-trigger table (AreaTriggerTable::Find): false when it holds no area of that name.
    virtual bool FindArea(const char* name, PlayerAreaRecord& record)
    {
        (void)name;
        (void)record;
        return false;
    }
    // The interface shows the player's area title and position after an area change.
    virtual void OnAreaChanged(Player& player) { (void)player; }
    // The interface shows the player's title again after the current title changed.
    virtual void RefreshTitleDisplay(Player& player) { (void)player; }
    // Opens the loot window on a body that belongs to the player (pickupAll: the auto-control
    // takes everything); false when nothing opened.
    virtual bool OpenLootWindow(Player& player, CGameObject* body, bool pickupAll)
    {
        (void)player;
        (void)body;
        (void)pickupAll;
        return false;
    }
    // Ends a running gather or craft progress: its sounds stop and the timed operation clears.
    virtual void EndFetchProgress() {}
};

// Null restores the "not available" host; the host must outlive its registration.
void SetPlayerGameplayHost(CPlayerGameplayHost* host);
CPlayerGameplayHost& GetPlayerGameplayHost();
