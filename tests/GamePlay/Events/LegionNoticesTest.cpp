// The legion notices, dispatched as the server notice does, against a control player on a
// capturing game connection with recording script functions, chat and sound sinks and a recording
// poster of the chat channel requests; the data blocks come from the little-endian writer, plain
// and compressed, and the member list header from bytes worked out by hand.
#include "GamePlay/Events/LegionNotices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlobWriter.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/LegionInfo.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "ItemTableWriter.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlBase.h"

namespace
{
constexpr RHXu32 kOwnId = 100;
constexpr RHXu32 kLegionId = 55;
constexpr RHXu32 kPotion = 50001; // ITEM05_0_001
constexpr RHXu32 kLegionBit = 64;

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

// A text control whose value the bank money is written to.
class TextDouble : public CUIControlBase
{
  public:
    void SetScriptValue(const char* text) override { value = text; }
    std::string value;
};

struct Notice
{
    Notice(RHXi32 o, std::vector<RHXi32> s = {}, std::vector<RHXi32> i = {}, std::vector<const char*> t = {})
        : op(o), shorts(std::move(s)), ints(std::move(i)), strings(std::move(t))
    {
    }
    RHXi32 op;
    std::vector<RHXi32> shorts; // after the operation
    std::vector<RHXi32> ints;
    std::vector<const char*> strings;
};

BlobWriter::Bytes Record(RHXu32 itemId, RHXu8 count = 1)
{
    ItemTableWriter::ItemDataFixture fixture;
    fixture.itemId = itemId;
    fixture.count = count;
    const auto bytes = ItemTableWriter::WriteItemData(fixture);
    return BlobWriter::Bytes(bytes.begin(), bytes.end());
}

class LegionNoticesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.kind = 5;
        potion.name = "Potion";
        potion.stackLimit = 20;
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({potion});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name :
             {"OpenWindow", "CloseGUIWindow12", "InitResponseDismissFaction", "ShowTongInfo", "ShowTongMemberList",
              "ReflashTongInfo", "QueryFactionMemberList", "CloseWindow", "InitResponseLeaveFaction",
              "InitFactionInviteRequest", "OpenFactionBank", "ReflashTongMoney", "ReflashTongNotify",
              "QueryFactionApplyList", "InitGUIWindow100_friendTong", "OpenGUIWindow100friendTong",
              "RefreshFactionApplyList", "RefreshFactionMemberList"})
            m_console->Define(name);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_player->SetName("Rook");
        m_player->m_playerId = kOwnId;
        m_connection->SetGhostAlwaysObject(m_player, 1);
        m_connection->SetControlObject(m_player);
        m_money = new TextDouble();
        ASSERT_TRUE(m_controls->Add("Tong_Bank_Money", m_money));
        ChatSocketInstance.Protocol().m_connected = true;
        LegionNotices::Install();
    }
    void TearDown() override
    {
        CServerNoticeDispatcher::ClearHandlers();
        CChatProtocol& protocol = ChatSocketInstance.Protocol();
        protocol.m_connected = false;
        protocol.m_channelFlags = CChatProtocol::kInitialChannelFlags;
        GetClientGameplayState().CancelAction();
        GetClientGameplayState().GetFriendLegion() = FriendLegionRecord{};
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_controls.reset();
        m_console.reset();
        g_ItemRepository.Clear();
        GameplayDoubles::StopScriptWorld();
    }
    void Clear()
    {
        m_console->Clear();
        m_chat.notices.clear();
        m_chat.middleLines.clear();
        m_sounds.sounds.clear();
        m_channels.requests.clear();
    }
    static void Send(const Notice& n, const BlobWriter::Bytes& blob = {})
    {
        CServerGamePlayEvent notice(LegionNotices::kLegionNotice);
        std::vector<RHXi32> shorts{n.op};
        shorts.insert(shorts.end(), n.shorts.begin(), n.shorts.end());
        notice.SetShortArgArray(shorts.data(), static_cast<RHXi32>(shorts.size()));
        RHXi32 ints[4] = {};
        for (std::size_t i = 0; i < n.ints.size() && i < 4; ++i)
            ints[i] = n.ints[i];
        notice.SetIntArgs(static_cast<RHXi32>(n.ints.size()), ints[0], ints[1], ints[2], ints[3]);
        notice.SetStringArgArray(n.strings.data(), static_cast<RHXi32>(n.strings.size()));
        if (!blob.empty())
            notice.SetData(static_cast<RHXi32>(blob.size()), blob.data());
        CServerNoticeDispatcher::Dispatch(notice);
    }
    // The own legion data (layout A) with one ally and one enemy.
    static BlobWriter::Bytes OwnLegion(RHXu32 id, RHXu8 present = 1)
    {
        BlobWriter blob;
        blob.U8(present).U32(id).U8(3).U16(12).Text("Oaks").U8(1).Raw(Record(kPotion));
        blob.U8(1).U32(60).U8(0).Text("Elms");
        blob.U8(1).U32(61).U8(0).Text("<i>Ash");
        return blob.Get();
    }
    // The last request posted on the game connection as "code:shorts|ints".
    std::string LastPosted() const
    {
        const RHXu32 count = m_connection->PostedCount();
        const CClientGamePlayEvent* event = count ? m_connection->Posted(count - 1) : nullptr;
        if (!event)
            return "";
        std::string text = std::to_string(event->GetRequestCode()) + ":";
        for (RHXi32 s = 0; s < event->GetShortCount(); ++s)
            text += (s ? "," : "") + std::to_string(event->GetShortArg(s));
        text += "|";
        for (RHXi32 n = 0; n < event->GetIntCount(); ++n)
            text += (n ? "," : "") + std::to_string(event->GetIntArg(n));
        return text;
    }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // a ghost of the connection
    TextDouble* m_money = nullptr;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingSoundSink m_sounds;
    RecordingChannelPoster m_channels;
    CGameplayChatHost m_chatHost{GetClientGameplayState()};
};
} // namespace

