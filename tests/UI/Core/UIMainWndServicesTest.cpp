// The canvas's services: the seven message boxes and their button scripts, the text tables
// from hand-worked bytes and their lookups, the hardware cursor through the fake display, and
// the script methods.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/Video/FakeDisplay.h"
#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UITextLabel.h"
#include "UIMainWndTestSupport.h"
#include "Video/VideoDevice.h"

using UITest::CanvasTest;

namespace
{
// The text a message box's label shows.
std::string LabelText(const char* name)
{
    CUITextLabel* label = dynamic_cast<CUITextLabel*>(LookupObject(name));
    return label ? label->GetText() : "(no label)";
}

struct BoxCase
{
    const char* kind;
    const char* dialog;
    const char* text;
    std::vector<const char*> buttons;
    // The script each button gets for the caller's script "Caller();".
    const char* expected;
    bool pushed;
};

const std::vector<BoxCase> kBoxCases = {
    {"ok",
     "GUIDialog01",
     "GUIDialog01_MessageBoxText",
     {"GUIDialog01_MessageBoxOkButton"},
     "g_pMainWnd.PopDialog(GUIDialog01); GUIDialog01_MessageBoxOkButton.SetVisible(false);Caller();",
     true},
    {"yesno",
     "GUIDialog02",
     "GUIDialog02_MessageBoxText",
     {"GUIDialog02_MessageBoxSureButton", "GUIDialog02_MessageBoxCancelButton"},
     "g_pMainWnd.PopDialog(GUIDialog02);GUIDialog02_MessageBoxSureButton.SetVisible(false);"
     "GUIDialog02_MessageBoxCancelButton.SetVisible(false);Caller();",
     true},
    {"revive",
     "GUIDialog02_death",
     "GUIDialog02_textLabel_death",
     {"GUIDialog02_BtnYes_death", "GUIDialog02_BntNo_death"},
     "g_pMainWnd.PopDialog(GUIDialog02_death);GUIDialog02_BtnYes_death.SetVisible(false);"
     "GUIDialog02_BntNo_death.SetVisible(false);Caller();",
     true},
    {"cancel",
     "GUIDialog04",
     "GUIDialog04_CancelMessageBoxText",
     {"GUIDialog04_MessageBoxCancelButton"},
     "g_pMainWnd.PopDialog(GUIDialog04);GUIDialog04_MessageBoxCancelButton.SetVisible(false);Caller();",
     true},
    {"confirm",
     "GUIDialog06",
     "GUIDialog06_MessageBoxText",
     {"GUIDialog06_MessageBoxYesButton", "GUIDialog06_MessageBoxNoButton"},
     "GUIDialog06.setVisible(false);GUIDialog06_MessageBoxYesButton.SetVisible(false);"
     "GUIDialog06_MessageBoxNoButton.SetVisible(false);Caller();",
     false},
    {"cancelwindow",
     "GUIDialog07",
     "GUIDialog07_CancelMessageBoxText",
     {"GUIDialog07_MessageBoxCancelButton"},
     "GUIDialog07.setVisible(false);GUIDialog07_MessageBoxCancelButton.SetVisible(false);Caller();",
     false},
    {"okless",
     "GUIDialog08",
     "GUIDialog08_MessageBoxText",
     {"GUIDialog08_MessageBoxOkButton"},
     "GUIDialog08.setVisible(false);GUIDialog08_MessageBoxOkButton.SetVisible(false);Caller();",
     false},
};

void Show(CUIMainWnd* canvas, const std::string& kind, const char* text, const char* script)
{
    if (kind == "ok")
        canvas->ShowOkDialog(text, script);
    else if (kind == "yesno")
        canvas->ShowYesNoDialog(text, script, script);
    else if (kind == "revive")
        canvas->ShowReviveDialog(text, script, script);
    else if (kind == "cancel")
        canvas->ShowCancelDialog(text, script);
    else if (kind == "confirm")
        canvas->ShowConfirmWindow(text, script, script);
    else if (kind == "cancelwindow")
        canvas->ShowCancelWindow(text, script);
    else
        canvas->ShowOkLessWindow(text, script);
}

std::string U32(RHXu32 v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// A 32-bit uncompressed BMP: the 14-byte file header, the 40-byte info header (32 bits per pixel,
// compression 0), then the rows bottom first, each pixel blue, green, red, alpha.
std::string Bmp32(RHXu32 w, RHXu32 h)
{
    const RHXu32 pixels = w * h * 4;
    std::string b = "BM" + U32(54 + pixels) + U32(0) + U32(54);
    b += U32(40) + U32(w) + U32(h) + std::string("\x01\x00\x20\x00", 4) + U32(0) + U32(pixels) + U32(2835) + U32(2835) +
         U32(0) + U32(0);
    for (RHXu32 i = 0; i < w * h; ++i)
        b += std::string{char(0x10), char(0x20), char(0x30), char(0xFF)};
    return b;
}

class CanvasServicesTest : public CanvasTest
{
  protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        CUIMainWnd::MapNameTable().clear();
        CUIMainWnd::HelpInfoTable().clear();
    }
    void TearDown() override
    {
        CUIMainWnd::MapNameTable().clear();
        CUIMainWnd::HelpInfoTable().clear();
        CanvasTest::TearDown();
    }
    // Files below the temporary folder's "Data/" are found as "Data/...".
    void InstallData(const std::string& path, const std::string& bytes)
    {
        m_dir.WriteFile(path, bytes);
        ClearFilePathCache();
        const char* names[] = {UITest::kModFolder, "Data"};
        gResourceManager->SetModPaths(2, names);
    }
    // Every dialog of the boxes with its text control and buttons; the "front" dialogs sit in a
    // holder beside two siblings.
    void BuildBoxes()
    {
        Screen();
        std::string script =
            "new UITestRecorder(Holder) { new UITestRecorder(Sibling1); new UITestRecorder(Sibling2); };"
            "Content.addObject(Holder);";
        for (const BoxCase& c : kBoxCases)
        {
            script += std::string("new UITestRecorder(") + c.dialog + ") { new CUITextLabel(" + c.text + ");";
            for (const char* b : c.buttons)
                script += std::string("new UITestRecorder(") + b + ") { visible = false; };";
            script += "};";
            if (!c.pushed)
                script += std::string("Holder.addObject(") + c.dialog + ");";
        }
        Eval(script);
    }
};
} // namespace

