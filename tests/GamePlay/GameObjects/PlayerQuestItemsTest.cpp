// The quest item questions of the player: item tags, the count of a tag, whether a quest still
// needs an item, and the progress line of a gained one.
#include <gtest/gtest.h>

#include <string>

#include "ItemTableWriter.h"
#include "PlayerItemsTestSupport.h"

namespace
{
class PlayerQuestItemsTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        ItemRecordFixture herb;
        herb.itemId = 12003;
        herb.code = "ITEM01_2_003";
        herb.kind = 10;
        herb.name = "Herb";
        herb.stackLimit = 20;
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({herb});
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        m_herb = g_ItemRepository.FindByCode("ITEM01_2_003");
        ASSERT_NE(m_herb, nullptr);
        m_item.SetTemplate(m_herb);
    }
    // A quest asking for required herbs, with the current-count entry when counted.
    void Ask(RHXu16 quest, const char* required, bool counted = true)
    {
        MissionState& state = player.GetMissionStateMap().Insert(quest);
        state.SetVariable("step", "1");
        if (counted)
            state.SetVariable("i012003", "0");
        state.SetVariable("i012003n", required);
    }
    void Hold(RHXi32 slot, RHXi32 count) { ASSERT_TRUE(player.SetInventorySlot(slot, Make(m_herb, count))); }
    std::string Progress(const char* before = "")
    {
        std::string text = before;
        player.GetQuestItemProgress(&m_item, text);
        return text;
    }

    Player player;
    const ItemTemplate* m_herb = nullptr;
    CItem m_item;
};

TEST_F(PlayerQuestItemsTest, tagsAndTheirCounts)
{
    EXPECT_EQ(Player::ItemTagOf("ITEM01_2_003"), "i012003");
    EXPECT_EQ(Player::ItemTagOf("ITEM01_2_03"), "");
    Hold(4, 3);
    Hold(110, 2);
    player.GetInventorySlot(110)->State = 2; // any state counts
    EXPECT_EQ(player.CountItemsByTag("i012003"), 5);
    EXPECT_EQ(player.CountItemsByTag("I012003"), 5);
    EXPECT_EQ(player.CountItemsByTag("i013003"), 0);
    for (const char* bad : {"i01200", "i0120030", "x012003", ""})
        EXPECT_EQ(player.CountItemsByTag(bad), -1) << bad;
    EXPECT_EQ(player.CountItemsByTag(nullptr), -1);
}

TEST_F(PlayerQuestItemsTest, needAddsTheRequiredCountsOfEveryQuest)
{
    EXPECT_FALSE(player.IsQuestItemNeeded(&m_item)) << "no quest";
    EXPECT_FALSE(player.IsQuestItemNeeded(nullptr));
    Ask(7, "5");
    Ask(9, "5");
    Hold(0, 9);
    EXPECT_TRUE(player.IsQuestItemNeeded(&m_item)) << "9 of 10";
    Hold(1, 1);
    EXPECT_FALSE(player.IsQuestItemNeeded(&m_item)) << "10 of 10";

    // An 8-character entry only: the current count stays 0.
    player.GetMissionStateMap().Clear();
    Ask(3, "2", false);
    EXPECT_TRUE(player.IsQuestItemNeeded(&m_item));
}

TEST_F(PlayerQuestItemsTest, progressLineFollowsTheCount)
{
    EXPECT_EQ(Progress("kept?"), "") << "no quests";
    Ask(7, "3");
    Con::setBoolVariable("$Config::ChatTaskProcess", true);
    Hold(0, 2);
    EXPECT_EQ(Progress(), "Got Herb: 2/3. ");
    Hold(1, 1);
    EXPECT_EQ(Progress(), "Got Herb: 3/3 (finished). ");
    Hold(2, 1);
    EXPECT_EQ(Progress("x"), "");

    Con::setBoolVariable("$Config::ChatTaskProcess", false);
    EXPECT_EQ(Progress("left alone"), "left alone");

    player.GetMissionStateMap().Clear();
    player.GetMissionStateMap().Insert(4).SetVariable("i099999n", "2");
    EXPECT_EQ(Progress("other item"), "") << "a quest asking for something else";
}
} // namespace