TEST_F(LegionNoticesTest, answersShowTheirLinesSoundsAndWindows)
{
    struct Case
    {
        const char* name;
        Notice notice;
        std::vector<std::string> notices;
        std::vector<std::string> sounds;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"found window", {1, {0}}, {}, {}, {"OpenWindow(44)"}},
        {"found refused", {1, {18}}, {"This name already exists, please modify!"}, {"SYS_0001"}, {}},
        {"found refused without text", {1, {41}}, {}, {"SYS_0001"}, {}},
        {"dismiss asked", {5, {45}}, {}, {}, {"InitResponseDismissFaction(Are you sure to dismiss your legion?)"}},
        {"city war", {5, {49}}, {"Operation is unavailable during city war."}, {"SYS_0001"}, {}},
        {"city war of an invitation", {25, {49}, {7}}, {"Operation is unavailable during city war."}, {"SYS_0001"}, {}},
        {"no city-war form for the logo",
         {11, {0, 49}},
         {"Operation is unavailable during city war."},
         {"SYS_0001"},
         {}},
        {"logo set plays the failure sound", {11, {9, 0}}, {"Succeeded to set the legion logo."}, {"SYS_0001"}, {}},
        {"logo refused", {11, {9, 77}}, {"Failed to set the legion logo."}, {"SYS_0001"}, {}},
        {"join submitted", {9, {0}}, {"The application for joining the legion has been submitted."}, {"Item_0017"}, {}},
        {"join window", {9, {47}}, {}, {"Item_0017"}, {"OpenWindow(45)"}},
        {"appointed",
         {19, {3, 0}, {200}, {"Briar"}},
         {"[Briar] has been changed to Quartermaster!"},
         {"Item_0017"},
         {"ShowTongMemberList()"}},
        {"appointment refused",
         {19, {2, 14}, {200}, {"Briar"}},
         {"The position Military Officer exists already, so you can not set [Briar] to be Military Officer."},
         {"SYS_0001"},
         {}},
        {"position 6 has no name", {19, {6, 13}, {200}, {"Briar"}}, {"Failed to set [Briar] to ."}, {"SYS_0001"}, {}},
        {"invitee refused: only the sound", {25, {11}, {static_cast<RHXi32>(kOwnId), 5}}, {}, {"SYS_0001"}, {}},
        {"inviter refused",
         {25, {11}, {5, static_cast<RHXi32>(kOwnId)}},
         {"Not being the legion member, you can not invite other to join."},
         {"SYS_0001"},
         {}},
        {"invited by the player",
         {25, {0}, {5, static_cast<RHXi32>(kOwnId)}, {"Fern"}},
         {"[Fern] has been invited to join the legion."},
         {"Item_0017"},
         {"QueryFactionMemberList()"}},
        {"joined", {25, {0}, {static_cast<RHXi32>(kOwnId), 5}}, {"You have joined the legion."}, {"Item_0017"}, {}},
        {"rejected", {25, {46}, {5, 6}}, {"The player rejected to join legion."}, {}, {}},
        {"leave asked", {23, {47}}, {}, {"Item_0017"}, {"InitResponseLeaveFaction(Are you sure to leave legion?)"}},
        {"another left",
         {23, {0}, {static_cast<RHXi32>(kLegionId), 200}, {"Briar"}},
         {"[Briar] has left the legion."},
         {"Item_0017"},
         {"ReflashTongInfo()"}},
        {"another removed by the player",
         {21, {0}, {200, static_cast<RHXi32>(kLegionId), static_cast<RHXi32>(kOwnId)}, {"Briar"}},
         {"[Briar] has been removed from the legion."},
         {"Item_0017"},
         {"ReflashTongInfo()", "QueryFactionMemberList()"}},
        {"ally refused", {37, {28}}, {"Your legion has full alliance."}, {"SYS_0001"}, {}},
        {"alliance asked", {36, {0}, {}, {"Elms"}}, {"Legion [Elms] has asked to ally your legion."}, {}, {}},
        {"application approved elsewhere",
         {40, {0, 0}, {5, static_cast<RHXi32>(kOwnId)}, {"Fern"}},
         {"Fern has joined the legion!"},
         {"Item_0017"},
         {"QueryFactionApplyList()"}},
        {"application approved, legion full",
         {40, {0, 44}, {5, 6}, {"Fern"}},
         {"The number of members in this legion has reached the maximum!"},
         {"Item_0017"},
         {}},
        {"application rejected",
         {40, {16, 0}, {5, 6}, {"Fern"}},
         {"Succeeded to reject the examination."},
         {"SYS_0001"},
         {}},
        {"own application rejected",
         {40, {16, 0}, {static_cast<RHXi32>(kOwnId), 6}},
         {"The legion leader rejected your invitation."},
         {"SYS_0001"},
         {}},
        {"unknown result", {7, {99}}, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        Send(c.notice);
        EXPECT_EQ(m_chat.notices, c.notices);
        EXPECT_EQ(m_sounds.sounds, c.sounds);
        EXPECT_EQ(m_console->Calls(), c.calls);
    }
    // Without a control player nothing happens.
    m_connection->SetControlObject(nullptr);
    Clear();
    Send({1, {18}});
    EXPECT_TRUE(m_chat.notices.empty());
}

