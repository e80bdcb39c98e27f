// The team notices, dispatched as the server notice does, against a control player on a capturing
// game connection with recording script functions, chat and sound sinks and a recording poster of
// the chat channel requests; the member list blob and the canned lines come from fixtures.
#include "GamePlay/Events/TeamNotices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlobWriter.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatSocket.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"
#include "UI/Core/UIControlBase.h"

namespace
{
constexpr RHXu32 kOwnId = 100;
constexpr RHXi32 kTeamId = 77;
constexpr RHXi32 kTeamBit = 4;

// The chat channel requests as "join 4/77" and "leave 4/77".
class RecordingChannelPoster : public CGameplayRequestPoster
{
  public:
    RecordingChannelPoster() { SetGameplayRequestPoster(this); }
    ~RecordingChannelPoster() override { SetGameplayRequestPoster(nullptr); }
    bool Post(RHXu32 code, std::initializer_list<RHXi32>, std::initializer_list<RHXi32> ints,
              std::initializer_list<const char*>) override
    {
        const std::vector<RHXi32> v(ints);
        if (code == CChatProtocol::kChannelRequest && v.size() >= 4)
            requests.push_back(std::string(v[0] == 1 ? "join " : "leave ") + std::to_string(v[2]) + "/" +
                               std::to_string(v[3]));
        return true;
    }
    std::vector<std::string> requests;
};

// A team window that counts its shows and hides.
class WindowDouble : public CUIControlBase
{
  public:
    void ApplyVisible(bool visible) override { shown.push_back(visible); }
    std::vector<bool> shown;
};

struct Member
{
    RHXu32 id;
    const char* name;
    RHXu8 leader;
};

class TeamNoticesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name : {"InitBuildResponseBuild", "InitTeamApplicationRequest", "InitTeamInviteResponse"})
            m_console->Define(name);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_player->SetName("Rook");
        m_player->m_playerId = kOwnId;
        m_connection->SetGhostAlwaysObject(m_player, 1);
        m_connection->SetControlObject(m_player);
        m_window = new WindowDouble();
        ASSERT_TRUE(m_controls->Add(TeamNotices::kTeamWindow, m_window));
        ChatSocketInstance.Protocol().m_connected = true;
        g_TeamList.Reset(CTeamList::kNoTeam);
        g_TeamList.SetDistributionMode(CTeamList::FreePickup);
        TeamNotices::Install();
    }
    void TearDown() override
    {
        CServerNoticeDispatcher::ClearHandlers();
        CChatProtocol& protocol = ChatSocketInstance.Protocol();
        protocol.m_connected = false;
        protocol.m_channelFlags = CChatProtocol::kInitialChannelFlags;
        g_TeamList.Reset(CTeamList::kNoTeam);
        GetClientGameplayState().CancelAction();
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_controls.reset();
        m_console.reset();
        GameplayDoubles::StopScriptWorld();
    }
    static void Notice(RHXi32 op, RHXi32 result, std::initializer_list<RHXi32> ints = {}, const char* text = nullptr,
                       const char* text2 = nullptr)
    {
        CServerGamePlayEvent notice(TeamNotices::kTeamNotice);
        notice.SetShortArgs(2, op, result);
        const std::vector<RHXi32> v(ints);
        notice.SetIntArgs(static_cast<RHXi32>(v.size()), v.size() > 0 ? v[0] : 0, v.size() > 1 ? v[1] : 0);
        if (text)
            notice.SetStringArgs(1, text);
        if (text2)
            notice.SetStringArgs2(1, text2);
        CServerNoticeDispatcher::Dispatch(notice);
    }
    static void MemberData(RHXu32 id, const char* name, RHXi32 level, RHXi32 leader)
    {
        CServerGamePlayEvent notice(TeamNotices::kTeamNotice);
        notice.SetShortArgs(8, 16, 1, level, 2, 3, 4, 5, leader);
        notice.SetIntArgs(1, static_cast<RHXi32>(id));
        notice.SetStringArgs(1, name);
        CServerNoticeDispatcher::Dispatch(notice);
    }
    static void MemberList(const BlobWriter::Bytes& blob)
    {
        CServerGamePlayEvent notice(TeamNotices::kTeamNotice);
        notice.SetShortArgs(1, 17);
        notice.SetData(static_cast<RHXi32>(blob.size()), blob.data());
        CServerNoticeDispatcher::Dispatch(notice);
    }
    static BlobWriter::Bytes ListBlob(RHXi32 teamId, RHXu8 mode, const std::vector<Member>& members)
    {
        BlobWriter blob;
        blob.U8(static_cast<RHXu32>(members.size())).U32(static_cast<RHXu32>(teamId)).U8(mode);
        for (const Member& m : members)
        {
            blob.U32(m.id);
            if (m.id == kOwnId)
                continue;
            blob.Text(m.name).U8(1).U16(30).U16(2).U16(3).U16(4).U16(5).U8(m.leader);
        }
        return blob.Get();
    }
    // The requests posted on the game connection, as "code:short,short|int".
    std::vector<std::string> Posted() const
    {
        std::vector<std::string> out;
        for (RHXu32 i = 0; i < m_connection->PostedCount(); ++i)
            if (const CClientGamePlayEvent* event = m_connection->Posted(i))
            {
                std::string text = std::to_string(event->GetRequestCode()) + ":";
                for (RHXi32 s = 0; s < event->GetShortCount(); ++s)
                    text += (s ? "," : "") + std::to_string(event->GetShortArg(s));
                text += "|";
                for (RHXi32 n = 0; n < event->GetIntCount(); ++n)
                    text += (n ? "," : "") + std::to_string(event->GetIntArg(n));
                out.push_back(text);
            }
        return out;
    }
    Player* Other(RHXi32 ghost, bool teamSwitch)
    {
        auto* other = new Player();
        other->SetName("Fern");
        if (teamSwitch)
            other->m_optionWord |= Player::OptionTeam;
        m_connection->SetGhostAlwaysObject(other, ghost);
        return other;
    }
    void Fill(const std::vector<Member>& members)
    {
        for (const Member& m : members)
        {
            TeamMemberInfo info;
            info.playerId = m.id;
            std::snprintf(info.name, sizeof info.name, "%s", m.name);
            info.leader = m.leader;
            g_TeamList.AddMember(info);
        }
    }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // a ghost of the connection
    WindowDouble* m_window = nullptr;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingSoundSink m_sounds;
    RecordingChannelPoster m_channels;
};
} // namespace

