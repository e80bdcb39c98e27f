// The shortcut slot's right clicks between the inventory and the open windows (the work windows,
// the shop lists, the auction), the yes and no answers of every question the slot asks run as the
// script commands it gave, and the drag kinds that lock the slots on every path.
#include "ShortcutSlotInputFixture.h"

#include "UI/GameView/UIMouseGamePlay.h"

using namespace ShortcutSlotInput;

namespace
{
class ShortcutSlotWindowsTest : public ShortcutSlotInputTest
{
  protected:
    void SetUp() override
    {
        ShortcutSlotInputTest::SetUp();
        // The play control's class brings the answers' script methods.
        ASSERT_NE(CUIMouseGamePlay::sClassRecord.m_className, nullptr);
        m_console.Define("RevertMoney");
    }
    void AddSlot(const char* name, RHXi32 type, RHXi32 row, RHXi32 x)
    {
        Eval(std::string("new UIShortcutSlot(") + name + ") { SlotType = " + std::to_string(type) +
             "; SlotRow = " + std::to_string(row) + "; profile = SlotProfile; position = \"" + std::to_string(x) +
             " 200\"; extent = \"32 32\"; }; Content.addObject(" + name + ");");
    }
    // The repository record of a code, for the copies the lists make of an item.
    void Record(const char* code, RHXu32 kind, RHXu32 subKind)
    {
        ItemRecordFixture record;
        record.itemId = 50000 + static_cast<RHXu32>(m_records.size());
        record.code = code;
        record.kind = kind;
        record.subKind = subKind;
        m_records.push_back(record);
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(m_records);
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    }
    std::vector<ItemRecordFixture> m_records;
};

TEST_F(ShortcutSlotWindowsTest, theWorkWindowsTakeARightClickedCellAndGiveTheirItemsBack)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    Hold(3, potion, 4);
    AddSlot("Embed2", SlotEmbed, 2, 0);
    AddSlot("Compose0", SlotCompose, 0, 40);
    AddSlot("Split0", SlotSplit, 0, 80);
    struct Case
    {
        const char* what;
        RHXu32 window;
        const char* slot;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"into the embedding window", Player::OperationEnhancement, "Inv3", {"43: 1003 /"}},
        {"into the compose window", Player::OperationCompose, "Inv3", {"37: 6 3 0 /"}},
        {"into the split window", Player::OperationLivingSplit, "Inv3", {"38: 5 3 /"}},
        {"out of the embedding window", Player::OperationEnhancement, "Embed2", {"43: 10002 /"}},
        {"out of the compose window", Player::OperationCompose, "Compose0", {"37: 5 0 0 /"}},
        {"out of the split window", Player::OperationLivingSplit, "Split0", {"38: 4 0 /"}},
        // A work slot of a window that is not open has nothing to give back.
        {"out of a closed window", 0, "Split0", {}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_player->SetItemEmbedSlot(2, Make(potion)));
        ASSERT_TRUE(m_player->SetComposeSlot(0, Make(potion)));
        ASSERT_TRUE(m_player->SetSplitSlot(0, Make(potion)));
        m_player->m_operationFlags = c.window;
        RightClick(c.slot);
        EXPECT_EQ(Sent(), c.sent) << c.what;
        EXPECT_TRUE(Middle().empty()) << c.what;
        EXPECT_TRUE(m_dialogs.asked.empty()) << c.what;
    }

    // While an operation runs the items stay in the window: the state's busy flag says so, the
    // player's is silent.
    m_player->m_operationFlags = Player::OperationLivingSplit;
    m_state.SetBusy(true);
    RightClick("Split0");
    EXPECT_EQ(Middle(), std::vector<std::string>{"Player is busy now"});
    m_state.SetBusy(false);
    m_player->m_busyFlags = 1;
    RightClick("Split0");
    EXPECT_TRUE(Middle().empty());
    EXPECT_TRUE(Sent().empty());
    m_player->m_busyFlags = 0;
}