TEST_F(LegionNoticesTest, theOwnRecordFollowsFoundingOfficersAndTheLeader)
{
    Send({3, {0, 21}, {static_cast<RHXi32>(kLegionId)}, {"Oaks"}});
    const LegionInfo& own = m_player->m_ownLegion;
    EXPECT_EQ(own.legionId, static_cast<RHXi32>(kLegionId));
    EXPECT_EQ(own.logo, 21);
    EXPECT_STREQ(own.name, "Oaks");
    EXPECT_STREQ(m_player->m_legionName, "Oaks") << "the legion block follows the record";
    EXPECT_EQ(own.OfficerOf(LegionInfo::kLeader)->playerId, kOwnId);
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "Oaks legion has been found successfully!");
    // The player hands the lead to Briar: the player becomes a member, Briar the leader.
    Send({19, {3, 0}, {200}, {"Briar"}});
    EXPECT_EQ(own.OfficerOf(LegionInfo::kQuartermaster)->playerId, 200u);
    Clear();
    Send({28, {0}, {static_cast<RHXi32>(kOwnId), 200}, {"Briar"}});
    EXPECT_EQ(own.OfficerOf(LegionInfo::kLeader)->playerId, 0u);
    Send({28, {0}, {static_cast<RHXi32>(kOwnId), 200}, {"Briar"}});
    Send({28, {0}, {7, 200}, {"Briar"}});
    EXPECT_EQ(own.OfficerOf(LegionInfo::kLeader)->playerId, 200u);
    EXPECT_EQ(own.OfficerOf(LegionInfo::kQuartermaster)->playerId, 0u) << "one slot per member";
    EXPECT_EQ(m_chat.notices.back(), "[Briar] has become the leader of [].");
    // Donation: experience, resource 4, the money window.
    Clear();
    Send({33, {0, 4}, {900, 250}});
    Send({33, {0, 10}, {901, 250}});
    EXPECT_EQ(m_player->m_legionExperience, 901u);
    EXPECT_EQ(own.resources[4], 250);
    EXPECT_EQ(m_player->m_legionResources[4], 250);
    EXPECT_EQ(m_console->Calls(), (std::vector<std::string>{"ReflashTongMoney()", "ReflashTongMoney()"}));
    // The notice, an ally.
    Send({35, {0}, {}, {"Meet at noon", "We grow"}});
    EXPECT_STREQ(own.notice, "Meet at noon");
    EXPECT_STREQ(m_player->m_legionDeclaration, "We grow");
    Send({37, {0}, {60}, {"Elms"}});
    ASSERT_EQ(own.allies.size(), 1u);
    EXPECT_EQ(own.allies[0].legionId, 60u);
    EXPECT_EQ(m_chat.notices.back(), "Your legion has allied with the legion [Elms].");
}