TEST_F(TeamNoticesTest, anInvitationIsOfferedOnceAndRefusedWhileADialogIsOpen)
{
    struct Case
    {
        const char* name;
        bool inSight, ownSwitch, otherSwitch, ready;
        bool offered, refused;
        const char* red;
    };
    const Case cases[] = {
        {"out of sight, ready", false, false, false, true, true, false, nullptr},
        {"out of sight, a dialog open", false, false, false, false, false, true, nullptr},
        {"in sight, both switches on", true, true, true, true, true, false, nullptr},
        {"in sight, both switches on, a dialog open", true, true, true, false, false, true, nullptr},
        {"in sight, the other's switch off", true, true, false, true, false, false, "Team build switcher is off."},
        {"in sight, the own switch off", true, false, true, true, false, false, "Team build switcher is off."},
    };
    RHXi32 ghost = 5;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++ghost;
        m_console->Clear();
        m_chat.middleLines.clear();
        m_sounds.sounds.clear();
        const std::size_t posted = Posted().size();
        m_player->m_optionWord = c.ownSwitch ? static_cast<RHXu32>(Player::OptionTeam) : 0u;
        m_player->m_teamRequestReady = c.ready;
        if (c.inSight)
            Other(ghost, c.otherSwitch);
        Notice(1, 0, {ghost}, "Fern");
        const std::vector<std::string> offer = {"InitBuildResponseBuild(Fern invited you to join his/her team.," +
                                                std::to_string(ghost) + ")"};
        EXPECT_EQ(m_console->Calls(), c.offered ? offer : std::vector<std::string>{});
        EXPECT_EQ(m_sounds.sounds, c.offered ? std::vector<std::string>{"GUI_0009"} : std::vector<std::string>{});
        const std::vector<std::string> now = Posted();
        EXPECT_EQ(std::vector<std::string>(now.begin() + static_cast<std::ptrdiff_t>(posted), now.end()),
                  c.refused ? std::vector<std::string>{"5:3,2|" + std::to_string(ghost)} : std::vector<std::string>{});
        if (c.offered)
        {
            EXPECT_FALSE(m_player->m_teamRequestReady) << "the offer's dialog is open";
        }
        ASSERT_EQ(m_chat.middleLines.size(), c.red ? 1u : 0u);
        if (c.red)
        {
            EXPECT_EQ(m_chat.middleLines[0].text, c.red);
        }
    }
    m_console->Clear();
    m_player->m_teamRequestReady = true;
    Notice(1, 0, {0}, "Fern");
    EXPECT_TRUE(m_console->Calls().empty()) << "inviter 0";
    // An application while a dialog is open is refused for the applicant; a ready one is offered.
    const std::size_t posted = Posted().size();
    Notice(6, 0, {8, 9}, "Briar");
    Notice(6, 0, {8, 9}, "Briar");
    EXPECT_EQ(m_console->Calls(),
              std::vector<std::string>{"InitTeamApplicationRequest(Briar has applied to join your team.,8,9)"});
    EXPECT_EQ(Posted().size(), posted + 1);
    EXPECT_EQ(Posted().back(), "5:3,2|8");
}

