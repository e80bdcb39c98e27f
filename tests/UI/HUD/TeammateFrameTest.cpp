// The teammate frames over a team made by the test: display order with the leader first, members
// out of view, the revive animation, the bar colours, the team requests, the selection functions
// and the forwarding of pointer events outside the members; drawn on Mesa.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GSurface.h"
#include "HudFrameFixture.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/HUD/HudFrame.h"
#include "UI/HUD/UIPlayerIcon.h"
#include "UI/HUD/UITeammateIcon.h"
#include "UITestSupport.h"

namespace
{
class TeamFrameTest : public HudFrameFixture
{
  protected:
    TeamFrameTest() : HudFrameFixture(12) {}
    void SetUp() override
    {
        HudFrameFixture::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        std::filesystem::create_directories(m_dir.Path("Client/GUI/Skins_en"));
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("Client/GUI/Skins_en/alive_" + std::to_string(i) + ".png"), 4, 4,
                                         CColorI{255, 255, 255, 255}));
        ClearFilePathCache();
        const char* folders[] = {UITest::kModFolder, "Client"};
        gResourceManager->SetModPaths(2, folders);
        m_local->m_playerId = 1;
        m_local->m_teamRole = 2;
        m_local->m_teamList = &m_team;
        m_team.Reset(7);
    }
    void ReleaseWorld() override
    {
        for (auto& p : m_members)
            UnregisterPlayer(p.get());
        m_members.clear();
        m_team.Reset(CTeamList::kNoTeam);
    }
    // A member record; in view adds a registered player with the HP given.
    Player* Member(RHXu32 id, const char* name, bool leader, bool inView, RHXi32 hp = 100, RHXi32 maxHp = 100)
    {
        Player* player = nullptr;
        if (inView)
        {
            auto& p = m_members.emplace_back(std::make_unique<Player>());
            p->m_playerId = id;
            p->m_hp = hp;
            p->m_baseMaxHP = maxHp;
            p->m_level = 30;
            RegisterPlayer(p.get());
            player = p.get();
        }
        TeamMemberInfo info;
        info.playerId = id;
        std::snprintf(info.name, sizeof info.name, "%s", name);
        info.leader = leader ? 1 : 0;
        info.level = 9;
        m_team.AddMember(info);
        return player;
    }
    CUITeammateIcon* Build(const std::string& more = "")
    {
        Eval("new CUIControlBase(Dialog) { extent = \"64 64\"; new CUITeammateIcon(T) { extent = \"64 64\";"
             " TeammateBoundary[0] = \"0 0 64 12\"; TeammateBoundary[1] = \"0 16 64 12\"; TeammateBoundary[2] = \"0 32 64 12\";"
             " TeammateBoundary[3] = \"0 48 64 12\"; HpBarBoundary = \"0 0 40 6\"; UpdateInterval = 1000; " +
             more + " }; }; TestCanvas.addObject(Dialog);");
        return dynamic_cast<CUITeammateIcon*>(LookupObject("T"));
    }

    CTeamList m_team;
    std::vector<std::unique_ptr<Player>> m_members;
};
} // namespace

