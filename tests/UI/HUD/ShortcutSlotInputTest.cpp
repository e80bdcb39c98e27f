// The shortcut slot's mouse operations and uses, driven by input records through the canvas over a
// local player made by the test: the drop check as a table, pick-up and drop, split, repair, the
// shift and ctrl clicks, the right-click questions, item use with its gate, progress and prepared
// targeting, skill casts and the experience question. Requests are read back from a capturing
// game connection.
#include "ShortcutSlotInputFixture.h"
#include "UI/Chat/ChatItemLink.h"

using namespace ShortcutSlotInput;

namespace
{
TEST_F(ShortcutSlotInputTest, theDropCheckFollowsItsTableOfSourceAndTargetSlots)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    const ItemTemplate& clearer = Template("ITEM05_1_013", 5, 1, 1);
    ItemTemplate& body = Template("ITEM01_1_001", 1, 1);
    ItemTemplate& helmet = Template("ITEM04_1_001", 4, 1);
    helmet.AllowedWeaponClasses = 1;
    const ItemTemplate& growth = Template("ITEM05_5_001", 5, 5);
    const ItemTemplate& dismantler = Template("ITEM05_1_009", 5, 1);
    const ItemTemplate& opener = Template("ITEM05_2_001", 5, 2);
    ItemTemplate& openerFor1 = const_cast<ItemTemplate&>(opener);
    openerFor1.TypeValue = 1;
    m_player->SetEquipmentItem(13, Make(body));
    // The ammunition positions' rows start at equipment position 17: row 0 a weapon, row 1 its
    // ammunition, row 3 a chip.
    for (const RHXi32 position : {17, 18, 20})
        m_player->SetEquipmentItem(position, Make(potion));
    Hold(0, potion, 5);
    Hold(1, clearer);
    Hold(2, helmet);
    CItem* bound = Hold(3, potion);
    bound->BindState = 1;
    Hold(4, growth);
    Hold(5, dismantler);
    Hold(6, opener);
    m_player->SetBankSlot(0, Make(potion));
    m_player->SetShortcutPanelSlot(0, Make(potion).release());
    m_player->GetItemSlots().SetTradeStorage(0, Make(potion));

