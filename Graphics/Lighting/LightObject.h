// qlLightObject: a placed light of the mission (static, dynamic, point or spot), its datablock and
// the table of those datablocks read from "Data/LightObjectData.ld".
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Graphics/Lighting/DynamicLight.h"
#include "Math/Matrix.h"
#include "Script/Objects/ObjectRef.h"

class CStream;

// The dynamic-light parameters plus the lighting options of a placed light. Not sent by the
// server: read at start-up and found by name.
class qlLightObjectData : public CDynamicLightData
{
  public:
    // One record of the data file.
    static constexpr RHXu32 kRecordSize = 1216;
    // Names in a record: 32 bytes, zero-terminated, at most 31 characters.
    static constexpr RHXu32 kNameBytes = 32;

    qlLightObjectData();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<qlLightObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDynamicLightData::sClassRecord; }

    // Reads one record; false (the datablock unchanged) when the stream has fewer than
    // kRecordSize bytes left.
    bool readRecord(CStream& stream);
    // The record bytes into the datablock (also used by the reader above).
    void readRecordBytes(const RHXu8* record);

    RHXu8 isStatic = 0;
    RHXu8 isSpot = 0;
    RHXf32 spotAngle = 1.0f;
    RHXu8 useAdvancedModel = 1;
    RHXu8 staticAlsoDynamic = 1;
    RHXu8 castsShadows = 1;
    RHXu8 diffuseZoneRestricted = 0;
    RHXu8 ambientZoneRestricted = 0;
    RHXf32 localAmbientAmount = 0.0f;
    RHXu8 smoothSpot = 0;
    RHXu8 doubleSidedAmbient = 0;
    const char* lightingModelName = "";
    RHXu8 useNormals = 1;
    RHXi32 offsetIndex = 0;
    CMatrixF offsetTransform;
};

// The one table of light-object datablocks, alive from start-up to exit. Main thread only.
class LightObjectDataTable
{
  public:
    // The version of the data file this reader knows.
    static constexpr RHXu32 kVersion = 1;

    static LightObjectDataTable& Instance();
    // Loads the file through the resource manager into the global table: false when it cannot be
    // opened; true otherwise (another version loads nothing). Start-up calls it.
    static bool load(const char* path);
    // Reads a whole data file from the stream; a file cut short keeps the whole records read.
    bool read(CStream& stream);
    // Enters the datablock under its name; a name already present keeps the earlier entry (the
    // new one is dropped). False when it was not entered.
    bool add(std::unique_ptr<qlLightObjectData> dataBlock);
    qlLightObjectData* find(const char* name) const;
    RHXu32 count() const { return static_cast<RHXu32>(m_byName.size()); }
    void clear() { m_byName.clear(); }

  private:
    std::map<std::string, std::unique_ptr<qlLightObjectData>> m_byName;
};

// Main thread only.
class qlLightObject : public CDynamicLight
{
  public:
    // The update bit of the attachment.
    static constexpr RHXu32 kAttachMask = 0x8;

    qlLightObject();
    ~qlLightObject() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<qlLightObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDynamicLight::sClassRecord; }
    // The dynamic-light fields, then "ParticleColorAttenuation" and "ParticleEmitterName".
    static void InitPersistFields();

    // The dynamic-light add, then every update bit is marked.
    bool OnAdd() override;
    void OnFieldModified(const char* fieldName) override;
    // Looks the datablock's name (without one, "DataName") up in LightObjectDataTable; false when
    // it is not there.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    void RegisterLights(CLightManager* lightManager, bool staticPass) override;
    // The base step; the zone is looked up again at the next registration.
    void ApplyTransform(const CMatrixF& matrix) override;
    // The dynamic-light visual while the datablock shows it.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Not on a ghost: ticks after the object and follows it (its deletion clears the watch).
    void attachToObject(CTimeCriticalObject* object);
    void detachFromObject();
    CTimeCriticalObject* getAttachedObject() const { return m_attachedObject.Get(); }

    qlLightObjectData* getLightObjectData() const { return m_objectData; }
    const CLightInfo& getLightInfo() const { return m_lightInfo; }
    RHXi32 getZone() const { return m_zone; }
    RHXi32 getZoneChanges() const { return m_zoneChanges; }
    // The particle fields are kept but change nothing: no update carries an emitter's or an
    // attached object's ghost index, so both indices stay -1.
    RHXf32 getParticleColorAttenuation() const { return m_particleColorAttenuation; }
    const char* getParticleEmitterName() const { return m_particleEmitterName; }
    RHXi32 getEmitterGhost() const { return m_emitterGhost; }
    RHXi32 getAttachedGhost() const { return m_attachedGhost; }

    // The light of an enabled static light object, or null (the light manager's attached lights).
    static CLightInfo* ResolveAttachedLight(CNetObject* object);

  private:
    qlLightObjectData* m_objectData = nullptr;
    RHXf32 m_particleColorAttenuation = 1.0f;
    const char* m_particleEmitterName = "";
    // Both stay -1: the ghost update carries neither index.
    RHXi32 m_emitterGhost = -1;
    RHXi32 m_attachedGhost = -1;
    CObjectRef<CTimeCriticalObject> m_attachedObject;
    CLightInfo m_lightInfo;
    RHXi32 m_zone = -1;
    RHXi32 m_zoneChanges = 0;
};
