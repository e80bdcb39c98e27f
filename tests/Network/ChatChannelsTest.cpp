// Chat channels: availability, activity, toggles with and without a team, the channel cycle, the
// map channel before and after the welcome, the renewal and the joins.
#include <gtest/gtest.h>

#include "ChatTestSupport.h"

using namespace ChatTest;

namespace
{
class ChatChannelsTest : public ChatFixture
{
  protected:
    std::vector<std::string>& Requests() { return m_poster.m_requests; }
    // Request 74 as the poster records it.
    static std::string Sub(int op, int bit, int scope, int extra)
    {
        return "74 i:" + std::to_string(op) + ",-1," + std::to_string(bit) + "," + std::to_string(scope) + "," +
               std::to_string(extra);
    }
};
} // namespace

TEST_F(ChatChannelsTest, availabilityActivityAndTheNotice)
{
    const bool expected[11] = {false, true, true, false, false, true, false, true, true, false, false};
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(Protocol().IsChannelAvailable(n, false), expected[n]) << n;
    m_host.m_teamId = 3;
    Protocol().m_tradeShoutAllowed = 1;
    m_host.m_legion = 0;
    EXPECT_TRUE(Protocol().IsChannelAvailable(3, false));
    EXPECT_TRUE(Protocol().IsChannelAvailable(6, false));
    EXPECT_FALSE(Protocol().IsChannelAvailable(7, false));
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_FALSE(Protocol().IsChannelAvailable(4, true));
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:This channel is not found."}));

    // 147: around, map, whisper and world are on at start.
    const bool active[10] = {false, true, true, false, false, true, false, false, true, false};
    for (int n = 0; n <= 9; ++n)
        EXPECT_EQ(Protocol().IsChannelActive(n), active[n]) << n;
    m_host.m_hasPlayer = false;
    EXPECT_FALSE(Protocol().IsChannelAvailable(1, false));
    EXPECT_FALSE(Protocol().IsChannelActive(1));
}

TEST_F(ChatChannelsTest, currentChannelNumbersAndTheCycle)
{
    Protocol().SetCurrentChannel(9);
    EXPECT_EQ(Protocol().GetCurrentChannel(), 9);
    EXPECT_EQ(Protocol().m_currentChannel, 128u);
    Protocol().SetCurrentChannel(12);
    EXPECT_EQ(Protocol().GetCurrentChannel(), 9) << "no bit: unchanged";
    EXPECT_EQ(Protocol().NextChannel(), 1);
    Protocol().SetCurrentChannel(8);
    EXPECT_EQ(Protocol().NextChannel(), 9);
    Protocol().SetCurrentChannel(2);
    EXPECT_EQ(Protocol().NextChannel(), 7) << "legion 9 is set";
    m_host.m_legion = 0;
    EXPECT_EQ(Protocol().NextChannel(), 8);
    Protocol().m_tradeShoutAllowed = 1;
    m_host.m_teamId = 4;
    EXPECT_EQ(Protocol().NextChannel(), 3);
    Protocol().SetCurrentChannel(3);
    EXPECT_EQ(Protocol().NextChannel(), 6) << "5 is skipped";
    Protocol().m_currentChannel = 3;
    EXPECT_EQ(Protocol().GetCurrentChannel(), 0);
}

TEST_F(ChatChannelsTest, togglesSubscribeAndFlipTheirBit)
{
    Protocol().ToggleChannel(1);
    Protocol().ToggleChannel(1);
    Protocol().ToggleChannel(2);
    Protocol().ToggleChannel(7);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sub(2, 1, 1, 0), Sub(1, 1, 1, 0), Sub(2, 2, 12, -1),
                                                   Sub(1, 64, 9, 0)}));
    EXPECT_EQ(Protocol().m_channelFlags, 0x93u - 2 + 64);

    // Without a team channel 3 is not available: nothing at all; in a team whose id is -1 only the
    // bit flips.
    Requests().clear();
    Protocol().ToggleChannel(3);
    EXPECT_EQ(Protocol().m_channelFlags & 4, 0u);
    struct InTeamWithoutId : TestGameplayHost
    {
        bool IsInTeam() override { return true; }
    };
    InTeamWithoutId teamless;
    SetChatGameplayHost(&teamless);
    Protocol().ToggleChannel(3);
    EXPECT_EQ(Protocol().m_channelFlags & 4, 4u);
    EXPECT_TRUE(Requests().empty());
    SetChatGameplayHost(&m_host);
    m_host.m_teamId = 5;
    Protocol().ToggleChannel(3);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sub(2, 4, 5, 0)}));

    // Without the connected flag nothing is posted, but the bits still change.
    Requests().clear();
    Protocol().m_connected = false;
    Protocol().ToggleChannel(5);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Protocol().m_channelFlags & 16, 0u);
}

TEST_F(ChatChannelsTest, mapChannelFollowsTheAreasOnlyAfterTheWelcome)
{
    Protocol().SetMapChannel(7);
    EXPECT_TRUE(Requests().empty()) << "before the welcome the number is only stored";
    EXPECT_EQ(Protocol().m_mapChannelNumber, 7);
    Protocol().m_welcomeReceived = true;
    Protocol().SetMapChannel(12);
    Protocol().SetMapChannel(0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sub(2, 2, 12, 7), Sub(1, 2, 12, 12), Sub(2, 2, 12, 12),
                                                   Sub(1, 2, 12, 0)}));
    Requests().clear();
    Protocol().m_channelFlags &= ~2u;
    Protocol().SetMapChannel(3);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sub(2, 2, 12, 0)}));
}

TEST_F(ChatChannelsTest, renewalSubscribesEveryActiveChannelInOrder)
{
    Protocol().m_welcomeReceived = true;
    Protocol().m_channelFlags = 0xFF;
    m_host.m_teamId = 6;
    Protocol().RenewSubscriptions();
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sub(1, 2, 12, 0), Sub(1, 1, 1, 0), Sub(1, 128, 1, 0),
                                                   Sub(1, 32, 1, 0), Sub(1, 16, 1, 0), Sub(1, 64, 9, 0),
                                                   Sub(1, 4, 6, 0)}));
    Requests().clear();
    m_host.m_hasPlayer = false;
    Protocol().RenewSubscriptions();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ChatChannelsTest, joinsAndLeavesNeedAnIdAndTheRightBit)
{
    Protocol().JoinTeamChannel(0);
    Protocol().JoinTeamChannel(8);
    Protocol().JoinTeamChannel(8);
    Protocol().LeaveTeamChannel(8);
    Protocol().JoinTradeChannel();
    Protocol().LeaveTradeChannel();
    Protocol().LeaveLegionChannel(9);
    Protocol().JoinLegionChannel(9);
    Protocol().LeaveBit8Channel(5);
    Protocol().JoinBit8Channel(0);
    Protocol().JoinBit8Channel(5);
    Protocol().JoinBit8Channel(5);
    EXPECT_TRUE(Protocol().m_channelFlags & 8);
    Protocol().LeaveBit8Channel(0);
    Protocol().LeaveBit8Channel(5);
    EXPECT_FALSE(Protocol().m_channelFlags & 8);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sub(1, 4, 8, 0), Sub(2, 4, 8, 0), Sub(1, 32, 1, 0),
                                                   Sub(2, 32, 1, 0), Sub(1, 64, 9, 0), Sub(1, 8, 5, 0),
                                                   Sub(2, 8, 5, 0)}));
}
