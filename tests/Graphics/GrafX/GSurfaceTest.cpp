// The drawing layer on Mesa: primitives, clip rectangle and viewport flip by their pixels; colour
// state, frustum, matrices and point projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"

namespace
{

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kTolerance = 2;

const CColorI kRed{255, 0, 0, 255};
const CColorI kBlack{0, 0, 0, 255};

class GSurfaceDrawTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, kWidth, kHeight);
        GSurface::setClipRect(all);
    }

    void ExpectPixels(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }

    GLTestContext m_gl{kWidth, kHeight};
};

TEST_F(GSurfaceDrawTest, aOnePixelFillLightsExactlyThatPixel)
{
    CRectI r;
    r.Set(10, 10, 1, 1);
    GSurface::drawRectFill(r, kRed);
    ExpectPixels({{10, 10, kRed}, {9, 10, kBlack}, {11, 10, kBlack}, {10, 9, kBlack}, {10, 11, kBlack}});
}

TEST_F(GSurfaceDrawTest, aFillCoversItsRectangleAndNothingElse)
{
    CRectI r;
    r.Set(20, 5, 30, 12);
    GSurface::drawRectFill(r, kRed);
    ExpectPixels({{20, 5, kRed},
                  {49, 5, kRed},
                  {20, 16, kRed},
                  {49, 16, kRed},
                  {35, 10, kRed},
                  {19, 5, kBlack},
                  {50, 5, kBlack},
                  {20, 4, kBlack},
                  {20, 17, kBlack}});
}

TEST_F(GSurfaceDrawTest, anOutlineStaysInsideItsRectangle)
{
    CRectI r;
    r.Set(10, 10, 3, 3);
    GSurface::drawRect(r, kRed);
    ExpectPixels({{10, 10, kRed},
                  {11, 10, kRed},
                  {12, 10, kRed},
                  {12, 11, kRed},
                  {12, 12, kRed},
                  {11, 12, kRed},
                  {10, 12, kRed},
                  {10, 11, kRed},
                  {11, 11, kBlack},
                  {13, 10, kBlack},
                  {10, 13, kBlack},
                  {9, 9, kBlack}});
}

TEST_F(GSurfaceDrawTest, linesLightBothEnds)
{
    GSurface::drawLineXY(0, 0, 0, 0, kRed);
    CPoint2I a, b;
    a.Set(5, 20);
    b.Set(15, 20);
    GSurface::drawLine(a, b, kRed);
    GSurface::drawLineXY(40, 30, 40, 40, kRed);
    ExpectPixels({{0, 0, kRed},
                  {1, 0, kBlack},
                  {5, 20, kRed},
                  {10, 20, kRed},
                  {15, 20, kRed},
                  {16, 20, kBlack},
                  {4, 20, kBlack},
                  {10, 21, kBlack},
                  {40, 30, kRed},
                  {40, 40, kRed},
                  {40, 41, kBlack}});
}

TEST_F(GSurfaceDrawTest, theClipRectangleMapsWindowPixelsAndCutsTheRest)
{
    CRectI clip;
    clip.Set(20, 10, 40, 30);
    GSurface::setClipRect(clip);
    CRectI big;
    big.Set(0, 0, kWidth, kHeight);
    GSurface::drawRectFill(big, kRed);
    CRectI dot;
    dot.Set(25, 15, 1, 1);
    GSurface::drawRectFill(dot, CColorI{0, 255, 0, 255});
    ExpectPixels({{20, 10, kRed},
                  {59, 10, kRed},
                  {20, 39, kRed},
                  {59, 39, kRed},
                  {19, 10, kBlack},
                  {60, 10, kBlack},
                  {20, 9, kBlack},
                  {20, 40, kBlack},
                  {25, 15, CColorI{0, 255, 0, 255}},
                  {26, 15, kRed}});
    EXPECT_EQ(GSurface::getClipRect().point.x, 20);
    EXPECT_EQ(GSurface::getClipRect().extent.y, 30);
}

