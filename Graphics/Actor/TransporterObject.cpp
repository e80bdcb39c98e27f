// Transporters: their fields and the box convex they offer to the collision working lists.
#include "Graphics/Actor/TransporterObject.h"

#include "Common/StringTable.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CTransporterObject> CTransporterObject::sClassRecord("CTransporterObject", kClassIdGroupObject,
                                                            kClassGroupDefault, kEventDirectionAny);

CTransporterObject::CTransporterObject()
{
    m_typeMask &= ~kClearedTypeBits;
    m_typeMask |= kTransporterType;
    if (gStringTable)
        m_targetSceneId = m_scriptFunc = gStringTable->Intern("");
}

CTransporterObject::~CTransporterObject()
{
    m_boxConvexes.DeleteAll();
}

void CTransporterObject::InitPersistFields()
{
    CStaticActor::InitPersistFields();
    CClassBase::AddField("TargetSceneID", TypeString, OBJECT_FIELD_OFFSET(CTransporterObject, m_targetSceneId));
    CClassBase::AddField("TargetPos", TypePoint3F, OBJECT_FIELD_OFFSET(CTransporterObject, m_targetPos));
    CClassBase::AddField("FailPos", TypePoint3F, OBJECT_FIELD_OFFSET(CTransporterObject, m_failPos));
    CClassBase::AddField("ScriptFunc", TypeString, OBJECT_FIELD_OFFSET(CTransporterObject, m_scriptFunc));
    CClassBase::AddField("TargetYaw", TypeF32, OBJECT_FIELD_OFFSET(CTransporterObject, m_targetYaw));
}

void CTransporterObject::OnRemove()
{
    m_boxConvexes.DeleteAll();
    CStaticActor::OnRemove();
}

void CTransporterObject::BuildConvex(const CBox3F& box, CConvex* convex)
{
    if (!GetShapeInstance() || !convex)
        return;
    const CBox3F& world = GetWorldBox();
    if (world.min.x > box.max.x || world.max.x < box.min.x || world.min.y > box.max.y || world.max.y < box.min.y ||
        world.min.z > box.max.z || world.max.z < box.min.z)
    {
        m_boxConvexes.PurgeUnreferenced();
        return;
    }
    CBoxConvex::BuildForObject(this, &m_boxConvexes, box, convex);
}