TEST_F(CanvasServicesTest, eachMessageBoxGetsItsTextButtonScriptsAndShowing)
{
    BuildBoxes();
    for (const BoxCase& c : kBoxCases)
    {
        SCOPED_TRACE(c.kind);
        Show(m_canvas, c.kind, "Question?", "Caller();");
        EXPECT_EQ(LabelText(c.text), "Question?");
        for (const char* b : c.buttons)
        {
            EXPECT_STREQ(Ctrl(b)->GetCommand(), c.expected) << b;
            EXPECT_TRUE(Ctrl(b)->IsVisible());
        }
        CUIControlBase* dialog = Ctrl(c.dialog);
        EXPECT_TRUE(dialog->IsVisible());
        if (c.pushed)
            EXPECT_EQ(m_canvas->TopLayer(), dialog);
        else
            EXPECT_EQ(m_canvas->IndexOf(dialog), -1) << "not a layer";
    }
    // The two "front" windows went to the end of their holder; the OK-less one did not move.
    CUIControlBase* holder = Ctrl("Holder");
    EXPECT_EQ(holder->ChildAt(holder->Count() - 1), Ctrl("GUIDialog07"));
    EXPECT_EQ(holder->ChildAt(holder->Count() - 2), Ctrl("GUIDialog06"));
    EXPECT_EQ(m_canvas->IndexOf(Ctrl("GUIDialog06")), -1);
    // Clicking the OK button closes the box, then runs the caller's script.
    Eval("$called = 0; function Caller() { $called++; }");
    Ctrl("GUIDialog01_MessageBoxOkButton")->SetActiveFlag(true);
    Ctrl("GUIDialog01_MessageBoxOkButton")->OnLaunch();
    EXPECT_EQ(Eval("return $called;"), "1");
    EXPECT_EQ(m_canvas->IndexOf(Ctrl("GUIDialog01")), -1);
    EXPECT_FALSE(Ctrl("GUIDialog01_MessageBoxOkButton")->IsVisible());
    // Closing takes the pushed boxes off and hides the confirm and OK-less windows.
    m_canvas->CloseMessageBoxes();
    EXPECT_EQ(m_canvas->IndexOf(Ctrl("GUIDialog02")), -1);
    EXPECT_EQ(m_canvas->IndexOf(Ctrl("GUIDialog02_death")), -1);
    EXPECT_FALSE(Ctrl("GUIDialog06")->IsVisible());
    EXPECT_FALSE(Ctrl("GUIDialog08")->IsVisible());
}

