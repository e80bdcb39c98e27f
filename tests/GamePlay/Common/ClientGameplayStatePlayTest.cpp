// The gameplay state during play: the object references and the selection ring and notice, the
// cursor modes and the drag icon, the dragged shortcut's place, pages, the timed operation and
// busy flag, stamps, the conversation reply, the recipe selection, the system cursor and the
// server-shutdown countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Input/InputState.h"
#include "Network/GhostHooks.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

using namespace GameplayDoubles;

namespace
{
// A world object of the given type bits (0x20000 living monster, 0x40000 NPC).
class TestObject : public CGameObject
{
  public:
    explicit TestObject(RHXu32 typeBits = 0) { SetTypeMaskBits(typeBits); }
};

// The canvas calls as "image:NAME" and "hidden:0/1".
class RecordingCanvas : public IGameplayCursorCanvas
{
  public:
    void SetCursorImage(const char* name) override { calls.push_back(std::string("image:") + name); }
    void SetSystemCursorHidden(bool hidden) override { calls.push_back(hidden ? "hidden:1" : "hidden:0"); }
    std::vector<std::string> calls;
};

bool HasRing(const CGameObject& object, RHXu32 ring)
{
    return object.FindAddon(ring) != nullptr;
}

class GameplayStatePlayTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        for (const char* name : {"HideBGPostAni", "ShowBGPostAni", "BackToLogin02", "CloseGUIWindow53"})
            m_console.Define(name);
        for (RHXu32 ring :
             {ClientGameplayState::kNpcRing, ClientGameplayState::kMonsterRing, ClientGameplayState::kObjectRing})
            CObjectAddonRepository::Instance().Register(GameObjectAddonData{ring, 0, "ring.dts", 0});
        ClientGameplayState::SetCursorCanvas(&m_canvas);
        m_connection.SetControlObject(&m_local);
        m_local.SetName("Local");
    }
    void TearDown() override
    {
        m_state.SetSelectObject(nullptr);
        m_state.SetTargetObject(nullptr);
        m_state.SetFollowObject(nullptr);
        m_state.SetTalkNpc(nullptr);
        m_state.ClearDragShortcut();
        m_state.EnableCursorModes();
        m_state.EndOperation();
        m_state.SetBusy(false);
        m_state.SetConversation(nullptr);
        m_state.SetShutdownNotice(0, ClientGameplayState::kDefaultShutdownLength);
        m_connection.SetControlObject(nullptr);
        ClientGameplayState::SetCursorCanvas(nullptr);
        ClientGameplayState::SetDragShortcutLookup({});
        CObjectAddonRepository::Instance().Clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }

    ClientGameplayState& m_state = GetClientGameplayState();
    RecordingConsole m_console;
    RecordingCanvas m_canvas;
    ScopedChatSink m_chat;
    CapturingGameConn m_connection;
    Player m_local;
};
} // namespace

TEST_F(GameplayStatePlayTest, theTargetAndTheFollowObjectClearEachOther)
{
    TestObject a, b;
    m_state.SetFollowObject(&a);
    m_state.SetTargetObject(&b);
    EXPECT_EQ(m_state.GetTargetObject(), &b);
    EXPECT_EQ(m_state.GetFollowObject(), nullptr);
    m_state.SetFollowObject(&a);
    EXPECT_EQ(m_state.GetTargetObject(), nullptr);
    EXPECT_EQ(m_state.GetFollowObject(), &a);
    m_state.SetTargetObject(nullptr);
    EXPECT_EQ(m_state.GetFollowObject(), nullptr) << "cleared even when the target does not change";
}

