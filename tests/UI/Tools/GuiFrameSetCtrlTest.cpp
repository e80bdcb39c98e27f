// The frame set on script-built screens: balanced and unbalanced layout, parked children, the
// border hit test, drags through the canvas's input events with their limits and refusals, the
// cursors, the offsets' script methods and their errors, and the grid emptied of columns.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleCapture.h"
#include "Input/InputState.h"
#include "InputEvents.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Tools/GuiFrameSetCtrl.h"
#include "UI/Core/UICursor.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"
#include "TextListTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;

namespace
{
using namespace TestInput;

constexpr RHXu16 kMouseX = 523, kMouseY = 524;

std::string Rect(const char* name)
{
    auto* c = dynamic_cast<CUIControlBase*>(LookupObject(name));
    if (!c)
        return "none";
    return std::to_string(c->GetPosition().x) + " " + std::to_string(c->GetPosition().y) + " " +
           std::to_string(c->GetExtent().x) + " " + std::to_string(c->GetExtent().y);
}

class FrameSetTest : public CanvasTest
{
  protected:
    // "FS" at (0, 0), 300 x 200 on the content, with the children C0..C(n-1) (minimum extent
    // 8 2) and extra fields.
    GuiFrameSetCtrl* Build(int children, const std::string& fields = "")
    {
        std::string script = "new CUIStyle(FrameProfile) { modal = true; };"
                             "new CUIControlBase(Screen) { extent = \"800 600\";"
                             " new GuiFrameSetCtrl(FS) { profile = FrameProfile; extent = \"300 200\"; " +
                             fields;
        for (int i = 0; i < children; ++i)
            script += " new CUIControlBase(C" + std::to_string(i) + ") { profile = FrameProfile; };";
        script += " }; };";
        Eval(script);
        m_canvas->SetContentControl(Ctrl("Screen"));
        return dynamic_cast<GuiFrameSetCtrl*>(LookupObject("FS"));
    }
    // Presses at (x, y), moves by the steps and releases.
    void Drag(float x, float y, float dx, float dy)
    {
        m_canvas->SetCursorPosition({x, y});
        m_canvas->ProcessInputEvent(Axis(kMouseX, 0.5f)); // the control under the cursor
        m_canvas->ProcessInputEvent(Button(true));
        if (dx != 0)
            m_canvas->ProcessInputEvent(Axis(kMouseX, dx));
        if (dy != 0)
            m_canvas->ProcessInputEvent(Axis(kMouseY, dy));
    }
    void Release() { m_canvas->ProcessInputEvent(Button(false)); }
};

TEST_F(FrameSetTest, aNewFrameSetFillsOneCellAndParksTheRest)
{
    GuiFrameSetCtrl* fs = Build(2);
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(Eval("return FS.getColumnCount() @ \" \" @ FS.getRowCount();"), "1 1");
    EXPECT_EQ(Rect("C0"), "0 0 300 200");
    EXPECT_EQ(Rect("C1"), "300 200 20 20");
}

TEST_F(FrameSetTest, addColumnBalancesAndTheLastCellTakesTheRest)
{
    Build(3);
    Eval("FS.addColumn();");
    EXPECT_EQ(Eval("return FS.getColumnOffset(0) @ \" \" @ FS.getColumnOffset(1);"), "0 152");
    EXPECT_EQ(Rect("C0"), "0 0 148 200");
    EXPECT_EQ(Rect("C1"), "152 0 148 200");
    EXPECT_EQ(Rect("C2"), "300 200 20 20");
    Eval("FS.addRow();"); // rows 0 and (200 - 4) / 2 + 4 = 102
    EXPECT_EQ(Eval("return FS.getRowOffset(1);"), "102");
    EXPECT_EQ(Rect("C2"), "0 102 148 98");
}

TEST_F(FrameSetTest, theBorderEndsOnePixelBeforeTheOffset)
{
    GuiFrameSetCtrl* fs = Build(2);
    Eval("FS.addColumn(); FS.addRow();");
    struct Case
    {
        CPoint2I point;
        GuiFrameSetCtrl::Region region;
    } cases[] = {
        {{148, 10}, GuiFrameSetCtrl::ColumnBorder}, // columns[1] - 4
        {{151, 10}, GuiFrameSetCtrl::ColumnBorder},
        {{152, 10}, GuiFrameSetCtrl::NoBorder},
        {{147, 10}, GuiFrameSetCtrl::NoBorder},
        {{10, 99}, GuiFrameSetCtrl::RowBorder},
        {{150, 100}, GuiFrameSetCtrl::Crossing},
        {{150, 200}, GuiFrameSetCtrl::NoBorder}, // below the control
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs->HitTest(c.point, false), c.region) << c.point.x << " " << c.point.y;
}

TEST_F(FrameSetTest, aDragMovesTheBorderWithinTheMinimumExtents)
{
    GuiFrameSetCtrl* fs = Build(2);
    Eval("FS.addColumn();");
    Drag(150, 10, 40, 0); // press 2 pixels before the offset: the border keeps that grip
    EXPECT_EQ(m_canvas->GetMouseLockControl(), fs);
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "192");
    EXPECT_EQ(Rect("C0"), "0 0 188 200");
    EXPECT_EQ(Rect("C1"), "192 0 108 200");
    Eval("FS.frameMinExtent(1, 120, 0);");
    m_canvas->ProcessInputEvent(Axis(kMouseX, 50.0f));
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "180") << "300 - 120";
    m_canvas->ProcessInputEvent(Axis(kMouseX, -300.0f));
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "12") << "border width plus C0's minimum 8";
    Release();
    EXPECT_EQ(fs->m_hitRegion, GuiFrameSetCtrl::NoBorder);
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
}

