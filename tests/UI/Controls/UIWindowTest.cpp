// The frame window on script-built screens driven by the canvas's input events: dragging and
// resizing within the parent, maximising, minimising into slots that stay inside the parent and
// restoring, the close command, Ctrl+Tab and focus that wraps inside a window; the frame, title
// and buttons drawn on Mesa; a message box shown through a real label in "GUIDialog01"; the
// label in a scroll container; and the edit's paste from the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GSurface.h"
#include "Input/Clipboard.h"
#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Text/GuiMLTextEditCtrl.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Controls/UIWindow.h"
#include "UITestSupport.h"

namespace
{
using namespace TestInput;

constexpr int kTolerance = 3;
constexpr RHXu16 kKeyTab = 2, kKeyV = 54;

template <class T> T* Find(const char* name)
{
    return dynamic_cast<T*>(LookupObject(name));
}

// The window bitmap: buttons 6 x 6 (pieces 0-11), title ends and middles 4 x 20 (12-17), edges and
// corners 3 x 3 (18-22).
ProfileBitmapLayout WindowLayout()
{
    ProfileBitmapLayout layout;
    layout.bands.push_back(std::vector<CPoint2I>(12, {6, 6}));
    layout.bands.push_back(std::vector<CPoint2I>(6, {4, 20}));
    layout.bands.push_back(std::vector<CPoint2I>(5, {3, 3}));
    return layout;
}

class WindowTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        InstallFont(10); // the profile font scaled to the 64 x 64 window
        DeclareDefaultProfile();
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/window.png"), WindowLayout()));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/nine.png"), ProfileBitmapLayout::Uniform(9, 3, 4, 4)));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/scroll.png"), ProfileBitmapLayout::Uniform(37, 8, 16, 16)));
        Rescan();
        CanvasHooks = UICanvasHooks{};
        SetImeComposing(false);
        Eval("function PushHotKeyMap() {} function PopHotKeyMap() {} function AddOpenWndNum() {}"
             "new CUIStyle(WindowProfile) { bitmap = \"ui/gui/window\"; modal = true; justify = \"left\";"
             " textOffset = \"2 2\"; fillColor = \"0 0 200 255\"; fontColor = \"250 250 250 255\"; };"
             "new CUIStyle(NineProfile) { bitmap = \"ui/gui/nine\"; modal = true; justify = \"left\";"
             " fillColor = \"0 0 200 255\"; };"
             "new CUIStyle(FocusProfile) { modal = true; tab = true; canKeyFocus = true; };"
             "new CUIStyle(BlackFill) { opaque = true; fillColor = \"0 0 0 255\"; };"
             "new CUIStyle(BoxText) { modal = true; fontColor = \"250 120 10 255\"; };"
             "new CUIStyle(ScrollProfile) { bitmap = \"ui/gui/scroll\"; borderThickness = 0; modal = true; };");
        m_canvas = new CUIMainWnd;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
    }
    void TearDown() override
    {
        m_canvas->DeleteObject();
        CanvasHooks = UICanvasHooks{};
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    void Build(const std::string& controls)
    {
        m_canvas->SetCursorPosition({799, 599});
        Eval("new CUIControlBase(Screen) { extent = \"800 600\"; " + controls + " }; g_pMainWnd.setContent(Screen);");
    }
    static std::string Window(const std::string& name, const std::string& position, const std::string& extent,
                              const std::string& inside = "")
    {
        return "new CUIWindow(" + name + ") { profile = WindowProfile; position = \"" + position + "\"; extent = \"" +
               extent + "\"; " + inside + " };";
    }
    void MoveTo(int x, int y)
    {
        const CPoint2F at = m_canvas->GetCursorPosition();
        m_canvas->ProcessInputEvent(Axis(kInputObjectXAxis, RHXf32(x) - at.x));
        m_canvas->ProcessInputEvent(Axis(kInputObjectYAxis, RHXf32(y) - at.y));
    }
    void Drag(int x, int y, int dx, int dy)
    {
        MoveTo(x, y);
        m_canvas->ProcessInputEvent(Button(true));
        MoveTo(x + dx, y + dy);
        m_canvas->ProcessInputEvent(Button(false));
    }
    void Click(int x, int y) { Drag(x, y, 0, 0); }
    static CPoint2I Position(const char* name) { return Find<CUIControlBase>(name)->GetPosition(); }
    static CPoint2I Extent(const char* name) { return Find<CUIControlBase>(name)->GetExtent(); }
    // A frame on the 64 x 64 window.
    void RenderFrame()
    {
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        m_canvas->RenderFrame(false);
    }

    CUIMainWnd* m_canvas = nullptr;
};