TEST(TeammateOrder, theLeaderTakesTheFirstSlotAndFourSlotsAreTheMost)
{
    // Leader 2 of three: member 2 in slot 0, 0 in 1, 1 in 2.
    EXPECT_EQ(CUITeammateIcon::SlotOfMember(2, 2), 0);
    EXPECT_EQ(CUITeammateIcon::SlotOfMember(0, 2), 1);
    EXPECT_EQ(CUITeammateIcon::SlotOfMember(1, 2), 2);
    for (RHXi32 s = 0; s < 3; ++s)
        EXPECT_EQ(CUITeammateIcon::SlotOfMember(CUITeammateIcon::MemberOfSlot(s, 2), 2), s);
    EXPECT_EQ(CUITeammateIcon::SlotOfMember(4, 0), -1) << "a fifth member has no slot";
    EXPECT_EQ(CUITeammateIcon::SlotOfMember(3, 5), -1);
    const struct
    {
        RHXi32 percent;
        CColorF expected;
    } rows[] = {{25, {0.75f, 0.25f, 0.0f, 1.0f}}, {0, {1, 0, 0, 1}}, {100, {0, 1, 0, 1}}};
    for (const auto& row : rows)
    {
        const CColorF c = CUITeammateIcon::Lerp({1, 0, 0, 1}, {0, 1, 0, 1}, row.percent);
        EXPECT_FLOAT_EQ(c.r, row.expected.r) << row.percent;
        EXPECT_FLOAT_EQ(c.g, row.expected.g) << row.percent;
        EXPECT_FLOAT_EQ(c.b, row.expected.b) << row.percent;
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
}

TEST_F(TeamFrameTest, membersAreShownLeaderFirstAndClicksActOnTheirMember)
{
    GameplayDoubles::CapturingGameConn connection;
    connection.SetControlObject(m_local.get());
    Player* first = Member(11, "Rook", false, true, 50, 200);
    Member(12, "Fern", false, false);
    Player* leader = Member(13, "Briar", true, true);
    CUITeammateIcon* icon = Build();
    ASSERT_NE(icon, nullptr);
    Draw(icon);
    EXPECT_STREQ(icon->m_slots[0].name, "Briar");
    EXPECT_STREQ(icon->m_slots[1].name, "Rook");
    EXPECT_STREQ(icon->m_slots[2].name, "Fern");
    EXPECT_TRUE(icon->m_slots[0].leader);
    // Rook, HP 50 of 200 without an HP image: a quarter of the bar from x + 3 in (0.75, 0.25, 0).
    EXPECT_EQ(icon->m_slots[1].hp, 25);
    m_gl.ExpectPixels({{6, 18, CColorI{191, 64, 0, 255}}, {15, 18, CColorI{0, 0, 0, 255}}}, 3);
    // Fern is out of view: full bars, the record's level and a grey name, drawn dimmed.
    EXPECT_EQ(icon->m_slots[2].hp, 100);
    EXPECT_EQ(icon->m_slots[2].sp, 100);
    EXPECT_STREQ(icon->m_slots[2].level, "9");
    EXPECT_FALSE(icon->m_slots[2].inView);
    EXPECT_FLOAT_EQ(icon->m_nameColor[2].r, 0.8f);
    std::uint8_t rgba[4];
    m_gl.ReadPixel(20, 34, rgba);
    EXPECT_LT(rgba[0], 200) << "dimmed";
    EXPECT_GT(rgba[0], 60);

    ClientGameplayState& state = GetClientGameplayState();
    state.SetSelectObject(nullptr);
    icon->OnMouseUp(At(4, 20));
    EXPECT_EQ(state.GetSelectObject(), first) << "slot 1 is member 0";
    icon->OnMouseUp(At(4, 4, 2));
    EXPECT_EQ(state.GetTargetObject(), leader);

    Eval("function CUITeammateIcon::OnRightMouseUp(%this, %x, %y, %i) { $menu = %x SPC %y SPC %i; }");
    Eval("$menu = \"\";");
    icon->OnRightMouseUp(At(5, 36));
    EXPECT_EQ(Eval("return $menu;"), "") << "only the leader gets the menu";
    EXPECT_EQ(state.GetSelectObject(), nullptr) << "Fern is not in view";
    m_local->m_teamRole = Player::kTeamRoleLeader;
    icon->OnRightMouseUp(At(5, 36));
    EXPECT_EQ(Eval("return $menu;"), "5 36 1");
}

TEST_F(TeamFrameTest, aMemberBackToLifePlaysTheReviveFramesOnce)
{
    Player* member = Member(11, "Rook", true, true, 0, 100);
    CUITeammateIcon* icon = Build("aliveaniname = \"Client/GUI/Skins_en/alive\"; aliveanipos = \"50 50\"; updateintervalani = 200;");
    ASSERT_NE(icon, nullptr);
    Draw(icon);
    EXPECT_TRUE(icon->m_slots[0].wasDead);
    EXPECT_FALSE(icon->m_slots[0].reviving);
    member->m_hp = 1;
    sNow += 1000;
    std::vector<RHXi32> shown;
    for (int step = 0; step < 14; ++step)
    {
        const bool reviving = icon->m_slots[0].reviving || step == 0;
        const RHXi32 frame = icon->m_slots[0].reviveFrame;
        Draw(icon);
        std::uint8_t rgba[4];
        m_gl.ReadPixel(51, 51, rgba);
        if (rgba[0] == 255)
        {
            EXPECT_TRUE(reviving) << step;
            if (shown.empty() || shown.back() != frame)
                shown.push_back(frame);
        }
        sNow += 200;
    }
    EXPECT_EQ(shown, (std::vector<RHXi32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "one play of the ten frames";
    EXPECT_FALSE(icon->m_slots[0].reviving);
}

TEST_F(TeamFrameTest, teamRequestsAndSelectionFunctionsCheckTheMemberIndex)
{
    GameplayDoubles::CapturingGameConn connection;
    connection.SetControlObject(m_local.get());
    Player* first = Member(11, "Rook", false, true);
    Member(12, "Fern", false, false);
    Member(13, "Briar", true, true);
    CUITeammateIcon* icon = Build();
    ASSERT_NE(icon, nullptr);
    Draw(icon);
    EXPECT_EQ(Eval("return GetTeammaMamberCount();"), "3");
    EXPECT_EQ(Eval("return T.KickTeamMember(5);"), "0");
    EXPECT_EQ(Eval("return T.KickTeamMember(-1);"), "0");
    EXPECT_EQ(connection.PostedCount(), 0u);
    EXPECT_EQ(Eval("return T.KickTeamMember(1);"), "1");
    ASSERT_EQ(connection.PostedCount(), 1u);
    EXPECT_EQ(connection.Posted(0)->GetRequestCode(), 5u);

    ClientGameplayState& state = GetClientGameplayState();
    Eval("SelectTeammate(1);");
    EXPECT_EQ(state.GetSelectObject(), m_local.get());
    Eval("SelectTeammate(2);");
    EXPECT_EQ(state.GetSelectObject(), first);
    state.SetSelectObject(nullptr);
    Eval("SelectTeammate(0);");
    EXPECT_EQ(state.GetSelectObject(), first);
    Eval("SelectTeammate(40);");
    EXPECT_EQ(state.GetSelectObject(), first) << "no such member: nothing changes";

    m_local->m_teamRole = Player::kTeamRoleNone;
    EXPECT_EQ(Eval("return GetTeammaMamberCount();"), "0");
    sNow += 1000;
    EXPECT_FALSE(icon->UpdateData()) << "out of the team nothing is drawn";
    EXPECT_EQ(icon->HitTest(icon->LocalToGlobal({4, 4})), -1);
}

TEST_F(TeamFrameTest, aTeamOfSixFillsFourSlots)
{
    for (RHXu32 i = 0; i < 6; ++i)
        Member(20 + i, ("M" + std::to_string(i)).c_str(), i == 5, i % 2 == 0);
    CUITeammateIcon* icon = Build();
    ASSERT_NE(icon, nullptr);
    Draw(icon);
    EXPECT_STREQ(icon->m_slots[0].name, "M5");
    EXPECT_STREQ(icon->m_slots[1].name, "M0");
    EXPECT_STREQ(icon->m_slots[3].name, "M2");
    EXPECT_EQ(icon->HitTest(icon->LocalToGlobal({4, 52})), 2);
}

TEST_F(TeamFrameTest, eventsOutsideTheMembersGoToTheMainWindow)
{
    Member(11, "Rook", true, true);
    CUITeammateIcon* icon = Build();
    ASSERT_NE(icon, nullptr);
    Eval("new CUIPlayerIcon(GUIWindow01_Main) { extent = \"64 64\"; IconBoundary = \"0 0 64 64\"; };"
         " TestCanvas.addObject(GUIWindow01_Main);");
    auto* main = dynamic_cast<CUIPlayerIcon*>(LookupObject("GUIWindow01_Main"));
    ASSERT_NE(main, nullptr);
    Draw(icon);
    icon->OnMouseMove(At(4, 14)); // the gap between slots 0 and 1
    EXPECT_EQ(icon->m_hovered, -1);
    EXPECT_TRUE(main->m_hover[CUIPlayerIcon::HoverIcon]);
    main->m_hover[CUIPlayerIcon::HoverIcon] = false;
    icon->OnMouseMove(At(4, 4));
    EXPECT_EQ(icon->m_hovered, 0);
    EXPECT_FALSE(main->m_hover[CUIPlayerIcon::HoverIcon]);
}
