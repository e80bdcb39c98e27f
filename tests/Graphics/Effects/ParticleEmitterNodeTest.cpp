// Particle emitter nodes: the repository record they bind, the time multiple, the direction of
// emission, the ghost update (round trip and hand-made bits), removal, and the placement list
// that the client object list reads as its fifth section.
#include <gtest/gtest.h>

#include <cmath>

#include "ConsoleCapture.h"
#include "Graphics/Effects/ParticleEmitterNode.h"
#include "Network/PacketStream.h"
#include "ParticleTestSupport.h"

using namespace ParticleTesting;

namespace
{
class ParticleEmitterNodeTest : public ParticleFixture
{
  protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        RepositoryRecord smoke; // period 100, speed 1 along the axis
        smoke.period = 10;
        smoke.timeMultiple = 2.0f;
        smoke.particles[0].lifetime = 5000;
        ASSERT_EQ(Load(File({smoke})), 1u);
    }
    ParticleEmitterNode* Node(const char* name, const CMatrixF* transform = nullptr)
    {
        auto* node = new ParticleEmitterNode;
        node->SetDataName(name);
        if (transform)
            node->ApplyTransform(*transform);
        if (!node->Register())
        {
            delete node;
            return nullptr;
        }
        m_owned.push_back(node->GetId());
        return node;
    }
};

std::vector<RHXu8> Packed(ParticleEmitterNode& node)
{
    std::vector<RHXu8> buffer(1024, 0);
    CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
    RHXu32 remaining2 = 0;
    node.PackUpdate(nullptr, 0, 0, &out, remaining2);
    buffer.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return buffer;
}

void Unpack(ParticleEmitterNode& node, std::vector<RHXu8> bytes)
{
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    node.UnpackUpdate(nullptr, &in);
}

