// The dialogue, revive, summon, transport, warning and area events and the quest events, written
// by a test encoder through the real packet stream and read against a control player.
#include "GamePlay/Events/BeSummonedEvent.h"
#include "GamePlay/Events/ConversationEvent.h"
#include "GamePlay/Events/InitAreaEvent.h"
#include "GamePlay/Events/MapCompleteFlagEvent.h"
#include "GamePlay/Events/MissionCompleteFlagEvent.h"
#include "GamePlay/Events/MissionEvent.h"
#include "GamePlay/Events/ReliveQuestionEvent.h"
#include "GamePlay/Events/TransportEvent.h"
#include "GamePlay/Events/WarnMessageEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
using namespace GameplayDoubles;

struct RecordingDialogs : IEventDialogs
{
    void ShowYesNoDialog(const char* text, const char* yes, const char* no) override { Add("yesno", text, yes, no); }
    void ShowDeathDialog(const char* text, const char* yes, const char* no) override { Add("death", text, yes, no); }
    void ShowConfirmDialog(const char* text, const char* yes, const char* no) override
    {
        Add("confirm", text, yes, no);
    }
    void Add(const char* kind, const char* text, const char* yes, const char* no)
    {
        shown.push_back(std::string(kind) + "|" + text + "|" + yes + "|" + no);
    }
    std::vector<std::string> shown;
};

struct RecordingPlay : IPlayControl
{
    void PeriodicUpdate() override {}
    void RenderLowerMessages() override {}
    void RenderMiddleMessages() override {}
    void RenderUpperMessages() override {}
    void RenderWordMessages() override {}
    void UpdateAutoMoveIndicator() override {}
    void UpdateFpsText() override {}
    void ClearSelectedObject() override { lines.push_back("clear"); }
    bool NavigateToPoint(RHXf32, RHXf32, RHXf32) override { return false; }
    void PostMiddleScreenMessage(const char* t, RHXi32 c, RHXi32 m) override { Add("middle", t, c, m); }
    void PostUpperScreenMessage(const char* t, RHXi32 c, RHXi32 m) override { Add("upper", t, c, m); }
    void PostLowerScreenMessage(const char* t, RHXi32 c, RHXi32 m) override { Add("lower", t, c, m); }
    void Add(const char* band, const char* t, RHXi32 c, RHXi32 m)
    {
        lines.push_back(std::string(band) + "|" + t + "|" + std::to_string(c) + "|" + std::to_string(m));
    }
    std::vector<std::string> lines;
};

// An NPC given its datablock directly (no shape is loaded).
struct TestNpc : CNpcObject
{
    void Use(CNpcObjectData* data) { m_dataBlock = data; }
    ~TestNpc() override { m_dataBlock = nullptr; }
};

int gNpcRefreshes = 0;
std::string QuestName(RHXi32 id)
{
    return id == 7777 ? std::string() : "Quest" + std::to_string(id);
}

class DialogueEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        for (const char* name :
             {"OnConversationProblemReceived", "OnConversationEventReceived", "Pophotkeymap0", "PushHotKeyMap",
              "ShutdownAllSubWindow", "PopHotKeyMap", "BreakFetchTime", "SetMissionButtonFlash", "OpenGUIWindow63"})
            m_console.Define(name);
        IEventDialogs::Set(&m_dialogs);
        IPlayControl::SetInstance(&m_play);
        QuestEventHooks::SetNameLookup(QuestName);
        QuestEventHooks::SetNpcRefresher([] { ++gNpcRefreshes; });
        gNpcRefreshes = 0;
        for (RHXu32 addon : {MissionEvent::kAcceptAddon, MissionEvent::kFinishAddon})
            CObjectAddonRepository::Instance().Register(GameObjectAddonData{addon, 0, "effect.dts", 0});
        m_player = std::make_unique<Player>();
        m_player->m_optionWord |= Player::OptionGameTip;
        m_connection = std::make_unique<CGameConn>();
        m_connection->SetControlObject(m_player.get());
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        GetClientGameplayState().SetConversation(nullptr);
        GetClientGameplayState().SetTalkNpc(nullptr);
        GetClientGameplayState().SetItemQuestMode(false);
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        QuestEventHooks::SetNameLookup(nullptr);
        CObjectAddonRepository::Instance().Clear();
        QuestEventHooks::SetNpcRefresher(nullptr);
        IPlayControl::ClearInstance(&m_play);
        IEventDialogs::Set(nullptr);
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    template <class Event> void Deliver(const std::vector<RHXu8>& bytes, bool process = false)
    {
        std::vector<RHXu8> copy = bytes;
        copy.resize(copy.size() + 4, 0);
        CPacketStream stream(copy.data(), static_cast<RHXi32>(bytes.size()));
        Event event;
        event.Unpack(m_connection.get(), &stream);
        if (process)
            event.Process(m_connection.get());
    }

    RecordingConsole m_console;
    RecordingDialogs m_dialogs;
    RecordingPlay m_play;
    ScopedChatSink m_chat;
    RecordingSoundSink m_sounds;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CGameConn> m_connection;
};

