// The progress-bar family and the game-state displays on Mesa over a player double: the base bar's
// values, fill, light and effect images, bound variable and rescaling; the skill bar's timing; the
// experience, prestige, rank, HP and compose bars; the clock; the player status panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Graphics/GrafX/GSurface.h"
#include "PlayerSourceDouble.h"
#include "Platform/Clock.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Controls/UIClock.h"
#include "UI/Bars/UIComposeRate.h"
#include "UI/Bars/UIExpBar.h"
#include "UI/Bars/UIHpBar.h"
#include "UI/Bars/UIJunXian.h"
#include "UI/Bars/UIPlayerStatus.h"
#include "UI/Bars/UIProgressBar.h"
#include "UI/Bars/UISkillProgressBar.h"
#include "UI/Controls/UIText.h"
#include "UITestSupport.h"

using UITest::PlayerSourceDouble;

namespace
{
constexpr int kTolerance = 3;
const CColorI kBackground{0, 0, 200, 255};
const CColorI kFill{200, 200, 200, 255};
const CColorI kLight{0, 255, 0, 255};
const CColorI kEffect{255, 255, 0, 255};
const CColorI kIcon{255, 0, 255, 255};
const CColorI kFrame{0, 255, 255, 255};

template <class T> T* Get(const char* name)
{
    return dynamic_cast<T*>(CUIControlBase::AsControl(LookupObject(name)));
}

class BarTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        DeclareDefaultProfile();
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/light.png"), 2, 2, kLight));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/effect.png"), 4, 4, kEffect));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/icon.png"), 8, 8, kIcon));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/frame.png"), 8, 8, kFrame));
        Rescan();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        Clear();
    }
    void TearDown() override
    {
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    void Clear()
    {
        GLActiveTable.glClearColor(0.0f, 0.0f, 200.0f / 255.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    void Build(const std::string& controls)
    {
        Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; " + controls + " }; TestCanvas.addObject(Dialog);");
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
    void Expect(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }

    RecordingCanvas* m_canvas = nullptr;
    PlayerSourceDouble m_player;
};

// ---- The base bar ----

TEST_F(BarTest, scriptValuesAreClampedToZeroOneAndReadBackAsText)
{
    Build("new CUIProgressBar(Bar) {};");
    struct Case
    {
        const char* call;
        float expected;
    };
    const Case cases[] = {{"Bar.SetScriptVarProgress(1.5);", 1.0f},  {"Bar.SetScriptVarProgress(-3);", 0.0f},
                          {"Bar.SetScriptVarProgress(\"x\");", 0.0f}, {"Bar.SetScriptVarValue(0.25);", 0.25f},
                          {"Bar.SetScriptVarValue(\"nan\");", 0.0f},  {"Bar.SetScriptVarValue(7);", 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        Eval(c.call);
        EXPECT_FLOAT_EQ(Get<CUIProgressBar>("Bar")->GetProgress(), c.expected);
    }
    Eval("Bar.SetScriptVarProgress(0.5);");
    EXPECT_EQ(Eval("return Bar.GetScriptVarValue();"), "0.500000");
    EXPECT_EQ(Eval("return Bar.GetScriptVarProgress();"), "0.5");
}

TEST_F(BarTest, theFillIsWidthTimesProgressPlusOneAndTheLightSitsAtItsEnd)
{
    Eval("new CUIStyle(FillProfile) { fillColor = \"200 200 200 255\"; };");
    Build("new CUIProgressBar(Bar) { profile = FillProfile; position = \"0 10\"; extent = \"60 10\";"
          " ProgressRect = \"0 0 40 6\"; ProgressLightRect = \"0 0 2 2\"; ProgressLightImageFile = \"ui/gui/light\";"
          " ProgressEffectRect = \"50 0 4 4\"; ProgressEffectImageFile = \"ui/gui/effect\"; };");
    auto* bar = Get<CUIProgressBar>("Bar");
    bar->SetProgress(0.5f); // 40 x 0.5 + 1 = 21 pixels
    Draw("Bar");
    Expect({{0, 15, kFill}, {20, 15, kFill}, {21, 15, kBackground}, {21, 12, kLight}, {52, 11, kBackground}});
    // At 0 there is no fill and the light sits at the right end of the bar area.
    Clear();
    bar->SetProgress(0.0f);
    Draw("Bar");
    Expect({{0, 15, kBackground}, {40, 12, kLight}, {41, 13, kLight}});
    // The effect image from 0.99 on.
    for (float p : {0.989f, 0.99f})
    {
        SCOPED_TRACE(p);
        Clear();
        bar->SetProgress(p);
        Draw("Bar");
        Expect({{52, 11, p >= 0.99f ? kEffect : kBackground}});
    }
}

TEST_F(BarTest, aBoundVariableDrivesTheBaseBarOnlyAndIsClamped)
{
    Build("new CUIProgressBar(Bar) { variable = \"$barValue\"; };"
          "new UIPrestige(Prestige) { variable = \"$barValue\"; };");
    m_player.hasPlayer = false;
    for (const auto& [text, expected] : std::vector<std::pair<const char*, float>>{{"0.25", 0.25f}, {"-2", 0.0f},
                                                                                    {"nan", 0.0f}, {"9", 1.0f}})
    {
        SCOPED_TRACE(text);
        Con::setVariable("$barValue", text);
        Get<CUIControlBase>("Dialog")->BeforeFrameTree();
        EXPECT_FLOAT_EQ(Get<CUIProgressBar>("Bar")->GetProgress(), expected);
        EXPECT_FLOAT_EQ(Get<CUIProgressBar>("Prestige")->GetProgress(), 0.0f);
    }
}

TEST_F(BarTest, repeatedResizesScaleTheRectanglesFromTheScriptValuesOnly)
{
    Build("new CUIProgressBar(Bar) { extent = \"100 20\"; ProgressRect = \"10 2 80 16\";"
          " ProgressTopRect = \"0 0 100 20\"; ProgressLightRect = \"0 0 4 4\"; ProgressEffectRect = \"50 5 10 10\"; };");
    auto* bar = Get<CUIProgressBar>("Bar");
    bar->SetInitExtent({100, 20});
    for (int i = 0; i < 2; ++i)
    {
        bar->SetBounds({0, 0}, {200, 40});
        EXPECT_EQ(bar->m_progressRect.point.x, 20);
        EXPECT_EQ(bar->m_progressRect.extent.x, 160);
        EXPECT_EQ(bar->m_progressRect.extent.y, 32);
        EXPECT_EQ(bar->m_progressEffectRect.point.y, 10);
    }
    bar->SetBounds({0, 0}, {100, 20});
    EXPECT_EQ(bar->m_progressRect.extent.x, 80);
    EXPECT_EQ(bar->m_progressLightRect.extent.x, 4);
}

// ---- The skill bar ----

TEST_F(BarTest, aSkillBarDrainsOverItsDurationAndClosesOnce)
{
    Eval("$closed = 0; function CUISkillProgressBar::CloseProgress(%this) { $closed++; }");
    Build("new CUISkillProgressBar(Skill) { SkillTimeType = 1; SkillProgressType = 1; UpdateInterval = 500; };");
    auto* bar = Get<CUISkillProgressBar>("Skill");
    Eval("Skill.StartSkillBar(2000);");
    EXPECT_TRUE(bar->IsRunning());
    const float expected[] = {0.75f, 0.5f, 0.25f};
    for (float e : expected)
    {
        PlayerSourceDouble::Advance(500);
        Draw("Skill");
        EXPECT_FLOAT_EQ(bar->GetProgress(), e);
    }
    EXPECT_EQ(Eval("return $closed;"), "0");
    PlayerSourceDouble::Advance(300);
    Draw("Skill"); // before the interval: nothing
    EXPECT_TRUE(bar->IsRunning());
    PlayerSourceDouble::Advance(200);
    Draw("Skill");
    EXPECT_FALSE(bar->IsRunning());
    for (int i = 0; i < 3; ++i)
    {
        PlayerSourceDouble::Advance(600);
        Draw("Skill");
    }
    EXPECT_EQ(Eval("return $closed;"), "1");
    // A zero duration ends at the first update; ending while idle still tells the script.
    Eval("Skill.StartSkillBar(0);");
    PlayerSourceDouble::Advance(500);
    Draw("Skill");
    EXPECT_EQ(Eval("return $closed;"), "2");
    Eval("Skill.EndSkillBar();");
    EXPECT_EQ(Eval("return $closed;"), "3");
}

// ---- Bars that read the player ----

TEST_F(BarTest, theHpBarSplitsItsThreePiecesAndShowsHpOverMaximum)
{
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/hp.png"), ProfileBitmapLayout::Uniform(3, 3, 5, 4)));
    Rescan();
    Eval("new CUIStyle(HpProfile) { bitmap = \"ui/gui/hp\"; };");
    Build("new UIHpBar(Hp) { profile = HpProfile; extent = \"100 8\"; };");
    auto* hp = Get<UIHpBar>("Hp");
    ASSERT_EQ(hp->m_leftWidth, 5);
    ASSERT_EQ(hp->m_rightWidth, 5);
    struct Case
    {
        int cur, max;
        bool drawn, left, middle, right;
        int middleWidth;
    };
    const Case cases[] = {{750, 1500, true, true, true, true, 40},
                          {120, 1500, true, true, false, true, -2}, // filled 8: right piece from 5 - 2 = 3
                          {0, 1500, false, false, false, false, 0},
                          {10, 0, false, false, false, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cur);
        m_player.hp = c.cur;
        m_player.maxHp = c.max;
        hp->m_drawLeft = hp->m_drawMiddle = hp->m_drawRight = false;
        EXPECT_EQ(hp->Update(), c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_EQ(hp->m_drawLeft, c.left);
        EXPECT_EQ(hp->m_drawMiddle, c.middle);
        EXPECT_EQ(hp->m_drawRight, c.right);
        EXPECT_EQ(hp->m_middleWidth, c.middleWidth);
    }
    m_player.hp = 1200;
    m_player.maxHp = 1500;
    hp->Update();
    EXPECT_STREQ(hp->GetHelpText(), "1200(1500)");
    // Drawn 50 wide at half HP: left 0..4, middle 5..19, right 20..24.
    hp->SetExtentRaw(50, 8);
    m_player.hp = 750;
    Draw("Hp");
    Expect({{2, 4, ProfilePieceColor(0)}, {12, 4, ProfilePieceColor(1)}, {22, 4, ProfilePieceColor(2)},
            {26, 4, kBackground}});
}

TEST_F(BarTest, theRankDisplayNamesTheRankAndKeepsItOutsideTheTable)
{
    Build("new CUIText(GUIWindow09_junxian) {}; new UIJunXian(Rank) { UpdateInterval = 100; };");
    auto* rank = Get<UIJunXian>("Rank");
    EXPECT_STREQ(UIJunXian::RankName(0), "Private Soldier");
    EXPECT_STREQ(UIJunXian::RankName(8), "Lieutenant Commander");
    EXPECT_STREQ(UIJunXian::RankName(17), "Generalissimo");
    EXPECT_EQ(UIJunXian::RankName(18), nullptr);
    m_player.rank = 9;
    m_player.merit = 7119 / 2;
    Draw("Rank");
    EXPECT_STREQ(Get<CUIText>("GUIWindow09_junxian")->GetText(), "Lieutenant Colonel");
    EXPECT_NEAR(rank->GetProgress(), 0.5f, 0.001f);
    m_player.rank = 18;
    m_player.merit = 10;
    PlayerSourceDouble::Advance(100);
    Draw("Rank");
    EXPECT_STREQ(rank->GetRankNameText(), "Lieutenant Colonel");
    EXPECT_STREQ(Get<CUIText>("GUIWindow09_junxian")->GetText(), "Lieutenant Colonel");
    EXPECT_NEAR(rank->GetProgress(), 0.5f, 0.001f);
}

TEST_F(BarTest, thePrestigeBarDividesByTheEntryOfTheMilitaryRankAndIsFullBeyondTheTable)
{
    Build("new CUIText(GUIWindow09_shengwang) {}; new UIPrestige(Prestige) { UpdateInterval = 100; };");
    auto* bar = Get<UIPrestige>("Prestige");
    m_player.hasPlayer = false;
    Draw("Prestige"); // no player: nothing, and the poll is not used up
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f);
    m_player.hasPlayer = true;
    m_player.prestige = 1000;
    m_player.prestigeGrade = 5; // the grade does not choose the entry
    m_player.rank = 0;
    Draw("Prestige");
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.5f);
    EXPECT_STREQ(Get<CUIText>("GUIWindow09_shengwang")->GetText(), "1000");
    m_player.rank = 1;
    PlayerSourceDouble::Advance(100);
    Draw("Prestige");
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.25f);
    for (RHXi32 rank : {18, 255, -1})
    {
        m_player.rank = rank;
        PlayerSourceDouble::Advance(100);
        Draw("Prestige");
        EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f) << rank;
    }
}