    struct Row
    {
        const char* what;
        RHXi32 fromType, fromRow, toType, toRow;
        RHXi32 expected;
        std::function<void(Player&)> setUp = nullptr;
    };
    const Row rows[] = {
        {"bar to bar", 0, 0, 0, 3, 85},
        {"bar to inventory", 0, 0, 1, 3, 11},
        {"potion to the bar", 1, 0, 0, 2, 85},
        {"a confirmation tool to the bar", 1, 1, 0, 2, 43},
        {"inventory to inventory", 1, 0, 1, 7, 85},
        {"not equipment to a position", 1, 0, 2, 1, 110},
        {"helmet to its position", 1, 2, 2, 1, 85},
        {"helmet to another position", 1, 2, 2, 5, 11},
        {"into the trade while locked", 1, 0, 4, 0, 4, [](Player& p) { p.m_tradeState = Player::kTradeLocked; }},
        {"a bound item into the trade", 1, 3, 4, 0, 108},
        {"into the trade", 1, 0, 4, 0, 85},
        {"into a closed bank", 1, 0, 8, 0, 108},
        {"into the open bank", 1, 0, 8, 0, 85, [](Player& p) { p.m_operationFlags = Player::OperationBank; }},
        {"legion storage without the job", 1, 0, 12, 0, 113},
        {"legion storage with the job", 1, 0, 12, 0, 85, [](Player& p) { p.m_legionJob = 5; }},
        {"a bound mail attachment", 1, 3, 14, 0, 108},
        {"a bound item to the legion bank", 1, 3, 39, 0, 8},
        {"no pending item for the extension", 1, 4, 16, 2, 26},
        {"equipment out to the inventory", 2, 13, 1, 7, 85},
        {"equipment to the bar", 2, 13, 0, 0, 11},
        {"bank out while closed", 8, 0, 1, 7, 108},
        {"bank out while open", 8, 0, 1, 7, 85, [](Player& p) { p.m_operationFlags = Player::OperationBank; }},
        {"trade to the ammunition cells", 4, 0, 31, 0, 112},
        {"a chip out of its position", 10, 3, 1, 7, 85},
        {"ammunition out of its position but not to a cell", 10, 1, 1, 7, 11},
        {"nothing to move from a weapon row", 10, 0, 1, 7, 11},
        {"an unlisted pair", 1, 0, 3, 0, 11},
    };
    for (const Row& r : rows)
    {
        m_player->m_tradeState = 0;
        m_player->m_operationFlags = 0;
        m_player->m_legionJob = 0;
        m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, nullptr);
        if (r.setUp)
            r.setUp(*m_player);
        m_sounds.sounds.clear();
        auto* target = Slot("Inv7");
        target->m_slotType = r.toType;
        target->m_slotRow = r.toRow;
        m_state.BeginDragShortcut(r.fromType, r.fromRow, 0, 1, 0, 0);
        EXPECT_EQ(target->CheckDrop(*m_player), r.expected) << r.what;
        // Every check but the one onto an equipment position plays the check sound.
        EXPECT_EQ(m_sounds.sounds, r.toType == 2 ? std::vector<std::string>{} : std::vector<std::string>{"Item_0019"})
            << r.what;
    }
    // Without a drag, with a remembered or a locked one, and from an empty place.
    auto* target = Slot("Inv7");
    target->m_slotType = 1;
    target->m_slotRow = 7;
    m_state.ClearDragShortcut();
    EXPECT_EQ(target->CheckDrop(*m_player), 108);
    m_state.BeginDragShortcut(1, 0, 0, 4, 0, 0);
    EXPECT_EQ(target->CheckDrop(*m_player), 41);
    m_state.BeginDragShortcut(1, 0, 0, 9, 0, 0);
    EXPECT_EQ(target->CheckDrop(*m_player), 108);
    m_state.BeginDragShortcut(1, 7, 0, 1, 0, 0);
    EXPECT_EQ(target->CheckDrop(*m_player), 26);

    // The extension rows: the pending item's places 1-10 are entries 5-14 (254 closed, 255 open).
    auto pending = Make(body);
    pending->Item->Attributes[5].Code = CItem::kNoPlace;  // row 1 closed
    pending->Item->Attributes[6].Code = CItem::kNone;     // row 2 open
    pending->Item->Attributes[7].Code = 9;                // row 3 fitted
    pending->Item->Attributes[8].Code = CItem::kNoPlace;  // row 4 closed
    m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, std::move(pending));
    target->m_slotType = 16;
    struct Extension
    {
        RHXi32 toolCell, row, expected;
    };
    const Extension extensions[] = {
        {6, 1, 66}, // the opener addresses row 1, which is closed
        {4, 2, 67}, // a component fits an open row 1-5
        {4, 7, 11}, // but not rows 6-10
        {4, 3, 11}, // nor a fitted one
        {5, 3, 68}, // the dismantler takes a fitted component out
        {5, 4, 11}, // not from a closed row
        {0, 2, 75}, // a potion is no extension tool
    };
    for (const Extension& e : extensions)
    {
        target->m_slotRow = e.row;
        m_state.BeginDragShortcut(1, e.toolCell, 0, 1, 0, 0);
        EXPECT_EQ(target->CheckDrop(*m_player), e.expected) << "tool " << e.toolCell << " row " << e.row;
    }
}