TEST_F(GameplayStatePlayTest, selectingAPlayerNamesItOnceAndTheRingFollowsTheSelection)
{
    m_local.m_optionWord |= Player::OptionShowSelectedName;
    Player other;
    const std::string longName(32, 'n');
    other.SetName(longName.c_str());
    other.m_sex = 1;
    other.m_characterNumber = 0x80000000u;
    m_state.SetSelectObject(&other);
    ASSERT_EQ(m_chat.notices.size(), 1u);
    // The whole text: an 80-byte buffer would have cut the name and the number.
    EXPECT_EQ(m_chat.notices[0],
              "The character name of the player selected is " + longName + ", character number: F-2147483648.");
    EXPECT_EQ(m_state.GetSelectObject(), &other);
    EXPECT_EQ(GetGlobalSelectedObject(), &other);
    EXPECT_TRUE(HasRing(other, ClientGameplayState::kObjectRing));

    CGameplayChatHost chat(m_state);
    EXPECT_EQ(std::string(chat.GetSelectedObjectName()), longName);
    EXPECT_TRUE(chat.IsSelectedObjectPlayer());

    // The same object again: no second notice, the ring is put on afresh.
    m_state.SetSelectObject(&other);
    EXPECT_EQ(m_chat.notices.size(), 1u);
    EXPECT_TRUE(HasRing(other, ClientGameplayState::kObjectRing));

    m_local.m_optionWord &= ~static_cast<RHXu32>(Player::OptionShowSelectedName);
    struct RingCase
    {
        RHXu32 typeBits;
        RHXu32 ring;
    };
    for (const RingCase c :
         {RingCase{0x40000, ClientGameplayState::kNpcRing}, RingCase{0x20000, ClientGameplayState::kMonsterRing},
          RingCase{0x60000, ClientGameplayState::kNpcRing}, RingCase{0, ClientGameplayState::kObjectRing}})
    {
        TestObject object(c.typeBits);
        m_state.SetSelectObject(&object);
        EXPECT_TRUE(HasRing(object, c.ring)) << c.typeBits;
        EXPECT_EQ(object.GetAddons().size(), 1u);
        EXPECT_TRUE(other.GetAddons().empty()) << "the previous selection loses its ring";
        EXPECT_FALSE(chat.IsSelectedObjectPlayer());
        m_state.SetSelectObject(&other);
        EXPECT_TRUE(object.GetAddons().empty());
    }
    EXPECT_EQ(m_chat.notices.size(), 1u) << "option 0x200 off";
}

TEST_F(GameplayStatePlayTest, selectingAnotherObjectClosesTheEquipmentInspectionAndNeedsALocalPlayer)
{
    Player watched;
    TestObject other;
    m_local.m_operationFlags |= Player::OperationInspectEquipment;
    m_local.SetInteractObject(&watched);
    m_state.SetSelectObject(&watched);
    EXPECT_TRUE(m_console.Calls().empty());
    m_state.SetSelectObject(&other);
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"CloseGUIWindow53()"});

    m_connection.SetControlObject(nullptr);
    m_state.SetSelectObject(&watched);
    EXPECT_EQ(m_state.GetSelectObject(), &other) << "without a local player nothing happens";
    m_connection.SetControlObject(&m_local);
}

TEST_F(GameplayStatePlayTest, everyReferenceReadsNullOnceItsObjectIsDeleted)
{
    auto* selected = new TestObject(0x20000);
    auto* target = new TestObject;
    auto* talk = new TestObject(0x40000);
    m_state.SetSelectObject(selected);
    m_state.SetTargetObject(target);
    m_state.SetTalkNpc(talk);
    m_state.AddWatchedObject(talk);
    delete selected;
    delete target;
    delete talk;
    EXPECT_EQ(m_state.GetSelectObject(), nullptr);
    EXPECT_EQ(GetGlobalSelectedObject(), nullptr);
    EXPECT_EQ(m_state.GetTargetObject(), nullptr);
    EXPECT_EQ(m_state.GetTalkNpc(), nullptr);
    ASSERT_EQ(m_state.GetWatchedObjects().size(), 1u);
    EXPECT_FALSE(m_state.GetWatchedObjects()[0]);
    m_state.ClearWatchedObjects();

    auto* followed = new TestObject;
    m_state.SetFollowObject(followed);
    followed->DeleteObject();
    EXPECT_EQ(m_state.GetFollowObject(), nullptr);
}

