// The life bars' four fill directions with their exact rectangles, empty bars without a maximum,
// and the creation icon's names from SetData.
#include <gtest/gtest.h>

#include <string>

#include "GamePlay/GameObjects/Player.h"
#include "HudFrameFixture.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/HUD/HudFrame.h"
#include "UI/HUD/UICreatePlayerIcon.h"
#include "UI/HUD/UIPlayerFirstLifeInfo.h"
#include "UITestSupport.h"

namespace
{
std::string Rect(const CRectI& r)
{
    return std::to_string(r.point.x) + " " + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + " " +
           std::to_string(r.extent.y);
}

class LifeBarsTest : public HudFrameFixture
{
};
} // namespace

TEST(LifeBarRects, eachModeKeepsItsPartOfTheImage)
{
    CRectI extent;
    extent.Set(10, 20, 101, 8);
    const CPoint2I offset{100, 200};
    const struct
    {
        RHXi32 mode;
        const char* dst;
        const char* src;
    } rows[] = {{CUIPlayerFirstLifeInfo::ModeBack, "110 220 50 8", "0 0 32 16"},
                {CUIPlayerFirstLifeInfo::ModeFront, "160 220 50 8", "32 0 32 16"},
                {CUIPlayerFirstLifeInfo::ModeUp, "110 224 101 4", "0 8 64 8"},
                {CUIPlayerFirstLifeInfo::ModeDown, "110 220 101 4", "0 0 64 8"}};
    for (const auto& row : rows)
    {
        CRectI dst, src;
        CUIPlayerFirstLifeInfo::BarRects(row.mode, 0.5f, extent, offset, 64, 16, dst, src);
        EXPECT_EQ(Rect(dst), row.dst) << row.mode;
        EXPECT_EQ(Rect(src), row.src) << row.mode;
    }
    // Above the maximum the bar grows past its extent.
    CRectI dst, src;
    CUIPlayerFirstLifeInfo::BarRects(CUIPlayerFirstLifeInfo::ModeBack, 1.5f, extent, offset, 64, 16, dst, src);
    EXPECT_EQ(dst.extent.x, 151);
}

TEST_F(LifeBarsTest, ratiosComeFromThePlayerAndAMaximumOfZeroIsEmpty)
{
    Eval("new CUIPlayerFirstLifeInfo(L) { extent = \"64 64\"; RenderMode = \"front\"; };"
         " TestCanvas.addObject(L);");
    auto* bars = dynamic_cast<CUIPlayerFirstLifeInfo*>(LookupObject("L"));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->m_renderMode, CUIPlayerFirstLifeInfo::ModeFront);
    EXPECT_EQ(Eval("return L.RenderMode;"), "front");
    m_local->m_hp = 0, m_local->m_baseMaxHP = 100;
    m_local->m_esp = 30, m_local->m_baseMaxESP = 0;
    m_local->m_sp = 150, m_local->m_baseMaxSP = 100;
    ASSERT_TRUE(bars->UpdateRatios());
    EXPECT_EQ(bars->m_hpRatio, 0.0f);
    EXPECT_EQ(bars->m_espRatio, 0.0f) << "no maximum: empty, no division";
    EXPECT_FLOAT_EQ(bars->m_spRatio, 1.5f);
    sLocal = nullptr;
    EXPECT_FALSE(bars->UpdateRatios());
}

TEST_F(LifeBarsTest, theCreationIconNamesItsImagesFromTheFiveValues)
{
    Eval("new CUICreatePlayerIcon(C) { extent = \"32 32\"; }; TestCanvas.addObject(C);");
    auto* icon = dynamic_cast<CUICreatePlayerIcon*>(LookupObject("C"));
    ASSERT_NE(icon, nullptr);
    Eval("C.SetData(0, 1); C.SetData(1, 4); C.SetData(2, 0); C.SetData(3, 7); C.SetData(4, 2);");
    EXPECT_STREQ(icon->m_faceName, "Data/Character/Player/face/Player_Face_01_1040.png");
    EXPECT_STREQ(icon->m_hairName, "Data/Character/Player/face/Player_Hair_01_2072.png");
    Eval("C.SetData(-1, 9); C.SetData(5, 9);");
    EXPECT_STREQ(icon->m_faceName, "Data/Character/Player/face/Player_Face_01_1040.png") << "indexes outside 0..4";
    EXPECT_EQ(icon->m_values[0], 1);
    EXPECT_EQ(icon->m_values[4], 2);
}