TEST_F(BarTest, theExperienceBarShowsItsPercentageWithinTheLevelAtMostOncePerInterval)
{
    Build("new CUIText(CUIExpName) {}; new CUIText(CUIExpName_First) {};"
          "new UIExpBar(Exp) { UpdateInterval = 1000; };");
    auto* bar = Get<UIExpBar>("Exp");
    m_player.level = 2; // from 100 to 300
    struct Case
    {
        RHXu64 exp;
        const char* text;
        float progress;
    };
    const Case cases[] = {{100, "0.01%", 0.0f}, {175, "37.50%", 0.375f}, {300, "99.99%", 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_player.experience = c.exp;
        PlayerSourceDouble::Advance(1000);
        Draw("Exp");
        EXPECT_STREQ(Get<CUIText>("CUIExpName")->GetText(), c.text);
        EXPECT_STREQ(Get<CUIText>("CUIExpName_First")->GetText(), c.text);
        EXPECT_FLOAT_EQ(bar->GetProgress(), c.progress);
    }
    // Within the interval nothing changes, however often it is drawn.
    m_player.experience = 200;
    PlayerSourceDouble::Advance(999);
    Draw("Exp");
    EXPECT_STREQ(bar->GetPercentText(), "99.99%");
    // A bonus period draws the alternate image; a level of no span shows a full bar.
    m_player.bonus2 = 30;
    m_player.levels = {0, 100, 100};
    m_player.experience = 100;
    PlayerSourceDouble::Advance(1);
    Draw("Exp");
    EXPECT_TRUE(bar->m_useImage2);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
    // A level the table does not hold keeps the last values.
    m_player.level = 9;
    m_player.bonus2 = 0;
    PlayerSourceDouble::Advance(1000);
    Draw("Exp");
    EXPECT_TRUE(bar->m_useImage2);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
}

TEST_F(BarTest, theComposeRateAddsTheEmbedTablesAndCapsTheTextAtHundred)
{
    Build("new CUIText(GUIWindow78_succeful_proportion) {}; new UIComposeRate(Rate) { UpdateInterval = 10; };");
    auto* rate = Get<UIComposeRate>("Rate");
    auto item = [](bool equipment, int level, int bonus = 0, int attribute = 0)
    {
        UIEmbedItemView v;
        v.present = true;
        v.equipment = equipment;
        v.embedLevel = level;
        v.rateBonus = bonus;
        v.attribute23 = attribute;
        return v;
    };
    struct Case
    {
        UIEmbedItemView left, main, right;
        const char* text;
        float progress;
    };
    const Case cases[] = {
        {{}, item(true, 3), {}, "35.0%", 0.35f},
        {item(true, 8), item(true, 9), item(false, 0, 7), "15.0%", 0.15f}, // 5 + 3 + 7
        {item(true, 12), item(true, 0), {}, "100.0%", 1.0f},               // 130
        {{}, item(true, 11, 0, 4), item(true, 6), "5.0%", 0.05f},           // 1 + attribute 4
        {item(true, 9), {}, {}, "5.0%", 0.05f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_player.embed[1] = c.left;
        m_player.embed[2] = c.main;
        m_player.embed[3] = c.right;
        PlayerSourceDouble::Advance(10);
        Draw("Rate");
        EXPECT_STREQ(Get<CUIText>("GUIWindow78_succeful_proportion")->GetText(), c.text);
        EXPECT_NEAR(rate->GetProgress(), c.progress, 1e-6f);
    }
}

TEST_F(BarTest, theClockDropsTheHoursAndFollowsTheGameClock)
{
    Build("new CUIClock(Clock) {};");
    auto* clock = Get<CUIClock>("Clock");
    char text[16];
    for (const auto& [seconds, expected] : std::vector<std::pair<const char*, const char*>>{
             {"3725", "02:05"}, {"0", "00:00"}, {"90061", "01:01"}, {"59.6", "01:00"}})
    {
        SCOPED_TRACE(seconds);
        Eval(std::string("Clock.setTime(") + seconds + ");");
        clock->FormatTime(text, sizeof text);
        EXPECT_STREQ(text, expected);
    }
    Eval("Clock.setTime(3725);");
    UITest::SetGameTime(GetGameTimeMs() + 2000);
    EXPECT_NEAR(std::stof(Eval("return Clock.GetTime();")), 3727.0f, 0.01f);
}

// ---- The status panel ----

class StatusPanelTest : public BarTest
{
  protected:
    void Panel(const std::string& extra = "")
    {
        std::string icons;
        for (int k = 0; k < 16; ++k)
            icons += " BufferIconBoundary[" + std::to_string(k) + "] = \"" + std::to_string(k * 10) + " 0 8 8\";" +
                     " DebufferIconBoundary[" + std::to_string(k) + "] = \"" + std::to_string(k * 10) + " 0 8 8\";";
        Build("new CUIPlayerStatus(Status) { extent = \"64 64\"; BufferBoundary = \"2 2 60 10\";"
              " DebufferBoundary = \"2 30 60 10\"; UpdateInterval = 500;" +
              icons + extra + " };");
        m_status = Get<CUIPlayerStatus>("Status");
    }
    void Effect(int id, bool debuff, RHXu32 remaining, const char* icon = "ui/gui/icon")
    {
        PlayerSourceDouble::Effect e;
        e.name = "Effect" + std::to_string(id);
        e.description = "Desc";
        e.icon = icon;
        e.debuff = debuff;
        e.remainingMs = remaining;
        e.id = id;
        m_player.effects.push_back(e);
    }
    CUIPlayerStatus* m_status = nullptr;
};

TEST_F(StatusPanelTest, theTooltipShowsSecondsUpToAMinuteThenMinutes)
{
    Panel();
    const std::string head = "<lmargin:6><spush><font:\xCB\xCE\xCC\xE5:16><color:FFFF00>Effect1<spop>\nDesc\n"
                             "<spush><font:\xCB\xCE\xCC\xE5:16><color:FFFF00>Remaining Time  ";
    struct Case
    {
        RHXu32 ms;
        const char* tail;
    };
    const Case cases[] = {{59400, "60S"}, {60000, "61S"}, {61000, "2Min"}, {125000, "3Min"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ms);
        m_player.effects.clear();
        Effect(1, false, c.ms);
        PlayerSourceDouble::Advance(500);
        ASSERT_TRUE(m_status->Refresh());
        ASSERT_TRUE(m_status->HitTestIcon({3, 3}));
        EXPECT_EQ(m_status->BuildTooltip(), head + c.tail + "<spop>\n");
    }
    // Between the icons nothing is hovered and the text is empty.
    EXPECT_FALSE(m_status->HitTestIcon({11, 3}));
    EXPECT_EQ(m_status->BuildTooltip(), "");
    m_player.atWar = true;
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/war.png"), 8, 8, kIcon));
    Rescan();
    Eval("Status.IconFactionWarStatusFileName = \"ui/gui/war\"; Status.FactionWarIconBoundary = \"50 50 8 8\";");
    PlayerSourceDouble::Advance(500);
    m_status->Refresh();
    ASSERT_TRUE(m_status->HitTestIcon({52, 52}));
    EXPECT_EQ(m_status->BuildTooltip(), "Legion is in battle.");
}

TEST_F(StatusPanelTest, slotsFollowTheDisplayFlagsTheLimitAndTheListAsItChanges)
{
    Panel();
    for (int i = 0; i < 18; ++i)
        Effect(i, false, 1000);
    Effect(100, true, 1000);
    Effect(101, true, 1000, ""); // no icon: no slot
    m_player.showDebuffs = false;
    ASSERT_TRUE(m_status->Refresh());
    EXPECT_EQ(m_status->BuffCount(), 16u);
    EXPECT_EQ(m_status->BuffSlot(15).entryId, 15);
    EXPECT_EQ(m_status->DebuffCount(), 0u);
    // Within the interval the slots stay; after it they follow the list, entries gone included.
    m_player.showDebuffs = true;
    m_player.effects.erase(m_player.effects.begin(), m_player.effects.begin() + 17);
    PlayerSourceDouble::Advance(499);
    m_status->Refresh();
    EXPECT_EQ(m_status->BuffCount(), 16u);
    PlayerSourceDouble::Advance(1);
    m_status->Refresh();
    EXPECT_EQ(m_status->BuffCount(), 1u);
    EXPECT_EQ(m_status->BuffSlot(0).entryId, 17);
    EXPECT_EQ(m_status->DebuffCount(), 1u);
    EXPECT_TRUE(m_status->BuffSlot(1).icon.isNull());
    // Without a player the panel draws nothing and keeps its slots.
    m_player.hasPlayer = false;
    PlayerSourceDouble::Advance(500);
    EXPECT_FALSE(m_status->Refresh());
    EXPECT_EQ(m_status->BuffCount(), 1u);
}

TEST_F(StatusPanelTest, iconsDrawOnTheirFramesAndTheAppearAnimationClearsTheMarkByItsId)
{
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/ani_1.png"), 2, 2, kLight));
    for (int i = 2; i <= 6; ++i)
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/ani_" + std::to_string(i) + ".png"), 2, 2, kEffect));
    Rescan();
    Panel("BufferIconBack = \"ui/gui/frame\"; bufaniname = \"ui/gui/ani\"; updateintervalani = 100;");
    Effect(7, false, 5000);
    m_player.effects[0].newlyGained = true;
    Draw("Status");
    // The frame one pixel around the icon at (2, 2) .. (9, 9), the first frame centred on it.
    Expect({{1, 1, kFrame}, {2, 2, kIcon}, {9, 9, kIcon}, {5, 5, kLight}, {6, 6, kLight}, {11, 5, kBackground}});
    for (int frame = 0; frame < 6; ++frame)
    {
        PlayerSourceDouble::Advance(101);
        Draw("Status");
    }
    EXPECT_EQ(m_status->BuffSlot(0).animating, 0);
    ASSERT_EQ(m_player.cleared.size(), 1u);
    EXPECT_EQ(m_player.cleared[0], 7);
    EXPECT_FALSE(m_player.effects[0].newlyGained);
}

TEST_F(StatusPanelTest, repeatedResizesScaleTheIconRectanglesFromTheScriptValues)
{
    Panel();
    m_status->SetInitExtent({64, 64});
    for (int i = 0; i < 2; ++i)
    {
        m_status->SetBounds({0, 0}, {128, 128});
        EXPECT_EQ(m_status->m_bufferBoundary.point.x, 4);
        EXPECT_EQ(m_status->m_bufferIconBoundary[3].point.x, 60);
        EXPECT_EQ(m_status->m_debufferIconBoundary[15].extent.x, 16);
    }
    m_status->SetBounds({0, 0}, {64, 64});
    EXPECT_EQ(m_status->m_bufferIconBoundary[3].point.x, 30);
}
} // namespace
