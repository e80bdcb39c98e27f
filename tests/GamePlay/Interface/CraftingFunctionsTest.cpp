// The crafting windows' functions: operations started, refused while busy, cancelled and restarted
// with their requests, progress bars, timed-operation slot and kept sounds; the recipe selection
// and texts; the free-slot, star item and item level questions; the lucky star requests.
#include "GamePlay/Interface/CraftingFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "GamePlay/Interface/CraftingWindowFunctions.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "GameplayScriptFixture.h"
#include "ItemTableWriter.h"
#include "PrescriptionTableWriter.h"
#include "UI/Bars/UIComposeRate.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Lists/UITextList.h"

namespace
{
constexpr RHXu32 kSword = 11001;
constexpr RHXu32 kOre = 91001;
constexpr RHXu32 kGem = 91002;
constexpr RHXu32 kIngot = 91003;
constexpr RHXu32 kFirstStar = 51020;
constexpr RHXi32 kSteelRecipe = 7;
constexpr RHXi32 kBrokenRecipe = 8;

// The sounds as the audio would play and stop them.
class RecordingSounds : public CraftingWindows::ISoundPlayer
{
  public:
    void Play(const char* profile) override { events.push_back(std::string("play ") + profile); }
    void PlayKept(CraftingWindows::ProgressSound sound, const char* profile) override
    {
        events.push_back("keep " + std::to_string(sound) + " " + profile);
    }
    void Stop(CraftingWindows::ProgressSound sound) override { events.push_back("stop " + std::to_string(sound)); }
    std::vector<std::string> events;
};

class RecordingText : public CUIText
{
  public:
    void ApplyText(const char* text) override { texts.emplace_back(text ? text : "(null)"); }
    std::vector<std::string> texts;
};

class CraftingFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        std::vector<ItemRecordFixture> items;
        auto item = [&items](RHXu32 id, RHXu32 kind, const char* name)
        {
            ItemRecordFixture record;
            record.itemId = id;
            record.code = ItemIdToCode(id);
            record.kind = kind;
            record.subKind = (id / 1000) % 10;
            record.name = name;
            record.stackLimit = 999;
            items.push_back(record);
        };
        item(kSword, 1, "Sword");
        item(kOre, 9, "Ore");
        item(kGem, 9, "Gem");
        item(kIngot, 9, "Ingot");
        for (RHXu32 star = 0; star < 5; ++star)
            item(kFirstStar + star, 5, "Star");
        const std::vector<std::uint8_t> itemBytes = ItemTableWriter::WriteRepository(items);
        ASSERT_TRUE(g_ItemRepository.LoadBytes(itemBytes.data(), itemBytes.size(), "test"));

        std::vector<PrescriptionFixture> recipes(kBrokenRecipe + 1);
        recipes[kSteelRecipe].name = "Steel";
        recipes[kSteelRecipe].product = ItemIdToCode(kIngot);
        recipes[kSteelRecipe].description = "Forged.";
        recipes[kSteelRecipe].successRate = 85;
        recipes[kSteelRecipe].materials = {{ItemIdToCode(kOre), 5}, {ItemIdToCode(kGem), 2}};
        recipes[kBrokenRecipe].name = "Broken";
        recipes[kBrokenRecipe].product = ItemIdToCode(kIngot);
        recipes[kBrokenRecipe].materials = {{ItemIdToCode(kOre), 1}, {"ITEM09_9_999", 1}, {ItemIdToCode(kGem), 1}};
        const std::vector<std::uint8_t> recipeBytes = PrescriptionTableWriter::WriteTable(recipes);
        ASSERT_TRUE(g_PrescriptionTable.LoadBytes(recipeBytes.data(), recipeBytes.size(), "test"));