TEST_F(TeamNoticesTest, joiningAndLeavingFollowTheTeamChannelAndWindow)
{
    // Op 7 result 0: joined by application.
    Notice(7, 0, {kTeamId});
    EXPECT_EQ(g_TeamList.GetTeamId(), kTeamId);
    EXPECT_EQ(m_channels.requests, std::vector<std::string>{"join 4/77"});
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"You have joined the team!"});
    EXPECT_EQ(m_window->shown, std::vector<bool>{true});
    struct Case
    {
        const char* name;
        RHXi32 op;
        RHXu32 who;
        std::vector<std::string> notices;
        std::vector<std::string> sounds;
        bool left; // the player left: the channel, the list and the window
    };
    const std::vector<Case> cases = {
        {"dismissed", 5, 0, {"Your team was dismissed."}, {"Item_0017"}, true},
        {"the player removed", 13, kOwnId, {"You have been removed from the team."}, {}, true},
        {"another removed", 13, 200, {"Briar has been removed from the team."}, {"SYS_0001"}, false},
        {"the player left", 15, kOwnId, {"You have left the team."}, {}, true},
        {"another left", 15, 200, {"Briar has left the team."}, {"SYS_0001"}, false},
        {"an unlisted member left", 15, 999, {}, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_TeamList.Reset(kTeamId);
        Fill({{200, "Briar", 0}, {300, "Fern", 1}});
        m_player->m_teamRole = 2;
        ChatSocketInstance.Protocol().m_channelFlags |= kTeamBit;
        m_channels.requests.clear();
        m_chat.notices.clear();
        m_sounds.sounds.clear();
        m_window->shown.clear();
        Notice(c.op, 7, {static_cast<RHXi32>(c.who)});
        EXPECT_EQ(m_chat.notices, c.notices);
        EXPECT_EQ(m_sounds.sounds, c.sounds);
        if (c.left)
        {
            EXPECT_EQ(m_channels.requests, std::vector<std::string>{"leave 4/77"});
            EXPECT_EQ(g_TeamList.GetTeamId(), CTeamList::kNoTeam);
            EXPECT_EQ(g_TeamList.GetMemberCount(), 0);
            EXPECT_EQ(m_player->m_teamRole, Player::kTeamRoleNone);
            EXPECT_EQ(m_window->shown, std::vector<bool>{false});
        }
        else
        {
            EXPECT_TRUE(m_channels.requests.empty());
            EXPECT_EQ(g_TeamList.GetMemberCount(), c.who == 999 ? 2 : 1);
            EXPECT_EQ(g_TeamList.HasMember(200), c.who == 999);
            EXPECT_TRUE(m_window->shown.empty());
        }
    }
}

