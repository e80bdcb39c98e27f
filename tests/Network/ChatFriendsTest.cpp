// The friend and black lists: list pages, groups, online states and changes from hand-made
// envelopes, the rows of the three friend windows, other players' requests, the add operations'
// limits and the counts through replace, re-add and remove sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "Network/ChatProtocol.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"

using namespace ChatTest;

namespace
{
Bytes U32(RHXu32 v)
{
    return {static_cast<RHXu8>(v), static_cast<RHXu8>(v >> 8), static_cast<RHXu8>(v >> 16),
            static_cast<RHXu8>(v >> 24)};
}
Bytes U16(RHXu16 v)
{
    return {static_cast<RHXu8>(v), static_cast<RHXu8>(v >> 8)};
}
Bytes B(RHXu8 v)
{
    return {v};
}
// An inline string: a 16-bit count and the bytes.
Bytes S(const std::string& text)
{
    return Concat({U16(static_cast<RHXu16>(text.size())), Text(text)});
}
// One entry of a list page (9/3, 9/4).
Bytes PageEntry(RHXu32 entryId, RHXu32 characterId, const std::string& name, RHXu8 kind, RHXi16 level, RHXu32 mapId,
                RHXu32 group = 7)
{
    return Concat({U32(entryId), U32(characterId), S(name), B(1), U32(0x55), U32(group), B(kind),
                   U16(static_cast<RHXu16>(level)), U32(mapId)});
}

class ChatFriendsTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        m_object->MarkConnected();
        Protocol().Reset();
        std::strcpy(Protocol().m_ownName, "Bob");
        Con::evaluate("function InitAddFriendResponseBuild(%t) { $asked = $asked @ %t; }"
                      "function CloseGUIWindow30() { $closed = $closed + 1; }");
        Con::setVariable("$asked", "");
        Con::setVariable("$closed", "0");
        Con::setVariable("$Config::ChatFriendLine", "1");
        m_host.m_mapNames["12"] = "Stone Town";
    }
    void MakeWindows(bool withWindowList = true)
    {
        auto* friends = new CUITextList2;
        ASSERT_TRUE(friends->RegisterWithName("FriendList"));
        auto* black = new CUITextList2;
        ASSERT_TRUE(black->RegisterWithName("BlackNameList"));
        if (withWindowList)
        {
            auto* window = new CUITextList;
            ASSERT_TRUE(window->RegisterWithName("GUIWindow64_FriendList"));
        }
    }
    void ReceiveEnvelope(RHXu8 category, RHXu8 kind, const Bytes& payload)
    {
        Receive(ServerFrame(2, 0x81, ChatBodyWriter().Envelope(category, kind, payload).Data()));
    }
    // The default group 7 from a group list.
    void ReceiveGroups()
    {
        ReceiveEnvelope(9, 7, Concat({B(0), B(2), U32(3), B(0), S("Guild"), U32(7), B(1), S("Renamed")}));
    }
    // Sent envelopes as "category/kind:hex of the payload".
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        for (const ClientFrame& frame : m_object->SentFrames())
            out.push_back(std::to_string(frame.body[0]) + "/" + std::to_string(frame.body[1]) + ":" +
                          Hex(Bytes(frame.body.begin() + 8, frame.body.end())));
        m_object->m_sent.clear();
        return out;
    }
    // The rows of a list as "text|active" lines.
    template <class List> static std::vector<std::string> Rows(const char* name)
    {
        std::vector<std::string> out;
        auto* list = dynamic_cast<List*>(LookupObject(name));
        if (!list)
            return out;
        for (RHXu32 i = 0; i < list->RowCount(); ++i)
            out.push_back(std::string(list->Row(i).text) + "|" + (list->Row(i).active ? "1" : "0") + "|" +
                          std::to_string(list->Row(i).id));
        return out;
    }
    void ExpectCounts(RHXi32 friends, RHXi32 black)
    {
        EXPECT_EQ(Protocol().m_friendCount, friends);
        EXPECT_EQ(Protocol().m_blackCount, black);
    }
    std::vector<std::string> Notices()
    {
        std::vector<std::string> out = m_sink.m_calls;
        m_sink.m_calls.clear();
        return out;
    }
};
} // namespace

