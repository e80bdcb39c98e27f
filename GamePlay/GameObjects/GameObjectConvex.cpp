// CGameObjectConvex: building a game object's box convex for a collision query.
#include "GamePlay/GameObjects/GameObjectConvex.h"

#include <utility>

#include "Graphics/Scene/RenderableObject.h"
#include "Math/MathRoutineTable.h"

namespace
{
bool Overlap(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}
} // namespace

CGameObjectConvex::CGameObjectConvex()
{
    m_type = kConvexTypeGameObject;
}

void CGameObjectConvex::BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                                       CConvex* queryConvex)
{
    ownList->PurgeUnreferenced();
    CBox3F local = queryBox;
    CMatrixF toObject = owner->GetWorldTransform();
    MathRoutineTable.MatrixTransformBox(&toObject, &local.min, &local.max);
    const CPoint3F& scale = owner->GetScale();
    local.min = {local.min.x / scale.x, local.min.y / scale.y, local.min.z / scale.z};
    local.max = {local.max.x / scale.x, local.max.y / scale.y, local.max.z / scale.z};
    if (local.min.x > local.max.x)
        std::swap(local.min.x, local.max.x);
    if (local.min.y > local.max.y)
        std::swap(local.min.y, local.max.y);
    if (local.min.z > local.max.z)
        std::swap(local.min.z, local.max.z);
    const CBox3F& objectBox = owner->GetObjectBox();
    if (!Overlap(local, objectBox))
        return;
    CConvexWorkingLink* head = queryConvex->WorkingListHead();
    for (CConvexWorkingLink* link = head->workingNext; link != head; link = link->workingNext)
        if (link->convex->GetType() == kConvexTypeGameObject && link->convex->GetObject() == owner)
            return;
    auto* convex = new CGameObjectConvex;
    ownList->LinkConvex(convex);
    queryConvex->AddToWorkingList(convex);
    convex->SetObject(owner);
    convex->m_centre = objectBox.Centre();
    convex->m_halfExtents = (objectBox.max - objectBox.min) * 0.5f;
}