TEST_F(GameplayStatePlayTest, aDeadSelectionIsClearedAndLosesItsRing)
{
    TestObject monster(0x20000);
    m_state.SetSelectObject(&monster);
    m_state.ClearDeadSelection();
    EXPECT_EQ(m_state.GetSelectObject(), &monster) << "alive";
    monster.m_lifeState = CGameObject::kDead;
    m_state.ClearDeadSelection();
    EXPECT_EQ(m_state.GetSelectObject(), nullptr);
    EXPECT_EQ(GetGlobalSelectedObject(), nullptr);
    EXPECT_TRUE(monster.GetAddons().empty());
}

TEST_F(GameplayStatePlayTest, cursorModesSetTheirCursorOnceAndShowTheBackgroundAnimation)
{
    m_state.LoadCursorNames();
    EXPECT_STREQ(m_state.GetCursorName(0), "103");
    EXPECT_STREQ(m_state.GetCursorName(12), "115");
    m_state.SetCursorMode(8);
    m_state.SetCursorMode(0);
    m_state.SetCursorMode(0);
    EXPECT_EQ(m_canvas.calls, (std::vector<std::string>{"image:111", "image:103"})) << "mode 0 twice sets it once";
    EXPECT_TRUE(m_state.IsDefaultCursorShown());

    m_canvas.calls.clear();
    m_console.Clear();
    m_state.SetCursorMode(13);
    m_state.SetCursorMode(-1);
    EXPECT_TRUE(m_canvas.calls.empty());
    EXPECT_EQ(m_state.GetCursorMode(), 0);
    EXPECT_EQ(m_console.Calls(), (std::vector<std::string>{"HideBGPostAni()", "HideBGPostAni()"}));

    struct AnimationCase
    {
        RHXi32 mode;
        const char* call;
    };
    const AnimationCase cases[] = {{1, "ShowBGPostAni(1)"},
                                   {8, "ShowBGPostAni(2)"},
                                   {2, "ShowBGPostAni(3)"},
                                   {3, "HideBGPostAni()"},
                                   {0, "HideBGPostAni()"}};
    m_local.m_optionWord |= Player::OptionFirstPerson;
    for (bool option : {false, true})
    {
        m_state.SetPostAnimationOption(option);
        for (const AnimationCase& c : cases)
        {
            m_console.Clear();
            m_state.SetCursorMode(c.mode);
            ASSERT_EQ(m_console.Calls().size(), 1u);
            EXPECT_EQ(m_console.Calls()[0], option ? c.call : "HideBGPostAni()") << c.mode;
        }
    }
    m_state.SetPostAnimationOption(false);

    m_canvas.calls.clear();
    m_state.ResetCursor(2);
    EXPECT_EQ(m_state.GetResetCursorValue(), 2);
    EXPECT_EQ(m_state.GetCursorMode(), 10);
    EXPECT_EQ(m_canvas.calls, std::vector<std::string>{"image:113"});
    m_state.SetCursorMode(0);
    EXPECT_EQ(m_canvas.calls.back(), "image:103") << "the reset cleared the default-cursor flag";
}