        SetPlayerGameplayHost(&m_playerHost);
        CraftingWindows::SetSoundPlayer(&m_sounds);
        for (const char* name : {"InitFetchTimeProgress", "BreakFetchTime", "CloseWindow"})
            m_console.Define(name);
    }
    void TearDown() override
    {
        CraftingWindows::SetSoundPlayer(nullptr);
        SetPlayerGameplayHost(nullptr);
        ClientGameplayState& state = GetClientGameplayState();
        state.EndOperation();
        state.SetBusy(false);
        state.ClearPrescriptionMaterials();
        state.ClearLivingSkillMaterials();
        m_controlsOwner.reset();
        Fixture::TearDown();
        g_PrescriptionTable.Reset();
        g_ItemRepository.Clear();
    }

    static OwnedItemShortcut Item(RHXu32 id, RHXi32 count = 1)
    {
        OwnedItemShortcut shortcut = OwnItemShortcut(new ItemShortcut());
        EXPECT_TRUE(shortcut->SetItemById(id, count)) << id;
        return shortcut;
    }
    // The requests the call posts, each as the fixture writes it.
    std::vector<std::string> RequestsOf(const std::string& call)
    {
        const RHXu32 before = PostedCount();
        Con::evaluate((call + ";").c_str());
        std::vector<std::string> requests;
        for (RHXu32 i = before; i < PostedCount(); ++i)
            requests.push_back(Request(i));
        return requests;
    }
    std::vector<std::string> TakeSounds() { return std::exchange(m_sounds.events, {}); }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = m_console.Calls();
        m_console.Clear();
        return calls;
    }
    std::vector<std::string> TakeRefusals()
    {
        std::vector<std::string> lines;
        for (const auto& line : m_chat.middleLines)
            lines.push_back(std::to_string(line.colourCode) + ":" + line.text);
        m_chat.middleLines.clear();
        return lines;
    }
    static std::pair<RHXi32, RHXi32> Slot()
    {
        const ClientGameplayState& state = GetClientGameplayState();
        return {state.GetOperationKind(), state.GetOperationValue()};
    }
    static std::string Busy() { return std::string("2:") + gSystemMessages.GetText(4); }

    CGameplayPlayerHost m_playerHost;
    RecordingSounds m_sounds;
    GameplayDoubles::RecordingConsole m_console;
    // The controls go before the script world does.
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controlsOwner =
        std::make_unique<GameplayDoubles::ControlRegistry>();
    GameplayDoubles::ControlRegistry& m_controls = *m_controlsOwner;
};
} // namespace

TEST_F(CraftingFunctionsTest, composeStartsWithItsSoundsAndIsRefusedWhileItRuns)
{
    EXPECT_EQ(RequestsOf("OnClkCompose()"), std::vector<std::string>{"37;0 0 0;;"});
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"InitFetchTimeProgress(5000,Compose)"});
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"play GUI_0016_1", "keep 0 GUI_0016_2"}));
    EXPECT_EQ(Slot(), std::make_pair(4, 1));

    for (const char* call : {"OnClkCompose()", "OnClkSplit()", "OnClkEmbed()", "OnClkPurity()", "OnClikLuckyStarGo(2)"})
    {
        EXPECT_TRUE(RequestsOf(call).empty()) << call;
        EXPECT_EQ(TakeRefusals(), std::vector<std::string>{Busy()}) << call;
    }
    EXPECT_TRUE(TakeSounds().empty());

    // Clearing the vocal status frees the slot without ending the fetch.
    EXPECT_TRUE(RequestsOf("ClearVocalStatus()").empty());
    EXPECT_EQ(Slot(), std::make_pair(0, 0));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(RequestsOf("OnClikLuckyStarGo(2)"), std::vector<std::string>{"101;1 2;;"});

    GetClientGameplayState().SetBusy(true);
    EXPECT_TRUE(RequestsOf("OnClkCompose()").empty());
    EXPECT_EQ(TakeRefusals(), std::vector<std::string>{Busy()}) << "the busy flag alone";
}