TEST_F(ShortcutSlotInputTest, aClickPicksUpAndTheNextClickDropsAsAnExchange)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    Hold(0, potion, 5);
    Click("Inv0");
    EXPECT_EQ(Drag(), "1 0 0 kind 1");
    EXPECT_EQ(m_sounds.sounds, std::vector<std::string>{"ITEM_0011"});
    // Dropping on the slot it came from only ends the drag.
    Click("Inv0");
    EXPECT_EQ(Drag(), "none");
    EXPECT_TRUE(Sent().empty());

    Click("Inv0");
    Click("Inv3");
    EXPECT_EQ(Sent(), std::vector<std::string>{"11: 1 0 0 1 3 0 0 /"});
    EXPECT_EQ(Drag(), "none");
    // A refused drop names its reason and ends the drag.
    Click("Inv0");
    Click("Bank");
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(108)});
    EXPECT_EQ(Drag(), "none");
    EXPECT_TRUE(Sent().empty());
    // The source emptied between pick-up and drop: nothing is sent.
    Click("Inv0");
    m_player->ClearInventorySlot(0);
    Click("Inv3");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Drag(), "none");

    // Moving with the button held starts the drag as well (kind 2).
    Hold(1, potion, 2);
    const CPoint2I held = Ctrl("Inv1")->LocalToGlobal({16, 10});
    m_canvas->SetCursorPosition({static_cast<RHXf32>(held.x), static_cast<RHXf32>(held.y)});
    m_canvas->ProcessInputEvent(TestInput::Button(TestInput::kLeftButton, true));
    m_canvas->ProcessInputEvent(TestInput::Axis(kInputObjectXAxis, 3.0f));
    EXPECT_EQ(Drag(), "1 1 0 kind 2");
    // Slots that hold nothing pick nothing up.
    m_state.ClearDragShortcut();
    Click("Inv5");
    EXPECT_EQ(Drag(), "none");
}

TEST_F(ShortcutSlotInputTest, splitsMoveSomeOfAStackAndBecomeAnExchangeWhenAllMove)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    Hold(0, potion, 5);
    Hold(2, potion, 18);
    struct Case
    {
        RHXi32 count;
        const char* target;
        std::vector<std::string> sent;
        std::vector<std::string> middle;
    };
    const Case cases[] = {
        {2, "Inv1", {"15: 1 0 0 1 1 0 2 /"}, {}},
        {5, "Inv1", {"11: 1 0 0 1 1 0 0 /"}, {}},
        {0, "Inv1", {}, {gSystemMessages.GetText(41)}},
        {300, "Inv1", {}, {gSystemMessages.GetText(41)}},
        {6, "Inv1", {}, {gSystemMessages.GetText(41)}},
        // 18 + 3 does not fit a stack of 20.
        {3, "Inv2", {}, {gSystemMessages.GetText(42)}},
        {2, "Inv2", {"15: 1 0 0 1 2 0 2 /"}, {}},
    };
    for (const Case& c : cases)
    {
        m_state.BeginDragShortcut(1, 0, 0, 5, c.count, 0);
        Click(c.target);
        EXPECT_EQ(Sent(), c.sent) << c.count << " to " << c.target;
        EXPECT_EQ(Middle(), c.middle) << c.count << " to " << c.target;
        EXPECT_EQ(Drag(), "none");
    }
}

TEST_F(ShortcutSlotInputTest, repairModeRepairsWhatItCostsOrSaysWhy)
{
    const ItemTemplate& body = Template("ITEM01_1_001", 1, 1);
    m_player->m_repairMode = 1;
    m_player->SetMoney(100);
    CItem* item = Hold(0, body);
    struct Case
    {
        RHXi32 current, maximum, money;
        std::vector<std::string> sent;
        std::vector<std::string> middle;
    };
    const Case cases[] = {
        // Half worn: 0.5 x 600 / 6 = 50.
        {5, 10, 100, {"46: 1 1 0 /"}, {}},
        {5, 10, 49, {}, {gSystemMessages.GetText(45)}},
        {10, 10, 100, {}, {gSystemMessages.GetText(121)}},
        // Nothing to divide by: nothing to repair either.
        {0, 0, 100, {}, {gSystemMessages.GetText(121)}},
        {-3, 0, 100, {}, {gSystemMessages.GetText(121)}},
    };
    for (const Case& c : cases)
    {
        item->CurrentDurability = c.current;
        item->MaxDurability = c.maximum;
        m_player->SetMoney(c.money);
        Click("Inv0");
        EXPECT_EQ(Sent(), c.sent) << c.current << "/" << c.maximum;
        EXPECT_EQ(Middle(), c.middle) << c.current << "/" << c.maximum;
    }
    item->CurrentDurability = 5;
    item->MaxDurability = 10;
    EXPECT_EQ(UIShortcutSlot::RepairCost(*item), 50);
}

