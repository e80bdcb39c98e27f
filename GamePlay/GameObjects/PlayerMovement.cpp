// PlayerMovement: the working-list step of the player's tick.
#include "GamePlay/GameObjects/PlayerMovement.h"

#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Scene/Convex.h"
#include "Script/Objects/ObjectRef.h"

namespace
{
IMovementTriggers* sTriggers = nullptr;
}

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
    std::vector<CObjectRef<CRenderableObject>> triggers;
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
    {
        CRenderableObject* object = link->convex ? link->convex->GetObject() : nullptr;
        if (object && (object->GetTypeMask() & kTriggerObjectType))
            triggers.emplace_back(object);
    }
    CObjectRef<CGameObject> self(&mover);
    for (const CObjectRef<CRenderableObject>& trigger : triggers)
        if (sTriggers && trigger && self)
            sTriggers->PotentialEnterObject(trigger.Get(), &mover);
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
