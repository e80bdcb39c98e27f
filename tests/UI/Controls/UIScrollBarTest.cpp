// The scroll container on script-built screens: layout and thumbs from a generated 37-piece
// profile bitmap, scrolling by wheel, keys, arrows, troughs and thumb through the canvas's input
// events, the snap-back of a thumb drag, degenerate troughs and children, the too-small profile
// and the named special cases; and the vertical bar drawn on Mesa.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GSurface.h"
#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Controls/UIScrollBar.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

namespace
{
using namespace TestInput;

constexpr RHXu16 kPageDown = 11, kPageUp = 12, kLeft = 15, kUp = 16, kDown = 18;
constexpr RHXu16 kMouseX = 523, kMouseY = 524, kWheel = 525;

CUIScrollBar* Scroll(const char* name)
{
    return dynamic_cast<CUIScrollBar*>(LookupObject(name));
}

CUIControlBase* Ctrl(const char* name)
{
    return dynamic_cast<CUIControlBase*>(LookupObject(name));
}

RHXi32 gCursorMode = -1;
void RecordCursorMode(RHXi32 mode)
{
    gCursorMode = mode;
}

// A canvas of 800 x 600 with the profile "ScrollProfile" cut from 37 pieces of 16 x 16 (and
// "ShortProfile" from 36), border thickness 0, key focus.
class ScrollBarTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        DeclareDefaultProfile();
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/scroll.png"), ProfileBitmapLayout::Uniform(37, 8, 16, 16)));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/short.png"), ProfileBitmapLayout::Uniform(36, 8, 16, 16)));
        Rescan();
        CanvasHooks = UICanvasHooks{};
        Eval("function PushHotKeyMap() {} function AddOpenWndNum() {}"
             "new CUIStyle(ScrollProfile) { bitmap = \"ui/gui/scroll\"; borderThickness = 0; canKeyFocus = true; modal = true; };"
             "new CUIStyle(ShortProfile) { bitmap = \"ui/gui/short\"; borderThickness = 0; modal = true; };");
        m_canvas = new CUIMainWnd;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
    }
    void TearDown() override
    {
        UIControlHooks::SetCursorModeSetter(nullptr);
        m_canvas->DeleteObject();
        CanvasHooks = UICanvasHooks{};
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    // A screen with the container "Scroll" at (100, 100), 100 x 100, whose content "Content" is
    // contentWidth x contentHeight; extra is added inside the container's braces.
    void Screen(int contentWidth, int contentHeight, const std::string& extra = "",
                const std::string& name = "Scroll")
    {
        Eval("new CUIControlBase(ScreenRoot) { extent = \"800 600\";"
             " new CUIScrollBar(" +
             name + ") { profile = ScrollProfile; position = \"100 100\"; extent = \"100 100\"; hScrollBar = \"alwaysOff\"; " + extra +
             " new CUIControlBase(Content) { extent = \"" + std::to_string(contentWidth) + " " +
             std::to_string(contentHeight) + "\"; }; }; };");
        m_canvas->SetContentControl(Ctrl("ScreenRoot"));
    }
    // A press or release at a point local to the container.
    void ClickAt(int x, int y, bool press = true)
    {
        m_canvas->SetCursorPosition({RHXf32(100 + x), RHXf32(100 + y)});
        m_canvas->ProcessInputEvent(Button(press));
    }
    // A mouse move by (dx, dy) (a drag while the button is down).
    void MoveBy(int dx, int dy)
    {
        if (dx)
            m_canvas->ProcessInputEvent(Axis(kMouseX, RHXf32(dx)));
        if (dy)
            m_canvas->ProcessInputEvent(Axis(kMouseY, RHXf32(dy)));
    }

    CUIMainWnd* m_canvas = nullptr;
};