TEST_F(ShortcutSlotWindowsTest, rightClicksTakeShopListEntriesOffAndPutItemsUpForAuctionOrTakeThemBack)
{
    Record("ITEM05_0_001", 5, 0);
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    AddSlot("Sell0", SlotSellList, 0, 0);
    AddSlot("Buy0", SlotBuyList, 0, 40);
    AddSlot("AuctionItem", SlotAuctionItem, 0, 80);
    Hold(3, potion, 4);

    // The sell window takes the cell (reserved while listed); the list's right click gives it back.
    m_player->m_operationFlags = Player::OperationShopSell;
    RightClick("Inv3");
    ASSERT_EQ(m_player->GetSellListSize(), 1);
    EXPECT_EQ(m_player->GetInventorySlot(3)->State, 3);
    RightClick("Sell0");
    EXPECT_EQ(m_player->GetSellListSize(), 0);
    EXPECT_EQ(m_player->GetInventorySlot(3)->State, 0);
    // With the shop closed the list shows nothing, and a right click there takes nothing off.
    RightClick("Inv3");
    ASSERT_EQ(m_player->GetSellListSize(), 1);
    m_player->m_operationFlags = 0;
    RightClick("Sell0");
    EXPECT_EQ(m_player->GetSellListSize(), 1);
    m_player->m_operationFlags = Player::OperationShopSell;
    RightClick("Sell0");
    EXPECT_EQ(m_player->GetSellListSize(), 0);

    // The buy list: goods right-clicked in, the entry right-clicked out again.
    m_player->m_operationFlags = Player::OperationShopBuy;
    m_player->AddShopGoods(Make(potion));
    ASSERT_TRUE(m_player->AddToBuyList(0, 2));
    ASSERT_EQ(m_player->GetBuyListSize(), 1);
    RightClick("Buy0");
    EXPECT_EQ(m_player->GetBuyListSize(), 0);
    EXPECT_TRUE(Sent().empty());

    // The auction takes items only from the item window's own-offers page.
    m_player->m_operationFlags = Player::OperationAuction;
    m_player->SetAuctionWindowKind(Player::kItemAuctionWindow);
    m_player->SetAuctionTab(false, Player::kAuctionSearch);
    RightClick("Inv3");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Middle().empty());
    m_player->SetAuctionTab(false, Player::kAuctionOwn);
    RightClick("Inv3");
    EXPECT_EQ(Sent(), std::vector<std::string>{"58: / 3"});
    // Bound items are refused with 8, worn equipment with a chat notice; neither goes up.
    CItem* bound = Hold(4, potion);
    bound->BindState = 1;
    RightClick("Inv4");
    EXPECT_EQ(Middle(), std::vector<std::string>{gSystemMessages.GetText(8)});
    CItem* worn = Hold(5, Template("ITEM01_1_001", 1, 1));
    worn->CurrentDurability = 3;
    RightClick("Inv5");
    EXPECT_EQ(m_sink.notices, std::vector<std::string>{"Items without maximum durability can't be put into Auction"});
    EXPECT_TRUE(Sent().empty());
    // The put-up item's slot takes it back.
    m_player->SetAuctionItem(Make(potion));
    RightClick("AuctionItem");
    EXPECT_EQ(Sent(), std::vector<std::string>{"59: /"});
}

TEST_F(ShortcutSlotWindowsTest, anAmmunitionCellGoesIntoTheTradeBoxEvenWithTheBankOpen)
{
    ItemTemplate& shells = Template("ITEM08_2_001", 8, 2, 100);
    shells.UseFlags |= 0x1; // the bank would take it
    m_player->SetRawAmmoSlotValue(1);
    m_player->SetInventorySlot(100, Make(shells, 40));
    AddSlot("Ammo0", SlotAmmoCell, 0, 0);
    m_player->m_operationFlags = Player::OperationBank;
    RightClick("Ammo0");
    EXPECT_TRUE(Sent().empty()) << "the bank takes ammunition only by a drop";
    m_player->m_operationFlags = Player::OperationBank | Player::OperationTrade;
    RightClick("Ammo0");
    EXPECT_EQ(Sent(), std::vector<std::string>{"23: / 100"}) << "into the trade box, not the bank (28)";
}

