// The shortcut slot's skills (names, levels, states, the skill book's marks, cool-downs), its own
// display items, and the window panels its refresh fills, over a player made by the test.
#include <cstdlib>
#include <functional>

#include "Common/FileStream.h"
#include "GamePlay/Common/StatusRepository.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "MarketTableWriter.h"
#include "PrescriptionTableWriter.h"
#include "ShortcutSlotFixture.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/GameView/UIMouseGamePlay.h"

namespace
{
class ShortcutSlotPanelsTest : public ShortcutSlotTest
{
  protected:
    void TearDown() override
    {
        MarketInfoTable::Instance().Clear();
        ClientGameplayState& state = GetClientGameplayState();
        state.SetCurrentSelectPage(Player::kMailListPageType, -1);
        state.SetPageItemNums(Player::kMailListPageType, -1);
        state.ClearPrescriptionMaterials();
        state.SetPrescriptionProduct(OwnedItemShortcut());
        ShortcutSlotTest::TearDown();
    }
    // Item records with the sample icon, so that shortcuts made from their codes show it.
    static void KnowItems(const std::vector<std::pair<std::string, std::string>>& codesAndNames)
    {
        std::vector<ItemRecordFixture> records;
        for (const auto& [code, name] : codesAndNames)
        {
            ItemRecordFixture& r = records.emplace_back();
            r.itemId = static_cast<std::uint32_t>(ItemCode::ToNumber(code.c_str()));
            r.code = code;
            r.name = name;
            r.icon = "icon";
            r.kind = 5;
            r.stackLimit = -1;
        }
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    }
    static SpellRecordFixture Spell(RHXi32 id, RHXi32 level, const char* name)
    {
        SpellRecordFixture s;
        s.id = id;
        s.level = level;
        s.name = name;
        s.icon = "Data/Item/icon";
        return s;
    }
    // Text labels (or other controls) made by script under the names, outside the slot's dialog.
    static void Labels(std::initializer_list<const char*> names, const char* cls = "CUITextLabel")
    {
        std::string script;
        for (const char* name : names)
            script += std::string("new ") + cls + "(" + name + ") {};";
        Eval(script);
    }
    static bool Enabled(const char* name)
    {
        auto* button = dynamic_cast<CUIButtonBase*>(LookupObject(name));
        return button && button->IsEnabled();
    }
    static bool Visible(const char* name)
    {
        CUIControlBase* control = CUIControlBase::AsControl(LookupObject(name));
        return control && control->IsVisible();
    }
};
} // namespace

TEST_F(ShortcutSlotPanelsTest, aSkillBookSlotShowsNameLevelMarkPointsAndItsCoolDown)
{
    Learn({Spell(10010, 3, "Strike"), Spell(10020, 1, "Guard")}, {{10010, 2}});
    m_player->m_level = 30;
    m_player->FindSkill(10010)->SetCooldown(400, 1000);
    Eval("function UpdateSkillBoudaryImage(%row, %on, %r, %g, %b) { $mark = %row SPC %on SPC %r SPC %g SPC %b; }"
         "function GUIWINDOW33ShowCur(%tab) { $cur = %tab; } $SkillBase_Tab = 4;"
         "new CUITextLabel(SkillBase_SkillPoint) {};");
    UIShortcutSlot* slot = Build("SlotType = 3; SlotCol = 2; SlotRow = 0; UpdateInterval = 400;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    EXPECT_EQ(slot->m_contentKind, 2);
    EXPECT_EQ(Text("Name"), "Strike");
    EXPECT_EQ(Text("Price"), "3");
    EXPECT_EQ(slot->m_slotState, SlotStateUnavailable) << "cooling down";
    EXPECT_EQ(slot->m_coolDownTotal, 1000);
    EXPECT_EQ(slot->m_coolDownElapsed, 600);
    EXPECT_EQ(slot->m_updateInterval, UIShortcutSlot::kCoolDownInterval);
    EXPECT_EQ(slot->m_savedUpdateInterval, 400);
    // Level 30 with the 3 points the skill's level took: (30 - 10) x 0.5 + 1 - 3 = 8 free; the
    // skill cannot be learnt again and has level 3, so mark 1 (green).
    EXPECT_EQ(Eval("return $mark;"), "0 1 0 255 0");
    EXPECT_EQ(slot->m_countDigits[0], 1);
    EXPECT_EQ(slot->m_countDigits[1], 8);
    EXPECT_EQ(slot->m_countDigits[2], 3);
    EXPECT_EQ(Text("SkillBase_SkillPoint"), "8");
    EXPECT_EQ(Eval("return $cur;"), "4");

    gNow += 1000;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_slotState, SlotStateNormal) << "cooled down";
    // An end further off than the length: shown as just begun.
    m_player->FindSkill(10010)->SetCooldown(5000, 1000);
    gNow += 1000;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownElapsed, 0);
    EXPECT_EQ(slot->m_coolDownTotal, 1000);
    gNow += 10000;

    // The skill offered for learning is not owned: its name, level 0 and unavailable.
    m_player->SetSelectedLearnSkill(10020);
    Eval("S.SlotType = 17; S.UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    EXPECT_EQ(Text("Name"), "Guard");
    EXPECT_EQ(Text("Price"), "0");
    EXPECT_EQ(slot->m_slotState, SlotStateUnavailable);
    m_player->SetSelectedLearnSkill(0);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0');
}