TEST_F(CraftingFunctionsTest, cancellingComposeNeedsItsBitAndEndsTheProgressAndTheSound)
{
    EXPECT_TRUE(RequestsOf("CancelCompose()").empty()) << "the compose bit is clear";
    auto* ok = new CUIButtonBase();
    auto* money = new RecordingText();
    auto* label = new CUITextLabel();
    ASSERT_TRUE(m_controls.Add("GUIWindow74_OK", ok));
    ASSERT_TRUE(m_controls.Add("GUIWindow74_EC", money));
    ASSERT_TRUE(m_controls.Add("GUIWindow74_Attribute_Append_0", label));
    label->AssignText("+5", 2);

    Con::evaluate("OnClkCompose();");
    TakeCalls();
    TakeSounds();
    m_player->m_operationFlags = Player::OperationCompose;
    EXPECT_EQ(RequestsOf("CancelCompose()"), (std::vector<std::string>{"37;1 0 0;;", "70;;;"}));
    EXPECT_EQ(m_player->m_operationFlags & Player::OperationCompose, 0u);
    EXPECT_EQ(Slot(), std::make_pair(0, 0));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"BreakFetchTime()"});
    // The broken fetch ends both kept sounds, and the cancel the crafting sound once more.
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"stop 0", "stop 1", "stop 0"}));
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_EQ(money->texts, std::vector<std::string>{""});

    // Restarting sets the bit again and ends a fetch even when none runs.
    EXPECT_EQ(RequestsOf("ReNewCompose()"), (std::vector<std::string>{"70;;;", "37;3 0 0;;"}));
    EXPECT_NE(m_player->m_operationFlags & Player::OperationCompose, 0u);
}

TEST_F(CraftingFunctionsTest, splitStartsOnlyWithAnItemAndCancelsWithTheLivingSplitRequest)
{
    EXPECT_TRUE(RequestsOf("OnClkSplit()").empty()) << "the split slot is empty";
    auto* ok = new CUIButtonBase();
    ASSERT_TRUE(m_controls.Add("GUIWindow97_OK", ok));
    ASSERT_TRUE(m_player->SetSplitSlot(0, Item(kIngot)));
    EXPECT_EQ(RequestsOf("OnClkSplit()"), std::vector<std::string>{"38;0 0;;"});
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"InitFetchTimeProgress(5000,Decompose)"});
    EXPECT_EQ(Slot(), std::make_pair(4, 1));
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_TRUE(RequestsOf("OnClkSplit()").empty());
    EXPECT_EQ(TakeRefusals(), std::vector<std::string>{Busy()});

    m_player->m_operationFlags = Player::OperationLivingSplit;
    EXPECT_EQ(RequestsOf("CancelSplit()"), (std::vector<std::string>{"38;1 0;;", "70;;;"}));
    EXPECT_EQ(m_player->m_operationFlags, 0u);
    EXPECT_EQ(Slot(), std::make_pair(0, 0));
}

TEST_F(CraftingFunctionsTest, embeddingNeedsItsMaterialsAndClosingStopsItsSound)
{
    EXPECT_TRUE(RequestsOf("OnClkEmbed()").empty());
    EXPECT_EQ(TakeRefusals(),
              std::vector<std::string>{"2:Upgrading weapon requires gem and enough E-currency, please go to prepare!"});
    ASSERT_TRUE(m_player->SetInventorySlot(0, Item(kSword)));
    ASSERT_TRUE(m_player->SetInventorySlot(1, Item(kGem, 3)));
    ASSERT_TRUE(m_player->SetItemEmbedSlot(Player::kEmbedItemSlot, Item(kSword)));
    ASSERT_TRUE(m_player->SetItemEmbedSlot(Player::kEmbedGemSlot, Item(kGem)));
    EXPECT_EQ(RequestsOf("OnClkEmbed()"), std::vector<std::string>{"43;0;;"});
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"InitFetchTimeProgress(5000,Enhancement)"});
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"keep 1 GUI_0017"});
    EXPECT_EQ(Slot(), std::make_pair(2, 1));

    auto* rate = new UIComposeRate();
    auto* proportion = new RecordingText();
    ASSERT_TRUE(m_controls.Add("GUIComposeRate", rate));
    ASSERT_TRUE(m_controls.Add("GUIWindow78_succeful_proportion", proportion));
    EXPECT_TRUE(RequestsOf("CloseEmbed()").empty()) << "the embedding bit is clear";
    m_player->m_operationFlags = Player::OperationEnhancement;
    EXPECT_EQ(RequestsOf("CloseEmbed()"), (std::vector<std::string>{"43;1;;", "70;;;"}));
    EXPECT_FLOAT_EQ(rate->GetProgress(), 1.0f);
    EXPECT_EQ(proportion->texts.back(), "");
    EXPECT_EQ(m_player->m_operationFlags, 0u);
    EXPECT_EQ(TakeSounds().front(), "stop 1");
    EXPECT_EQ(Slot(), std::make_pair(0, 0));

    rate->ApplyVisible(true);
    EXPECT_EQ(RequestsOf("ReNewEmbed()"), (std::vector<std::string>{"70;;;", "43;2;;"}));
    EXPECT_FALSE(rate->IsVisible());
}

