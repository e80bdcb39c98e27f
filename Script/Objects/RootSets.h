// The root sets: RootGroup and the fixed list of named sets and groups under it that exist from the
// start-up load to shutdown. Each global reference becomes null when its set is deleted, so users of
// a root set must expect null.
#pragma once

#include "Common/Types.h"

class CObjectBase;
class CSetBase;
class CGroupBase;
class CDataBlockGroup;

// The root sets in creation (and deletion) order.
enum class RootSet : RHXu32
{
    ActiveActionMapSet,
    GhostAlwaysSet,
    LightSet,
    WayPointSet,
    ClientTargetSet,
    ServerTargetSet,
    FlareSet,
    MissileSet,
    CommandTargetSet,
    ScopeSensorVisibleSet,
    TerrainSurfaceGroup,
    GrassGroup,
    ActionMapGroup,
    ClientGroup,
    GuiGroup,
    GuiDataGroup,
    TCPGroup,
    DataBlockGroup,
    qlMissionLightingFilterSet,
    Count
};

// Makes the id and name dictionaries and RootGroup (id -1, "RootGroup"), and sets the next dynamic
// id to 1027.
void CreateObjectDictionaries();
// Resets the scheduler, makes the dictionaries and creates, names, registers and adds to RootGroup
// every root set in order.
void CreateRootSets();
// Deletes the root sets that still exist (in order, except the last, which goes with RootGroup), then
// RootGroup, frees the dictionaries and deletes every event still queued.
void DeleteRootSets();

// Takes the object named by text out of RootGroup and deletes it; nothing when nothing is found.
// Deleting a root set this way leaves its global reference null.
void RootGroupDeleteNamedGroup(const char* text);

// Null when it does not exist (before start-up, after shutdown, or after a script deleted it).
CGroupBase* GetRootGroup();
CDataBlockGroup* GetDataBlockGroup();
CSetBase* GetRootSet(RootSet which);
// The name of a root set ("GuiGroup").
const char* GetRootSetName(RootSet which);