TEST_F(LegionNoticesTest, dismissalRemovalAndLeavingEndTheLegionAndItsChannel)
{
    struct Case
    {
        const char* name;
        Notice notice;
        const char* line;
        bool cleared; // ClearLegion: id, job, experience too
    };
    const Case cases[] = {
        {"dismissed", {5, {0}, {static_cast<RHXi32>(kLegionId)}}, "The legion has been dismissed!", true},
        {"removed",
         {21, {0}, {static_cast<RHXi32>(kOwnId), static_cast<RHXi32>(kLegionId), 7}},
         "You has been removed from your legion.",
         false},
        {"left",
         {23, {0}, {static_cast<RHXi32>(kLegionId), static_cast<RHXi32>(kOwnId)}},
         "You have left the legion.",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_player->m_legionId = kLegionId;
        m_player->m_legionRank = 2;
        m_player->m_legionExperience = 40;
        Send({13, {0}}, OwnLegion(kLegionId));
        m_player->m_legionMembers.resize(3);
        ASSERT_TRUE(m_chatHost.HasLegionFlag());
        Clear();
        Send(c.notice);
        EXPECT_EQ(m_channels.requests, std::vector<std::string>{"leave 64/55"});
        EXPECT_EQ(m_chat.notices, std::vector<std::string>{c.line});
        EXPECT_EQ(m_player->m_ownLegion.legionId, LegionInfo::kNoLegion);
        EXPECT_TRUE(m_player->m_ownLegion.allies.empty());
        EXPECT_TRUE(m_player->m_legionMembers.empty());
        EXPECT_FALSE(m_chatHost.HasLegionFlag()) << "the chat stops sending legion lines";
        EXPECT_EQ(m_player->m_legionId, c.cleared ? 0u : kLegionId);
        EXPECT_EQ(m_player->m_legionExperience, c.cleared ? 0u : 40u);
    }
}

TEST_F(LegionNoticesTest, anInvitationIsOfferedOrRefusedByTheSetting)
{
    Send({24, {0}, {static_cast<RHXi32>(kLegionId)}, {"", "<b>Oaks"}});
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"InitFactionInviteRequest([\xA3\xBC"
                                                           "b>Oaks] legion has invited you to join. ,55)"});
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"GUI_0009"});
    Clear();
    const RHXu32 posted = m_connection->PostedCount();
    Con::setBoolVariable(LegionNotices::kForbidVariable, true);
    Send({24, {0}, {static_cast<RHXi32>(kLegionId)}, {"", "Oaks"}});
    EXPECT_TRUE(m_console->Calls().empty());
    EXPECT_TRUE(m_sounds.sounds.empty());
    EXPECT_EQ(m_connection->PostedCount(), posted + 1);
    EXPECT_EQ(LastPosted(), "7:26,46|55");
}

