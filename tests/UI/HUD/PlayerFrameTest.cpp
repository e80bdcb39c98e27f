// The portrait names, the head control and the player frame over a player made by the test with
// an injected clock: name colours, bars, the low-HP warning, the HP change digits, the frame
// animations, the bonus tooltips and clicks on the frame; drawn on Mesa.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/FileStream.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/CombatResult.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "HudFrameFixture.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/HUD/HudFrame.h"
#include "UI/HUD/UIPlayerHead.h"
#include "UI/HUD/UIPlayerIcon.h"
#include "UITestSupport.h"
#include "NullPlayControl.h"

namespace
{
// The play control's middle band as far as the frames post to it.
class BandRecorder : public NullPlayControl
{
  public:
    void PostMiddleScreenMessage(const char* text, RHXi32 code, RHXi32) override
    {
        middle.push_back(std::string(text) + "/" + std::to_string(code));
    }
    std::vector<std::string> middle;
};

class FrameTest : public HudFrameFixture
{
  protected:
    FrameTest() : HudFrameFixture(12) {}
    void SetUp() override
    {
        HudFrameFixture::SetUp();
        std::filesystem::create_directories(m_dir.Path("Client/GUI/Skins_en"));
        std::filesystem::create_directories(m_dir.Path("Data/Character/Player/face"));
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        for (int d = 0; d <= 9; ++d)
        {
            // Digit d is (2d + 2) pixels wide and 10 high, so it is shown (d + 1) x 5.
            Image("Client/GUI/Skins_en/UIincrease" + std::to_string(d) + ".png", 2 * d + 2, 10, {0, 255, 0, 255});
            Image("Client/GUI/Skins_en/UIreduce" + std::to_string(d) + ".png", 2 * d + 2, 10, {255, 0, 0, 255});
        }
        for (int i = 1; i <= 8; ++i)
            Image("Client/GUI/Skins_en/low_" + std::to_string(i) + ".png", 4, 4, {255, 255, 0, 255});
        for (int i = 1; i <= 6; ++i)
            Image("Client/GUI/Skins_en/esp_" + std::to_string(i) + ".png", 4, 4, {0, 255, 255, 255});
        for (int i = 1; i <= 5; ++i)
            Image("Client/GUI/Skins_en/crit_" + std::to_string(i) + ".png", 4, 4, {255, 0, 255, 255});
        Image("Client/GUI/Skins_en/hpbar.png", 4, 4, {200, 0, 0, 255});
        Image("Client/GUI/Skins_en/espbar.png", 4, 4, {0, 0, 200, 255});
        Image("Client/GUI/Skins_en/flash.png", 4, 4, {255, 255, 255, 255});
        Image("Data/Character/Player/face/Player_Face_01_1031.png", 4, 4, {0, 0, 255, 255});
        Image("Data/Character/Player/face/Player_Hair_01_2000.png", 4, 4, {255, 255, 255, 0});
        ScanFolders();
        m_local->SetName("Briar");
        m_local->m_face = 3;
        m_local->m_faceSkin = 1;
        m_local->m_level = 12;
        Vitals(500, 500, 100, 100, 40, 100);
        CUIPlayerIcon::sLowHpRemembered = 100.0f;
        TakePlayerFrameRefresh();
    }
    void TearDown() override
    {
        GetClientGameplayState().ClearPrepareAction();
        GetClientGameplayState().CancelAction();
        HudFrameFixture::TearDown();
        g_ItemRepository.Clear();
    }
    void Image(const std::string& path, int w, int h, CColorI c)
    {
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path(path), w, h, c)) << path;
    }
    static void ScanFolders()
    {
        ClearFilePathCache();
        const char* folders[] = {UITest::kModFolder, "Client", "Data"};
        gResourceManager->SetModPaths(3, folders);
    }
    void Vitals(RHXi32 hp, RHXi32 maxHp, RHXi32 sp, RHXi32 maxSp, RHXi32 esp, RHXi32 maxEsp)
    {
        m_local->m_hp = hp, m_local->m_baseMaxHP = maxHp;
        m_local->m_sp = sp, m_local->m_baseMaxSP = maxSp;
        m_local->m_esp = esp, m_local->m_baseMaxESP = maxEsp;
    }
    template <class T> T* Build(const char* cls, const std::string& fields)
    {
        Eval(std::string("new CUIControlBase(Dialog) { extent = \"64 64\"; new ") + cls + "(F) { extent = \"64 64\"; " +
             fields + " }; }; TestCanvas.addObject(Dialog);");
        return dynamic_cast<T*>(LookupObject("F"));
    }
    CUIPlayerIcon* BuildIcon(const std::string& more = "")
    {
        return Build<CUIPlayerIcon>("CUIPlayerIcon",
                                    "IconBoundary = \"0 0 32 32\"; HpBarBoundary = \"0 40 40 8\"; MpBarBoundary = \"0 48 40 8\";"
                                    " Hp2BarBoundary = \"0 56 40 8\"; AttackModeBoundary = \"48 0 16 16\"; UpdateInterval = 300;" +
                                        more);
    }

};
} // namespace

