// The physical zone: its fields and the polyhedron's text form, the clamps at registration, the
// object box of its volume, touch tests, one box convex per query, the two script methods, and its
// ghost update (the layout, a round trip, forged counts and non-finite values refused).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "CollisionTestObjects.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/Scene/PhysicalZone.h"
#include "Network/NetConn.h"
#include "Common/StreamMath.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
class PhysicalZoneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }
    static PhysicalZone* Zone(const char* name) { return dynamic_cast<PhysicalZone*>(LookupObject(name)); }
    // A zone as the server would send it: 0..2 x 0..3 x 0..4, moved to (10, 0, 0).
    static void MakeSentZone(PhysicalZone* zone)
    {
        CPolyhedron volume;
        ASSERT_TRUE(volume.SetFromText("0 0 0 2 0 0 0 3 0 0 0 4"));
        zone->SetPolyhedron(volume);
        CMatrixF at;
        at.Identity();
        at.SetColumn(3, {10, 0, 0});
        zone->ApplyTransform(at);
    }
};

TEST_F(PhysicalZoneTest, theTextFormSpansABoxAndReadsBackWithTheSecondAndThirdVectorsSwapped)
{
    CPolyhedron volume;
    ASSERT_TRUE(volume.SetFromText("1 2 3  2 0 0  0 3 0  0 0 4"));
    ASSERT_EQ(volume.m_points.Count(), 8u);
    EXPECT_EQ(volume.m_points[7].x, 3.0f);
    EXPECT_EQ(volume.m_points[7].y, 5.0f);
    EXPECT_EQ(volume.m_points[7].z, 7.0f);
    // Every normal points into the box: the centre is on the positive side of all six planes.
    const CPoint3F centre{2.0f, 3.5f, 5.0f};
    ASSERT_EQ(volume.m_planes.Count(), 6u);
    for (RHXu32 i = 0; i < 6; ++i)
        EXPECT_GT(volume.m_planes[i].DistToPlane(centre), 0.0f) << "plane " << i;
    ASSERT_EQ(volume.m_edges.Count(), 12u);
    EXPECT_EQ(volume.m_edges[9].face[0], 4u);
    EXPECT_EQ(volume.m_edges[9].vertex[1], 7u);

    char text[1024];
    volume.FormatText(text, sizeof text);
    EXPECT_STREQ(text, "1.0000000 2.0000000 3.0000000 2.0000000 0.0000000 0.0000000 0.0000000 0.0000000 4.0000000 "
                       "0.0000000 3.0000000 0.0000000");

    CPolyhedron untouched = volume;
    EXPECT_FALSE(untouched.SetFromText("1 2 3 4"));
    EXPECT_EQ(untouched.m_points.Count(), 8u);
}

TEST_F(PhysicalZoneTest, registrationClampsTheFactorsAndTheForceWithOneErrorEach)
{
    ConsoleCapture console;
    Eval("new PhysicalZone(Z) { velocityMod = 50; gravityMod = -41; appliedForce = \"1 -50000 50000\"; };");
    PhysicalZone* zone = Zone("Z");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetVelocityMod(), 40.0f);
    EXPECT_EQ(zone->GetGravityMod(), -40.0f);
    EXPECT_EQ(zone->GetAppliedForce().x, 1.0f);
    EXPECT_EQ(zone->GetAppliedForce().y, -40000.0f);
    EXPECT_EQ(zone->GetAppliedForce().z, 40000.0f);
    EXPECT_TRUE(console.Contains("PhysicalZone: velocity mod out of range.  [-40, 40]"));
    EXPECT_TRUE(console.Contains("PhysicalZone: GravityMod out of range.  [-40, 40]"));
    EXPECT_TRUE(console.Contains("PhysicalZone: applied force: y out of range.  [-40000, 40000]"));
    EXPECT_TRUE(console.Contains("PhysicalZone: applied force: z out of range.  [-40000, 40000]"));
    EXPECT_FALSE(console.Contains("applied force: x"));
    EXPECT_EQ(console.Lines().size(), 4u);
    EXPECT_EQ(zone->GetTypeMask() & TypeMasks::PhysicalZoneObject, TypeMasks::PhysicalZoneObject);
    EXPECT_EQ(zone->GetNetFlags() & (CNetObject::ScopeAlways | CNetObject::Ghostable),
              CNetObject::ScopeAlways | CNetObject::Ghostable);
    zone->DeleteObject();
}

