// GhostHooks: the registered gameplay hooks, run by the type mask of a ghost.
#include "Network/GhostHooks.h"

#include "Network/NetObject.h"
#include "Script/Console/Console.h"

namespace
{
IGhostPlayerTable* gPlayerTable = nullptr;
IGhostLocalPlayer* gLocalPlayer = nullptr;
IGhostPlayView* gPlayView = nullptr;
} // namespace

namespace GhostHooks
{
void SetPlayerTable(IGhostPlayerTable* table)
{
    gPlayerTable = table;
}

void SetLocalPlayer(IGhostLocalPlayer* player)
{
    gLocalPlayer = player;
}

void SetPlayView(IGhostPlayView* view)
{
    gPlayView = view;
}

void GhostAdded(CNetObject* ghost)
{
    const RHXu32 type = ghost->GetTypeMask();
    if ((type & kGhostTypePlayer) && gPlayerTable)
        gPlayerTable->AddPlayer(ghost);
    if ((type & kGhostTypeNpc) && gLocalPlayer)
        gLocalPlayer->RefreshNpcHeadMark(ghost);
}

void GhostRemoved(CNetObject* ghost)
{
    const RHXu32 type = ghost->GetTypeMask();
    if (type & kGhostTypePlayer)
    {
        if (gPlayerTable)
            gPlayerTable->RemovePlayer(ghost);
        if (gPlayView)
            gPlayView->DropFromSelections(ghost);
        if (gLocalPlayer && gLocalPlayer->IsBusyWith(ghost))
            Con::callFunction(2, "CloseWindow", "53");
    }
    if ((type & kGhostTypeLivingMonster) && gPlayView)
        gPlayView->DropFromSelections(ghost);
    if ((type & kGhostTypeNpc) && gLocalPlayer)
        gLocalPlayer->RemoveNpc(ghost);
}
} // namespace GhostHooks
