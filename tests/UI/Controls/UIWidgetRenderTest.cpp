// Buttons, check boxes, images and sliders drawn on Mesa, pixel by pixel: the four nine-piece skins
// of CUIButton, UIButton's state pieces, a checked box, a wrap-tiled image, a half-faded image over
// a known background and a slider thumb at a known value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Clock.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Controls/UIButton.h"
#include "UI/Controls/UICheckBox.h"
#include "UI/Controls/UIImage2.h"
#include "UI/Controls/UIImageArray.h"
#include "UI/Bars/UIMpBar.h"
#include "UI/Controls/UISkinnedButton.h"
#include "UI/Controls/UISlider.h"
#include "UI/Bars/UISoldierStatus.h"
#include "UITestSupport.h"

namespace
{
constexpr int kTolerance = 3;
const CColorI kBackground{0, 0, 200, 255};

CColorI Piece(int i)
{
    return ProfilePieceColor(i);
}

template <class T> T* Get(const char* name)
{
    return dynamic_cast<T*>(CUIControlBase::AsControl(LookupObject(name)));
}

class WidgetRenderTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        InstallFont(10);
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        Clear();
    }
    void TearDown() override
    {
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    void Clear()
    {
        GLActiveTable.glClearColor(0.0f, 0.0f, 200.0f / 255.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    void Bitmap(const char* name, const ProfileBitmapLayout& layout)
    {
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path(std::string("ui/gui/") + name + ".png"), layout));
        Rescan();
    }
    // The script's controls in a dialog on the canvas.
    void Build(const std::string& controls)
    {
        Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; " + controls + " }; TestCanvas.addObject(Dialog);");
    }
    // One control drawn at its position with the whole window as the clip.
    void Draw(const char* name)
    {
        CUIControlBase* c = CUIControlBase::AsControl(LookupObject(name));
        ASSERT_NE(c, nullptr);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        c->OnRender(c->GetPosition(), all);
    }
    void Expect(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }

    RecordingCanvas* m_canvas = nullptr;
};

TEST_F(WidgetRenderTest, aCUIButtonDrawsTheNinePiecesOfItsStateBlock)
{
    Bitmap("skin", ProfileBitmapLayout::Uniform(36, 9, 4, 4));
    Eval("new CUIStyle(Skin) { bitmap = \"ui/gui/skin\"; };");
    Build("new CUIButton(Btn) { profile = Skin; position = \"2 2\"; extent = \"24 16\"; text = \"\"; };");
    auto* button = Get<CUIButton>("Btn");
    struct State
    {
        bool active, hover, pressed;
        int block;
    };
    const State states[] = {
        {true, false, false, 0}, {true, true, false, 9}, {true, true, true, 18}, {false, true, true, 27}};
    for (const State& s : states)
    {
        SCOPED_TRACE(s.block);
        button->m_active = s.active;
        button->m_hover = s.hover;
        button->m_pressed = s.pressed;
        EXPECT_EQ(button->SkinBlock(), static_cast<RHXu32>(s.block));
        Clear();
        Draw("Btn");
        // Corners 4 x 4 at the control's corners, edges between them, the centre inside.
        const int b = s.block;
        Expect({{2, 2, Piece(b)},
                {5, 5, Piece(b)},
                {14, 2, Piece(b + 1)},
                {25, 2, Piece(b + 2)},
                {2, 10, Piece(b + 3)},
                {14, 10, Piece(b + 4)},
                {25, 10, Piece(b + 5)},
                {2, 17, Piece(b + 6)},
                {14, 17, Piece(b + 7)},
                {25, 17, Piece(b + 8)},
                {26, 10, kBackground},
                {14, 18, kBackground}});
    }
}