TEST_F(ShortcutSlotPanelsTest, theSkillBarMapsItsRowsAndShowsNothingOnRowsFourToSeven)
{
    Learn({Spell(10010, 1, "Strike")}, {{10010, 8}});
    UIShortcutSlot* slot = Build("SlotType = 3; SlotCol = 1; UpdateInterval = 0;");
    const struct
    {
        RHXi32 row;
        bool shows;
    } rows[] = {{0, true}, {1, false}, {4, false}, {5, false}, {7, false}, {8, false}};
    for (const auto& r : rows)
    {
        Eval("S.SlotRow = " + std::to_string(r.row) + ";");
        ASSERT_TRUE(slot->Refresh());
        EXPECT_EQ(slot->m_iconPath[0] != '\0', r.shows) << r.row;
    }
}

TEST_F(ShortcutSlotPanelsTest, weaponSkillsCoolDownByTheirGroup)
{
    const struct
    {
        RHXi32 id, weaponSlot, group;
    } groups[] = {{31010, 0, 9}, {31020, 0, 10}, {34020, 2, 16}, {35010, 0, 0}, {20010, 0, 1},
                  {20000, 0, 1}, {20090, 0, 1},  {20020, 0, 2},  {20010, 1, 3}, {20020, 2, 6},
                  {20010, 3, 7}, {20090, 1, 0},  {20030, 0, 0},  {20010, 4, 0}, {10010, 0, 0}};
    for (const auto& g : groups)
        EXPECT_EQ(UIShortcutSlot::WeaponSkillGroup(g.id, g.weaponSlot), g.group) << g.id << " " << g.weaponSlot;

    SpellRecordFixture shot = Spell(20020, 1, "Shot");
    shot.weaponSlot = 1;
    Learn({shot}, {{20020, 2}});
    ASSERT_TRUE(m_player->SetShortcutPanelSlot(5, &m_player->FindSkill(20020)->Shortcut));
    m_player->m_weaponSkillCoolDowns[3] = {1000, gNow - 100};
    UIShortcutSlot* slot = Build("SlotType = 0; SlotRow = 5; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownTotal, 1000);
    EXPECT_EQ(slot->m_coolDownElapsed, 100);
    gNow += 1000;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownTotal, 0);
    EXPECT_EQ(m_player->m_weaponSkillCoolDowns[3].lengthMs, 0u) << "the finished group is cleared";
    m_player->ClearShortcutPanelSlot(5);
}

TEST_F(ShortcutSlotPanelsTest, aCoolDownStartedAfterNowIsShownAsJustBegun)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.CooldownGroup = 2;
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 1)));
    ASSERT_TRUE(m_player->SetItemCoolDown(2, 1000, gNow + 5000));
    UIShortcutSlot* slot = Build("SlotType = 1; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownTotal, 1000);
    EXPECT_EQ(slot->m_coolDownElapsed, 0);
    EXPECT_EQ(m_player->m_itemCoolDowns[1].lengthMs, 1000u) << "the group is kept";
}

