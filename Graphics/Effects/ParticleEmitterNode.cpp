// Particle emitter nodes: the node datablock, the node's binding of a repository record, its
// emitter and ghost update, and section 5 of the client object list.
#include "Graphics/Effects/ParticleEmitterNode.h"

#include <cmath>
#include <cstring>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/ParticleRepository.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<ParticleEmitterNodeData> ParticleEmitterNodeData::sClassRecord("ParticleEmitterNodeData", kClassIdGroupDataBlock,
                                                                      kClassGroupDefault, kEventDirectionAny);
CClass<ParticleEmitterNode> ParticleEmitterNode::sClassRecord("ParticleEmitterNode", kClassIdGroupObject,
                                                              kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr RHXf32 kMinTimeMultiple = 0.01f;
constexpr RHXf32 kMaxTimeMultiple = 100.0f;
constexpr RHXu32 kEmitterNodeSection = 5;

std::unique_ptr<IClientObjectSection> MakeEmitterNodeSection()
{
    return std::make_unique<CEmitterNodeSection>();
}
} // namespace

// ---- ParticleEmitterNodeData ----

void ParticleEmitterNodeData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    CClassBase::AddField("timeMultiple", TypeF32, OBJECT_FIELD_OFFSET(ParticleEmitterNodeData, timeMultiple));
}

bool ParticleEmitterNodeData::OnAdd()
{
    if (!CTimeCriticalObjectData::OnAdd())
        return false;
    if (timeMultiple < kMinTimeMultiple || timeMultiple > kMaxTimeMultiple)
    {
        Con::warn("ParticleEmitterNodeData::OnAdd(%s): timeMultiple must be between 0.01 and 100",
                  GetName() ? GetName() : "");
        timeMultiple = timeMultiple < kMinTimeMultiple ? kMinTimeMultiple : kMaxTimeMultiple;
    }
    // Not a number passes both comparisons; it would make every emission interval undefined.
    if (std::isnan(timeMultiple))
        timeMultiple = 1.0f;
    return true;
}

void ParticleEmitterNodeData::ClampSilently()
{
    if (std::isnan(timeMultiple))
        timeMultiple = 1.0f;
    else if (timeMultiple < kMinTimeMultiple)
        timeMultiple = kMinTimeMultiple;
    else if (timeMultiple > kMaxTimeMultiple)
        timeMultiple = kMaxTimeMultiple;
}

bool ParticleEmitterNodeData::ReadRecord(CStream& stream)
{
    RHXf32 value = 0.0f;
    const bool whole = stream.ReadExact(sizeof value, &value);
    if (whole)
        timeMultiple = value;
    ClampSilently();
    return whole;
}

// ---- ParticleEmitterNode ----

ParticleEmitterNode::ParticleEmitterNode()
{
    SetNetFlags(GetNetFlags() | Ghostable);
    SetTypeMaskBits(TypeMasks::EnvironmentObject);
}

ParticleEmitterNode::~ParticleEmitterNode() = default;

ParticleEmitterNodeData* ParticleEmitterNode::GetNodeData() const
{
    return dynamic_cast<ParticleEmitterNodeData*>(m_dataBlock);
}

void ParticleEmitterNode::SetDataName(const char* name)
{
    m_dataName = gStringTable ? gStringTable->Intern(name ? name : "", true) : "";
}

bool ParticleEmitterNode::OnNewDataBlock(CTimeCriticalObjectData*)
{
    ParticleRepositoryRecord* record = ParticleRepository::Find(GetDataName());
    if (!record)
        return false;
    record->nodeData.AssignName(gStringTable ? gStringTable->Intern(record->name, true) : record->name);
    char error[256] = {};
    for (CParticleData* particle : record->emitterData.GetParticles())
        particle->PreLoad(false, error, sizeof error);
    return CTimeCriticalObject::OnNewDataBlock(&record->nodeData);
}

bool ParticleEmitterNode::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    if (!m_emitterData)
    {
        ParticleRepositoryRecord* record = ParticleRepository::Find(GetDataName());
        if (!record)
            return false;
        m_emitterData = &record->emitterData;
    }
    auto* emitter = new ParticleEmitter;
    emitter->OnNewDataBlock(m_emitterData);
    if (!emitter->Register())
    {
        const ParticleEmitterNodeData* data = GetNodeData();
        Con::warn("Could not register base emitter for particle of class: %s",
                  data && data->GetName() ? data->GetName() : "");
        delete emitter;
        return false;
    }
    m_emitter = emitter;
    SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    AddToContainerAndScene();
    return true;
}

void ParticleEmitterNode::OnRemove()
{
    RemoveFromContainerAndScene();
    if (m_emitter)
    {
        // The emitter deletes itself at its next tick (at once when it never emitted).
        ParticleEmitter* emitter = m_emitter;
        m_emitter = nullptr;
        emitter->ReleaseAllParticles();
    }
    CTimeCriticalObject::OnRemove();
}