TEST_F(LegionNoticesTest, theOwnLegionDataJoinsTheChannelByItsRule)
{
    struct Case
    {
        const char* name;
        RHXu32 objectLegion;
        RHXu8 job;
        RHXu32 received;
        bool joins;
    };
    const Case cases[] = {
        {"a new legion", 0, 0, kLegionId, true},
        {"another legion", 9, 3, kLegionId, true},
        {"the same legion with a job", kLegionId, 2, kLegionId, true},
        {"the same legion without a job", kLegionId, 0, kLegionId, false},
        {"none at all", 0, 1, 0, false},
    };
    for (const bool compressed : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (compressed ? ", compressed" : ""));
            ChatSocketInstance.Protocol().m_channelFlags = CChatProtocol::kInitialChannelFlags & ~kLegionBit;
            m_player->m_ownLegion.Reset();
            m_player->m_legionId = c.objectLegion;
            m_player->m_legionRank = c.job;
            Clear();
            const BlobWriter::Bytes blob = OwnLegion(c.received);
            Send({13, {compressed ? 1 : 0}}, compressed ? BlobWriter::Compressed(blob) : blob);
            const LegionInfo& own = m_player->m_ownLegion;
            EXPECT_EQ(own.legionId, static_cast<RHXi32>(c.received));
            EXPECT_EQ(own.level, 3);
            EXPECT_EQ(own.logo, 12);
            EXPECT_EQ(own.token.ItemId, kPotion);
            ASSERT_EQ(own.hostiles.size(), 1u);
            EXPECT_STREQ(own.hostiles[0].name, "<i>Ash");
            EXPECT_EQ(m_player->m_enemyLegions, std::vector<std::string>{"<i>Ash"});
            EXPECT_EQ(m_chat.notices, std::vector<std::string>{"Your legion is in battle with the legion [\xA3\xBC"
                                                               "i>Ash]."});
            EXPECT_EQ(m_channels.requests, c.joins ? std::vector<std::string>{"join 64/" + std::to_string(c.received)}
                                                   : std::vector<std::string>{});
        }
    // Data sent again replaces the lists rather than growing them.
    Send({13, {0}}, OwnLegion(kLegionId));
    EXPECT_EQ(m_player->m_ownLegion.allies.size(), 1u);
}

TEST_F(LegionNoticesTest, badLegionDataChangesNothing)
{
    Send({13, {0}}, OwnLegion(kLegionId));
    const BlobWriter::Bytes good = OwnLegion(77);
    BlobWriter::Bytes cut(good.begin(), good.end() - 1);
    BlobWriter::Bytes overCount = good;
    overCount[overCount.size() - (2 + 6 + 1 + 4 + 1)] = 40; // the enemy count
    BlobWriter::Bytes negative = good;
    BlobWriter::Bytes notZlib = good;
    const std::vector<std::pair<const char*, std::pair<bool, BlobWriter::Bytes>>> cases = {
        {"not present", {false, OwnLegion(77, 0)}},
        {"cut short", {false, cut}},
        {"an enemy count beyond the data", {false, overCount}},
        {"no zlib data", {true, notZlib}},
        {"empty", {false, {}}},
        {"compressed beyond 2048 bytes", {true, BlobWriter::Compressed(BlobWriter::Bytes(3000, 1))}},
    };
    for (const auto& [name, c] : cases)
    {
        SCOPED_TRACE(name);
        Clear();
        Send({13, {c.first ? 1 : 0}}, c.second);
        EXPECT_EQ(m_player->m_ownLegion.legionId, static_cast<RHXi32>(kLegionId));
        EXPECT_EQ(m_player->m_ownLegion.hostiles.size(), 1u);
        EXPECT_TRUE(m_chat.notices.empty());
        EXPECT_TRUE(m_channels.requests.empty());
    }
    // A negative enemy count is no enemies.
    negative[negative.size() - (2 + 6 + 1 + 4 + 1)] = 0xFF;
    negative.resize(negative.size() - (2 + 6 + 1 + 4));
    Send({13, {0}}, negative);
    EXPECT_EQ(m_player->m_ownLegion.legionId, 77);
    EXPECT_TRUE(m_player->m_ownLegion.hostiles.empty());
}

