// The object tree view over a script-built set tree: rows built from expanded sets, expand and
// collapse by clicks through the canvas, the selection bits and their callbacks with and without
// multiple selections and recursion, the instant group, the context-menu callback, labels, objects
// deleted while shown, a set inside itself, and the drawn expander pieces and highlights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Input/InputState.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "TextListTestSupport.h"
#include "UI/Lists/UITreeView.h"

namespace
{
constexpr int kRow = CUITreeView::kCellHeight;

CUITreeView* Tree()
{
    return dynamic_cast<CUITreeView*>(LookupObject("Tree"));
}

CObjectBase* Obj(const char* name)
{
    return LookupObject(name);
}

std::string Id(const char* name)
{
    return std::to_string(Obj(name)->GetId());
}

bool Selected(const char* name)
{
    return Obj(name)->IsFlagSet(ObjectFlags::Selected);
}

// "Tree" fills the screen; "Things" holds Apple, the group Box (with Inner and Core) and an
// unnamed object. The callbacks log "select id flag", "unselect id", "inspect id", "menu x y id".
class TreeViewTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/tree.png"), ProfileBitmapLayout::Uniform(6, 6, 8, 8)));
        Rescan();
        Eval("$log = \"\";"
             "function Tree::onSelect(%this, %id, %flag) { $log = $log @ \"select \" @ %id @ \" \" @ %flag @ \";\"; }"
             "function Tree::onUnselect(%this, %id) { $log = $log @ \"unselect \" @ %id @ \";\"; }"
             "function Tree::onInspect(%this, %id) { $log = $log @ \"inspect \" @ %id @ \";\"; }"
             "function Tree::onContextMenu(%this, %at, %id) { $log = $log @ \"menu \" @ %at @ \" \" @ %id @ \";\"; }"
             "new CGroupBase(Things) { new CObjectBase(Apple); new CGroupBase(Box) { new CObjectBase(Inner);"
             " new CObjectBase(Core); }; new CObjectBase(); };");
        Screen("new CUIStyle(TreeProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
               " fontColorHL = \"255 255 0 255\"; fillColorHL = \"0 0 160 255\"; bitmap = \"ui/gui/tree\";"
               " justify = \"left\"; modal = true; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUITreeView(Tree) { profile = TreeProfile; }; };"
               "Tree.SetActive(true); Tree.Open(Things);");
        ASSERT_NE(Tree(), nullptr);
        EXPECT_EQ(Tree()->m_cellSize.x, CUITreeView::kCellWidth);
        Frame();
    }
    void TearDown() override
    {
        SetModifierBits(0);
        UITest::ListCanvasTest::TearDown();
    }
    static std::string Rows()
    {
        std::string out;
        for (RHXu32 i = 0; i < Tree()->RowCount(); ++i)
            out += std::string(i ? "," : "") + std::to_string(Tree()->Node(i).depth) + ":" +
                   Tree()->RowLabel(RHXi32(i)) + (Tree()->Node(i).last ? "!" : "");
        return out;
    }
    static std::string Log()
    {
        const std::string log = Con::getVariable("$log");
        Con::setVariable("$log", "");
        return log;
    }
    // A click on a row's label (depth d: the label region starts at 11 d + 13).
    void ClickLabel(int row, int depth, RHXu8 modifiers = 0)
    {
        SetModifierBits(modifiers);
        Click(11 * depth + 13 + 20, row * kRow + 5);
        SetModifierBits(0);
    }
};

TEST_F(TreeViewTest, expandAndCollapseByTheBoxesRebuildTheRows)
{
    EXPECT_EQ(Rows(), "0:Things!") << "a collapsed root is one row";
    Click(5, 5); // the root's box: x 0..11
    EXPECT_EQ(Rows(), "0:Things!,1:Apple,1:Box,1:~Anonymous~!");
    EXPECT_TRUE(Obj("Things")->IsFlagSet(kTreeExpandedFlag));
    EXPECT_EQ(Tree()->Node(2).parent, 0);
    Click(11 + 5, 2 * kRow + 5); // Box's box at depth 1: x 11..22
    EXPECT_EQ(Rows(), "0:Things!,1:Apple,1:Box,2:Inner,2:Core!,1:~Anonymous~!");
    EXPECT_EQ(Tree()->Node(4).parent, 2);
    EXPECT_EQ(Tree()->GetExtent().y, 6 * kRow);
    // The box of a set without members and of a plain object does nothing.
    Click(11 + 5, 1 * kRow + 5);
    EXPECT_EQ(Tree()->RowCount(), 6u);
    Click(5, 5);
    EXPECT_EQ(Rows(), "0:Things!");
    EXPECT_TRUE(Obj("Box")->IsFlagSet(kTreeExpandedFlag)) << "the expanded bit stays in the object";
    EXPECT_EQ(Log(), "") << "boxes select nothing";
}