TEST_F(WidgetRenderTest, aUIButtonStretchesThePieceOfItsStateAndPieceZeroWhenDisabled)
{
    Bitmap("states", ProfileBitmapLayout::Uniform(4, 4, 6, 6));
    Eval("new CUIStyle(States) { bitmap = \"ui/gui/states\"; };");
    Build("new UIButton(Btn) { profile = States; position = \"10 20\"; extent = \"30 12\"; text = \"\"; };");
    auto* button = Get<UIButton>("Btn");
    struct State
    {
        bool enable, hover, pressed, checked;
        int piece;
    };
    const State states[] = {{true, false, false, false, 1}, {true, true, false, false, 2},
                            {true, true, true, false, 3},   {false, true, true, false, 0},
                            {false, false, false, true, 3}, {true, true, false, true, 3}};
    for (const State& s : states)
    {
        SCOPED_TRACE(s.piece);
        button->m_enable = s.enable;
        button->m_hover = s.hover;
        button->m_pressed = s.pressed;
        button->m_isChecked = s.checked;
        Clear();
        Draw("Btn");
        // The piece is sampled with its neighbours at the very edge: the checks stay inside.
        Expect({{12, 22, Piece(s.piece)},
                {37, 29, Piece(s.piece)},
                {25, 26, Piece(s.piece)},
                {40, 26, kBackground},
                {25, 32, kBackground}});
    }
}

TEST_F(WidgetRenderTest, aCheckedCheckBoxDrawsPieceOneIntoItsBox)
{
    Bitmap("boxes", ProfileBitmapLayout::Uniform(4, 4, 5, 5));
    Eval("new CUIStyle(Boxes) { bitmap = \"ui/gui/boxes\"; };");
    Build("new CUICheckBox(Box) { profile = Boxes; position = \"4 4\"; extent = \"40 20\"; boxOffset = \"2 3 10 10\";"
          " text = \"\"; };");
    Eval("Box.SetChecked(true);");
    Draw("Box");
    Expect({{8, 9, Piece(1)}, {13, 14, Piece(1)}, {16, 10, kBackground}, {10, 17, kBackground}, {5, 5, kBackground}});
    Get<CUICheckBox>("Box")->m_active = false;
    Clear();
    Draw("Box");
    Expect({{10, 10, Piece(2)}});
}

TEST_F(WidgetRenderTest, aWrappedImageDrawsFiveByThreeTilesFromItsOrigin)
{
    const CColorI green{0, 200, 0, 255};
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/tile.png"), 8, 8, green));
    Rescan();
    // 32 / 8 + 1 = 5 columns and 14 / 8 + 1 = 2.75, so 3 rows: tiles cover 40 x 24 pixels.
    Build("new CUIImage(Tiles) { position = \"2 2\"; extent = \"32 14\"; bitmap = \"ui/gui/tile\"; wrap = true; };");
    Draw("Tiles");
    Expect({{2, 2, green},
            {41, 2, green},
            {41, 25, green},
            {2, 25, green},
            {42, 10, kBackground},
            {10, 26, kBackground},
            {1, 1, kBackground}});
}

TEST_F(WidgetRenderTest, aHalfFadedImageBlendsWithWhatIsBelow)
{
    const CColorI red{255, 0, 0, 255};
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/red.png"), 8, 8, red));
    Rescan();
    Build("new CUIImage2(Half) { position = \"10 10\"; extent = \"20 20\"; bitmap = \"ui/gui/red\"; alpha = 128; };"
          "new CUIImage2(Tinted) { position = \"40 10\"; extent = \"20 20\"; bitmap = \"ui/gui/red\"; };");
    Eval("Tinted.usecolor = true; Tinted.SetColor(255, 255, 0);");
    Draw("Half");
    Draw("Tinted");
    // 128 / 255 of red over the blue background; the tint multiplies red by (1, 1, 0).
    Expect({{20, 20, {128, 0, 100, 255}}, {45, 15, red}, {35, 20, kBackground}});
}

TEST_F(WidgetRenderTest, aSliderDrawsItsTrackAndTheThumbAtItsValue)
{
    Bitmap("track", ProfileBitmapLayout::Uniform(5, 5, 4, 6));
    Eval("new CUIStyle(Track) { bitmap = \"ui/gui/track\"; };");
    Build("new CUISlider(S) { profile = Track; position = \"0 30\"; extent = \"60 6\"; range = \"0 1\"; ticks = 0;"
          " value = 0.5; };");
    // Thumb x = 0.5 x (60 - 18) - 4 = 17, y = 6 / 2 - 10 = -7: drawn at (0 + 5 + 17, 30 - 7).
    Draw("S");
    Expect({{22, 23, Piece(3)},
            {25, 28, Piece(3)},
            {21, 25, kBackground},
            {2, 32, Piece(0)},
            {30, 33, Piece(1)},
            {57, 32, Piece(2)},
            {60, 32, kBackground}});
    Eval("S.SetValue(1);");
    Clear();
    Draw("S");
    // 1 x 42 - 4 = 38: the thumb moved to x 43.
    Expect({{43, 23, Piece(3)}, {42, 25, kBackground}});
}
} // namespace

