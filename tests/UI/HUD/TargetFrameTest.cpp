// The target frame over a selection made by the test: level colours, names by kind and camp, the
// status tooltip times, the right click's six numbers and the window hidden when the selection
// dies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/FilePath.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "HudFrameFixture.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/HUD/HudFrame.h"
#include "UI/HUD/UIObjectIcon.h"
#include "UITestSupport.h"

namespace
{
class TargetFrameTest : public HudFrameFixture
{
  protected:
    TargetFrameTest() : HudFrameFixture(12) {}
    void SetUp() override
    {
        HudFrameFixture::SetUp();
        m_local->SetName("Aster");
        m_local->m_level = 20;
        m_connection.SetControlObject(m_local.get());
    }
    void TearDown() override
    {
        GetClientGameplayState().SetSelectObject(nullptr);
        HudFrameFixture::TearDown();
    }
    void ReleaseWorld() override { m_connection.SetControlObject(nullptr); }
    CUIObjectIcon* Build()
    {
        Eval("new CUIControlBase(GUIWindow03) { extent = \"64 64\"; new CUIObjectIcon(O) { extent = \"64 64\";"
             " BackgroundBoundary = \"0 0 64 64\"; HpBarBoundary = \"0 40 40 8\"; UpdateInterval = 300; }; };"
             " TestCanvas.addObject(GUIWindow03);");
        return dynamic_cast<CUIObjectIcon*>(LookupObject("O"));
    }
    bool Next(CUIObjectIcon* icon)
    {
        sNow += 300;
        return icon->UpdateData();
    }
    static CUIControlBase* Window() { return CUIControlBase::AsControl(LookupObject("GUIWindow03")); }

    GameplayDoubles::CapturingGameConn m_connection;
};
} // namespace

TEST(TargetFrameRules, levelColoursNameColoursAndStatusTimes)
{
    const struct
    {
        RHXi32 d;
        RHXu32 rgb;
    } levels[] = {{16, 0xFF0000}, {15, 0xF47A02}, {7, 0xF47A02}, {6, 0xE0F214}, {4, 0xE0F214}, {3, 0xFFFFFF},
                  {-3, 0xFFFFFF}, {-4, 0x29EF01}, {-6, 0x29EF01}, {-7, 0x147AD9}, {-15, 0x147AD9}, {-16, 0xD6E3BC}};
    for (const auto& row : levels)
        EXPECT_EQ(CUIObjectIcon::LevelColor(row.d), row.rgb) << row.d;
    EXPECT_EQ(CUIObjectIcon::MonsterNameColor(0, 0, 1, false), 0xFFFF00u);
    EXPECT_EQ(CUIObjectIcon::MonsterNameColor(0, 0, 1, true), 0xFF0000u);
    EXPECT_EQ(CUIObjectIcon::MonsterNameColor(0, 0, 0, false), 0xFFFF00u) << "camp 0 against PK 0 ignores hostility";
    EXPECT_EQ(CUIObjectIcon::MonsterNameColor(1, 0, 0, false), 0xFF0000u);
    EXPECT_EQ(CUIObjectIcon::MonsterNameColor(0, 3, 1, false), 0xFFFF00u);
    EXPECT_EQ(CUIObjectIcon::MonsterNameColor(2, 0, 1, true), 0xFF0000u);
    const struct
    {
        RHXu32 ms;
        const char* tail;
    } times[] = {{30000, "Remaining Time  31S<spop>\n"}, {60000, "Remaining Time  61S<spop>\n"},
                 {60001, "Remaining Time  2Min<spop>\n"}, {0, "Remaining Time  1S<spop>\n"}};
    char text[512];
    for (const auto& row : times)
    {
        CUIObjectIcon::StatusTooltip(text, sizeof text, "Haste", "Runs faster.", row.ms);
        const std::string s = text;
        const std::string head = "<lmargin:6><spush><font:\xCB\xCE\xCC\xE5:16><color:FFFF00>Haste";
        EXPECT_EQ(s.substr(0, head.size()), head);
        EXPECT_NE(s.find("Haste<spop>\nRuns faster.\n"), std::string::npos);
        ASSERT_GE(s.size(), std::strlen(row.tail));
        EXPECT_EQ(s.substr(s.size() - std::strlen(row.tail)), row.tail) << row.ms;
    }
}

