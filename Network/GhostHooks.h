// GhostHooks: what the gameplay subsystems above networking do when a ghost comes or goes.
#pragma once

#include "Common/Types.h"

class CNetObject;

// Type-mask bits of the ghosts the hooks look at.
constexpr RHXu32 kGhostTypePlayer = 0x8000;
constexpr RHXu32 kGhostTypeLivingMonster = 0x20000;
constexpr RHXu32 kGhostTypeNpc = 0x40000;

// The table of players by player id (gameplay state).
class IGhostPlayerTable
{
  public:
    virtual ~IGhostPlayerTable() = default;
    virtual void AddPlayer(CNetObject* player) = 0;
    virtual void RemovePlayer(CNetObject* player) = 0;
};

// The local player (game objects).
class IGhostLocalPlayer
{
  public:
    virtual ~IGhostLocalPlayer() = default;
    virtual void RefreshNpcHeadMark(CNetObject* npc) = 0;
    virtual void RemoveNpc(CNetObject* npc) = 0;
    // True when bit 0x1000 of the local player's state flags is set and the object it interacts
    // with is this one.
    virtual bool IsBusyWith(CNetObject* object) = 0;
};

// The play view's selections (game view).
class IGhostPlayView
{
  public:
    virtual ~IGhostPlayView() = default;
    virtual void DropFromSelections(CNetObject* object) = 0;
};

// The subsystems register their hooks at start-up; an unregistered hook (null) does nothing. The
// play view has no selections yet (the least play view of the interface keeps none), so no
// program registers one until the game view's play control is built: until then a removed ghost
// has nothing to leave.
namespace GhostHooks
{
void SetPlayerTable(IGhostPlayerTable* table);
void SetLocalPlayer(IGhostLocalPlayer* player);
void SetPlayView(IGhostPlayView* view);
// A new ghost: players enter the player table; the local player refreshes an NPC's head mark.
void GhostAdded(CNetObject* ghost);
// A ghost about to go: players leave the table and the selections (and, when the local player is
// busy with it, "CloseWindow" is called with "53"), living monsters leave the selections, NPCs
// the local player's list.
void GhostRemoved(CNetObject* ghost);
} // namespace GhostHooks