TEST_F(DialogueEventsTest, aConversationOpensTheDialogWithTheNpcNameAndAGuardedFacePath)
{
    CNpcObjectData data;
    data.m_displayName = "Aster";
    data.m_faceFile = "aster.png";
    TestNpc npc;
    npc.Use(&data);
    GetClientGameplayState().SetTalkNpc(&npc);
    GameplayEventEncoder talk;
    talk.Int(2, 16).Int(0, 4).Int(0, 16).Flag(false).Text("Welcome");
    Deliver<ConversationEvent>(talk.Bytes(), true);
    ASSERT_NE(GetClientGameplayState().GetConversation(), nullptr);
    EXPECT_STREQ(GetClientGameplayState().GetConversation()->text, "Welcome");
    for (const char* face : {"../x", "a/b", "c:\\d"})
    {
        data.m_faceFile = face;
        Deliver<ConversationEvent>(talk.Bytes(), true);
    }
    GameplayEventEncoder quiz;
    quiz.Int(3, 16).Int(0, 4).Int(0, 16).Int(12, 16);
    data.m_faceFile = "aster.png";
    Deliver<ConversationEvent>(quiz.Bytes(), true);
    const std::vector<std::string> expected = {
        "OnConversationEventReceived(Aster,Data/Character/NPC/face/aster.png)", "OnConversationEventReceived(Aster,)",
        "OnConversationEventReceived(Aster,)", "OnConversationEventReceived(Aster,)",
        "OnConversationProblemReceived(Aster,Data/Character/NPC/face/aster.png)"};
    EXPECT_EQ(m_console.Calls(), expected);

    // Kind 4 resets the reply even on the item-quest path.
    m_console.Clear();
    GetClientGameplayState().SetSelectedReply(9);
    GetClientGameplayState().SetItemQuestMode(true);
    GameplayEventEncoder reset;
    reset.Int(4, 16).Int(0, 4).Int(0, 16);
    Deliver<ConversationEvent>(reset.Bytes(), true);
    EXPECT_EQ(GetClientGameplayState().GetSelectedReply(), -1);
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"OnConversationEventReceived(Item Quest,)"});
    GetClientGameplayState().SetTalkNpc(nullptr);
    GetClientGameplayState().SetConversation(nullptr);
    // A cut conversation, and one whose Process never runs, leave nothing behind (the sanitizer
    // build reports a leak otherwise).
    Deliver<ConversationEvent>(talk.Bytes(8));
    Deliver<ConversationEvent>(talk.Bytes());
    EXPECT_EQ(GetClientGameplayState().GetConversation(), nullptr);
}

