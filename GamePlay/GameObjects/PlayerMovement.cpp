// PlayerMovement: the working-list step of the player's tick.
#include "GamePlay/GameObjects/PlayerMovement.h"

#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Scene/Convex.h"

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
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
    {
        CConvex* convex = link->convex;
        CRenderableObject* object = convex ? convex->GetObject() : nullptr;
        if (!object)
            continue;
        const RHXu32 type = object->GetTypeMask();
        if (type & kTriggerObjectType)
        {
            if (sTriggers)
                sTriggers->PotentialEnterObject(object, &mover);
        }
        else if ((type & kPassObjectType) == 0)
        {
            colliders.push_back(convex);
        }
    }
}
