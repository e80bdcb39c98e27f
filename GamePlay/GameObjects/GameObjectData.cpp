// CGameObjectData: fields, transfer, the shape load through the actor repository and the two
// deploy script methods; the marker and camera datablocks, which add nothing to it.
#include "GamePlay/GameObjects/GameObjectData.h"

#include "Graphics/Actor/ActorRepository.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CGameObjectData> CGameObjectData::sClassRecord("CGameObjectData", kClassIdGroupDataBlock, kClassGroupDefault,
                                                      kEventDirectionAny);
CClass<MissionMarkerData> MissionMarkerData::sClassRecord("MissionMarkerData", kClassIdGroupDataBlock,
                                                          kClassGroupDefault, kEventDirectionAny);
CClass<CCameraData> CCameraData::sClassRecord("CCameraData", kClassIdGroupDataBlock, kClassGroupDefault,
                                              kEventDirectionAny);

// Where an object of this datablock may be deployed has no rule in this client: the answer is
// always no, with a console note, so that a script relying on it sees why.
bool CheckDeployPosMethod(CObjectBase*, RHXi32, const char**)
{
    Con::printf("CGameObjectData::checkDeployPos: deploying is not available; the answer is false.");
    return false;
}

const char* GetDeployTransformMethod(CObjectBase*, RHXi32, const char**)
{
    Con::printf("CGameObjectData::getDeployTransform: deploying is not available; the answer is empty.");
    return "";
}

namespace
{
constexpr const char* kClass = "CGameObjectData";
CConsoleFunctionDecl gCheckDeployPosDecl(kClass, "checkDeployPos", CheckDeployPosMethod,
                                         "data.checkDeployPos(transform)", 3, 3);
CConsoleFunctionDecl gGetDeployTransformDecl(kClass, "getDeployTransform", GetDeployTransformMethod,
                                             "data.getDeployTransform(position, normal)", 4, 4);
} // namespace

void CGameObjectData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    CClassBase::AddField("shapeFile", TypeCaseString, OBJECT_FIELD_OFFSET(CGameObjectData, m_shapeFile));
    CClassBase::AddField("mass", TypeF32, OBJECT_FIELD_OFFSET(CGameObjectData, m_mass));
    CClassBase::AddField("drag", TypeF32, OBJECT_FIELD_OFFSET(CGameObjectData, m_drag));
    CClassBase::AddField("density", TypeF32, OBJECT_FIELD_OFFSET(CGameObjectData, m_density));
    CClassBase::AddField("cameraDefaultFov", TypeF32, OBJECT_FIELD_OFFSET(CGameObjectData, m_cameraDefaultFov));
    CClassBase::AddField("cameraMinFov", TypeF32, OBJECT_FIELD_OFFSET(CGameObjectData, m_cameraMinFov));
    CClassBase::AddField("cameraMaxFov", TypeF32, OBJECT_FIELD_OFFSET(CGameObjectData, m_cameraMaxFov));
}

bool CGameObjectData::OnAdd()
{
    return CTimeCriticalObjectData::OnAdd();
}

bool CGameObjectData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    return CTimeCriticalObjectData::PreLoad(isServer, errorText, errorTextSize);
}

void CGameObjectData::Pack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Pack(stream);
    PackData(stream);
}

void CGameObjectData::Unpack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Unpack(stream);
    UnpackData(stream);
}

void CGameObjectData::PackData(CPacketStream&) {}

void CGameObjectData::UnpackData(CPacketStream&) {}

bool CGameObjectData::InitActor()
{
    const char* shape = GetShapeName();
    if (!*shape)
        return false;
    return ActorRepository::InitializeActor(shape);
}

void CGameObjectData::SetShapeName(const std::string& name)
{
    m_shapeStore = name;
    m_shapeFile = m_shapeStore.c_str();
}