TEST_F(DialogueEventsTest, reviveKindsShowTheirDialoguesWithTheExactScripts)
{
    GameplayEventEncoder named, unnamed, base, home, other;
    named.Flag(true).Int(1, 4).Text(std::string(60, 'R').c_str());
    unnamed.Flag(true).Int(1, 4).Text("");
    base.Flag(true).Int(0, 4);
    home.Flag(true).Int(3, 4);
    other.Flag(true).Int(2, 4);
    Deliver<ReliveQuestionEvent>(named.Bytes(), true);
    Deliver<ReliveQuestionEvent>(unnamed.Bytes(), true);
    Deliver<ReliveQuestionEvent>(base.Bytes(), true);
    Deliver<ReliveQuestionEvent>(home.Bytes(), true);
    Deliver<ReliveQuestionEvent>(other.Bytes(), true);
    Deliver<ReliveQuestionEvent>(GameplayEventEncoder().Flag(false).Bytes(), true); // flag clear: kind 0
    const std::string ask = "Do you want to return to base to revive immediately?";
    const std::vector<std::string> expected = {
        "yesno|" + std::string(39, 'R') +
            " is trying to revive you, accept?|Gameplay::RequestRelive(2);|"
            "Gameplay::CloseReliveMessageBox();",
        "yesno|Revive immediately?|Gameplay::RequestRelive(2);|Gameplay::CloseReliveMessageBox();",
        "death|" + ask + "|Gameplay::NoitemMessage();|Gameplay::RequestRelive(0);",
        "death|" + ask + "|Gameplay::RequestRelive(3);|Gameplay::RequestRelive(0);",
        "death|" + ask + "|Gameplay::NoitemMessage();|Gameplay::RequestRelive(0);"};
    EXPECT_EQ(m_dialogs.shown, expected);
    EXPECT_EQ(m_console.Calls().size(), 5u); // "Pophotkeymap0" for each shown dialogue only
}

TEST_F(DialogueEventsTest, summonTransportAndArea)
{
    Deliver<BeSummonedEvent>(GameplayEventEncoder().Flag(true).Int(999, 32).Bytes());
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0], "confirm|Transmission Data Accessed......Confirm to transport to |OnYesToSummon();|");

    CGameObject selected;
    GetClientGameplayState().SetSelectObject(&selected);
    GetClientGameplayState().SetTargetObject(&selected);
    Deliver<TransportEvent>(GameplayEventEncoder().Flag(true).Int(1, 2).Bytes());
    Deliver<TransportEvent>(GameplayEventEncoder().Flag(true).Int(2, 2).Bytes());
    Deliver<TransportEvent>(GameplayEventEncoder().Flag(true).Int(0, 2).Bytes());
    const std::vector<std::string> calls = {"PushHotKeyMap()", "ShutdownAllSubWindow()", "PopHotKeyMap()"};
    EXPECT_EQ(m_console.Calls(), calls);
    EXPECT_EQ(m_play.lines, std::vector<std::string>{"clear"});
    EXPECT_EQ(GetClientGameplayState().GetSelectObject(), nullptr);
    EXPECT_EQ(GetClientGameplayState().GetTargetObject(), nullptr);

    GameplayEventEncoder area;
    area.Flag(true);
    const char name[16] = {'m', 'e', 'a', 'd', 'o', 'w'};
    for (char c : name)
        area.Int(static_cast<unsigned char>(c), 8);
    Deliver<InitAreaEvent>(area.Bytes());
    EXPECT_STREQ(m_player->GetCurrentArea(), "meadow");
}

TEST_F(DialogueEventsTest, warningsGoToTheMaskedBands)
{
    Deliver<WarnMessageEvent>(GameplayEventEncoder().Int(15, 4).Int(1, 4).Flag(true).Text(std::string(200, 'w').c_str()).Bytes());
    const std::string cut(127, 'w');
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{cut});
    const std::vector<std::string> bands = {"upper|" + cut + "|1|0", "middle|" + cut + "|1|0", "lower|" + cut + "|1|0"};
    EXPECT_EQ(m_play.lines, bands);
    m_play.lines.clear();
    m_chat.notices.clear();
    Deliver<WarnMessageEvent>(GameplayEventEncoder().Int(0, 4).Int(2, 4).Flag(true).Text("quiet").Bytes());
    Deliver<WarnMessageEvent>(GameplayEventEncoder().Int(15, 4).Int(2, 4).Flag(false).Int(172, 8).Bytes());
    EXPECT_TRUE(m_play.lines.empty());
    EXPECT_TRUE(m_chat.notices.empty());
    // Number 62 breaks the fetch progress: its script and both kept progress sounds end.
    struct StopRecorder : CraftingWindows::ISoundPlayer
    {
        void Play(const char*) override {}
        void PlayKept(CraftingWindows::ProgressSound, const char*) override {}
        void Stop(CraftingWindows::ProgressSound sound) override { stopped.push_back(sound); }
        std::vector<CraftingWindows::ProgressSound> stopped;
    } sounds;
    CraftingWindows::SetSoundPlayer(&sounds);
    Deliver<WarnMessageEvent>(GameplayEventEncoder().Int(4, 4).Int(2, 4).Flag(false).Int(62, 8).Bytes());
    CraftingWindows::SetSoundPlayer(nullptr);
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"BreakFetchTime()"});
    EXPECT_EQ(sounds.stopped, (std::vector<CraftingWindows::ProgressSound>{CraftingWindows::kComposeSound,
                                                                           CraftingWindows::kEmbedSound}));
    ASSERT_EQ(m_play.lines.size(), 1u);
    EXPECT_EQ(m_play.lines[0], std::string("middle|") + gSystemMessages.GetText(62) + "|2|0");
    // Without a play control nothing shows.
    IPlayControl::ClearInstance(&m_play);
    m_play.lines.clear();
    Deliver<WarnMessageEvent>(GameplayEventEncoder().Int(15, 4).Int(2, 4).Flag(true).Text("gone").Bytes());
    EXPECT_TRUE(m_play.lines.empty());
    EXPECT_TRUE(m_chat.notices.empty());
}

