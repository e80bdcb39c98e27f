// Lightning: the strike event's bits worked from its wire form and a round trip through a
// connection's ghosts, the strike an event makes (three bolts with branches inside the storm's
// box, the point on the ground below), the bolts' fade, events naming other ghosts, the ghost
// update and the server's strike timing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Events/LightningStrikeEvent.h"
#include "Graphics/Effects/Lightning.h"
#include "Math/RandomGen.h"
#include "Network/PacketStream.h"
#include "ParticleTestSupport.h"

using namespace ParticleTesting;

namespace
{
// Bits in stream order (least significant bit of each byte first).
std::string Bits(const std::vector<RHXu8>& bytes, std::size_t count)
{
    std::string s;
    for (std::size_t i = 0; i < count; ++i)
        s += (bytes[i / 8] >> (i % 8)) & 1u ? '1' : '0';
    return s;
}

std::string Value(RHXu32 v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

class LightningTest : public ParticleFixture
{
  protected:
    CLightningObject* Storm(const CPoint3F& at, const CPoint3F& scale = {100.0f, 100.0f, 60.0f})
    {
        auto* storm = new CLightningObject;
        storm->SetNetFlags(storm->GetNetFlags() | CNetObject::IsGhost);
        storm->SetScale(scale);
        storm->SetPosition(at);
        if (!storm->Register())
        {
            delete storm;
            return nullptr;
        }
        m_owned.push_back(storm->GetId());
        return storm;
    }
};

// The 10 bits the stream's unit-float encoder gives a fraction.
RHXu32 Unit10(RHXf32 f)
{
    RHXu8 buffer[8] = {};
    CPacketStream out(buffer, 8);
    out.WriteFloat(f, 10);
    CPacketStream in(buffer, 8, 0);
    return in.ReadInt(10);
}

std::vector<RHXu8> Packed(LightningStrikeEvent& event, std::size_t* bits)
{
    std::vector<RHXu8> buffer(64, 0);
    CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
    event.Pack(nullptr, &out);
    *bits = static_cast<std::size_t>(out.GetBitPosition());
    return buffer;
}
} // namespace

TEST_F(LightningTest, theStrikeEventCarries15BitGhostIndicesAnd10BitFractions)
{
    LightningStrikeEvent event(nullptr, nullptr, 0.25f, 1.0f);
    event.SetGhostIndices(12345, 300);
    std::size_t bits = 0;
    const std::vector<RHXu8> bytes = Packed(event, &bits);
    // Flag, index, x and y as unit fractions (1 is all ones), target flag, target index.
    ASSERT_EQ(Unit10(1.0f), 1023u);
    const std::string expected =
        "1" + Value(12345, 15) + Value(Unit10(0.25f), 10) + Value(1023, 10) + "1" + Value(300, 15);
    ASSERT_EQ(bits, expected.size());
    EXPECT_EQ(Bits(bytes, bits), expected);

    LightningStrikeEvent none;
    none.SetGhostIndices(-1, -1);
    const std::vector<RHXu8> noneBytes = Packed(none, &bits);
    EXPECT_EQ(Bits(noneBytes, bits), "0") << "no ghost index: only the clear flag";

    LightningStrikeEvent flash(nullptr, nullptr);
    flash.SetGhostIndices(7, -1);
    const std::vector<RHXu8> flashBytes = Packed(flash, &bits);
    EXPECT_EQ(Bits(flashBytes, bits), "1" + Value(7, 15) + Value(Unit10(0.5f), 10) + Value(Unit10(0.5f), 10) + "0")
        << "a warning flash names the box's centre";

    // Read back: the same indices and fractions (no connection resolves them here).
    CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
    LightningStrikeEvent read;
    read.Unpack(nullptr, &in);
    EXPECT_NEAR(read.GetX(), 0.25f, 1.0f / 1023.0f);
    EXPECT_EQ(read.GetY(), 1.0f);
    EXPECT_FALSE(in.GetError());
}

TEST_F(LightningTest, aStrikeMakesThreeBoltsWithBranchesInsideTheStorm)
{
    CLightningObject* storm = Storm({10.0f, 20.0f, 30.0f});
    ASSERT_NE(storm, nullptr);
    SetRandomSeed(11);
    // With no ray hit and no terrain the strike goes to height 0.
    storm->CreateStrike(0.75f, 0.25f, nullptr);
    ASSERT_EQ(storm->GetStrikes().size(), 1u);
    const LightningStrike& strike = *storm->GetStrikes()[0];
    EXPECT_NEAR(strike.point.x, 10.0f - 50.0f + 75.0f, 1e-4f);
    EXPECT_NEAR(strike.point.y, 20.0f - 50.0f + 25.0f, 1e-4f);
    EXPECT_EQ(strike.point.z, 0.0f);
    RHXu32 branches = 0;
    for (const LightningBolt& bolt : strike.bolts)
    {
        ASSERT_EQ(bolt.mainPath.nodes.size(), 10u);
        EXPECT_NEAR(bolt.mainPath.nodes.front().point.z, 60.0f, 1e-4f) << "from the top of the box";
        EXPECT_LE(std::fabs(bolt.start.x - strike.point.x), 20.0f);
        EXPECT_LE(std::fabs(bolt.start.y - strike.point.y), 20.0f);
        const CPoint3F& last = bolt.mainPath.nodes.back().point;
        EXPECT_EQ(last.x, strike.point.x);
        EXPECT_EQ(last.z, strike.point.z);
        EXPECT_EQ(bolt.subPaths.size(), 9u);
        for (const LightningBoltPath& path : bolt.subPaths)
            EXPECT_EQ(path.nodes.size(), 4u);
        for (const LightningNode& node : bolt.mainPath.nodes)
        {
            EXPECT_GT(node.point.x, -40.0f - 20.0f);
            EXPECT_LT(node.point.x, 60.0f + 20.0f);
            EXPECT_GT(node.point.z, -1.0f);
            EXPECT_LT(node.point.z, 61.0f);
        }
        EXPECT_EQ(bolt.width, 2.5f);
        EXPECT_LT(bolt.showDelay, 0.25f);
        branches += static_cast<RHXu32>(bolt.branches.size());
        for (const auto& branch : bolt.branches)
        {
            EXPECT_GE(branch->width, 0.75f);
            EXPECT_TRUE(branch->visible);
            EXPECT_EQ(branch->mainPath.nodes.size(), 3u);
        }
    }
    EXPECT_GT(branches, 0u) << "nine spans a bolt with a chance of 0.3 each";
}

TEST_F(LightningTest, aBoltFadesToNothingByItsOwnTime0Point8AndTheStrikeEndsAt1Point6)
{
    CLightningObject* storm = Storm({0.0f, 0.0f, 30.0f});
    ASSERT_NE(storm, nullptr);
    storm->CreateStrike(0.5f, 0.5f, nullptr);
    LightningBolt& bolt = storm->GetStrikes()[0]->bolts[0];
    bolt.showDelay = 0.1f;
    EXPECT_FALSE(bolt.visible);
    storm->AdvanceTime(0.15f);
    EXPECT_TRUE(bolt.visible) << "shown after its delay, its own time from 0";
    EXPECT_EQ(bolt.Alpha(), 1.0f);
    storm->AdvanceTime(0.3f);
    EXPECT_TRUE(bolt.fading);
    EXPECT_NEAR(bolt.Alpha(), 0.5f, 1e-5f) << "0.3 s: 1 - (0.3 + 0.2)";
    storm->AdvanceTime(0.5f);
    EXPECT_EQ(bolt.Alpha(), 0.0f) << "transparent once its time reaches 0.8 s";
    storm->AdvanceTime(0.6f);
    EXPECT_EQ(storm->GetStrikes().size(), 1u) << "1.55 s";
    storm->AdvanceTime(0.1f);
    EXPECT_TRUE(storm->GetStrikes().empty()) << "gone after 1.6 s";
}

TEST_F(LightningTest, anEventNamingAnotherKindOfGhostOrNoneDoesNothing)
{
    CLightningObject* storm = Storm({0.0f, 0.0f, 30.0f});
    ASSERT_NE(storm, nullptr);
    auto* other = new CTimeCriticalObject;
    other->SetNetFlags(other->GetNetFlags() | CNetObject::IsGhost);
    if (!other->Register())
    {
        delete other;
        FAIL() << "the other ghost does not register";
    }
    m_owned.push_back(other->GetId());

    // The handler the effects registered makes strikes only for lightning objects.
    LightningStrikeHandler handler = GetLightningStrikeHandler();
    ASSERT_NE(handler, nullptr);
    handler(other, nullptr, 0.5f, 0.5f);
    handler(nullptr, nullptr, 0.5f, 0.5f);
    EXPECT_TRUE(storm->GetStrikes().empty());
    handler(storm, other, 0.5f, 0.5f);
    ASSERT_EQ(storm->GetStrikes().size(), 1u);

    // An event read without a connection names no ghost: processing it does nothing.
    LightningStrikeEvent event(nullptr, nullptr, 0.5f, 0.5f);
    event.SetGhostIndices(3, -1);
    std::size_t bits = 0;
    std::vector<RHXu8> bytes = Packed(event, &bits);
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    LightningStrikeEvent read;
    read.Unpack(nullptr, &in);
    read.Process(nullptr);
    EXPECT_EQ(read.GetLightning(), nullptr);
    EXPECT_EQ(storm->GetStrikes().size(), 1u);
}

TEST_F(LightningTest, theGhostUpdatePlacesTheStormAndSetsItsFields)
{
    CLightningObject source;
    source.SetPosition({1.0f, 2.0f, 3.0f});
    source.SetScale({40.0f, 50.0f, 60.0f});
    source.strikeWidth = 4.0f;
    source.chanceToHitTarget = 0.25f;
    source.strikeRadius = 7.0f;
    source.boltStartRadius = 9.0f;
    source.color = {0.5f, 0.6f, 0.7f, 1.0f};
    source.fadeColor = {0.2f, 0.3f, 0.4f, 1.0f};
    source.useFog = false;
    source.strikesPerMinute = 30;
    std::vector<RHXu8> buffer(256, 0);
    CPacketStream out(buffer.data(), 256);
    RHXu32 remaining2 = 0;
    source.PackUpdate(nullptr, CLightningObject::kStateMask, 0, &out, remaining2);
    EXPECT_EQ(out.GetBitPosition(), 1 + 1 + 16 * 32 + 8 + 32);

    CLightningObject* ghost = Storm({0.0f, 0.0f, 0.0f});
    ASSERT_NE(ghost, nullptr);
    CPacketStream in(buffer.data(), 256, 0);
    ghost->UnpackUpdate(nullptr, &in);
    EXPECT_EQ(ghost->GetTransform().m[7], 2.0f);
    EXPECT_EQ(ghost->GetScale().y, 50.0f);
    EXPECT_EQ(ghost->boltStartRadius, 9.0f);
    EXPECT_EQ(ghost->fadeColor.b, 0.4f);
    EXPECT_FALSE(ghost->useFog);
    EXPECT_EQ(ghost->strikesPerMinute, 30);
    EXPECT_EQ(ghost->StrikeIntervalMs(), 2000u);
    ghost->strikesPerMinute = 0;
    EXPECT_EQ(ghost->StrikeIntervalMs(), 0u) << "no random strikes";
}

TEST_F(LightningTest, theServerStrikesEvery5000msAt12AMinuteKeepingTheRemainder)
{
    CLightningObject storm;
    EXPECT_EQ(storm.StrikeIntervalMs(), 5000u);
    // 157 ticks of 32 ms make 5024 ms: one strike, 24 ms carried over.
    for (int i = 0; i < 156; ++i)
        storm.ProcessTick(nullptr);
    EXPECT_EQ(storm.GetAccumulatedMs(), 4992u);
    storm.ProcessTick(nullptr);
    EXPECT_EQ(storm.GetAccumulatedMs(), 24u);
    // A ghost keeps no time of its own.
    CLightningObject* ghost = Storm({0.0f, 0.0f, 0.0f});
    ASSERT_NE(ghost, nullptr);
    ghost->ProcessTick(nullptr);
    EXPECT_EQ(ghost->GetAccumulatedMs(), 0u);
}
