// Profile borders and bevelled boxes on Mesa, pixel by pixel; the screen overlay's matrices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Graphics/GrafX/GSurface.h"
#include "UI/Core/ProfileBorder.h"
#include "UI/Core/UIStyle.h"
#include "UITestSupport.h"

namespace
{
constexpr int kTolerance = 2;
const CColorI kBackground{0, 0, 200, 255};
const CColorI kWhite{255, 255, 255, 255};
const CColorI kLightGrey{192, 192, 192, 255};
const CColorI kGrey{128, 128, 128, 255};
const CColorI kDarkGrey{64, 64, 64, 255};
const CColorI kBlack{0, 0, 0, 255};
const CColorI kOrange{250, 120, 10, 255};

class ProfileBorderTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        GLActiveTable.glClearColor(0.0f, 0.0f, 200.0f / 255.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        Eval("new CUIStyle(Bordered) { borderColor = \"250 120 10 255\"; };");
        m_profile = Profile("Bordered");
        ASSERT_NE(m_profile, nullptr);
    }
    void Draw(RHXi32 border, int x, int y, int w, int h)
    {
        m_profile->m_border = border;
        CRectI r;
        r.Set(x, y, w, h);
        DrawProfileBorder(r, m_profile);
    }
    void Expect(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }
    // Every pixel of the window is the background.
    void ExpectUntouched(const std::string& what)
    {
        std::vector<unsigned char> pixels(std::size_t(m_gl.Width()) * m_gl.Height() * 4);
        GLActiveTable.glFinish();
        GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GLActiveTable.glReadPixels(0, 0, m_gl.Width(), m_gl.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int touched = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            touched += pixels[i] != 0 || pixels[i + 1] != 0 || std::abs(pixels[i + 2] - 200) > kTolerance;
        EXPECT_EQ(touched, 0) << what;
    }
    CUIStyle* m_profile = nullptr;
};

TEST_F(ProfileBorderTest, raisedBorderOnATenByTenRectangleLightsTheEdgesPixelByPixel)
{
    Draw(4, 0, 0, 10, 10);
    // Rows 0, 8 and 9 and columns 0, 8 and 9 as the raised look defines them.
    auto expected = [](int x, int y) {
        if (y == 9)
            return kBlack;
        if (y == 0)
            return kWhite;
        if (x == 0)
            return kWhite; // column 0 down to row 8
        if (x == 9)
            return kBlack; // column 9 from row 1
        if (y == 8 || x == 8)
            return kGrey; // row 8 columns 1 to 8, column 8 rows 1 to 7
        return kBackground;
    };
    std::vector<PixelCheck> checks;
    for (int i = 0; i < 10; ++i)
        for (int line : {0, 8, 9})
        {
            checks.push_back({i, line, expected(i, line)});
            checks.push_back({line, i, expected(line, i)});
        }
    checks.push_back({4, 4, kBackground});
    checks.push_back({10, 5, kBackground});
    checks.push_back({5, 10, kBackground});
    Expect(checks);
}

TEST_F(ProfileBorderTest, etchedAndSunkenBordersDrawTheirLinesInTheirColours)
{
    // Rectangle (20, 20, 10, 10): r = b = 29.
    Draw(2, 20, 20, 10, 10);
    Expect({{21, 21, kWhite},     {21, 27, kWhite},     {27, 21, kWhite},     {29, 20, kWhite},
            {29, 29, kWhite},     {20, 29, kWhite},     {20, 20, kDarkGrey},  {28, 20, kDarkGrey},
            {20, 28, kDarkGrey},  {25, 28, kDarkGrey},  {28, 25, kDarkGrey},  {21, 28, kDarkGrey},
            {25, 25, kBackground}, {22, 22, kBackground}, {21, 20 - 1, kBackground}});
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    Draw(3, 20, 20, 10, 10);
    Expect({{20, 29, kWhite},     {29, 29, kWhite},     {29, 20, kWhite},     {25, 28, kLightGrey},
            {28, 25, kLightGrey}, {28, 27, kLightGrey}, {20, 20, kDarkGrey},  {20, 28, kDarkGrey},
            {28, 20, kDarkGrey},  {21, 21, kBlack},     {21, 27, kBlack},     {27, 21, kBlack},
            {25, 25, kBackground}, {22, 22, kBackground}});
}

TEST_F(ProfileBorderTest, outlineAndFilledBordersUseTheBorderColour)
{
    Draw(1, 10, 10, 6, 5);
    Expect({{10, 10, kOrange}, {15, 14, kOrange}, {15, 10, kOrange}, {12, 12, kBackground}, {16, 10, kBackground}});
    Draw(6, 30, 30, 6, 5);
    Expect({{30, 30, kOrange}, {33, 32, kOrange}, {35, 34, kOrange}, {36, 34, kBackground}, {33, 35, kBackground}});
}

TEST_F(ProfileBorderTest, otherBorderValuesAndNoProfileDrawNothing)
{
    for (RHXi32 border : {0, 5, 7, -1})
    {
        Draw(border, 5, 5, 20, 20);
        ExpectUntouched("border " + std::to_string(border));
    }
    CRectI r;
    r.Set(5, 5, 20, 20);
    m_profile->m_border = 6;
    DrawProfileBorder(r, nullptr);
    ExpectUntouched("no profile");
}

TEST_F(ProfileBorderTest, slightlyRaisedAndLoweredBoxesAreLitFromOppositeCorners)
{
    // (40, 40, 10, 10): r = b = 49.
    CRectI r;
    r.Set(40, 40, 10, 10);
    DrawSlightlyRaisedBox(r);
    Expect({{45, 45, kLightGrey}, {40, 40, kWhite}, {40, 49, kWhite}, {49, 40, kWhite}, {45, 40, kWhite},
            {40, 45, kWhite},     {41, 49, kGrey},  {49, 49, kGrey},  {49, 41, kGrey},  {49, 48, kGrey},
            {50, 45, kBackground}, {45, 50, kBackground}});
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    DrawSlightlyLoweredBox(r);
    Expect({{45, 45, kLightGrey}, {40, 49, kWhite}, {49, 49, kWhite}, {49, 40, kWhite}, {45, 49, kWhite},
            {49, 45, kWhite},     {40, 40, kGrey},  {40, 48, kGrey},  {41, 40, kGrey},  {48, 40, kGrey},
            {39, 45, kBackground}, {45, 39, kBackground}});
}

TEST_F(ProfileBorderTest, theScreenOverlayReplacesTheProjectionAndGivesItBack)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glScalef(3.0f, 3.0f, 3.0f);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glTranslatef(5.0f, 6.0f, 7.0f);

    BeginScreenOverlay(0, 0, 640, 480);
    GLfloat projection[16], modelView[16];
    GLint mode = 0, depth = 0;
    gl.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    gl.glGetIntegerv(GL_MATRIX_MODE, &mode);
    gl.glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    // glOrtho(0, 640, 0, 480, 0, 1): scales 2/640, 2/480, -2, offsets -1, -1, -1.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(projection[10], -2.0f);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);
    EXPECT_FLOAT_EQ(projection[13], -1.0f);
    EXPECT_FLOAT_EQ(projection[14], -1.0f);
    EXPECT_FLOAT_EQ(modelView[12], 0.0f); // reset, not pushed
    EXPECT_FLOAT_EQ(modelView[0], 1.0f);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(depth, 2);

    EndScreenOverlay();
    gl.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    gl.glGetIntegerv(GL_MATRIX_MODE, &mode);
    gl.glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_FLOAT_EQ(projection[0], 3.0f);
    EXPECT_FLOAT_EQ(projection[12], 0.0f);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(depth, 1);
}
} // namespace
