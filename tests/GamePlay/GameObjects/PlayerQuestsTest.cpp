// The player's quest state and item containers: completed bits at the id bounds, the accepted-quest
// map, the timed refresh texts and expiry, special quest times, quest item lists and the viewed
// quest's script call; the slot table's ranges, ownership and refusals.
#include <gtest/gtest.h>

#include <string>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/PlayerItemSlots.h"
#include "GamePlay/GameObjects/PlayerQuests.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
// A stand-in for the items library's shortcut: counts the live ones so that the tests see every
// free.
struct FakeItem
{
    int id;
    static int alive;
};
int FakeItem::alive = 0;

void DestroyFake(ItemShortcut* item)
{
    --FakeItem::alive;
    delete reinterpret_cast<FakeItem*>(item);
}

OwnedItemShortcut MakeFake(int id)
{
    ++FakeItem::alive;
    return OwnedItemShortcut(reinterpret_cast<ItemShortcut*>(new FakeItem{id}), ItemShortcutDeleter{DestroyFake});
}

int IdOf(ItemShortcut* item)
{
    return item ? reinterpret_cast<FakeItem*>(item)->id : -1;
}

// The maker the items library would register: the count becomes the id, "bad" is refused.
OwnedItemShortcut MakeByCode(const char* code, RHXi32 count)
{
    return std::string(code) == "bad" ? OwnedItemShortcut() : MakeFake(count);
}

class PlayerQuestsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FakeItem::alive = 0;
        ItemShortcutHooks::SetMaker(MakeByCode);
    }
    void TearDown() override
    {
        ItemShortcutHooks::SetMaker(nullptr);
        PlayerQuests::SetSpecialMissionLookup(nullptr);
        EXPECT_EQ(FakeItem::alive, 0) << "every item is freed with its owner";
    }
};

TEST_F(PlayerQuestsTest, completedBitsCoverIds1001To5999Only)
{
    const struct
    {
        RHXi32 id;
        bool taken;
    } cases[] = {{1000, false}, {1001, true}, {3000, true}, {5999, true}, {6000, false}, {-1, false}};
    PlayerQuests quests;
    for (const auto& c : cases)
    {
        EXPECT_EQ(quests.SetMissionCompleted(c.id), c.taken) << c.id;
        EXPECT_EQ(quests.IsMissionCompleted(c.id), c.taken) << c.id;
    }
    EXPECT_FALSE(quests.IsMissionCompleted(1002)) << "one bit per quest";
}

TEST_F(PlayerQuestsTest, theAcceptedQuestMapKeepsVariablesPerQuest)
{
    PlayerQuests quests;
    MissionStateMap& map = quests.Missions();
    map.Insert(1001).SetVariable(MissionState::kStepVariable, "-1");
    map.Insert(1001).SetVariable(MissionState::kStepVariable, "2");
    map.Insert(1001).SetVariable("kills", "3");
    map.Insert(1002);
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_TRUE(quests.HasMission(1001));
    EXPECT_FALSE(quests.HasMission(1003));
    ASSERT_NE(map.Find(1001), nullptr);
    EXPECT_STREQ(map.Find(1001)->GetVariable("step"), "2");
    EXPECT_EQ(map.Find(1001)->Variables().size(), 2u);
    EXPECT_EQ(map.Find(1002)->GetVariable("step"), nullptr);
    EXPECT_TRUE(map.Erase(1001));
    EXPECT_FALSE(map.Erase(1001));
    EXPECT_FALSE(quests.HasMission(1001));
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
}

TEST_F(PlayerQuestsTest, timedRefreshWritesTheRemainingTimeAndExpiresOnce)
{
    const struct
    {
        RHXi64 seconds;
        const char* text;
    } texts[] = {{59, "59S"}, {61, "1Min1S"}, {3600, "1Hour0Min0S"}, {3661, "1Hour1Min1S"}, {0, "0S"}, {-5, "0S"}};
    for (const auto& t : texts)
        EXPECT_EQ(PlayerQuests::FormatTimeLeft(t.seconds), t.text) << t.seconds;

    PlayerQuests quests;
    EXPECT_FALSE(quests.RefreshTimedMission(1001, 100)) << "not timed, not accepted";
    ASSERT_TRUE(quests.SetMissionTime(1001, 1000, 3661));
    EXPECT_FALSE(quests.RefreshTimedMission(1001, 1000)) << "timed but not accepted";
    MissionState& state = quests.Missions().Insert(1001);
    EXPECT_FALSE(quests.RefreshTimedMission(1001, 1000)) << "accepted without a time variable";
    state.SetVariable(MissionState::kTimeVariable, "");
    ASSERT_TRUE(quests.RefreshTimedMission(1001, 1000));
    EXPECT_STREQ(state.GetVariable("time"), "1Hour1Min1S");
    EXPECT_FALSE(quests.IsMissionTimeExpired(1001));
    ASSERT_TRUE(quests.RefreshTimedMission(1001, 1000 + 3661));
    EXPECT_STREQ(state.GetVariable("time"), "0S");
    EXPECT_TRUE(quests.IsMissionTimeExpired(1001));
    EXPECT_FALSE(quests.SetMissionTime(6000, 0, 1));
}

