// The GUI editor on a script-built window: selection by the mouse, resizing by a handle down to
// the minimum extent, Shift-click, drag-select, onSelect, the seven justify modes, drawing order,
// arrow keys and deletion, copy and paste into another container through the clipboard file, a
// clipboard that holds more than declarations refused, and an edited window deleted under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Common/FilePath.h"
#include "ConsoleCapture.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Tools/GuiEditCtrl.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"

using UITest::CanvasTest;

namespace
{
constexpr RHXu8 kShift = 1, kCtrl = 4;

class GuiEditTest : public CanvasTest
{
  protected:
    // Win at (100, 100) holds A (10 10, 50 x 20), B (20 40, 20 x 20) and Panel (200 100, 150 x 150);
    // the editor covers the screen and edits Win.
    GuiEditCtrl* Build()
    {
        Eval("new CUIStyle(EditProfile) { modal = true; };"
             "new CUIControlBase(Screen) { profile = EditProfile; extent = \"800 600\";"
             " new CUIControlBase(Win) { profile = EditProfile; position = \"100 100\"; extent = \"400 300\";"
             "  new CUIControlBase(A) { profile = EditProfile; position = \"10 10\"; extent = \"50 20\";"
             "   minExtent = \"8 4\"; };"
             "  new CUIControlBase(B) { profile = EditProfile; position = \"20 40\"; extent = \"20 20\"; };"
             "  new CUIControlBase(Panel) { profile = EditProfile; position = \"200 100\"; extent = \"150 150\"; };"
             " };"
             " new GuiEditCtrl(Editor) { profile = EditProfile; extent = \"800 600\"; };"
             "};"
             "function Editor::onSelect(%this, %id) { $selected = %id; }");
        m_canvas->SetContentControl(Ctrl("Screen"));
        auto* editor = dynamic_cast<GuiEditCtrl*>(Ctrl("Editor"));
        if (editor)
            Eval("Editor.setRoot(Win);");
        return editor;
    }
    static UIEvent At(RHXi32 x, RHXi32 y, RHXu8 modifier = 0)
    {
        UIEvent e;
        e.point = {x, y};
        e.modifier = modifier;
        return e;
    }
    static UIEvent Key(RHXu8 code, RHXu8 modifier = 0)
    {
        UIEvent e;
        e.keyCode = code;
        e.modifier = modifier;
        return e;
    }
    static void Click(GuiEditCtrl* editor, RHXi32 x, RHXi32 y, RHXu8 modifier = 0)
    {
        editor->OnMouseDown(At(x, y, modifier));
        editor->OnMouseUp(At(x, y, modifier));
    }
    static std::string Bounds(const char* name)
    {
        return Eval(std::string("return ") + name + ".position SPC " + name + ".extent;");
    }
    static std::string Id(const char* name) { return LookupObject(name)->GetIdString(); }
    // The clipboard lives below "Client", one of the folders the program may write; it joins the
    // mod folders so that reads find it.
    void UseClipboard()
    {
        Eval("$GUI::clipboardFile = \"Client/clipboard.gui\";");
        ClearFilePathCache();
        const char* names[] = {UITest::kModFolder, "Client"};
        gResourceManager->SetModPaths(2, names);
    }
    void InstallClipboard(const std::string& bytes)
    {
        m_dir.WriteFile("Client/clipboard.gui", bytes);
        UseClipboard();
    }
};

TEST_F(GuiEditTest, aClickSelectsAControlAndRaisesOnSelectAndShiftClickTakesItOut)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    Click(editor, 115, 115); // inside A
    ASSERT_EQ(editor->SelectionCount(), 1u);
    EXPECT_EQ(editor->SelectionAt(0), Ctrl("A"));
    EXPECT_EQ(editor->GetCurrentAddSet(), Ctrl("Win"));
    EXPECT_EQ(Eval("return $selected;"), Id("A"));

    // Shift adds a sibling; Shift on a selected control takes it out without moving anything.
    Click(editor, 125, 145, kShift); // inside B
    EXPECT_EQ(editor->SelectionCount(), 2u);
    editor->OnMouseDown(At(115, 115, kShift));
    EXPECT_EQ(editor->GetMouseMode(), GuiEditCtrl::ModeNone);
    editor->OnMouseDragged(At(150, 150, kShift));
    editor->OnMouseUp(At(150, 150, kShift));
    EXPECT_EQ(editor->SelectionCount(), 1u);
    EXPECT_EQ(editor->SelectionAt(0), Ctrl("B"));
    EXPECT_EQ(Bounds("A"), "10 10 50 20");
}

