// Cursor objects: fields, hot spots, overlays, and drawing on Mesa with the colour pulse at fixed
// game times.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/GrafX/GSurface.h"
#include "ProfileFixtures.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"
#include "UI/Core/UICursor.h"
#include "UITestSupport.h"

namespace
{
constexpr int kTolerance = 3;
const CColorI kBackground{0, 0, 0, 255};
const CColorI kGreen{0, 255, 0, 255};
const CColorI kWhite{255, 255, 255, 255};

class CursorTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/cursor"));
        Bitmap("arrow32", 32, 32, kWhite);
        Bitmap("odd31", 31, 31, kWhite);
        Bitmap("wide", 20, 9, kWhite);
        Bitmap("green8", 8, 8, kGreen);
        Bitmap("ring16", 16, 16, kWhite);
        Rescan();
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
    }
    void TearDown() override
    {
        GSurface::clearModulateColor();
        UITest::GLConsoleTest::TearDown();
    }
    void Bitmap(const char* name, int w, int h, const CColorI& color)
    {
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path(std::string("ui/cursor/") + name + ".png"), w, h, color));
    }
    CUICursor* MakeCursor(const std::string& fields = "")
    {
        Eval("new CUICursor(TestCursor) {" + fields + "};");
        return dynamic_cast<CUICursor*>(LookupObject("TestCursor"));
    }
    void Expect(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }
};

TEST_F(CursorTest, fieldsAreRegisteredInTheirOrderWithTheirTypesAndStartValues)
{
    const std::pair<const char*, RHXi32> expected[] = {
        {"Hotspot", TypePoint2I},   {"BitmapName", TypeFilename}, {"CursorImageName", TypeFilename},
        {"AnimateColor", TypeBool}, {"MinColor", TypeColorF},     {"MaxColor", TypeColorF},
        {"AnimateColorSpeed", TypeF32}};
    const CDynamicArray<CFieldRecord>& fields = CUICursor::sClassRecord.m_fields;
    ASSERT_EQ(fields.Count(), 7u);
    for (RHXu32 i = 0; i < 7; ++i)
    {
        EXPECT_STREQ(fields[i].m_name, expected[i].first);
        EXPECT_EQ(fields[i].m_type, expected[i].second) << expected[i].first;
    }
    CUICursor* cursor = MakeCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(GetRootSet(RootSet::GuiDataGroup)->IsMember(cursor));
    EXPECT_EQ(Eval("return TestCursor.MinColor @ \"|\" @ TestCursor.AnimateColorSpeed @ \"|\" @ TestCursor.Hotspot;"),
              "1.000000 1.000000 1.000000 1.000000|1|0 0");
    EXPECT_EQ(cursor->GetExtent().x, 1);
    EXPECT_EQ(cursor->GetExtent().y, 1);
    EXPECT_EQ(cursor->GetOverlayMode(), CUICursor::OverlayNone);
}

TEST_F(CursorTest, aCursorWithoutGuiDataGroupIsRefused)
{
    RootGroupDeleteNamedGroup("GuiDataGroup");
    ConsoleCapture console;
    EXPECT_EQ(MakeCursor(), nullptr);
    EXPECT_TRUE(console.Contains("no GuiDataGroup"));
}