TEST_F(ShortcutSlotPanelsTest, displayItemsOfBothColumns)
{
    KnowItems({{"ITEM05_1_020", "Bolt"}, {"ITEM05_1_007", "Lamp"}});
    UIShortcutSlot* slot = Build("SlotType = 21; SlotCol = 1; SlotRow = 0; UpdateInterval = 0;");
    const struct
    {
        RHXi32 col, row;
        const char* name;
    } cases[] = {{1, 0, "<color:898989>Bolt"},
                 {1, 5, ""},
                 {2, 51007, "<color:898989>Lamp"},
                 {2, 51999, ""},
                 {3, 0, ""},
                 {2, -1, ""}};
    for (const auto& c : cases)
    {
        Eval("S.SlotCol = " + std::to_string(c.col) + "; S.SlotRow = " + std::to_string(c.row) + ";");
        ASSERT_TRUE(slot->Refresh());
        EXPECT_EQ(Text("Name"), c.name) << c.col << " " << c.row;
        EXPECT_EQ(slot->m_iconPath[0] != '\0', *c.name != '\0') << c.col << " " << c.row;
    }
}

TEST_F(ShortcutSlotPanelsTest, theMailListAndTheOpenMailEscapeWhatTheSenderWrote)
{
    KnowItems({{"ITEM05_1_001", "Potion"}});
    MailEntry mail;
    mail.senderName = "<a:link>Bob";
    mail.title = "<b>Hi";
    mail.content = "<bitmap:x>text";
    mail.attachmentKind = MailEntry::kItemById;
    mail.item.ItemId = 51001;
    mail.item.Count = 1;
    mail.money = 20;
    mail.points = 500;
    mail.remainingDays = 5;
    ASSERT_TRUE(m_player->AddMail(7, std::move(mail)));
    m_player->m_operationFlags = Player::OperationMail;
    GetClientGameplayState().SetCurrentSelectPage(Player::kMailListPageType, 1);
    GetClientGameplayState().SetPageItemNums(Player::kMailListPageType, 6);
    Eval("function SetMailListBtnTip(%row, %tip) { $tip = %row @ \"|\" @ %tip; }"
         "new CUIStyle(style_text_mail_content_new : style_default) {};"
         "new CUIStyle(style_text_mail_content_old : style_default) {};");
    Labels({"Sender", "Title", "Money", "Token", "Days", "Content"});
    UIShortcutSlot* slot = Build("SlotType = 13; UpdateInterval = 0; SenderNameText = Sender; MailTitleText = Title;"
                                 " MailMoneyText = Money; MailTokenText = Token; MailTimeText = Days;"
                                 " MailContentText = Content;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    EXPECT_EQ(Text("Sender"), "<spush><color:FFFF00>\xA3\xBC"
                              "a:link>Bob<spop>");
    EXPECT_EQ(Text("Title"), "<spush><color:FFFF00><just:left>\xA3\xBC"
                             "b>Hi<spop>");
    EXPECT_EQ(Text("Money"), "20");
    EXPECT_EQ(Text("Token"), "500");
    EXPECT_EQ(Text("Days"), "5 d. left.");
    EXPECT_EQ(Eval("return $tip;"), "1|Potion\nInclude500Velmar Point and20EC\n");
    auto* title = CUIControlBase::AsControl(LookupObject("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetProfile(), LookupObject("style_text_mail_content_new"));
    // Read, and then a returned mail read: red, the old profile, "[Back]".
    m_player->FindMail(7)->readState = 2;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("Sender"), "<spush><color:FF0000>\xA3\xBC"
                              "a:link>Bob<spop>");
    EXPECT_EQ(title->GetProfile(), LookupObject("style_text_mail_content_old"));
    m_player->FindMail(7)->readState = 3;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("Title"), "<spush><color:FF0000><just:left>[Back]\xA3\xBC"
                             "b>Hi <spop>");
    m_player->FindMail(7)->readState = 0;

    // The second row has no mail: its tip is emptied.
    Eval("S.SlotRow = 1;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Eval("return $tip;"), "2|");
    EXPECT_EQ(Text("Sender"), "");

    // Reading it: the open mail's texts, with the sender also in the reply's edit.
    Eval("Dialog.addObject(new CUITextEdit(SendMail_SenderName) { extent = \"100 16\"; });");
    m_player->SetMailIndex(1);
    Eval("S.SlotType = 15; S.SlotRow = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    EXPECT_EQ(Text("Sender"), "<spush><color:FFFFFF>\xA3\xBC"
                              "a:link>Bob<spop>");
    EXPECT_EQ(Text("SendMail_SenderName"), "<a:link>Bob") << "the edit shows the name as text";
    EXPECT_EQ(Text("Title"), "<spush><color:FFFFFF>\xA3\xBC"
                             "b>Hi<spop>");
    EXPECT_EQ(Text("Content"), "\xA3\xBC"
                               "bitmap:x>text");
    EXPECT_EQ(Text("Days"), "");

    // A mail of money alone: no attachment to show, but its texts and the money slot's help.
    m_player->FindMail(7)->attachmentKind = MailEntry::kNoAttachment;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0');
    EXPECT_EQ(Text("Money"), "20");
    Eval("S.SlotType = 26;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->GetHelpText(), "20");
}

TEST_F(ShortcutSlotPanelsTest, auctionAndMarketEntriesFillTheirTexts)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.LevelValue = 4;
    AuctionEntry entry;
    std::snprintf(entry.sellerName, sizeof(entry.sellerName), "<x>Eve");
    entry.extraValue = 12;
    entry.price4 = 59;
    entry.startPrice = 300;
    entry.item = Make(potion, 1);
    m_player->AddAuctionEntry(Player::kAuctionSearch, std::move(entry));
    Labels({"ItemName", "Quality", "Level", "Left", "Seller", "Bid", "BuyNow", "Description", "ObjName", "ObjPrice",
            "Buyer"});
    UIShortcutSlot* slot = Build("SlotType = 32; UpdateInterval = 0; SaleRoomItemName = ItemName;"
                                 " SaleRoomItemQuality = Quality; SaleRoomItemLevel = Level; SaleRoomLeftTime = Left;"
                                 " SaleRoomSellerName = Seller; SaleRoomPrice1 = Bid; SaleRoomPrice2 = BuyNow;"
                                 " Description = Description; YuanBaoObjName = ObjName; YuanBaoObjPrice = ObjPrice;"
                                 " YuanBaoObjpurchaser = Buyer;");
    Eval("Dialog.SetVisible(0);");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("ItemName"), "Potion");
    EXPECT_EQ(Text("Quality"), "4");
    EXPECT_EQ(Text("Level"), "12");
    EXPECT_EQ(Text("Left"), "59Min");
    EXPECT_EQ(Text("Seller"), "\xA3\xBC"
                              "x>Eve");
    EXPECT_EQ(Text("Bid"), "300");
    EXPECT_EQ(Text("BuyNow"), "");
    EXPECT_TRUE(Visible("Dialog")) << "the entry's row is shown";
    // The buyer's view leaves name and grade to the window.
    Eval("S.SlotType = 36; ItemName.setValue(\"kept\");");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("ItemName"), "kept");
    EXPECT_EQ(Text("Left"), "59Min");

    MarketRecordFixture record;
    record.key = "S1";
    record.caption = "Gift box";
    record.price = 200;
    record.discountPercent = 75;
    record.flags = 0x8;
    const std::vector<std::uint8_t> table = MarketTableWriter::Write({record});
    MarketInfoTable::Instance().LoadBytes(table.data(), table.size(), "test");
    MarketEntry& own = m_player->GetMarketEntry(0);
    own.saleId = "S1";
    own.caption = "Gift box";
    own.texts[0] = "A fine box";
    own.values = {0, 0, 150, 0};
    own.item = Make(potion, 1);
    MarketEntry listed;
    listed.saleId = "S2";
    listed.recipient = "<r>Ann";
    listed.values = {0, 3, 99, 0};
    listed.item = Make(potion, 1);
    m_player->AddPurchaseEntry(std::move(listed));
    Eval("function SetMarketSCount(%row, %count) { $count = %row @ \"/\" @ %count; }"
         "S.SlotType = 25; S.SlotRow = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("Description"), "A fine box");
    EXPECT_EQ(Text("ObjName"), "Gift box");
    EXPECT_EQ(Text("ObjPrice"), "150");
    EXPECT_EQ(Text("Left"), "150") << "200 at 75 per cent";
    EXPECT_EQ(Text("Buyer"), "");
    EXPECT_EQ(UIShortcutSlot::MarketRecordBuffer().Key, "S1");
    Eval("S.SlotRow = 12;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("ObjName"), "Potion") << "no caption: the item's name";
    EXPECT_EQ(Text("Buyer"), "\xA3\xBC"
                             "r>Ann");
    EXPECT_EQ(Eval("return $count;"), "1/3");
    EXPECT_EQ(UIShortcutSlot::MarketRecordBuffer().Key, "") << "no record for the sale id";
}

TEST_F(ShortcutSlotPanelsTest, theBuyListPricesItsEntryByCount)
{
    KnowCodes({"ITEM05_1_001"});
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    m_player->AddShopGoods(Make(potion, 1));
    m_player->m_operationFlags = Player::OperationShopBuy;
    ASSERT_TRUE(m_player->AddToBuyList(0, 4));
    Labels({"GoodName", "GoodPrice"});
    UIShortcutSlot* slot =
        Build("SlotType = 27; UpdateInterval = 0; PackCopyName = GoodName; PackCopyPrice = GoodPrice;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GoodName"), "Potion");
    EXPECT_EQ(Text("GoodPrice"), "100");
}