TEST_F(ShortcutSlotWindowsTest, everyQuestionsYesSendsItsRequestForTheRememberedSlotAndItsNoEndsTheDrag)
{
    ItemTemplate& body = Template("ITEM01_1_001", 1, 1);
    ItemTemplate& exp = Template("ITEM07_4_002", 5, 0, 20);
    exp.ItemId = 74002;
    struct Case
    {
        const char* what;
        std::function<void()> ask;
        std::vector<std::string> yesSent;
    };
    // Each question is asked of inventory cell 2 (cell 6 holds the item a tool goes on).
    const auto special = [&](const char* code, RHXu32 kind, RHXu32 subKind)
    {
        return [&, code, kind, subKind]
        {
            Hold(2, Template(code, kind, subKind));
            RightClick("Inv2");
        };
    };
    const auto tool = [&](const char* code)
    {
        return [&, code]
        {
            Hold(6, body);
            Hold(2, Template(code, 5, 1));
            RightClick("Inv2");
            Click("Inv6");
        };
    };
    // The extension window's rows 1-3 show the pending item's places 1-3 (entries 5-7): closed, open
    // and fitted; the tool is dropped there from cell 2.
    AddSlot("Ext1", SlotPendingItem, 1, 0);
    AddSlot("Ext2", SlotPendingItem, 2, 40);
    AddSlot("Ext3", SlotPendingItem, 3, 80);
    ItemTemplate& opener = Template("ITEM05_2_001", 5, 2);
    opener.TypeValue = 1;
    const auto extension = [&](const ItemTemplate& toolTemplate, const char* row)
    {
        return [&, row]
        {
            OwnedItemShortcut pending = Make(body);
            pending->Item->Attributes[5].Code = CItem::kNoPlace;
            pending->Item->Attributes[6].Code = CItem::kNone;
            pending->Item->Attributes[7].Code = 9;
            m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, std::move(pending));
            Hold(2, toolTemplate);
            Click("Inv2");
            Click(row);
        };
    };
    const Case cases[] = {
        // Opening a closed place, fitting a component into an open one, taking a fitted one out:
        // the tool's cell and the place + 4.
        {"opening", extension(opener, "Ext1"), {"40: 3 2 5 -1 /"}},
        {"fitting", extension(Template("ITEM05_5_001", 5, 5), "Ext2"), {"40: 5 2 6 -1 /"}},
        {"dismantling", extension(Template("ITEM05_1_009", 5, 1), "Ext3"), {"40: 3 2 7 -1 /"}},
        {"painting", special("ITEM05_4_001", 5, 4), {"48: 1 2 0 /"}},
        {"PK clearance", special("ITEM05_1_013", 5, 1), {"41: 1 2 0 /"}},
        {"bag expansion", special("ITEM05_1_001", 5, 1), {"52: 1 2 0 /"}},
        {"warehouse expansion", special("ITEM05_1_002", 5, 1), {"52: 1 2 0 /"}},
        {"mentality points", special("ITEM05_1_006", 5, 1), {"53: 1 2 0 /"}},
        {"stamina points", special("ITEM05_1_007", 5, 1), {"53: 1 2 0 /"}},
        {"handling points", special("ITEM05_1_008", 5, 1), {"53: 1 2 0 /"}},
        {"skill points", special("ITEM05_1_010", 5, 1), {"54: 1 2 0 /"}},
        // The tools: the target item first, then the tool.
        {"binding", tool("ITEM05_1_011"), {"49: 1 6 0 1 2 0 /"}},
        {"unbinding", tool("ITEM05_1_012"), {"49: 1 6 0 1 2 0 /"}},
        {"erasing", tool("ITEM05_1_015"), {"51: 1 6 0 1 2 0 /"}},
        // The experience item is used on the player without a target.
        {"experience",
         [&]
         {
             Hold(2, exp, 3);
             RightClick("Inv2");
         },
         {"14: 1 2 0 / 12"}},
    };
    for (const Case& c : cases)
    {
        for (const bool yes : {true, false})
        {
            m_dialogs.asked.clear();
            gNow += 5000;
            c.ask();
            ASSERT_EQ(m_dialogs.asked.size(), 1u) << c.what;
            const std::string& asked = m_dialogs.asked.front();
            const std::size_t first = asked.find('|');
            const std::size_t second = asked.find('|', first + 1);
            const std::string command = yes ? asked.substr(first + 1, second - first - 1) : asked.substr(second + 1);
            Eval(command);
            EXPECT_EQ(Sent(), yes ? c.yesSent : std::vector<std::string>{}) << c.what << (yes ? " yes" : " no");
            EXPECT_EQ(Drag(), "none") << c.what;
            EXPECT_EQ(m_state.GetCursorMode(), ClientGameplayState::kCursorNormal) << c.what;
            EXPECT_TRUE(Middle().empty()) << c.what;
        }
    }
}

