// The polygon clipper's table of cases, the culling planes and the portal frustum.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/ViewFrustum.h"

namespace
{

CPoint3F P(RHXf32 x, RHXf32 y, RHXf32 z = 0.0f)
{
    CPoint3F p;
    p.Set(x, y, z);
    return p;
}

CPlaneF Plane(RHXf32 x, RHXf32 y, RHXf32 z, RHXf32 d)
{
    CPlaneF p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.d = d;
    return p;
}

const RHXf32 kInvSqrt2 = 1.0f / std::sqrt(2.0f);
// Front is y < 2.5.
const CPlaneF kBelow25 = Plane(0, -1, 0, 2.5f);
// Front is x + y < 5.
const CPlaneF kDiagonal = Plane(-kInvSqrt2, -kInvSqrt2, 0, 5.0f * kInvSqrt2);
const RHXf32 kNaN = std::numeric_limits<RHXf32>::quiet_NaN();

struct ClipCase
{
    const char* name;
    std::vector<CPoint3F> in;
    CPlaneF plane;
    std::vector<CPoint3F> out;
};

class ClipperTest : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(ClipperTest, keepsWhatLiesInFrontOfThePlane)
{
    const ClipCase& c = GetParam();
    CPoint3F winding[kMaxWindingPoints];
    RHXu32 count = static_cast<RHXu32>(c.in.size());
    for (RHXu32 i = 0; i < count; ++i)
        winding[i] = c.in[i];
    QLUtil::EGClipToPlane(winding, count, c.plane);
    ASSERT_EQ(count, c.out.size());
    for (RHXu32 i = 0; i < count; ++i)
    {
        EXPECT_NEAR(winding[i].x, c.out[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(winding[i].y, c.out[i].y, 1e-4f) << "point " << i;
        EXPECT_NEAR(winding[i].z, c.out[i].z, 1e-4f) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipperTest,
    ::testing::Values(
        ClipCase{"wholeTriangleBehind", {P(0, 3), P(1, 4), P(2, 3)}, kBelow25, {}},
        ClipCase{"wholeTriangleInFront", {P(0, 0), P(1, 1), P(2, 0)}, kBelow25, {P(0, 0), P(1, 1), P(2, 0)}},
        // The first point behind: the result starts at the first point in front.
        ClipCase{"startsAtTheFirstPointInFront",
                 {P(0, 3), P(0, 0), P(2, 0)},
                 kBelow25,
                 {P(0, 0), P(2, 0), P(1.0f / 3.0f, 2.5f), P(0, 2.5f)}},
        // One corner behind: it is replaced by the two crossings.
        ClipCase{"squareLosesACorner",
                 {P(1, 1), P(3, 1), P(3, 3), P(1, 3)},
                 kDiagonal,
                 {P(1, 1), P(3, 1), P(3, 2), P(2, 3), P(1, 3)}},
        ClipCase{"squareLosesAnEdge",
                 {P(1, 1), P(3, 1), P(3, 3), P(1, 3)},
                 kBelow25,
                 {P(1, 1), P(3, 1), P(3, 2.5f), P(1, 2.5f)}},
        // 0.004 behind is on the plane and stays.
        ClipCase{"withinTheToleranceIsOn",
                 {P(1, 1), P(3, 1), P(3, 2.504f), P(1, 2.504f)},
                 kBelow25,
                 {P(1, 1), P(3, 1), P(3, 2.504f), P(1, 2.504f)}},
        // A vertex on the plane adds no crossing of its own.
        ClipCase{"vertexOnThePlane", {P(0, 0), P(2, 2.5f), P(0, 4)}, kBelow25, {P(0, 0), P(2, 2.5f), P(0, 2.5f)}},
        // Lying in the plane: nothing is in front.
        ClipCase{"flatInThePlane", {P(0, 2.5f), P(1, 2.5f, 1), P(2, 2.5f)}, kBelow25, {}},
        ClipCase{"notANumberClipsToNothing", {P(0, 0), P(kNaN, 1), P(2, 0)}, kBelow25, {}},
        ClipCase{"aNaNPlaneClipsToNothing", {P(0, 0), P(1, 1), P(2, 0)}, Plane(kNaN, 0, 0, 1), {}},
        ClipCase{"empty", {}, kBelow25, {}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(ClipperLimitsTest, anOversizedWindingClipsToNothing)
{
    std::vector<CPoint3F> big(kMaxWindingPoints + 1, P(0, 0));
    RHXu32 count = static_cast<RHXu32>(big.size());
    QLUtil::EGClipToPlane(big.data(), count, kBelow25);
    EXPECT_EQ(count, 0u);
}

TEST(ClipperLimitsTest, aWindingOfTheLargestSizeStillClips)
{
    // A convex winding of the largest size still clips: one plane adds at most one point and takes more.
    std::vector<CPoint3F> ring(kMaxWindingPoints);
    for (RHXu32 i = 0; i < kMaxWindingPoints; ++i)
    {
        const double a = 2.0 * M_PI * i / kMaxWindingPoints;
        ring[i] = P(static_cast<RHXf32>(std::cos(a)), static_cast<RHXf32>(std::sin(a)) + 2.0f);
    }
    GLLogClear();
    RHXu32 count = kMaxWindingPoints;
    QLUtil::EGClipToPlane(ring.data(), count, Plane(0, -1, 0, 2.3f));
    EXPECT_LT(count, kMaxWindingPoints);
    EXPECT_GT(count, 3u);
    for (RHXu32 i = 0; i < count; ++i)
        EXPECT_LE(ring[i].y, 2.3f + 1e-4f);
}

TEST(PlaneSideTest, toleranceDecidesOnThePlane)
{
    const CPlaneF z0 = Plane(0, 0, 1, 0);
    EXPECT_EQ(ViewFrustum::planeSide(z0, P(0, 0, 0.005f)), 1);
    EXPECT_EQ(ViewFrustum::planeSide(z0, P(0, 0, 0.004f)), 0);
    EXPECT_EQ(ViewFrustum::planeSide(z0, P(0, 0, -0.004f)), 0);
    EXPECT_EQ(ViewFrustum::planeSide(z0, P(0, 0, -0.005f)), -1);
}

CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

struct SideCase
{
    CPoint3F point;
    bool inside;
};

TEST(CullingPlanesTest, insideIsInFrontOfAllFive)
{
    // Camera at (10, 0, 0) looking along +x: right is -y, forward +x, up +z.
    CMatrixF cam;
    const RHXf32 m[16] = {0, 1, 0, 10, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        cam.m[i] = m[i];
    CPlaneF planes[5];
    ViewFrustum::computePlanes(-1, 1, -0.75, 0.75, 1, 100, cam, P(10, 0, 0), planes[0], planes[1], planes[2], planes[3],
                               planes[4]);
    const SideCase cases[] = {
        {P(20, 0, 0), true},    {P(100, 5, 5), true}, {P(11, 0.9f, 0.7f), true},
        {P(115, 0, 0), false},  {P(5, 0, 0), false},  {P(20, 12, 0), false},
        {P(20, -12, 0), false}, {P(20, 0, 9), false}, {P(20, 0, -9), false},
    };
    for (const SideCase& c : cases)
    {
        bool inside = true;
        for (const CPlaneF& p : planes)
            inside = inside && ViewFrustum::planeSide(p, c.point) >= 0;
        EXPECT_EQ(inside, c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // The far plane faces the camera and lies at the far distance.
    EXPECT_NEAR(planes[0].DistToPlane(P(10, 0, 0)), 100.0f, 1e-3f);
}

TEST(SnapToViewportTest, roundsOutwardToWholePixels)
{
    const FrustumExtents old{-1, 1, -1, 1};
    CRectI viewport;
    viewport.Set(0, 0, 100, 100);
    FrustumExtents narrowed{-0.5, 0.505, -1, 1};
    CRectI rect;
    ViewFrustum::snapToViewport(old, viewport, narrowed, rect);
    EXPECT_EQ(rect.point.x, 25);
    EXPECT_EQ(rect.point.y, 0);
    EXPECT_EQ(rect.extent.x, 51);
    EXPECT_EQ(rect.extent.y, 100);
    EXPECT_DOUBLE_EQ(narrowed.left, -0.5);
    EXPECT_NEAR(narrowed.right, 0.505 + 0.75 * 1.005 / 100, 1e-12);
    EXPECT_DOUBLE_EQ(narrowed.bottom, -1);
    EXPECT_DOUBLE_EQ(narrowed.top, 1);
}

PortalPolygon Quad(RHXf32 x0, RHXf32 x1, RHXf32 y, RHXf32 z0, RHXf32 z1)
{
    PortalPolygon p{};
    p.points[0] = P(x0, y, z0);
    p.points[1] = P(x1, y, z0);
    p.points[2] = P(x1, y, z1);
    p.points[3] = P(x0, y, z1);
    p.count = 4;
    return p;
}

class PortalFrustumTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        m_viewport.Set(0, 0, 80, 60);
    }

    bool Compute(const std::vector<PortalPolygon>& portals, bool flip = false, const CMatrixF& toCamera = Identity())
    {
        return ViewFrustum::computePortalFrustum(kExtents, 1.0, 100.0, m_viewport, portals.data(),
                                                 static_cast<RHXu32>(portals.size()), toCamera, m_out, m_rect, flip);
    }

    static constexpr FrustumExtents kExtents{-1.0, 1.0, -0.75, 0.75};
    GLTestContext m_gl{16, 16};
    CRectI m_viewport;
    FrustumExtents m_out{};
    CRectI m_rect;
};

TEST_F(PortalFrustumTest, narrowsToThePixelsThePortalCovers)
{
    ASSERT_TRUE(Compute({Quad(0.3f, 5.1f, 10.0f, 0.3f, 3.9f)}));
    EXPECT_EQ(m_rect.point.x, 41);
    EXPECT_EQ(m_rect.point.y, 14);
    EXPECT_EQ(m_rect.extent.x, 20);
    EXPECT_EQ(m_rect.extent.y, 15);
    EXPECT_NEAR(m_out.left, 0.0288, 1e-4);
    EXPECT_NEAR(m_out.right, 0.5136, 1e-4);
    EXPECT_NEAR(m_out.bottom, 0.0288, 1e-4);
    EXPECT_NEAR(m_out.top, 0.3924, 1e-4);
}

TEST_F(PortalFrustumTest, portalsBeyondTheScreenAreClampedToTheOldFrustum)
{
    ASSERT_TRUE(Compute({Quad(-50, 50, 10, -40, 40)}));
    EXPECT_NEAR(m_out.left, -1.0, 1e-6);
    EXPECT_NEAR(m_out.right, 1.0, 1e-6);
    EXPECT_NEAR(m_out.bottom, -0.75, 1e-6);
    EXPECT_NEAR(m_out.top, 0.75, 1e-6);
    EXPECT_EQ(m_rect.point.x, 0);
    EXPECT_EQ(m_rect.point.y, 0);
    EXPECT_EQ(m_rect.extent.x, 80);
    EXPECT_EQ(m_rect.extent.y, 60);
}

TEST_F(PortalFrustumTest, invisiblePortalsGiveNothing)
{
    EXPECT_FALSE(Compute({Quad(-1, 1, -10, -1, 1)})); // behind the camera
    EXPECT_FALSE(Compute({Quad(-1, 1, 200, -1, 1)})); // beyond the far plane
    EXPECT_FALSE(Compute({}));
    // One visible among invisible ones is enough.
    EXPECT_TRUE(Compute({Quad(-1, 1, -10, -1, 1), Quad(0.3f, 5.1f, 10.0f, 0.3f, 3.9f)}));
    EXPECT_EQ(m_rect.point.x, 41);
}

TEST_F(PortalFrustumTest, flippedPlanesKeepWhatLiesOutside)
{
    const PortalPolygon inView = Quad(0.3f, 5.1f, 10.0f, 0.3f, 3.9f);
    EXPECT_TRUE(Compute({inView}));
    EXPECT_FALSE(Compute({inView}, true));
}

TEST_F(PortalFrustumTest, aMirroredCameraWithTheFlipSeesWhatLiesInFrontOfIt)
{
    // A camera matrix that mirrors x (as a reflected view's does): the quad on the right is seen on
    // the left, and the far plane still keeps what lies nearer than it.
    CMatrixF mirrored = Identity();
    mirrored.m[0] = -1.0f;
    ASSERT_TRUE(Compute({Quad(0.3f, 5.1f, 10.0f, 0.3f, 3.9f)}, true, mirrored));
    EXPECT_EQ(m_rect.point.x + m_rect.extent.x, 80 - 41); // the unmirrored rectangle starts at 41
    EXPECT_FALSE(Compute({Quad(0.3f, 5.1f, 200.0f, 0.3f, 3.9f)}, true, mirrored)); // beyond the far plane
}

} // namespace