TEST_F(LegionNoticesTest, detailsAndTheViewedLegionFillTheirRecords)
{
    BlobWriter details;
    details.U8(1).Text("Meet at noon").U32(12).U32(1).U32(2);
    for (RHXu32 r = 0; r < 10; ++r)
        details.U32(100 + r);
    details.U32(200).Text("Briar").U32(201).Text("Fern").U32(202).Text("Aster").U32(203).Text("Rowan");
    details.Text("We grow");
    Send({15, {0}}, details.Get());
    const LegionInfo& own = m_player->m_ownLegion;
    EXPECT_STREQ(own.notice, "Meet at noon");
    EXPECT_STREQ(own.declaration, "We grow");
    EXPECT_EQ(own.playerCount, 12);
    EXPECT_EQ(m_player->m_legionMemberCount, 12);
    EXPECT_EQ(own.resources[9], 109);
    EXPECT_STREQ(own.OfficerOf(LegionInfo::kLeader)->name, "Briar");
    EXPECT_STREQ(own.OfficerOf(LegionInfo::kAdminOfficer)->name, "Fern");
    EXPECT_STREQ(own.OfficerOf(LegionInfo::kMilitaryOfficer)->name, "Aster");
    EXPECT_EQ(own.OfficerOf(LegionInfo::kQuartermaster)->playerId, 203u);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ShowTongInfo()"});

    BlobWriter viewed;
    viewed.U8(1).U32(60).U8(4).U16(8).Text("Elms").U32(30).U32(1).U32(2).U8(0);
    for (RHXu32 r = 0; r < 10; ++r)
        viewed.U32(r);
    viewed.U32(300).Text("Ivy").U32(301).Text("Moss").U32(302).Text("Fir").U32(303).Text("Yew");
    viewed.U8(0).U8(1).U32(55).U8(0).Text("Oaks");
    m_console->Clear();
    Send({45, {1}}, BlobWriter::Compressed(viewed.Get()));
    const LegionInfo& other = m_player->m_viewedLegion;
    EXPECT_EQ(other.legionId, 60);
    EXPECT_EQ(other.level, 4);
    EXPECT_EQ(other.playerCount, 30);
    EXPECT_STREQ(other.OfficerOf(LegionInfo::kQuartermaster)->name, "Yew");
    ASSERT_EQ(other.hostiles.size(), 1u);
    EXPECT_TRUE(m_chat.notices.empty()) << "a viewed legion's enemies are not told";
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenWindow(54)"});
    // A viewed legion that is not present or cut short keeps the record.
    m_console->Clear();
    Send({45, {0}}, BlobWriter().U8(0).Get());
    BlobWriter::Bytes cut = viewed.Get();
    cut.resize(cut.size() - 3);
    Send({45, {0}}, cut);
    Send({15, {0}}, BlobWriter().U8(1).Text("Half").Get());
    EXPECT_EQ(other.legionId, 60);
    EXPECT_STREQ(own.notice, "Meet at noon");
    EXPECT_TRUE(m_console->Calls().empty());
}