TEST_F(ShortcutSlotWindowsTest, theDropAndDoubleExperienceAnswersActOnTheDragSource)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    Hold(3, potion, 4);
    struct Case
    {
        const char* command;
        RHXi32 kind;
        std::vector<std::string> sent;
        std::vector<std::string> middle;
    };
    const Case cases[] = {
        {"CUIMouseGamePlay::YesToDrop();", 1, {"13: 1 3 0 /"}, {}},
        // A split is no discard.
        {"CUIMouseGamePlay::YesToDrop();", 5, {}, {"Invalid target."}},
        {"CUIMouseGamePlay::YesToDoubleExp();", 4, {"14: 1 3 0 / 12"}, {}},
        {"CUIMouseGamePlay::CancelToDrop();", 1, {}, {}},
        {"CUIMouseGamePlay::CancelToDoubleExp();", 4, {}, {}},
    };
    for (const Case& c : cases)
    {
        m_state.BeginDragShortcut(1, 3, 0, c.kind, 2, 0);
        Eval(c.command);
        EXPECT_EQ(Sent(), c.sent) << c.command << " kind " << c.kind;
        EXPECT_EQ(Middle(), c.middle) << c.command << " kind " << c.kind;
        EXPECT_EQ(Drag(), "none") << c.command;
    }
    // A second yes finds no drag source; one whose cell was emptied meanwhile finds no item.
    Eval("CUIMouseGamePlay::YesToDrop();");
    m_state.BeginDragShortcut(1, 3, 0, 1, 0, 0);
    m_player->ClearInventorySlot(3);
    Eval("CUIMouseGamePlay::YesToDrop();");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShortcutSlotWindowsTest, lockedAndRememberedDragsRefuseEveryClickAndRightClicksOnEmptySlotsDoNothing)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    Hold(0, potion, 4);
    Hold(1, potion, 4);
    for (const RHXi32 kind : {4, 9})
    {
        m_state.BeginDragShortcut(1, 0, 0, kind, 0, 0);
        const std::string drag = Drag();
        const std::vector<std::string> refused{gSystemMessages.GetText(92)};
        Click("Inv1");
        EXPECT_EQ(Middle(), refused) << "click, kind " << kind;
        RightClick("Inv1");
        EXPECT_EQ(Middle(), refused) << "right click, kind " << kind;
        // Holding the button and moving starts no drag either.
        const CPoint2I at = Ctrl("Inv1")->LocalToGlobal({16, 10});
        m_canvas->SetCursorPosition({static_cast<RHXf32>(at.x), static_cast<RHXf32>(at.y)});
        m_canvas->ProcessInputEvent(TestInput::Button(TestInput::kLeftButton, true));
        m_canvas->ProcessInputEvent(TestInput::Axis(kInputObjectXAxis, 3.0f));
        m_canvas->ProcessInputEvent(TestInput::Button(TestInput::kLeftButton, false));
        EXPECT_EQ(Drag(), drag) << "kind " << kind;
        EXPECT_TRUE(Sent().empty()) << "kind " << kind;
        EXPECT_TRUE(m_dialogs.asked.empty()) << "kind " << kind;
        Middle();
        m_state.ClearDragShortcut();
    }
    // Nothing in the cell: no use, no question, no message.
    RightClick("Inv5");
    RightClick("Bar");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Middle().empty());
    EXPECT_TRUE(m_dialogs.asked.empty());
}