TEST_F(CraftingFunctionsTest, purityAndGatheringAndExtensionCancelThroughTheirBits)
{
    // No purification recipe is known by name, so nothing is sent and no progress runs.
    EXPECT_TRUE(RequestsOf("OnClkPurity()").empty());
    EXPECT_EQ(TakeRefusals(), std::vector<std::string>{"2:Please choose a prescription."});
    EXPECT_TRUE(RequestsOf("OnSelPurityPrescription(\"Steel\")").empty());
    EXPECT_STREQ(m_player->m_purityRecipe, "Steel");
    EXPECT_TRUE(RequestsOf("OnClkPurity()").empty());
    EXPECT_EQ(TakeRefusals(), std::vector<std::string>{"2:Please choose a prescription."});
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Slot(), std::make_pair(0, 0)) << "the slot is claimed only for a request";
    EXPECT_EQ(Eval("CanPurity(3)"), "0");
    EXPECT_EQ(m_player->m_purityIndex, 3);

    for (const char* call : {"CancelPurity()", "CancelGather()", "CancelExtend()"})
        EXPECT_TRUE(RequestsOf(call).empty()) << call;
    m_player->m_operationFlags = Player::OperationPurity | Player::OperationGathering | Player::OperationExtension;
    EXPECT_EQ(RequestsOf("CancelPurity()"), std::vector<std::string>{"39;1 0 0;;"});
    EXPECT_EQ(RequestsOf("CancelExtend()"), std::vector<std::string>{"40;0 -1 -1 -1;;"});
    GetClientGameplayState().TryBeginOperation(3, 1);
    EXPECT_EQ(RequestsOf("CancelGather()"), (std::vector<std::string>{"36;;1 -1;", "70;;;"}));
    EXPECT_EQ(m_player->m_operationFlags, 0u);
    EXPECT_EQ(TakeRefusals(), std::vector<std::string>{std::string("2:") + gSystemMessages.GetText(62)});
}

TEST_F(CraftingFunctionsTest, selectingARecipeFillsTheProductAndTheKnownMaterials)
{
    ClientGameplayState& state = GetClientGameplayState();
    ASSERT_TRUE(state.SetPrescriptionProduct(Item(kOre)));
    Con::evaluate("OnSelSplitPrescriptionList(-1); OnSelSplitPrescriptionList(5120);");
    EXPECT_EQ(m_player->m_selectedRecipe, -1);
    EXPECT_EQ(state.GetPrescriptionProduct()->Item->GetItemId(), kOre) << "no recipe, nothing changed";

    Con::evaluate("OnSelSplitPrescriptionList(8);");
    EXPECT_EQ(m_player->m_selectedRecipe, kBrokenRecipe);
    ASSERT_NE(state.GetPrescriptionProduct(), nullptr);
    EXPECT_EQ(state.GetPrescriptionProduct()->Item->GetItemId(), kIngot);
    ASSERT_EQ(state.GetPrescriptionMaterials().size(), 1u) << "the unknown code ends the list";
    Con::evaluate("OnSelSplitPrescriptionList(7);");
    EXPECT_EQ(state.GetPrescriptionMaterials().size(), 2u);

    Con::evaluate("OnSelLivingSkillList(8);");
    EXPECT_EQ(m_player->m_selectedRecipe, kSteelRecipe) << "the living-skill list keeps the selection";
    ASSERT_NE(state.GetLivingSkillProduct(), nullptr);
    EXPECT_EQ(state.GetLivingSkillMaterials().size(), 1u);
}