TEST_F(ShortcutSlotInputTest, shiftClicksOpenTheExtensionOrSplitWindowAndCtrlClicksLinkTheItem)
{
    const ItemTemplate& body = Template("ITEM01_1_001", 1, 1);
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    const ItemTemplate& letter = Template("ITEM07_0_001", 7, 0, 1);
    Hold(0, body);
    Hold(1, potion, 1);
    Hold(2, letter);
    // The extension window's copy is made from the repository's record of the code.
    ItemRecordFixture record;
    record.itemId = 10001;
    record.code = "ITEM01_1_001";
    record.kind = 1;
    record.subKind = 1;
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({record});
    ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    Click("Inv0", kModLeftShift);
    EXPECT_EQ(Sent(), std::vector<std::string>{"40: 1 1 0 0 /"});
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"OpenWindow(87)"});
    ASSERT_NE(m_player->GetPendingItemSlot(), nullptr);
    EXPECT_STREQ(m_player->GetPendingItemSlot()->Item->GetCode(), "ITEM01_1_001");
    g_ItemRepository.Clear();
    // A stackable item opens the split window even for a single piece, and is remembered.
    m_console.Clear();
    Click("Inv1", kModRightShift);
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"OpenWindow(27)"});
    EXPECT_EQ(Drag(), "1 1 0 kind 4");
    m_state.ClearDragShortcut();
    // Neither extensible nor stackable: nothing at all.
    m_console.Clear();
    Click("Inv2", kModLeftShift);
    EXPECT_TRUE(m_console.Calls().empty());
    EXPECT_EQ(Drag(), "none");
    // A window open: busy.
    m_player->m_operationFlags = Player::OperationBank;
    Click("Inv0", kModLeftShift);
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(4)});
    m_player->m_operationFlags = 0;

    // Ctrl: the link goes into the chat line, or its companion on that channel.
    std::string link;
    m_player->GetInventorySlot(1)->Item->BuildLinkText(link);
    Click("Inv1", kModLeftControl);
    const std::string line = Ctrl("UichatText")->GetScriptValue();
    EXPECT_EQ(line, link);
    // The chat line's scanner reads it back as the link of this very item.
    ItemLinkReading reading;
    ASSERT_TRUE(ReadItemLink(line.data(), static_cast<RHXi32>(line.size()), 0, reading));
    EXPECT_EQ(reading.length, static_cast<RHXi32>(line.size()));
    EXPECT_EQ(reading.id, m_player->GetInventorySlot(1)->Item->GetItemId());
    m_player->m_channelFlags = 0x400;
    Click("Inv1", kModRightControl);
    EXPECT_EQ(std::string(Ctrl("UichatText_First")->GetScriptValue()), link);
    EXPECT_EQ(Drag(), "none");
}