TEST_F(PlayerQuestsTest, aListedSpecialQuestIsAllowedOnlyAfterItsStoredTime)
{
    PlayerQuests quests;
    quests.SetSpecialMissionTime(1001, 500);
    EXPECT_TRUE(quests.CheckMissionTime(1001, 100)) << "no table registered: nothing is listed";
    PlayerQuests::SetSpecialMissionLookup([](RHXu16 id) { return id == 1001 || id == 1002; });
    EXPECT_FALSE(quests.CheckMissionTime(1001, 500));
    EXPECT_TRUE(quests.CheckMissionTime(1001, 501));
    EXPECT_TRUE(quests.CheckMissionTime(1002, 1)) << "no stored time counts as 0";
    EXPECT_TRUE(quests.CheckMissionTime(1003, 1)) << "not listed";
}

TEST_F(PlayerQuestsTest, questItemListsAndTheViewedQuestReachTheWindowScripts)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    Con::evaluate("function VisibleGUIWindow27Item(%n) { $viewed = %n; }"
                  "function VisibleGUIWindow27ItemQuery(%n) { $query = %n; }");
    {
        PlayerQuests quests;
        EXPECT_TRUE(quests.AddQuestItem(1001, 0, "ITEM01", 7));
        EXPECT_TRUE(quests.AddQuestItem(1001, 4, "ITEM02", 8));
        EXPECT_FALSE(quests.AddQuestItem(1001, 5, "ITEM03", 9)) << "index above 4";
        EXPECT_FALSE(quests.AddQuestItem(1001, 1, "bad", 9)) << "the maker refused";
        EXPECT_TRUE(quests.AddQuestItem(1001, 0, "ITEM01", 10)) << "replaces and frees";
        EXPECT_EQ(FakeItem::alive, 2);
        EXPECT_EQ(IdOf(quests.GetQuestItem(1001, 0)), 10);
        quests.SetViewedQuest(1001);
        EXPECT_STREQ(Con::getVariable("$viewed"), "2");
        quests.SetViewedQuest(-1);
        EXPECT_STREQ(Con::getVariable("$viewed"), "0");
        EXPECT_EQ(quests.GetViewedQuest(), -1);
        quests.ClearQuestItems(1001);
        EXPECT_EQ(FakeItem::alive, 0);

        EXPECT_TRUE(quests.AddQueryItem(2, "ITEM04", 1));
        quests.ShowQueryItems();
        EXPECT_STREQ(Con::getVariable("$query"), "1");
        quests.AddQuestItem(1002, 1, "ITEM05", 2);
    }
    ItemShortcutHooks::SetMaker(nullptr);
    PlayerQuests quests;
    EXPECT_FALSE(quests.AddQuestItem(1001, 0, "ITEM01", 1)) << "no items library: nothing is made";
    Con::shutdown();
    CStringTable::Destroy();
}

TEST_F(PlayerQuestsTest, npcQuestQueriesRunTheirConditionsAsScripts)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    Con::evaluate("function Gameplay::GetLevel() { return $level; }");
    Con::setIntVariable("$level", 5);
    CNpcObjectData npc;
    npc.m_finishEntries = {{1001, "%player.GetLevel() >= 5"}, {1002, "0"}, {1001, "1"}};
    npc.m_acceptEntries = {{1003, "%missionid == 1003"},
                           {1004, "%player.GetLevel() > 9"},
                           {1005, ""},
                           {1006, "if ($level == 5) return 1; return 0;"},
                           {1001, "1"},
                           {6000, "1"}};
    EXPECT_EQ(CNpcObjectData::BuildConditionScript("%player.GetLevel() > %missionid", 1004),
              "return (Gameplay::GetLevel() > 1004);");

    PlayerQuests player;
    EXPECT_FALSE(npc.HasQuestToHandIn(player));
    EXPECT_FALSE(npc.HasQuestInProgress(player));
    EXPECT_FALSE(npc.CanFinishQuest(player, 1001)) << "not accepted";
    EXPECT_TRUE(npc.CanAcceptQuest(player, 1003));
    EXPECT_FALSE(npc.CanAcceptQuest(player, 1004));
    // Kind 2: not completed, not accepted, in range, condition holds.
    player.SetMissionCompleted(1005);
    EXPECT_EQ(npc.GetQuestList(player, 2), (std::vector<RHXu16>{1003, 1006, 1001}));
    EXPECT_TRUE(npc.HasQuestToOffer(player));

    player.Missions().Insert(1001);
    player.Missions().Insert(1002);
    EXPECT_EQ(npc.GetQuestList(player, 1), (std::vector<RHXu16>{1001})) << "1002's condition is 0";
    EXPECT_EQ(npc.GetQuestList(player, 2), (std::vector<RHXu16>{1003, 1006}));
    EXPECT_TRUE(npc.CanFinishQuest(player, 1001));
    EXPECT_FALSE(npc.CanFinishQuest(player, 1002));
    EXPECT_TRUE(npc.HasQuestToHandIn(player));
    EXPECT_TRUE(npc.HasQuestInProgress(player));
    EXPECT_TRUE(npc.GetQuestList(player, 3).empty());

    Con::setIntVariable("$level", 4);
    npc.m_finishEntries.pop_back();
    EXPECT_FALSE(npc.HasQuestToHandIn(player));
    EXPECT_TRUE(npc.HasQuestInProgress(player)) << "held, not yet ready";
    Con::shutdown();
    CStringTable::Destroy();
}

