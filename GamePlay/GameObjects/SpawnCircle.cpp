// Spawn circles: the box, the ghost update, the spawn position and "PickPlayerSpawnPosition".
#include "GamePlay/GameObjects/SpawnCircle.h"

#include <cstdio>
#include <vector>

#include "GamePlay/GameObjects/Player.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/RandomGen.h"
#include "Network/PacketStream.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "Script/Runtime/Interpreter.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CSpawnCircle> CSpawnCircle::sClassRecord("CSpawnCircle", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
constexpr CPoint3F kNoSpawn{0.0f, 0.0f, 500.0f};
constexpr RHXu32 kRadiusMask = (1u << CSpawnCircle::kRadiusBits) - 1;

const char* PickPlayerSpawnPosition(CObjectBase*, RHXi32, const char** argv)
{
    CObjectBase* object = LookupObjectById(Con::readInt(argv[1]));
    if (!object)
        return "";
    // Only a player carries a stored spawn position; any other object takes a picked one.
    const auto* player = dynamic_cast<const Player*>(object);
    CPoint3F at = player ? player->SpawnPosition : CPoint3F{0.0f, 0.0f, 0.0f};
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f)
        at = PickSpawnPosition();
    char* text = Con::returnBuffer(50);
    std::snprintf(text, 50, "%.2f %.2f %.2f 1 0 0 0", at.x, at.y, at.z);
    return text;
}

CConsoleFunctionDecl gPickDecl(nullptr, "PickPlayerSpawnPosition", PickPlayerSpawnPosition,
                               "PickPlayerSpawnPosition(player)", 2, 2);
} // namespace

CSpawnCircle::CSpawnCircle()
{
    SetTypeMaskBits(kCircleTypeBits);
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
}

void CSpawnCircle::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("DrawRadiusCircle", TypeBool, OBJECT_FIELD_OFFSET(CSpawnCircle, m_drawRadiusCircle));
    CClassBase::AddField("SpawnHeight", TypeS32, OBJECT_FIELD_OFFSET(CSpawnCircle, m_spawnHeight));
    CClassBase::AddField("RadiusX", TypeS32, OBJECT_FIELD_OFFSET(CSpawnCircle, m_radiusX));
    CClassBase::AddField("RadiusY", TypeS32, OBJECT_FIELD_OFFSET(CSpawnCircle, m_radiusY));
}

bool CSpawnCircle::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    // The integers are taken as unsigned, as the update sends them.
    const RHXf32 x = static_cast<RHXf32>(static_cast<RHXu32>(m_radiusX)) * 0.5f;
    const RHXf32 y = static_cast<RHXf32>(static_cast<RHXu32>(m_radiusY)) * 0.5f;
    const RHXf32 z = static_cast<RHXf32>(static_cast<RHXu32>(m_spawnHeight)) * 0.5f;
    SetObjectBox({{-x, -y, -z}, {x, y, z}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    AddToContainerAndScene();
    return true;
}

void CSpawnCircle::OnRemove()
{
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void CSpawnCircle::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    SetMaskBits(kCircleMask);
}

RHXu32 CSpawnCircle::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                RHXu32& remaining2)
{
    const RHXu32 left = CRenderableObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kCircleMask) != 0))
    {
        s->WriteTransform(GetTransform());
        s->WriteFlag(m_drawRadiusCircle);
        for (RHXi32 v : {m_radiusX, m_radiusY, m_spawnHeight})
            s->WriteInt(static_cast<RHXu32>(v) & kRadiusMask, kRadiusBits);
    }
    return left;
}

void CSpawnCircle::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    if (!s->ReadFlag())
        return;
    CMatrixF transform;
    s->ReadTransform(transform);
    const bool draw = s->ReadFlag();
    const RHXi32 x = static_cast<RHXi32>(s->ReadInt(kRadiusBits));
    const RHXi32 y = static_cast<RHXi32>(s->ReadInt(kRadiusBits));
    const RHXi32 h = static_cast<RHXi32>(s->ReadInt(kRadiusBits));
    if (s->GetError())
        return;
    m_drawRadiusCircle = draw;
    m_radiusX = x;
    m_radiusY = y;
    m_spawnHeight = h;
    ApplyTransform(transform);
}

bool CSpawnCircle::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (EnterTraversal(state, stateKey) && state && state->IsObjectRendered(this))
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        state->InsertRenderImage(image);
    }
    return false;
}

CPoint3F PickSpawnPosition()
{
    const auto* group = dynamic_cast<const CSetBase*>(LookupObject("PlayerSpawnGroup"));
    if (!group)
        return kNoSpawn;
    std::vector<const CSpawnCircle*> circles;
    for (CObjectBase* member : *group)
        if (const auto* circle = dynamic_cast<const CSpawnCircle*>(member))
            circles.push_back(circle);
    const RHXi32 count = static_cast<RHXi32>(circles.size());
    const RHXi32 i = GetRandomIntRange(0, count > 0 ? count - 1 : 0);
    if (i < 0 || i >= count)
        return kNoSpawn;
    const CSpawnCircle* circle = circles[static_cast<std::size_t>(i)];
    const RHXi32 dx = GetRandomIntRange(-circle->m_radiusX, circle->m_radiusX);
    const RHXi32 dy = GetRandomIntRange(-circle->m_radiusY, circle->m_radiusY);
    const CPoint3F at = circle->GetWorldPosition();
    return {at.x + static_cast<RHXf32>(dx), at.y + static_cast<RHXf32>(dy),
            at.z + static_cast<RHXf32>(circle->m_spawnHeight)};
}
