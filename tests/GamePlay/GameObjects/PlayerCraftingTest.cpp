// The crafting slots with their error texts and ownership, the busy flags' differing senses, the
// right-click requests between the inventory and the crafting windows, and the enhancement's gem
// count by level.
#include <string>

#include "ConsoleCapture.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GameplayDoubles.h"
#include "PlayerItemsTestSupport.h"

namespace
{
class PlayerCraftingTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        SetGameplayRequestPoster(&m_poster);
        m_plain = &Template("ITEM01_1_001", 1, 1);
        m_gem = &Template("ITEM09_1_101", 9, 1);
    }
    void TearDown() override
    {
        SetGameplayRequestPoster(nullptr);
        PlayerItemsTestBase::TearDown();
    }
    // The requests posted so far: code and short values of each.
    static std::vector<std::string> Requests(const GameplayDoubles::CapturingGameConn& connection)
    {
        std::vector<std::string> out;
        for (RHXu32 i = 0; i < connection.PostedCount(); ++i)
        {
            const CClientGamePlayEvent* posted = connection.Posted(i);
            std::string text = std::to_string(posted->GetRequestCode());
            for (RHXi32 k = 0; k < posted->GetShortCount(); ++k)
                text += " " + std::to_string(posted->GetShortArg(k));
            out.push_back(text);
        }
        return out;
    }

    CClientRequestPoster m_poster;
    const ItemTemplate* m_plain = nullptr;
    const ItemTemplate* m_gem = nullptr;
};
} // namespace

TEST_F(PlayerCraftingTest, slotSettersRefuseOtherIndexesWithTheirOwnTexts)
{
    ConsoleCapture console;
    {
        Player player;
        struct Range
        {
            bool (Player::*set)(RHXi32, OwnedItemShortcut);
            ItemShortcut* (Player::*get)(RHXi32) const;
            RHXi32 size;
            const char* error;
        } const ranges[] = {
            {&Player::SetComposeSlot, &Player::GetComposeSlot, 3, "SetComposeSlot error"},
            {&Player::SetSplitSlot, &Player::GetSplitSlot, 3, " SetSplitSlot error"},
            {&Player::SetPuritySlot, &Player::GetPuritySlot, 3, " SetPuritySlot error"},
            {&Player::SetItemEmbedSlot, &Player::GetItemEmbedSlot, 5, " SetItemEmbedSlot error"},
        };
        for (const Range& r : ranges)
        {
            EXPECT_TRUE((player.*r.set)(r.size - 1, Make(m_plain))) << r.error;
            ItemShortcut* held = (player.*r.get)(r.size - 1);
            EXPECT_TRUE((player.*r.set)(r.size - 1, Make(m_plain))) << "replaced and freed";
            EXPECT_NE((player.*r.get)(r.size - 1), held);
            console.Clear();
            EXPECT_FALSE((player.*r.set)(r.size, Make(m_plain)));
            EXPECT_FALSE((player.*r.set)(-1, Make(m_plain)));
            EXPECT_EQ(console.Lines().size(), 2u) << r.error;
            EXPECT_TRUE(console.Contains(r.error)) << r.error;
            EXPECT_EQ((player.*r.get)(r.size), nullptr);
        }
        EXPECT_EQ(CountedShortcut::alive, 4) << "refused items are freed, replaced ones too";
        // The setters write the slot table's containers.
        EXPECT_EQ(player.GetItemSlots().GetTableSlot(PlayerItemSlots::kComposeFirst + 2), player.GetComposeSlot(2));
        EXPECT_EQ(player.GetItemSlots().GetTableSlot(124), player.GetItemEmbedSlot(4));
        EXPECT_EQ(player.GetItemSlots().GetTableSlot(534), player.GetPuritySlot(2));
        player.ClearItemEmbedSlot(4);
        player.ClearItemEmbedSlot(5);
        player.ClearPuritySlot(2);
        player.ClearComposeSlot(2);
        EXPECT_EQ(CountedShortcut::alive, 1);

        player.SetPendingItemSlot(Make(m_plain));
        player.SetPendingItemSlot(Make(m_gem));
        EXPECT_EQ(player.GetPendingItemSlot()->Item->Template, m_gem);
        EXPECT_EQ(CountedShortcut::alive, 2);

        // A mission item slot ignores a null item (it does not empty the slot).
        player.SetMissionItemSlot(1, Make(m_plain));
        player.SetMissionItemSlot(1, OwnedItemShortcut());
        EXPECT_NE(player.GetMissionItemSlot(1), nullptr);

        // Released split and compose slots free what they own and keep what is lent.
        CountedShortcut lent;
        ASSERT_TRUE(player.SetSplitSlot(1, LendItemShortcut(&lent)));
        player.ReleaseSplitSlot(1);
        player.ReleaseSplitSlot(2);
        EXPECT_EQ(player.GetSplitSlot(1), nullptr);
        EXPECT_EQ(player.GetSplitSlot(2), nullptr);
        EXPECT_EQ(CountedShortcut::alive, 3) << "the owned one freed, the lent one alive";
    }
    EXPECT_EQ(CountedShortcut::alive, 0);
}

