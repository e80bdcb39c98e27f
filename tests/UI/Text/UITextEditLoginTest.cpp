// The login screen's two fields as the interface script declares them: an account edit and a
// masked password edit built by script text, typed into through synthetic key events, and drawn on
// Mesa with a font whose "*" differs from every letter, so the pixels show what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "Script/Objects/ObjectRegistry.h"
#include "SyntheticFont.h"
#include "UITextEditTestSupport.h"

namespace
{
using namespace UITest;

constexpr int kTolerance = 3;
const CColorI kBackground{0, 0, 200, 255};
const CColorI kText{250, 250, 250, 255};

class LoginFieldsTest : public TextEditTest
{
  protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        // Letters are boxes 10 rows high; "*" only fills the top three rows of its box.
        for (int size : {10, 12})
        {
            auto font = std::make_unique<CGraphicFont>();
            AddSolidGlyph(*font, ' ', 0, 0, 0, 0, 8);
            for (RHXu32 code = 33; code <= 126; ++code)
                AddSolidGlyph(*font, code, 6, code == '*' ? 3 : 10, 1, 10, 8);
            font->pack(16, 12);
            std::vector<char> buffer(4u * 1024 * 1024);
            CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
            ASSERT_TRUE(font->write(out));
            Install(std::string(kFontDirectory) + "/Masked_" + std::to_string(size) + ".fnt",
                    std::string(buffer.data(), out.GetPosition()));
        }
    }
};

TEST_F(LoginFieldsTest, thePasswordFieldDrawsTheMaskWhileGetValueReturnsTheTypedText)
{
    Eval("new CUIStyle(LoginEditProfile) { fontType = \"Masked\"; fontSize = 12; canKeyFocus = true; tab = true;"
         " modal = true; fontColor = \"250 250 250 255\"; };"
         "new CUIControlBase(LoginScreen) { extent = \"800 600\";"
         " new CUITextEdit(AccountEdit) { profile = LoginEditProfile; position = \"2 2\"; extent = \"60 20\";"
         "  maxLength = 16; };"
         " new CUITextEdit(PasswordEdit) { profile = LoginEditProfile; position = \"2 30\"; extent = \"60 20\";"
         "  maxLength = 16; password = true; };"
         "};");
    m_canvas->SetContentControl(dynamic_cast<CUIControlBase*>(LookupObject("LoginScreen")));
    ConsoleCapture capture;
    Click(10, 10);
    Type("alice");
    EXPECT_TRUE(Key(kTab));
    ASSERT_TRUE(Edit("PasswordEdit")->IsFirstResponder()) << "Tab moves to the password field";
    Type("s3cret");
    EXPECT_EQ(Eval("return AccountEdit.getValue();"), "alice");
    EXPECT_EQ(Eval("return PasswordEdit.getValue();"), "s3cret");
    EXPECT_EQ(Edit("PasswordEdit")->ShownString(), "******");
    Render();
    // Both texts start at x 8 (2 + 2 + 3 + the glyph's origin 1); the account's boxes reach
    // row 2 + 9, the password's stars only its top three rows (28 + 2 .. 28 + 4).
    m_gl.ExpectPixels({{10, 3, kText}, {10, 10, kText}, {10, 31, kText}, {10, 37, kBackground}, {34, 37, kBackground}},
                      kTolerance);
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}
} // namespace