TEST_F(CanvasServicesTest, longCallerScriptsSurviveWholeAndTheReviveNoItemScriptStandsAlone)
{
    BuildBoxes();
    const std::string caller = "$x = \"" + std::string(10000 - 8, 'a') + "\";";
    ASSERT_EQ(caller.size(), 10000u);
    m_canvas->ShowYesNoDialog("Long", caller.c_str(), "");
    const std::string command = Ctrl("GUIDialog02_MessageBoxSureButton")->GetCommand();
    ASSERT_GE(command.size(), caller.size());
    EXPECT_EQ(command.substr(command.size() - caller.size()), caller);
    m_canvas->ShowReviveDialog("Revive?", "Gameplay::NoitemMessage();", "No();");
    EXPECT_STREQ(Ctrl("GUIDialog02_BtnYes_death")->GetCommand(), "Gameplay::NoitemMessage();");
    EXPECT_STREQ(Ctrl("GUIDialog02_BntNo_death")->GetCommand(),
                 "g_pMainWnd.PopDialog(GUIDialog02_death);GUIDialog02_BtnYes_death.SetVisible(false);"
                 "GUIDialog02_BntNo_death.SetVisible(false);No();");
}

TEST_F(CanvasServicesTest, aBoxWithAMissingControlWarnsAndShowsNothing)
{
    Screen();
    Eval("new UITestRecorder(GUIDialog02) { new CUITextLabel(GUIDialog02_MessageBoxText);"
         " new UITestRecorder(GUIDialog02_MessageBoxSureButton); };");
    ConsoleCapture capture;
    m_canvas->ShowYesNoDialog("Q", "Y();", "N();");
    EXPECT_TRUE(capture.Contains("Warning! System message box error, display failed."));
    EXPECT_EQ(m_canvas->IndexOf(Ctrl("GUIDialog02")), -1);
    EXPECT_EQ(LabelText("GUIDialog02_MessageBoxText"), "");
}

// ---- Text tables ----

TEST_F(CanvasServicesTest, textTablesLoadFromTheirBytesAndTheFirstKeyWins)
{
    // Count 3; "1001" -> "Town", "1001" -> "Other" (ignored), "0012" -> "Field".
    const std::string bytes = std::string("\x03\x00\x00\x00", 4) + std::string("\x04\x00\x00\x00", 4) + "1001" +
                              std::string("\x04\x00\x00\x00", 4) + "Town" + std::string("\x04\x00\x00\x00", 4) +
                              "1001" + std::string("\x05\x00\x00\x00", 4) + "Other" +
                              std::string("\x04\x00\x00\x00", 4) + "0012" + std::string("\x05\x00\x00\x00", 4) +
                              "Field";
    InstallData("Data/MapName.dat", bytes);
    ASSERT_TRUE(CUIMainWnd::LoadTextTable(CUIMainWnd::MapNameTable(), "Data/MapName.dat"));
    EXPECT_EQ(CUIMainWnd::MapNameTable().size(), 2u);
    EXPECT_EQ(CUIMainWnd::LookupMapNameById(1001), "Town");
    EXPECT_EQ(CUIMainWnd::LookupMapNameById(7), "");
    EXPECT_STREQ(CUIMainWnd::LookupMapNameByIdText("991001"), "Town");
    EXPECT_STREQ(CUIMainWnd::LookupMapNameByIdText("12"), "Unknown area");
    EXPECT_STREQ(CUIMainWnd::LookupMapIdByName("Field"), "0012");
    EXPECT_STREQ(CUIMainWnd::LookupMapIdByName("Nowhere"), "");
    EXPECT_EQ(Eval("return IDChangeMapName(1001);"), "");
    CUIMainWnd::RegisterScriptFunctions();
    EXPECT_EQ(Eval("return IDChangeMapName(1001);"), "Town");
    EXPECT_EQ(Eval("return IDChangeMapName(\"0012\");"), "Field");
    EXPECT_FALSE(CUIMainWnd::LoadTextTable(CUIMainWnd::HelpInfoTable(), "Data/Missing.dat"));
}