// Quest events: (kind, fields) -> the chat, middle-band lines, sounds and scripts, the quests kept.
TEST_F(DialogueEventsTest, questKindsKeepTheQuestsWithTheirMessages)
{
    auto mission = [](RHXu32 kind)
    {
        GameplayEventEncoder e;
        e.Flag(true).Int(kind, 4);
        return e;
    };
    MissionStateMap& quests = m_player->GetMissionStateMap();
    // Kind 0: the whole list.
    GameplayEventEncoder list = mission(0);
    list.Int(2, 16).Int(1001, 16).Int(1, 4).Text("Step").Text("2").Int(1002, 16).Int(0, 4);
    Deliver<MissionEvent>(list.Bytes());
    EXPECT_EQ(quests.Count(), 2u);
    EXPECT_EQ(m_player->GetQuestVariable(1001, "step"), "2");
    EXPECT_EQ(m_player->GetQuestVariable(1001, "STEP"), "2");
    EXPECT_EQ(m_player->GetQuestVariable(1000, "step"), "0");
    EXPECT_EQ(m_player->GetQuestVariable(6000, "step"), "0");
    EXPECT_EQ(m_player->GetQuestVariable(1002, "step"), "0");

    // Kind 1, a new quest announced in green, with help button 4 for quest 1510.
    GameplayEventEncoder accept = mission(1);
    accept.Flag(true).Int(1510, 16).Flag(false).Flag(false).Int(1, 4).Text("step").Text("1");
    Deliver<MissionEvent>(accept.Bytes());
    ASSERT_NE(quests.Find(1510), nullptr);
    EXPECT_NE(m_player->FindAddon(MissionEvent::kAcceptAddon), nullptr);
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"PLAYER_0010"});
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "You accepted the quest [Quest1510].");
    EXPECT_EQ(m_chat.middleLines[0].colourCode, static_cast<RHXi32>(0xB400FF00u));
    const std::vector<std::string> flashes = {"SetMissionButtonFlash()", "SetMissionButtonFlash()"};
    EXPECT_EQ(m_console.Calls(), flashes);
    // Kind 1 for an accepted quest with no variables removes it.
    GameplayEventEncoder empty = mission(1);
    empty.Flag(true).Int(1510, 16).Flag(false).Flag(false).Int(0, 4);
    Deliver<MissionEvent>(empty.Bytes());
    EXPECT_EQ(quests.Find(1510), nullptr);

    // Kind 2: a variable of an accepted quest, then a new quest by its variable (red).
    GameplayEventEncoder variable = mission(2);
    variable.Flag(true).Int(1002, 16).Flag(true).Text("count").Text("3");
    Deliver<MissionEvent>(variable.Bytes());
    EXPECT_EQ(m_player->GetQuestVariable(1002, "count"), "3");
    m_chat.middleLines.clear();
    GameplayEventEncoder fresh = mission(2);
    fresh.Flag(true).Int(1003, 16).Flag(true).Text("step").Text("0");
    Deliver<MissionEvent>(fresh.Bytes());
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].colourCode, 2);
    // Kind 5 removes one variable.
    GameplayEventEncoder drop = mission(5);
    drop.Int(1002, 16).Text("count");
    Deliver<MissionEvent>(drop.Bytes());
    EXPECT_EQ(m_player->GetQuestVariable(1002, "count"), "0");

    // Kind 4: quiet removal says nothing; a loud one the red deletion line.
    m_chat.middleLines.clear();
    GameplayEventEncoder quiet = mission(4);
    quiet.Int(1002, 16).Flag(true);
    Deliver<MissionEvent>(quiet.Bytes());
    EXPECT_EQ(quests.Find(1002), nullptr);
    EXPECT_TRUE(m_chat.middleLines.empty());
    GameplayEventEncoder loud = mission(4);
    loud.Int(1003, 16).Flag(false);
    Deliver<MissionEvent>(loud.Bytes());
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "The quest [Quest1003] has been deleted.");

    // Kinds 6-9: timers and values.
    GameplayEventEncoder timer = mission(6);
    timer.Flag(true).Int(1001, 16).Int(600, 16);
    Deliver<MissionEvent>(timer.Bytes());
    EXPECT_TRUE(m_player->GetQuests().HasMissionTime(1001));
    GameplayEventEncoder values = mission(9);
    values.Int(1, 8).Int(3, 16).Int(4, 16).Int(77, 32);
    Deliver<MissionEvent>(values.Bytes());
    const auto pair = std::make_pair(RHXu16(3), RHXu16(4));
    EXPECT_EQ(m_player->GetQuests().QuestValues()[pair], 77);

    // Kind 10 opens the offer window only strictly between 1000 and 6000.
    m_console.Clear();
    for (RHXu32 id : {1000u, 6000u, 1234u})
    {
        GameplayEventEncoder open = mission(10);
        open.Int(id, 16);
        Deliver<MissionEvent>(open.Bytes());
    }
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"OpenGUIWindow63()"});
    // Kind 3 empties the list; kinds 11-15 only refresh the NPCs.
    const int before = gNpcRefreshes;
    Deliver<MissionEvent>(mission(3).Bytes());
    Deliver<MissionEvent>(mission(15).Bytes());
    EXPECT_EQ(quests.Count(), 0u);
    EXPECT_EQ(gNpcRefreshes, before + 2);
    // A cut event changes nothing.
    Deliver<MissionEvent>(list.Bytes(4));
    EXPECT_EQ(quests.Count(), 0u);
}

