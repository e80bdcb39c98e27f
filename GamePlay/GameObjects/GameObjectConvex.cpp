// CGameObjectConvex: building a game object's box convex for a collision query.
#include "GamePlay/GameObjects/GameObjectConvex.h"

CGameObjectConvex::CGameObjectConvex()
{
    m_type = kConvexTypeGameObject;
}

void CGameObjectConvex::BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                                       CConvex* queryConvex)
{
    CBoxConvex::BuildForObject(owner, ownList, queryBox, queryConvex, kConvexTypeGameObject,
                               []() -> CBoxConvex* { return new CGameObjectConvex; });
}