namespace
{
// The synthetic glyphs are solid boxes six pixels wide from x 1, two rows below the line top.
class LabelRenderTest : public WidgetRenderTest
{
  protected:
    // The top row of the glyph boxes of a label drawn in a box of height h at y.
    int GlyphTop(int y, int h)
    {
        CGraphicFont* font = Profile("Lbl")->GetFont();
        EXPECT_NE(font, nullptr);
        return font ? y + (h - static_cast<int>(font->getHeight()) + 2) / 2 + 2 : 0;
    }
    const CColorI white{255, 255, 255, 255};
};

TEST_F(LabelRenderTest, anIconPrefixWithoutItsIconStillMovesTheWordPastTheIconBox)
{
    Eval("new CUIStyle(Lbl) { justify = 0; fontColor = \"255 255 255 255\"; };");
    Build("new UIButton(Btn) { profile = Lbl; position = \"0 10\"; extent = \"60 16\"; bShadow = false;"
          " ImageBroundary = \"2 0 10 4\"; text = \"?1A\"; };");
    Draw("Btn");
    const int top = GlyphTop(10, 16);
    // "A" starts at 0 + 2 + 10: its box covers x 13 to 18.
    Expect({{13, top + 1, white},
            {18, top + 1, white},
            {12, top + 1, kBackground},
            {3, top + 1, kBackground},
            {19, top + 1, kBackground}});
}

TEST_F(LabelRenderTest, aUIButton3DrawsOneSegmentPerColumnInItsBoxAndSkipsColumnsWithoutABox)
{
    Eval("new CUIStyle(Lbl) { justify = 0; fontColor = \"255 255 255 255\"; };");
    Build("new UIButton3(Cols) { profile = Lbl; position = \"0 10\"; extent = \"64 16\"; columns = \"5 10 30\";"
          " ContentSize = \"14 16 6 16\"; text = \"A\tB\tC\tD\"; };");
    Draw("Cols");
    const int top = GlyphTop(10, 16);
    // A at 5 (box 6 to 11); B at 10 + 14 = 24 (box 25 to 30); C has a column but no box (it would
    // start at 30 + 20 = 50); D has no column.
    Expect({{6, top + 1, white},
            {11, top + 1, white},
            {25, top + 1, white},
            {30, top + 1, white},
            {13, top + 1, kBackground},
            {33, top + 1, kBackground},
            {53, top + 1, kBackground},
            {58, top + 1, kBackground}});
}

TEST_F(LabelRenderTest, aDisabledUIButtonDrawsItsLabelInTheInactiveColour)
{
    Eval("new CUIStyle(Lbl) { justify = 0; fontColor = \"255 255 255 255\"; fontColorNA = \"0 255 0 255\";"
         " fontColorSEL = \"255 0 255 255\"; };");
    Build("new UIButton(Off) { profile = Lbl; position = \"0 10\"; extent = \"60 16\"; bShadow = false; text = \"A\";"
          " Enable = false; };");
    Draw("Off");
    const int top = GlyphTop(10, 16);
    Expect({{3, top + 1, {0, 255, 0, 255}}});
    Eval("Off.SetChecked(true);");
    Clear();
    Draw("Off");
    Expect({{3, top + 1, {255, 0, 255, 255}}});
}

TEST_F(WidgetRenderTest, anImageArrayDrawsItsNinePieceFrame)
{
    Bitmap("frame", ProfileBitmapLayout::Uniform(9, 3, 4, 4));
    Eval("new CUIStyle(Frame) { bitmap = \"ui/gui/frame\"; };");
    Build("new CUIImageArray(Arr) { profile = Frame; position = \"4 4\"; extent = \"30 20\"; };");
    Draw("Arr");
    Expect({{4, 4, Piece(0)},
            {18, 5, Piece(1)},
            {33, 4, Piece(2)},
            {5, 14, Piece(3)},
            {18, 14, Piece(4)},
            {32, 14, Piece(5)},
            {4, 23, Piece(6)},
            {18, 22, Piece(7)},
            {33, 23, Piece(8)},
            {35, 14, kBackground}});
}
} // namespace