TEST(PortraitNames, framesAddOneToTheSexAndTheHeadControlDoesNot)
{
    char face[HudFrame::kPortraitNameSize], hair[HudFrame::kPortraitNameSize];
    HudFrame::FrameFaceName(face, sizeof face, 1 + 1, 5, 3);
    HudFrame::FrameHairName(hair, sizeof hair, 1 + 1, 2, 0);
    EXPECT_STREQ(face, "Data/Character/Player/face/Player_Face_02_1053.png");
    EXPECT_STREQ(hair, "Data/Character/Player/face/Player_Hair_02_2020.png");
    HudFrame::HeadFaceName(face, sizeof face, 1, 5, 3);
    HudFrame::HeadHairName(hair, sizeof hair, 1, 2, 0);
    EXPECT_STREQ(face, "Data/Character/Player/face/Playerhead_1_53.png");
    EXPECT_STREQ(hair, "Data/Character/Player/face/Playerhair_1_20.png");
    HudFrame::FrameHairName(hair, sizeof hair, 0 + 1, 12, 4);
    EXPECT_STREQ(hair, "Data/Character/Player/face/Player_Hair_01_2124.png");
    HudFrame::MonsterFaceName(face, sizeof face, "wolf.png");
    EXPECT_STREQ(face, "Data/Character/Monster/face/wolf.png");
    HudFrame::NpcFaceName(face, sizeof face, "rowan.png");
    EXPECT_STREQ(face, "Data/Character/NPC/face/rowan.png");
    // Values out of range make longer names, cut at the buffer and terminated.
    HudFrame::FrameFaceName(face, sizeof face, -2147483647, 65535, -70000);
    EXPECT_EQ(std::string(face).size(), sizeof face - 1);
    HudFrame::MonsterFaceName(face, sizeof face, std::string(200, 'x').c_str());
    EXPECT_EQ(std::string(face).size(), sizeof face - 1);
}

TEST(PortraitNames, nameColoursFollowThePkStanding)
{
    Player player;
    const struct
    {
        RHXi32 pk;
        RHXu32 flags;
        bool pvp;
        RHXu32 rgb;
    } rows[] = {{0, 0, false, 0xFFFFFF}, {0, 0, true, 0x9D38E0}, {1, 0, true, 0xFF8787}, {4, 0, false, 0xFF8787},
                {5, 0, false, 0xFF0000}, {9, 0, false, 0xFF0000}, {10, 0, false, 0x860000}, {0, 0x10, false, 0x860000},
                {0, 0x20, true, 0x860000}, {3, 0x40, false, 0xFF8787}};
    for (const auto& row : rows)
    {
        player.m_pkValue = row.pk;
        player.m_pkFlags = row.flags;
        player.SetOptionWord(row.pvp ? static_cast<RHXu32>(Player::OptionPvP) : 0u);
        CColorF expected;
        expected.setFromRGB(row.rgb, 1.0f);
        const CColorF got = HudFrame::PlayerNameColor(player);
        EXPECT_FLOAT_EQ(got.r, expected.r) << row.pk << " " << row.flags;
        EXPECT_FLOAT_EQ(got.g, expected.g) << row.pk << " " << row.flags;
        EXPECT_FLOAT_EQ(got.b, expected.b) << row.pk << " " << row.flags;
        EXPECT_FLOAT_EQ(got.a, 1.0f);
    }
}