TEST_F(ScrollBarTest, aTallChildScrollsByWheelKeysArrowsTroughAndThumb)
{
    Screen(84, 400);
    CUIScrollBar* s = Scroll("Scroll");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->IsAwake());
    // View 84 x 100 beside a 16-wide bar; trough 68 below a 16-high arrow; thumb max(32, 68*100/400).
    EXPECT_TRUE(s->m_vScrollable);
    EXPECT_FALSE(s->m_hScrollable);
    EXPECT_EQ(s->m_contentExtent.x, 84);
    EXPECT_EQ(s->m_arrowLength, 16);
    EXPECT_EQ(s->m_minThumbLength, 32);
    EXPECT_EQ(s->m_vTroughRect.point.y, 16);
    EXPECT_EQ(s->m_vTroughRect.extent.y, 68);
    EXPECT_EQ(s->m_downArrowRect.point.y, 84);
    EXPECT_EQ(s->m_vThumbLength, 32);
    EXPECT_EQ(s->m_vThumbPos, 16);
    CUIControlBase* content = Ctrl("Content");
    const int startY = content->m_position.y;

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int offset;
    };
    const std::vector<Step> steps = {
        {"wheel down: one line",
         [&] {
             m_canvas->SetCursorPosition({150, 150});
             m_canvas->ProcessInputEvent(Axis(kWheel, -1.0f));
         },
         16},
        {"wheel down with ctrl: one page (84)", [&] { m_canvas->ProcessInputEvent(Axis(kWheel, -1.0f, 4)); }, 100},
        {"wheel up: one line", [&] { m_canvas->ProcessInputEvent(Axis(kWheel, 1.0f)); }, 84},
        {"click in the view focuses; pagedown", [&] {
             ClickAt(40, 40);
             ClickAt(40, 40, false);
             EXPECT_TRUE(m_canvas->ProcessInputEvent(KeyPress(kPageDown)));
         }, 168},
        {"pageup", [&] { EXPECT_TRUE(m_canvas->ProcessInputEvent(KeyPress(kPageUp))); }, 84},
        {"down key", [&] { EXPECT_TRUE(m_canvas->ProcessInputEvent(KeyPress(kDown))); }, 100},
        {"up key", [&] { EXPECT_TRUE(m_canvas->ProcessInputEvent(KeyPress(kUp))); }, 84},
        {"left: nothing to scroll, still consumed", [&] { EXPECT_TRUE(m_canvas->ProcessInputEvent(KeyPress(kLeft))); }, 84},
        {"down arrow held: one line, no repeat", [&] {
             UITest::SetGameTime(100000);
             ClickAt(90, 90);
             for (int i = 1; i <= 5; ++i)
             {
                 UITest::SetGameTime(100000 + 500 * i);
                 MoveBy(1, 0);
                 MoveBy(-1, 0);
                 m_canvas->PeriodicNudge();
             }
             EXPECT_TRUE(s->m_pressedInside);
             ClickAt(90, 90, false);
             EXPECT_EQ(s->m_pressedRegion, NoRegion);
         }, 100},
        {"up arrow", [&] { ClickAt(90, 5); ClickAt(90, 5, false); }, 84},
        {"trough below the thumb: page down", [&] { ClickAt(90, 80); ClickAt(90, 80, false); }, 168},
        {"trough above the thumb: page up", [&] { ClickAt(90, 17); ClickAt(90, 17, false); }, 84},
        {"script: scrollToBottom", [&] { Eval("Scroll.scrollToBottom();"); }, 300},
        {"script: scrollToTop", [&] { Eval("Scroll.scrollToTop();"); }, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(s->m_scrollOffset.y, step.offset);
        EXPECT_EQ(content->m_position.y, startY - step.offset) << "the content moves with the offset";
        EXPECT_EQ(s->m_vThumbPos, 16 + 36 * step.offset / 300);
    }
}

TEST_F(ScrollBarTest, aThumbDragFollowsTheMouseAndSnapsBackBeyondTheBarThickness)
{
    Screen(84, 400);
    CUIScrollBar* s = Scroll("Scroll");
    s->ScrollToOffset(0, 100);
    ASSERT_EQ(s->m_vThumbPos, 28); // 16 + 36 * 100 / 300
    ClickAt(90, 30);
    ASSERT_EQ(s->m_pressedRegion, VertThumb);
    MoveBy(0, 16); // thumb top at 44: 300 * (46 - 2 - 16) / 36
    EXPECT_EQ(s->m_scrollOffset.y, 233);
    MoveBy(17, 0); // x 107 still within 16 of the trough's right edge (99)
    EXPECT_EQ(s->m_scrollOffset.y, 233);
    MoveBy(9, 0); // x 116 > 99 + 16: back to where the drag began
    EXPECT_EQ(s->m_scrollOffset.y, 100);
    MoveBy(-20, 4); // back over the bar: the drag resumes at thumb top 48
    EXPECT_EQ(s->m_scrollOffset.y, 300 * (50 - 2 - 16) / 36);
    MoveBy(0, 1000); // far below: snaps back again
    EXPECT_EQ(s->m_scrollOffset.y, 100);
    ClickAt(90, 30, false);
    EXPECT_EQ(s->m_pressedRegion, NoRegion);
}