// The sample content's map table, written by texttable: its bytes as the format gives them, and the
// sample map's name looked up from them.
TEST_F(CanvasServicesTest, theSampleMapTableHoldsTheSampleMap)
{
    std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/Data/MapName.dat", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes, U32(1) + U32(4) + "1001" + U32(12) + "Sample Plain");
    InstallData("Data/MapName.dat", bytes);
    ASSERT_TRUE(CUIMainWnd::LoadTextTable(CUIMainWnd::MapNameTable(), "Data/MapName.dat"));
    EXPECT_EQ(CUIMainWnd::LookupMapNameById(1001), "Sample Plain");
}

TEST_F(CanvasServicesTest, aDamagedRecordStopsTheLoadAndKeepsWhatCameBefore)
{
    const std::string good = U32(2) + "K1" + U32(2) + "V1";
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"key too long", U32(3) + good + U32(513) + std::string(513, 'k') + U32(1) + "v"},
        {"value too long", U32(3) + good + U32(1) + "k" + U32(1025) + std::string(1025, 'v')},
        {"cut short", U32(2) + good + U32(10) + "abc"},
        {"count beyond the file", U32(1000000) + good},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UITextTable table;
        InstallData("Data/Help.dat", c.bytes);
        ConsoleCapture capture;
        EXPECT_TRUE(CUIMainWnd::LoadTextTable(table, "Data/Help.dat"));
        EXPECT_EQ(table, (UITextTable{{"K1", "V1"}}));
        EXPECT_TRUE(capture.Contains("damaged"));
    }
}

TEST_F(CanvasServicesTest, helpLookupsCompareAllButTheLastTwoCharacters)
{
    UITextTable& help = CUIMainWnd::HelpInfoTable();
    help = {{"abcdefgh", "long"}, {"xyzwv", "five"}};
    EXPECT_STREQ(CUIMainWnd::LookupHelpInfo("abcdQQ"), "long"); // six characters: four compared
    EXPECT_STREQ(CUIMainWnd::LookupHelpInfo("xyzAB"), "five");  // five against five: three
    EXPECT_STREQ(CUIMainWnd::LookupHelpInfo(""), "long");       // empty matches the first entry
    EXPECT_STREQ(CUIMainWnd::LookupHelpInfo("qqqqqq"), "Unknown area");
}

// ---- Hardware cursor ----

class CanvasCursorTest : public CanvasServicesTest
{
  protected:
    void SetUp() override
    {
        CanvasServicesTest::SetUp();
        Platform::SetDisplay(&m_display);
        m_savedMode = VideoState.currentMode;
        VideoState.currentMode = {1024, 768, 32, 60};
    }
    void TearDown() override
    {
        // The canvas destroys its cursors on the display that made them.
        m_canvas->DeleteObject();
        m_canvas = nullptr;
        VideoState.currentMode = m_savedMode;
        Platform::SetDisplay(nullptr);
        CanvasServicesTest::TearDown();
    }
    void InstallBmp(const std::string& name, RHXu32 format, RHXu32 w, RHXu32 h)
    {
        if (format == RGBA)
        {
            InstallData("Data/Cursor/" + name, Bmp32(w, h));
            return;
        }
        CGraphicImage image(w, h, false, format);
        const RHXu32 bpp = GraphicFormatBytes(format);
        for (RHXu32 i = 0; i < w * h * bpp; ++i)
            image.getBits()[i] = RHXu8(i * 7);
        std::vector<char> buffer(64 * 1024);
        CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
        ASSERT_TRUE(image.writeBMP(out));
        InstallData("Data/Cursor/" + name, std::string(buffer.data(), out.GetPosition()));
    }
    FakeDisplay m_display;
    CDisplayMode m_savedMode;
};