// Bits written in stream order (least significant bit of each byte first).
std::vector<RHXu8> PackBits(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

std::string FloatBits(RHXf32 f)
{
    RHXu32 v;
    std::memcpy(&v, &f, 4);
    std::string s;
    for (int i = 0; i < 32; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

// Turned a quarter turn about y: the node's z axis lies along world x.
CMatrixF Sideways(const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(0, {0.0f, 0.0f, -1.0f});
    m.SetColumn(2, {1.0f, 0.0f, 0.0f});
    m.SetColumn(3, at);
    return m;
}
} // namespace

TEST_F(ParticleEmitterNodeTest, aTimeMultipleOf2TurnsA16msFrameInto32msOfEmission)
{
    ParticleEmitterNode* node = Node("Smoke");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetEmitter(), nullptr);
    EXPECT_EQ(node->GetNodeData(), &ParticleRepository::Find("Smoke")->nodeData);
    EXPECT_STREQ(node->GetNodeData()->GetName(), "Smoke");
    EXPECT_TRUE(node->GetTypeMask() & TypeMasks::EnvironmentObject);
    EXPECT_TRUE(node->GetNetFlags() & CNetObject::Ghostable);
    node->AdvanceTime(0.016f);
    EXPECT_EQ(node->GetEmitter()->GetParticleCount(), 3u) << "at 10, 20 and 30 ms";
    EXPECT_EQ(node->GetEmitter()->GetPendingMs(), 8u);
    EXPECT_EQ(node->GetEmitter()->GetClock(), 32u);
}

TEST_F(ParticleEmitterNodeTest, aNodeEmitsAlongItsZAxisFromItsPosition)
{
    const CMatrixF sideways = Sideways({4.0f, 5.0f, 6.0f});
    ParticleEmitterNode* node = Node("Smoke", &sideways);
    ASSERT_NE(node, nullptr);
    node->AdvanceTime(0.008f); // 16 ms: born at 10, then advanced 6 ms
    ASSERT_EQ(node->GetEmitter()->GetParticleCount(), 1u);
    const Particle* p = node->GetEmitter()->GetParticles();
    EXPECT_NEAR(p->velocity.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p->velocity.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p->velocity.z, 0.0f, 1e-5f);
    EXPECT_NEAR(p->position.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p->position.z, 6.0f, 1e-5f);
    EXPECT_GT(p->position.x, 4.0f);
}

TEST_F(ParticleEmitterNodeTest, aNameWithoutARecordIsRefused)
{
    EXPECT_EQ(Node("Nowhere"), nullptr);
    // A ghost naming it is refused by the time-critical update.
    auto* ghost = new ParticleEmitterNode;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    std::string bits = "1";
    std::vector<RHXu8> buffer(256, 0);
    CPacketStream out(buffer.data(), 256);
    out.WriteFlag(true);
    out.WriteString("Nowhere", 32);
    for (int i = 0; i < 19; ++i)
        out.WriteRawFloat(1.0f);
    CPacketStream in(buffer.data(), 256, 0);
    ghost->UnpackUpdate(nullptr, &in);
    EXPECT_EQ(ghost->GetDataBlock(), nullptr);
    delete ghost;
}

TEST_F(ParticleEmitterNodeTest, theGhostUpdateCarriesTransformThenScaleAndAppliesTheScaleFirst)
{
    const CMatrixF sideways = Sideways({10.0f, 0.0f, 0.0f});
    ParticleEmitterNode* server = Node("Smoke", &sideways);
    ASSERT_NE(server, nullptr);
    server->SetScale({2.0f, 3.0f, 4.0f});
    auto* ghost = new ParticleEmitterNode;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    ghost->SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    Unpack(*ghost, Packed(*server));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ghost->GetTransform().m[i], sideways.m[i]) << i;
    EXPECT_EQ(ghost->GetScale().y, 3.0f);
    // The world box comes from the new transform with the new scale.
    EXPECT_NEAR(ghost->GetWorldBox().min.x, 8.0f, 1e-5f);
    EXPECT_NEAR(ghost->GetWorldBox().max.x, 12.0f, 1e-5f);
    EXPECT_NEAR(ghost->GetWorldBox().max.y, 1.5f, 1e-5f);

    // By hand: no datablock flag, 16 floats of a translation, then the scale.
    std::string bits = "0";
    const RHXf32 m[16] = {1, 0, 0, -7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1};
    for (RHXf32 f : m)
        bits += FloatBits(f);
    for (RHXf32 f : {5.0f, 5.0f, 5.0f})
        bits += FloatBits(f);
    Unpack(*ghost, PackBits(bits));
    EXPECT_EQ(ghost->GetTransform().m[3], -7.0f);
    EXPECT_EQ(ghost->GetTransform().m[11], 9.0f);
    EXPECT_EQ(ghost->GetScale().z, 5.0f);
    EXPECT_NEAR(ghost->GetWorldBox().min.x, -9.5f, 1e-5f);
    EXPECT_NEAR(ghost->GetWorldBox().max.z, 11.5f, 1e-5f);

    // A cut update changes nothing.
    std::vector<RHXu8> cut = PackBits(bits);
    cut.resize(cut.size() - 8);
    Unpack(*ghost, cut);
    EXPECT_EQ(ghost->GetScale().z, 5.0f);
    delete ghost;
}

TEST_F(ParticleEmitterNodeTest, aRemovedGhostReleasesItsEmitter)
{
    auto* ghost = new ParticleEmitterNode;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    ghost->SetDataName("Smoke");
    ghost->OnNewDataBlock(nullptr);
    ASSERT_TRUE(ghost->Register());
    ParticleEmitter* emitter = ghost->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    ghost->AdvanceTime(0.05f);
    const RHXi32 emitterId = emitter->GetId();
    ASSERT_GT(emitter->GetParticleCount(), 0u);
    ghost->DeleteObject();
    ASSERT_TRUE(Exists(emitterId)) << "until its next tick";
    EXPECT_EQ(emitter->GetParticleCount(), 0u);
    m_list.Tick();
    EXPECT_FALSE(Exists(emitterId));
}