TEST_F(ShortcutSlotInputTest, specialItemsAskTheirQuestionsAndTheYesBuildsTheRequestFromTheRememberedSlot)
{
    struct Case
    {
        const char* code;
        RHXu32 kind, subKind;
        std::string question;
        const char* drag;
    };
    const Case cases[] = {
        {"ITEM05_4_001", 5, 4,
         "Use the painting item or not?|CUIMouseGamePlay::YesToChangePicture();|"
         "CUIMouseGamePlay::CancelToChangePicture();",
         "1 0 0 kind 4"},
        {"ITEM05_1_013", 5, 1,
         "Use PK value clearance item or not?|CUIMouseGamePlay::YesToClearPKPoint();|"
         "CUIMouseGamePlay::CancelToClearPKPoint();",
         "1 0 0 kind 4"},
        {"ITEM05_1_001", 5, 1,
         "Use space bin expansion device or not?|CUIMouseGamePlay::YesToAddBag();|CUIMouseGamePlay::CancelToAddBag();",
         "1 0 0 kind 4"},
        {"ITEM05_1_002", 5, 1,
         "Use warehouse expansion device or not?|CUIMouseGamePlay::YesToAddBag();|CUIMouseGamePlay::CancelToAddBag();",
         "1 0 0 kind 4"},
        {"ITEM05_1_006", 5, 1,
         "Redistribute Mentality points or not?|CUIMouseGamePlay::YesToResetProPoint();|"
         "CUIMouseGamePlay::CancelToResetProPoint();",
         "1 0 0 kind 4"},
        {"ITEM05_1_007", 5, 1,
         "Redistribute Stamina points or not?|CUIMouseGamePlay::YesToResetProPoint();|"
         "CUIMouseGamePlay::CancelToResetProPoint();",
         "1 0 0 kind 4"},
        {"ITEM05_1_008", 5, 1,
         "Redistribute Handling points or not?|CUIMouseGamePlay::YesToResetProPoint();|"
         "CUIMouseGamePlay::CancelToResetProPoint();",
         "1 0 0 kind 4"},
        {"ITEM05_1_010", 5, 1,
         "Redistribute skill-learning points or not?|CUIMouseGamePlay::YesToResetSkillPoint();|"
         "CUIMouseGamePlay::CancelToResetSkillPoint();",
         "1 0 0 kind 4"},
        // The tools hang on the cursor with the targeting mode; no question yet.
        {"ITEM05_1_011", 5, 1, "", "1 0 0 kind 8"},
        {"ITEM05_1_016", 5, 1, "", "1 0 0 kind 8"},
    };
    for (const Case& c : cases)
    {
        Hold(0, Template(c.code, c.kind, c.subKind));
        m_dialogs.asked.clear();
        RightClick("Inv0");
        EXPECT_EQ(m_dialogs.asked, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question})
            << c.code;
        EXPECT_EQ(Drag(), c.drag) << c.code;
        m_state.ClearDragShortcut();
    }
    // An expansion already made: no question, message 72.
    Hold(0, Template("ITEM05_1_001", 5, 1));
    m_player->m_bagFlags = 8;
    RightClick("Inv0");
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(72)});
    EXPECT_EQ(Drag(), "none");

    // With the split window open the cell goes to it instead (request 38 with 5 and the cell).
    m_player->m_operationFlags = Player::OperationLivingSplit;
    RightClick("Inv0");
    EXPECT_EQ(Sent(), std::vector<std::string>{"38: 5 0 /"});
    EXPECT_TRUE(m_dialogs.asked.empty());
    m_player->m_operationFlags = 0;

    // Answering yes to the PK question sends request 41 for the remembered cell.
    Hold(4, Template("ITEM05_1_013", 5, 1));
    RightClick("Inv4");
    m_state.ConfirmClearPKPoint();
    EXPECT_EQ(Sent(), std::vector<std::string>{"41: 1 4 0 /"});

    // The binding tool put on an item: the question, and the yes binds target and tool.
    const ItemTemplate& body = Template("ITEM01_1_001", 1, 1);
    ItemTemplate& inner = Template("ITEM01_1_002", 1, 1);
    inner.Number = 400;
    Hold(1, body);
    CItem* bound = Hold(2, body);
    bound->BindState = 1;
    Hold(3, inner);
    Hold(0, Template("ITEM05_1_011", 5, 1));
    m_dialogs.asked.clear();
    RightClick("Inv0");
    Click("Inv1");
    EXPECT_EQ(m_dialogs.asked,
              std::vector<std::string>{
                  "Bound it or not?|CUIMouseGamePlay::YesToBindingItem();|CUIMouseGamePlay::CancelToBindingItem();"});
    m_state.ConfirmBindingItem();
    EXPECT_EQ(Sent(), std::vector<std::string>{"49: 1 1 0 1 0 0 /"});
    // Already bound: 74.
    RightClick("Inv0");
    Click("Inv2");
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(74)});
    // The eraser for the middle class range refuses other equipment (77) and asks for its own.
    Hold(0, Template("ITEM05_1_016", 5, 1));
    RightClick("Inv0");
    Click("Inv1");
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(77)});
    m_dialogs.asked.clear();
    RightClick("Inv0");
    Click("Inv3");
    EXPECT_EQ(m_dialogs.asked, std::vector<std::string>{"Would you like to clear the extra attributes of this item?|"
                                                        "CUIMouseGamePlay::YesToEraseExt();|"
                                                        "CUIMouseGamePlay::CancelToEraseExt();"});
    // The player says no; on an equipment position the binding tool is refused in plain words.
    m_state.ClearDragShortcut();
    m_player->SetEquipmentItem(1, Make(body));
    Hold(0, Template("ITEM05_1_011", 5, 1));
    RightClick("Inv0");
    Click("Equip");
    EXPECT_EQ(Middle(), std::vector<std::string>{"Please bound it in item bin."});
    EXPECT_EQ(Drag(), "none");
}