TEST_F(PhysicalZoneTest, theObjectBoxIsTheVolumesBoxOrAUnitCubeWithoutPoints)
{
    Eval("new PhysicalZone(Empty) { scale = \"2 2 2\"; };"
         "new PhysicalZone(Box) { polyhedron = \"0 0 0 2 0 0 0 3 0 0 0 4\"; position = \"10 0 0\"; };");
    PhysicalZone* empty = Zone("Empty");
    PhysicalZone* box = Zone("Box");
    ASSERT_TRUE(empty && box);
    EXPECT_EQ(empty->GetObjectBox().min.x, -0.5f);
    EXPECT_EQ(empty->GetObjectBox().max.z, 0.5f);
    EXPECT_EQ(empty->GetWorldBox().max.z, 1.0f); // scaled
    EXPECT_EQ(box->GetObjectBox().max.y, 3.0f);
    EXPECT_EQ(box->GetWorldBox().min.x, 10.0f);
    EXPECT_EQ(box->GetWorldBox().max.x, 12.0f);
    EXPECT_EQ(Eval("return Box.polyhedron;"),
              "0.0000000 0.0000000 0.0000000 2.0000000 0.0000000 0.0000000 0.0000000 0.0000000 4.0000000 0.0000000 "
              "3.0000000 0.0000000");
    Eval("Box.polyhedron = \"1 2 3\";"); // not twelve numbers: kept
    EXPECT_EQ(box->GetPolyhedron().m_points.Count(), 8u);
    empty->DeleteObject();
    box->DeleteObject();
}