TEST(PortraitNames, barsWithoutAMaximumAreEmpty)
{
    EXPECT_EQ(HudFrame::Percent(50, 0), 0.0f);
    EXPECT_EQ(HudFrame::Percent(50, -10), 0.0f);
    EXPECT_EQ(HudFrame::Percent(100, 500), 20.0f);
    EXPECT_EQ(HudFrame::Percent(900, 500), 100.0f);
    EXPECT_EQ(HudFrame::Percent(-5, 500), 0.0f);
    EXPECT_EQ(HudFrame::BarWidth(40, 20.0f), 8);
    EXPECT_EQ(HudFrame::BarWidth(40, 0.0f), 0);
    EXPECT_EQ(HudFrame::BarWidth(33, 50.0f), 16);
    EXPECT_EQ(HudFrame::BarWidth(2147483647, 100.0f), 0) << "no undefined conversion";
}

TEST_F(FrameTest, theHeadControlKeepsItsFirstCharacterUntilItSleeps)
{
    m_local->m_sex = 1;
    m_local->m_hair = 2;
    m_local->m_face = 5;
    m_local->m_faceSkin = 3;
    Image("Data/Character/Player/face/Playerhead_1_53.png", 4, 4, {0, 0, 255, 255});
    ScanFolders();
    auto* head = Build<CUIPlayerHead>("CUIPlayerHead", "playerBound = \"0 0 16 16\";");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Eval("return F.playerBound;"), "0 0 16 16");
    Draw(head);
    EXPECT_STREQ(head->m_headName, "Data/Character/Player/face/Playerhead_1_53.png");
    EXPECT_STREQ(head->m_hairName, "Data/Character/Player/face/Playerhair_1_20.png");
    m_gl.ExpectPixels({{8, 8, CColorI{0, 0, 255, 255}}}, 3);
    m_local->m_hair = 7;
    Draw(head);
    EXPECT_STREQ(head->m_hairName, "Data/Character/Player/face/Playerhair_1_20.png") << "kept while awake";
    Eval("F.DeleOtherPlayerPoint();");
    Draw(head);
    m_gl.ExpectPixels({{8, 8, CColorI{0, 0, 255, 255}}}, 3);
    CObjectBase* dialog = LookupObject("Dialog");
    m_canvas->RemoveObject(dialog);
    m_canvas->AddObject(dialog);
    Draw(head);
    EXPECT_STREQ(head->m_hairName, "Data/Character/Player/face/Playerhair_1_70.png") << "after a sleep";

    // The interaction partner: none, so nothing is drawn although a local player exists.
    Eval("F.bIsOtherPlayer = true;");
    head->OnSleep();
    EXPECT_FALSE(head->UpdatePortrait());
    sLocal = nullptr;
    Eval("F.bIsOtherPlayer = false;");
    EXPECT_FALSE(head->UpdatePortrait());
}

TEST_F(FrameTest, theFrameReadsThePlayerOncePerInterval)
{
    CUIPlayerIcon* icon = BuildIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->UpdateData());
    EXPECT_STREQ(icon->m_name, "Briar");
    EXPECT_STREQ(icon->m_level, "12");
    EXPECT_FLOAT_EQ(icon->m_hpPercent, 100.0f);
    EXPECT_FLOAT_EQ(icon->m_espPercent, 40.0f);
    EXPECT_STREQ(icon->m_faceName, "Data/Character/Player/face/Player_Face_01_1031.png");
    EXPECT_STREQ(icon->m_hpText, "");
    m_local->m_hp = 100;
    m_local->m_pkValue = 5;
    sNow += 299;
    ASSERT_TRUE(icon->UpdateData());
    EXPECT_FLOAT_EQ(icon->m_hpPercent, 100.0f) << "within the interval nothing changes";
    sNow += 1;
    Eval("$Config::DisplayStatusNum = true;");
    ASSERT_TRUE(icon->UpdateData());
    EXPECT_FLOAT_EQ(icon->m_hpPercent, 20.0f);
    EXPECT_STREQ(icon->m_hpText, "100/500");
    EXPECT_FLOAT_EQ(icon->m_nameColor.g, 0.0f);
    // The refresh flag makes the next update read at once.
    m_local->m_hp = 250;
    sNow += 10;
    MarkPlayerFrameRefresh();
    ASSERT_TRUE(icon->UpdateData());
    EXPECT_FLOAT_EQ(icon->m_hpPercent, 50.0f);
    EXPECT_FALSE(IsPlayerFrameRefreshMarked());
    // No maximum: empty bars.
    Vitals(10, 0, 10, -1, 0, 0);
    sNow += 300;
    ASSERT_TRUE(icon->UpdateData());
    EXPECT_EQ(icon->m_hpPercent, 0.0f);
    EXPECT_EQ(icon->m_mpPercent, 0.0f);
    sLocal = nullptr;
    EXPECT_FALSE(icon->UpdateData());
}

