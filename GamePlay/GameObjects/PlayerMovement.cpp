// PlayerMovement: the working-list step of the player's tick.
#include "GamePlay/GameObjects/PlayerMovement.h"

#include "Common/ListMark.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Scene/Convex.h"
#include "Script/Objects/ObjectRef.h"

namespace
{
IMovementTriggers* sTriggers = nullptr;

// The triggers of the steps under way: each step appends its own at the end and cuts them off
// again (a trigger's script may move another player, whose step nests), so the storage stays
// from tick to tick.
std::vector<CObjectRef<CRenderableObject>> sStepTriggers;
} // namespace

void PlayerMovement::SetTriggers(IMovementTriggers* triggers)
{
    sTriggers = triggers;
}

void PlayerMovement::StepWorkingList(CGameObject& mover, CConvex& query, const CBox3F& box, RHXu32 mask,
                                     std::vector<CConvex*>& colliders)
{
    mover.DisableCollision();
    query.UpdateWorkingList(box, mask);
    mover.EnableCollision();
    // The triggers first, each through a watched reference (what a trigger does may delete another
    // or the mover); then the working list, as the triggers left it, gives the colliders.
    const CListMark<std::vector<CObjectRef<CRenderableObject>>> mark(sStepTriggers);
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
    {
        CRenderableObject* object = link->convex ? link->convex->GetObject() : nullptr;
        if (object && (object->GetTypeMask() & kTriggerObjectType))
            sStepTriggers.emplace_back(object);
    }
    const std::size_t end = sStepTriggers.size();
    CObjectRef<CGameObject> self(&mover);
    // By index: a nested step may grow the list and move its storage.
    for (std::size_t i = mark.First(); i < end; ++i)
        if (sTriggers && sStepTriggers[i] && self)
            sTriggers->PotentialEnterObject(sStepTriggers[i].Get(), &mover);
    if (!self)
        return;
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
    {
        CRenderableObject* object = link->convex ? link->convex->GetObject() : nullptr;
        if (object && (object->GetTypeMask() & (kTriggerObjectType | kPassObjectType)) == 0)
            colliders.push_back(link->convex);
    }
}