TEST_F(ShortcutSlotInputTest, anExtensionDropAsksAndTheYesSendsTheRowPlusFour)
{
    ItemTemplate& body = Template("ITEM01_1_001", 1, 1);
    auto pending = Make(body);
    pending->Item->Attributes[6].Code = CItem::kNone; // row 2 open
    m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, std::move(pending));
    Hold(3, Template("ITEM05_5_001", 5, 5));
    Hold(5, body);
    Eval("new UIShortcutSlot(Ext2) { SlotType = 16; SlotRow = 2; profile = SlotProfile; position = \"0 200\"; extent = "
         "\"32 32\"; };"
         "Content.addObject(Ext2);");
    Click("Inv3");
    Click("Ext2");
    EXPECT_EQ(m_dialogs.asked, std::vector<std::string>{
                                   std::string(gSystemMessages.GetText(67)) +
                                   "|CUIMouseGamePlay::YesToAddProperty();|CUIMouseGamePlay::CancelToAddProperty();"});
    EXPECT_EQ(Drag(), "3 2 0 kind 4");
    // The answer fits the component into the pending item's place 2 (sent as 6).
    Eval("CUIMouseGamePlay::YesToAddProperty();");
    EXPECT_EQ(Sent(), std::vector<std::string>{"40: 5 3 6 -1 /"});
}

TEST_F(ShortcutSlotInputTest, usingAnItemSendsItOnTheUserWithinTheGateAndShowsItsUseTime)
{
    ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    ItemTemplate& scroll = Template("ITEM05_0_002", 5, 0, 20);
    scroll.Word625 = 2;
    Hold(0, potion, 3);
    Hold(1, scroll, 3);
    RightClick("Inv0");
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 1 0 0 / 12"});
    EXPECT_EQ(m_state.GetLastItemUseTime(), gNow);
    // Within a second nothing more goes out; after it the next use does.
    gNow += 999;
    RightClick("Inv0");
    EXPECT_TRUE(Sent().empty());
    gNow += 1;
    RightClick("Inv0");
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 1 0 0 / 12"});
    EXPECT_TRUE(Slot("Inv0")->m_useFlash);

    // A use time: the progress and the timed-operation slot; a second use is refused as busy.
    RightClick("Inv1");
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 1 1 0 / 12"});
    EXPECT_EQ(m_console.Calls(), std::vector<std::string>{"InitFetchTimeProgress(2000,Item Use)"});
    EXPECT_EQ(m_state.GetOperationKind(), 1);
    EXPECT_EQ(m_state.GetOperationValue(), 1);
    Slot("Inv1")->UseItem(*m_player, nullptr);
    EXPECT_EQ(Middle(), std::vector<std::string>{"Player is busy now"});
    EXPECT_TRUE(Sent().empty());
    m_state.EndOperation();
    m_state.SetBusy(true);
    EXPECT_FALSE(Slot("Inv1")->UseItem(*m_player, nullptr));
    EXPECT_EQ(Middle(), std::vector<std::string>{"Player is busy now"});
    m_state.SetBusy(false);
    // The bar key of the script uses it as well.
    m_player->SetShortcutPanelSlot(0, Make(potion).release());
    gNow += 5000;
    Eval("Bar.OnShotcut();");
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 0 0 0 / 12"});
}