struct DragCase
{
    const char* what;
    CPoint2I press; // local to the window at (100, 100), 200 x 150
    CPoint2I move;
    CPoint2I position;
    CPoint2I extent;
};

TEST_F(WindowTest, theTitleBarMovesAndTheEdgesResizeWithinTheParent)
{
    const DragCase cases[] = {
        {"move", {50, 5}, {30, 40}, {130, 140}, {200, 150}},
        {"past the left edge", {50, 5}, {-500, 0}, {0, 100}, {200, 150}},
        {"past the far edges", {50, 5}, {900, 900}, {600, 450}, {200, 150}},
        {"corner narrower than minSize", {195, 145}, {-190, -140}, {100, 100}, {50, 50}},
        {"corner", {195, 145}, {20, 10}, {100, 100}, {220, 160}},
        {"right edge", {195, 60}, {20, 10}, {100, 100}, {220, 150}},
        {"inside the client area", {60, 60}, {20, 10}, {100, 100}, {200, 150}},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Build(Window("Win", "100 100", "200 150"));
        Drag(100 + c.press.x, 100 + c.press.y, c.move.x, c.move.y);
        EXPECT_EQ(Position("Win").x, c.position.x);
        EXPECT_EQ(Position("Win").y, c.position.y);
        EXPECT_EQ(Extent("Win").x, c.extent.x);
        EXPECT_EQ(Extent("Win").y, c.extent.y);
        EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
        Eval("Screen.delete();");
    }
    // Wider and taller than the parent (the cursor stops at 799 x 599): the parent's extent.
    Build(Window("Big", "0 0", "200 150"));
    Drag(195, 145, 1000, 1000);
    EXPECT_EQ(Extent("Big").x, 800);
    EXPECT_EQ(Extent("Big").y, 600);
    Eval("Screen.delete();");
    // A resize below the control's minExtent stops there, whatever minSize allows.
    Build(Window("Floor", "100 100", "200 150", "minSize = \"0 0\"; minExtent = \"120 80\";"));
    Drag(295, 245, -190, -140);
    EXPECT_EQ(Extent("Floor").x, 120);
    EXPECT_EQ(Extent("Floor").y, 80);
    Eval("Screen.delete();");
    // A window that may not move stays.
    Build(Window("Fixed", "100 100", "200 150", "canMove = false;"));
    Drag(150, 105, 30, 30);
    EXPECT_EQ(Position("Fixed").x, 100);
}

