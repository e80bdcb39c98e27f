// CGameObjectData: the datablock of every game object (characters and interactive world
// objects), and MissionMarkerData and CCameraData, which add nothing to it.
#pragma once

#include <cstddef>
#include <string>

#include "Graphics/Scene/TimeCriticalObject.h"

class CGameObjectData : public CTimeCriticalObjectData
{
  public:
    // The project's camera field-of-view defaults, in degrees.
    static constexpr RHXf32 kDefaultCameraFov = 90.0f;
    static constexpr RHXf32 kDefaultCameraMinFov = 5.0f;
    static constexpr RHXf32 kDefaultCameraMaxFov = 120.0f;
    // Both shadow parameters start at this value; they have no fields.
    static constexpr RHXf32 kDefaultShadowParameter = 2.0f;

    CGameObjectData() = default;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CGameObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    // The base fields, then "shapeFile", "mass", "drag", "density", "cameraDefaultFov",
    // "cameraMinFov" and "cameraMaxFov".
    static void InitPersistFields();

    bool OnAdd() override;
    // The base step: the shape is loaded separately, by InitActor.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    // The base transfer, then PackData / UnpackData.
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    // The fields of this class that travel: none.
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    // Loads the shape that the datablock names through the actor repository; false when it names
    // none or the shape does not load.
    bool InitActor();

    const char* GetShapeName() const { return m_shapeFile ? m_shapeFile : ""; }
    // Keeps its own copy of the name (for datablocks that are not script objects).
    void SetShapeName(const std::string& name);

    RHXf32 m_mass = 1.0f;
    RHXf32 m_drag = 0.0f;
    RHXf32 m_density = 1.0f;
    RHXf32 m_cameraDefaultFov = kDefaultCameraFov;
    RHXf32 m_cameraMinFov = kDefaultCameraMinFov;
    RHXf32 m_cameraMaxFov = kDefaultCameraMaxFov;
    // Handed to the dynamic shadow manager with the object's shadow.
    RHXf32 m_shadowParameter1 = kDefaultShadowParameter;
    RHXf32 m_shadowParameter2 = kDefaultShadowParameter;

  protected:
    const char* m_shapeFile = "";

  private:
    std::string m_shapeStore;
};

// The script methods "checkDeployPos" and "getDeployTransform" of the game-object datablocks,
// which datablock kinds register for their own classes too.
bool CheckDeployPosMethod(CObjectBase* object, RHXi32 argc, const char** argv);
const char* GetDeployTransformMethod(CObjectBase* object, RHXi32 argc, const char** argv);

class MissionMarkerData : public CGameObjectData
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<MissionMarkerData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields() { CGameObjectData::InitPersistFields(); }
};

// The datablock of cameras: a game-object datablock under a class name of its own.
class CCameraData : public CGameObjectData
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CCameraData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields() { CGameObjectData::InitPersistFields(); }
};