TEST_F(FrameSetTest, aPinnedNeighbourRefusesTheDragAndACrossingNarrows)
{
    GuiFrameSetCtrl* fs = Build(2);
    Eval("FS.addColumn(); FS.frameMovable(0, \"alwaysOff\");");
    Drag(150, 10, 40, 0);
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "152");
    EXPECT_EQ(fs->m_hitRegion, GuiFrameSetCtrl::NoBorder);
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
    Release();

    // Three columns, two rows: C0 (column 0, row 0) is pinned; the crossing of column border 2
    // and row border 1 has C0 in its row pair only, so it goes on as a column drag.
    Eval("Screen.delete();");
    Build(6, "columns = \"0 100 200\"; rows = \"0 100\";");
    Eval("FS.frameMovable(0, \"alwaysOff\");");
    fs = dynamic_cast<GuiFrameSetCtrl*>(LookupObject("FS"));
    Drag(198, 98, 20, 20);
    EXPECT_EQ(Eval("return FS.getColumnOffset(2) @ \" \" @ FS.getRowOffset(1);"), "220 100");
    EXPECT_EQ(fs->m_hitRow, -1);
    Release();
}

TEST_F(FrameSetTest, bordersSwitchedOffStartNoDragAndGiveNoCursor)
{
    GuiFrameSetCtrl* fs = Build(2, "borderEnable = \"alwaysOff\";");
    Eval("FS.addColumn();");
    Drag(150, 10, 40, 0);
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "152");
    EXPECT_EQ(Rect("C1"), "152 0 148 200") << "the cells keep their border gaps";
    Release();
    void* cursor = this;
    bool show = false;
    UIEvent e;
    e.point = {150, 10};
    fs->GetCursorState(cursor, show, e);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_TRUE(show);
}

TEST_F(FrameSetTest, theCursorFollowsTheBorderOnceAllFourCursorsExist)
{
    GuiFrameSetCtrl* fs = Build(4);
    Eval("FS.addColumn(); FS.addRow();");
    void* cursor = nullptr;
    bool show = false;
    UIEvent e;
    e.point = {150, 10};
    fs->GetCursorState(cursor, show, e);
    EXPECT_EQ(cursor, nullptr) << "no cursor objects yet";
    Eval("new CUICursor(MoveCursor); new CUICursor(UpDownCursor); new CUICursor(LeftRightCursor);"
         " new CUICursor(cursor_01);");
    const struct
    {
        CPoint2I point;
        const char* name;
    } cases[] = {{{150, 10}, "LeftRightCursor"}, {{10, 100}, "UpDownCursor"}, {{150, 100}, "MoveCursor"},
                 {{10, 10}, nullptr}};
    for (const auto& c : cases)
    {
        e.point = c.point;
        fs->GetCursorState(cursor, show, e);
        EXPECT_EQ(cursor, c.name ? static_cast<void*>(LookupObject(c.name)) : nullptr) << (c.name ? c.name : "none");
    }
}