TEST_F(ShortcutSlotPanelsTest, theComposeWindowPreviewsNamesAndGatesItsButton)
{
    ItemTemplate& sword = Template("ITEM01_1_001", 1, "Sword");
    sword.LevelValue = 3;
    ItemTemplate& armour = Template("ITEM02_1_001", 2, "Armour");
    OwnedItemShortcut major = Make(sword, 1);
    major->Item->Attributes[0] = {0, 1}; // MaxHP: grade 1
    OwnedItemShortcut aid = Make(armour, 1);
    aid->Item->Attributes[1] = {1, 1}; // MaxES: grade 1
    CItem& aidItem = *aid->Item;
    ASSERT_TRUE(m_player->SetComposeSlot(0, std::move(major)));
    ASSERT_TRUE(m_player->SetComposeSlot(1, std::move(aid)));
    Labels({"GUIWindow74_Attribute_Append_0", "GUIWindow74_Attribute_Name", "GUIWindow74_EC"});
    Labels({"GUIWindow74_OK"}, "CUIButton");
    UIShortcutSlot* slot = Build("SlotType = 19; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow74_Attribute_Append_0"), "<spush><color:29EF01><just:center>MaxHP  +0<spop>\n"
                                                      "<spush><color:FF0000><just:center>Unknown Attribute<spop>\n");
    EXPECT_EQ(Text("GUIWindow74_Attribute_Name"), "<spush><color:29EF01><just:center>Sword<spop>\n"
                                                  "<spush><color:FFFFFF><just:center>\xA1\xEF\xA1\xEF\xA1\xEF<spop>");
    EXPECT_EQ(Text("GUIWindow74_EC"), "0");
    EXPECT_TRUE(Enabled("GUIWindow74_OK")) << "two equipment items of one grade";
    aidItem.Attributes[2] = {3, 1};
    ASSERT_TRUE(slot->Refresh());
    EXPECT_FALSE(Enabled("GUIWindow74_OK")) << "grades differ";

    // The result cell shows the major item while both inputs are there.
    Eval("S.SlotRow = 2;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    m_player->ClearComposeSlot(1);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0');
}