TEST_F(WindowTest, minimisedWindowsFillSlotsInsideTheParentAndRestore)
{
    EXPECT_EQ(CUIWindow::SlotsPerRow(800), 7);
    EXPECT_EQ(CUIWindow::SlotsPerRow(202), 2);
    EXPECT_EQ(CUIWindow::SlotsPerRow(201), 1);
    EXPECT_EQ(CUIWindow::SlotsPerRow(50), 1);
    std::string windows;
    for (int i = 0; i < 8; ++i)
        windows += Window(std::string("W") + std::to_string(i), std::to_string(100 * i) + " 100", "90 60");
    Build(windows);
    // The minimise button of a 90-wide window: 90 - 2 - 6 - 2 x 8 = 66 from its left, 2 down.
    for (int i = 0; i < 8; ++i)
        Click(100 * i + 68, 104);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const std::string name = std::string("W") + std::to_string(i);
        CUIWindow* w = Find<CUIWindow>(name.c_str());
        ASSERT_TRUE(w->IsMinimised());
        EXPECT_EQ(w->GetMinimisedSlot(), i);
        EXPECT_EQ(w->GetExtent().x, 98);
        EXPECT_EQ(w->GetExtent().y, 20);
        EXPECT_LE(w->GetPosition().x + w->GetExtent().x, 800) << "inside the parent";
    }
    EXPECT_EQ(Position("W0").x, 2);
    EXPECT_EQ(Position("W0").y, 600 - 22 - 2);
    EXPECT_EQ(Position("W6").x, 602);
    EXPECT_EQ(Position("W7").x, 2) << "the eighth goes to the second row";
    EXPECT_EQ(Position("W7").y, 600 - 44 - 2);
    // A minimised window answers the hit test itself; its restore button (98 - 2 - 6 - 16 = 74)
    // brings back its bounds.
    Click(2 + 76, 576 + 4);
    EXPECT_FALSE(Find<CUIWindow>("W0")->IsMinimised());
    EXPECT_EQ(Position("W0").x, 0);
    EXPECT_EQ(Position("W0").y, 100);
    EXPECT_EQ(Extent("W0").x, 90);
    // The freed slot is the next one taken.
    Click(68, 104);
    EXPECT_EQ(Find<CUIWindow>("W0")->GetMinimisedSlot(), 0);
}

TEST_F(WindowTest, maximiseAndMinimiseShareTheBoundsSavedFromTheNormalState)
{
    Build(Window("Win", "100 100", "200 150"));
    // Buttons of a 200-wide window: close 192, maximise 184, minimise 176 (6 wide, from y 2).
    Click(100 + 186, 104);
    EXPECT_TRUE(Find<CUIWindow>("Win")->IsMaximised());
    EXPECT_EQ(Extent("Win").x, 800);
    EXPECT_EQ(Position("Win").x, 0);
    // Minimising the maximised window, then pressing minimise again, restores the first bounds.
    Click(800 - 2 - 6 - 16 + 2, 4);
    EXPECT_TRUE(Find<CUIWindow>("Win")->IsMinimised());
    EXPECT_FALSE(Find<CUIWindow>("Win")->IsMaximised());
    Click(2 + 76, 576 + 4);
    EXPECT_EQ(Position("Win").x, 100);
    EXPECT_EQ(Extent("Win").x, 200);
    EXPECT_EQ(Extent("Win").y, 150);
    // Too small a parent refuses to take a minimised window.
    Eval("Screen.delete();");
    Eval("new CUIControlBase(Screen) { extent = \"800 600\"; new CUIControlBase(Small) { extent = \"90 300\"; " +
         Window("Inner", "0 0", "80 100") + " }; }; g_pMainWnd.setContent(Screen);");
    Click(80 - 2 - 6 - 16 + 2, 4);
    EXPECT_FALSE(Find<CUIWindow>("Inner")->IsMinimised());
}

TEST_F(WindowTest, theCloseCommandRunsOnlyWhenReleasedOverTheButton)
{
    Build(Window("Win", "100 100", "200 150", "closeCommand = \"$closed++;\";"));
    Eval("$closed = 0;");
    Drag(100 + 194, 104, 30, 0);
    EXPECT_EQ(Eval("return $closed;"), "0");
    EXPECT_EQ(Position("Win").x, 100) << "a button press does not move the window";
    Click(100 + 194, 104);
    EXPECT_EQ(Eval("return $closed;"), "1");
    Eval("Win.canClose = false;");
    Click(100 + 194, 104);
    EXPECT_EQ(Eval("return $closed;"), "1");
}