TEST_F(ScrollBarTest, theLineStepAndPageStepFollowTheView)
{
    // A view 16 high: the 16-pixel line is at least the view, so a page is one pixel.
    Eval("new CUIControlBase(ScreenRoot) { extent = \"800 600\";"
         " new CUIScrollBar(Flat) { profile = ScrollProfile; position = \"100 100\"; extent = \"100 16\"; hScrollBar = \"alwaysOff\";"
         "  new CUIControlBase(Content) { extent = \"84 200\"; }; }; };");
    m_canvas->SetContentControl(Ctrl("ScreenRoot"));
    CUIScrollBar* s = Scroll("Flat");
    ASSERT_TRUE(s->IsAwake());
    s->OnKeyDown(UIEvent{0, 0, 0, static_cast<RHXu8>(kPageDown)});
    EXPECT_EQ(s->m_scrollOffset.y, 1);
    s->ScrollRegionStep(PageDown);
    EXPECT_EQ(s->m_scrollOffset.y, 2);
    s->ScrollRegionStep(DownArrow);
    EXPECT_EQ(s->m_scrollOffset.y, 18);
}

TEST_F(ScrollBarTest, aThumbFillingItsTroughNeitherScrollsNorWraps)
{
    // 60 high: a trough of 28 under the 32-pixel minimum thumb.
    Screen(84, 400, "extent = \"100 60\";");
    CUIScrollBar* s = Scroll("Scroll");
    ASSERT_TRUE(s->IsAwake());
    EXPECT_EQ(s->m_vTroughRect.extent.y, 28);
    EXPECT_EQ(s->m_vThumbLength, 28) << "the minimum thumb is cut to the trough";
    EXPECT_EQ(s->m_vThumbPos, 16);
    s->ScrollToOffset(0, 200);
    EXPECT_EQ(s->m_vThumbPos, 16) << "no unsigned wrap to a huge position";
    ClickAt(90, 20);
    ASSERT_EQ(s->m_pressedRegion, VertThumb);
    MoveBy(0, 5);
    MoveBy(0, -9);
    EXPECT_EQ(s->m_scrollOffset.y, 200) << "no travel: the drag does not scroll";
    ClickAt(90, 20, false);
}

TEST_F(ScrollBarTest, contentNoTallerThanTheViewIsPlacedAndNeverScrolls)
{
    Screen(84, 100);
    CUIScrollBar* s = Scroll("Scroll");
    EXPECT_FALSE(s->m_vScrollable);
    EXPECT_EQ(Ctrl("Content")->m_position.x, 2);
    EXPECT_EQ(Ctrl("Content")->m_position.y, 2);
    s->ScrollToOffset(500, 500);
    s->ScrollByDelta(-7, 9);
    s->RevealRect(0, 5000, 10, 10);
    EXPECT_EQ(s->m_scrollOffset.x, 0);
    EXPECT_EQ(s->m_scrollOffset.y, 0);
    EXPECT_EQ(Ctrl("Content")->m_position.y, 2);
}

TEST_F(ScrollBarTest, revealRectScrollsTheLeastAmount)
{
    Screen(84, 400);
    CUIScrollBar* s = Scroll("Scroll");
    s->RevealRect(0, 150, 10, 20); // bottom 170 into a view of 100: offset 70
    EXPECT_EQ(s->m_scrollOffset.y, 70);
    s->RevealRect(0, 100, 10, 20); // already shown
    EXPECT_EQ(s->m_scrollOffset.y, 70);
    s->RevealRect(0, 40, 10, 500); // above: its top; the height is cut to the view
    EXPECT_EQ(s->m_scrollOffset.y, 40);
}