TEST_F(PlayerCraftingTest, busyFlagSettersHaveTheirOwnSenses)
{
    struct Case
    {
        void (Player::*set)(bool);
        RHXu32 bit;
        bool setsOn; // the argument that sets the flag
    } const cases[] = {
        {&Player::SetComposeState, 0x80, false},     {&Player::SetSplitState, 0x8000, false},
        {&Player::SetPurityState, 0x10000, false},   {&Player::SetExtendState, 0x20000, false},
        {&Player::SetEmbedState, 0x200, true},       {&Player::SetGatherState, 0x100, true},
        {&Player::SetOperationBit19, 0x80000, true},
    };
    for (const Case& c : cases)
    {
        Player player;
        player.m_operationFlags = 0x1;
        (player.*c.set)(c.setsOn);
        EXPECT_EQ(player.m_operationFlags, 0x1 | c.bit) << std::hex << c.bit;
        (player.*c.set)(!c.setsOn);
        EXPECT_EQ(player.m_operationFlags, 0x1u) << std::hex << c.bit;
    }
}

TEST_F(PlayerCraftingTest, rightClickRequestsNeedTheirWindowAndAnItem)
{
    Player player;
    ASSERT_TRUE(player.SetInventorySlot(4, Make(m_plain)));
    ASSERT_TRUE(player.SetInventorySlot(5, Make(nullptr)));
    EXPECT_FALSE(player.PutToCompose(4)) << "the compose window is not open";
    player.m_operationFlags = Player::OperationCompose | Player::OperationLivingSplit | Player::OperationEnhancement;
    EXPECT_FALSE(player.PutToCompose(4)) << "no game connection";

    GameplayDoubles::CapturingGameConn connection;
    for (RHXi32 index : {5, 6, -1, 120})
    {
        EXPECT_FALSE(player.PutToCompose(index)) << index;
        EXPECT_FALSE(player.PutToSplit(index)) << index;
        EXPECT_FALSE(player.PutToEmbed(index)) << index;
    }
    EXPECT_EQ(connection.PostedCount(), 0u);

    EXPECT_TRUE(player.PutToCompose(4));
    EXPECT_TRUE(player.PutToSplit(4));
    EXPECT_TRUE(player.PutToEmbed(4));

    ASSERT_TRUE(player.SetComposeSlot(1, Make(m_plain)));
    ASSERT_TRUE(player.SetComposeSlot(2, Make(m_plain)));
    EXPECT_FALSE(player.TakeFromCompose(2)) << "the result cannot be taken back";
    EXPECT_NE(player.GetComposeSlot(2), nullptr);
    EXPECT_TRUE(player.TakeFromCompose(1));
    EXPECT_EQ(player.GetComposeSlot(1), nullptr);
    EXPECT_EQ(player.GetComposeSlot(2), nullptr) << "the result goes with it";

    ASSERT_TRUE(player.SetSplitSlot(1, Make(m_plain)));
    EXPECT_FALSE(player.TakeFromSplit(0)) << "an empty split slot";
    EXPECT_TRUE(player.TakeFromSplit(1));

    ASSERT_TRUE(player.SetItemEmbedSlot(0, Make(m_gem)));
    ASSERT_TRUE(player.SetItemEmbedSlot(3, Make(m_plain)));
    EXPECT_FALSE(player.TakeFromEmbed(0)) << "the gem slot";
    EXPECT_TRUE(player.TakeFromEmbed(3));
    EXPECT_EQ(player.GetItemEmbedSlot(3), nullptr);
    EXPECT_NE(player.GetItemEmbedSlot(0), nullptr);

    EXPECT_EQ(Requests(connection),
              (std::vector<std::string>{"37 6 4 0", "38 5 4", "43 1004", "37 5 1 0", "38 4 0", "43 10003"}));
    // Without the window's flag nothing goes out, not even a take-back.
    player.m_operationFlags = 0;
    ASSERT_TRUE(player.SetItemEmbedSlot(1, Make(m_plain)));
    EXPECT_FALSE(player.TakeFromEmbed(1));
    EXPECT_NE(player.GetItemEmbedSlot(1), nullptr);
    EXPECT_EQ(connection.PostedCount(), 6u);
}

TEST_F(PlayerCraftingTest, enhancementNeedsTheItemInTheBagAndGemsByLevel)
{
    struct Case
    {
        RHXi32 level;
        RHXi32 gemsInBag;
        bool enough;
    } const cases[] = {
        {0, 1, true},  {1, 1, false}, {1, 2, true}, {2, 2, false}, {2, 3, true},   {3, 1, true},  {4, 2, true},
        {5, 2, false}, {8, 3, true},  {9, 1, true}, {11, 1, true}, {12, 9, false}, {0, 0, false},
    };
    for (const Case& c : cases)
    {
        Player player;
        ASSERT_TRUE(player.SetInventorySlot(7, Make(m_plain)));
        if (c.gemsInBag > 0)
        {
            ASSERT_TRUE(player.SetInventorySlot(8, Make(m_gem, c.gemsInBag)));
        }
        ASSERT_TRUE(player.SetItemEmbedSlot(0, Make(m_gem, 1)));
        ASSERT_TRUE(player.SetItemEmbedSlot(2, Make(m_plain)));
        ItemIn(player.GetItemEmbedSlot(2)).StrengthenLevel = c.level;
        EXPECT_EQ(player.HasEmbedMaterials(), c.enough) << "level " << c.level << ", " << c.gemsInBag << " gems";
    }
    // The item being enhanced must also stand in the inventory.
    Player player;
    ASSERT_TRUE(player.SetInventorySlot(8, Make(m_gem, 5)));
    ASSERT_TRUE(player.SetItemEmbedSlot(0, Make(m_gem, 1)));
    ASSERT_TRUE(player.SetItemEmbedSlot(2, Make(m_plain)));
    EXPECT_FALSE(player.HasEmbedMaterials());
}