TEST_F(WindowTest, ctrlTabCyclesTheWindowsAndTabWrapsInsideOne)
{
    std::string windows;
    for (int i = 0; i < 4; ++i)
        windows +=
            Window(std::string("T") + std::to_string(i), std::to_string(150 * i) + " 0", "140 100",
                   "new CUIControlBase(T" + std::to_string(i) +
                       "A) { profile = FocusProfile; position = \"10 30\"; extent = \"20 20\"; };"
                       "new CUIControlBase(T" +
                       std::to_string(i) + "B) { profile = FocusProfile; position = \"40 30\"; extent = \"20 20\"; };");
    Build(windows);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Find<CUIWindow>((std::string("T") + std::to_string(i)).c_str())->GetTabIndex(), i);
    Eval("T3B.SetActive(true); T3A.SetActive(true); T3B.SetInteracting(true);");
    ASSERT_EQ(m_canvas->GetFirstResponder(), Find<CUIControlBase>("T3B"));
    // Tab from the last control of the window wraps to its first, not into the next window.
    m_canvas->ProcessInputEvent(KeyPress(kKeyTab, 0));
    EXPECT_EQ(m_canvas->GetFirstResponder(), Find<CUIControlBase>("T3A"));
    // Ctrl+Tab in window 3 activates window 0: first in its parent, its focused child focused.
    CUIControlBase* screen = Find<CUIControlBase>("Screen");
    m_canvas->ProcessInputEvent(KeyPress(kKeyTab, kModLeftControl));
    EXPECT_EQ(screen->ChildAt(0), Find<CUIControlBase>("T0"));
    EXPECT_TRUE(Find<CUIControlBase>("T0")->IsOrContains(m_canvas->GetFirstResponder()));
    m_canvas->ProcessInputEvent(KeyPress(kKeyTab, kModLeftControl));
    EXPECT_EQ(screen->ChildAt(0), Find<CUIControlBase>("T1"));
}

// ---- Drawing ----

TEST_F(WindowTest, aWindowFrameIsDrawnFromItsPiecesWithTheTitleAndButtons)
{
    Eval("new CUIControlBase(Screen) { profile = BlackFill; " + Window("Framed", "2 2", "60 50", "text = \"H\";") +
         " }; g_pMainWnd.setContent(Screen);");
    RenderFrame();
    auto piece = [](int i) { return ProfilePieceColor(i); };
    // Title 2-21 (ends 4 wide), edges and corners 3, buttons 6 x 6 at x 54, 46, 38 from y 4.
    m_gl.ExpectPixels({{25, 18, piece(14)},
                       {3, 10, piece(12)},
                       {60, 18, piece(13)},
                       {3, 35, piece(18)},
                       {60, 35, piece(19)},
                       {30, 50, piece(21)},
                       {3, 50, piece(20)},
                       {60, 50, piece(22)},
                       {30, 35, {0, 0, 200, 255}},
                       {56, 6, piece(0)},
                       {48, 6, piece(3)},
                       {40, 6, piece(9)},
                       {7, 10, {250, 250, 250, 255}}},
                      kTolerance);
    // A control outside the window holding the focus draws its title inactive.
    Eval("new CUIControlBase(Outside) { profile = FocusProfile; position = \"0 62\"; extent = \"2 2\"; };"
         "Screen.addObject(Outside); Outside.SetInteracting(true);");
    ASSERT_EQ(m_canvas->GetFirstResponder(), Find<CUIControlBase>("Outside"));
    RenderFrame();
    m_gl.ExpectPixels({{25, 18, piece(17)}, {3, 10, piece(15)}, {60, 18, piece(16)}}, kTolerance);
}