TEST_F(ShortcutSlotInputTest, aTargetedItemIsPreparedForTheNextTargetAndTheExperienceItemsAsk)
{
    ItemTemplate& salve = Template("ITEM05_0_003", 5, 0, 20);
    salve.UseTargetFlags = 1;
    Hold(0, salve, 2);
    Player other;
    other.SetNetIndex(30);
    m_state.SetSelectObject(nullptr);
    // Nothing selected: the use waits as the prepared action with the targeting cursor.
    EXPECT_TRUE(Slot("Inv0")->UseItem(*m_player, nullptr));
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(dynamic_cast<ClientGameplayAction_ItemUse*>(m_state.GetPrepareAction()), nullptr);
    EXPECT_EQ(m_state.GetCursorMode(), ClientGameplayState::kCursorItemTarget);
    // The pick of a target completes it.
    auto target = std::make_unique<ClientGameplayParam_ObjectInfo>();
    target->ghostIndex = 30;
    ASSERT_TRUE(m_state.AddPrepareParam(std::move(target)));
    m_state.CommitPrepareAction();
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 1 0 0 / 30"});

    // The experience items ask first; the yes uses the waiting slot's item on the player.
    ItemTemplate& exp = Template("ITEM07_4_002", 5, 0, 20);
    exp.ItemId = 74001;
    Hold(2, exp, 1);
    RightClick("Inv2");
    EXPECT_EQ(m_dialogs.asked,
              std::vector<std::string>{"Use the 150% experience item|UIShortcutSlot::OnUsingShotcutItem();|"});
    EXPECT_TRUE(Sent().empty());
    Eval("UIShortcutSlot::OnUsingShotcutItem();");
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 1 2 0 / 12"});
    // Answered once: a second yes does nothing; nor does one whose slot was deleted meanwhile.
    Eval("UIShortcutSlot::OnUsingShotcutItem();");
    EXPECT_TRUE(Sent().empty());
    exp.ItemId = 74002;
    m_dialogs.asked.clear();
    gNow += 5000;
    RightClick("Inv2");
    EXPECT_EQ(m_dialogs.asked,
              std::vector<std::string>{"Use the 200% experience item|UIShortcutSlot::OnUsingShotcutItem();|"});
    Eval("Inv2.delete();");
    Eval("UIShortcutSlot::OnUsingShotcutItem();");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(UIShortcutSlot::WaitingSlot(), nullptr);
}

TEST_F(ShortcutSlotInputTest, skillCastsSayWhyTheyCannotStartAndRangedSkillsArmAndDisarm)
{
    SpellRecordFixture self, ranged;
    self.id = 10101;
    self.kind = 2;
    ranged = self;
    ranged.id = 10102;
    ranged.range = 20;
    const std::vector<std::uint8_t> table = WriteSpellTable({self, ranged});
    g_SpellData.Clear();
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    SkillShortcut skill, rangedSkill;
    skill.Spell = g_SpellData.Find(self.id);
    rangedSkill.Spell = g_SpellData.Find(ranged.id);
    ASSERT_NE(skill.Spell, nullptr);
    // The player has not learnt it: not yet (28).
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(28)});
    // Busy comes first.
    m_state.SetBusy(true);
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_EQ(Middle(), std::vector<std::string>{"Player is busy now"});
    m_state.SetBusy(false);
    // No spell record, or a dead player: nothing, silently.
    SkillShortcut empty;
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, empty));
    m_player->m_lifeState = CGameObject::kDead;
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_TRUE(Middle().empty());
    EXPECT_TRUE(Sent().empty());
    m_player->m_lifeState = CGameObject::kAlive;

    // Learnt, but a status forbids skills: a special action (103).
    m_player->GetSkillList().AddSkill(self.id, 0, 0);
    m_player->GetSkillList().AddSkill(ranged.id, 0, 0);
    m_player->m_hp = 100;
    m_player->GetStatusList().m_flags = 0xFFFFFFFFu;
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(103)});
    m_player->GetStatusList().m_flags = 0;
    // A ranged skill is armed (the prepared cast, the skill-target cursor) and the same skill again
    // disarms it.
    EXPECT_TRUE(Slot("Bar")->CastSkill(*m_player, rangedSkill));
    auto* prepared = dynamic_cast<ClientGameplayAction_SkillCast*>(m_state.GetPrepareAction());
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->GetSkillId(), ranged.id);
    EXPECT_EQ(m_state.GetCursorMode(), ClientGameplayState::kCursorSkillTarget);
    EXPECT_EQ(UIShortcutSlot::ArmedSkill(), ranged.id);
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, rangedSkill));
    EXPECT_EQ(m_state.GetPrepareAction(), nullptr);
    EXPECT_EQ(UIShortcutSlot::ArmedSkill(), 0);
    EXPECT_EQ(m_state.GetCursorMode(), ClientGameplayState::kCursorNormal);
    EXPECT_TRUE(Sent().empty());
    // A skill on oneself is cast at once on the player.
    EXPECT_TRUE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_EQ(Sent(), std::vector<std::string>{"17: / 12 10101 0 0 0"});
}