TEST_F(CraftingFunctionsTest, theRecipeTextsShowCountsNamesAndTheSuccessRate)
{
    EXPECT_EQ(Eval("GetPrescriptionNeedNumText(0)"), "") << "no recipe selected";
    EXPECT_EQ(Eval("GetPrescriptionDesc()"), "");
    m_player->m_selectedRecipe = kSteelRecipe;
    ASSERT_TRUE(m_player->SetInventorySlot(4, Item(kOre, 3)));
    ASSERT_TRUE(m_player->SetInventorySlot(104, Item(kGem, 120)));
    EXPECT_EQ(Eval("GetPrescriptionNeedNumText(0)"), "3/5");
    EXPECT_EQ(Eval("GetPrescriptionNeedNumText(1)"), "?\?/2");
    for (const char* index : {"2", "6", "-1"})
        EXPECT_EQ(Eval(std::string("GetPrescriptionNeedNumText(") + index + ")"), "") << index;
    EXPECT_EQ(Eval("GetPrescriptionName(1)"), "Gem");
    EXPECT_EQ(Eval("GetPrescriptionName(6)"), "");
    EXPECT_EQ(Eval("GetPrescriptionSucPrecent()"), "\n success rate: 85<spop>.\n");
    EXPECT_EQ(Eval("GetPrescriptionDesc()"), "\n success rate: 85<spop>.\nForged.");
    m_player->m_selectedRecipe = kBrokenRecipe;
    EXPECT_EQ(Eval("GetPrescriptionName(1)"), "") << "a code the item table lacks";
    m_player->m_selectedRecipe = 5120;
    EXPECT_EQ(Eval("GetPrescriptionSucPrecent()"), "");

    EXPECT_EQ(PrescriptionMaterialNeed(kSteelRecipe, 1), 2);
    EXPECT_EQ(PrescriptionMaterialNeed(kBrokenRecipe, 1), 0);
    EXPECT_EQ(PrescriptionMaterialNeed(-1, 0), 0);
    EXPECT_EQ(PrescriptionMaterialNeed(kSteelRecipe, 6), 0);
}

TEST_F(CraftingFunctionsTest, theLearnedRecipesFillTheLivingSkillList)
{
    auto* list = new CUITextList();
    ASSERT_TRUE(m_controls.Add("LivingSkillList", list));
    list->AddOrInsertRow(1, "stale", -1);
    m_player->m_livingSkillKind = 2;
    m_player->SetLearnedRecipe(kSteelRecipe, true);
    Con::evaluate("GetLearnedLivingSkill();");
    ASSERT_EQ(list->RowCount(), 1u);
    EXPECT_EQ(list->Row(0).id, 10247);
    EXPECT_STREQ(list->Row(0).text, "Steel");
}