TEST_F(DialogueEventsTest, completedQuestsAndMaps)
{
    GameplayEventEncoder one;
    one.Flag(true).Flag(true).Int(7000, 16);
    Deliver<MissionCompleteFlagEvent>(one.Bytes());
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"PLAYER_0011"});
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"You finished the quest [Quest7000]."});
    EXPECT_NE(m_player->FindAddon(MissionEvent::kFinishAddon), nullptr);

    // Both halves: quest 1001 is bit 1 of word 0, quest 5999 bit 7 of word 156 (the bits past it
    // name no quest).
    GameplayEventEncoder first;
    first.Flag(true).Flag(false).Flag(true);
    for (RHXu32 w = 0; w < 79; ++w)
        first.Int(w == 0 ? 2u : 0xFFFFFFFFu, 32);
    Deliver<MissionCompleteFlagEvent>(first.Bytes());
    EXPECT_EQ(gNpcRefreshes, 0);
    GameplayEventEncoder second;
    second.Flag(true).Flag(false).Flag(false);
    for (RHXu32 w = 79; w < 157; ++w)
        second.Int(w == 156 ? 0x80u : 0xFFFFFFFFu, 32);
    Deliver<MissionCompleteFlagEvent>(second.Bytes());
    EXPECT_EQ(gNpcRefreshes, 1);
    EXPECT_TRUE(m_player->IsMissionCompleted(1001));
    EXPECT_FALSE(m_player->IsMissionCompleted(1002));
    EXPECT_TRUE(m_player->IsMissionCompleted(5999));
    EXPECT_FALSE(m_player->IsMissionCompleted(5998));
    EXPECT_EQ(m_player->GetQuests().GetCompletedWord(100), 0xFFFFFFFFu);

    ControllingBot bot;
    ControllingBot* previous = g_ControllingBot;
    g_ControllingBot = &bot;
    bot.SetEnabled(false);
    Deliver<MapCompleteFlagEvent>(GameplayEventEncoder().Flag(true).Int(2, 16).Int(5, 16).Int(9, 16).Bytes());
    g_ControllingBot = previous;
    EXPECT_TRUE(bot.IsEnabled());
    EXPECT_EQ(m_player->GetQuests().CompletedMaps(), (std::set<RHXu16>{5, 9}));
}
} // namespace