TEST_F(GameplayStatePlayTest, aDraggedShortcutIsLookedUpAtItsRemappedPlaceAndHangsItsIconOnTheCursor)
{
    static std::vector<std::string> lookups;
    static int shortcut = 0;
    lookups.clear();
    DragShortcutLookup lookup;
    lookup.find = [](Player&, RHXi32 type, RHXi32 index, RHXi32 sub) -> ShortcutObject*
    {
        lookups.push_back(std::to_string(type) + "/" + std::to_string(index) + "/" + std::to_string(sub));
        return reinterpret_cast<ShortcutObject*>(&shortcut);
    };
    lookup.iconPath = [](ShortcutObject*) { return "Data/Icon\\Items/sword.big.tga"; };
    ClientGameplayState::SetDragShortcutLookup(lookup);
    m_state.LoadCursorNames();

    struct RemapCase
    {
        RHXi32 type, index, sub;
        const char* looked;
    };
    const RemapCase cases[] = {{3, 0, 1, "3/0/8"}, {3, 1, 1, "3/0/9"}, {3, 2, 1, "3/0/10"}, {3, 3, 1, "3/0/7"},
                               {3, 9, 1, "3/1/1"}, {3, 2, 0, "3/2/0"}, {2, 2, 1, "2/2/1"}};
    for (const RemapCase& c : cases)
    {
        lookups.clear();
        m_state.BeginDragShortcut(c.type, c.index, c.sub, 4, 0, 0);
        ASSERT_EQ(lookups.size(), 1u);
        EXPECT_EQ(lookups[0], c.looked);
        EXPECT_EQ(m_state.GetDragSlotIndex(), c.index) << "the place is kept as given";
        EXPECT_EQ(m_state.GetDragSubIndex(), c.sub);
    }
    EXPECT_TRUE(m_canvas.calls.empty()) << "kind 4 shows no icon";
    EXPECT_TRUE(m_state.AreCursorModesEnabled());

    EXPECT_EQ(m_state.BeginDragShortcut(1, 2, 0, 1, 5, 6), reinterpret_cast<ShortcutObject*>(&shortcut));
    EXPECT_EQ(m_canvas.calls, std::vector<std::string>{"image:sword.bmp"});
    EXPECT_TRUE(m_state.HasDragShortcut());
    EXPECT_EQ(m_state.GetDragKind(), 1);
    EXPECT_EQ(m_state.GetDragValue2(), 6);
    EXPECT_FALSE(m_state.AreCursorModesEnabled());
    m_state.SetCursorMode(8);
    EXPECT_EQ(m_canvas.calls.size(), 1u) << "the icon stays while modes are disabled";

    m_state.ClearDragShortcut();
    EXPECT_FALSE(m_state.HasDragShortcut());
    EXPECT_EQ(m_state.GetDragKind(), 0);
    EXPECT_TRUE(m_state.AreCursorModesEnabled());
    EXPECT_EQ(m_canvas.calls.back(), "image:103");

    m_canvas.calls.clear();
    m_state.SetDragIconCursor("plain");
    m_state.SetDragIconCursor("dir/");
    m_state.SetDragIconCursor(nullptr);
    EXPECT_EQ(m_canvas.calls, (std::vector<std::string>{"image:plain.bmp", "image:.bmp"}));
    EXPECT_EQ(m_state.GetCursorMode(), 0);
}

TEST_F(GameplayStatePlayTest, pagesOfTypes0To6StartAtTheirValuesAndOtherTypesAreIgnored)
{
    for (RHXi32 type = 0; type <= 6; ++type)
    {
        EXPECT_EQ(m_state.GetCurrentSelectPage(type), -1);
        EXPECT_EQ(m_state.GetPageItemNums(type), -1);
        EXPECT_EQ(m_state.GetMaxPages(type), 1);
    }
    m_state.SetCurrentSelectPage(6, 3);
    m_state.SetPageItemNums(6, 10);
    m_state.SetMaxPages(6, 4);
    EXPECT_EQ(m_state.GetCurrentSelectPage(6), 3);
    EXPECT_EQ(m_state.GetPageItemNums(6), 10);
    EXPECT_EQ(m_state.GetMaxPages(6), 4);
    for (RHXi32 type : {7, -1})
    {
        m_state.SetCurrentSelectPage(type, 5);
        m_state.SetMaxPages(type, 5);
        EXPECT_EQ(m_state.GetCurrentSelectPage(type), -1);
        EXPECT_EQ(m_state.GetPageItemNums(type), -1);
        EXPECT_EQ(m_state.GetMaxPages(type), -1);
    }
    m_state.SetCurrentSelectPage(6, -1);
    m_state.SetPageItemNums(6, -1);
    m_state.SetMaxPages(6, 1);
}

TEST_F(GameplayStatePlayTest, theTimedOperationAndTheBusyFlagReachThePlayer)
{
    EXPECT_TRUE(m_state.TryBeginOperation(1, 300));
    EXPECT_FALSE(m_state.TryBeginOperation(3, 1)) << "one at a time";
    EXPECT_EQ(m_state.GetOperationKind(), 1);
    EXPECT_EQ(m_state.GetOperationValue(), 300 & 0xFF);

    CGameplayPlayerHost host;
    SetPlayerGameplayHost(&host);
    m_local.BreakFetch();
    EXPECT_EQ(m_state.GetOperationKind(), 0) << "an ended fetch frees the slot";
    EXPECT_TRUE(m_state.TryBeginOperation(5, 2));

    EXPECT_TRUE(m_local.CanAct());
    m_state.SetBusy(true);
    EXPECT_FALSE(m_local.CanAct());
    m_state.SetBusy(false);
    EXPECT_TRUE(m_local.CanAct());
    SetPlayerGameplayHost(nullptr);
}