namespace
{
TEST_F(WidgetRenderTest, aBorderButtonOutlinesItsHoverInsetAndItsPressOnTheEdge)
{
    Eval("new CUIStyle(Lines) { fontColorHL = \"250 120 10 255\"; };");
    Build("new CUIBorderButton(Border) { profile = Lines; position = \"10 10\"; extent = \"20 20\"; };");
    const CColorI orange{250, 120, 10, 255};
    auto* button = Get<CUIBorderButton>("Border");
    button->m_hover = true;
    Draw("Border");
    Expect({{12, 12, orange}, {27, 27, orange}, {10, 10, kBackground}, {11, 20, kBackground}, {20, 20, kBackground}});
    button->m_hover = false;
    button->m_pressed = true;
    Clear();
    Draw("Border");
    Expect({{10, 10, orange}, {29, 29, orange}, {11, 20, orange}, {12, 20, kBackground}, {20, 20, kBackground}});
}

TEST_F(WidgetRenderTest, aManaBarDrawsOnlyThePiecesItsFieldsAskFor)
{
    Bitmap("bar", ProfileBitmapLayout::Uniform(3, 3, 6, 4));
    Eval("new CUIStyle(Bar) { bitmap = \"ui/gui/bar\"; };");
    Build("new UIMpBar(Mp) { profile = Bar; position = \"2 40\"; extent = \"50 8\"; };");
    auto* bar = Get<UIMpBar>("Mp");
    EXPECT_EQ(bar->m_leftWidth, 6);
    EXPECT_EQ(bar->m_rightWidth, 6);
    Draw("Mp");
    Expect({{4, 44, kBackground}, {20, 44, kBackground}});
    bar->m_drawLeft = bar->m_drawMiddle = bar->m_drawRight = true;
    bar->m_middleWidth = 20;
    Draw("Mp");
    // Left 2..7, middle 8..27, right 28..33.
    Expect({{4, 44, Piece(0)}, {18, 44, Piece(1)}, {31, 44, Piece(2)}, {36, 44, kBackground}});
}

TEST_F(WidgetRenderTest, aSoldierStatusStretchesPieceZeroAndAStatusBarDrawsNothing)
{
    Bitmap("panel", ProfileBitmapLayout::Uniform(2, 2, 6, 6));
    Eval("new CUIStyle(Panel) { bitmap = \"ui/gui/panel\"; };");
    Build("new UISoldierStatus(Soldier) { profile = Panel; position = \"4 4\"; extent = \"30 20\"; };"
          "new CUIStaBar(Sta) { profile = Panel; position = \"40 40\"; extent = \"20 20\"; };");
    // Piece 0 appears once a control using the profile has cut its bitmap.
    Draw("Soldier");
    Expect({{18, 14, kBackground}});
    Profile("Panel")->BuildBitmapArrayRects();
    Draw("Soldier");
    Draw("Sta");
    Expect({{18, 14, Piece(0)}, {8, 8, Piece(0)}, {50, 50, kBackground}});
}
} // namespace

namespace
{
TEST_F(WidgetRenderTest, aScrollingImageDrawsItsRestThenWholeCopiesAfterIt)
{
    const CColorI green{0, 200, 0, 255};
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/band.png"), 16, 4, green));
    Rescan();
    Build("new CUISliderImage(Scroll) { position = \"0 50\"; extent = \"40 4\"; bitmap = \"ui/gui/band\";"
          " SliderType = 1; SliderStep = 4; UpdateInterval = 100; };");
    UITest::SetGameTime(GetGameTimeMs() + 100);
    Draw("Scroll"); // one step: x offset 4
    ASSERT_EQ(Get<CUISliderImage>("Scroll")->Offset().x, 4);
    Clear();
    Draw("Scroll");
    // The rest of the bitmap covers 0..11, then (40 + 4 - 16) / 16 + 1 = 2 copies: 12..27 and 28..43.
    Expect({{0, 51, green},
            {11, 51, green},
            {12, 51, green},
            {27, 51, green},
            {43, 51, green},
            {44, 51, kBackground},
            {20, 54, kBackground}});
}
} // namespace
