// The movement, combat, window and utility script functions, called through the console against a
// control player on a capturing game connection.
#include "GamePlay/Interface/MovementCombatFunctions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "GameplayScriptFixture.h"
#include "Platform/Display.h"
#include "Platform/WebBrowser.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "TempDir.h"

namespace
{
class MovementCombatFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterMovementCombatFunctions();
        SetGameplayRequestPoster(&m_poster);
    }
    void TearDown() override
    {
        SetGameplayRequestPoster(nullptr);
        GameplayDoubles::StopScriptWorld();
    }

    CClientRequestPoster m_poster;
};
} // namespace

TEST_F(MovementCombatFunctionsTest, closingTheWatchedEquipmentNeedsTheConnectionAndTheWatchingFlag)
{
    struct Case
    {
        bool connected;
        bool watching;
        bool closes;
    } const cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.connected ? "connected" : "offline") + (c.watching ? " watching" : " idle"));
        Player player;
        Player watched;
        player.SetInteractObject(&watched);
        ASSERT_TRUE(player.SetOtherEquipmentSlot(4, OwnItemShortcut(new ItemShortcut())));
        if (c.watching)
            player.SetWatchingOtherEquipment(true);
        player.ClearMaskBits(~0u);
        auto connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        connection->SetControlObject(&player);
        if (!c.connected)
            CNetConn::SetServerConnection(nullptr);

        Con::evaluate("CloseWatchEquipment();");

        if (c.closes)
        {
            ASSERT_EQ(connection->PostedCount(), 1u);
            const CClientGamePlayEvent* posted = connection->Posted(0);
            ASSERT_NE(posted, nullptr);
            EXPECT_EQ(posted->GetRequestCode(), 71u);
            ASSERT_EQ(posted->GetShortCount(), 1);
            EXPECT_EQ(posted->GetShortArg(0), 0);
            EXPECT_EQ(posted->GetIntCount(), 0);
        }
        else
            EXPECT_EQ(connection->PostedCount(), 0u);
        EXPECT_EQ(player.GetInteractObject() == nullptr, c.closes);
        EXPECT_EQ(player.GetOtherEquipmentSlot(4) == nullptr, c.closes);
        EXPECT_EQ((player.m_operationFlags & Player::OperationInspectEquipment) != 0, c.watching && !c.closes);
        EXPECT_EQ((player.GetDirtyMask() & 0x80000u) != 0, c.closes) << "the watching flag's network update";
        connection->SetControlObject(nullptr);
    }
}

namespace
{
// A bot goal and action that tell when they are ended.
struct BotLog
{
    bool goalStopped = false;
    bool goalDeleted = false;
    bool actionDeleted = false;
};
class RecordingGoal : public ControllingGoal
{
  public:
    explicit RecordingGoal(BotLog& log) : ControllingGoal({0, 0, 0}, false, false, true), m_log(log) {}
    ~RecordingGoal() override { m_log.goalDeleted = true; }
    void UpdatePositions() override {}
    void Stop() override { m_log.goalStopped = true; }

  private:
    BotLog& m_log;
};
class RecordingBotAction : public ControllingAction
{
  public:
    explicit RecordingBotAction(BotLog& log) : m_log(log) {}
    ~RecordingBotAction() override { m_log.actionDeleted = true; }

  private:
    BotLog& m_log;
};

// Gameplay actions that log their cancel and their deletion.
class LoggingAction : public ClientGameplayAction
{
  public:
    LoggingAction(std::vector<std::string>& log, const char* name)
        : ClientGameplayAction(99, 1), m_log(log), m_name(name)
    {
    }
    ~LoggingAction() override { m_log.push_back(m_name + " deleted"); }
    void Cancel() override { m_log.push_back(m_name + " cancelled"); }