TEST_F(ChatFriendsTest, pagesAndStatesFillTheWindowsOnlineFirst)
{
    MakeWindows();
    ReceiveGroups();
    EXPECT_EQ(Protocol().m_defaultFriendGroup, 7);
    EXPECT_STREQ(Protocol().m_friendGroups[7].name, "My Friend");
    EXPECT_STREQ(Protocol().m_friendGroups[3].name, "Guild");
    ReceiveEnvelope(9, 3,
                    Concat({B(0), B(2), PageEntry(30, 300, "Zed", 0, 10, 12), PageEntry(10, 100, "Amy", 1, 20, 12)}));
    EXPECT_TRUE(Sent().empty()) << "9/3 ends without a request";
    ReceiveEnvelope(9, 4, Concat({B(0), B(1), PageEntry(20, 200, "Kim", 0, 30, 99)}));
    // Golden: envelope 6/2 with no payload.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"6/2:"}));
    EXPECT_TRUE(Rows<CUITextList2>("FriendList").empty()) << "no redraw before the states";
    ExpectCounts(2, 1);
    // Zed and Amy online (3), Kim stays offline (4).
    ReceiveEnvelope(6, 4, Concat({B(2), U32(30), B(3), U32(10), B(3)}));
    EXPECT_EQ(Rows<CUITextList2>("FriendList"),
              (std::vector<std::string>{"Zed\t10\tStone Town|1|0", "Kim\tOffline\tOffline|0|1"}));
    EXPECT_EQ(Rows<CUITextList2>("BlackNameList"), (std::vector<std::string>{"Amy\t20\tStone Town|1|0"}));
    EXPECT_EQ(Rows<CUITextList>("GUIWindow64_FriendList"), (std::vector<std::string>{"Zed|1|0", "Kim|1|1"}));
    EXPECT_EQ(Protocol().GetFriendId("zed"), 300u);
    EXPECT_EQ(Protocol().GetFriendId("Amy"), 0u) << "a black-list entry is no friend";
}

TEST_F(ChatFriendsTest, emptyLastPageRedrawsAtOnceAndBadCountsAreEmpty)
{
    MakeWindows(false);
    Protocol().m_friends[5].listKind = 0;
    std::strcpy(Protocol().m_friends[5].name, "Old");
    Protocol().m_friends[5].onlineState = 4;
    ReceiveEnvelope(9, 4, Concat({B(0), B(0)}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Rows<CUITextList2>("FriendList"), (std::vector<std::string>{"Old\tOffline\tOffline|0|0"}));
    // A count of 128 or more is an empty page (the redraw still follows 9/4).
    ReceiveEnvelope(9, 4, Concat({B(0), B(128), PageEntry(1, 1, "Bad", 0, 1, 1)}));
    EXPECT_EQ(Protocol().m_friends.count(1), 0u);
    EXPECT_TRUE(Sent().empty());
    // A non-zero status is nothing at all.
    ReceiveEnvelope(9, 4, Concat({B(1), B(1), PageEntry(2, 2, "Nope", 0, 1, 1)}));
    EXPECT_EQ(Protocol().m_friends.count(2), 0u);
}

TEST_F(ChatFriendsTest, onlineStateNoticesAndThePrivateWindow)
{
    MakeWindows();
    ReceiveEnvelope(9, 3, Concat({B(0), B(2), PageEntry(1, 11, "Ann", 0, 5, 12), PageEntry(2, 22, "Foe", 1, 5, 12)}));
    Protocol().SetWindowPartner("Ann");
    Notices();
    ReceiveEnvelope(6, 1, Concat({U32(1), B(2)}));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:AnnOnline"}));
    ReceiveEnvelope(6, 1, Concat({U32(1), B(1)}));
    EXPECT_TRUE(Notices().empty()) << "state 1 marks offline without a notice";
    EXPECT_EQ(Con::getIntVariable("$closed"), 0);
    ReceiveEnvelope(6, 1, Concat({U32(1), B(4)}));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:AnnOffline"}));
    EXPECT_EQ(Con::getIntVariable("$closed"), 1);
    // A black-list entry changes without a notice; the lists are redrawn.
    ReceiveEnvelope(6, 1, Concat({U32(2), B(2)}));
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Rows<CUITextList2>("BlackNameList"), (std::vector<std::string>{"Foe\t5\tStone Town|1|0"}));
    // Without the setting no notice.
    Con::setVariable("$Config::ChatFriendLine", "0");
    ReceiveEnvelope(6, 1, Concat({U32(1), B(2)}));
    EXPECT_TRUE(Notices().empty());
    // An id of the second list only gets the state there; an unknown id changes nothing.
    ReceiveEnvelope(9, 10, Concat({B(1), U32(50), S("Side"), B(0), B(4), U32(0x99)}));
    ASSERT_EQ(Protocol().m_secondList.count(50), 1u);
    EXPECT_EQ(Protocol().m_secondList[50].value, 0x99u);
    ReceiveEnvelope(6, 1, Concat({U32(50), B(2)}));
    EXPECT_EQ(Protocol().m_secondList[50].onlineState, 2);
    ReceiveEnvelope(6, 1, Concat({U32(77), B(2)}));
    EXPECT_EQ(Protocol().m_friends.count(77), 0u);
    // An online pair (6/3, 6/4) for an unknown id adds an entry with an empty name, drawn after
    // the redraw of 6/4.
    ReceiveEnvelope(6, 3, Concat({B(1), U32(88), B(2)}));
    ASSERT_EQ(Protocol().m_friends.count(88), 1u);
    ReceiveEnvelope(6, 4, Concat({B(0)}));
    const auto rows = Rows<CUITextList2>("FriendList");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "\t0\t|1|1"), rows.end());
}

