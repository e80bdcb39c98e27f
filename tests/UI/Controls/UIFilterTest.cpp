// The filter curve on script-built controls: the identity text, setValue's two argument forms and
// long lists, NaN and bad numbers, the spline, a changed point count, mouse editing through the
// canvas, a curve of fewer than two points, and its drawing on Mesa.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Controls/UIFilter.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;

namespace
{
using namespace TestInput;

constexpr RHXu16 kMouseX = 523, kMouseY = 524;

class FilterTest : public CanvasTest
{
  protected:
    // "Curve" at (100, 100), 104 x 100 (a point spacing of 100 / 6), on an 800 x 600 content.
    CUIFilter* Build(const std::string& fields = "")
    {
        Eval("new CUIStyle(CurveProfile) { modal = true; };"
             "new CUIControlBase(Screen) { extent = \"800 600\"; new CUIFilter(Curve) {"
             " profile = CurveProfile; position = \"100 100\"; extent = \"104 100\"; " +
             fields + " }; };");
        auto* filter = dynamic_cast<CUIFilter*>(Ctrl("Curve"));
        if (filter)
            m_canvas->SetContentControl(Ctrl("Screen"));
        return filter;
    }
    void MoveTo(RHXi32 x, RHXi32 y)
    {
        m_canvas->SetCursorPosition({static_cast<RHXf32>(x - 1), static_cast<RHXf32>(y - 1)});
        m_canvas->ProcessInputEvent(Axis(kMouseX, 1.0f));
        m_canvas->ProcessInputEvent(Axis(kMouseY, 1.0f));
    }
};

TEST_F(FilterTest, aNewFilterReadsSevenPointsOnTheIdentityLine)
{
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.00000 0.16667 0.33333 0.50000 0.66667 0.83333 1.00000 ");
    EXPECT_EQ(Eval("return Curve.controlPoints;"), "7");
    Eval("Curve.setValue(1, 0.5, 0.25); Curve.identity();");
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.00000 0.50000 1.00000 ");
}

TEST_F(FilterTest, setValueReadsOneListOrOneNumberPerArgument)
{
    CUIFilter* f = Build();
    ASSERT_NE(f, nullptr);
    struct Case
    {
        const char* call;
        const char* text;
        const char* points;
    } cases[] = {
        {"Curve.setValue(\"0 1\");", "0.00000 1.00000 ", "2"},
        {"Curve.setValue(\"  0.25   0.75 \");", "0.25000 0.75000 ", "2"},
        {"Curve.setValue(0.5, \"abc\", 1);", "0.50000 0.00000 1.00000 ", "3"},
        {"Curve.setValue(\"x 0.5\");", "0.00000 0.50000 ", "2"},
        {"Curve.setValue(\"nan inf 0.5\");", "0.00000 0.00000 0.50000 ", "3"},
        {"Curve.setValue(\"\");", "", "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        Eval(c.call);
        EXPECT_EQ(Eval("return Curve.getValue();"), c.text);
        EXPECT_EQ(Eval("return Curve.controlPoints;"), c.points);
    }
    // Two points make the straight line between them.
    Eval("Curve.setValue(\"0 1\");");
    for (RHXf32 x : {0.0f, 0.25f, 0.5f, 0.9f})
        EXPECT_NEAR(f->CurveValue(x), x, 1e-5f) << x;
}

TEST_F(FilterTest, aHundredValuesReadBackWholeFromTheOneArgumentFormAndTheField)
{
    ASSERT_NE(Build(), nullptr);
    std::string list, expected;
    for (int i = 0; i < 100; ++i)
    {
        list += (i % 2 ? "0.5 " : "0.25 ");
        expected += (i % 2 ? "0.50000 " : "0.25000 ");
    }
    Eval("Curve.setValue(\"" + list + "\");");
    EXPECT_EQ(Eval("return Curve.getValue();"), expected);
    EXPECT_EQ(Eval("return Curve.controlPoints;"), "100");
    // A hundred values given by the field: the point count follows at the next frame only when it differs.
    Eval("Curve.controlPoints = 100;");
    Ctrl("Curve")->BeforeFrame();
    EXPECT_EQ(Eval("return Curve.getValue();"), expected);
}

TEST_F(FilterTest, theSplinePassesThroughThePointsAndStaysWithinZeroAndOne)
{
    CUIFilter* f = Build();
    ASSERT_NE(f, nullptr);
    Eval("Curve.setValue(0, 1, 0, 1, 0);");
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(f->CurveValue(i / 4.0f), i % 2 ? 1.0f : 0.0f, 1e-5f) << i;
    // Between 0 (k = 0, p0 = 2 x 0 - 1 = -1) and 1 (p3 = 0) at t = 0.5:
    // 0.5 x (0 + 2 x 0.5 + (-2 + 4 - 0) x 0.25 + (0 - 3 + 0 + 1) x 0.125) = 0.625.
    EXPECT_NEAR(f->CurveValue(0.125f), 0.625f, 1e-5f);
    EXPECT_EQ(f->CurveValue(-3.0f), 0.0f);
    for (int i = 0; i < 40; ++i)
    {
        const RHXf32 v = f->CurveValue(i / 40.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    Eval("Curve.setValue(\"0.5\");");
    EXPECT_EQ(f->CurveValue(0.5f), 0.0f); // one point has no curve
}

TEST_F(FilterTest, changingControlPointsResetsTheCurveAtTheNextFrame)
{
    ASSERT_NE(Build(), nullptr);
    Eval("Curve.setValue(1, 1, 1, 1, 1, 1, 1);");
    Eval("Curve.controlPoints = 7;");
    Ctrl("Curve")->BeforeFrame();
    EXPECT_EQ(Eval("return Curve.getValue();"), "1.00000 1.00000 1.00000 1.00000 1.00000 1.00000 1.00000 ");
    Eval("Curve.controlPoints = 5;");
    Ctrl("Curve")->BeforeFrame();
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.00000 0.25000 0.50000 0.75000 1.00000 ");
    // A count given at creation takes effect when the control wakes.
    Eval("new CUIFilter(Woken) { controlPoints = 3; }; Screen.addObject(Woken);");
    EXPECT_EQ(Eval("return Woken.getValue();"), "0.00000 0.50000 1.00000 ");
}

TEST_F(FilterTest, pressingPicksTheNearestPointAndDraggingClampsToTheControl)
{
    ASSERT_NE(Build("command = \"$released = Curve.getValue();\";"), nullptr);
    // Local (50, 25): (100 / 12 + 50) / (100 / 6) = 3.5, point 3; value 1 - 25 / 100.
    MoveTo(150, 125);
    m_canvas->ProcessInputEvent(Button(true));
    EXPECT_EQ(m_canvas->GetMouseLockControl(), Ctrl("Curve"));
    EXPECT_EQ(dynamic_cast<CUIFilter*>(Ctrl("Curve"))->DragPoint(), 3);
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.00000 0.16667 0.33333 0.75000 0.66667 0.83333 1.00000 ");
    // Above the top gives 1, below the bottom 0, and the point stays the one pressed.
    m_canvas->ProcessInputEvent(Axis(kMouseY, -80.0f));
    m_canvas->ProcessInputEvent(Axis(kMouseX, 30.0f));
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.00000 0.16667 0.33333 1.00000 0.66667 0.83333 1.00000 ");
    m_canvas->ProcessInputEvent(Axis(kMouseY, 400.0f));
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.00000 0.16667 0.33333 0.00000 0.66667 0.83333 1.00000 ");
    Eval("$released = \"\";");
    m_canvas->ProcessInputEvent(Button(false));
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
    EXPECT_EQ(std::string(Con::getVariable("$released")), "0.00000 0.16667 0.33333 0.00000 0.66667 0.83333 1.00000 ");
    // Far right of the last point still picks the last one.
    MoveTo(203, 150);
    m_canvas->ProcessInputEvent(Button(true));
    EXPECT_EQ(dynamic_cast<CUIFilter*>(Ctrl("Curve"))->DragPoint(), 6);
    m_canvas->ProcessInputEvent(Button(false));
}

TEST_F(FilterTest, aFilterOfFewerThanTwoPointsIgnoresPresses)
{
    ASSERT_NE(Build(), nullptr);
    Eval("Curve.setValue(\"0.5\");");
    MoveTo(150, 125);
    m_canvas->ProcessInputEvent(Button(true));
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
    m_canvas->ProcessInputEvent(Axis(kMouseY, 10.0f));
    m_canvas->ProcessInputEvent(Button(false));
    EXPECT_EQ(Eval("return Curve.getValue();"), "0.50000 ");
}

// ---- Drawing ----

class FilterRenderTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        DeclareDefaultProfile();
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
    void Draw(const char* name)
    {
        CUIControlBase* c = CUIControlBase::AsControl(LookupObject(name));
        ASSERT_NE(c, nullptr);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        c->OnRender(c->GetPosition(), all);
    }
    // Whether one of rows y - 1 to y + 1 of column x has the grey.
    bool GreyNear(int x, int y, int grey) const
    {
        for (int row = y - 1; row <= y + 1; ++row)
        {
            unsigned char rgba[4];
            m_gl.ReadPixel(x, row, rgba);
            if (std::abs(rgba[0] - grey) <= 3 && std::abs(rgba[1] - grey) <= 3 && std::abs(rgba[2] - grey) <= 3)
                return true;
        }
        return false;
    }

    RecordingCanvas* m_canvas = nullptr;
};

TEST_F(FilterRenderTest, theFilterDrawsItsBoxTheReferenceLineTheCurveAndRedPoints)
{
    Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; new CUIFilter(F) { position = \"0 0\"; extent = \"60 40\"; };"
         " }; TestCanvas.addObject(Dialog); F.setValue(0.5, 0.5, 1);");
    Draw("F");
    const CColorI white{255, 255, 255, 255}, black{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 200, 255};
    // Points at x = 28 i, y = 36 - 36 v: (0, 18), (28, 18), (56, 0).
    m_gl.ExpectPixels({{2, 20, red},
                       {30, 20, red},
                       {58, 2, red},
                       {0, 30, black},
                       {59, 30, black},
                       {30, 39, black},
                       {45, 30, white},
                       {10, 5, white},
                       {61, 30, blue}},
                      3);
    // The flat first segment of the curve at y 2 + 0.5 x 36 = 20; the reference line from (2, 38)
    // to (58, 2) at column 10 is near y 33.
    EXPECT_TRUE(GreyNear(12, 20, 102));
    EXPECT_TRUE(GreyNear(10, 33, 230));
}

TEST_F(FilterRenderTest, aSinglePointFilterDrawsItsBoxButNoPoint)
{
    Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; new CUIFilter(F) { position = \"0 0\"; extent = \"60 40\"; };"
         " }; TestCanvas.addObject(Dialog); F.setValue(\"0.5\");");
    Draw("F");
    m_gl.ExpectPixels({{2, 20, CColorI{255, 255, 255, 255}}, {0, 30, CColorI{0, 0, 0, 255}}}, 3);
}
} // namespace
