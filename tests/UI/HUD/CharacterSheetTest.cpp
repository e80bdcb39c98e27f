// The character sheet's data source: the fields after a fill, the title lookups and the page
// script called once per interval while the sheet is visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/GameObjects/Player.h"
#include "HudFrameFixture.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/HUD/HudFrame.h"
#include "UI/HUD/UIPlayerInfo.h"
#include "UITestSupport.h"

namespace
{
class SheetTest : public HudFrameFixture
{
  protected:
    CUIPlayerInfo* Build()
    {
        Eval("new CUIPlayerInfo(Sheet) { extent = \"64 64\"; UpdateInterval = 1000; }; TestCanvas.addObject(Sheet);");
        return dynamic_cast<CUIPlayerInfo*>(LookupObject("Sheet"));
    }
};
} // namespace

TEST_F(SheetTest, aFillWritesTheFieldsTheScriptReads)
{
    CUIPlayerInfo* sheet = Build();
    ASSERT_NE(sheet, nullptr);
    m_local->SetName("Aster");
    m_local->m_pkValue = 3;
    m_local->m_spirit = 40000;
    m_local->m_physical = 0xFFFF; // read signed
    m_local->m_operation = 12;
    m_local->m_freePotential = 5;
    m_local->m_criticalBase = -20;
    m_local->m_criticalBonus = 5;
    m_local->m_killCount = 7;
    m_local->m_pkKillCount = 2;
    const RHXi32 ranges[6] = {10, 20, 3, 4, 50, 60};
    // The ranges arrive with the ghost updates; the test writes them in place.
    std::copy(std::begin(ranges), std::end(ranges), const_cast<RHXi32*>(m_local->GetDamageRanges()));
    m_local->m_statA = {100, 0, 50, 0};
    m_local->m_titles[2] = 5;
    Eval("Sheet.UpdateInterfaceInfo(0);");
    const struct
    {
        const char* field;
        const char* value;
    } rows[] = {{"playerName", "Aster"},       {"playerPKValue", "3"},        {"yinian", "40000"},
                {"physical", "-1"},            {"operation", "12"},           {"points", "5"},
                {"baoji", "0"},                {"jisha", "7"},                {"eyijisha", "2"},
                {"playerMainHand", "10-20"},   {"playerAssistant", "3-4"},    {"playerLeftShoulder", "50-60"},
                {"playerLaserFastness", "150"}, {"playerBiology", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(Eval(std::string("return Sheet.") + row.field + ";"), row.value) << row.field;
    EXPECT_EQ(Eval("return Sheet.GetTitleID(2);"), "5");
    EXPECT_EQ(Eval("return Sheet.GetTitleID(19);"), "0");
    EXPECT_EQ(Eval("return Sheet.GetTitleID(-1);"), "0");
    EXPECT_EQ(Eval("return Sheet.GetTitleName(19);"), "");
    EXPECT_EQ(Eval("return Sheet.GetTitleName(2);"), "") << "no such title in the table";
    EXPECT_EQ(Eval("return GetPlayerName();"), "Aster");
    // A script that overwrote a field gets the control's text back with the next fill.
    Eval("Sheet.playerName = \"Someone\";");
    Eval("Sheet.UpdateInterfaceInfo(0);");
    EXPECT_EQ(Eval("return Sheet.playerName;"), "Aster");
    sLocal = nullptr;
    Eval("Sheet.UpdateInterfaceInfo(0);");
    EXPECT_EQ(Eval("return Sheet.playerName;"), "Aster") << "without a player nothing changes";
    EXPECT_EQ(Eval("return GetPlayerName();"), "");
    EXPECT_EQ(Eval("return Sheet.GetTitleID(2);"), "0");
}

TEST_F(SheetTest, thePageScriptRunsOncePerIntervalWhileVisible)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("SelectViewStatusInfo");
    CUIPlayerInfo* sheet = Build();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(console.Calls(), std::vector<std::string>{"SelectViewStatusInfo(0)"}) << "at wake-up";
    console.Clear();
    Eval("Sheet.UpdateInterfaceInfo(3);");
    Draw(sheet);
    sNow += 999;
    Draw(sheet);
    EXPECT_TRUE(console.Calls().empty());
    sNow += 1;
    Draw(sheet);
    Draw(sheet);
    EXPECT_EQ(console.Calls(), std::vector<std::string>{"SelectViewStatusInfo(3)"});
    Eval("Sheet.UpdateInterfaceInfo(0);");
    sNow += 1000;
    Draw(sheet);
    EXPECT_EQ(console.Calls().back(), "SelectViewStatusInfo(0)");
    console.Clear();
    Eval("Sheet.setVisible(false);");
    sNow += 5000;
    sheet->PeriodicCall();
    EXPECT_TRUE(console.Calls().empty()) << "a hidden sheet makes no calls";
}