TEST_F(PhysicalZoneTest, anObjectTouchesTheZoneWhenPartOfItLiesInsideAndTheZoneIsActive)
{
    Eval("new PhysicalZone(Z) { polyhedron = \"0 0 0 2 0 0 0 3 0 0 0 4\"; position = \"10 0 0\"; };");
    PhysicalZone* zone = Zone("Z");
    ASSERT_NE(zone, nullptr);
    CollisionTest::CollidingBox inside(1, CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    CollisionTest::CollidingBox outside(1, CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, {11.8f, 1, 1});
    inside.ApplyTransform(at);
    at.SetColumn(3, {9, 1, 1});
    outside.ApplyTransform(at);
    EXPECT_TRUE(zone->TestObject(&inside));
    EXPECT_FALSE(zone->TestObject(&outside));
    zone->SetActive(false);
    EXPECT_FALSE(zone->TestObject(&inside));
    zone->DeleteObject();
}

TEST_F(PhysicalZoneTest, activateAndDeactivateMarkTheUpdateOnlyOnAChangeAndNeverOnAGhost)
{
    Eval("new PhysicalZone(Z);");
    PhysicalZone* zone = Zone("Z");
    ASSERT_NE(zone, nullptr);
    zone->ClearMaskBits(~0u);
    Eval("Z.Activate();");
    EXPECT_EQ(zone->GetDirtyMask(), 0u);
    Eval("Z.Deactivate();");
    EXPECT_FALSE(zone->IsActive());
    EXPECT_EQ(zone->GetDirtyMask(), PhysicalZone::kActiveMask);
    zone->ClearMaskBits(~0u);
    Eval("Z.Activate();");
    EXPECT_TRUE(zone->IsActive());
    EXPECT_EQ(zone->GetDirtyMask(), PhysicalZone::kActiveMask);
    zone->DeleteObject();

    PhysicalZone ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    ghost.SetActive(false);
    EXPECT_TRUE(ghost.IsActive());
}

TEST_F(PhysicalZoneTest, buildConvexAddsOneBoxConvexPerQueryConvex)
{
    Eval("new PhysicalZone(Z) { polyhedron = \"0 0 0 2 0 0 0 3 0 0 0 4\"; };");
    PhysicalZone* zone = Zone("Z");
    ASSERT_NE(zone, nullptr);
    CConvex query;
    const CBox3F near{{-1, -1, -1}, {1, 1, 1}};
    zone->BuildConvex(near, &query);
    zone->BuildConvex(near, &query);
    int count = 0;
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
    {
        ++count;
        EXPECT_EQ(link->convex->GetType(), static_cast<RHXu32>(kConvexTypeBox));
        EXPECT_EQ(link->convex->GetObject(), zone);
    }
    EXPECT_EQ(count, 1);
    CConvex far;
    zone->BuildConvex(CBox3F{{50, 50, 50}, {51, 51, 51}}, &far);
    EXPECT_EQ(far.WorkingListHead()->workingNext, far.WorkingListHead());
    zone->DeleteObject();
}

TEST_F(PhysicalZoneTest, theUpdateCarriesTransformVolumeAndFactorsBehindAFlagThenTheActiveFlag)
{
    PhysicalZone sender;
    MakeSentZone(&sender);
    RHXu8 buffer[1024] = {};
    CPacketStream out(buffer, sizeof buffer);
    RHXu32 remaining2 = 0;
    sender.PackUpdate(nullptr, PhysicalZone::kTransformMask, 0, &out, remaining2);
    ASSERT_FALSE(out.GetError());
    // 1 flag bit, 19 words, 3 counts with 8 x 3 + 6 x 4 + 12 x 4 words, 5 words, the active bit.
    EXPECT_EQ(out.GetBitPosition(), 1 + 32 * (19 + 3 + 24 + 24 + 48 + 5) + 1);

    CPacketStream layout(buffer, sizeof buffer, 0);
    EXPECT_TRUE(layout.ReadFlag());
    EXPECT_EQ(layout.ReadInt(32), 0x3F800000u); // matrix element 0: 1.0
    for (int i = 1; i < 3; ++i)
        layout.ReadInt(32);
    EXPECT_EQ(layout.ReadInt(32), 0x41200000u); // element 3: the x translation, 10.0
    for (int i = 4; i < 19; ++i)
        layout.ReadInt(32);
    EXPECT_EQ(layout.ReadInt(32), 8u); // points

    PhysicalZone ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(ghost.GetPolyhedron().m_points.Count(), 8u);
    EXPECT_EQ(ghost.GetPolyhedron().m_edges.Count(), 12u);
    EXPECT_EQ(ghost.GetWorldBox().min.x, 10.0f);
    EXPECT_EQ(ghost.GetWorldBox().max.z, 4.0f);
    EXPECT_EQ(ghost.GetVelocityMod(), 1.0f);
    EXPECT_TRUE(ghost.IsActive());
    EXPECT_EQ(ghost.GetClipList().GetClipPlaneCount(), 6u);

    // Without the flag only the active state travels.
    sender.SetActive(false);
    RHXu8 small[8] = {};
    CPacketStream flagOnly(small, sizeof small);
    sender.PackUpdate(nullptr, PhysicalZone::kActiveMask, 0, &flagOnly, remaining2);
    EXPECT_EQ(flagOnly.GetBitPosition(), 2);
    CPacketStream flagIn(small, sizeof small, 0);
    ghost.UnpackUpdate(nullptr, &flagIn);
    EXPECT_FALSE(ghost.IsActive());
    EXPECT_EQ(ghost.GetPolyhedron().m_points.Count(), 8u);
}

TEST_F(PhysicalZoneTest, aForgedCountOrANonFiniteValueIsABadPacketAndChangesNothing)
{
    // The flag, an identity transform, a unit scale, then a count no packet could hold.
    RHXu8 forged[128] = {};
    CPacketStream out(forged, sizeof forged);
    out.WriteFlag(true);
    CMatrixF identity;
    identity.Identity();
    out.WriteMatrixF(identity);
    out.WritePoint3F({1, 1, 1});
    out.WriteInt(0x7FFFFFFFu, 32);

    PhysicalZone ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream in(forged, out.GetBytePosition(), 0);
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_NE(std::strstr(CNetConn::GetLastError(), "point count"), nullptr);
    EXPECT_EQ(ghost.GetPolyhedron().m_points.Count(), 0u);

    PhysicalZone sender;
    MakeSentZone(&sender);
    RHXu8 buffer[1024] = {};
    CPacketStream good(buffer, sizeof buffer);
    RHXu32 remaining2 = 0;
    sender.PackUpdate(nullptr, PhysicalZone::kTransformMask, 0, &good, remaining2);
    // The velocity factor is the first of the five words after the lists.
    CPacketStream patch(buffer, sizeof buffer);
    patch.SetBitPosition(1 + 32 * (19 + 3 + 24 + 24 + 48));
    patch.WriteRawFloat(std::numeric_limits<RHXf32>::quiet_NaN());
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    PhysicalZone other;
    other.SetNetFlags(other.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream nan(buffer, good.GetBytePosition(), 0);
    other.UnpackUpdate(nullptr, &nan);
    EXPECT_NE(CNetConn::GetLastError()[0], '\0');
    EXPECT_EQ(other.GetVelocityMod(), 1.0f);
    EXPECT_EQ(other.GetPolyhedron().m_points.Count(), 0u);
}

TEST_F(PhysicalZoneTest, anEdgeNamingAPointOrPlaneOutsideTheVolumeIsABadPacket)
{
    PhysicalZone sender;
    MakeSentZone(&sender);
    RHXu8 sent[1024] = {};
    CPacketStream good(sent, sizeof sent);
    RHXu32 remaining2 = 0;
    sender.PackUpdate(nullptr, PhysicalZone::kTransformMask, 0, &good, remaining2);
    // The sent box has 8 points and 6 planes; each edge is face, face, vertex, vertex.
    struct Case
    {
        RHXi32 word;
        RHXu32 value;
        bool refused;
    } cases[] = {{0, 6, true}, {1, 6, true}, {2, 8, true}, {3, 0xFFFFFFFFu, true}, {0, 5, false}, {3, 7, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        SCOPED_TRACE(c.value);
        RHXu8 buffer[1024];
        std::memcpy(buffer, sent, sizeof buffer);
        // The last of the 12 edges, after the flag, 19 words, the counts, the points and the planes.
        CPacketStream patch(buffer, sizeof buffer);
        patch.SetBitPosition(1 + 32 * (19 + 3 + 24 + 24 + 4 * 11 + c.word));
        patch.WriteInt(c.value, 32);
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        PhysicalZone ghost;
        ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
        CPacketStream in(buffer, good.GetBytePosition(), 0);
        ghost.UnpackUpdate(nullptr, &in);
        if (c.refused)
        {
            EXPECT_STREQ(CNetConn::GetLastError(), "PhysicalZone: edge 11 names a point or plane the zone does not have");
            EXPECT_EQ(ghost.GetPolyhedron().m_edges.Count(), 0u) << "nothing is stored";
        }
        else
        {
            EXPECT_STREQ(CNetConn::GetLastError(), "");
            EXPECT_EQ(ghost.GetPolyhedron().m_edges.Count(), 12u);
        }
    }
}
} // namespace