TEST_F(ScrollBarTest, dynamicBarsAndTheLeftSideLayout)
{
    // Content 90 wide fits 100 but not 84: the vertical bar switched on at once brings the
    // horizontal one.
    Screen(90, 400, "hScrollBar = \"dynamic\"; vScrollBar = \"dynamic\"; vScrollBarPos = \"left\";");
    CUIScrollBar* s = Scroll("Scroll");
    Eval("Content.setProfile(ScrollProfile);");
    EXPECT_TRUE(s->m_vBarShown);
    EXPECT_TRUE(s->m_hBarShown);
    EXPECT_TRUE(s->m_hScrollable);
    EXPECT_EQ(s->m_contentPos.x, 16);
    EXPECT_EQ(s->m_contentExtent.y, 84);
    EXPECT_EQ(s->m_upArrowRect.point.x, 0);
    // The right-hand strip and the bottom strip still belong to the container.
    EXPECT_EQ(s->FindControlAt({90, 40}, -1), s);
    EXPECT_EQ(s->FindControlAt({40, 90}, -1), s);
    EXPECT_EQ(s->FindControlAt({40, 40}, -1), Ctrl("Content"));
    // Horizontal line 30 to the right; the vertical bar on the left does not hide the content.
    s->ScrollRegionStep(RightArrow);
    EXPECT_EQ(s->m_scrollOffset.x, 6) << "clamped to 90 - 84";
}

TEST_F(ScrollBarTest, aProfileOfThirtySixPiecesLeavesTheContainerAsleep)
{
    ConsoleCapture console;
    Eval("new CUIControlBase(ScreenRoot) { extent = \"800 600\";"
         " new CUIScrollBar(Starved) { profile = ShortProfile; position = \"100 100\"; extent = \"100 100\";"
         "  new CUIControlBase(Content) { extent = \"84 400\"; }; }; };");
    m_canvas->SetContentControl(Ctrl("ScreenRoot"));
    CUIScrollBar* s = Scroll("Starved");
    EXPECT_TRUE(s == nullptr || !s->IsAwake());
    int errors = 0;
    for (const std::string& line : console.Lines())
        if (line.find("Starved") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1) << "one console error names the control";
    EXPECT_EQ(Ctrl("ScreenRoot")->FindControlAt({150, 150}, -1), Ctrl("ScreenRoot")) << "not hit";
}

TEST_F(ScrollBarTest, removingTheContentWhileItsThumbIsDraggedEndsTheDrag)
{
    Screen(84, 400);
    CUIScrollBar* s = Scroll("Scroll");
    ClickAt(90, 20);
    ASSERT_EQ(s->m_pressedRegion, VertThumb);
    Eval("Content.delete();");
    EXPECT_EQ(s->Count(), 0u);
    EXPECT_EQ(s->m_pressedRegion, NoRegion);
    EXPECT_FALSE(s->m_vScrollable);
    MoveBy(0, 30);
    EXPECT_EQ(s->m_scrollOffset.y, 0);
    ClickAt(90, 20, false);
    // Without a child the keys are still consumed and nothing scrolls.
    EXPECT_TRUE(s->OnKeyDown(UIEvent{0, 0, 0, static_cast<RHXu8>(kPageDown)}));
    s->ScrollToOffset(0, 50);
    EXPECT_EQ(s->m_scrollOffset.y, 0);
}

TEST_F(ScrollBarTest, theWheelOverAHiddenContainerIsNotConsumedAndEnteringResetsTheCursorMode)
{
    Screen(84, 400);
    CUIScrollBar* s = Scroll("Scroll");
    UIEvent e;
    EXPECT_TRUE(s->OnWheelDown(e));
    s->m_visible = false;
    EXPECT_FALSE(s->OnWheelDown(e));
    EXPECT_EQ(s->m_scrollOffset.y, 16);
    gCursorMode = -1;
    UIControlHooks::SetCursorModeSetter(RecordCursorMode);
    s->OnMouseEnter(e);
    EXPECT_EQ(gCursorMode, 0);
}

TEST_F(ScrollBarTest, theChatContainerPassesPressesBesideItsBarsToThePlayView)
{
    Screen(84, 400, "", "ChatScrollHud");
    CUIScrollBar* s = Scroll("ChatScrollHud");
    UIEvent e;
    e.point = {140, 140};
    s->OnMouseDown(e); // no "UiGamePlay": nothing receives it
    s->OnMouseUp(e);
    Eval("new UITestRecorder(UiGamePlay);");
    UITest::Log().clear();
    s->OnMouseDown(e);
    s->OnMouseUp(e);
    e.point = {190, 190}; // the down arrow: the container's own
    s->OnMouseDown(e);
    s->OnMouseUp(e);
    ASSERT_EQ(UITest::Log().size(), 1u);
    EXPECT_EQ(UITest::Log()[0].rfind("UiGamePlay.MouseDown", 0), 0u);
}