void ParticleEmitterNode::AdvanceTime(RHXf32 seconds)
{
    CTimeCriticalObject::AdvanceTime(seconds);
    const ParticleEmitterNodeData* data = GetNodeData();
    if (!m_emitter || !data)
        return;
    const CMatrixF& m = GetTransform();
    const CPoint3F position{m.m[3], m.m[7], m.m[11]};
    const CPoint3F up{m.m[2], m.m[6], m.m[10]};
    const RHXf32 ms = seconds * data->timeMultiple * 1000.0f;
    if (!(ms >= 1.0f))
        return;
    m_emitter->EmitParticles(position, position, up, up * m_velocity, static_cast<RHXu32>(ms));
}

RHXu32 ParticleEmitterNode::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                       RHXu32& remaining2)
{
    const RHXu32 base = CTimeCriticalObject::PackUpdate(connection, mask, mask2, s, remaining2);
    for (RHXf32 f : m_objToWorld.m)
        s->WriteRawFloat(f);
    s->WriteRawFloat(m_scale.x);
    s->WriteRawFloat(m_scale.y);
    s->WriteRawFloat(m_scale.z);
    return base;
}

void ParticleEmitterNode::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CTimeCriticalObject::UnpackUpdate(connection, s);
    CMatrixF transform;
    for (RHXf32& f : transform.m)
        f = s->ReadRawFloat();
    CPoint3F scale;
    scale.x = s->ReadRawFloat();
    scale.y = s->ReadRawFloat();
    scale.z = s->ReadRawFloat();
    if (s->GetError())
        return;
    SetScale(scale);
    ApplyTransform(transform);
}

// ---- placements ----

bool ReadEmitterNodePlacements(CStream* stream, std::vector<ParticleEmitterNodePlacement>& list)
{
    if (!stream)
        return false;
    RHXi32 count = 0;
    if (!stream->ReadExact(sizeof count, &count))
        return false;
    for (RHXi32 i = 0; i < count; ++i)
    {
        ParticleEmitterNodePlacement placement;
        RHXf32 floats[19];
        RHXu8 length = 0;
        char name[256];
        if (!stream->ReadExact(sizeof floats, floats) || !stream->ReadExact(1, &length) ||
            !stream->ReadExact(length, name))
            return false;
        std::memcpy(placement.transform.m, floats, sizeof placement.transform.m);
        placement.scale = {floats[16], floats[17], floats[18]};
        placement.nodeDataName.assign(name, length);
        list.push_back(std::move(placement));
    }
    return true;
}

bool WriteEmitterNodePlacements(CStream& stream, const std::vector<ParticleEmitterNodePlacement>& list)
{
    bool ok = stream.WriteInt32(static_cast<RHXi32>(list.size()));
    for (const ParticleEmitterNodePlacement& p : list)
    {
        for (RHXf32 f : p.transform.m)
            ok = ok && stream.WriteFloat(f);
        ok = ok && stream.WriteFloat(p.scale.x) && stream.WriteFloat(p.scale.y) && stream.WriteFloat(p.scale.z);
        const std::size_t length = p.nodeDataName.size() > 255 ? 255 : p.nodeDataName.size();
        ok = ok && stream.WriteUInt8(static_cast<RHXu8>(length)) &&
             stream.Write(static_cast<RHXu32>(length), p.nodeDataName.data());
    }
    return ok;
}

bool CEmitterNodeSection::Read(CStream& stream)
{
    return ReadEmitterNodePlacements(&stream, m_placements);
}

void CEmitterNodeSection::CreateObjects(ClientObjectManager& manager)
{
    for (ParticleEmitterNodePlacement& p : m_placements)
    {
        ParticleRepositoryRecord* record = ParticleRepository::Find(p.nodeDataName.c_str());
        if (!record)
        {
            Con::warn("ClientObjectManager: no particle repository record \"%s\"; the emitter node is skipped.",
                      p.nodeDataName.c_str());
            continue;
        }
        p.emitterDataName = record->name;
        p.velocity = 1.0f;
        auto* node = new ParticleEmitterNode;
        node->SetDataName(record->name);
        node->SetEmitterData(&record->emitterData);
        node->SetEmissionSpeed(p.velocity);
        node->SetScale(p.scale);
        node->ApplyTransform(p.transform);
        // Bound before adding: a ghost made here gets no update that would bind it.
        node->OnNewDataBlock(&record->nodeData);
        if (manager.AddCreatedObject(node))
            p.node = node;
    }
}

void CEmitterNodeSection::Register()
{
    ClientObjectManager::SetSectionMaker(kEmitterNodeSection, &MakeEmitterNodeSection);
}

void CEmitterNodeSection::Unregister()
{
    ClientObjectManager::SetSectionMaker(kEmitterNodeSection, nullptr);
}
