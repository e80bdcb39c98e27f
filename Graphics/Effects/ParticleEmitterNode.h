// Particle emitter nodes: a fixed source of particles placed in the world (chimney smoke, sparks
// over a brazier), ghosted by the map server or placed by the client object list, with its
// datablock, the placement records and the client object list's section that reads them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics/Actor/ClientObjectManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CStream;
class ParticleEmitter;
class ParticleEmitterData;

class ParticleEmitterNodeData : public CTimeCriticalObjectData
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<ParticleEmitterNodeData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    static void InitPersistFields();

    // The base add; "timeMultiple" outside 0.01 to 100 is a warning and is brought inside.
    bool OnAdd() override;
    // Reads "timeMultiple" (the node part of a repository record), kept within 0.01 to 100 without
    // a message; false when the stream ends first (the value then stays).
    bool ReadRecord(CStream& stream);
    // The clamp of OnAdd without a message; a value that is not a number becomes 1.
    void ClampSilently();

    RHXf32 timeMultiple = 1.0f;
};

// Main thread only. Draws nothing itself: its emitter draws the particles.
class ParticleEmitterNode : public CTimeCriticalObject
{
  public:
    ParticleEmitterNode();
    ~ParticleEmitterNode() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<ParticleEmitterNode> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }

    // Binds the repository record named by "DataName" (the datablock passed is not used).
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // Creates and registers the emitter; joins the container and the scene.
    bool OnAdd() override;
    void OnRemove() override;
    // Emits at the node's position along its z axis over the frame time times "timeMultiple".
    void AdvanceTime(RHXf32 seconds) override;
    // After the base part: the transform (16 floats, row-major), then the scale (three floats).
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // Applies the scale, then the transform.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // The name the repository record is found by (what a ghost receives as its datablock name).
    void SetDataName(const char* name);
    void SetEmitterData(ParticleEmitterData* data) { m_emitterData = data; }
    void SetEmissionSpeed(RHXf32 speed) { m_velocity = speed; }
    ParticleEmitter* GetEmitter() const { return m_emitter; }
    ParticleEmitterData* GetEmitterData() const { return m_emitterData; }
    ParticleEmitterNodeData* GetNodeData() const;
    RHXf32 GetEmissionSpeed() const { return m_velocity; }
    const CPoint3F& GetScale() const { return m_scale; }

  private:
    ParticleEmitterData* m_emitterData = nullptr;
    ParticleEmitter* m_emitter = nullptr;
    RHXf32 m_velocity = 1.0f;
};

// One record of the placement list.
struct ParticleEmitterNodePlacement
{
    ParticleEmitterNodePlacement() { transform.Identity(); }
    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    std::string nodeDataName;
    // Neither is on file: both come from the repository record of the node datablock's name.
    std::string emitterDataName;
    RHXf32 velocity = 1.0f;
    ParticleEmitterNode* node = nullptr;
};

// Reads a placement list from the stream's position, appending to list: a signed 32-bit count,
// then the records (nothing for a count of 0 or less). False for a null stream, and when the list
// is cut short (the whole records read before the cut are kept).
bool ReadEmitterNodePlacements(CStream* stream, std::vector<ParticleEmitterNodePlacement>& list);
// Writes a whole list (the count, then the records); the tools use it.
bool WriteEmitterNodePlacements(CStream& stream, const std::vector<ParticleEmitterNodePlacement>& list);

// Section 5 of the client object list: the node placements, each made a node whose datablocks
// come from the repository record of its node datablock's name.
class CEmitterNodeSection : public IClientObjectSection
{
  public:
    bool Read(CStream& stream) override;
    // A placement whose name has no repository record is skipped with a console line.
    void CreateObjects(ClientObjectManager& manager) override;
    const std::vector<ParticleEmitterNodePlacement>& GetPlacements() const { return m_placements; }

    // Registers the maker of section 5 (start-up), or removes it.
    static void Register();
    static void Unregister();

  private:
    std::vector<ParticleEmitterNodePlacement> m_placements;
};