TEST_F(ShortcutSlotPanelsTest, theEmbedWindowCountsTheGemsItNeeds)
{
    KnowCodes({"ITEM05_1_001", "ITEM01_1_001"});
    ItemTemplate& gem = Template("ITEM05_1_001", 5, "Gem");
    ItemTemplate& sword = Template("ITEM01_1_001", 1, "Sword");
    OwnedItemShortcut target = Make(sword, 1);
    target->Item->StrengthenLevel = 1; // needs two gems
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(sword, 1)));
    m_player->GetInventorySlot(0)->Item->StrengthenLevel = 1;
    ASSERT_TRUE(m_player->SetItemEmbedSlot(Player::kEmbedItemSlot, std::move(target)));
    ASSERT_TRUE(m_player->SetItemEmbedSlot(Player::kEmbedGemSlot, Make(gem, 1)));
    ASSERT_TRUE(m_player->SetInventorySlot(1, Make(gem, 1)));
    Labels({"GUIWindow78_NeedNum", "GUIWindow78_Money"});
    Labels({"GUIWindow78_Strengthen"}, "CUIButton");
    Labels({"GUIComposeRate"}, "CUIControlBase");
    Eval("GUIComposeRate.SetVisible(0);");
    UIShortcutSlot* slot = Build("SlotType = 18; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow78_NeedNum"), "2/1");
    EXPECT_EQ(Text("GUIWindow78_Money"), "0");
    EXPECT_EQ(m_player->GetItemEmbedSlot(Player::kEmbedGemSlot)->State, SlotStateUnavailable);
    EXPECT_FALSE(Enabled("GUIWindow78_Strengthen"));
    EXPECT_TRUE(Visible("GUIComposeRate"));

    ASSERT_TRUE(m_player->SetInventorySlot(2, Make(gem, 1)));
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow78_NeedNum"), "2/2");
    EXPECT_EQ(m_player->GetItemEmbedSlot(Player::kEmbedGemSlot)->State, 0);
    EXPECT_TRUE(Enabled("GUIWindow78_Strengthen"));

    m_player->ClearItemEmbedSlot(Player::kEmbedItemSlot);
    m_player->ClearItemEmbedSlot(Player::kEmbedGemSlot);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow78_NeedNum"), "");
    EXPECT_FALSE(Visible("GUIComposeRate"));
}