// A parent that takes every key it is handed.
class KeyParent : public CUIControlBase
{
  public:
    bool OnKeyDown(const UIEvent&) override
    {
        ++keys;
        return true;
    }
    int keys = 0;
};

TEST_F(ShortcutSlotWindowsTest, aLiveSlotPassesKeysToItsParentAndAnInactiveOneLeavesThemUnhandled)
{
    auto* parent = new KeyParent;
    ASSERT_TRUE(parent->RegisterWithName("KeyParent"));
    Eval("new UIShortcutSlot(KeySlot) { SlotType = 1; };");
    UIShortcutSlot* slot = Slot("KeySlot");
    ASSERT_NE(slot, nullptr);
    parent->AddObject(slot);
    UIEvent key{};
    EXPECT_TRUE(slot->OnKeyDown(key));
    EXPECT_EQ(parent->keys, 1);
    slot->m_activeShortCut = false;
    EXPECT_FALSE(slot->OnKeyDown(key));
    EXPECT_EQ(parent->keys, 1);
    parent->DeleteObject();
}

TEST_F(ShortcutSlotWindowsTest, hoveringRunsTheSlotsCommandsWithItselfAsThisControl)
{
    Eval("Inv2.MouseOverCommand = \"$Entered = $ThisControl;\"; Inv2.MouseLeaveCommand = \"$Left = $ThisControl;\";");
    Eval("$Entered = \"\"; $Left = \"\";");
    const std::string id = std::to_string(Slot("Inv2")->GetId());
    const CPoint2I over = Ctrl("Inv2")->LocalToGlobal({16, 10});
    m_canvas->SetCursorPosition({static_cast<RHXf32>(over.x), static_cast<RHXf32>(over.y)});
    m_canvas->ProcessInputEvent(TestInput::Axis(kInputObjectXAxis, 1.0f));
    EXPECT_EQ(std::string(Con::getVariable("$Entered")), id);
    EXPECT_TRUE(Slot("Inv2")->m_mouseOver);
    EXPECT_EQ(std::string(Con::getVariable("$Left")), "");
    m_canvas->SetCursorPosition({500.0f, 500.0f});
    m_canvas->ProcessInputEvent(TestInput::Axis(kInputObjectXAxis, 1.0f));
    EXPECT_EQ(std::string(Con::getVariable("$Left")), id);
    EXPECT_FALSE(Slot("Inv2")->m_mouseOver);
}

