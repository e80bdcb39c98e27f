// The control base drawn on Mesa: the nine-piece bitmap frame, an opaque fill with its border,
// children clipped to their parent, and a marked-up coloured line, pixel by pixel; which children
// are drawn when a drawing changes the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIMarkupTags.h"
#include "UITestSupport.h"

namespace
{
constexpr int kTolerance = 3;
const CColorI kBackground{0, 0, 200, 255};
const CColorI kOrange{250, 120, 10, 255};
const CColorI kGreen{0, 200, 0, 255};
const CColorI kRed{255, 0, 0, 255};

CUIControlBase* Ctrl(const char* name)
{
    return dynamic_cast<CUIControlBase*>(LookupObject(name));
}

class ControlRenderTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        InstallFont(10); // the profile font scaled to the 64 x 64 window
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
        // The labels' fonts hold glyph-sheet textures: they leave the resource cache before the
        // texture manager goes.
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    void Render()
    {
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        m_canvas->OnRender({0, 0}, all);
    }
    void Expect(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }
    RecordingCanvas* m_canvas = nullptr;
};

TEST_F(ControlRenderTest, aNinePieceFrameWithUnequalCornersJoinsWithoutGaps)
{
    ProfileBitmapLayout layout;
    layout.bands = {{{6, 5}, {4, 5}, {3, 5}}, {{6, 4}, {4, 4}, {3, 4}}, {{6, 3}, {4, 3}, {3, 3}}};
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/frame.png"), layout));
    Rescan();
    Eval("new CUIStyle(FrameProfile) { border = 5; bitmap = \"ui/gui/frame\"; };"
         "new CUIControlBase(Dialog) { extent = \"64 64\";"
         " new CUIControlBase(Framed) { profile = FrameProfile; position = \"10 10\"; extent = \"30 20\"; }; };"
         "TestCanvas.addObject(Dialog);");
    Render();
    auto piece = [](int i) { return ProfilePieceColor(i); };
    // Columns: left corner 10-15, edge 16-36, right corner 37-39; rows: top 10-14, middle 15-26, bottom 27-29.
    Expect({{10, 10, piece(0)},  {15, 14, piece(0)},   {16, 10, piece(1)}, {36, 14, piece(1)}, {37, 10, piece(2)},
            {39, 14, piece(2)},  {10, 15, piece(3)},   {15, 26, piece(3)}, {16, 15, piece(4)}, {25, 20, piece(4)},
            {36, 26, piece(4)},  {37, 15, piece(5)},   {39, 26, piece(5)}, {10, 27, piece(6)}, {15, 29, piece(6)},
            {16, 27, piece(7)},  {36, 29, piece(7)},   {37, 27, piece(8)}, {39, 29, piece(8)}, {40, 20, kBackground},
            {9, 9, kBackground}, {25, 30, kBackground}});
    EXPECT_TRUE(Ctrl("Framed")->IsProfileAcquired());
    Ctrl("Framed")->SleepTree();
    EXPECT_FALSE(Ctrl("Framed")->IsProfileAcquired());
}

TEST_F(ControlRenderTest, anOpaqueProfileFillsAndDrawsItsOutline)
{
    Eval("new CUIStyle(Boxed) { opaque = true; fillColor = \"0 200 0 255\"; border = 1;"
         " borderColor = \"250 120 10 255\"; };"
         "new CUIControlBase(Dialog) { extent = \"64 64\";"
         " new CUIControlBase(Box) { profile = Boxed; position = \"44 2\"; extent = \"16 10\"; }; };"
         "TestCanvas.addObject(Dialog);");
    Render();
    Expect({{44, 2, kOrange},
            {59, 11, kOrange},
            {59, 2, kOrange},
            {51, 6, kGreen},
            {45, 3, kGreen},
            {60, 6, kBackground},
            {51, 12, kBackground}});
}

TEST_F(ControlRenderTest, childrenAreClippedToTheirParent)
{
    Eval("new CUIStyle(RedFill) { opaque = true; fillColor = \"255 0 0 255\"; };"
         "new CUIControlBase(Dialog) { extent = \"64 64\";"
         " new CUIControlBase(Holder) { position = \"2 40\"; extent = \"20 20\";"
         " new CUIControlBase(Spill) { profile = RedFill; position = \"10 10\"; extent = \"30 30\"; }; }; };"
         "TestCanvas.addObject(Dialog);");
    Render();
    Expect({{12, 50, kRed},
            {21, 59, kRed},
            {20, 55, kRed},
            {22, 55, kBackground},
            {15, 60, kBackground},
            {11, 49, kBackground}});
}

// A control that logs its drawing and may change the tree first.
class RenderProbe : public CUIControlBase
{
  public:
    RenderProbe(std::vector<std::string>& log, const char* name, RHXi32 x) : m_log(log), m_name(name)
    {
        m_position = {x, 2};
        m_extent = {8, 8};
    }
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override
    {
        m_log.push_back(m_name);
        if (m_before)
            std::exchange(m_before, nullptr)();
        CUIControlBase::OnRender(offset, updateRect);
    }
    std::function<void()> m_before;