TEST_F(ShortcutSlotInputTest, theMainHandWeaponsOwnSkillIsNotCastAndACastWorksOnAKeptCopyOfItsRecord)
{
    SpellRecordFixture self, ranged, other;
    self.id = 10101;
    self.kind = 2;
    ranged = self;
    ranged.id = 10102;
    ranged.range = 20;
    other = ranged;
    other.id = 10103;
    const std::vector<std::uint8_t> table = WriteSpellTable({self, ranged, other});
    g_SpellData.Clear();
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    for (const RHXi32 id : {self.id, ranged.id, other.id})
        m_player->GetSkillList().AddSkill(id, 0, 0);
    m_player->m_hp = 100;
    SkillShortcut skill, rangedSkill, otherSkill;
    skill.Spell = g_SpellData.Find(self.id);
    rangedSkill.Spell = g_SpellData.Find(ranged.id);
    otherSkill.Spell = g_SpellData.Find(other.id);

    // Arming one ranged skill after another marks the selected object among the drawn ones.
    Player selected, bystander;
    m_state.ClearWatchedObjects();
    m_state.AddWatchedObject(&bystander);
    m_state.AddWatchedObject(&selected);
    m_state.SetSelectObject(&selected);
    EXPECT_TRUE(Slot("Bar")->CastSkill(*m_player, rangedSkill));
    EXPECT_FALSE(selected.IsMouseOver()) << "nothing was armed before";
    EXPECT_TRUE(Slot("Bar")->CastSkill(*m_player, otherSkill));
    EXPECT_TRUE(selected.IsMouseOver());
    EXPECT_FALSE(bystander.IsMouseOver());
    EXPECT_EQ(UIShortcutSlot::ArmedSkill(), other.id);
    EXPECT_EQ(m_player->GetCastRecord()->Id, other.id);
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, otherSkill)) << "disarmed";
    m_state.SetSelectObject(nullptr);
    m_state.ClearWatchedObjects();

    // A main-hand weapon that brings the skill along fires it itself: the slot casts nothing.
    ItemTemplate& gun = Template("ITEM02_1_001", 2, 1);
    gun.WideAttribute[8] = self.id; // the first skill the item grants
    m_player->SetEquipmentItem(9, Make(gun));
    EXPECT_FALSE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Middle().empty());
    EXPECT_EQ(m_player->GetCastRecord()->Id, other.id) << "refused before any cast conditions";
    // Worn anywhere but in the main hand it does not stand in the way.
    m_player->ClearEquipmentItem(9);
    m_player->SetEquipmentItem(3, Make(gun));
    EXPECT_TRUE(Slot("Bar")->CastSkill(*m_player, skill));
    EXPECT_EQ(Sent(), std::vector<std::string>{"17: / 12 10101 0 0 0"});
    // The cast kept its own copy of the record, not the table's.
    ASSERT_NE(m_player->GetCastRecord(), nullptr);
    EXPECT_NE(m_player->GetCastRecord(), skill.Spell);
    EXPECT_EQ(m_player->GetCastRecord()->Id, self.id);
}
} // namespace