TEST_F(FrameSetTest, offsetMethodsCheckTheirIndexAndNeighbours)
{
    Build(2);
    Eval("FS.addColumn(); FS.addColumn();"); // 0 101 202
    ConsoleCapture capture;
    EXPECT_EQ(Eval("return FS.getColumnOffset(3);"), "0");
    EXPECT_TRUE(capture.Contains("Column index out of range"));
    EXPECT_EQ(Eval("return FS.getRowOffset(-1);"), "0");
    EXPECT_TRUE(capture.Contains("Row index out of range"));
    Eval("FS.setColumnOffset(1, 202);"); // onto its neighbour: allowed
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "202");
    Eval("FS.setColumnOffset(1, 203);");
    EXPECT_TRUE(capture.Contains("Invalid column offset"));
    EXPECT_EQ(Eval("return FS.getColumnOffset(1);"), "202");
    Eval("FS.setRowOffset(0, 5);");
    EXPECT_EQ(Eval("return FS.getRowOffset(0);"), "5") << "a single row has no neighbour";
}

TEST_F(FrameSetTest, removingEveryColumnParksEveryChildAndTheGridComesBack)
{
    Build(2);
    ConsoleCapture capture;
    Eval("FS.removeColumn();");
    EXPECT_EQ(Eval("return FS.getColumnCount();"), "0");
    EXPECT_EQ(Rect("C0"), "300 200 20 20");
    EXPECT_EQ(Rect("C1"), "300 200 20 20");
    Eval("FS.removeColumn(); FS.removeRow(); FS.removeRow();");
    EXPECT_TRUE(capture.Contains("No columns exist to remove"));
    EXPECT_TRUE(capture.Contains("No rows exist to remove"));
    Eval("FS.addColumn(); FS.addRow(); FS.addColumn();");
    EXPECT_EQ(Rect("C0"), "0 0 148 200");
    EXPECT_EQ(Rect("C1"), "152 0 148 200");
}

TEST_F(FrameSetTest, removingAChildDropsItsSettings)
{
    GuiFrameSetCtrl* fs = Build(3);
    Eval("FS.addColumn(); FS.frameMovable(2, \"alwaysOff\"); C0.delete();");
    ASSERT_EQ(fs->Count(), 2u);
    // The pinned child is still pinned wherever the group moved it.
    bool pinned = false;
    for (RHXu32 i = 0; i < fs->Count(); ++i)
        if (fs->ChildAt(i) == Ctrl("C2"))
            pinned = fs->SettingsAt(static_cast<RHXi32>(i))->borderMovable == GuiFrameSetCtrl::AlwaysOff;
    EXPECT_TRUE(pinned);
    Eval("FS.frameMovable(5, \"alwaysOff\"); FS.frameBorder(0, \"nonsense\");"); // nothing happens
}

// Drawn on the shared GL canvas of 160 x 120: one column border of 4 pixels at 78..81 in the
// border colour, leaving the cells alone; none with the borders switched off.
class FrameSetRenderTest : public UITest::ListCanvasTest
{
};

TEST_F(FrameSetRenderTest, columnBordersAreFilledInTheBorderColour)
{
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        Screen(std::string("new CUIControlBase(Content) { extent = \"160 120\";"
                           " new GuiFrameSetCtrl(FS) { extent = \"160 120\"; borderColor = \"255 0 0 255\"; borderEnable = ") +
               (enabled ? "dynamic" : "alwaysOff") + "; new CUIControlBase(L); new CUIControlBase(R); }; };");
        Eval("FS.addColumn();");
        Frame();
        const CColorI border = enabled ? CColorI{255, 0, 0, 255} : CColorI{0, 0, 0, 255};
        Expect({{77, 60, {0, 0, 0, 255}}, {78, 60, border}, {81, 60, border}, {82, 60, {0, 0, 0, 255}}});
        Eval("Content.delete();");
    }
}
} // namespace