TEST_F(TreeViewTest, aLeftClickSelectsOnlyTheClickedObject)
{
    Click(5, 5);
    // x = 11 d + 12 hits neither the box nor the label.
    Click(11 + 12, 1 * kRow + 5);
    EXPECT_EQ(Log(), "");
    ClickLabel(1, 1);
    EXPECT_TRUE(Selected("Apple"));
    EXPECT_EQ(Log(), "select " + Id("Apple") + " 0;");
    ClickLabel(2, 1);
    EXPECT_FALSE(Selected("Apple"));
    EXPECT_TRUE(Selected("Box"));
    EXPECT_FALSE(Selected("Inner")) << "no recursion without recurseSets";
    EXPECT_EQ(Log(), "unselect " + Id("Apple") + ";select " + Id("Box") + " 0;");
    // Modifiers do nothing without allowMultipleSelections.
    ClickLabel(1, 1, 0x04);
    EXPECT_EQ(Log(), "unselect " + Id("Box") + ";select " + Id("Apple") + " 0;");
    Eval("Tree.ClearSelection();");
    EXPECT_FALSE(Selected("Apple"));
    EXPECT_EQ(Log(), "unselect " + Id("Apple") + ";");
}

TEST_F(TreeViewTest, modifiersToggleAddAndPickTheInstantGroupWithMultipleSelections)
{
    Eval("Tree.allowMultipleSelections = true;");
    Click(5, 5);
    ClickLabel(1, 1);
    EXPECT_EQ(Log(), "select " + Id("Apple") + " 0;inspect " + Id("Apple") + ";");
    ClickLabel(3, 1, 0x01); // shift adds
    EXPECT_TRUE(Selected("Apple"));
    EXPECT_EQ(Log(), "select " + std::to_string(Tree()->Node(3).objectId) + " 0;inspect " +
                         std::to_string(Tree()->Node(3).objectId) + ";");
    ClickLabel(1, 1, 0x08); // ctrl toggles a selected object off
    EXPECT_FALSE(Selected("Apple"));
    EXPECT_EQ(Log(), "unselect " + Id("Apple") + ";inspect " + Id("Apple") + ";");
    ClickLabel(1, 1, 0x0C | 0x01); // ctrl wins over shift
    EXPECT_TRUE(Selected("Apple"));
    Log();
    ClickLabel(2, 1, 0x20); // alt: the group becomes the instant group
    EXPECT_EQ(Eval("return $instantGroup;"), Id("Box"));
    EXPECT_EQ(Log(), "inspect " + Id("Box") + ";");
    ClickLabel(1, 1, 0x10); // alt on an object that is no group
    EXPECT_EQ(Eval("return $instantGroup;"), Id("Box"));
}

TEST_F(TreeViewTest, recurseSetsSelectsAndUnselectsTheMembersFirst)
{
    Eval("Tree.recurseSets = true;");
    Click(5, 5);
    ClickLabel(2, 1);
    EXPECT_EQ(Log(), "select " + Id("Inner") + " 0;select " + Id("Core") + " 0;select " + Id("Box") + " 0;");
    EXPECT_TRUE(Selected("Inner") && Selected("Core") && Selected("Box"));
    Tree()->Unselect(Obj("Box"));
    EXPECT_EQ(Log(), "unselect " + Id("Inner") + ";unselect " + Id("Core") + ";unselect " + Id("Box") + ";");
    // A callback that deletes a member while its set is selected: the rest goes on.
    Eval("function Tree::onSelect(%this, %id, %flag) { $log = $log @ %id @ \";\"; if (%id == Inner.getId()) "
         "Core.delete(); }");
    const std::string inner = Id("Inner"), box = Id("Box");
    Tree()->Select(Obj("Box"), 0);
    EXPECT_EQ(Log(), inner + ";" + box + ";");
    EXPECT_EQ(Obj("Core"), nullptr);
}

