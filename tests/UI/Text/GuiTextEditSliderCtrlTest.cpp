// The numeric edit: parse, clamp and format of the value (with the format check), the spinner's
// press, its repeat on a fake event clock, the drag rates above and below, and the spinner drawn
// on Mesa.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Text/GuiTextEditSliderCtrl.h"
#include "UITextEditTestSupport.h"

namespace
{
using namespace UITest;

GuiTextEditSliderCtrl* Slider()
{
    return dynamic_cast<GuiTextEditSliderCtrl*>(LookupObject("Num"));
}

class SliderTest : public TextEditTest
{
  protected:
    // The numeric edit "Num" at (x, y), 60 x 20.
    GuiTextEditSliderCtrl* NumScreen(const std::string& fields, int x = 2, int y = 2)
    {
        Screen("new GuiTextEditSliderCtrl(Num) { profile = EditProfile; position = \"" + std::to_string(x) + " " +
               std::to_string(y) + "\"; extent = \"60 20\"; " + fields + " };");
        return Slider();
    }
};

TEST_F(SliderTest, theValueIsParsedClampedAndFormatted)
{
    struct Case
    {
        const char* fields;
        const char* text;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"range = \"0 1\";", "3.7", "1.00"},
        {"range = \"0 10\";", "5", "5.00"},
        {"range = \"2 5\";", "abc", "2.00"},
        {"range = \"0 10\";", "-3", "0.00"},
        {"range = \"0 10\"; format = \"%5.1f\";", "2.25", "  2.2"},
        {"range = \"0 10\"; format = \"%.3e\";", "4", "4.000e+00"},
        {"range = \"0 100\"; format = \"%g%%\";", "50", "50%"},
        {"range = \"0 10\"; format = \"%s\";", "1", "1.00"},
        {"range = \"0 10\"; format = \"%n\";", "1", "1.00"},
        {"range = \"0 10\"; format = \"%f %f\";", "1", "1.00"},
        {"range = \"0 10\"; format = \"%*f\";", "1", "1.00"},
        {"range = \"0 10\"; format = \"%lf\";", "1", "1.00"},
        {"range = \"0 10\"; format = \"no conversion\";", "1", "1.00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.fields) + " " + c.text);
        NumScreen(c.fields);
        Eval(std::string("Num.setText(\"") + c.text + "\");");
        EXPECT_EQ(Eval("return Num.getText();"), c.shown);
        Eval("ScreenRoot.delete();");
    }
    // The formatted text never exceeds its 20 bytes.
    EXPECT_EQ(GuiTextEditSliderCtrl::FormatValue("%3.2f", 1e30f).size(), 19u);
    EXPECT_EQ(GuiTextEditSliderCtrl::FormatValue("%030.2f", 1.0f).size(), 19u);
}

TEST_F(SliderTest, theArrowsStepByTheIncrementInsideTheRange)
{
    GuiTextEditSliderCtrl* s = NumScreen("range = \"0 10\"; increment = 1; altCommand = \"$shown++;\";");
    Eval("Num.setText(10); $shown = 0;");
    Click(2 + 60 - 7, 5); // the up arrow
    EXPECT_EQ(Eval("return Num.getText();"), "10.00");
    Click(2 + 60 - 7, 18); // the down arrow
    EXPECT_EQ(Eval("return Num.getText();"), "9.00");
    EXPECT_EQ(Eval("return $shown;"), "2") << "altCommand runs for every value shown";
    EXPECT_EQ(s->GetSpinState(), GuiTextEditSliderCtrl::SpinIdle);
}

TEST_F(SliderTest, aHeldArrowRepeatsAfter750MillisecondsFasterTheLongerItIsHeld)
{
    GuiTextEditSliderCtrl* s = NumScreen("range = \"0 100\"; increment = 1;");
    Eval("Num.setText(0);");
    const RHXu32 start = GetEventClock();
    Press(2 + 60 - 7, 5);
    ASSERT_EQ(s->GetSpinState(), GuiTextEditSliderCtrl::SpinUp);
    EXPECT_FLOAT_EQ(s->GetValue(), 1.0f);
    AdvanceEventClock(start + 750);
    for (int frame = 0; frame < 10; ++frame)
        s->SpinStep();
    EXPECT_FLOAT_EQ(s->GetValue(), 1.0f) << "750 ms or less: the press's one step";
    AdvanceEventClock(start + 1500);
    std::vector<float> values;
    for (int frame = 0; frame < 8; ++frame)
    {
        s->SpinStep();
        values.push_back(s->GetValue());
    }
    EXPECT_FLOAT_EQ(s->GetRate(), 0.3f);
    // 0.3 a frame: a step on the 4th and the 7th frame.
    EXPECT_EQ(values, (std::vector<float>{1, 1, 1, 2, 2, 2, 3, 3}));
    Release();
    EXPECT_EQ(s->GetSpinState(), GuiTextEditSliderCtrl::SpinIdle);
    s->SpinStep();
    EXPECT_FLOAT_EQ(s->GetValue(), 3.0f);
}

TEST_F(SliderTest, draggingAboveOrBelowSpinsAtARateThatGrowsWithTheDistance)
{
    GuiTextEditSliderCtrl* s = NumScreen("range = \"0 100\"; command = \"$released++;\";", 100, 200);
    Eval("Num.setText(50); $released = 0;");
    struct Step
    {
        int y;
        float rate;
        int state;
    };
    Press(120, 210); // on the text: a text drag begins
    const std::vector<Step> steps = {
        {150, 0.5f, GuiTextEditSliderCtrl::SpinDragging},  // 50 above a control at 200
        {100, 1.0f, GuiTextEditSliderCtrl::SpinDragging},  // at the full reach
        {50, 1.0f, GuiTextEditSliderCtrl::SpinDragging},   // clamped
        {210, 1.0f, GuiTextEditSliderCtrl::SpinIdle},      // back over the text
        {270, -0.5f, GuiTextEditSliderCtrl::SpinDragging}, // 50 below its bottom
        {590, -1.0f, GuiTextEditSliderCtrl::SpinDragging},
    };
    int y = 210;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.y);
        InputEvent e{};
        e.deviceType = 1;
        e.objType = 524;
        e.fValue = static_cast<RHXf32>(step.y - y);
        m_canvas->ProcessInputEvent(e);
        y = step.y;
        EXPECT_EQ(s->GetSpinState(), step.state);
        if (step.state == GuiTextEditSliderCtrl::SpinDragging)
        {
            EXPECT_FLOAT_EQ(s->GetRate(), step.rate);
        }
    }
    // A drag spins without waiting: -1 a frame is a step down every frame.
    s->SpinStep();
    s->SpinStep();
    EXPECT_FLOAT_EQ(s->GetValue(), 48.0f);
    Release(); // the cursor is outside: command runs
    EXPECT_EQ(Eval("return $released;"), "1");
    EXPECT_FLOAT_EQ(s->GetRate(), 0.0f);
}

TEST_F(SliderTest, theSpinnerIsDrawnAtTheRightEdge)
{
    Eval("EditProfile.fillColor = \"0 200 0 255\"; EditProfile.fontColor = \"250 120 10 255\";");
    GuiTextEditSliderCtrl* s = NumScreen("range = \"0 10\";");
    ASSERT_NE(s, nullptr);
    Render();
    // s = 2 + 60 - 14 = 48; the middle line at 2 + 10 = 12; the arrows' tips at 4 and 20.
    m_gl.ExpectPixels({{50, 5, {0, 200, 0, 255}},
                       {48, 8, {250, 120, 10, 255}},
                       {52, 12, {250, 120, 10, 255}},
                       {55, 9, {0, 0, 0, 255}},
                       {55, 16, {0, 0, 0, 255}},
                       {51, 5, {0, 200, 0, 255}}},
                      3);
}
} // namespace
