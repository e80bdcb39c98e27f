// Vehicle blockers: the box from the dimensions, the one box convex per query convex, and the
// ghost update with its checks.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/StreamMath.h"
#include "VehicleTestSupport.h"

using namespace VehicleTesting;

namespace
{
using VehicleBlockerTest = VehicleFixture;

RHXu32 CountWorking(CConvex& convex)
{
    RHXu32 n = 0;
    for (CConvexWorkingLink* link = convex.WorkingListHead()->workingNext; link != convex.WorkingListHead();
         link = link->workingNext)
        ++n;
    return n;
}
} // namespace

TEST_F(VehicleBlockerTest, theBoxStandsOnTheOriginAndOneBoxConvexServesAQuery)
{
    VehicleBlocker* blocker = Blocker({10, 0, 0}, {2, 3, 4});
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->GetTypeMask() & TypeMasks::VehicleBlockerObject, TypeMasks::VehicleBlockerObject);
    EXPECT_EQ(blocker->GetNetFlags() & (CNetObject::ScopeAlways | CNetObject::Ghostable),
              CNetObject::ScopeAlways | CNetObject::Ghostable);
    const CBox3F& box = blocker->GetObjectBox();
    EXPECT_EQ(box.min.x, -2.0f);
    EXPECT_EQ(box.min.y, -3.0f);
    EXPECT_EQ(box.min.z, 0.0f);
    EXPECT_EQ(box.max.z, 4.0f);
    EXPECT_EQ(blocker->GetWorldBox().min.x, 8.0f);

    CBoxConvex query;
    blocker->BuildConvex({{-100, -100, -100}, {0, 0, 0}}, &query);
    EXPECT_EQ(CountWorking(query), 0u) << "a query box that misses the blocker";
    blocker->BuildConvex({{0, 0, 0}, {100, 100, 100}}, &query);
    ASSERT_EQ(CountWorking(query), 1u);
    auto* convex = dynamic_cast<CBoxConvex*>(query.WorkingListHead()->workingNext->convex);
    ASSERT_NE(convex, nullptr);
    EXPECT_EQ(convex->GetObject(), blocker);
    EXPECT_EQ(convex->m_centre.z, 2.0f);
    EXPECT_EQ(convex->m_centre.x, 0.0f);
    EXPECT_EQ(convex->m_halfExtents.x, 2.0f);
    EXPECT_EQ(convex->m_halfExtents.y, 3.0f);
    EXPECT_EQ(convex->m_halfExtents.z, 2.0f);
    blocker->BuildConvex({{0, 0, 0}, {100, 100, 100}}, &query);
    EXPECT_EQ(CountWorking(query), 1u) << "the same query adds nothing while the convex works";
    // The working list gives the convex back before the blocker goes.
    query.WorkingListHead()->workingNext->Free();
    blocker->DeleteObject();
}

TEST_F(VehicleBlockerTest, theGhostUpdateCarriesTransformScaleAndDimensions)
{
    VehicleBlocker* server = Blocker({3, 4, 5}, {1, 2, 3});
    std::vector<RHXu8> bytes(256, 0);
    RHXi32 size = 0;
    {
        CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
        RHXu32 remaining2 = 0;
        server->PackUpdate(nullptr, 0, 0, &out, remaining2);
        EXPECT_EQ(out.GetBitPosition(), (16 + 6) * 32);
        size = out.GetBytePosition();
    }
    auto* ghost = new VehicleBlocker;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    {
        CPacketStream in(bytes.data(), size, 0);
        ghost->UnpackUpdate(nullptr, &in);
    }
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    ASSERT_NE(Add(ghost), nullptr);
    EXPECT_EQ(ghost->GetDimensions().z, 3.0f);
    EXPECT_EQ(ghost->GetWorldPosition().y, 4.0f);
    EXPECT_EQ(ghost->GetWorldBox().max.z, 8.0f);
    EXPECT_EQ(ghost->GetContainer(), &gClientObjectDB);

    // A dimension that is not finite, or a cut update, is bad; the ghost keeps its box.
    std::vector<RHXu8> bad = bytes;
    const RHXf32 nan = std::nanf("");
    std::memcpy(&bad[(16 + 3) * 4], &nan, 4);
    for (RHXi32 length : {size, size - 4})
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        CPacketStream in(length == size ? bad.data() : bytes.data(), length, 0);
        ghost->UnpackUpdate(nullptr, &in);
        EXPECT_STREQ(CNetConn::GetLastError(), "Invalid vehicle blocker update.") << length;
        EXPECT_EQ(ghost->GetDimensions().x, 1.0f);
    }
}
