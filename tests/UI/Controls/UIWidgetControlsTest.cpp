// Check boxes, skin buttons, images, the enumeration list, sliders and status bars on a canvas with
// a GL context (they load bitmaps): piece tables, rescaling without drift, the alpha pass-through,
// fades, dragging, stepping ranges, slider values and the scrolling image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "ConsoleCapture.h"
#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/Clock.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Controls/UIButton.h"
#include "UI/Controls/UICheckBox.h"
#include "UI/Lists/UIEnumList.h"
#include "UI/Controls/UIImage.h"
#include "UI/Controls/UIImage2.h"
#include "UI/Controls/UIImageButton.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Controls/UISlider.h"
#include "UI/Bars/UISoldierStatus.h"
#include "UITestSupport.h"

namespace
{
using namespace TestInput;

template <class T> T* Get(const char* name)
{
    return dynamic_cast<T*>(CUIControlBase::AsControl(LookupObject(name)));
}

std::string Rect(const CRectI& r)
{
    return std::to_string(r.point.x) + " " + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + " " +
           std::to_string(r.extent.y);
}

class WidgetTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        InstallFont(10);
        DeclareDefaultProfile();
        CanvasHooks = UICanvasHooks{};
        Eval("function PushHotKeyMap() {} function AddOpenWndNum() {}");
        m_canvas = new CUIMainWnd;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/four.png"), ProfileBitmapLayout::Uniform(4, 4, 8, 8)));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/three.png"), ProfileBitmapLayout::Uniform(3, 3, 8, 8)));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/strip.png"), ProfileBitmapLayout::Uniform(5, 5, 8, 8)));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/clear.png"), 16, 16, {0, 0, 0, 0}));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/solid.png"), 16, 16, {0, 200, 0, 255}));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/wide.png"), 100, 4, {0, 200, 0, 255}));
        Rescan();
        Eval("new CUIStyle(Modal) { modal = true; };"
             "new CUIStyle(Four) { modal = true; bitmap = \"ui/gui/four\"; };"
             "new CUIStyle(Three) { modal = true; bitmap = \"ui/gui/three\"; };"
             "new CUIStyle(CUIImageButtonProfile) { modal = true; };");
        UITest::SetGameTime(GetGameTimeMs() + 10000);
    }
    void TearDown() override
    {
        if (m_canvas)
            m_canvas->DeleteObject();
        CanvasHooks = UICanvasHooks{};
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    void Build(const std::string& controls)
    {
        Eval("new CUIControlBase(Content) { extent = \"800 600\"; " + controls + " };");
        Eval("g_pMainWnd.setContent(Content);");
        ASSERT_EQ(m_canvas->Content(), CUIControlBase::AsControl(LookupObject("Content")));
    }
    void MoveTo(int x, int y) { m_canvas->ProcessMousePosition(x, y, 0); }
    void Press() { m_canvas->ProcessInputEvent(Button(true)); }
    void Release() { m_canvas->ProcessInputEvent(Button(false)); }
    void Click(int x, int y)
    {
        MoveTo(x, y);
        Press();
        Release();
        UITest::SetGameTime(GetGameTimeMs() + 1000);
    }
    static void Draw(const char* name)
    {
        CUIControlBase* c = CUIControlBase::AsControl(LookupObject(name));
        ASSERT_NE(c, nullptr);
        CRectI all;
        all.Set(0, 0, 64, 64);
        c->OnRender({0, 0}, all);
    }
    static std::string Var(const char* name) { return Con::getVariable(name); }

    CUIMainWnd* m_canvas = nullptr;
};

// ---- Check box ----