TEST_F(TreeViewTest, theRightButtonSelectsWithFlagOneAndAsksForTheContextMenu)
{
    Click(5, 5);
    Click(11 + 13 + 4, 2 * kRow + 5, kRightButton);
    EXPECT_EQ(Log(), "select " + Id("Box") + " 1;menu 28 41 " + Id("Box") + ";");
    Click(11 + 5, 2 * kRow + 5, kRightButton); // over the box, not the label
    EXPECT_EQ(Log(), "");
    Click(40, 10 * kRow, kRightButton); // below the rows
    EXPECT_EQ(Log(), "");
}

TEST_F(TreeViewTest, labelsShowAFieldTheNameOrAPlaceholder)
{
    Eval("Apple.title = \"Red apple\"; Tree.ListFieldName = \"title\";");
    Click(5, 5);
    EXPECT_EQ(Rows(), "0:[Null]!,1:Red apple,1:[Null],1:[Null]!");
    Eval("Tree.ListFieldName = \"\";");
    EXPECT_EQ(Tree()->RowLabel(3), std::string("~Anonymous~"));
    EXPECT_EQ(Tree()->RowLabel(9), std::string(""));
}

TEST_F(TreeViewTest, deletedObjectsLeaveNoRowsAfterTheNextFrame)
{
    Click(5, 5);
    Click(11 + 5, 2 * kRow + 5);
    ASSERT_EQ(Tree()->RowCount(), 6u);
    Eval("Inner.delete(); Apple.delete();");
    EXPECT_EQ(Tree()->RowObject(3), nullptr) << "a deleted object no longer answers";
    Frame();
    // A member that leaves a set gives its place to the set's last member.
    EXPECT_EQ(Rows(), "0:Things!,1:~Anonymous~,1:Box!,2:Core!");
    ClickLabel(3, 2);
    EXPECT_EQ(Log(), "select " + Id("Core") + " 0;");
    // A deleted root leaves no rows.
    Eval("Things.delete();");
    Frame();
    EXPECT_EQ(Tree()->RowCount(), 0u);
    EXPECT_EQ(Tree()->Root(), nullptr);
    Click(5, 5);
    EXPECT_EQ(Log(), "");
}

TEST_F(TreeViewTest, aSetInsideItselfIsShownOnceAndOpenTakesOnlySets)
{
    Eval("new CSetBase(SelfSet); SelfSet.add(Apple); SelfSet.add(SelfSet); Tree.Open(SelfSet);");
    Obj("SelfSet")->SetFlags(kTreeExpandedFlag);
    Frame();
    EXPECT_EQ(Rows(), "0:SelfSet!,1:Apple,1:SelfSet!");
    Tree()->Select(Obj("SelfSet"), 0);
    Eval("Tree.recurseSets = true;");
    Tree()->Unselect(Obj("SelfSet"));
    Tree()->Select(Obj("SelfSet"), 0);
    EXPECT_TRUE(Selected("Apple"));
    Eval("Tree.Open(Apple); Tree.Open(NoSuchThing);");
    EXPECT_EQ(Tree()->Root(), Obj("SelfSet"));
}

TEST_F(TreeViewTest, rowsDrawTheirExpanderPiecesHighlightsAndTheInstantGroup)
{
    Click(5, 5);
    ClickLabel(1, 1);
    Eval("$instantGroup = \"Box\";");
    Frame();
    auto piece = [](int i) { return ProfilePieceColor(i); };
    const CColorI grey{200, 200, 200, 255};
    const CColorI selectedFill{0, 0, 160, 255};
    // Row 0, the expanded root: piece 5 at (2, 1), piece 1 after it at 10. Row 1, Apple selected
    // at depth 1: piece 3 at 13 + 8; the label from (1 + 1) x 11 + 8 + 8 = 38, its fill from 36.
    // Row 2, Box: the instant group, grey from 2; collapsed: piece 4 at 13, piece 0 at 21.
    Expect({{2 + 3, 1 + 3, piece(5)},
            {10 + 3, 1 + 3, piece(1)},
            {21 + 3, kRow + 1 + 3, piece(3)},
            {36, kRow + 2, selectedFill},
            {38 + 3, kRow + 6, CColorI{255, 255, 0, 255}},
            {3, 2 * kRow + 10, grey},
            {13 + 3, 2 * kRow + 1 + 3, piece(4)},
            {21 + 3, 2 * kRow + 1 + 3, piece(0)},
            {38 + 3, 2 * kRow + 6, CColorI{200, 200, 200, 255}}});
}
} // namespace