TEST_F(WindowTest, aProfileOfFewerThanTheFramePiecesDrawsTheFillTitleAndChildrenOnly)
{
    Eval("new CUIControlBase(Screen) { profile = BlackFill;"
         " new CUIWindow(Plain) { profile = NineProfile; position = \"2 2\"; extent = \"60 50\"; text = \"H\";"
         "  new CUIControlBase(Child) { profile = BlackFill; position = \"40 30\"; extent = \"10 10\"; }; }; };"
         "g_pMainWnd.setContent(Screen);");
    RenderFrame();
    m_gl.ExpectPixels(
        {{25, 10, {0, 0, 200, 255}}, {3, 35, {0, 0, 200, 255}}, {56, 6, {0, 0, 200, 255}}, {45, 35, {0, 0, 0, 255}}},
        kTolerance);
}

TEST_F(WindowTest, anOkMessageBoxShowsItsTextThroughTheLabelOfGUIDialog01)
{
    Eval("new CUIControlBase(Screen) { profile = BlackFill; }; g_pMainWnd.setContent(Screen);"
         "new CUIControlBase(GUIDialog01) {"
         " new CUITextLabel(GUIDialog01_MessageBoxText) { profile = BoxText; position = \"2 2\"; extent = \"60 30\"; };"
         " new CUIControlBase(GUIDialog01_MessageBoxOkButton) { position = \"2 40\"; extent = \"20 10\"; visible = "
         "false; }; };");
    m_canvas->ShowOkDialog("Hi", "");
    ASSERT_EQ(m_canvas->TopLayer(), Find<CUIControlBase>("GUIDialog01"));
    EXPECT_EQ(Eval("return GUIDialog01_MessageBoxText.getText();"), "Hi");
    RenderFrame();
    // "H" is a box 6 wide from x 3 and 10 high from y 4; the line beyond the text is background.
    m_gl.ExpectPixels({{5, 8, {250, 120, 10, 255}}, {13, 8, {250, 120, 10, 255}}, {40, 8, {0, 0, 0, 255}}}, kTolerance);
    EXPECT_TRUE(Find<CUIControlBase>("GUIDialog01_MessageBoxOkButton")->IsVisible());
    // The text was laid out once, at the first frame; later frames draw the same layout.
    CUITextLabel* label = Find<CUITextLabel>("GUIDialog01_MessageBoxText");
    EXPECT_EQ(label->GetReflowCount(), 1u);
    RenderFrame();
    EXPECT_EQ(label->GetReflowCount(), 1u);
    m_canvas->ShowOkDialog("Again", "");
    RenderFrame();
    EXPECT_EQ(label->GetReflowCount(), 2u);
}

TEST_F(WindowTest, theFocusedEditBlinksItsCaretInTheCursorColourAtTheCaret)
{
    Eval("new CUIStyle(CaretProfile) { modal = true; tab = true; canKeyFocus = true; cursorColor = \"0 250 0 255\";"
         " fontColor = \"250 120 10 255\"; };"
         "new CUIControlBase(Screen) { profile = BlackFill;"
         " new GuiMLTextEditCtrl(Edit) { profile = CaretProfile; position = \"2 2\"; extent = \"60 30\"; }; };"
         "g_pMainWnd.setContent(Screen); Edit.setText(\"ab\"); Edit.setCursorPosition(2);");
    // Unfocused: no caret.
    Eval("Edit.SetInteracting(false);");
    ASSERT_FALSE(Find<CUIControlBase>("Edit")->IsFirstResponder());
    UITest::SetGameTime(100);
    RenderFrame();
    m_gl.ExpectPixels({{18, 10, {0, 0, 0, 255}}}, kTolerance);
    Eval("Edit.SetInteracting(true);");
    ASSERT_TRUE(Find<CUIControlBase>("Edit")->IsFirstResponder());
    // The caret after "ab" (2 characters of 8 from x 2) runs down the line; it blinks every 500 ms.
    RenderFrame();
    m_gl.ExpectPixels({{18, 10, {0, 250, 0, 255}}, {5, 8, {250, 120, 10, 255}}}, kTolerance);
    UITest::SetGameTime(700);
    RenderFrame();
    m_gl.ExpectPixels({{18, 10, {0, 0, 0, 255}}}, kTolerance);
    UITest::SetGameTime(1300);
    RenderFrame();
    m_gl.ExpectPixels({{18, 10, {0, 250, 0, 255}}}, kTolerance);
}