TEST_F(ShortcutSlotWindowsTest, pickUpAndDropSoundsFollowTheKindAndTheAmmunitionClass)
{
    SkillShortcut skill;
    struct Case
    {
        const char* what;
        RHXu32 kind;
        RHXu8 ammoClass;
        const char* pickUp;
        const char* dropped; // on an inventory cell
        const char* loaded;  // on a weapon's ammunition position
    };
    const Case cases[] = {
        {"armour", 2, 0, "ITEM_0002", "ITEM_0002", "ITEM_0002"},
        {"a potion", 5, 0, "ITEM_0011", "ITEM_0011", "ITEM_0011"},
        {"energy cubes", 8, 1, "ITEM_0005", "ITEM_0005", "ITEM_0008"},
        {"bullets", 8, 2, "ITEM_0004", "ITEM_0004", "ITEM_0007"},
        {"capacitors", 8, 3, "ITEM_0006", "ITEM_0006", "ITEM_0009"},
        {"ammunition of no class", 8, 4, "ITEM_0011", "ITEM_0011", "ITEM_0011"},
    };
    for (const Case& c : cases)
    {
        ItemTemplate& t = Template("ITEM00_0_001", c.kind);
        t.AmmoClass = c.ammoClass;
        OwnedItemShortcut item = Make(t);
        EXPECT_STREQ(UIShortcutSlot::PickUpSound(item.get()), c.pickUp) << c.what;
        EXPECT_STREQ(UIShortcutSlot::DropSound(item.get(), SlotInventory), c.dropped) << c.what;
        EXPECT_STREQ(UIShortcutSlot::DropSound(item.get(), SlotAmmoPosition), c.loaded) << c.what;
    }
    EXPECT_STREQ(UIShortcutSlot::PickUpSound(&skill), "ITEM_0016");
    EXPECT_STREQ(UIShortcutSlot::DropSound(&skill, SlotAmmoPosition), "ITEM_0016");
}

TEST_F(ShortcutSlotWindowsTest, aSkillBookClickLearnsOnlyWhatCanBeLearntNow)
{
    SpellRecordFixture spell;
    spell.id = 10101;
    spell.kind = 2;
    spell.page = 2;
    const std::vector<std::uint8_t> table = WriteSpellTable({spell});
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    // The skill book lists the learnt skills of tab 2.
    m_player->GetSkillList().AddSkill(spell.id, 0, 0);
    m_player->GetSkillList().AddSecondarySkill(spell.id, 0, 0, 2);
    Eval("new UIShortcutSlot(Book0) { SlotType = 3; SlotRow = 0; SlotCol = 2; profile = SlotProfile; position = "
         "\"0 200\"; extent = \"32 32\"; }; Content.addObject(Book0);");
    ASSERT_NE(Slot("Book0")->LookUpContent(*m_player), nullptr);
    Slot("Book0")->m_canLearn = false;
    Click("Book0");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Drag(), "none");
    Slot("Book0")->m_canLearn = true;
    Click("Book0");
    EXPECT_EQ(Sent(), std::vector<std::string>{"19: / 1 10101"});
    EXPECT_EQ(Drag(), "none");
}

TEST_F(ShortcutSlotWindowsTest, theSelfKeyUsesEveryItemAndNeverEquips)
{
    const ItemTemplate& potion = Template("ITEM05_0_001", 5, 0, 20);
    ItemTemplate& helmet = Template("ITEM04_1_001", 4, 1);
    helmet.AllowedWeaponClasses = 1;
    m_player->SetShortcutPanelSlot(0, Make(potion).release());
    Eval("Bar.OnShotcutToSelf();");
    EXPECT_EQ(Sent(), std::vector<std::string>{"14: 0 0 0 / 12"});
    // The helmet on the bar: the plain key equips it from its cell (on the mech body it fits),
    // the self key does not.
    m_player->SetEquipmentItem(13, Make(Template("ITEM01_1_001", 1, 1)));
    Hold(2, helmet);
    m_player->SetShortcutPanelSlot(0, Make(helmet).release());
    Eval("Bar.OnShotcutToSelf();");
    for (const std::string& sent : Sent())
        EXPECT_NE(sent.substr(0, 3), "11:") << sent;
    Eval("Bar.OnShotcut();");
    EXPECT_EQ(Sent(), std::vector<std::string>{"11: 1 2 0 2 1 0 1 /"});
}
} // namespace