TEST_F(ChatFriendsTest, countsFollowTheMapThroughReplaceReaddAndRemove)
{
    MakeWindows();
    ReceiveGroups();
    ReceiveEnvelope(9, 3, Concat({B(0), B(2), PageEntry(1, 11, "Ann", 0, 5, 12), PageEntry(2, 22, "Foe", 1, 5, 12)}));
    ExpectCounts(1, 1);
    // The same id again in a page replaces the entry (now a black-list one).
    ReceiveEnvelope(9, 3, Concat({B(0), B(1), PageEntry(1, 11, "Ann", 1, 5, 12)}));
    ExpectCounts(0, 2);
    // A 5/1 for an entry that exists.
    ReceiveEnvelope(5, 1, Concat({B(0), U32(2), S("Foe"), B(1), U32(0)}));
    ExpectCounts(0, 2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"9/0:02 00 00 00"}));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:Foe has been added to your blacklist!"}));
    // A 5/6 for an id that is not there.
    ReceiveEnvelope(5, 6, Concat({B(0), U32(99), B(0)}));
    ExpectCounts(0, 2);
    ReceiveEnvelope(5, 6, Concat({B(0), U32(2), B(1)}));
    ExpectCounts(0, 1);
    // 5/14: to the friends with group 3, then back to the black list; an absent id is created.
    ReceiveEnvelope(5, 14, Concat({B(0), U32(1), U32(3)}));
    ExpectCounts(1, 0);
    EXPECT_EQ(Protocol().m_friends[1].groupId, 3u);
    ReceiveEnvelope(5, 14, Concat({B(0), U32(1), U32(0)}));
    ExpectCounts(0, 1);
    ReceiveEnvelope(5, 14, Concat({B(0), U32(40), U32(7)}));
    ExpectCounts(1, 1);
    // Details of a known entry replace its fields (list kind and group stay); unknown ones do nothing.
    ReceiveEnvelope(9, 1,
                    Concat({B(0), U32(40), U32(400), S("Newcomer"), B(2), B(3), U32(5), U32(9), B(1), S("Wolves"),
                            U16(44), U32(12)}));
    EXPECT_STREQ(Protocol().m_friends[40].name, "Newcomer");
    EXPECT_STREQ(Protocol().m_friends[40].legionName, "Wolves");
    EXPECT_EQ(Protocol().m_friends[40].groupId, 7u);
    ReceiveEnvelope(
        9, 1,
        Concat({B(0), U32(41), U32(410), S("Ghost"), B(2), B(3), U32(5), U32(9), B(1), S("X"), U16(44), U32(12)}));
    EXPECT_EQ(Protocol().m_friends.count(41), 0u);
    ReceiveEnvelope(9, 12, Concat({U32(40), U16(45), U32(13)}));
    EXPECT_EQ(Protocol().m_friends[40].level, 45);
    ReceiveEnvelope(9, 12, Concat({U32(42), U16(45), U32(13)}));
    EXPECT_EQ(Protocol().m_friends.count(42), 0u);
    // Names of 19 bytes and longer are cut to their buffers.
    ReceiveEnvelope(9, 3, Concat({B(0), B(1), PageEntry(60, 6, std::string(30, 'n'), 0, 1, 1)}));
    EXPECT_EQ(std::string(Protocol().m_friends[60].name), std::string(19, 'n'));
}