  private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(ControlRenderTest, childrenAreDrawnAsTheyWereWhenTheirParentStartedLessTheOnesTakenAwayMeanwhile)
{
    Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; }; TestCanvas.addObject(Dialog);");
    CUIControlBase* dialog = Ctrl("Dialog");
    std::vector<std::string> log;
    // A holds two children of its own, so that its drawing nests inside the dialog's.
    auto* a = new RenderProbe(log, "A", 0);
    auto* a1 = new RenderProbe(log, "A1", 0);
    auto* a2 = new RenderProbe(log, "A2", 0);
    auto* b = new RenderProbe(log, "B", 10);
    auto* c = new RenderProbe(log, "C", 20);
    auto* d = new RenderProbe(log, "D", 30);
    const std::vector<std::pair<CUIControlBase*, RenderProbe*>> tree = {
        {dialog, a}, {a, a1}, {a, a2}, {dialog, b}, {dialog, c}};
    for (const auto& [parent, child] : tree)
        parent->AddObject(child);
    for (const auto& [name, probe] : std::vector<std::pair<const char*, RenderProbe*>>{
             {"ProbeA", a}, {"ProbeA1", a1}, {"ProbeA2", a2}, {"ProbeB", b}, {"ProbeC", c}, {"ProbeD", d}})
        ASSERT_TRUE(probe->RegisterWithName(name));
    // While A is drawn C leaves the dialog and D joins it: C is not drawn, D waits for the next frame.
    a->m_before = [&] {
        dialog->RemoveObject(c);
        dialog->AddObject(d);
    };
    Render();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A1", "A2", "B"}));
    log.clear();
    Render();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A1", "A2", "B", "D"}));
    c->DeleteObject(); // nobody owns it now
}

TEST_F(ControlRenderTest, aMarkedUpLineIsDrawnInItsColour)
{
    Eval("new CUIControlBase(Dialog) { extent = \"64 64\";"
         " new CUIControlBase(Label) { position = \"30 40\"; extent = \"30 20\"; }; };"
         "TestCanvas.addObject(Dialog);");
    CUIControlBase* label = Ctrl("Label");
    label->SetMarkupText("<color:00ff00>AB");
    label->ParseMarkup();
    Render();
    // The synthetic glyphs are solid boxes six pixels wide from x 1, rows 2 to 11 of the line.
    const CColorI green{0, 255, 0, 255};
    Expect({{31, 42, green},
            {36, 51, green},
            {39, 45, green},
            {44, 45, green},
            {38, 45, kBackground},
            {33, 53, kBackground},
            {30, 45, kBackground}});
}

bool CastleLookup(const char* id, UIMarkupTags::GameLinkTargetInfo& target)
{
    if (std::string(id) != "ABCDEFGHIJ")
        return false;
    target.displayName = "Castle";
    return true;
}

TEST_F(ControlRenderTest, aGameLinkIsDrawnInTheInvertedColourAndMarksTheHoveredLink)
{
    UIMarkupTags::SetGameLinkLookup(CastleLookup);
    Eval("new CUIControlBase(Dialog) { extent = \"64 64\";"
         " new CUIControlBase(Label) { position = \"0 40\"; extent = \"64 20\"; }; };"
         "TestCanvas.addObject(Dialog);");
    CUIControlBase* label = Ctrl("Label");
    label->SetMarkupText("<color:00ff00>A<a:ABCDEFGHIJ>");
    label->ParseMarkup();
    CUIControlBase::sHoveredGameLinkPosition = 0;
    Render();
    UIMarkupTags::SetGameLinkLookup(nullptr);
    const CColorI green{0, 255, 0, 255};
    const CColorI magenta{255, 0, 255, 255};
    // "A" at x 1-6, then "Castle" from x 8: its "C" at 9-14.
    Expect({{3, 45, green}, {11, 45, magenta}, {7, 45, kBackground}});
    EXPECT_EQ(CUIControlBase::sHoveredGameLinkPosition, 29u);
}

TEST_F(ControlRenderTest, justifiedTextIsCentredByTheProfileAndVerticallyInTheBox)
{
    Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; new CUIControlBase(Label) { extent = \"40 20\"; }; };"
         "TestCanvas.addObject(Dialog);");
    Render(); // the first draw acquires the profile's font
    CUIControlBase* label = Ctrl("Label");
    CGraphicFont* font = Profile("style_default")->GetFont();
    ASSERT_NE(font, nullptr);
    GSurface::clearModulateColor();
    label->RenderJustifiedText(0, 0, 40, 20, "AB"); // style_default is centred
    const int dx = (40 - font->getTextWidth("AB")) / 2;
    const int dy = (20 - 16 + 2) / 2; // the box rows of a glyph start 2 below the line top
    const CColorI white{255, 255, 255, 255};
    Expect({{dx + 1, dy + 2, white},
            {dx + 6, dy + 11, white},
            {dx + 9, dy + 6, white},
            {dx, dy + 6, kBackground},
            {dx + 1, dy + 1, kBackground},
            {dx + 1, dy + 12, kBackground}});
}
} // namespace