TEST_F(TeamNoticesTest, answersShowTheirResultLines)
{
    struct Case
    {
        RHXi32 op, result;
        std::vector<RHXi32> ints;
        std::vector<std::string> notices;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        {2, 0, {kTeamId, static_cast<RHXi32>(kOwnId)}, {"You founded a team."}, {"Item_0017"}},
        {2, 0, {kTeamId, 5}, {"You joined a team."}, {"Item_0017"}},
        {2, 1, {}, {"Fern refused your team invitation!"}, {"SYS_0001"}},
        {2, 4, {}, {"No reply from Fern, invitation failed!"}, {}},
        {2, 13, {}, {}, {"SYS_0001"}},
        {7, 4, {}, {"No reply from Fern, application failed!"}, {"SYS_0001"}},
        {10, 0, {static_cast<RHXi32>(kOwnId), kTeamId}, {"You have joined the team!"}, {"Item_0017"}},
        {10, 0, {5, kTeamId}, {}, {}},
        {10, 11, {}, {"Only teamleader can invite others to join."}, {"SYS_0001"}},
        {19, 5, {}, {"Failed to set team "}, {}},
        {21, 5, {}, {"Failed to set item distribution rules."}, {"SYS_0001"}},
        {23, 11, {}, {"Only teamleader can transfer authority."}, {"SYS_0001"}},
        {2, 7, {}, {}, {}},
        {99, 0, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " result " << c.result);
        m_chat.notices.clear();
        m_sounds.sounds.clear();
        g_TeamList.Reset(CTeamList::kNoTeam);
        CServerGamePlayEvent notice(TeamNotices::kTeamNotice);
        notice.SetShortArgs(2, c.op, c.result);
        notice.SetIntArgs(2, c.ints.size() > 0 ? c.ints[0] : 0, c.ints.size() > 1 ? c.ints[1] : 0);
        notice.SetStringArgs2(1, "Fern");
        CServerNoticeDispatcher::Dispatch(notice);
        EXPECT_EQ(m_chat.notices, c.notices);
        EXPECT_EQ(m_sounds.sounds, c.sounds);
        if (c.result == 0 && !c.notices.empty())
        {
            EXPECT_EQ(g_TeamList.GetTeamId(), kTeamId);
        }
    }
    // The busy answer to an application is a yellow middle-screen message.
    m_chat.middleLines.clear();
    Notice(7, 2, {});
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "The player is too busy to reply.");
    EXPECT_EQ(static_cast<RHXu32>(m_chat.middleLines[0].colourCode), 0xFF00FFFFu);
    // Without a control player nothing happens.
    m_connection->SetControlObject(nullptr);
    m_chat.notices.clear();
    Notice(2, 1, {});
    EXPECT_TRUE(m_chat.notices.empty());
}

TEST_F(TeamNoticesTest, memberDataAddsANewMemberAndChangesAKnownOneSilently)
{
    MemberData(200, "Briar", 30, 0);
    ASSERT_EQ(g_TeamList.GetMemberCount(), 1);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"Briar has joined the team."});
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"GUI_0022"});
    MemberData(200, "Briar", 31, 1);
    ASSERT_EQ(g_TeamList.GetMemberCount(), 1);
    const TeamMemberInfo* member = g_TeamList.FindMember(200);
    EXPECT_EQ(member->level, 31);
    EXPECT_EQ(member->bodyType, 1);
    EXPECT_EQ(member->faceColour, 5);
    EXPECT_EQ(member->leader, 1);
    EXPECT_EQ(m_chat.notices.size(), 1u) << "a known member changes silently";
    // A name of mark-up and too many bytes is cut at its field and its '<' made harmless.
    MemberData(201, "<b>abcdefghijklmnopqrstu", 1, 0);
    EXPECT_STREQ(g_TeamList.FindMember(201)->name, "<b>abcdefghijklmnop");
    EXPECT_EQ(m_chat.notices.back(), "\xA3\xBC"
                                     "b>abcdefghijklmnop has joined the team.");
    // A leader change to another member, then to the player.
    m_chat.notices.clear();
    Notice(23, 7, {201});
    EXPECT_EQ(g_TeamList.FindMember(201)->leader, 1);
    EXPECT_EQ(g_TeamList.FindMember(200)->leader, 0);
    Notice(23, 7, {static_cast<RHXi32>(kOwnId)});
    EXPECT_EQ(g_TeamList.FindMember(201)->leader, 0);
    EXPECT_EQ(m_chat.notices, (std::vector<std::string>{"\xA3\xBC"
                                                        "b>abcdefghijklmnop has become the teamleader.",
                                                        "You have been set as teamleader."}));
}