TEST_F(GSurfaceDrawTest, primitivesLeaveBlendingOnAndTexturingOff)
{
    GSurface::resetRenderState();
    EXPECT_TRUE(GSurface::isRenderStateReset());
    GLActiveTable.glEnable(GL_TEXTURE_2D);
    EXPECT_FALSE(GSurface::isRenderStateReset());
    CRectI r;
    r.Set(1, 1, 2, 2);
    GSurface::drawRectFill(r, kRed);
    EXPECT_TRUE(GLActiveTable.glIsEnabled(GL_BLEND));
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(GSurface::isRenderStateReset());
    GLActiveTable.glEnableClientState(GL_VERTEX_ARRAY);
    GSurface::resetRenderState();
    EXPECT_TRUE(GSurface::isRenderStateReset());
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(GSurfaceDrawTest, viewportsAreFlippedAgainstTheClientHeight)
{
    Platform::SetWindowClientSize(800, 600);
    CRectI clip;
    clip.Set(100, 50, 200, 100);
    GSurface::setClipRect(clip);
    GLint vp[4];
    GLActiveTable.glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 100);
    EXPECT_EQ(vp[1], 450);
    EXPECT_EQ(vp[2], 200);
    EXPECT_EQ(vp[3], 100);
    CRectI view;
    view.Set(10, 20, 300, 200);
    EXPECT_TRUE(GSurface::setViewport(view));
    GLActiveTable.glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[1], 600 - 20 - 200);
    EXPECT_FLOAT_EQ(GSurface::getViewportScale(), 300 * 0.00125f);
    Platform::SetWindowClientSize(kWidth, kHeight);
}

TEST_F(GSurfaceDrawTest, worldMatrixGoesInAndOutRowMajor)
{
    CMatrixF m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<RHXf32>(i + 1);
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    GSurface::setWorldMatrix(m);
    CMatrixF back;
    GSurface::getWorldMatrix(back);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(back.m[i], m.m[i]) << i;
    // GL holds it column-major: element 3 (row 0, column 3, a translation) is GL's 12th.
    GLfloat gl[16];
    GLActiveTable.glGetFloatv(GL_MODELVIEW_MATRIX, gl);
    EXPECT_FLOAT_EQ(gl[12], 4.0f);

    CMatrixF twice;
    GSurface::multWorldMatrix(m);
    GSurface::getWorldMatrix(twice);
    CMatrixF expected;
    expected.SetProduct(m, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(twice.m[i], expected.m[i], 1e-2f) << i;
}

TEST_F(GSurfaceDrawTest, projectionTurnsTheZUpWorldIntoWindowPixels)
{
    CRectI view;
    view.Set(0, 0, kWidth, kHeight);
    GSurface::setViewport(view);
    GLActiveTable.glMatrixMode(GL_PROJECTION);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 100.0);
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    GLActiveTable.glLoadIdentity();

    struct Case
    {
        CPoint3F world;
        RHXf32 x, y;
    };
    // Straight ahead along y is the centre; +x is right; +z is up (smaller window y).
    const Case cases[] = {{{0, 10, 0}, kWidth / 2.0f, kHeight / 2.0f},
                          {{5, 10, 0}, kWidth * 0.75f, kHeight / 2.0f},
                          {{0, 10, 5}, kWidth / 2.0f, kHeight * 0.25f},
                          {{-10, 10, -10}, 0.0f, static_cast<RHXf32>(kHeight)}};
    for (const Case& c : cases)
    {
        CPoint3F win;
        ASSERT_TRUE(GSurface::projectPoint(c.world, win));
        EXPECT_NEAR(win.x, c.x, 1e-3f);
        EXPECT_NEAR(win.y, c.y, 1e-3f);
        EXPECT_GT(win.z, 0.0f);
        EXPECT_LT(win.z, 1.0f);
    }
    // Behind the viewer: no success, though the (mirrored) point is still written.
    CPoint3F behind{-1.0f, -1.0f, -1.0f};
    EXPECT_FALSE(GSurface::projectPoint({0, -10, 0}, behind));
    EXPECT_NEAR(behind.x, kWidth / 2.0f, 1e-3f);

    // And a filled square drawn ahead lands in the middle of the window.
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    GLActiveTable.glDisable(GL_BLEND);
    GLActiveTable.glColor3ub(255, 0, 0);
    GLActiveTable.glBegin(GL_QUADS);
    GLActiveTable.glVertex3f(-1, 10, -1);
    GLActiveTable.glVertex3f(1, 10, -1);
    GLActiveTable.glVertex3f(1, 10, 1);
    GLActiveTable.glVertex3f(-1, 10, 1);
    GLActiveTable.glEnd();
    ExpectPixels({{kWidth / 2, kHeight / 2, kRed}, {2, 2, kBlack}});
}