TEST_F(FrameTest, hpChangesShowTheirDigitsForOneInterval)
{
    CUIPlayerIcon* icon = BuildIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->UpdateData());
    for (const CTextureRef& d : icon->m_digits)
        EXPECT_TRUE(d.isNull()) << "the first update only remembers the HP";
    const auto shown = [&]
    {
        std::string s;
        for (int i = 0; i < 4; ++i)
            if (const CTextureEntry* e = icon->m_digits[i].getEntry())
                s += std::to_string((e->bitmapWidth - 2) / 2);
        return s;
    };
    const auto healed = [&](RHXi32 from, RHXi32 to)
    {
        Vitals(to, 20000, 0, 0, 0, 0);
        sNow += 300;
        icon->UpdateData();
        (void)from;
    };
    Vitals(100, 20000, 0, 0, 0, 0);
    sNow += 300;
    icon->UpdateData();
    healed(100, 1334);
    EXPECT_EQ(shown(), "1234");
    EXPECT_STREQ(icon->m_digits[0].getEntry()->name, "Client/GUI/Skins_en/UIincrease1.png");
    // Widths 1+1, 2+1, 3+1, 4+1 halves: 2, 3, 4, 5 = 14 wide, 5 high, centred in the 32 x 32 icon.
    EXPECT_EQ(icon->m_digitRects[0].point.x, 9);
    EXPECT_EQ(icon->m_digitRects[0].point.y, 13);
    EXPECT_EQ(icon->m_digitRects[3].point.x, 9 + 2 + 3 + 4);
    healed(1334, 1327);
    EXPECT_EQ(shown(), "7");
    EXPECT_STREQ(icon->m_digits[3].getEntry()->name, "Client/GUI/Skins_en/UIreduce7.png");
    // Missing digits count as 1 x 1: the units digit of 7 sits after three of them.
    EXPECT_EQ(icon->m_digitRects[3].point.x, (32 - (3 + 8)) / 2 + 3);
    healed(1327, 11327);
    EXPECT_EQ(shown(), "0") << "10000 and more are shown modulo 10000";
    sNow += 300;
    icon->UpdateData();
    EXPECT_EQ(shown(), "") << "gone with the next update";
}

TEST_F(FrameTest, lowHpPlaysItsFramesAndWarnsOncePerDrop)
{
    BandRecorder band;
    CUIPlayerIcon* icon = BuildIcon("ImageHpName = \"Client/GUI/Skins_en/hpbar.png\"; hplowfilename = \"Client/GUI/Skins_en/low\";");
    ASSERT_NE(icon, nullptr);
    Vitals(100, 500, 0, 0, 0, 0);
    Eval("$Config::WarnLowHp = true; $Config::SetLowHpP = 30;");
    Draw(icon);
    // The fifth of the bar is covered by the low-HP frame (yellow), the rest is empty.
    m_gl.ExpectPixels({{4, 44, CColorI{255, 255, 0, 255}}, {20, 44, CColorI{0, 0, 0, 255}}}, 3);
    EXPECT_EQ(band.middle, std::vector<std::string>{"Your HP is low!/2"});
    const RHXi32 frame = icon->m_hpLowFrame;
    sNow += 100;
    Draw(icon);
    EXPECT_EQ(icon->m_hpLowFrame, (frame + 1) % 8);
    EXPECT_EQ(band.middle.size(), 1u) << "not on every frame";
    m_local->m_hp = 50;
    sNow += 300;
    Draw(icon);
    EXPECT_EQ(band.middle.size(), 2u) << "again when HP drops further";
    Draw(icon);
    EXPECT_EQ(band.middle.size(), 2u);
    // HP 0: no bar at all.
    m_local->m_hp = 0;
    Eval("$Config::WarnLowHp = false;");
    sNow += 300;
    Draw(icon);
    m_gl.ExpectPixels({{4, 44, CColorI{0, 0, 0, 255}}}, 3);
    EXPECT_EQ(CUIPlayerIcon::sLowHpRemembered, 100.0f);
}