  private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class MovementScriptTest : public GameplayScriptTest::Fixture
{
  protected:
    void TearDown() override
    {
        GetControllingBot().Reset();
        GetClientGameplayState().ClearPrepareAction();
        GetClientGameplayState().SetFollowObject(nullptr);
        Fixture::TearDown();
    }
    void GiveBotWork(BotLog& log)
    {
        GetControllingBot().SetGoal(new RecordingGoal(log));
        GetControllingBot().SetAction(new RecordingBotAction(log));
    }
};
} // namespace

TEST_F(MovementScriptTest, steeringByKeyEndsTheBotsWorkWithAndWithoutAPlayer)
{
    struct Case
    {
        const char* call;
        RHXi32 firstRow;
    } const cases[] = {{"ForceForward()", 7}, {"ForceBack()", 10}, {"ForceLeft()", 16}, {"ForceRight()", 22}};
    for (const Case& c : cases)
    {
        for (const bool withPlayer : {true, false})
        {
            SCOPED_TRACE(std::string(c.call) + (withPlayer ? " with a player" : " without a player"));
            m_connection->SetControlObject(withPlayer ? m_player.get() : nullptr);
            m_player->m_actionRow = -1;
            m_player->m_autoForward = 1;
            GetClientGameplayState().SetFollowObject(m_other.get());
            BotLog log;
            GiveBotWork(log);

            Eval(c.call);

            EXPECT_TRUE(log.goalStopped);
            EXPECT_TRUE(log.goalDeleted);
            EXPECT_TRUE(log.actionDeleted);
            EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
            EXPECT_EQ(GetControllingBot().GetAction(), nullptr);
            EXPECT_EQ(m_player->m_actionRow, withPlayer ? GetActionSequenceIndex(0, c.firstRow) : -1);
            EXPECT_EQ(m_player->m_autoForward, withPlayer ? 0 : 1);
            EXPECT_EQ(GetClientGameplayState().GetFollowObject() == nullptr, withPlayer);
        }
    }
}

TEST_F(MovementScriptTest, aCastHoldsTheDirectionActionUnlessTheStanceRowOfActionTwoPlays)
{
    m_player->m_castState = Player::kCastStateCasting;
    m_player->m_actionRow = 30;
    Eval("ForceForward()");
    EXPECT_EQ(m_player->m_actionRow, 30) << "a cast keeps its row";

    m_player->m_actionRow = GetActionSequenceIndex(0, 2);
    Eval("ForceForward()");
    EXPECT_EQ(m_player->m_actionRow, GetActionSequenceIndex(0, 7));
}

TEST_F(MovementScriptTest, theCombatFunctionsPostTheirRequests)
{
    EXPECT_EQ(RequestOf("CastSkill()"), "17;;-1 1 0 0 0;");
    EXPECT_EQ(RequestOf("OpenAmmo()"), "4;;;");
    EXPECT_EQ(RequestOf("CancelCurrentSkill()"), "none") << "no skill is being cast";
    std::string active;
    RequestOf("IsCurrentSkillActive()", &active);
    EXPECT_EQ(active, "0");
    m_player->m_castState = 1;
    RequestOf("IsCurrentSkillActive()", &active);
    EXPECT_EQ(active, "1");
    EXPECT_EQ(RequestOf("CancelCurrentSkill()"), "18;;;");
}

TEST_F(MovementScriptTest, autoRunFlipsAndSelectionsAndDragsAreDropped)
{
    Eval("SetAutoRunState()");
    EXPECT_EQ(m_player->m_autoForward, 1);
    Eval("SetAutoRunState()");
    EXPECT_EQ(m_player->m_autoForward, 0);

    ClientGameplayState& state = GetClientGameplayState();
    Select(m_other.get());
    state.SetTargetObject(m_other.get());
    Eval("SetCurrentGameObjectNull()");
    EXPECT_EQ(state.GetSelectObject(), nullptr);
    EXPECT_EQ(state.GetTargetObject(), nullptr);

    Select(m_other.get());
    state.BeginDragShortcut(1, 0, 0, 4, 0, 0);
    BotLog log;
    GiveBotWork(log);
    Eval("CancelAllState()");
    EXPECT_EQ(state.GetSelectObject(), nullptr);
    EXPECT_FALSE(state.HasDragShortcut());
    EXPECT_TRUE(log.goalDeleted);
    EXPECT_EQ(GetControllingBot().GetAction(), nullptr);
}

TEST_F(MovementScriptTest, cancellingTheTargetedActionGoesPrepareCancelCursorInOrder)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("HideBGPostAni");
    std::vector<std::string> log;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetPrepareAction(std::make_unique<LoggingAction>(log, "prepared"));
    state.SetAction(std::make_unique<LoggingAction>(log, "pending"));
    state.ResetCursor(5);
    std::string needs;
    RequestOf("GetNeedTargetAction()", &needs);
    EXPECT_EQ(needs, "1");
    console.Clear();

    Eval("CancelNeedTargetAction()");

    EXPECT_EQ(log, (std::vector<std::string>{"prepared deleted", "pending cancelled", "pending deleted"}));
    EXPECT_EQ(console.Calls(), (std::vector<std::string>{"HideBGPostAni()", "HideBGPostAni()"}))
        << "the reset cursor, then the cursor mode";
    EXPECT_EQ(state.GetResetCursorValue(), 0);
    RequestOf("GetNeedTargetAction()", &needs);
    EXPECT_EQ(needs, "0");
}

TEST_F(MovementScriptTest, windowFunctionNamesAreFormedFromTheArgumentAndCutAt255)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("OpenGUIWindow95");
    console.Define("CloseGUIWindow95");
    const std::string longName = std::string(255 - 13, 'x');
    console.Define(("OpenGUIWindow" + longName).c_str());
    Eval("OpenGUIWindow(95)");
    Eval("CloseGUIWindow(\"95\")");
    Eval("OpenGUIWindow(\"" + longName + "yyyy\")");
    EXPECT_EQ(console.Calls(),
              (std::vector<std::string>{"OpenGUIWindow95()", "CloseGUIWindow95()", "OpenGUIWindow" + longName + "()"}));
}