TEST_F(ShortcutSlotPanelsTest, theSplitRecycleAndPurityWindows)
{
    PrescriptionFixture recycle;
    recycle.id = 31;
    recycle.name = "Recycle";
    recycle.materials = {{"ITEM05_1_001", 5}, {"ITEM05_1_002", 1}};
    recycle.cost = 40;
    PrescriptionFixture purity;
    purity.id = 32;
    purity.name = "Pure";
    purity.materials = {{"ITEM05_1_003", 4}};
    const std::vector<std::uint8_t> recipes = PrescriptionTableWriter::WriteTable({recycle, purity});
    ASSERT_TRUE(g_PrescriptionTable.LoadBytes(recipes.data(), recipes.size(), "test"));
    ItemTemplate& ore = Template("ITEM05_1_009", 5, "Ore");
    ore.LevelValue = 2;
    ASSERT_TRUE(m_player->SetSplitSlot(0, Make(ore, 1)));
    m_player->m_splitRecipe = 31;
    Labels({"GUIWindow97_pay", "GUIWindow73_EC", "GUIWindow73_ItemName0", "GUIWindow73_ItemName1",
            "GUIWindow73_ItemName2", "GUIWindow75_Amount1", "GUIWindow75_Amount2"});
    Labels({"GUIWindow97_OK", "GUIWindow73_OK"}, "CUIButton");
    // A control of another class where the purity window's button belongs is left alone.
    Labels({"GUIWindow75_Btn_Confim"});
    UIShortcutSlot* slot = Build("SlotType = 28; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow97_pay"), "0");
    EXPECT_TRUE(Enabled("GUIWindow97_OK"));
    EXPECT_EQ(Text("GUIWindow73_EC"), "40");
    EXPECT_EQ(Text("GUIWindow73_ItemName1"), "3") << "5 x 2/3";
    EXPECT_EQ(Text("GUIWindow73_ItemName2"), "0");
    EXPECT_EQ(Text("GUIWindow73_ItemName0"), "1") << "the item has a level value";
    EXPECT_TRUE(Enabled("GUIWindow73_OK"));
    m_player->m_splitRecipe = 0;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow97_pay"), "");
    m_player->ClearSplitSlot(0);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_FALSE(Enabled("GUIWindow97_OK"));

    std::snprintf(m_player->m_purityRecipe, sizeof(m_player->m_purityRecipe), "Pure");
    m_player->m_purityCount = 9;
    Eval("S.SlotType = 29; GUIWindow75_Btn_Confim.setValue(\"kept\");");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow75_Amount2"), "2");
    EXPECT_EQ(Text("GUIWindow75_Amount1"), "9/4");
    EXPECT_EQ(Text("GUIWindow75_Btn_Confim"), "kept");
}