TEST_F(GameplayStatePlayTest, stampsConversationRepliesRecipesAndTheCameraFlag)
{
    struct StampCase
    {
        RHXu32 time, stored;
    };
    m_state.SetQuickCastStamp(0);
    for (const StampCase c : {StampCase{5000, 5000}, StampCase{5999, 5000}, StampCase{6000, 6000}, StampCase{0, 0},
                              StampCase{10, 0}, StampCase{1000, 1000}})
    {
        m_state.SetQuickCastStamp(c.time);
        EXPECT_EQ(m_state.GetQuickCastStamp(), c.stored) << c.time;
    }

    auto* conversation = new Conversation;
    conversation->type = 1;
    conversation->options.resize(2);
    conversation->options[0].value = 7;
    conversation->options[1].value = 8;
    CObjectRef<Conversation> first(conversation);
    m_state.SetConversation(conversation);
    m_state.SetSelectConversationOption(1);
    EXPECT_EQ(m_state.GetSelectedReply(), 8);
    m_state.SetSelectConversationOption(2);
    EXPECT_EQ(m_state.GetSelectedReply(), 8) << "no such option";
    auto* plain = new Conversation;
    plain->type = 2;
    plain->options.resize(1);
    m_state.SetConversation(plain);
    EXPECT_FALSE(first) << "the previous conversation is deleted";
    m_state.SetSelectConversationOption(0);
    EXPECT_EQ(m_state.GetSelectedReply(), 8) << "kind 2 has no replies";
    m_state.SetSelectedReply(-1);
    EXPECT_TRUE(m_state.IsNoReplySelected());

    static int freed = 0;
    freed = 0;
    auto fake = []
    {
        return OwnedItemShortcut(reinterpret_cast<ItemShortcut*>(new int(1)), {[](ItemShortcut* item)
                                                                               {
                                                                                   delete reinterpret_cast<int*>(item);
                                                                                   ++freed;
                                                                               }});
    };
    EXPECT_FALSE(m_state.SetPrescriptionProduct(nullptr));
    EXPECT_FALSE(m_state.AddPrescriptionMaterial(nullptr));
    EXPECT_FALSE(m_state.SetLivingSkillProduct(nullptr));
    EXPECT_TRUE(m_state.SetPrescriptionProduct(fake()));
    EXPECT_TRUE(m_state.SetPrescriptionProduct(fake()));
    EXPECT_EQ(freed, 1) << "a new product frees the old";
    EXPECT_TRUE(m_state.AddPrescriptionMaterial(fake()));
    EXPECT_TRUE(m_state.AddPrescriptionMaterial(fake()));
    m_state.ClearPrescriptionMaterials();
    EXPECT_EQ(freed, 3);
    EXPECT_NE(m_state.GetPrescriptionProduct(), nullptr) << "the first window's clearing keeps its product";
    EXPECT_TRUE(m_state.SetLivingSkillProduct(fake()));
    EXPECT_TRUE(m_state.AddLivingSkillMaterial(fake()));
    m_state.ClearLivingSkillMaterials();
    EXPECT_EQ(freed, 5);
    EXPECT_EQ(m_state.GetLivingSkillProduct(), nullptr);
    m_state.SetPrescriptionProduct(fake());

    for (const auto& [distance, flag] :
         {std::pair{0.49f, 0}, std::pair{0.5f, 1}, std::pair{0.0f, 0}, std::pair{3.0f, 1}})
    {
        m_state.SetCameraNearFlag(distance);
        EXPECT_EQ(m_local.m_cameraNear, flag) << distance;
    }
}

