// Fixtures of the list and tree tests: a canvas "g_pMainWnd" on a hidden GL window of 160 x 120
// with the synthetic font, input events through the canvas and a recording help tip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "Math/Point.h"
#include "Platform/GameEvent.h"
#include "UI/Core/UIMainWnd.h"
#include "UITestSupport.h"
#include "Video/VideoDevice.h"

namespace UITest
{
// One help tip shown through UIScreenTip while a ListCanvasTest runs.
struct ShownTip
{
    CPoint2I point;
    CUIControlBase* owner;
    std::string text;
};

class ListCanvasTest : public ConsoleTest
{
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    void TearDown() override;

    // Runs the script, then makes Content the canvas content.
    void Screen(const std::string& script);
    // One frame: the pre-frame pass and the drawing, presented through a counted swap.
    void Frame();
    // Input through the canvas: the cursor moves to the point (a mouse-move event), then the
    // button goes down and up; the game clock advances 1 s first, so clicks never pair.
    void MoveTo(int x, int y);
    void Click(int x, int y, RHXu16 button = kLeftButton);
    void DoubleClick(int x, int y);
    void Press(RHXu16 keyCode, RHXu8 modifier = 0);
    void Expect(const std::vector<PixelCheck>& checks) const;
    static CUIControlBase* Ctrl(const char* name);
    static std::vector<ShownTip>& Tips();

    static constexpr RHXu16 kLeftButton = 256;
    static constexpr RHXu16 kRightButton = 257;

    std::unique_ptr<GLTestContext> m_gl;
    CUIMainWnd* m_canvas = nullptr;

  private:
    void Button(RHXu16 button, bool press);
    std::unique_ptr<COpenGLVideoDevice> m_device;
    bool (*m_savedSwap)(Platform::WindowHandle) = nullptr;
    Platform::WindowHandle m_savedDC = nullptr;
    COpenGLVideoDevice* m_savedDevice = nullptr;
};
} // namespace UITest