TEST_F(ShortcutSlotPanelsTest, theExtensionWindowsBottomLabelsNameSetsAndBonuses)
{
    ItemTemplate& armour = Template("ITEM02_1_001", 2, "Armour");
    OwnedItemShortcut item = Make(armour, 1);
    item->Item->Attributes[16].Code = CItem::kNone; // the second bonus pair: open
    item->Item->Attributes[17].Code = CItem::kNone; // the third: not a named one
    ASSERT_TRUE(m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, std::move(item)));
    Labels({"GUIWindow87_Text_Buttom_1", "GUIWindow87_Text_Buttom_3", "GUIWindow87_Text_Buttom_4",
            "GUIWindow87_Text_Buttom_6"});
    Eval("GUIWindow87_Text_Buttom_4.setValue(\"old\");");
    UIShortcutSlot* slot = Build("SlotType = 16; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow87_Text_Buttom_1"), "<spush><just:center><color:FFFFFF> ??? <spop>");
    EXPECT_EQ(Text("GUIWindow87_Text_Buttom_6"), "<spush><just:center><color:FFFFFF> ??? <spop>");
    EXPECT_EQ(Text("GUIWindow87_Text_Buttom_3"), "<spush><color:FFFFFF>Bonus status description<spop>");
    EXPECT_EQ(Text("GUIWindow87_Text_Buttom_4"), "");
}

namespace
{
// The slot's drawing with the play control's count glyphs (digit bitmaps of their own colours).
class ShortcutSlotDrawingTest : public ShortcutSlotPanelsTest
{
  protected:
    void SetUp() override
    {
        ShortcutSlotPanelsTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("Client/GUI/Skins_en"));
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("Client/GUI/Skins_en/Uikey" + std::to_string(i) + ".png"), 6, 8,
                                         CColorI{static_cast<std::uint8_t>(i * 25), 255, 255, 255}));
        ASSERT_TRUE(
            WriteSolidBitmap(m_dir.Path("Client/GUI/Skins_en/Uinum_star.png"), 6, 8, CColorI{255, 255, 0, 255}));
        ClearFilePathCache();
        const char* folders[] = {UITest::kModFolder, "Data", "Client"};
        gResourceManager->SetModPaths(3, folders);
        Eval("new CUIMouseGamePlay(UiGamePlay);");
        ASSERT_NE(CUIMouseGamePlay::Instance(), nullptr);
    }
    void Draw(UIShortcutSlot& slot)
    {
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        slot.m_lastUpdateTime = gNow - 100000; // refresh now
        slot.OnRender(slot.LocalToGlobal({0, 0}), all);
        GLActiveTable.glFinish();
    }
    CColorI Pixel(int x, int y)
    {
        std::uint8_t rgba[4];
        m_gl.ReadPixel(x, y, rgba);
        return CColorI{rgba[0], rgba[1], rgba[2], 255};
    }
};
} // namespace

TEST_F(ShortcutSlotDrawingTest, aSlotWithACountAndAHalfDoneFanMatchesTheGoldenImage)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.CooldownGroup = 1;
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 7)));
    ASSERT_TRUE(m_player->SetItemCoolDown(1, 1000, gNow - 500));
    UIShortcutSlot* slot = Build("SlotType = 1; UpdateInterval = 0; position = \"0 0\";");
    Draw(*slot);
    m_gl.ExpectMatchesGolden("tests/UI/HUD/golden/ShortcutSlotCountAndFan.png", "ZEV_KEEP_SLOT_SHOT");
}

TEST_F(ShortcutSlotDrawingTest, aComposeInputShortOfTheSelectedRecipeDrawsItsCountInRed)
{
    KnowCodes({"ITEM05_1_001"});
    ItemTemplate& ore = Template("ITEM05_1_001", 5, "Ore");
    // The compose list's row id 1 names recipe 513, which needs 5 of the first input.
    std::vector<PrescriptionFixture> recipes(Player::kRecipeCount + 2);
    recipes.back().id = 513;
    recipes.back().materials = {{"ITEM05_1_001", 5}};
    const std::vector<std::uint8_t> table = PrescriptionTableWriter::WriteTable(recipes);
    ASSERT_TRUE(g_PrescriptionTable.LoadBytes(table.data(), table.size(), "test"));
    ASSERT_TRUE(m_player->SetComposeSlot(0, Make(ore, 1)));
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(ore, 3)));
    Eval("new CUITextList(ComposeList) {}; ComposeList.addRow(1, \"Ore\");");
    UIShortcutSlot* slot = Build("SlotType = 19; UpdateInterval = 0; position = \"0 0\";");
    // The glyph "3" stands at the icon's bottom-right corner: (75, 255, 255) drawn plain.
    Draw(*slot);
    CColorI glyph = Pixel(29, 28);
    EXPECT_EQ(glyph.g, 255) << "no recipe selected: plain";
    Eval("ComposeList.setSelectedRow(0);");
    Draw(*slot);
    glyph = Pixel(29, 28);
    EXPECT_GE(glyph.r, 60);
    EXPECT_EQ(glyph.g, 0) << "3 held of the 5 needed: red";
    EXPECT_EQ(glyph.b, 0);
    ASSERT_TRUE(m_player->SetInventorySlot(1, Make(ore, 2)));
    Draw(*slot);
    EXPECT_EQ(Pixel(29, 28).g, 255) << "5 held";
}