TEST_F(WidgetTest, theCheckBoxPieceFollowsActiveCheckedAndPressed)
{
    Build("new CUICheckBox(Box) { profile = Four; position = \"10 10\"; extent = \"60 20\"; };");
    auto* box = Get<CUICheckBox>("Box");
    struct Case
    {
        bool active, checked, pressed;
        RHXu32 piece;
    };
    const Case cases[] = {{true, false, false, 0}, {true, true, false, 1},   {true, false, true, 2},
                          {true, true, true, 3},   {false, false, false, 2}, {false, true, true, 2}};
    for (const Case& c : cases)
    {
        box->m_active = c.active;
        box->m_isChecked = c.checked;
        box->m_pressed = c.pressed;
        EXPECT_EQ(box->BoxPiece(), c.piece) << c.active << c.checked << c.pressed;
    }
    box->m_active = true;
    box->m_isChecked = box->m_pressed = false;
    // Clicking flips between pieces 0 and 1, with 2 and 3 while the button is held.
    MoveTo(20, 20);
    Press();
    EXPECT_EQ(box->BoxPiece(), 2u);
    Release();
    EXPECT_EQ(box->BoxPiece(), 1u);
    UITest::SetGameTime(GetGameTimeMs() + 1000);
    Press();
    EXPECT_EQ(box->BoxPiece(), 3u);
    Release();
    EXPECT_EQ(box->BoxPiece(), 0u);
}

TEST_F(WidgetTest, repeatedResizesScaleFromTheScriptGivenRectanglesWithoutDrift)
{
    Build("new CUICheckBox(Box) { profile = Four; extent = \"60 20\"; boxOffset = \"3 2 13 9\";"
          " textOffset = \"20 1 37 17\"; };"
          "new UIButton(Skin) { profile = Modal; extent = \"60 20\"; ImageBroundary = \"3 2 13 9\"; };"
          "new UIButton3(Cols) { profile = Modal; extent = \"60 20\"; columns = \"5 -1 17\";"
          " ContentSize = \"13 9 7 5\"; };"
          "new UISoldierStatus(Soldier) { profile = Modal; extent = \"60 20\"; IconBoundary = \"3 2 13 9\";"
          " HpBarBoundary = \"1 1 7 3\"; MpBarBoundary = \"0 5 11 3\"; };");
    const std::vector<std::pair<int, int>> sizes = {{120, 20}, {77, 33}, {90, 31}, {120, 20}, {120, 20}};
    for (auto [w, h] : sizes)
    {
        for (const char* name : {"Box", "Skin", "Cols", "Soldier"})
            CUIControlBase::AsControl(LookupObject(name))->SetBounds({0, 0}, {w, h});
    }
    // Twice the initial width doubles x and width; the heights stay.
    EXPECT_EQ(Rect(Get<CUICheckBox>("Box")->m_boxOffset), "6 2 26 9");
    EXPECT_EQ(Rect(Get<CUICheckBox>("Box")->m_textOffset), "40 1 74 17");
    EXPECT_EQ(Rect(Get<UIButton>("Skin")->m_imageBoundary), "6 2 26 9");
    EXPECT_EQ(Rect(Get<UISoldierStatus>("Soldier")->m_iconBoundary), "6 2 26 9");
    EXPECT_EQ(Rect(Get<UISoldierStatus>("Soldier")->m_hpBarBoundary), "2 1 14 3");
    EXPECT_EQ(Rect(Get<UISoldierStatus>("Soldier")->m_mpBarBoundary), "0 5 22 3");
    auto* cols = Get<UIButton3>("Cols");
    ASSERT_EQ(cols->m_columns.Count(), 3u);
    EXPECT_EQ(cols->m_columns[0], 10);
    EXPECT_EQ(cols->m_columns[1], -1); // -1 x 2 + 0.55, truncated
    EXPECT_EQ(cols->m_columns[2], 34);
    ASSERT_EQ(cols->m_contentSize.Count(), 4u);
    EXPECT_EQ(cols->m_contentSize[0], 26);
    EXPECT_EQ(cols->m_contentSize[1], 9);
    EXPECT_EQ(cols->m_contentSize[2], 14);
    // A value the script sets later is the new reference.
    Eval("Box.boxOffset = \"1 1 5 5\";");
    Get<CUICheckBox>("Box")->SetBounds({0, 0}, {60, 20});
    EXPECT_EQ(Rect(Get<CUICheckBox>("Box")->m_boxOffset), "1 1 5 5");
}