TEST_F(ParticleEmitterNodeTest, thePlacementListReadsItsRecordsAndMakesNodesOfKnownNames)
{
    std::vector<ParticleEmitterNodePlacement> list;
    std::vector<RHXu8> empty{0, 0, 0, 0};
    CMemoryStream emptyStream(4, empty.data(), true, false);
    EXPECT_TRUE(ReadEmitterNodePlacements(&emptyStream, list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(ReadEmitterNodePlacements(nullptr, list));

    Bytes b;
    b.S32(2);
    const RHXf32 m[16] = {1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1, 5, 0, 0, 0, 1};
    for (RHXf32 f : m)
        b.F32(f);
    b.F32(1.0f).F32(2.0f).F32(3.0f).U8(5).Raw("Smoke", 5);
    for (RHXf32 f : m)
        b.F32(f);
    b.F32(1.0f).F32(1.0f).F32(1.0f).U8(7).Raw("Missing", 7);
    CMemoryStream stream(static_cast<RHXu32>(b.data.size()), b.data.data(), true, false);
    CEmitterNodeSection section;
    ASSERT_TRUE(section.Read(stream));
    ASSERT_EQ(section.GetPlacements().size(), 2u);
    EXPECT_EQ(section.GetPlacements()[0].nodeDataName, "Smoke");
    EXPECT_EQ(section.GetPlacements()[0].transform.m[7], 4.0f);
    EXPECT_EQ(section.GetPlacements()[0].scale.z, 3.0f);
    EXPECT_EQ(section.GetPlacements()[1].nodeDataName, "Missing");

    ConsoleCapture console;
    ClientObjectManager manager;
    section.CreateObjects(manager);
    ASSERT_EQ(manager.GetCreatedIds().size(), 1u) << "the placement naming no record is skipped";
    for (RHXi32 id : manager.GetCreatedIds())
        m_owned.push_back(id);
    EXPECT_TRUE(console.Contains("Missing"));
    auto* node = dynamic_cast<ParticleEmitterNode*>(ObjectRegistry::IdDictionary()->Find(manager.GetCreatedIds()[0]));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetEmitterData(), &ParticleRepository::Find("Smoke")->emitterData);
    EXPECT_EQ(node->GetTransform().m[11], 5.0f);
    EXPECT_EQ(node->GetScale().y, 2.0f);
    EXPECT_EQ(section.GetPlacements()[0].node, node);

    // A list cut inside a record keeps the whole records before it and reports the section bad.
    std::vector<RHXu8> cut(b.data.begin(), b.data.end() - 3);
    CMemoryStream cutStream(static_cast<RHXu32>(cut.size()), cut.data(), true, false);
    list.clear();
    EXPECT_FALSE(ReadEmitterNodePlacements(&cutStream, list));
    EXPECT_EQ(list.size(), 1u);

    // The writer gives back the reader's bytes.
    std::vector<RHXu8> written(b.data.size(), 0);
    CMemoryStream out(static_cast<RHXu32>(written.size()), written.data(), false, true);
    ASSERT_TRUE(WriteEmitterNodePlacements(out, section.GetPlacements()));
    EXPECT_EQ(written, b.data);
}

TEST_F(ParticleEmitterNodeTest, theNodeDatablockKeepsItsTimeMultipleInRange)
{
    ConsoleCapture console;
    Con::evaluate("datablock ParticleEmitterNodeData(FastNode) { timeMultiple = 500; };");
    auto* fast = dynamic_cast<ParticleEmitterNodeData*>(LookupObject("FastNode"));
    ASSERT_NE(fast, nullptr);
    m_owned.push_back(fast->GetId());
    EXPECT_EQ(fast->timeMultiple, 100.0f);
    EXPECT_TRUE(
        console.Contains("ParticleEmitterNodeData::OnAdd(FastNode): timeMultiple must be between 0.01 and 100"));
    Con::evaluate("datablock ParticleEmitterNodeData(SlowNode) { timeMultiple = -1; };");
    auto* slow = dynamic_cast<ParticleEmitterNodeData*>(LookupObject("SlowNode"));
    ASSERT_NE(slow, nullptr);
    m_owned.push_back(slow->GetId());
    EXPECT_EQ(slow->timeMultiple, 0.01f);
}
