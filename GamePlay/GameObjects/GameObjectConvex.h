// CGameObjectConvex: the collision convex of a game object, its object box under a kind of its own.
#pragma once

#include "Graphics/Scene/BoxConvex.h"

// A game object collides as its object box. The kind code keeps it apart from the plain box
// convexes, so a query convex can tell a creature from a crate.
class CGameObjectConvex : public CBoxConvex
{
  public:
    static constexpr RHXu32 kConvexTypeGameObject = 4;

    CGameObjectConvex();

    // The BuildConvex step of a game object: purges the owner's list (headed by ownList); when the
    // query box (world space) meets the object box and the query convex has no game object convex
    // of this owner yet, adds one for the object box to both.
    static void BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                               CConvex* queryConvex);
};