TEST_F(WidgetTest, aCheckBoxWithTooFewPiecesRefusesResizesAndAUIButtonReportsItsStates)
{
    Build("new CUICheckBox(Box) { profile = Three; extent = \"60 20\"; boxOffset = \"3 2 13 9\"; };"
          "new UIButton(Skin) { profile = Three; extent = \"60 20\"; text = \"Go\"; };");
    Get<CUICheckBox>("Box")->SetBounds({5, 5}, {120, 40});
    EXPECT_EQ(Get<CUICheckBox>("Box")->GetExtent().x, 60);
    EXPECT_EQ(Rect(Get<CUICheckBox>("Box")->m_boxOffset), "3 2 13 9");
    ConsoleCapture console;
    Draw("Skin");
    Draw("Skin");
    EXPECT_TRUE(console.Contains("Error! Button's states is less than 4"));
    EXPECT_EQ(console.Lines().size(), 1u) << "reported once per wake";
}

// ---- Skin buttons ----

TEST_F(WidgetTest, theHeldButtonRepeatCallsItsFunctionEveryPeriodAndNeverWithoutAPeriod)
{
    Build("new UIButton(Repeat) { profile = Modal; position = \"0 0\"; extent = \"40 20\";"
          " LeftButtonDowncontinuum = \"OnRepeat\"; Interval2 = 100; };"
          "new UIButton(NoPeriod) { profile = Modal; position = \"0 30\"; extent = \"40 20\";"
          " LeftButtonDowncontinuum = \"OnRepeat\"; Interval2 = 0; };");
    Eval("$repeats = 0; function OnRepeat() { $repeats++; }");
    MoveTo(10, 10);
    Press();
    // The first frame of a press sees the whole pause before it.
    const RHXu32 steps[] = {0, 40, 40, 40, 130};
    for (RHXu32 step : steps)
    {
        UITest::SetGameTime(GetGameTimeMs() + step);
        Draw("Repeat");
    }
    EXPECT_EQ(Var("$repeats"), "3"); // at 0, at 120 (remainder 20), at 250
    Release();
    Draw("Repeat");
    EXPECT_EQ(Var("$repeats"), "3") << "no repeat once released";
    UITest::SetGameTime(GetGameTimeMs() + 1000);
    MoveTo(10, 40);
    Press();
    for (int i = 0; i < 3; ++i)
    {
        UITest::SetGameTime(GetGameTimeMs() + 500);
        Draw("NoPeriod");
    }
    Release();
    EXPECT_EQ(Var("$repeats"), "3");
    // A repeat function that deletes its button: the button goes when the draw ends.
    Eval("function OnRepeat() { Repeat.delete(); }");
    UITest::SetGameTime(GetGameTimeMs() + 1000);
    MoveTo(10, 10);
    Press();
    UITest::SetGameTime(GetGameTimeMs() + 500);
    Draw("Repeat");
    EXPECT_EQ(LookupObject("Repeat"), nullptr);
    Release();
}

TEST_F(WidgetTest, aReplaceImageShowsWhileHoveredOrPressedAndItsDeletionIsNoticed)
{
    Build("new CUIControlBase(Glow) { profile = Modal; position = \"200 200\"; extent = \"10 10\"; };"
          "new UIButton(Skin) { profile = Modal; position = \"0 0\"; extent = \"40 20\"; HasReplacePic = true;"
          " ReplaceImage = Glow; };");
    MoveTo(500, 500);
    Draw("Skin");
    EXPECT_FALSE(Get<CUIControlBase>("Glow")->IsVisible());
    MoveTo(10, 10);
    Draw("Skin");
    EXPECT_TRUE(Get<CUIControlBase>("Glow")->IsVisible());
    Eval("Glow.delete();");
    EXPECT_EQ(Get<UIButton>("Skin")->m_replaceImage, nullptr);
    Draw("Skin");
}

// ---- Images ----

