// Fixtures of the text edit tests: a canvas named "g_pMainWnd" on the shared GL context, a screen
// with edits built by script text, and synthetic key, character and mouse events through it.
#pragma once

#include <string>

#include "Platform/GameEvent.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Text/UITextEdit.h"
#include "UITestSupport.h"

namespace UITest
{
class TextEditTest : public GLConsoleTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A screen (800 x 600) holding the script's controls, set as the canvas content. The profile
    // "EditProfile" takes key focus.
    void Screen(const std::string& controls);
    // A screen with one edit "Edit" at (2, 2), 60 x 20, with the extra fields.
    void EditScreen(const std::string& fields = "");
    static CUITextEdit* Edit(const char* name = "Edit");
    // A left click (press and release) at a canvas point.
    void Click(int x, int y);
    void Press(int x, int y);
    void Release();
    void MoveTo(int x, int y);
    // A mouse move along x (a drag while the button is down).
    void DragBy(int dx);
    // A key press with modifiers (the character, when given, is the key's).
    bool Key(RHXu16 code, RHXu8 modifier = 0, RHXu16 character = 0);
    // The bytes of a GBK text as character events (a double-byte character as one event).
    void Type(const std::string& gbk);
    // Draws the screen into the GL context (64 x 64).
    void Render();

    CUIMainWnd* m_canvas = nullptr;
};

// Key codes of the edit's key table.
enum TestKey : RHXu16
{
    kBackspace = 1,
    kTab = 2,
    kReturn = 3,
    kEscape = 9,
    kSpace = 10,
    kEnd = 13,
    kHome = 14,
    kLeft = 15,
    kUp = 16,
    kRight = 17,
    kDown = 18,
    kInsert = 20,
    kDelete = 21,
};
constexpr RHXu16 Letter(char c)
{
    return static_cast<RHXu16>(33 + (c - 'A'));
}
constexpr RHXu8 kShift = 1, kCtrl = 4, kAlt = 0x10;
} // namespace UITest
