// PlayerMovement: the player's per-tick collision working list, with the trigger and pass-through
// objects taken out of its collision.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Math/Box.h"

class CConvex;
class CGameObject;
class CRenderableObject;

// The trigger objects' entry check (the world objects register it; none registered: triggers
// are told nothing).
class IMovementTriggers
{
  public:
    virtual ~IMovementTriggers() = default;
    // CTriggerObject::PotentialEnterObject(player) on the trigger.
    virtual void PotentialEnterObject(CRenderableObject* trigger, CGameObject* player) = 0;
};

namespace PlayerMovement
{
// Type bits of the objects that take no part in the player's collision: triggers are told the
// player may have entered; objects of the second bit are passed by without a call.
constexpr RHXu32 kTriggerObjectType = 0x20;
constexpr RHXu32 kPassObjectType = 0x80;
// The objects the player's query asks for: the obstacles of the game-object camera (static,
// terrain, interior, force-field, shape-base and static-shape objects) and the two kinds above.
constexpr RHXu32 kQueryMask = 0x400110d | kTriggerObjectType | kPassObjectType;

void SetTriggers(IMovementTriggers* triggers);

// Updates the query convex's working list over box (with the mover's own collision off meanwhile),
// then walks it: every trigger object in it gets PotentialEnterObject(mover) (each once per convex,
// skipped once deleted; none after the mover is deleted); convexes of pass-through objects are
// passed by; every other convex is appended to colliders.
void StepWorkingList(CGameObject& mover, CConvex& query, const CBox3F& box, RHXu32 mask,
                     std::vector<CConvex*>& colliders);
} // namespace PlayerMovement