TEST_F(WidgetTest, clicksOnTransparentPixelsOfAnImageReachTheControlBelow)
{
    Build("new CUIButtonBase(Below) { profile = Modal; position = \"0 0\"; extent = \"100 100\";"
          " command = \"$below++;\"; };"
          "new CUIImage(Clear) { profile = Modal; position = \"0 0\"; extent = \"40 40\"; CheckTransparent = true; };"
          "new CUIImage(Solid) { profile = Modal; position = \"50 0\"; extent = \"40 40\"; CheckTransparent = true; };"
          "new CUIImageButton(ImgBtn) { profile = Modal; position = \"0 50\"; extent = \"40 40\";"
          " CheckTransparent = true; bitmapnormal = \"ui/gui/clear\"; command = \"$imgbtn++;\"; };"
          "new CUINoMouseRegion(Region) { profile = Modal; position = \"50 50\"; extent = \"40 40\"; };");
    Eval("$below = 0; $imgbtn = 0; Clear.SetImage(\"ui/gui/clear\"); Solid.SetImage(\"ui/gui/solid\");");
    ASSERT_FALSE(Get<CUIImage>("Clear")->GetTexture().isNull());
    Click(10, 10);
    EXPECT_EQ(Var("$below"), "1") << "alpha 0 passes the click through";
    Click(60, 10);
    EXPECT_EQ(Var("$below"), "1") << "an opaque pixel keeps it";
    Click(10, 60);
    EXPECT_EQ(Var("$imgbtn"), "1") << "an image button has no pass-through";
    Click(60, 60);
    EXPECT_EQ(Var("$below"), "2") << "the no-mouse region is never hit";
}

TEST_F(WidgetTest, aFadingImageHidesAfterItsStepsAndShowsWholeAgain)
{
    Build("new CUIImage2(Fade) { profile = Modal; extent = \"20 20\"; bitmap = \"ui/gui/solid\";"
          " AttenuationNum = 51; AttenuationInterval = 100; alpha = 255; };");
    auto* fade = Get<CUIImage2>("Fade");
    EXPECT_EQ(Eval("return Fade.SetUserAttenuation(true);"), "1");
    std::vector<RHXi32> alphas;
    for (int frame = 0; frame < 10 && fade->IsVisible(); ++frame)
    {
        Draw("Fade");
        alphas.push_back(fade->m_currentAlpha);
        UITest::SetGameTime(GetGameTimeMs() + 50); // two frames per step
    }
    EXPECT_EQ(alphas, (std::vector<RHXi32>{204, 204, 153, 153, 102, 102, 51, 51, 255}));
    EXPECT_FALSE(fade->IsVisible());
    Eval("Fade.SetVisible(true);");
    EXPECT_EQ(fade->m_currentAlpha, 255);
    Eval("Fade.SetColor(300, 0, 0); Fade.SetAlpha(-7);");
    EXPECT_EQ(fade->m_color.r, 44);
    EXPECT_EQ(fade->m_color.a, 255);
    EXPECT_EQ(fade->m_currentAlpha, -7);
    EXPECT_EQ(Eval("return Fade.SetUserAttenuation(0);"), "0");
    // A fade whose end deletes the image from its "OnHide".
    Eval("function Fade::OnHide(%this) { %this.delete(); }"
         "Fade.SetAlpha(10); Fade.AttenuationNum = 20; Fade.usecolor = false; Fade.SetUserAttenuation(true);");
    UITest::SetGameTime(GetGameTimeMs() + 1000);
    Draw("Fade");
    EXPECT_EQ(LookupObject("Fade"), nullptr);
}

TEST_F(WidgetTest, aMovableImageDragsFromItsHotspotAndStopsAtTheParentsEdges)
{
    Build("new CUIControlBase(Room) { profile = Modal; position = \"100 100\"; extent = \"200 150\";"
          " new CUIMovableImage(Still) { profile = Modal; position = \"150 0\"; extent = \"40 40\";"
          "  MoveHotspot = \"0 0 0 0\"; };"
          " new CUIMovableImage(Mover) { profile = Modal; position = \"10 10\"; extent = \"40 40\";"
          "  MoveHotspot = \"0 0 20 20\"; leftClick = \"$picked = $ThisControl;\"; }; };");
    MoveTo(265, 115);
    Press();
    MoveTo(205, 215);
    Release();
    EXPECT_EQ(Get<CUIControlBase>("Still")->GetPosition().x, 150);
    MoveTo(115, 115);
    Press();
    EXPECT_EQ(Var("$picked"), std::to_string(Get<CUIControlBase>("Mover")->GetId()));
    MoveTo(175, 135);
    EXPECT_EQ(Get<CUIControlBase>("Mover")->GetPosition().x, 70);
    EXPECT_EQ(Get<CUIControlBase>("Mover")->GetPosition().y, 30);
    MoveTo(700, 500); // far past the bottom right
    EXPECT_EQ(Get<CUIControlBase>("Mover")->GetPosition().x, 160);
    EXPECT_EQ(Get<CUIControlBase>("Mover")->GetPosition().y, 110);
    MoveTo(0, 0);
    EXPECT_EQ(Get<CUIControlBase>("Mover")->GetPosition().x, 0);
    Release();
    EXPECT_FALSE(Get<CUIMovableImage>("Mover")->IsDragging());
    // Pressing outside the hotspot does not drag; the press moved it to the top of its parent.
    EXPECT_EQ(Get<CUIControlBase>("Room")->ChildAt(1), Get<CUIControlBase>("Mover"));
}