TEST_F(MovementScriptTest, utilitiesReportTheWindowSizeClocksNumbersAndFlags)
{
    Platform::SetWindowClientSize(1024, 768);
    EXPECT_EQ(Eval("GetWindowSize()"), "1024 768");
    EXPECT_EQ(Eval("GetSimTime()"), std::to_string(GetEventClock()));
    EXPECT_EQ(Eval("ToInt(\" -42.9abc\")"), "-42");
    EXPECT_EQ(Eval("ToInt(\"abc\")"), "0");

    m_player->m_functionFlags = 0x81;
    const std::pair<const char*, const char*> flags[] = {{"0", "0"}, {"1", "1"}, {"2", "0"},
                                                         {"8", "1"}, {"9", "0"}, {"-1", "0"}};
    for (const auto& [index, bit] : flags)
        EXPECT_EQ(Eval(std::string("GetGameFunctionSubX(") + index + ")"), bit) << index;
    EXPECT_EQ(Eval("GetBigMapIDParseID(\"MAP1001\")"), "0");
    EXPECT_EQ(Eval("isCanRoate()"), "1");

    m_connection->SetControlObject(nullptr);
    EXPECT_EQ(Eval("GetGameFunctionSubX(1)"), "0");
    EXPECT_EQ(Eval("GetInventoryCount()"), "0");
}

TEST_F(MovementScriptTest, chatWarningsAndTheWhisperPartnerGoToTheChat)
{
    Eval("AddChatWarningMessage(\"Mind the gap\")");
    EXPECT_EQ(m_chat.notices, (std::vector<std::string>{"Mind the gap"}));

    Eval("SetWindowWhisperBuddy(\"Bob\")");
    EXPECT_EQ(ChatSocketInstance.Protocol().m_whisperPartner, "Bob");
    Eval("SetWindowWhisperBuddy(\"aNN\")");
    EXPECT_EQ(ChatSocketInstance.Protocol().m_whisperPartner, "") << "the own name in other letter case";
}

TEST_F(MovementScriptTest, gameInitLeavesTheTeamTheWorldAndTheTicket)
{
    FormTeam(1, {{7, "Ann"}, {201, "Bob"}});
    ClientGameplayState& state = GetClientGameplayState();
    state.SetMapEntered(true);
    state.SetLoginValues(11, 12);

    Eval("GameInit()");

    EXPECT_EQ(g_TeamList.GetTeamId(), CTeamList::kNoTeam);
    EXPECT_EQ(g_TeamList.GetMemberCount(), 0);
    EXPECT_FALSE(state.IsMapEntered());
    EXPECT_EQ(state.GetLoginFirst(), 0u);
    EXPECT_EQ(state.GetLoginSecond(), 0u);
}

namespace
{
// A web opener on PATH that writes its arguments into a file of the test's folder.
class ShellOpenTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::mkdir(m_dir.Path("bin").c_str(), 0755);
        m_dir.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_dir.Path("opened.tmp") +
                                            "'\n/bin/mv '" + m_dir.Path("opened.tmp") + "' '" +
                                            m_dir.Path("opened.txt") + "'\n");
        ::chmod(m_dir.Path("bin/xdg-open").c_str(), 0755);
        ::setenv("PATH", m_dir.Path("bin").c_str(), 1);
        ForgetWebBrowser();
    }
    void TearDown() override
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        ForgetWebBrowser();
        Fixture::TearDown();
    }
    // What the opener was given; "" when it has not run within a few seconds.
    std::string Opened()
    {
        for (int i = 0; i < 500; ++i)
        {
            const std::string text = m_dir.ReadFile("opened.txt");
            if (!text.empty())
                return text;
            ::usleep(10000);
        }
        return std::string();
    }
    bool Exists(const char* name) { return ::access(m_dir.Path(name).c_str(), F_OK) == 0; }

    TempDir m_dir;
    std::string m_oldPath;
};
} // namespace

TEST_F(ShellOpenTest, onlyWebAddressesReachTheOpener)
{
    // Refused texts are tried first: had any reached the opener, its file would be there by the
    // time the accepted address is opened, and the test reads the first text the opener wrote.
    const char* refused[] = {"file:///etc/passwd", "notepad.exe", "/usr/bin/xterm", "http://example.com/\nrm -rf ~",
                             "\"http://example.com\""};
    for (const char* text : refused)
    {
        Con::setVariable("$shellText", text);
        Eval("Shellopen($shellText)");
    }
    Eval("Shellopen(\"http://example.com/a?b=c\")");
    EXPECT_EQ(Opened(), "http://example.com/a?b=c\n");

    ::unlink(m_dir.Path("opened.txt").c_str());
    Eval("Shellopen(\"HTTPS://example.com/\")");
    EXPECT_EQ(Opened(), "HTTPS://example.com/\n");
}