TEST_F(GuiEditTest, aPressOnTheBottomRightHandleResizesDownToTheMinimumWithTheTopLeftPinned)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    Click(editor, 115, 115);
    // A's canvas rectangle is (110, 110) to (159, 129): the handle is within 3 pixels of (159, 129).
    editor->OnMouseDown(At(161, 131));
    EXPECT_EQ(editor->GetMouseMode(), GuiEditCtrl::ModeResize);
    EXPECT_EQ(editor->GetSizingEdges(), GuiEditCtrl::EdgeRight | GuiEditCtrl::EdgeBottom);
    editor->OnMouseDragged(At(170, 140));
    EXPECT_EQ(Bounds("A"), "10 10 60 30");
    editor->OnMouseDragged(At(50, 50)); // past the top-left corner
    EXPECT_EQ(Bounds("A"), "10 10 8 4");
    editor->OnMouseUp(At(50, 50));
    EXPECT_EQ(editor->GetMouseMode(), GuiEditCtrl::ModeNone);

    // The top-left handle moves the corner and keeps the opposite one, down to the minimum.
    editor->OnMouseDown(At(110, 110));
    EXPECT_EQ(editor->GetSizingEdges(), GuiEditCtrl::EdgeLeft | GuiEditCtrl::EdgeTop);
    editor->OnMouseDragged(At(200, 200));
    EXPECT_EQ(Bounds("A"), "10 10 8 4");
    editor->OnMouseDragged(At(105, 106));
    EXPECT_EQ(Bounds("A"), "5 6 13 8");
}

TEST_F(GuiEditTest, aDragOnEmptySpaceSelectsOnlyTheChildrenWhollyInsideTheBand)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    editor->OnMouseDown(At(105, 105)); // Win itself, the add set
    EXPECT_EQ(editor->GetMouseMode(), GuiEditCtrl::ModeDragSelect);
    editor->OnMouseDragged(At(160, 170));
    editor->OnMouseUp(At(160, 170)); // A spans to 159 x 129, B to 139 x 159, Panel lies outside
    ASSERT_EQ(editor->SelectionCount(), 2u);
    EXPECT_EQ(editor->SelectionAt(0), Ctrl("A"));
    EXPECT_EQ(editor->SelectionAt(1), Ctrl("B"));

    editor->OnMouseDown(At(105, 105));
    editor->OnMouseUp(At(158, 170)); // one pixel short of A's right edge
    ASSERT_EQ(editor->SelectionCount(), 1u);
    EXPECT_EQ(editor->SelectionAt(0), Ctrl("B"));
}

TEST_F(GuiEditTest, justifyAlignsAndSpacesTheSelection)
{
    struct Case
    {
        RHXi32 mode;
        const char* expectA;
        const char* expectB;
    };
    // A at (10, 10) 50 x 20 and B at (20, 40) 20 x 20: left 10, right 60, top 10, bottom 60.
    const Case cases[] = {
        {0, "10 10 50 20", "10 40 20 20"}, {1, "10 10 50 20", "25 40 20 20"}, {2, "10 10 50 20", "40 40 20 20"},
        {3, "10 10 50 20", "20 10 20 20"}, {4, "10 40 50 20", "20 40 20 20"}, {5, "10 10 50 20", "20 40 20 20"},
        {6, "10 10 50 20", "40 40 20 20"}, {7, "10 10 50 20", "20 40 20 20"},
    };
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    for (const Case& c : cases)
    {
        Eval("A.position = \"10 10\"; A.extent = \"50 20\"; B.position = \"20 40\"; B.extent = \"20 20\";"
             "Editor.select(A);");
        Click(editor, 125, 145, kShift);
        Eval("Editor.justify(" + std::to_string(c.mode) + ");");
        EXPECT_EQ(Bounds("A"), c.expectA) << "mode " << c.mode;
        EXPECT_EQ(Bounds("B"), c.expectB) << "mode " << c.mode;
    }
    // Three controls of height 10 spanning 0 to 100 are spaced at 0, 45 and 90.
    Eval("A.position = \"0 0\"; A.extent = \"10 10\"; B.position = \"0 90\"; B.extent = \"10 10\";"
         "Panel.position = \"0 20\"; Panel.extent = \"10 10\"; Editor.select(A);");
    editor->OnKeyDown(Key(33, kCtrl)); // select all
    EXPECT_EQ(editor->SelectionCount(), 3u);
    Eval("Editor.justify(5);");
    EXPECT_EQ(Eval("return A.position SPC Panel.position SPC B.position;"), "0 0 0 45 0 90");
    // One control alone is never justified.
    Eval("Editor.select(B); Editor.justify(3);");
    EXPECT_EQ(Eval("return B.position;"), "0 90");
}