TEST_F(WidgetTest, aDisabledImageButtonShowsItsDisabledBitmapAndIgnoresClicks)
{
    Build("new CUIImageButton(ImgBtn) { profile = Modal; position = \"0 0\"; extent = \"40 40\";"
          " bitmapnormal = \"ui/gui/solid\"; bitmapdisable = \"ui/gui/clear\"; command = \"$clicks++;\"; };");
    Eval("$clicks = 0; ImgBtn.SetEnable(false);");
    auto* button = Get<CUIImageButton>("ImgBtn");
    Draw("ImgBtn");
    EXPECT_STREQ(button->StateBitmapName(), "ui/gui/clear");
    EXPECT_FALSE(button->StateTexture().isNull());
    Click(10, 10);
    EXPECT_EQ(Var("$clicks"), "0");
    Eval("ImgBtn.SetEnable(true);");
    Click(10, 10);
    EXPECT_EQ(Var("$clicks"), "1");
}

TEST_F(WidgetTest, aStatusBarWithAMissingImageWakesAndHoldsItsImageOnlyWhileAwake)
{
    Build("new CUIStaBar(Missing) { profile = Modal; Image = \"ui/gui/nothing\"; };"
          "new CUIStaBar(Held) { profile = Modal; Image = \"ui/gui/solid\"; };");
    ASSERT_NE(Get<CUIStaBar>("Missing"), nullptr);
    EXPECT_TRUE(Get<CUIStaBar>("Missing")->IsAwake());
    EXPECT_TRUE(Get<CUIStaBar>("Missing")->Image().isNull());
    EXPECT_FALSE(Get<CUIStaBar>("Held")->Image().isNull());
    Get<CUIControlBase>("Content")->SleepTree();
    EXPECT_TRUE(Get<CUIStaBar>("Held")->Image().isNull());
}

// ---- Enumeration list ----

TEST_F(WidgetTest, aPictureListRunsOverItsPiecesAndLoopsWhenAsked)
{
    Build("new CUIEnumList(Pics) { profile = Modal; extent = \"100 40\"; EnumImageFilename = \"ui/gui/strip\";"
          " EnumPrevButtonBoundary = \"0 0 20 20\"; EnumNextButtonBoundary = \"80 0 20 20\";"
          " variable = \"$pic\"; altCommand = \"$steps++;\"; };");
    auto* list = Get<CUIEnumList>("Pics");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Pieces().Count(), 5u);
    EXPECT_EQ(list->m_valueRange.x, 0);
    EXPECT_EQ(list->m_valueRange.y, 4);
    EXPECT_FALSE(list->PrevButton()->IsImageEnabled()) << "at the low end";
    Eval("$steps = 0;");
    for (int i = 0; i < 5; ++i)
        Click(90, 10); // the next button
    EXPECT_EQ(list->m_value, 4);
    EXPECT_EQ(Var("$pic"), "4");
    EXPECT_EQ(Var("$steps"), "4") << "the fifth click found the next button disabled";
    EXPECT_FALSE(list->NextButton()->IsImageEnabled());
    // At a closed end a step still writes the variable and runs the command.
    list->Increment();
    EXPECT_EQ(list->m_value, 4);
    EXPECT_EQ(Var("$steps"), "5");
    Click(10, 10);
    EXPECT_EQ(list->m_value, 3);
    EXPECT_TRUE(list->NextButton()->IsImageEnabled());

    list->m_loopEnumerate = true;
    list->m_value = 4;
    list->Increment();
    EXPECT_EQ(list->m_value, 0);
    list->Decrement();
    EXPECT_EQ(list->m_value, 4);
    // A value outside the pieces draws no picture.
    Eval("Pics.setValue(99);");
    EXPECT_EQ(list->m_value, 4) << "the range closes it";
    list->m_value = 17;
    Draw("Pics");
}