TEST_F(ChatFriendsTest, addResultNoticesByCode)
{
    struct Case
    {
        RHXu8 code;
        RHXu8 kind;
        const char* notice;
    };
    const Case cases[] = {
        {37, 0, "The character does not exist or is offline."},
        {79, 1, "The character does not exist or is offline."},
        {38, 0, "This character is already your friend!"},
        {38, 1, "This character is already in your blacklist!"},
        {39, 0, "This character is already in your blacklist!"},
        {39, 1, "This character is already your friend!"},
        {40, 0, "Friend list is full, failed to add!"},
        {40, 1, "Blacklist is full, failed to add!"},
        {41, 0, "The player rejected your friend application."},
        {42, 0, "The player rejected your friend application."},
        {43, 0, "Please wait for reply."},
        {44, 0, "The player has not deal with your friend request."},
        {45, 1, "The player has not deal with your friend request."},
        {50, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        ReceiveEnvelope(5, 1, Concat({B(c.code), U32(5), S("Ann"), B(c.kind)}));
        EXPECT_EQ(Notices(),
                  c.notice ? std::vector<std::string>{std::string("notice:") + c.notice} : std::vector<std::string>{})
            << int(c.code);
    }
    EXPECT_TRUE(Protocol().m_friends.empty());
    ReceiveEnvelope(5, 1, Concat({B(0), U32(5), S("Ann"), B(0), U32(7)}));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:Ann has been added as your friend!"}));
    ExpectCounts(1, 0);
}

TEST_F(ChatFriendsTest, otherPlayersRequestsAskOnceAndAnswer)
{
    const Bytes request = Concat({U32(0x0A0B0C0D), S("Eve"), U32(0x11223344), B(5), B(6)});
    ReceiveEnvelope(5, 2, request);
    EXPECT_EQ(Con::getVariable("$asked"), std::string("[Eve]requests to add you to friend list, accept or not?\n"));
    EXPECT_EQ(m_host.m_sounds, (std::vector<std::string>{"GUI_0009"}));
    EXPECT_TRUE(Sent().empty());
    // A second request while one is pending: busy (44) at once, the player is not asked.
    ReceiveEnvelope(5, 2, Concat({U32(2), S("Max"), U32(9), B(1), B(2)}));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/3:02 00 00 00 2C 09 00 00 00 01 02"}));
    EXPECT_EQ(Con::getVariable("$asked"), std::string("[Eve]requests to add you to friend list, accept or not?\n"));
    // Accepting answers the stored request with 46 and clears it; a second answer sends nothing.
    Protocol().AnswerFriendRequest(true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/3:0D 0C 0B 0A 2E 44 33 22 11 05 06"}));
    EXPECT_EQ(m_host.m_pending.pending, 0);
    Protocol().AnswerFriendRequest(false);
    EXPECT_TRUE(Sent().empty());
    // With the friend switch off the answer is 41 (not allowed).
    m_host.m_friendSwitch = false;
    ReceiveEnvelope(5, 2, request);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/3:0D 0C 0B 0A 29 44 33 22 11 05 06"}));
    // Without a game connection nothing happens.
    m_host.m_gameConnection = false;
    ReceiveEnvelope(5, 2, request);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatFriendsTest, addOperationsRefuseFullListsAndMoveExistingEntries)
{
    ReceiveGroups();
    for (RHXu32 i = 0; i < 29; ++i)
        Protocol().m_friends[100 + i].listKind = 0;
    Protocol().RecountFriends();
    Protocol().AddFriendByNameText("Nia");
    // Golden: 5/0 with 0, the name (count 3), group 7 and kind 0.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/0:00 00 00 00 03 00 4E 69 61 07 00 00 00 00"}));
    Protocol().m_friends[200].listKind = 0;
    Protocol().RecountFriends();
    Notices();
    Protocol().AddFriendByNameText("Nia");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:Friend list is full, failed to add!"}));
    Protocol().m_friends.clear();
    Protocol().RecountFriends();

    // By the selected buddy: a friend, a black-list entry with a group (moved), one with group 0.
    FriendRecord& pal = Protocol().m_friends[1];
    pal.entryId = 1;
    std::strcpy(pal.name, "Pal");
    FriendRecord& foe = Protocol().m_friends[2];
    foe.entryId = 2;
    std::strcpy(foe.name, "Foe");
    foe.listKind = 1;
    foe.groupId = 3;
    FriendRecord& cold = Protocol().m_friends[3];
    std::strcpy(cold.name, "Cold");
    cold.listKind = 1;
    Protocol().RecountFriends();
    Protocol().SetSelectedBuddy("pal");
    Protocol().AddSelectedBuddyAsFriend();
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:This character is already your friend!"}));
    Protocol().SetSelectedBuddy("Foe");
    Protocol().AddSelectedBuddyAsFriend();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/13:02 00 00 00 07 00 00 00"}));
    Protocol().SetSelectedBuddy("Cold");
    Protocol().AddSelectedBuddyAsFriend();
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:This character is already in your blacklist!"}));
    // To the black list: a friend moves with group 0, a black-list entry is refused, a new name
    // is the add request of kind 1.
    Protocol().SetSelectedBuddy("Pal");
    Protocol().AddSelectedBuddyToBlackList();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/13:01 00 00 00 00 00 00 00"}));
    Protocol().SetSelectedBuddy("Cold");
    Protocol().AddSelectedBuddyToBlackList();
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice:This character is already in your blacklist!"}));
    Protocol().SetSelectedBuddy("New");
    Protocol().AddSelectedBuddyToBlackList();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/0:00 00 00 00 03 00 4E 65 77 07 00 00 00 01"}));
    // Deleting by name sends the entry id and list kind; the copy changes only with 5/6.
    Protocol().DeleteBuddyByName("FOE");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5/5:02 00 00 00 01"}));
    EXPECT_EQ(Protocol().m_friends.count(2), 1u);
    // Team members by index, the selected object by -1.
    m_host.m_team = {"Tia", "Uma"};
    m_host.m_selectedName = "Vic";
    Protocol().AddFriendByIndex(1);
    Protocol().AddFriendByIndex(-1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("55 6D 61"), std::string::npos);
    EXPECT_NE(sent[1].find("56 69 63"), std::string::npos);
    // Not connected, or the default group unknown: nothing is sent, without a message.
    Protocol().m_defaultFriendGroup = -1;
    Protocol().AddFriendByNameText("Nia");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ChatFriendsTest, sexLookupsAndListNames)
{
    FriendRecord& pal = Protocol().m_friends[1];
    std::strcpy(pal.name, "Pal");
    pal.sex = 1;
    EXPECT_EQ(Protocol().GetFriendSex("pal"), 1);
    EXPECT_EQ(Protocol().GetFriendSex("none"), -1);
    EXPECT_TRUE(Protocol().IsSameSex("Pal"));
    m_host.m_sex = 0;
    EXPECT_FALSE(Protocol().IsSameSex("Pal"));
    EXPECT_FALSE(Protocol().IsSameSex("none"));
    const std::pair<const char*, const char*> names[] = {
        {"Pal\t12\tTown", "Pal"}, {"\tx", ""}, {"NoTab", ""}, {"", ""}};
    for (const auto& [row, name] : names)
        EXPECT_STREQ(CChatProtocol::GetIMListName(row), name) << row;
}

TEST_F(ChatFriendsTest, missingWindowsDrawNothing)
{
    // Only the friend list exists: nothing is drawn, nothing breaks.
    auto* friends = new CUITextList2;
    ASSERT_TRUE(friends->RegisterWithName("FriendList"));
    std::strcpy(Protocol().m_friends[1].name, "Pal");
    Protocol().RefreshFriendLists();
    EXPECT_EQ(friends->RowCount(), 0u);
}