TEST_F(LegionNoticesTest, memberListsFromTheirHeader)
{
    // The header by hand: 4 unread bytes, kind 1 (applicants), player count 12, empty-first 1,
    // 4 unread bytes, 2 entries, not compressed, length 0 (unread then).
    const BlobWriter::Bytes header = {0xAA, 0xAA, 0xAA, 0xAA, 0x01, 0x0C, 0x00, 0x01, 0x00, 0xBB,
                                      0xBB, 0xBB, 0xBB, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    BlobWriter entries;
    entries.U32(200).Text("Briar").U16(31).U8(2).U32(5000).U8(1);
    entries.U32(201).Text("Fern").U16(12).U8(1).U32(70).U8(0);
    m_player->m_legionMembers.resize(3);
    Send({17, {0}}, BlobWriter().Raw(header).Raw(entries.Get()).Get());
    ASSERT_EQ(m_player->m_legionMembers.size(), 2u) << "emptied first";
    const Player::LegionMember& briar = m_player->m_legionMembers[0];
    EXPECT_EQ(briar.memberId, 200u);
    EXPECT_STREQ(briar.name, "Briar");
    EXPECT_EQ(briar.level, 31);
    EXPECT_EQ(briar.job, 2);
    EXPECT_EQ(briar.experience, 5000u);
    EXPECT_TRUE(briar.online);
    EXPECT_FALSE(m_player->m_legionMembers[1].online);
    EXPECT_EQ(m_player->m_legionMemberCount, 12);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"RefreshFactionApplyList()"});

    // Members, compressed, appended to the list.
    auto memberHeader = [](RHXi32 count, bool compressed, RHXu32 length, RHXu32 emptyFirst = 0)
    {
        return BlobWriter()
            .U32(0)
            .U8(0)
            .U16(12)
            .U16(emptyFirst)
            .U32(0)
            .U16(static_cast<RHXu32>(count))
            .U8(compressed ? 1 : 0)
            .U32(length);
    };
    const BlobWriter::Bytes packed = BlobWriter::Compressed(entries.Get());
    m_console->Clear();
    Send({17, {0}}, memberHeader(2, true, static_cast<RHXu32>(packed.size())).Raw(packed).Get());
    EXPECT_EQ(m_player->m_legionMembers.size(), 4u);
    // Count 0 and -1 still refresh; a count beyond the data, a bad zlib block and a length past
    // the blob change nothing and refresh nothing.
    Send({17, {0}}, memberHeader(0, false, 0, 1).Get());
    EXPECT_TRUE(m_player->m_legionMembers.empty());
    Send({17, {0}}, memberHeader(-1, false, 0).Raw(entries.Get()).Get());
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>(3, "RefreshFactionMemberList()"));
    m_console->Clear();
    Send({17, {0}}, memberHeader(3, false, 0).Raw(entries.Get()).Get());
    Send({17, {0}}, memberHeader(2, true, 10).Raw(entries.Get()).Get());
    Send({17, {0}}, memberHeader(2, true, 5000).Raw(packed).Get());
    Send({17, {0}}, BlobWriter::Bytes(header.begin(), header.begin() + 12));
    EXPECT_TRUE(m_player->m_legionMembers.empty());
    EXPECT_TRUE(m_console->Calls().empty());
}