TEST_F(WidgetTest, numberListsFitScriptValuesToTheirRangeAndOpenRangesNeverStop)
{
    struct Case
    {
        const char* range;
        const char* set;
        RHXi32 expected;
    };
    const Case cases[] = {{"1 10", "25", 10},  {"1 10", "0", 1},  {"1 10", "7", 7}, {"1 10", "x", 1},
                          {"-1 -1", "-5", -5}, {"0 -1", "12", 0}, {"1 10", "-3", 1}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.range) + " <- " + c.set);
        const std::string name = "Num" + std::to_string(n++);
        Eval("new CUIEnumList(" + name + ") { profile = Modal; EnumerationType = 0; ValueRange = \"" + c.range +
             "\"; };");
        auto* list = Get<CUIEnumList>(name.c_str());
        ASSERT_NE(list, nullptr);
        list->SetScriptValue(c.set);
        EXPECT_EQ(list->m_value, c.expected);
        list->DeleteObject();
    }
    Build("new CUIEnumList(Open) { profile = Modal; EnumerationType = 0; ValueRange = \"-1 -1\";"
          " EnumValueBoundary = \"20 0 60 20\"; };"
          "new CUIEnumList(Closed) { profile = Modal; EnumerationType = 0; ValueRange = \"1 10\"; };");
    auto* open = Get<CUIEnumList>("Open");
    EXPECT_EQ(open->m_value, -1) << "the low end of an open range";
    for (int i = 0; i < 3; ++i)
        open->Decrement();
    EXPECT_EQ(open->m_value, -4);
    EXPECT_TRUE(open->PrevButton()->IsImageEnabled());
    EXPECT_TRUE(open->NextButton()->IsImageEnabled());
    EXPECT_EQ(Eval("return Open.getValue();"), "-4");
    EXPECT_EQ(Get<CUIEnumList>("Closed")->m_value, 1);
    Draw("Open");
}

TEST_F(WidgetTest, aPictureListWithoutAStripFailsToWake)
{
    Build("new CUIEnumList(NoStrip) { profile = Modal; EnumImageFilename = \"ui/gui/nothing\"; };"
          "new CUIEnumList(OneColour) { profile = Modal; EnumImageFilename = \"ui/gui/solid\"; };");
    EXPECT_EQ(LookupObject("NoStrip"), nullptr);
    EXPECT_EQ(LookupObject("OneColour"), nullptr);
}

TEST(EnumListCut, piecesAreNumberedAlongBandsThenDownward)
{
    ProfileBitmapLayout layout;
    layout.bands = {{{4, 3}, {5, 3}}, {{2, 2}, {6, 4}, {3, 1}}};
    std::unique_ptr<CGraphicImage> strip(MakeProfileBitmap(layout));
    CDynamicArray<CRectI> pieces;
    ASSERT_EQ(CUIEnumList::CutPieces(strip.get(), pieces), 5u);
    for (int i = 0; i < 5; ++i)
    {
        int x, y, w, h;
        layout.PieceRect(i, x, y, w, h);
        EXPECT_EQ(Rect(pieces[i]), Rect({{x, y}, {w, h}})) << i;
    }
    EXPECT_EQ(CUIEnumList::CutPieces(nullptr, pieces), 0u);
}

// ---- Sliders ----

