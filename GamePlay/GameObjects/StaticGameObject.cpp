// Static game objects: the datablock's number, following a mount, and the ghost update.
#include "GamePlay/GameObjects/StaticGameObject.h"

#include <bit>

#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CStaticGameObjectData> CStaticGameObjectData::sClassRecord("CStaticGameObjectData", kClassIdGroupDataBlock,
                                                                  kClassGroupDefault, kEventDirectionAny);
CClass<CStaticGameObject> CStaticGameObject::sClassRecord("CStaticGameObject", kClassIdGroupObject,
                                                          kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr const char* kBadUpdate = "Invalid static game object update.";
constexpr const char* kDataClass = "CStaticGameObjectData";
CConsoleFunctionDecl gCheckDeployPosDecl(kDataClass, "checkDeployPos", CheckDeployPosMethod,
                                         "data.checkDeployPos(transform)", 3, 3);
CConsoleFunctionDecl gGetDeployTransformDecl(kDataClass, "getDeployTransform", GetDeployTransformMethod,
                                             "data.getDeployTransform(position, normal)", 4, 4);
} // namespace

CStaticGameObjectData::CStaticGameObjectData()
{
    m_shadowParameter1 = kShadowParameter1;
    m_shadowParameter2 = kShadowParameter2;
}

void CStaticGameObjectData::InitPersistFields()
{
    CGameObjectData::InitPersistFields();
    CClassBase::AddField("dynamicType", TypeS32, OBJECT_FIELD_OFFSET(CStaticGameObjectData, m_dynamicType));
}

void CStaticGameObjectData::Pack(CPacketStream& stream)
{
    CGameObjectData::Pack(stream);
    PackData(stream);
}

void CStaticGameObjectData::Unpack(CPacketStream& stream)
{
    CGameObjectData::Unpack(stream);
    UnpackData(stream);
}

void CStaticGameObjectData::PackData(CPacketStream& stream)
{
    stream.WriteInt(static_cast<RHXu32>(m_dynamicType), 32);
}

void CStaticGameObjectData::UnpackData(CPacketStream& stream)
{
    m_dynamicType = static_cast<RHXi32>(stream.ReadInt(32));
}

CStaticGameObject::CStaticGameObject()
{
    SetTypeMaskBits(kStaticTypeBits);
}

void CStaticGameObject::InitPersistFields()
{
    CGameObject::InitPersistFields();
}

bool CStaticGameObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    auto* data = dynamic_cast<CStaticGameObjectData*>(dataBlock);
    if (!data)
        return false;
    m_staticData = data;
    return CGameObject::OnNewDataBlock(dataBlock);
}

void CStaticGameObject::ProcessTick(const CMove* move)
{
    CGameObject::ProcessTick(move);
    CGameObject* mount = GetMountObject();
    if (!mount)
        return;
    CMatrixF at;
    mount->GetLinkPointTransform(GetMountNode(), 0, &at);
    CRenderableObject::ApplyTransform(at);
    SetRenderTransform(at);
}

void CStaticGameObject::InterpolateTick(RHXf32 delta)
{
    CGameObject::InterpolateTick(delta);
    if (CGameObject* mount = GetMountObject())
        SetRenderTransform(mount->GetLinkPointByIndex(GetMountNode()));
}

void CStaticGameObject::OnUnmount()
{
    SetMaskBits(kPlacementMask);
}

RHXu32 CStaticGameObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                     RHXu32& remaining2)
{
    const RHXu32 left = CGameObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kPlacementMask) != 0))
    {
        s->WriteTransform(GetTransform());
        for (RHXf32 f : {m_scale.x, m_scale.y, m_scale.z})
            s->WriteInt(std::bit_cast<RHXu32>(f), 32);
    }
    return left;
}

void CStaticGameObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CGameObject::UnpackUpdate(connection, s);
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    if (!s->ReadFlag())
        return;
    CMatrixF transform;
    s->ReadTransform(transform);
    CPoint3F scale;
    scale.x = std::bit_cast<RHXf32>(s->ReadInt(32));
    scale.y = std::bit_cast<RHXf32>(s->ReadInt(32));
    scale.z = std::bit_cast<RHXf32>(s->ReadInt(32));
    if (s->GetError())
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    CRenderableObject::ApplyTransform(transform);
    SetRenderTransform(transform);
    SetScale(scale);
}