TEST_F(LegionNoticesTest, theBankArrivesWholeAndSlotBySlot)
{
    auto bank = [](RHXi32 entries, RHXi32 potionSlot)
    {
        BlobWriter data;
        data.U32(12345);
        for (RHXi32 slot = 0; slot < entries; ++slot)
            data.U32(static_cast<RHXu32>(slot)).Raw(Record(slot == 1 || slot == potionSlot ? kPotion : 0, 3));
        return data.Get();
    };
    auto blob = [](RHXu8 first, bool compressed, const BlobWriter::Bytes& body, RHXu32 length)
    { return BlobWriter().U8(first).U8(compressed ? 1 : 0).U32(length).Raw(body).Get(); };
    // Plain, three entries: the rest of the bank reads as empty; compressed, all 200.
    const BlobWriter::Bytes plain = bank(3, 2);
    const BlobWriter::Bytes packed = BlobWriter::Compressed(bank(200, 199));
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        ASSERT_TRUE(m_player->SetFactionBankSlot(0, MakeOwnedItemShortcut("ITEM05_0_001", 1)));
        ASSERT_TRUE(m_player->SetFactionBankSlot(compressed ? 2 : 199, MakeOwnedItemShortcut("ITEM05_0_001", 1)));
        const BlobWriter::Bytes& body = compressed ? packed : plain;
        m_console->Clear();
        Send({29, {0}}, blob(0, compressed, body, static_cast<RHXu32>(body.size())));
        EXPECT_EQ(m_player->GetFactionBankMoney(), 12345);
        EXPECT_EQ(m_player->GetFactionBankSlot(0), nullptr) << "an empty record empties its slot";
        ASSERT_NE(m_player->GetFactionBankSlot(1), nullptr);
        EXPECT_EQ(m_player->GetFactionBankSlot(1)->Item->GetItemId(), kPotion);
        EXPECT_EQ(m_player->GetFactionBankSlot(2) != nullptr, !compressed);
        EXPECT_EQ(m_player->GetFactionBankSlot(199) != nullptr, compressed);
        EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenFactionBank()"});
    }
    // A first byte of 1, a length of 20000 or past the blob, zlib data that does not inflate.
    m_console->Clear();
    const auto size = static_cast<RHXu32>(packed.size());
    const std::vector<BlobWriter::Bytes> bad = {
        blob(1, true, packed, size),     blob(0, true, packed, 20000),
        blob(0, true, packed, size + 1), blob(0, true, plain, static_cast<RHXu32>(plain.size())),
        BlobWriter().U8(0).Get(),
    };
    m_player->SetFactionBankMoney(1);
    for (const BlobWriter::Bytes& b : bad)
        Send({29, {0}}, b);
    EXPECT_EQ(m_player->GetFactionBankMoney(), 1);
    EXPECT_NE(m_player->GetFactionBankSlot(199), nullptr);
    EXPECT_TRUE(m_console->Calls().empty());

    // One slot: the money always, the record with the flag, slots outside the bank passed over.
    Send({30, {5, 1}, {700}}, Record(kPotion, 2));
    EXPECT_EQ(m_player->GetFactionBankMoney(), 700);
    EXPECT_EQ(m_money->value, "700");
    ASSERT_NE(m_player->GetFactionBankSlot(5), nullptr);
    for (const RHXi32 slot : {200, 65535})
        Send({30, {slot, 1}, {701}}, Record(kPotion, 2));
    EXPECT_EQ(m_money->value, "701");
    Send({30, {6, 1}, {702}});
    EXPECT_EQ(m_player->GetFactionBankSlot(6), nullptr) << "no record in the blob";
    Send({31, {5, 0}, {703}});
    EXPECT_NE(m_player->GetFactionBankSlot(5), nullptr) << "flag 0 keeps the slot";
    Send({31, {5, 1}, {704}});
    EXPECT_EQ(m_player->GetFactionBankSlot(5), nullptr);
    EXPECT_EQ(m_money->value, "704");
}

TEST_F(LegionNoticesTest, theFriendLegionIsKeptByTheState)
{
    Send({41, {0}, {0, 1, 2, 3}, {"a", "Elms", "Ivy"}});
    m_connection->SetControlObject(nullptr);
    Send({41, {0}, {1, 4, 5, 6}, {"b", "Oaks", "Moss"}});
    const FriendLegionRecord& record = GetClientGameplayState().GetFriendLegion();
    EXPECT_EQ(record.values[0], 4);
    EXPECT_EQ(record.values[2], 6);
    EXPECT_EQ(record.texts[0], "b");
    EXPECT_EQ(m_console->Calls(),
              (std::vector<std::string>{"InitGUIWindow100_friendTong(Elms,Ivy)",
                                        "InitGUIWindow100_friendTong(Oaks,Moss)", "OpenGUIWindow100friendTong()"}));
}
