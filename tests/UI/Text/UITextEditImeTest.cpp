// The input method in the text edit: the composition drawn in place over the highlight, and the
// candidate window "GUIWindow31" with its list "GUIWindow31_ImeCandidate" filled with numbered
// rows from the selected candidate, placed by the caret, brought to the front and hidden again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Input/ImeManager.h"
#include "Input/WindowMessage.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Lists/UITextList.h"
#include "UITextEditTestSupport.h"

namespace
{
using namespace UITest;

class TextEditImeTest : public TextEditTest
{
  protected:
    void TearDown() override
    {
        SetImeContextCandidates(nullptr, 0, 0, 0);
        CImeManager::Get()->OnNotify(kNotifyCloseCandidate);
        ClearImeContext();
        TextEditTest::TearDown();
    }
    void Compose(const char* text, RHXu32 cursor)
    {
        SetImeContextComposition(text, cursor);
        CImeManager::Get()->OnComposition(kCompString | kCompCursorPos);
    }
};

TEST_F(TextEditImeTest, theCompositionIsDrawnAtTheCaretOverTheHighlight)
{
    EditScreen("text = \"ab\";");
    Eval("Edit.EditAgain();");
    Compose("ni", 2);
    ASSERT_STREQ(CImeManager::Get()->GetCompositionText(), "ni");
    Render();
    // The text starts at x 7; "ab" is 16 wide, so the composition starts at 23 and the caret
    // follows it at 39. Glyph boxes: x 24..29 and 32..37, rows 2..11.
    m_gl.ExpectPixels({{25, 5, {250, 250, 250, 255}},
                       {30, 5, {0, 200, 0, 255}},
                       {31, 14, {0, 200, 0, 255}},
                       {39, 6, {250, 250, 250, 255}},
                       {21, 14, {0, 0, 200, 255}}},
                      3);
}

TEST_F(TextEditImeTest, theCandidateWindowListsTheCurrentPageFromTheSelectedCandidate)
{
    Screen("new CUIControlBase(GUIWindow01_Main) { extent = \"800 600\";"
           " new CUIControlBase(GUIWindow31) { position = \"0 0\"; extent = \"10 10\"; visible = false;"
           "  new CUITextList(GUIWindow31_ImeCandidate) { extent = \"120 20\"; }; };"
           " new CUITextEdit(Edit) { profile = EditProfile; position = \"2 2\"; extent = \"60 20\";"
           "  text = \"ab\"; candidatePos = true; };"
           " new CUIControlBase(Other); };");
    const std::string longCandidate(80, 'x');
    std::vector<std::string> texts = {"zero"};
    for (int i = 1; i <= 11; ++i)
    {
        std::string text = "c";
        text += std::to_string(i);
        texts.push_back(text);
    }
    texts[3] = longCandidate;
    std::vector<const char*> pointers;
    for (const std::string& t : texts)
        pointers.push_back(t.c_str());
    SetImeContextCandidates(pointers.data(), static_cast<RHXu32>(pointers.size()), 1, 10);
    CImeManager::Get()->OnNotify(kNotifyOpenCandidate);
    Eval("Edit.EditAgain();");
    Compose("ni", 2);
    Render();

    auto* list = dynamic_cast<CUITextList*>(LookupObject("GUIWindow31_ImeCandidate"));
    auto* window = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow31"));
    auto* main = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow01_Main"));
    ASSERT_TRUE(list && window && main);
    ASSERT_EQ(list->RowCount(), 10u);
    EXPECT_STREQ(list->RowText(0), "1.c1");
    EXPECT_EQ(list->RowId(0), 0);
    EXPECT_EQ(std::string(list->RowText(2)), "3." + longCandidate.substr(0, 61)) << "a row holds 63 bytes";
    EXPECT_STREQ(list->RowText(8), "9.c9");
    EXPECT_STREQ(list->RowText(9), "0.c10");
    // Below the edit (candidatePos): text rectangle y 0, height 20, + 8, less the 5 of the frame;
    // x at the caret (origin 7 + "ab" 16 + the composition 16) + the cursor 2, less 5.
    EXPECT_EQ(window->GetPosition().y, 0 + 20 + 8 - 5);
    EXPECT_EQ(window->GetPosition().x, 7 + 16 + 16 + 2 - 5);
    EXPECT_EQ(list->GetPosition().x, 5);
    EXPECT_EQ(list->GetExtent().y, (16 + 3) * 10 + 10);
    EXPECT_EQ(window->GetExtent().y, list->GetExtent().y + 5);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(main->ChildAt(main->Count() - 1), window) << "brought in front of the main window's children";

    CImeManager::Get()->OnNotify(kNotifyCloseCandidate);
    Render();
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(TextEditImeTest, theWindowFieldsForgetObjectsThatAreDeleted)
{
    Screen("new CUIControlBase(GUIWindow31); new CUITextList(GUIWindow31_ImeCandidate);"
           "new CUITextEdit(Edit) { profile = EditProfile; extent = \"60 20\"; };");
    EXPECT_EQ(Eval("return Edit.WndCandidate;"), "GUIWindow31") << "found by name on wake-up";
    // A script assigns another window and deletes it: the field forgets it.
    Eval("new CUIControlBase(Spare); Edit.WndCandidate = Spare; Spare.delete();");
    EXPECT_EQ(Eval("return Edit.WndCandidate;"), "");
    Eval("GUIWindow31.delete(); GUIWindow31_ImeCandidate.delete();");
    EXPECT_EQ(Eval("return Edit.ImeCandidate;"), "");
    const char* one[] = {"c"};
    SetImeContextCandidates(one, 1, 0, 5);
    CImeManager::Get()->OnNotify(kNotifyOpenCandidate);
    Eval("Edit.EditAgain();");
    Render(); // nothing left to place
    Eval("ScreenRoot.delete();");
}

TEST_F(TextEditImeTest, withoutTheCandidateWindowNothingIsPlaced)
{
    EditScreen("text = \"ab\";");
    const char* one[] = {"c"};
    SetImeContextCandidates(one, 1, 0, 5);
    CImeManager::Get()->OnNotify(kNotifyOpenCandidate);
    Eval("Edit.EditAgain();");
    Render(); // no "GUIWindow31": nothing to place, nothing breaks
    EXPECT_EQ(LookupObject("GUIWindow31"), nullptr);
}
} // namespace