TEST_F(PlayerQuestsTest, theSlotTableKeepsItsRangesAndFreesWhatItHolds)
{
    ConsoleCapture console;
    {
        PlayerItemSlots slots;
        // Table entries 275-300 are the equipment positions; 120-124 the embed slots.
        ASSERT_TRUE(slots.SetTableSlot(PlayerItemSlots::kEquipmentFirst + 3, MakeFake(1)));
        EXPECT_EQ(IdOf(slots.GetEquipmentSlot(3)), 1);
        ASSERT_TRUE(slots.SetTableSlot(124, MakeFake(2)));
        EXPECT_EQ(IdOf(slots.GetItemEmbedSlot(4)), 2);
        EXPECT_EQ(slots.GetItemEmbedSlot(5), nullptr);
        EXPECT_EQ(slots.GetItemEmbedSlot(-1), nullptr);
        EXPECT_FALSE(slots.SetTableSlot(541, MakeFake(3)));

        EXPECT_FALSE(slots.SetEquipmentItem(3, OwnedItemShortcut())) << "null is refused";
        EXPECT_EQ(IdOf(slots.GetEquipmentSlot(3)), 1);
        EXPECT_TRUE(slots.SetEquipmentItem(3, MakeFake(4)));
        EXPECT_EQ(FakeItem::alive, 2) << "the old item was freed";
        EXPECT_FALSE(console.Contains("SetEquipmentSlot error"));
        for (RHXi32 position : {-1, 26})
        {
            EXPECT_FALSE(slots.SetEquipmentItem(position, MakeFake(5)));
            EXPECT_FALSE(slots.SetOtherEquipmentSlot(position, MakeFake(5)));
            EXPECT_FALSE(slots.SetEquipmentSlotEnabled(position, true));
            EXPECT_FALSE(slots.IsEquipmentSlotEnabled(position));
            EXPECT_EQ(slots.GetEquipmentSlot(position), nullptr);
            EXPECT_EQ(slots.GetOtherEquipmentSlot(position), nullptr);
            slots.ClearEquipmentItem(position);
        }
        EXPECT_TRUE(console.Contains(" SetEquipmentSlot error"));
        EXPECT_TRUE(slots.SetEquipmentSlotEnabled(25, true));
        EXPECT_TRUE(slots.IsEquipmentSlotEnabled(25));
        EXPECT_TRUE(slots.SetOtherEquipmentSlot(25, MakeFake(6)));
        EXPECT_EQ(IdOf(slots.GetOtherEquipmentSlot(25)), 6);
        slots.ClearOtherEquipment();
        EXPECT_EQ(slots.GetOtherEquipmentSlot(25), nullptr);

        // Released items are not freed; cleared ones are.
        OwnedItemShortcut kept = slots.ReleaseTableSlot(124);
        EXPECT_EQ(IdOf(kept.get()), 2);
        EXPECT_EQ(slots.GetItemEmbedSlot(4), nullptr);
        slots.ClearEquipmentItem(3);
        EXPECT_EQ(FakeItem::alive, 1);
        kept.reset();

        slots.SetMissionItemSlot(0, MakeFake(7));
        slots.SetMissionItemSlot(0, MakeFake(8));
        slots.SetMissionItemSlot(5, MakeFake(9));
        EXPECT_EQ(IdOf(slots.GetMissionItemSlot(0)), 8);
        EXPECT_EQ(IdOf(slots.GetTableSlot(PlayerItemSlots::kMissionItemFirst)), 8);
        EXPECT_EQ(FakeItem::alive, 1);
        slots.ClearMissionItemSlots();
        EXPECT_EQ(FakeItem::alive, 0);

        slots.SetAmmoSlotCount(25);
        EXPECT_EQ(slots.GetAmmoSlotCount(), 20);
        slots.SetAmmoSlotCount(2);
        EXPECT_EQ(slots.GetAmmoSlotCount(), 2);

        // Whatever is left is freed with the storage.
        slots.SetTableSlot(0, MakeFake(10));
        slots.SetEquipmentItem(0, MakeFake(11));
        slots.SetOtherEquipmentSlot(0, MakeFake(12));
        slots.SetTradeStorage(15, MakeFake(13));
        EXPECT_FALSE(slots.SetTradeStorage(16, MakeFake(14)));
        slots.SetExtensionBagItem(MakeFake(15));
        EXPECT_EQ(FakeItem::alive, 5);
    }
}
} // namespace