TEST_F(WidgetTest, sliderValuesClampAndSnapToTheirTicks)
{
    Build("new CUISlider(S) { profile = Modal; extent = \"110 20\"; range = \"0 1\"; ticks = 3; };");
    auto* s = Get<CUISlider>("S");
    struct Case
    {
        RHXi32 ticks;
        RHXi32 x;
        RHXf32 expected;
    };
    // The track runs from x 5 over 100 pixels.
    const Case cases[] = {{3, 55, 0.5f},  {3, 62, 0.5f},  {3, 68, 0.75f}, {3, 0, 0.0f},    {3, 500, 1.0f},
                          {0, 30, 0.25f}, {0, 56, 0.51f}, {0, -40, 0.0f}, {-4, 56, 0.51f}, {1, 40, 0.5f}};
    for (const Case& c : cases)
    {
        s->m_ticks = c.ticks;
        EXPECT_NEAR(s->ValueFromPoint({c.x, 10}), c.expected, 1e-5f) << c.ticks << " at " << c.x;
    }
    // No track length, or an empty range: the minimum, and no NaN in $value.
    s->m_ticks = 0;
    s->SetBounds({0, 0}, {10, 8});
    EXPECT_FLOAT_EQ(s->ValueFromPoint({7, 4}), 0.0f);
    s->SetBounds({0, 0}, {110, 20});
    s->m_range = {2.0f, 2.0f};
    s->SetValue(s->ValueFromPoint({80, 10}), true);
    EXPECT_FLOAT_EQ(s->GetValue(), 2.0f);
    EXPECT_EQ(s->Thumb().point.x, -4) << "the thumb at the start";
    EXPECT_EQ(Var("$value"), "2.000000");
}

TEST_F(WidgetTest, aSliderClickSetsTheValueAndRunsItsCommands)
{
    Build("new CUISlider(S) { profile = Modal; position = \"0 0\"; extent = \"110 20\"; range = \"0 10\";"
          " ticks = 0; altCommand = \"$alt++;\"; command = \"$done = $ThisControl;\"; };");
    Eval("$alt = 0;");
    auto* s = Get<CUISlider>("S");
    EXPECT_EQ(Var("$value"), "0.500000") << "the wake places the thumb quietly";
    EXPECT_EQ(Var("$alt"), "0");
    MoveTo(25, 10);
    Press();
    EXPECT_FLOAT_EQ(s->GetValue(), 2.0f);
    MoveTo(45, 10);
    EXPECT_FLOAT_EQ(s->GetValue(), 4.0f);
    Release();
    EXPECT_EQ(Var("$alt"), "3") << "one for the press, two for the drag";
    EXPECT_EQ(Var("$done"), std::to_string(s->GetId()));
    EXPECT_EQ(Eval("return S.variable;"), "value");
    EXPECT_EQ(Var("$value"), "4.000000");
    Eval("S.SetValue(7.5);");
    EXPECT_EQ(Eval("return S.GetValue();"), "7.5");
    // Horizontal thumb: (value - min) x (w - 18) / range - 4, centred on the track's height.
    EXPECT_EQ(s->Thumb().point.x, 65);
    EXPECT_EQ(s->Thumb().point.y, 0);
}

TEST_F(WidgetTest, aScrollingImageStepsOnTheGameClockAndWrapsAtItsWidth)
{
    Build("new CUISliderImage(Scroll) { profile = Modal; extent = \"60 4\"; bitmap = \"ui/gui/wide\";"
          " SliderType = 1; SliderStep = 10; UpdateInterval = 100; };"
          "new CUISliderImage(Fast) { profile = Modal; extent = \"60 4\"; bitmap = \"ui/gui/wide\";"
          " SliderType = 1; SliderStep = 10; UpdateInterval = 0; };");
    std::vector<RHXi32> seen;
    auto* scroll = Get<CUISliderImage>("Scroll");
    for (int i = 0; i < 11; ++i)
    {
        UITest::SetGameTime(GetGameTimeMs() + 100);
        Draw("Scroll");
        seen.push_back(scroll->Offset().x);
    }
    EXPECT_EQ(seen, (std::vector<RHXi32>{10, 20, 30, 40, 50, 60, 70, 80, 0, 10, 20}));
    // 150 ms: one step and 50 carried, so the next 50 ms step again.
    UITest::SetGameTime(GetGameTimeMs() + 150);
    Draw("Scroll");
    UITest::SetGameTime(GetGameTimeMs() + 50);
    Draw("Scroll");
    EXPECT_EQ(scroll->Offset().x, 40);
    auto* fast = Get<CUISliderImage>("Fast");
    Draw("Fast");
    Draw("Fast");
    EXPECT_EQ(fast->Offset().x, 20) << "an interval of 0 steps every frame";
}
} // namespace