// ---- The label in a scroll container, the edit's paste ----

TEST_F(WindowTest, theLabelScrollsItsContainerToTagsTheTopAndTheCaret)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += (i == 9 ? "<tag:7>line" : "line") + std::string(i < 19 ? "\\n" : "");
    Build("new CUIScrollBar(Scroll) { profile = ScrollProfile; position = \"100 100\"; extent = \"100 100\";"
          " hScrollBar = \"alwaysOff\"; new CUITextLabel(Long) { profile = BoxText; extent = \"80 20\"; }; };");
    Eval("Long.setText(\"" + text + "\"); Long.forceReflow();");
    CUIScrollBar* scroll = Find<CUIScrollBar>("Scroll");
    CUITextLabel* label = Find<CUITextLabel>("Long");
    // 20 lines of 16 with 2 between them, and the 2 pixels the label grows by.
    EXPECT_EQ(label->GetExtent().y, 20 * 16 + 19 * 2 + 2);
    EXPECT_EQ(scroll->m_scrollOffset.y, 0);
    Eval("Long.scrollToTag(7);");
    // The tag stands where line 10 begins, before the spacing above it: 9 lines and 8 gaps.
    const RHXi32 tagY = 9 * 16 + 8 * 2;
    EXPECT_EQ(scroll->m_scrollOffset.y, tagY);
    ConsoleCapture capture;
    Eval("Long.scrollToTag(8);");
    EXPECT_TRUE(capture.Contains("CUITextLabel::scrollToTag - tag id 8 not found!"));
    EXPECT_EQ(scroll->m_scrollOffset.y, tagY);
    Eval("Long.scrollToTop();");
    EXPECT_EQ(scroll->m_scrollOffset.y, 0);
    // A reflow brings the caret's line (the last) into view.
    Eval("Long.setCursorPosition(Long.GetTextLength()); Long.forceReflow();");
    const RHXi32 view = scroll->m_contentExtent.y;
    EXPECT_GT(scroll->m_scrollOffset.y, 0);
    EXPECT_LE(scroll->m_scrollOffset.y, 19 * 18);
    EXPECT_GE(scroll->m_scrollOffset.y + view, 19 * 18 + 16);
    // A new text scrolls back to the top.
    Eval("Long.setText(\"short\");");
    EXPECT_EQ(scroll->m_scrollOffset.y, 0);
}

TEST_F(WindowTest, aLargePasteIsCutAtMaxCharsOnAWholeCharacter)
{
    Build("new GuiMLTextEditCtrl(Edit) { profile = FocusProfile; extent = \"400 100\"; maxChars = 100; };");
    Click(390, 90);
    ASSERT_TRUE(Find<CUIControlBase>("Edit")->IsFirstResponder());
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += "中";
    ASSERT_TRUE(SetClipboardText(big.c_str()));
    m_canvas->ProcessInputEvent(KeyPress(kKeyV, kModLeftControl));
    auto* edit = Find<GuiMLTextEditCtrl>("Edit");
    EXPECT_EQ(edit->GetTextLength(), 98u) << "99 bytes of room hold 49 whole characters";
    EXPECT_EQ(std::string(edit->GetText()), big.substr(0, 98));
    EXPECT_EQ(edit->GetCaret(), 98u);
    ASSERT_TRUE(SetClipboardText(""));
    m_canvas->ProcessInputEvent(KeyPress(kKeyV, kModLeftControl));
    EXPECT_EQ(edit->GetTextLength(), 98u);
}
} // namespace