TEST_F(CanvasCursorTest, aBmpCursorIsMadeOnceAndScaledToTheMode)
{
    InstallBmp("hand.bmp", RGBA, 32, 32);
    m_canvas->SetCursorImage("hand.bmp", true);
    ASSERT_EQ(m_display.cursors.size(), 1u);
    EXPECT_EQ(m_display.cursors[0].width, 32);
    EXPECT_EQ(m_display.cursors[0].height, 32);
    EXPECT_EQ(m_display.shownCursor, m_canvas->m_cursorHandle);
    m_canvas->SetCursorImage("hand.bmp", true); // the same name again: nothing new
    EXPECT_EQ(m_display.cursors.size(), 1u);
    VideoState.currentMode = {800, 600, 32, 60};
    m_canvas->m_currentCursorName = "";
    m_canvas->SetCursorImage("hand.bmp", true);
    ASSERT_EQ(m_display.cursors.size(), 2u);
    EXPECT_TRUE(m_display.cursors[0].destroyed) << "a bitmap cursor goes when replaced";
    EXPECT_EQ(m_display.cursors[1].width, 25);
    EXPECT_EQ(m_display.cursors[1].height, 25);
}

TEST_F(CanvasCursorTest, createMakesTheOneNamedCanvasAndShowsTheProgramArrow)
{
    m_canvas->DeleteObject();
    m_canvas = nullptr;
    CUIMainWnd* canvas = CUIMainWnd::Create();
    ASSERT_NE(canvas, nullptr);
    m_canvas = canvas;
    EXPECT_EQ(CUIMainWnd::Instance(), canvas);
    EXPECT_EQ(LookupObject("g_pMainWnd"), canvas);
    EXPECT_EQ(canvas->m_currentCursorName, "103");
    EXPECT_EQ(m_display.shownCursor, canvas->m_cursorHandle);
    EXPECT_EQ(CUIMainWnd::Create(), nullptr) << "there is one canvas";
    EXPECT_EQ(CUIMainWnd::Instance(), canvas);
}

TEST_F(CanvasCursorTest, aCursorThatIsNot32BitIsRefusedAndTriedAgain)
{
    InstallBmp("flat.bmp", RGB, 32, 32);
    m_canvas->SetCursorImage("flat.bmp", true);
    EXPECT_TRUE(m_display.cursors.empty());
    EXPECT_EQ(m_canvas->m_cursorHandle, nullptr);
    EXPECT_EQ(m_canvas->m_currentCursorName, "flat.bmp");
    InstallBmp("flat.bmp", RGBA, 32, 32);
    m_canvas->SetCursorImage("flat.bmp", true);
    EXPECT_EQ(m_display.cursors.size(), 1u);
    // A name of 200 characters is cut in its path and finds nothing; nothing breaks.
    m_canvas->SetCursorImage((std::string(200, 'n') + ".bmp").c_str(), true);
    EXPECT_EQ(m_canvas->m_cursorHandle, nullptr);
}

TEST_F(CanvasCursorTest, anIdNameSelectsTheProgramsCursorImage)
{
    CGraphicImage image(4, 4, false, RGBA);
    std::vector<char> buffer(4096);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(image.writePNG(out));
    InstallData("Data/Cursor/Resources/110.png", std::string(buffer.data(), out.GetPosition()));
    CUIMainWnd::RegisterScriptFunctions();
    Eval("SetCursorEx(110);");
    ASSERT_EQ(m_display.cursors.size(), 1u);
    EXPECT_EQ(m_display.cursors[0].width, 4);
    EXPECT_EQ(m_display.shownCursor, m_canvas->m_cursorHandle);
    EXPECT_FALSE(m_canvas->m_cursorFromImage);
    // ".png" is no bitmap name: read as id 0, which has no image.
    m_canvas->SetCursorImage("arrow.png", true);
    EXPECT_EQ(m_canvas->m_cursorHandle, nullptr);
    EXPECT_FALSE(m_display.cursors[0].destroyed) << "program cursors are kept";
}

// ---- Script methods ----