TEST_F(FrameTest, barsFullEspFramesAndTheCriticalHitPlayOnce)
{
    CUIPlayerIcon* icon = BuildIcon("ImageHp2Name = \"Client/GUI/Skins_en/espbar.png\"; mpanifilename = \"Client/GUI/Skins_en/esp\";"
                                    " baojiedfilename = \"Client/GUI/Skins_en/crit\"; baojipos = \"40 20 8 8\";");
    ASSERT_NE(icon, nullptr);
    Vitals(250, 500, 50, 100, 40, 100);
    Draw(icon);
    // HP without an image: red fill from x + 3 over half the width; SP blue; ESP its image.
    m_gl.ExpectPixels({{2, 44, CColorI{0, 0, 0, 255}}, {10, 44, CColorI{255, 0, 0, 255}},
                       {25, 44, CColorI{0, 0, 0, 255}}, {10, 51, CColorI{0, 0, 255, 255}},
                       {8, 60, CColorI{0, 0, 200, 255}}, {30, 60, CColorI{0, 0, 0, 255}}},
                      3);
    EXPECT_FALSE(icon->m_hpLow[0].getEntry()) << "no stem, no frames";
    m_local->m_esp = 100;
    sNow += 300;
    Draw(icon);
    m_gl.ExpectPixels({{30, 60, CColorI{0, 255, 255, 255}}}, 3);

    EXPECT_EQ(Eval("return F.ShowBaoji(1);"), "1");
    int drawnFrames = 0;
    for (int step = 0; step < 8; ++step)
    {
        Draw(icon);
        if (icon->m_baojiOn || step < 5)
        {
            std::uint8_t rgba[4];
            m_gl.ReadPixel(44, 24, rgba);
            drawnFrames += rgba[0] == 255 && rgba[2] == 255 ? 1 : 0;
        }
        sNow += 100;
    }
    EXPECT_EQ(drawnFrames, 5);
    EXPECT_FALSE(icon->m_baojiOn) << "stops by itself";
    EXPECT_EQ(Eval("return F.ShowBaoji(1);"), "1");
    EXPECT_EQ(Eval("return F.ShowBaoji(0);"), "0");
    EXPECT_FALSE(icon->m_baojiOn);
}

TEST_F(FrameTest, theLevelUpFlashBlinksEvery200Ms)
{
    CUIPlayerIcon* icon = BuildIcon("ImageIconFlashName = \"Client/GUI/Skins_en/flash.png\"; IconFlashBoundary = \"48 40 8 8\";"
                                    " UpdateInterval = 100000;");
    ASSERT_NE(icon, nullptr);
    m_local->SetExperience(1000000000000LL);
    std::vector<bool> on;
    for (int step = 0; step < 6; ++step)
    {
        Draw(icon);
        on.push_back(icon->m_blinkOn);
        sNow += 100;
    }
    EXPECT_EQ(on, (std::vector<bool>{true, true, false, false, true, true}));
    EXPECT_EQ(Eval("return F.SetFlashStatus(\"FALSE\");"), "0");
    EXPECT_FALSE(icon->m_flash);
    EXPECT_EQ(Eval("return F.SetFlashStatus(\"TRUE\");"), "1");
}

TEST_F(FrameTest, hoverTooltipsShowBonusTimesAndTheAttackMode)
{
    Player::SetTickSource(TestClock);
    CUIPlayerIcon* icon = BuildIcon("BufferBoundary = \"0 32 8 8\"; BufferIconBoundary[0] = \"0 0 8 8\"; LevelBoundary2 = \"40 16 8 8\";");
    ASSERT_NE(icon, nullptr);
    m_local->SetExpBonusTimes(61, 0);
    ASSERT_TRUE(icon->UpdateData());
    const auto hover = [&](RHXi32 x, RHXi32 y)
    {
        icon->OnMouseMove(At(x, y));
        sNow += 300;
        icon->UpdateData();
        return std::string(icon->m_tooltip);
    };
    EXPECT_EQ(hover(2, 34), "Remaining time of double experience: 2 min (Active)\n ");
    m_local->SetExpBonusTimes(61, 200);
    EXPECT_EQ(hover(2, 34),
              "Remaining time of double experience: 2 min (Active)\n Remaining time of 1.5X experience: 3 min (pause)\n");
    m_local->SetExpBonusTimes(0, 120);
    EXPECT_EQ(hover(2, 34), "Remaining time of 1.5X experience: 2 min (Acrive)\n");
    EXPECT_EQ(hover(42, 18), "Level\n");
    m_local->m_attackMode = 3;
    EXPECT_EQ(hover(50, 2), "Free Mode");
    EXPECT_EQ(hover(62, 62), "");
    Player::SetTickSource(nullptr);
}

