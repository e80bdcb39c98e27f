// The team list and the player registry: member lookups by id and by byte index, leaders, the
// cached member objects as players come into and leave view and as the connection closes, the
// chat host's member names and the team switch request.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
TeamMemberInfo Member(RHXu32 id, const char* name)
{
    TeamMemberInfo member;
    member.playerId = id;
    std::strncpy(member.name, name, sizeof member.name - 1);
    return member;
}

std::unique_ptr<Player> MakePlayer(RHXu32 id)
{
    auto player = std::make_unique<Player>();
    player->m_playerId = id;
    return player;
}

class TeamListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        ResetPlayerRegistry();
        g_TeamList.Reset(CTeamList::kNoTeam);
    }
    void TearDown() override
    {
        g_TeamList.Reset(CTeamList::kNoTeam);
        ResetPlayerRegistry();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    CGameplayGhostHost m_ghosts{GetClientGameplayState()};
    CGameplayConnHost m_conn{GetClientGameplayState()};
    CGameplayChatHost m_chat{GetClientGameplayState()};
};
} // namespace

TEST_F(TeamListTest, membersAreFoundByIdAndByTheLowByteOfTheIndex)
{
    CTeamList list;
    list.Reset(300);
    list.AddMember(Member(10, "Ann"));
    list.AddMember(Member(20, "Bob"));
    list.AddMember(Member(30, "Cid"));
    EXPECT_EQ(list.GetTeamId(), 300);
    EXPECT_EQ(list.GetMemberCount(), 3);

    struct Case
    {
        RHXi32 index;
        const char* name; // null: no record
    };
    const Case cases[] = {{0, "Ann"}, {2, "Cid"}, {3, nullptr}, {255, nullptr}, {256, "Ann"}, {258, "Cid"}, {-1, nullptr},
                          {-256, "Ann"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        const TeamMemberInfo* member = list.GetMember(c.index);
        if (!c.name)
        {
            EXPECT_EQ(member, nullptr);
            EXPECT_EQ(list.GetMemberObject(c.index), nullptr);
            continue;
        }
        ASSERT_NE(member, nullptr);
        EXPECT_STREQ(member->name, c.name);
    }
    EXPECT_TRUE(list.HasMember(20));
    EXPECT_FALSE(list.HasMember(21));
    EXPECT_EQ(list.FindMember(21), nullptr);
    ASSERT_NE(list.FindMember(30), nullptr);
    EXPECT_STREQ(list.FindMember(30)->name, "Cid");

    // Removing keeps the order of the rest; an absent id changes nothing.
    list.RemoveMember(20);
    list.RemoveMember(99);
    ASSERT_EQ(list.GetMemberCount(), 2);
    EXPECT_STREQ(list.GetMember(1)->name, "Cid");

    list.Reset(CTeamList::kNoTeam);
    EXPECT_EQ(list.GetMemberCount(), 0);
    EXPECT_EQ(list.GetTeamId(), -1);
    EXPECT_EQ(list.GetMember(0), nullptr);
}

TEST_F(TeamListTest, aMemberAddedTwiceIsKeptTwiceAndRemovedOneAtATime)
{
    CTeamList list;
    list.AddMember(Member(10, "Ann"));
    list.AddMember(Member(10, "Ann2"));
    EXPECT_EQ(list.GetMemberCount(), 2);
    EXPECT_STREQ(list.FindMember(10)->name, "Ann");
    list.RemoveMember(10);
    ASSERT_EQ(list.GetMemberCount(), 1);
    EXPECT_STREQ(list.FindMember(10)->name, "Ann2");
}

TEST_F(TeamListTest, setLeaderMarksOneRecordAndAnUnknownIdClearsThemAll)
{
    CTeamList list;
    list.AddMember(Member(10, "Ann"));
    list.AddMember(Member(20, "Bob"));
    const char* name = list.SetLeader(20);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Bob");
    EXPECT_EQ(list.FindMember(10)->leader, 0);
    EXPECT_EQ(list.FindMember(20)->leader, 1);

    EXPECT_EQ(list.SetLeader(99), nullptr);
    EXPECT_EQ(list.FindMember(10)->leader, 0);
    EXPECT_EQ(list.FindMember(20)->leader, 0);

    list.SetLeader(10);
    list.ClearLeader();
    EXPECT_EQ(list.FindMember(10)->leader, 0);
}

TEST_F(TeamListTest, aMemberGetsItsObjectWhenItsPlayerComesIntoViewAndLosesItWhenItGoes)
{
    auto inView = MakePlayer(10);
    m_ghosts.AddPlayer(inView.get());
    g_TeamList.AddMember(Member(10, "Ann"));
    g_TeamList.AddMember(Member(20, "Bob"));
    EXPECT_EQ(g_TeamList.FindMember(10)->GetObject(), inView.get()) << "known on arrival";
    EXPECT_EQ(g_TeamList.FindMember(20)->GetObject(), nullptr);

    // Bob comes into view after he joined: the next resolve finds him.
    auto later = MakePlayer(20);
    m_ghosts.AddPlayer(later.get());
    EXPECT_EQ(g_TeamList.FindMember(20)->GetObject(), nullptr);
    EXPECT_TRUE(g_TeamList.FindMember(20)->ResolveObject());
    EXPECT_EQ(g_TeamList.FindMember(20)->GetObject(), later.get());
    EXPECT_EQ(g_TeamList.GetMemberObject(1), later.get());
    EXPECT_EQ(g_TeamList.GetMemberObject(257), later.get());

    // Ann's ghost goes: no record keeps her object, and the player itself is freed (ASan would see
    // any later use).
    m_ghosts.RemovePlayer(inView.get());
    EXPECT_EQ(g_TeamList.FindMember(10)->GetObject(), nullptr);
    EXPECT_EQ(FindRegisteredPlayer(10), nullptr);
    inView.reset();
    EXPECT_FALSE(g_TeamList.FindMember(10)->ResolveObject());
    EXPECT_EQ(g_TeamList.GetMemberObject(0), nullptr);
    EXPECT_EQ(g_TeamList.FindMember(20)->GetObject(), later.get()) << "the other member keeps his";

    // A player deleted without being unregistered is not handed out either.
    later.reset();
    EXPECT_EQ(g_TeamList.FindMember(20)->GetObject(), nullptr);
    EXPECT_EQ(g_TeamList.GetMemberObject(1), nullptr);
}

TEST_F(TeamListTest, closingTheConnectionEmptiesTheRegistryAndEveryCachedObject)
{
    auto a = MakePlayer(10);
    auto b = MakePlayer(20);
    RegisterPlayer(a.get());
    RegisterPlayer(b.get());
    g_TeamList.AddMember(Member(10, "Ann"));
    g_TeamList.AddMember(Member(20, "Bob"));
    ASSERT_EQ(g_TeamList.GetMemberObject(0), a.get());

    m_conn.ResetGameplayRecords();
    EXPECT_EQ(GetClientGameplayState().GetGhostPlayerCount(), 0u);
    for (RHXi32 index = 0; index < 3; ++index)
    {
        EXPECT_EQ(g_TeamList.GetMemberObject(index), nullptr);
        if (const TeamMemberInfo* member = g_TeamList.GetMember(index))
        {
            EXPECT_EQ(member->GetObject(), nullptr);
        }
    }
    EXPECT_EQ(g_TeamList.GetMemberCount(), 2) << "the members stay; only their objects go";
}

TEST_F(TeamListTest, theChatHostNamesTheMemberOfAnIndex)
{
    g_TeamList.AddMember(Member(10, "Ann"));
    g_TeamList.AddMember(Member(20, "Bob"));
    EXPECT_STREQ(m_chat.GetTeamMemberName(1), "Bob");
    EXPECT_STREQ(m_chat.GetTeamMemberName(256), "Ann");
    EXPECT_STREQ(m_chat.GetTeamMemberName(2), "");
    EXPECT_STREQ(m_chat.GetTeamMemberName(-2), "");
}

TEST_F(TeamListTest, theTeamSwitchIsRequest32WithOneAndTheSwitch)
{
    EXPECT_FALSE(SendTeamSwitch(true)) << "no game connection";
    GameplayDoubles::CapturingGameConn connection;
    EXPECT_TRUE(SendTeamSwitch(true));
    EXPECT_TRUE(SendTeamSwitch(false));
    ASSERT_EQ(connection.PostedCount(), 2u);
    const RHXi32 expected[2][2] = {{1, 1}, {1, 0}};
    for (RHXu32 i = 0; i < 2; ++i)
    {
        const CClientGamePlayEvent* posted = connection.Posted(i);
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->GetRequestCode(), 32u);
        ASSERT_EQ(posted->GetShortCount(), 2);
        EXPECT_EQ(posted->GetShortArg(0), expected[i][0]);
        EXPECT_EQ(posted->GetShortArg(1), expected[i][1]);
        EXPECT_EQ(posted->GetIntCount(), 0);
    }
}