TEST_F(TeamNoticesTest, theMemberListReplacesTheTeamAndTellsANewDistributionMode)
{
    MemberList(ListBlob(kTeamId, CTeamList::InTurnPickup, {{kOwnId, "", 0}, {200, "Briar", 1}, {300, "Fern", 0}}));
    EXPECT_EQ(m_channels.requests, std::vector<std::string>{"join 4/77"});
    EXPECT_EQ(g_TeamList.GetTeamId(), kTeamId);
    ASSERT_EQ(g_TeamList.GetMemberCount(), 2) << "the player's own entry is no record";
    EXPECT_STREQ(g_TeamList.GetMember(1)->name, "Fern");
    EXPECT_EQ(g_TeamList.GetMember(0)->leader, 1);
    EXPECT_EQ(g_TeamList.GetMember(0)->level, 30);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"Current distribution mode is In-turn Pickup."});
    // Again with members listed and the mode unchanged: no join, no mode line.
    MemberList(ListBlob(kTeamId, CTeamList::InTurnPickup, {{200, "Briar", 1}}));
    EXPECT_EQ(m_channels.requests.size(), 1u);
    EXPECT_EQ(m_chat.notices.size(), 1u);
    EXPECT_EQ(g_TeamList.GetMemberCount(), 1);
    // An empty list still empties the team; a list cut short or with a count beyond it changes
    // nothing.
    MemberList(ListBlob(kTeamId, CTeamList::RandomPickup, {}));
    EXPECT_EQ(g_TeamList.GetMemberCount(), 0);
    EXPECT_EQ(m_chat.notices.back(), "Current distribution mode is Random Pickup");
    Fill({{200, "Briar", 0}});
    BlobWriter::Bytes cut = ListBlob(90, CTeamList::FreePickup, {{300, "Fern", 0}});
    cut.pop_back();
    MemberList(cut);
    BlobWriter::Bytes overCount = ListBlob(90, CTeamList::FreePickup, {{300, "Fern", 0}});
    overCount[0] = 9;
    MemberList(overCount);
    MemberList({});
    EXPECT_EQ(g_TeamList.GetTeamId(), kTeamId);
    EXPECT_EQ(g_TeamList.GetMemberCount(), 1);
    EXPECT_EQ(g_TeamList.GetDistributionMode(), CTeamList::RandomPickup);
}

TEST(TeamCannedLines, lineNOfTheFileGoesToTheChat)
{
    TempDir files;
    const std::string longLine(2000, 'x');
    files.WriteFile("Config/teamspeak.cfg", "Follow me!\r\nWait here.\n" + longLine + "\nAttack!");
    ScopedResourceEnvironment environment(files.Path());
    const char* folders[] = {"Config"};
    gResourceManager->SetModPaths(1, folders);
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    {
        GameplayDoubles::CapturingGameConn connection;
        auto* player = new Player();
        connection.SetGhostAlwaysObject(player, 1);
        connection.SetControlObject(player);
        GameplayDoubles::ScopedChatSink chat;
        TeamNotices::Install();
        for (RHXi32 line : {1, 4, 3, 0, 5, -2})
        {
            CServerGamePlayEvent notice(TeamNotices::kTeamNotice);
            notice.SetShortArgs(1, 26);
            notice.SetIntArgs(1, line);
            CServerNoticeDispatcher::Dispatch(notice);
        }
        // Line 1 keeps its carriage return; the long line is cut at 1023 bytes; lines 0, 5 and -2
        // show nothing.
        EXPECT_EQ(chat.notices, (std::vector<std::string>{"Follow me!\r", "Attack!", longLine.substr(0, 1023)}));
        CServerNoticeDispatcher::ClearHandlers();
        connection.SetControlObject(nullptr);
    }
    DeleteRootSets();
    Con::shutdown();
}

TEST(TeamCannedLines, aMissingFileShowsNothing)
{
    TempDir files;
    ScopedResourceEnvironment environment(files.Path());
    const char* folders[] = {"Config"};
    gResourceManager->SetModPaths(1, folders);
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    {
        GameplayDoubles::CapturingGameConn connection;
        auto* player = new Player();
        connection.SetGhostAlwaysObject(player, 1);
        connection.SetControlObject(player);
        GameplayDoubles::ScopedChatSink chat;
        TeamNotices::Install();
        CServerGamePlayEvent notice(TeamNotices::kTeamNotice);
        notice.SetShortArgs(1, 26);
        notice.SetIntArgs(1, 1);
        CServerNoticeDispatcher::Dispatch(notice);
        EXPECT_TRUE(chat.notices.empty());
        CServerNoticeDispatcher::ClearHandlers();
        connection.SetControlObject(nullptr);
    }
    DeleteRootSets();
    Con::shutdown();
}
