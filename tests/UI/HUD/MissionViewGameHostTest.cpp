// The quest view's game host over a control player on a capturing game connection: the player's
// quests and texts as the view sees them, and request 67 as following posts it.
#include <gtest/gtest.h>

#include <memory>

#include "Common/FilePath.h"
#include "GameplayDoubles.h"
#include "GamePlay/GameObjects/Player.h"
#include "QuestFileWriter.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIMissionView.h"
#include "UI/HUD/MissionViewGameHost.h"
#include "UITestSupport.h"

namespace
{
class MissionViewGameHostTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::ConsoleTest::SetUp();
        CMissionViewGameHost::Install();
        m_player = std::make_unique<Player>();
        m_player->SetName("Fern");
        m_player->m_sex = 1;
    }
    void TearDown() override
    {
        m_connection.reset();
        m_player.reset();
        CMissionViewGameHost::Remove();
        DeleteRootSets();
        UITest::ConsoleTest::TearDown();
    }
    void Connect()
    {
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_connection->SetControlObject(m_player.get());
    }
    std::unique_ptr<Player> m_player;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
};

TEST_F(MissionViewGameHostTest, ReadsTheControlPlayer)
{
    CMissionViewGameHost& host = CMissionViewGameHost::Instance();
    EXPECT_EQ(IMissionViewHost::Get(), &host);
    EXPECT_FALSE(host.HasPlayer());
    EXPECT_TRUE(host.AcceptedQuests().empty());
    Connect();
    ASSERT_TRUE(host.HasPlayer());
    EXPECT_TRUE(host.ControlIsPlayer());
    m_player->GetMissionStateMap().Insert(1002).SetVariable("step", "1");
    m_player->GetMissionStateMap().Insert(1001).SetVariable("step", "3");
    m_player->SetMissionCompleted(1005);
    EXPECT_EQ(host.AcceptedQuests(), (std::vector<RHXi32>{1001, 1002}));
    IMissionViewHost::Variables variables;
    ASSERT_TRUE(host.QuestVariables(1001, variables));
    EXPECT_EQ(variables, (IMissionViewHost::Variables{{"step", "3"}}));
    EXPECT_FALSE(host.QuestVariables(1003, variables));
    EXPECT_TRUE(host.IsQuestCompleted(1005));
    EXPECT_FALSE(host.IsQuestCompleted(1001));
    // Not timed: nothing to refresh.
    EXPECT_FALSE(host.RefreshTimedQuest(1001));
    const QuestTextContext context = host.TextContext();
    EXPECT_TRUE(context.hasPlayer);
    EXPECT_EQ(context.sex, 1);
    EXPECT_EQ(context.playerName, "Fern");
    EXPECT_EQ(context.dialogText("greet"), "");
    EXPECT_FALSE(host.HasNpc("NPC_01_001"));
    EXPECT_EQ(host.NpcDisplayName("NPC_01_001"), "");
}

TEST_F(MissionViewGameHostTest, FollowingPostsRequest67)
{
    QuestStepFixture step;
    step.questId = 1001;
    step.level = 2;
    step.name = "Wolves";
    step.description = "Hunt <PLAYNAME>, <young fellow/little girl>.";
    step.tracking = "Hunt";
    step.conditionName = "step";
    step.conditionValue = "1";
    m_dir.WriteFile("Data/Mission/1001.mi", QuestFileWriter::StepFile({step}));
    ClearFilePathCache();
    const char* folders[] = {UITest::kModFolder, "Data"};
    gResourceManager->SetModPaths(2, folders);
    Connect();
    m_player->GetMissionStateMap().Insert(1001).SetVariable("step", "1");
    auto* view = new CUIMissionView;
    ASSERT_TRUE(view->Register());
    view->InitMissionData();
    ASSERT_EQ(view->LogRows().size(), 1u);
    EXPECT_EQ(view->StepsOf(1001)->front().description, "Hunt Fern, little girl.");
    view->TraceMission(1001);
    view->TraceMission(1001);
    ASSERT_EQ(m_connection->PostedCount(), 2u);
    for (RHXu32 i = 0; i < 2; ++i)
    {
        const CClientGamePlayEvent* request = m_connection->Posted(i);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetRequestCode(), 67u);
        ASSERT_EQ(request->GetShortCount(), 2);
        EXPECT_EQ(request->GetShortArg(0), i == 0 ? 1 : 0);
        EXPECT_EQ(request->GetShortArg(1), 1001);
    }
    view->DeleteObject();
}
} // namespace