TEST_F(GameplayStatePlayTest, hidingTheSystemCursorLocksTheMouseAndTheDisconnectShowsItAgain)
{
    static std::vector<std::string> applied;
    applied.clear();
    SetApplyCursorStateHook(
        [] {
            applied.push_back(std::string(IsCursorVisible() ? "shown" : "hidden") +
                              (IsMouseLocked() ? " locked" : " free"));
        });
    m_state.HideSystemCursor(true);
    EXPECT_TRUE(m_state.IsSystemCursorHidden());
    EXPECT_FALSE(IsCursorVisible());
    EXPECT_TRUE(IsMouseLocked());
    CGameplayConnHost host(m_state);
    host.ShowSystemCursor();
    EXPECT_TRUE(IsCursorVisible());
    EXPECT_FALSE(IsMouseLocked());
    EXPECT_EQ(applied, (std::vector<std::string>{"hidden locked", "shown free"}));
    EXPECT_EQ(m_canvas.calls, (std::vector<std::string>{"hidden:1", "hidden:0"}));
    SetApplyCursorStateHook(nullptr);
}

TEST_F(GameplayStatePlayTest, theFirstControlObjectRunsTheRegisteredEnterWorldStep)
{
    static int steps = 0;
    steps = 0;
    CGameplayConnHost host(m_state);
    // None registered: the chat part alone runs.
    host.InitialControlSet();
    EXPECT_EQ(0, steps);
    CGameplayConnHost::SetEnterWorldStep([] { ++steps; });
    host.InitialControlSet();
    EXPECT_EQ(1, steps);
    CGameplayConnHost::SetEnterWorldStep(nullptr);
    host.InitialControlSet();
    EXPECT_EQ(1, steps);
}

TEST_F(GameplayStatePlayTest, aShutdownNoticeCountsDownInRedAndEndsAtTheLoginScreen)
{
    FakeGameplayClock clock;
    m_state.SetShutdownNotice(clock.seconds, 125);
    const RHXi64 start = clock.seconds;
    for (RHXi64 second = 0; second <= 126; ++second)
    {
        clock.seconds = start + second;
        ClientGameplayState::ServerShutdownNotice();
        ClientGameplayState::ServerShutdownNotice();
    }
    std::vector<std::string> expected;
    for (int remaining = 120; remaining >= 20; remaining -= 10)
        expected.push_back(remaining >= 60 ? "Server will be shut down in " + std::to_string(remaining / 60) + " min " +
                                                 std::to_string(remaining % 60) + " s, please quit timely."
                                           : "Server will be shut down in " + std::to_string(remaining) +
                                                 " s, please quit timely.");
    for (int remaining = 15; remaining >= 1; --remaining)
        expected.push_back("Server will be shut down in " + std::to_string(remaining) + " s, please quit timely.");
    std::vector<std::string> shown;
    for (const auto& line : m_chat.systemLines)
    {
        shown.push_back(line.text);
        EXPECT_EQ(line.colour, 0xFFC8281Eu);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"BackToLogin02()"}) << "once, at 0";
    EXPECT_EQ(m_state.GetShutdownStart(), 0);

    // A start ahead of the clock counts as just begun: the full notice, no underflow.
    m_chat.systemLines.clear();
    m_state.SetShutdownNotice(clock.seconds + 1000, 120);
    ClientGameplayState::ServerShutdownNotice();
    ASSERT_EQ(m_chat.systemLines.size(), 1u);
    EXPECT_EQ(m_chat.systemLines[0].text, "Server will be shut down in 2 min 0 s, please quit timely.");
    EXPECT_EQ(m_console.Calls().size(), 1u);
}