namespace
{
TEST_F(WidgetTest, anAnimatedButtonLoadsItsFlashFramesAndStepsThemEveryThirtyMilliseconds)
{
    // Frames 1 and 2 exist; the other thirteen names find no file and hold no texture.
    std::filesystem::create_directories(m_dir.Path("Client/GUI/Skins_en"));
    for (const char* frame : {"0001", "0002"})
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path(std::string("Client/GUI/Skins_en/NewTips_") + frame + ".png"), 4, 4,
                                     {255, 255, 0, 255}));
    // The frames live below the program's own "Client" folder.
    ClearFilePathCache();
    const char* folders[] = {UITest::kModFolder, "Client"};
    gResourceManager->SetModPaths(2, folders);
    Build("new UIButton(Tip) { profile = Modal; extent = \"20 20\"; Animate = true; Flash = true; text = \"\"; };");
    auto* tip = Get<UIButton>("Tip");
    EXPECT_FALSE(tip->FlashFrame(0).isNull());
    EXPECT_FALSE(tip->FlashFrame(1).isNull());
    EXPECT_TRUE(tip->FlashFrame(2).isNull());
    std::vector<RHXu32> frames;
    for (RHXu32 step : {10u, 25u, 40u, 30u, 29u})
    {
        UITest::SetGameTime(GetGameTimeMs() + step);
        Draw("Tip");
        frames.push_back(tip->CurrentFlashFrame());
    }
    // 10, 35 (frame 1, 5 left), 45 (frame 2, 15 left), 45 (frame 3), 44 (frame 4, 14 left).
    EXPECT_EQ(frames, (std::vector<RHXu32>{0, 1, 2, 3, 4}));
    Eval("Tip.SetFlashStatus(false);");
    EXPECT_FALSE(tip->m_flash);
}
} // namespace

namespace
{
TEST_F(WidgetTest, extremeScriptNumbersNeitherOverflowNorCrash)
{
    Build("new CUISlider(S) { profile = Modal; extent = \"110 20\"; range = \"0 1\"; ticks = 2147483647; };"
          "new CUISliderImage(Scroll) { profile = Modal; extent = \"60 4\"; bitmap = \"ui/gui/wide\";"
          " SliderType = 1; SliderStep = 2147483647; UpdateInterval = 1; };"
          "new UIButton3(Cols) { profile = Modal; extent = \"60 20\"; columns = \"2000000000 -2000000000\";"
          " ContentSize = \"2000000000 2000000000\"; };"
          "new CUIEnumList(Num) { profile = Modal; EnumerationType = 0; ValueRange = \"-1 -1\"; };"
          "new CUIImage(Huge) { profile = Modal; extent = \"2000000000 2000000000\"; bitmap = \"ui/gui/solid\";"
          " wrap = true; };"
          "new CUISliderImage(HugeScroll) { profile = Modal; extent = \"2000000000 2000000000\";"
          " bitmap = \"ui/gui/solid\"; SliderType = 2; };");
    // Both draw only what lies on screen.
    Draw("Huge");
    Draw("HugeScroll");
    const RHXf32 v = Get<CUISlider>("S")->ValueFromPoint({55, 10});
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        UITest::SetGameTime(GetGameTimeMs() + 5);
        Draw("Scroll");
        EXPECT_EQ(Get<CUISliderImage>("Scroll")->Offset().x, 0);
    }
    auto* cols = Get<UIButton3>("Cols");
    cols->SetBounds({0, 0}, {600000, 200000});
    EXPECT_EQ(cols->m_columns[0], 2147483647);
    EXPECT_EQ(cols->m_columns[1], -2147483647 - 1);
    EXPECT_EQ(cols->m_contentSize[0], 2147483647);
    auto* num = Get<CUIEnumList>("Num");
    num->SetScriptValue("99999999999");
    EXPECT_EQ(num->m_value, 2147483647);
    num->Increment();
    EXPECT_EQ(num->m_value, 2147483647) << "an open range stops at the 32-bit limit";
}
} // namespace