TEST_F(CanvasServicesTest, scriptMethodsDriveTheCanvas)
{
    Screen();
    Eval("g_pMainWnd.SetCursorPosition(\"12 34\");");
    EXPECT_EQ(Eval("return g_pMainWnd.GetCursorPosition();"), "12 34");
    Eval("g_pMainWnd.SetCursorPosition(5, 6);");
    EXPECT_EQ(Eval("return g_pMainWnd.GetCursorPosition();"), "5 6");
    Eval("g_pMainWnd.cursorOff();");
    EXPECT_EQ(Eval("return g_pMainWnd.isCursorOn();"), "0");
    EXPECT_EQ(m_canvas->GetMouseOverControl(), nullptr);
    Eval("g_pMainWnd.cursorOn(); g_pMainWnd.SetLastMouseOn(B);");
    EXPECT_EQ(m_canvas->GetMouseOverControl(), Ctrl("B"));
    Eval("g_pMainWnd.ClearCusrorObj();");
    EXPECT_EQ(m_canvas->GetMouseOverControl(), nullptr);
    Eval("g_pMainWnd.FadeOut(100, 255, 0, 0);");
    EXPECT_EQ(m_canvas->m_fadeMode, 2);
    EXPECT_EQ(m_canvas->m_fadeAlpha, 0);
    EXPECT_EQ(m_canvas->m_fadeStep, 100);
    EXPECT_EQ(m_canvas->m_fadeColor.r, 255);
    Eval("g_pMainWnd.FadeIn();");
    EXPECT_EQ(m_canvas->m_fadeMode, 1);
    EXPECT_EQ(m_canvas->m_fadeAlpha, 255);
    EXPECT_EQ(m_canvas->m_fadeStep, 1);
    EXPECT_EQ(m_canvas->m_fadeColor.r, 0);
    Eval("g_pMainWnd.renderFront(TRUE);");
    EXPECT_TRUE(m_canvas->m_renderFront);
    Eval("g_pMainWnd.renderFront(0);");
    EXPECT_FALSE(m_canvas->m_renderFront);
    Eval("g_pMainWnd.hideCursor();");
    EXPECT_FALSE(m_canvas->m_showCursor);
    Eval("g_pMainWnd.setContent(NoSuchThing);");
    EXPECT_EQ(m_canvas->Content(), Ctrl("Content"));
    Eval("g_pMainWnd.pushDialog(NoSuchThing); g_pMainWnd.popDialog(NoSuchThing);");
    EXPECT_EQ(m_canvas->Count(), 1u);
    // GetBGPostCentre: position in its parent plus half the extent.
    EXPECT_EQ(CUIMainWnd::GetBGPostCentre().x, 0);
    Eval("new UITestRecorder(GUIWindow01_BGPost) { position = \"100 50\"; extent = \"41 21\"; }; "
         "B.addObject(GUIWindow01_BGPost);");
    // B sits at 300 0: the centre is in canvas coordinates.
    EXPECT_EQ(CUIMainWnd::GetBGPostCentre().x, 420);
    EXPECT_EQ(CUIMainWnd::GetBGPostCentre().y, 60);
    RHXi32 x = -1, y = -1;
    EXPECT_FALSE(CUIMainWnd::GetBGPostCentre("Missing", x, y));
    EXPECT_EQ(x, -1);
    EXPECT_TRUE(CUIMainWnd::GetBGPostCentre("B", x, y));
    EXPECT_EQ(x, 450);
    EXPECT_EQ(y, 150);
}

TEST_F(CanvasCursorTest, theSampleContentHoldsEveryProgramCursor)
{
    for (int id = 103; id <= 115; ++id)
    {
        const std::string name = "Data/Cursor/Resources/" + std::to_string(id) + ".png";
        std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        InstallData(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    for (int id = 103; id <= 115; ++id)
    {
        m_canvas->SetCursorImage(std::to_string(id).c_str(), true);
        ASSERT_NE(m_canvas->m_cursorHandle, nullptr) << id;
    }
    ASSERT_EQ(m_display.cursors.size(), 13u);
    for (const FakeDisplay::Cursor& c : m_display.cursors)
        EXPECT_EQ(c.width, 32);
    // Asking again reuses the made cursor.
    m_canvas->SetCursorImage("103", true);
    EXPECT_EQ(m_display.cursors.size(), 13u);
}