TEST_F(CraftingFunctionsTest, itemLevelTestsLookAtTheBagAndTheEquipmentOnly)
{
    OwnedItemShortcut worn = Item(kSword);
    worn->Item->StrengthenLevel = 6;
    worn->Item->Attributes[0].Param = worn->Item->Attributes[1].Param = 1;
    ASSERT_TRUE(m_player->SetEquipmentItem(3, std::move(worn)));
    OwnedItemShortcut carried = Item(kSword);
    carried->Item->Attributes[0].Param = 1;
    ASSERT_TRUE(m_player->SetInventorySlot(50, std::move(carried)));
    OwnedItemShortcut ammo = Item(kSword);
    ammo->Item->StrengthenLevel = 9;
    ASSERT_TRUE(m_player->SetInventorySlot(100, std::move(ammo)));
    const std::string id = std::to_string(kSword);
    EXPECT_EQ(Eval("CertainComposeLvItemExists(" + id + ", 2)"), "1") << "the equipped sword";
    EXPECT_EQ(Eval("CertainComposeLvItemExists(" + id + ", 3)"), "0");
    EXPECT_EQ(Eval("CertainEmbLvItemExists(" + id + ", 6)"), "1");
    EXPECT_EQ(Eval("CertainEmbLvItemExists(" + id + ", 7)"), "0") << "the ammunition slots are left out";
    m_player->ClearEquipmentItem(3);
    EXPECT_EQ(Eval("CertainComposeLvItemExists(" + id + ", 1)"), "1") << "the carried sword";
    EXPECT_EQ(Eval("CertainComposeLvItemExists(" + id + ", 2)"), "0");
    EXPECT_EQ(Eval("CertainComposeLvItemExists(" + std::to_string(kGem) + ", 0)"), "0");
}

TEST_F(CraftingFunctionsTest, freeSlotsFollowTheBagMaskAndTheUsableAmmunition)
{
    for (RHXi32 i = 0; i < 40; ++i)
        ASSERT_TRUE(m_player->SetInventorySlot(i, Item(kOre)));
    for (RHXi32 i = 60; i < 80; ++i)
        ASSERT_TRUE(m_player->SetInventorySlot(i, Item(kOre)));
    m_player->m_bagFlags = 0x1 | 0x4;
    EXPECT_EQ(Eval("HaveEmptyInvSlot()"), "0") << "slots 40-59 are not usable";
    m_player->m_bagFlags |= 0x8;
    EXPECT_EQ(Eval("HaveEmptyInvSlot()"), "1");

    EXPECT_EQ(Eval("HaveEmptyAmmoSlot()"), "0") << "no usable ammunition slot";
    m_player->SetRawAmmoSlotValue(2);
    ASSERT_TRUE(m_player->SetInventorySlot(100, Item(kOre)));
    EXPECT_EQ(Eval("HaveEmptyAmmoSlot()"), "1");
    ASSERT_TRUE(m_player->SetInventorySlot(101, Item(kOre)));
    EXPECT_EQ(Eval("HaveEmptyAmmoSlot()"), "0");
}

TEST_F(CraftingFunctionsTest, starItemsSummonsAndTheLuckyStarRequests)
{
    ASSERT_TRUE(m_player->SetInventorySlot(9, Item(kFirstStar + 3)));
    const char* const expected[] = {"0", "0", "0", "0", "1", "0", "0"};
    for (int type = -1; type <= 5; ++type)
        EXPECT_EQ(Eval("GetStarNum(" + std::to_string(type) + ")"), expected[type + 1]) << type;

    EXPECT_EQ(RequestsOf("OnYesToSummon()"), std::vector<std::string>{"50;;;"});
    EXPECT_EQ(RequestsOf("OnLuckyStarEnd()"), std::vector<std::string>{"101;3 -1;;"});
    EXPECT_EQ(RequestsOf("TestLuckyStarMsg()"), std::vector<std::string>{"101;1 -1;;"});
    std::string zeros = "0";
    for (int i = 1; i < 32; ++i)
        zeros += " 0";
    EXPECT_EQ(RequestsOf("TestLuckyStarData()"), std::vector<std::string>{"102;" + zeros + ";;"});
    EXPECT_EQ(Eval("GetLuckyStarfinalSlotNum()"), "0") << "no draw loaded";

    GetClientGameplayState().BeginDragShortcut(1, 4, 0, 2, 1, 0);
    Con::evaluate("SplitItemNo();");
    EXPECT_FALSE(GetClientGameplayState().HasDragShortcut());

    m_connection->SetControlObject(nullptr);
    for (const char* call : {"OnClkCompose()", "OnYesToSummon()", "OnLuckyStarEnd()", "CancelSplit()"})
        EXPECT_TRUE(RequestsOf(call).empty()) << call;
    EXPECT_EQ(Eval("GetStarNum(3)"), "0");
}