TEST(GSurfaceStateTest, modulateColoursAreClampedAndKeptAsBytes)
{
    CColorF c;
    c.Set(1.5f, -0.2f, 0.5f, 1.0f);
    GSurface::setModulateColor(c);
    const CColorI& m = GSurfaceState.modulateColor;
    EXPECT_EQ(m.r, 255);
    EXPECT_EQ(m.g, 0);
    EXPECT_EQ(m.b, 128);
    EXPECT_EQ(m.a, 255);
    const CColorF back = GSurface::getModulateColor();
    EXPECT_FLOAT_EQ(back.r, 255 * 0.003921569f);
    EXPECT_FLOAT_EQ(back.g, 0.0f);
    EXPECT_NEAR(back.b, 0.50196f, 1e-5f);

    // Clearing returns to white; the base stays the last colour set.
    GSurface::clearModulateColor();
    EXPECT_EQ(GSurfaceState.modulateColor.g, 255);
    EXPECT_EQ(GSurfaceState.baseModulateColor.g, 0);
    c.Set(0.0f, 0.0f, 1.0f, 0.5f);
    GSurface::setBaseModulateColor(c);
    EXPECT_EQ(GSurfaceState.baseModulateColor.b, 255);
    EXPECT_EQ(GSurfaceState.baseModulateColor.a, 128);
    EXPECT_EQ(GSurfaceState.modulateColor.b, 255);
    EXPECT_EQ(GSurfaceState.modulateColor.r, 255);

    c.Set(std::nanf(""), 0.25f, 0.25f, 1.0f);
    GSurface::setModulateColor(c);
    EXPECT_EQ(GSurfaceState.modulateColor.r, 0);
}

TEST_F(GSurfaceDrawTest, pixelScaleFollowsTheFrustumAndTheViewport)
{
    CRectI view;
    view.Set(0, 0, 80, 60);
    GSurface::setViewport(view);
    GLActiveTable.glMatrixMode(GL_PROJECTION);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(-2.0, 2.0, -1.5, 1.5, 0.5, 50.0, true);
    EXPECT_TRUE(GSurface::isOrtho());
    EXPECT_FLOAT_EQ(GSurfaceState.projectionPixelScale, 80 / 4.0f);
    // setViewport always uses the perspective formula.
    GSurface::setViewport(view);
    EXPECT_FLOAT_EQ(GSurfaceState.projectionPixelScale, 80 * 0.5f / 4.0f);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(-2.0, 2.0, -1.5, 1.5, 0.5, 50.0, true);
    EXPECT_FLOAT_EQ(GSurfaceState.projectionPixelScale, 20.0f);
    EXPECT_FLOAT_EQ(GSurface::projectRadius(10.0f, 2.0f), 2.0f / 10.0f * 20.0f);
    RHXf64 l, r, b, t, n, f;
    GSurface::getFrustum(l, r, b, t, n, f);
    EXPECT_DOUBLE_EQ(l, -2.0);
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_DOUBLE_EQ(f, 50.0);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(-2.0, 2.0, -1.5, 1.5, 0.5, 50.0, false);
    EXPECT_FALSE(GSurface::isOrtho());
    EXPECT_FLOAT_EQ(GSurfaceState.projectionPixelScale, 10.0f);
}

} // namespace