TEST_F(GuiEditTest, drawingOrderArrowKeysAndDelete)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    CUIControlBase* win = Ctrl("Win");
    Eval("Editor.select(A); Editor.pushToBack();");
    EXPECT_EQ(win->Last(), Ctrl("A")); // drawn last, on top
    Eval("Editor.bringToFront();");
    EXPECT_EQ(win->First(), Ctrl("A"));

    EXPECT_FALSE(editor->OnKeyDown(Key(17)));         // right
    EXPECT_FALSE(editor->OnKeyDown(Key(18, kShift))); // down by 10
    EXPECT_EQ(Bounds("A"), "11 20 50 20");

    Click(editor, 125, 145, kShift);
    EXPECT_FALSE(editor->OnKeyDown(Key(21))); // Delete
    EXPECT_EQ(LookupObject("A"), nullptr);
    EXPECT_EQ(LookupObject("B"), nullptr);
    EXPECT_EQ(editor->SelectionCount(), 0u);
    EXPECT_NE(LookupObject("Panel"), nullptr);
}

TEST_F(GuiEditTest, copyThenPasteIntoAnotherContainerAddsSelectedCopiesAndKeepsTheOriginals)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    UseClipboard();
    Eval("A.text = \"first\";");
    Eval("Editor.select(A);");
    Click(editor, 125, 145, kShift);
    editor->OnKeyDown(Key(35, kCtrl)); // copy
    ASSERT_TRUE(std::filesystem::exists(m_dir.Path("Client/clipboard.gui")));
    EXPECT_EQ(LookupObject("guiClipboard"), nullptr);

    Eval("Editor.setCurrentAddSet(Panel);");
    CUIControlBase* panel = Ctrl("Panel");
    editor->OnKeyDown(Key(54, kCtrl)); // paste
    ASSERT_EQ(panel->Count(), 2u);
    ASSERT_EQ(editor->SelectionCount(), 2u);
    EXPECT_EQ(editor->SelectionAt(0), panel->ChildAt(0));
    EXPECT_EQ(editor->SelectionAt(1), panel->ChildAt(1));
    EXPECT_EQ(Eval(std::string("return ") + panel->ChildAt(0)->GetIdString() + ".text;"), "first");
    EXPECT_EQ(panel->ChildAt(1)->GetExtent().x, 20);
    EXPECT_EQ(Ctrl("Win")->Count(), 3u); // A, B and Panel stay
    EXPECT_EQ(LookupObject("guiClipboard"), nullptr);
}

TEST_F(GuiEditTest, aClipboardThatIsMoreThanDeclarationsOfControlsIsRefused)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    Eval("$ran = 0; function Mark() { $ran = 1; return 1; }");
    const char* files[] = {
        "new CSetBase(guiClipboard) { new CUIControlBase() { text = Mark(); }; };",
        "Mark(); new CSetBase(guiClipboard);",
        "new CSetBase(guiClipboard) { new ScriptObject(Other) { x = 1; }; };",
    };
    for (const char* file : files)
    {
        InstallClipboard(file);
        ConsoleCapture console;
        Eval("Editor.setCurrentAddSet(Panel);");
        editor->OnKeyDown(Key(54, kCtrl));
        EXPECT_TRUE(console.Contains("is not a clipboard of controls")) << file;
        EXPECT_EQ(Eval("return $ran;"), "0") << file;
        EXPECT_EQ(Ctrl("Panel")->Count(), 0u) << file;
        EXPECT_EQ(LookupObject("guiClipboard"), nullptr) << file;
    }
    // Declarations that make no "guiClipboard" are run and paste nothing.
    InstallClipboard("new CSetBase(SomethingElse);");
    editor->OnKeyDown(Key(54, kCtrl));
    EXPECT_EQ(Ctrl("Panel")->Count(), 0u);
    EXPECT_NE(LookupObject("SomethingElse"), nullptr);
}

TEST_F(GuiEditTest, theEditedWindowDeletedUnderTheEditorLeavesItHarmless)
{
    GuiEditCtrl* editor = Build();
    ASSERT_NE(editor, nullptr);
    Eval("Editor.select(A);");
    Eval("Win.delete();");
    EXPECT_EQ(LookupObject("Win"), nullptr);
    EXPECT_EQ(editor->SelectionCount(), 0u);
    EXPECT_EQ(editor->GetContentRoot(), nullptr);
    EXPECT_EQ(editor->GetCurrentAddSet(), nullptr);
    Click(editor, 115, 115);
    editor->OnKeyDown(Key(17));
    Eval("Editor.justify(0); Editor.deleteSelection(); Editor.select(NoSuchControl);");
    EXPECT_EQ(editor->SelectionCount(), 0u);

    // With editing off the editor is a plain control.
    Eval("Editor.setRoot(Panel); Editor.toggle();");
    EXPECT_FALSE(editor->IsActive());
    Click(editor, 305, 205);
    EXPECT_EQ(editor->SelectionCount(), 0u);
}
} // namespace