TEST_F(ScrollBarTest, theBuddyListClearsItsPanelAndPlacesRightBlank)
{
    Eval("$Cleared = 0; function ClearBuddyRightDsp() { $Cleared++; }");
    Screen(84, 400, "", "ctrl_BuddyList");
    Eval("new CUIControlBase(Right_Blank) { visible = false; extent = \"10 10\"; };"
         "ctrl_BuddyList.addObject(Right_Blank);");
    CUIScrollBar* s = Scroll("ctrl_BuddyList");
    UIEvent e;
    e.point = {130, 150};
    s->OnRightMouseUp(e);
    EXPECT_EQ(Eval("return $Cleared;"), "1");
    EXPECT_TRUE(Ctrl("Right_Blank")->m_visible);
    EXPECT_EQ(Ctrl("Right_Blank")->m_position.x, 32);
    EXPECT_EQ(Ctrl("Right_Blank")->m_position.y, 50);
    s->OnMouseUp(e);
    EXPECT_EQ(Eval("return $Cleared;"), "2");
}

TEST_F(ScrollBarTest, theScriptMethodsTakeOnlyTheObject)
{
    Screen(84, 400);
    Eval("Scroll.scrollToBottom();");
    ConsoleCapture console;
    Eval("Scroll.scrollToTop(1);");
    EXPECT_EQ(Scroll("Scroll")->m_scrollOffset.y, 300) << "an extra argument is refused";
    EXPECT_TRUE(console.Contains("() - scrolls the scroll control to the top of the child content area."));
}

// ---- On Mesa ----

class ScrollBarRenderTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        InstallFont(10);
        DeclareDefaultProfile();
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/bar.png"), ProfileBitmapLayout::Uniform(37, 8, 8, 8)));
        Rescan();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        GLActiveTable.glClearColor(0.0f, 0.0f, 200.0f / 255.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    RecordingCanvas* m_canvas = nullptr;
};

TEST_F(ScrollBarRenderTest, theVerticalBarIsDrawnFromItsPiecesAtTheScrollPosition)
{
    Eval("new CUIStyle(BarProfile) { bitmap = \"ui/gui/bar\"; borderThickness = 0; };"
         "new CUIStyle(GreenFill) { opaque = true; fillColor = \"0 200 0 255\"; };"
         "new CUIScrollBar(Bar) { profile = BarProfile; extent = \"40 64\"; hScrollBar = \"alwaysOff\";"
         " new CUIControlBase(Content) { profile = GreenFill; extent = \"24 128\"; }; };"
         "TestCanvas.addObject(Bar);");
    CUIScrollBar* s = Scroll("Bar");
    ASSERT_TRUE(s && s->IsAwake());
    // Trough 8..55; thumb max(16, 48 * 64 / 128) = 24 long at 8 + 24 * 32 / 64 = 20.
    s->ScrollToOffset(0, 32);
    ASSERT_EQ(s->m_vThumbPos, 20);
    ASSERT_EQ(s->m_vThumbLength, 24);
    CRectI all;
    all.Set(0, 0, m_gl.Width(), m_gl.Height());
    GSurface::setClipRect(all);
    m_canvas->OnRender({0, 0}, all);
    const CColorI background{0, 0, 200, 255};
    const CColorI green{0, 200, 0, 255};
    auto piece = [](int i) { return ProfilePieceColor(i); };
    // Up arrow 0..7, trough 8..19, top cap 20..27, middle 28..35, bottom cap 36..43, trough
    // 44..54, down arrow from the trough's last row 55..62; the pieces are 8 wide (24..31).
    m_gl.ExpectPixels({{24, 0, piece(0)},  {31, 7, piece(0)},  {26, 8, piece(15)}, {26, 19, piece(15)},
                       {26, 20, piece(6)}, {26, 27, piece(6)}, {26, 28, piece(9)}, {26, 35, piece(9)},
                       {26, 36, piece(12)}, {26, 43, piece(12)}, {26, 44, piece(15)}, {26, 54, piece(15)},
                       {26, 55, piece(3)}, {26, 62, piece(3)}, {26, 63, background}, {33, 30, background},
                       {10, 10, green},    {23, 60, green}},
                      3);
}
} // namespace