TEST_F(TargetFrameTest, theFrameFollowsTheSelectionByKind)
{
    CUIObjectIcon* icon = Build();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->UpdateData());
    EXPECT_FALSE(icon->m_hasData);
    EXPECT_FALSE(Window()->IsVisible()) << "no selection: the window is hidden";

    CMonsterObjectData wolfData;
    wolfData.m_displayName = "Grey Wolf";
    wolfData.m_faceFile = "wolf.png";
    wolfData.m_hostility = 1;
    CMonsterObject wolf;
    ASSERT_TRUE(wolf.OnNewDataBlock(&wolfData));
    wolf.m_level = 36;
    wolf.m_hp = 30, wolf.m_baseMaxHP = 120;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetSelectObject(&wolf);
    ASSERT_TRUE(Next(icon));
    EXPECT_TRUE(icon->m_hasData);
    EXPECT_TRUE(Window()->IsVisible());
    EXPECT_STREQ(icon->m_name, "Grey Wolf");
    EXPECT_STREQ(icon->m_level, "36");
    EXPECT_STREQ(icon->m_faceName, "Data/Character/Monster/face/wolf.png");
    EXPECT_FLOAT_EQ(icon->m_hpPercent, 25.0f);
    EXPECT_FLOAT_EQ(icon->m_nameColor.b, 0.0f);
    EXPECT_FLOAT_EQ(icon->m_nameColor.g, 1.0f) << "yellow out of battle";
    wolf.m_inBattle = true;
    ASSERT_TRUE(Next(icon));
    EXPECT_FLOAT_EQ(icon->m_nameColor.g, 0.0f) << "red in battle";

    // The right click on a monster raises nothing.
    Eval("function CUIObjectIcon::OnRightMouseUp(%this, %x, %y, %a, %b, %c, %d) { $six = %x SPC %y SPC %a SPC %b SPC %c SPC %d; }");
    Eval("$six = \"\";");
    UIEvent click;
    click.point = {10, 12};
    icon->OnRightMouseUp(click);
    EXPECT_EQ(Eval("return $six;"), "");

    // The selection dies: the window goes within one interval.
    wolf.m_alive = false;
    ASSERT_TRUE(Next(icon));
    EXPECT_FALSE(Window()->IsVisible());

    CNpcObjectData rowanData;
    rowanData.m_displayName = "Rowan";
    rowanData.m_faceFile = "rowan.png";
    CNpcObject rowan;
    ASSERT_TRUE(rowan.OnNewDataBlock(&rowanData));
    state.SetSelectObject(&rowan);
    ASSERT_TRUE(Next(icon));
    EXPECT_STREQ(icon->m_name, "Rowan");
    EXPECT_STREQ(icon->m_level, "");
    EXPECT_FLOAT_EQ(icon->m_hpPercent, 100.0f);
    EXPECT_FLOAT_EQ(icon->m_espPercent, 100.0f);
    EXPECT_STREQ(icon->m_faceName, "Data/Character/NPC/face/rowan.png");
    EXPECT_NEAR(icon->m_nameColor.r, 0x92 / 255.0f, 1e-5);

    // Oneself selected: the player's portrait, and the right click passes 1 as the last number.
    state.SetSelectObject(m_local.get());
    m_local->m_hp = 10, m_local->m_baseMaxHP = 0;
    ASSERT_TRUE(Next(icon));
    EXPECT_STREQ(icon->m_name, "Aster");
    EXPECT_STREQ(icon->m_faceName, "Data/Character/Player/face/Player_Face_01_1000.png");
    EXPECT_EQ(icon->m_hpPercent, 0.0f) << "no maximum: an empty bar";
    icon->OnRightMouseUp(click);
    EXPECT_EQ(Eval("return $six;"), "10 12 0 0 0 1");
    state.SetSelectObject(nullptr);
}

TEST_F(TargetFrameTest, aFrameWokenBeforeThePlayerArrivedWorksOnceSheDoes)
{
    sLocal = nullptr;
    CUIObjectIcon* icon = Build();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsAwake());
    EXPECT_FALSE(icon->UpdateData());
    sLocal = m_local.get();
    GetClientGameplayState().SetSelectObject(m_local.get());
    ASSERT_TRUE(Next(icon));
    EXPECT_TRUE(Window()->IsVisible());
    EXPECT_EQ(icon->m_playerLevel, 20);
    GetClientGameplayState().SetSelectObject(nullptr);
}