TEST_F(FrameTest, clicksSelectTheAttackModeSendsNothingAndAnItemIsUsedOnSelf)
{
    GameplayDoubles::CapturingGameConn connection;
    connection.SetControlObject(m_local.get());
    CUIPlayerIcon* icon = BuildIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->UpdateData());
    ClientGameplayState& state = GetClientGameplayState();
    m_local->m_level = 40;
    m_local->m_attackMode = 2;
    icon->OnMouseMove(At(50, 2));
    icon->OnMouseUp(At(50, 2));
    EXPECT_EQ(icon->m_attackModeShown, 2);
    EXPECT_EQ(connection.PostedCount(), 0u);
    EXPECT_EQ(state.GetSelectObject(), nullptr);

    icon->OnMouseMove(At(8, 8));
    icon->OnMouseUp(At(8, 8));
    EXPECT_EQ(state.GetSelectObject(), m_local.get());
    icon->OnMouseUp(At(8, 8, 2));
    EXPECT_EQ(state.GetTargetObject(), m_local.get());

    // A prepared potion in inventory cell 0 used on oneself: request 14 with the player's id.
    ItemTemplate potion;
    potion.ItemId = 9;
    potion.UseTargetFlags = 1;
    auto* shortcut = new ItemShortcut();
    auto* item = new CItem();
    item->SetTemplate(&potion);
    shortcut->ReplaceItem(item);
    ASSERT_TRUE(m_local->SetInventorySlot(0, OwnItemShortcut(shortcut)));
    m_local->m_objectId = 77;
    auto use = std::make_unique<ClientGameplayAction_ItemUse>();
    auto place = std::make_unique<ClientGameplayParam_ShortcutInfo>();
    place->slot = {1, 0, 0};
    ASSERT_TRUE(use->AddParam(std::move(place)));
    state.SetPrepareAction(std::move(use));
    icon->OnMouseMove(At(8, 8));
    ASSERT_NE(state.GetPrepareAction(), nullptr) << "hovering keeps the prepared use";
    icon->OnMouseUp(At(8, 8));
    EXPECT_EQ(state.GetPrepareAction(), nullptr);
    ASSERT_EQ(connection.PostedCount(), 1u);
    EXPECT_EQ(connection.Posted(0)->GetRequestCode(), 14u);
    ASSERT_GE(connection.Posted(0)->GetIntCount(), 1);
    EXPECT_EQ(connection.Posted(0)->GetIntArg(connection.Posted(0)->GetIntCount() - 1), 77);
    EXPECT_EQ(state.GetAction(), nullptr);
    m_local->SetInventorySlot(0, OwnedItemShortcut{});
}

TEST_F(FrameTest, aRightClickHandsTheCanvasPointToTheScript)
{
    CUIPlayerIcon* icon = BuildIcon();
    ASSERT_NE(icon, nullptr);
    Eval("function CUIPlayerIcon::OnRightMouseUp(%this, %x, %y, %team, %leader) { $rightUp = %x SPC %y SPC %team SPC %leader; }");
    icon->OnRightMouseUp(At(30, 20));
    EXPECT_EQ(Eval("return $rightUp;"), "30 20 0 0");
}

TEST_F(FrameTest, theFrameAtHalfHpMatchesTheGoldenImage)
{
    Image("Client/GUI/Skins_en/back.png", 8, 8, {40, 52, 68, 255});
    ScanFolders();
    CUIPlayerIcon* icon = BuildIcon("BackgroundBoundary = \"0 0 64 64\"; BackgroundFilename = \"Client/GUI/Skins_en/back.png\";"
                                    " ImageHpName = \"Client/GUI/Skins_en/hpbar.png\"; NameBoundary = \"34 2 30 14\";"
                                    " IconBoundary = \"2 2 30 30\";");
    ASSERT_NE(icon, nullptr);
    Vitals(250, 500, 30, 100, 100, 0);
    Draw(icon);
    GLActiveTable.glFinish();
    m_gl.ExpectMatchesGolden("tests/UI/HUD/golden/PlayerFrameHalfHp.png", "ZEV_KEEP_PLAYER_FRAME_SHOT");
}