TEST_F(ShortcutSlotPanelsTest, eachSlotTypeShowsItsOwnContainersCell)
{
    KnowCodes({"ITEM05_1_001"});
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.LevelValue = 2; // quality 1: white
    Player partner;
    m_player->SetInteractObject(&partner);
    m_player->SetRawAmmoSlotValue(4);
    using Fill = std::function<void(OwnedItemShortcut)>;
    Player& p = *m_player;
    const struct
    {
        RHXi32 type, row;
        Fill fill;
    } cases[] = {
        {0, 3, [&](OwnedItemShortcut i) { p.SetShortcutPanelSlot(3, i.release()); }},
        {1, 7, [&](OwnedItemShortcut i) { p.SetInventorySlot(7, std::move(i)); }},
        {2, 4, [&](OwnedItemShortcut i) { p.SetEquipmentItem(4, std::move(i)); }},
        {4, 2, [&](OwnedItemShortcut i) { p.SetTradeSlot(2, std::move(i)); }},
        {5, 1, [&](OwnedItemShortcut i) { partner.SetTradeSlot(1, std::move(i)); }},
        {8, 149, [&](OwnedItemShortcut i) { p.SetBankSlot(149, std::move(i)); }},
        {10, 8, [&](OwnedItemShortcut i) { p.SetEquipmentItem(25, std::move(i)); }},
        {11, 1, [&](OwnedItemShortcut i) { p.SetOtherEquipmentSlot(18, std::move(i)); }},
        {14, 0, [&](OwnedItemShortcut i) { p.SetMailSlot(0, std::move(i)); }},
        {18, 1, [&](OwnedItemShortcut i) { p.SetItemEmbedSlot(1, std::move(i)); }},
        {23, 25, [&](OwnedItemShortcut i) { p.SetOtherEquipmentSlot(25, std::move(i)); }},
        {28, 2, [&](OwnedItemShortcut i) { p.SetSplitSlot(2, std::move(i)); }},
        {31, 3, [&](OwnedItemShortcut i) { p.SetInventorySlot(103, std::move(i)); }},
        {35, 0, [&](OwnedItemShortcut i) { p.SetAuctionItem(std::move(i)); }},
        {39, 199, [&](OwnedItemShortcut i) { p.SetFactionBankSlot(199, std::move(i)); }},
        {40, 4, [&](OwnedItemShortcut i) { p.SetMissionItemSlot(4, std::move(i)); }},
        {22, 0, [&](OwnedItemShortcut i) { GetClientGameplayState().SetPrescriptionProduct(std::move(i)); }},
    };
    UIShortcutSlot* slot = Build("UpdateInterval = 0;");
    for (const auto& c : cases)
    {
        Eval("S.SlotType = " + std::to_string(c.type) + "; S.SlotRow = " + std::to_string(c.row) + ";");
        ASSERT_TRUE(slot->Refresh());
        EXPECT_EQ(slot->m_iconPath[0], '\0') << "empty before: " << c.type;
        c.fill(Make(potion, 7));
        ASSERT_TRUE(slot->Refresh());
        EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon") << c.type;
        EXPECT_EQ(Text("Name"), "<color:FFFFFF>Potion") << c.type;
        EXPECT_TRUE(slot->m_showCount) << c.type;
        EXPECT_EQ(slot->m_countDigits[2], 7) << c.type;
        // A row past the container shows nothing (the auction's one item has no rows).
        Eval("S.SlotRow = 200;");
        ASSERT_TRUE(slot->Refresh());
        EXPECT_EQ(slot->m_iconPath[0] != '\0', c.type == SlotAuctionItem) << "row 200 of " << c.type;
    }
    m_player->SetInteractObject(nullptr);
}