TEST_F(GameplayStatePlayTest, startUpInstallsTheControlsCursorHooksAndTheCameraReport)
{
    InstallGameplayHosts();
    UIControlHooks::SetGameplayCursorMode(8);
    EXPECT_EQ(m_state.GetCursorMode(), 8) << "the cursor names are loaded at start-up";
    ASSERT_NE(CameraHooks::GetNearFlag(), nullptr);
    CameraHooks::GetNearFlag()->SetCameraNearFlag(2.0f);
    EXPECT_EQ(m_local.m_cameraNear, 1);

    // The mouse over a control gives the normal cursor back, except to a living player in a shop.
    struct ResetCase
    {
        RHXi32 lifeState;
        RHXu32 operations;
        RHXi32 mode;
    };
    for (const ResetCase c :
         {ResetCase{CGameObject::kAlive, 0, 0}, ResetCase{CGameObject::kAlive, Player::OperationShopBuy, 8},
          ResetCase{CGameObject::kAlive, Player::OperationShopSell, 8},
          ResetCase{CGameObject::kDead, Player::OperationShopSell, 0}})
    {
        m_state.SetCursorMode(8);
        m_local.m_lifeState = c.lifeState;
        m_local.m_operationFlags = c.operations;
        ResetGameplayCursor();
        EXPECT_EQ(m_state.GetCursorMode(), c.mode) << c.lifeState << " " << c.operations;
    }
    m_local.m_lifeState = CGameObject::kAlive;
    m_local.m_operationFlags = 0;

    UIControlHooks::SetCursorResetGate(nullptr);
    UIControlHooks::SetCursorModeSetter(nullptr);
    CameraHooks::SetNearFlag(nullptr);
    SetChatGameplayHost(nullptr);
    IGameConnHost::Set(nullptr);
    SetPlayerGameplayHost(nullptr);
    GhostHooks::SetPlayerTable(nullptr);
    GhostHooks::SetLocalPlayer(nullptr);
}

namespace
{
// The moves' skill flag: the control player's answer, false without one.
TEST_F(GameplayStatePlayTest, theSkillFlagOfTheMovesIsTheControlPlayersCastState)
{
    CGameplayConnHost host(m_state);
    m_local.m_castState = 0;
    EXPECT_TRUE(host.IsCurrentSkillActive());
    m_local.m_castState = Player::kCastStateCasting;
    EXPECT_FALSE(host.IsCurrentSkillActive());
    m_connection.SetControlObject(nullptr);
    m_local.m_castState = 0;
    EXPECT_FALSE(host.IsCurrentSkillActive());
    m_connection.SetControlObject(&m_local);
}
} // namespace

// The reply goes to the conversation the server started (request 9 with its id), else to the
// talk NPC by its ghost index (request 8); nothing without a reply, an NPC or a connection.
TEST_F(GameplayStatePlayTest, theConversationReplyGoesToTheServersConversationOrToTheTalkNpc)
{
    CClientRequestPoster poster;
    SetGameplayRequestPoster(&poster);
    TestObject npc(0x40000), crate;
    npc.SetNetIndex(14);
    crate.SetNetIndex(15);
    const auto last = [this] { return m_connection.Posted(m_connection.PostedCount() - 1); };

    m_state.SetTalkNpc(&npc);
    m_state.SetSelectedReply(-1);
    EXPECT_FALSE(m_state.SendConversationReply()) << "no reply selected";
    m_state.SetSelectedReply(1);
    ASSERT_TRUE(m_state.SendConversationReply());
    EXPECT_EQ(last()->GetRequestCode(), 8u);
    ASSERT_EQ(last()->GetIntCount(), 2);
    EXPECT_EQ(last()->GetIntArg(0), 14);
    EXPECT_EQ(last()->GetIntArg(1), 1);

    m_state.SetTalkNpc(&crate);
    EXPECT_FALSE(m_state.SendConversationReply()) << "the talk object is no NPC";
    m_state.SetTalkNpc(nullptr);
    EXPECT_FALSE(m_state.SendConversationReply()) << "no talk NPC";

    m_state.SetConversationMode(2, 1501);
    ASSERT_TRUE(m_state.SendConversationReply()) << "a conversation the server started needs no NPC";
    EXPECT_EQ(last()->GetRequestCode(), 9u);
    ASSERT_EQ(last()->GetIntCount(), 2);
    EXPECT_EQ(last()->GetIntArg(0), 1501);
    EXPECT_EQ(last()->GetIntArg(1), 1);
    const RHXu32 posted = m_connection.PostedCount();
    CNetConn::SetServerConnection(nullptr);
    EXPECT_FALSE(m_state.SendConversationReply()) << "no game connection";
    CNetConn::SetServerConnection(&m_connection);
    EXPECT_EQ(m_connection.PostedCount(), posted);

    m_state.SetConversationMode(0, 0);
    m_state.SetSelectedReply(-1);
    SetGameplayRequestPoster(nullptr);
}
