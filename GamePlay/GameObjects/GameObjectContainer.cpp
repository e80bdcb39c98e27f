// The game object's container state (the physical zones it stands in), its polygons for touch
// tests, and the impact callback of its datablock.
#include <cmath>
#include <cstdio>
#include <vector>

#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/PhysicalZone.h"
#include "Script/Console/Console.h"

bool CGameObject::BuildPolyList(CAbstractPolygonList* list, const CBox3F&, const CPoint4F&)
{
    if (!list)
        return false;
    list->SetTransform(m_objToWorld, m_scale);
    list->SetCurrentObject(this);
    list->AddBox(m_objectBox);
    return true;
}

void CGameObject::UpdateContainer()
{
    m_containerVelocityFactor = 1.0f;
    m_containerGravityFactor = 1.0f;
    m_containerForce = {0.0f, 0.0f, 0.0f};
    m_waterCoverage = 0.0f;
    CObjectDB* db = m_container ? m_container : (IsGhostObject() ? &gClientObjectDB : &gServerObjectDB);
    std::vector<PhysicalZone*> zones;
    db->FindObjects(
        m_worldBox, TypeMasks::PhysicalZoneObject,
        [](CRenderableObject* object, void* data) {
            if (auto* zone = dynamic_cast<PhysicalZone*>(object))
                static_cast<std::vector<PhysicalZone*>*>(data)->push_back(zone);
        },
        &zones);
    for (PhysicalZone* zone : zones)
    {
        if (!zone->TestObject(this))
            continue;
        m_containerVelocityFactor *= zone->GetVelocityMod();
        m_containerGravityFactor *= zone->GetGravityMod();
        m_containerForce = m_containerForce + zone->GetAppliedForce();
    }
}

void CGameObject::OnImpactVelocity(const CPoint3F& velocity)
{
    CTimeCriticalObjectData* data = GetDataBlock();
    if (!data || !std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
        return;
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g", velocity.x, velocity.y, velocity.z);
    Con::callMethod(data, 3, "onImpact", GetIdString(), text);
}