TEST_F(CursorTest, setBitmapTakesTheSizeAndPutsTheHotSpotInTheMiddle)
{
    CUICursor* cursor = MakeCursor();
    const struct
    {
        const char* name;
        RHXi32 w, h, hx, hy;
    } cases[] = {{"ui/cursor/arrow32", 32, 32, 16, 16},
                 {"ui/cursor/odd31", 31, 31, 15, 15},
                 {"ui/cursor/wide", 20, 9, 10, 4},
                 {"ui/cursor/missing", 0, 0, 0, 0}};
    for (const auto& c : cases)
    {
        cursor->SetBitmap(c.name);
        EXPECT_EQ(cursor->GetExtent().x, c.w) << c.name;
        EXPECT_EQ(cursor->GetExtent().y, c.h) << c.name;
        EXPECT_EQ(cursor->GetHotspot().x, c.hx) << c.name;
        EXPECT_EQ(cursor->GetHotspot().y, c.hy) << c.name;
        EXPECT_STREQ(cursor->m_bitmapName, c.name);
    }
    cursor->SetBitmap("ui/cursor/arrow32");
    cursor->SetBitmap("");
    EXPECT_STREQ(cursor->m_bitmapName, "ui/cursor/arrow32");
    EXPECT_EQ(cursor->GetExtent().x, 32);
    // The texture is clamped.
    GLint wrap = 0;
    GLActiveTable.glBindTexture(GL_TEXTURE_2D, cursor->GetTexture().getGLName());
    GLActiveTable.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(CursorTest, aCursorWhoseBitmapCannotBeLoadedDrawsNothingAndKeepsItsSize)
{
    CUICursor* cursor = MakeCursor("BitmapName = \"ui/cursor/missing\";");
    cursor->SetOverlay(CUICursor::OverlayUnder, "ui/cursor/ring16");
    cursor->Render({20, 20});
    EXPECT_EQ(cursor->GetExtent().x, 1);
    EXPECT_EQ(cursor->GetExtent().y, 1);
    Expect({{20, 20, kBackground}, {15, 15, kBackground}, {25, 25, kBackground}});
}

TEST_F(CursorTest, theBitmapNamedByTheFieldIsLoadedAndDrawnAtItsOwnSize)
{
    CUICursor* cursor = MakeCursor("BitmapName = \"ui/cursor/green8\";");
    // Whatever colour the last drawing left, a cursor without the pulse is drawn in white.
    GSurface::setModulateColor(CColorF{1.0f, 0.0f, 1.0f, 1.0f});
    cursor->Render({10, 12});
    EXPECT_EQ(cursor->GetExtent().x, 8);
    Expect({{10, 12, kGreen}, {17, 19, kGreen}, {18, 19, kBackground}, {17, 20, kBackground}, {9, 12, kBackground}});
}

TEST_F(CursorTest, thePulseRunsFromMinColorToMaxColorOnTheGameClock)
{
    CUICursor* cursor =
        MakeCursor("BitmapName = \"ui/cursor/arrow32\"; AnimateColor = true; MinColor = \"1 1 1 1\";"
                   " MaxColor = \"1 0 0 1\"; AnimateColorSpeed = 1;");
    const struct
    {
        RHXu32 time;
        RHXf32 phase;
        CColorI pixel;
    } cases[] = {
        {0, 0.0f, {255, 255, 255, 255}},       // MinColor
        {524, 0.5004f, {255, 127, 127, 255}},  // half way
        {1571, 1.0f, {255, 0, 0, 255}},        // MaxColor
        {4712, -1.0f, {255, 255, 255, 255}},   // beyond MinColor: (1, 2, 2) clamped to white
        {3665, -0.5f, {255, 255, 255, 255}},   // still beyond MinColor
    };
    for (const auto& c : cases)
    {
        UITest::SetGameTime(c.time);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        cursor->Render({0, 0});
        EXPECT_NEAR(cursor->GetPhase(), c.phase, 1e-3) << c.time;
        EXPECT_NEAR(cursor->GetCurrentColor().g, 1.0f - c.phase, 1e-3) << c.time;
        Expect({{5, 5, c.pixel}, {31, 31, c.pixel}});
    }
}

TEST_F(CursorTest, overlaysAreDrawnUnderAtFullSizeOrOverAtHalfSize)
{
    // A green 8 x 8 cursor at (30, 30); a white 16 x 16 overlay; the pulse half way (1, 0.5, 0.5).
    CUICursor* cursor = MakeCursor("BitmapName = \"ui/cursor/green8\"; AnimateColor = true; MaxColor = \"1 0 0 1\";");
    UITest::SetGameTime(524);
    const CColorI pulsedGreen{0, 127, 0, 255};
    const CColorI pulsedWhite{255, 127, 127, 255};

    cursor->SetOverlay(CUICursor::OverlayUnder, "ui/cursor/ring16");
    ASSERT_FALSE(cursor->GetOverlayTexture().isNull());
    // Under, centred on the point: (22, 22) to (37, 37), the cursor on top of it.
    GSurface::setModulateColor(CColorF{0.0f, 0.0f, 1.0f, 1.0f});
    cursor->Render({30, 30});
    Expect({{22, 22, pulsedWhite}, {37, 22, pulsedWhite}, {29, 29, pulsedWhite}, {30, 30, pulsedGreen},
            {37, 37, pulsedGreen}, {21, 22, kBackground}, {38, 38, kBackground}});

    // Over at half size from point - size / 4: (26, 26) to (33, 33), on top of the cursor.
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    cursor->SetOverlay(CUICursor::OverlayOver, "");
    ASSERT_FALSE(cursor->GetOverlayTexture().isNull()); // an empty name keeps the overlay
    cursor->Render({30, 30});
    Expect({{26, 26, pulsedWhite}, {33, 33, pulsedWhite}, {30, 30, pulsedWhite}, {34, 34, pulsedGreen},
            {37, 30, pulsedGreen}, {25, 26, kBackground}, {29, 25, kBackground}});

    // Mode 0 drops it.
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    cursor->SetOverlay(CUICursor::OverlayNone, "ui/cursor/ring16");
    EXPECT_TRUE(cursor->GetOverlayTexture().isNull());
    cursor->SetOverlay(CUICursor::OverlayOver, "");
    EXPECT_TRUE(cursor->GetOverlayTexture().isNull());
    cursor->Render({30, 30});
    Expect({{30, 30, pulsedGreen}, {26, 26, kBackground}});
}
} // namespace
