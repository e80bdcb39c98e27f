// The shortcut slot: its fields and script methods, the refresh over a player made by the test
// (content, counts, colours, texts, cool-downs, empty slots, bad slot types) and the drawing
// rules (tints, the cool-down fan, frames) on Mesa.
#include "ShortcutSlotFixture.h"

#include <initializer_list>

TEST_F(ShortcutSlotTest, fieldsFollowTheControlBaseInOrderWithTheirDefaults)
{
    const CClassBase* base = &CUIControlBase::sClassRecord;
    const CClassBase* record = &UIShortcutSlot::sClassRecord;
    const std::vector<std::string> own = {"SlotType",
                                          "SlotRow",
                                          "SlotCol",
                                          "IconBoundary",
                                          "UpdateInterval",
                                          "UseCustomBackground",
                                          "BackgroundFilename",
                                          "TopFilename",
                                          "AnimateFile",
                                          "ShowShortcutNum",
                                          "ActiveShortCut",
                                          "ShowTop",
                                          "MouseOverCommand",
                                          "MouseLeaveCommand",
                                          "ItemPriceShow",
                                          "ItemNameShow",
                                          "ComboTextlabel",
                                          "NumTextLabel",
                                          "PriceText",
                                          "LevelLimitText",
                                          "MoneyLimitText",
                                          "ExpLimitText",
                                          "SenderNameText",
                                          "MailTitleText",
                                          "MailMoneyText",
                                          "MailTokenText",
                                          "MailTitleTextEdit",
                                          "MailContentText",
                                          "MailTimeText",
                                          "SaleRoomItemName",
                                          "SaleRoomItemQuality",
                                          "SaleRoomItemLevel",
                                          "SaleRoomLeftTime",
                                          "SaleRoomSellerName",
                                          "SaleRoomPrice1",
                                          "SaleRoomPrice2",
                                          "YuanBaoObjName",
                                          "YuanBaoObjType",
                                          "YuanBaoObjPrice",
                                          "YuanBaoObjState1",
                                          "YuanBaoObjState2",
                                          "YuanBaoMarketNumber",
                                          "YuanBaoObjpurchaser",
                                          "PackCopyName",
                                          "PackCopyPrice",
                                          "PackCopyNumber",
                                          "NpcShopEC",
                                          "Description"};
    ASSERT_EQ(record->m_fields.Count(), base->m_fields.Count() + own.size());
    for (RHXu32 i = 0; i < base->m_fields.Count(); ++i)
        EXPECT_STRCASEEQ(record->m_fields[i].m_name, base->m_fields[i].m_name) << i;
    for (RHXu32 i = 0; i < own.size(); ++i)
        EXPECT_STRCASEEQ(record->m_fields[base->m_fields.Count() + i].m_name, own[i].c_str()) << i;

    Build("");
    const struct
    {
        const char* field;
        const char* value;
    } defaults[] = {{"SlotType", "0"},        {"UpdateInterval", "1000"}, {"UseCustomBackground", "1"},
                    {"ShowShortcutNum", "0"}, {"ActiveShortCut", "1"},    {"ShowTop", "0"},
                    {"NpcShopEC", "1"},       {"AnimateFile", ""}};
    for (const auto& d : defaults)
        EXPECT_EQ(Eval(std::string("return S.") + d.field + ";"), d.value) << d.field;
    EXPECT_EQ(Eval("return S.IconBoundary;"), "0 0 32 32");
    EXPECT_EQ(Eval("return S.GetItemNumber();"), "0");
}

TEST_F(ShortcutSlotTest, slotTypesKeepSixteenBitsAndTheSwitchesReadTheBoolRule)
{
    UIShortcutSlot* slot = Build("");
    ASSERT_NE(slot, nullptr);
    const struct
    {
        const char* arg;
        RHXi32 stored;
    } types[] = {{"70000", 4464}, {"-1", 65535}, {"40", 40}, {"abc", 0}};
    for (const auto& t : types)
    {
        Eval(std::string("S.SetSlotType(\"") + t.arg + "\");");
        EXPECT_EQ(slot->m_slotType, t.stored) << t.arg;
    }
    const struct
    {
        const char* arg;
        bool on;
    } bools[] = {{"TRUE", true}, {"1", true}, {"0.5", true}, {"0", false}, {"false", false}, {"word", false}};
    for (const auto& b : bools)
    {
        Eval(std::string("S.SetSlotActive(\"") + b.arg + "\");");
        EXPECT_EQ(slot->m_activeShortCut, b.on) << b.arg;
        Eval(std::string("S.SetTopShow(\"") + b.arg + "\");");
        EXPECT_EQ(slot->m_showTop, b.on) << b.arg;
    }
    Eval("S.SetSlotState(6);");
    EXPECT_EQ(slot->m_slotState, 6);
}

TEST_F(ShortcutSlotTest, unknownSlotTypesAreReportedAtEveryRefreshAndShowNothing)
{
    UIShortcutSlot* slot = Build("UpdateInterval = 0;");
    ASSERT_NE(slot, nullptr);
    for (const char* type : {"70000", "-1", "45"})
    {
        ConsoleCapture console;
        Eval(std::string("S.SetSlotType(") + type + "); S.UpdateData();");
        const std::string shown = std::to_string(slot->m_slotType);
        EXPECT_TRUE(console.Contains("Error in UIShortcutSlot::UpdateData! type " + shown + " is Unknown slot type!"))
            << type;
        EXPECT_EQ(slot->m_iconPath[0], '\0');
    }
}

TEST_F(ShortcutSlotTest, countGlyphsFreePointsAndTheSkillBarRows)
{
    const struct
    {
        RHXi32 count, a, b, c;
    } glyphs[] = {{7, 0, 0, 7}, {40, 0, 4, 0}, {105, 1, 0, 5}, {1000, 1, 10, 10}, {2500, 2, 10, 10}, {0, 0, 0, 0}};
    for (const auto& g : glyphs)
    {
        RHXi32 d[3];
        UIShortcutSlot::CountGlyphs(g.count, d);
        EXPECT_EQ(d[0], g.a) << g.count;
        EXPECT_EQ(d[1], g.b) << g.count;
        EXPECT_EQ(d[2], g.c) << g.count;
    }
    EXPECT_EQ(UIShortcutSlot::FreeSkillPoints(5, 0), 0);
    EXPECT_EQ(UIShortcutSlot::FreeSkillPoints(30, 4), 7);
    EXPECT_EQ(UIShortcutSlot::FreeSkillPoints(11, 0), 1);
    // Marks: can learn with points; can learn without points by level; cannot learn by level.
    EXPECT_EQ(UIShortcutSlot::SkillMark(1, true, 0), 1);
    EXPECT_EQ(UIShortcutSlot::SkillMark(0, true, 0), 0);
    EXPECT_EQ(UIShortcutSlot::SkillMark(0, true, 5), 1);
    EXPECT_EQ(UIShortcutSlot::SkillMark(3, false, 0), 0);
    EXPECT_EQ(UIShortcutSlot::SkillMark(3, false, 5), 2);
    EXPECT_EQ(UIShortcutSlot::SkillMark(3, false, 4), 1);

    const struct
    {
        RHXi32 row;
        bool maps;
        RHXi32 tab, entry;
    } rows[] = {{0, true, 8, 0},  {1, true, 9, 0}, {2, true, 10, 0}, {3, true, 7, 0},  {4, false, 0, 0},
                {7, false, 0, 0}, {8, true, 1, 0}, {12, true, 1, 4}, {-1, false, 0, 0}};
    for (const auto& r : rows)
    {
        RHXi32 tab = 0, entry = 0;
        EXPECT_EQ(UIShortcutSlot::MapSkillBarRow(r.row, tab, entry), r.maps) << r.row;
        if (r.maps)
        {
            EXPECT_EQ(tab, r.tab) << r.row;
            EXPECT_EQ(entry, r.entry) << r.row;
        }
    }
}

TEST_F(ShortcutSlotTest, anInventoryCellShowsItsItemCountColourAndPrice)
{
    KnowCodes({"ITEM05_1_001", "ITEM01_1_001"});
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.LevelValue = 3; // grade value 2 for a non-equipment item
    ItemTemplate& sword = Template("ITEM01_1_001", 1, "Sword");
    ASSERT_TRUE(m_player->SetInventorySlot(3, Make(potion, 40)));
    ASSERT_TRUE(m_player->SetInventorySlot(4, Make(potion, 2)));
    ASSERT_TRUE(m_player->SetInventorySlot(5, Make(sword, 1)));
    UIShortcutSlot* slot = Build("SlotType = 1; SlotRow = 3; UpdateInterval = 0;");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    EXPECT_FALSE(slot->m_iconTexture.isNull());
    EXPECT_TRUE(slot->m_showCount);
    EXPECT_EQ(slot->m_countDigits[1], 4);
    EXPECT_EQ(slot->m_countDigits[2], 0);
    EXPECT_EQ(Text("Name"), "<color:29EF01>Potion") << "quality scale: 2 is green";
    EXPECT_EQ(Text("Num"), "<just:center>42") << "the count of that item in the whole inventory";
    EXPECT_EQ(Text("Price"), "25");

    Eval("S.SlotRow = 5;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_FALSE(slot->m_showCount) << "equipment shows no count";
    EXPECT_EQ(Text("Name"), "<color:FFFFFF>Sword");

    // An emptied cell drops what it showed.
    m_player->ClearInventorySlot(5);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0');
    EXPECT_TRUE(slot->m_iconTexture.isNull());
    EXPECT_EQ(Text("Name"), "");
    EXPECT_EQ(Text("Price"), "");
}

TEST_F(ShortcutSlotTest, emptySlotsNameWhatBelongsThereAndLegionStorageShowsNothing)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    UIShortcutSlot* slot = Build("SlotType = 2; SlotRow = 1; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->GetHelpText(), "Head Plate");
    Eval("S.SlotType = 10; S.SlotRow = 8;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->GetHelpText(), "Engine Enhancement Chip");
    Eval("S.SlotType = 30; S.SlotRow = 2;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->GetHelpText(), "Off-hand Weapon Skill 1\n");

    // The legion bank (type 39) shows its cell; the legion storage (type 12) never shows anything.
    m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kFactionBankFirst + 7, Make(potion, 1));
    Eval("S.SlotType = 39; S.SlotRow = 7;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    Eval("S.SlotType = 12;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0');
}

TEST_F(ShortcutSlotTest, aCoolingItemRefreshesFastAndClearsItsGroupWhenDone)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.CooldownGroup = 3;
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 1)));
    UIShortcutSlot* slot = Build("SlotType = 1; SlotRow = 0; UpdateInterval = 2000;");
    ASSERT_TRUE(m_player->SetItemCoolDown(3, 1000, gNow - 250));
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownTotal, 1000);
    EXPECT_EQ(slot->m_coolDownElapsed, 250);
    EXPECT_EQ(slot->m_updateInterval, UIShortcutSlot::kCoolDownInterval);
    EXPECT_EQ(slot->m_savedUpdateInterval, 2000);

    gNow += 40; // within the fast interval: the slot keeps what it showed
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownElapsed, 250);
    gNow += 10;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownElapsed, 300);
    EXPECT_EQ(slot->m_savedUpdateInterval, 2000) << "saved only when the cool-down began";

    gNow += 700;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownTotal, 0);
    EXPECT_EQ(m_player->m_itemCoolDowns[2].lengthMs, 0u);
    EXPECT_EQ(m_player->m_itemCoolDowns[2].startMs, 0u);

    // Group 11 is in the table but not swept.
    potion.CooldownGroup = 11;
    ASSERT_TRUE(m_player->SetItemCoolDown(11, 1000, gNow));
    gNow += 60;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_coolDownTotal, 0);
}

TEST_F(ShortcutSlotTest, theFanStartsAtTheTopCentreAndIsNeverDrawnPastItsTotal)
{
    CRectI icon;
    icon.Set(10, 20, 40, 20); // border 120
    CPoint2I p[8];
    RHXi32 sweep = -1;
    // Not started: the whole icon from the top centre round to itself.
    RHXi32 n = UIShortcutSlot::FanPoints(icon, 0, 1000, p, sweep);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(sweep, 0);
    EXPECT_EQ(p[0].x, 30);
    EXPECT_EQ(p[0].y, 30);
    EXPECT_EQ(p[1].x, 30);
    EXPECT_EQ(p[1].y, 20);
    EXPECT_EQ(p[2].x, 50);
    EXPECT_EQ(p[2].y, 20);
    EXPECT_EQ(p[6].x, 30);
    EXPECT_EQ(p[6].y, 20);
    // Half done: the sweep point is the bottom centre (20 + 20 + 20 along the border).
    n = UIShortcutSlot::FanPoints(icon, 500, 1000, p, sweep);
    EXPECT_EQ(sweep, 60);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(p[1].x, 30);
    EXPECT_EQ(p[1].y, 40);
    EXPECT_EQ(p[2].x, 10);
    EXPECT_EQ(p[2].y, 40);
    EXPECT_EQ(p[3].x, 10);
    EXPECT_EQ(p[3].y, 20);
    // Done, past the total (a start in the future wraps), or no total: nothing.
    EXPECT_EQ(UIShortcutSlot::FanPoints(icon, 1000, 1000, p, sweep), 0);
    EXPECT_EQ(UIShortcutSlot::FanPoints(icon, 0xFFFFFF00u, 1000, p, sweep), 0);
    EXPECT_EQ(sweep, 120);
    EXPECT_EQ(UIShortcutSlot::FanPoints(icon, 10, 0, p, sweep), 0);
}

TEST_F(ShortcutSlotTest, tintsFramesAndTheTextCut)
{
    const struct
    {
        RHXi32 state, type, col;
        CColorF tint;
    } tints[] = {{0, 1, 0, {1, 1, 1, 1}},          {1, 1, 0, {0.5f, 0.5f, 0.5f, 1}}, {2, 1, 0, {0.5f, 1, 0.5f, 1}},
                 {3, 1, 0, {0.5f, 0.5f, 1, 1}},    {4, 1, 0, {0.3f, 0.3f, 0.3f, 1}}, {4, 3, 1, {1, 1, 1, 1}},
                 {6, 3, 1, {0.3f, 0.3f, 0.3f, 1}}, {7, 6, 0, {0.4f, 0, 0, 1}},       {9, 0, 0, {1, 1, 1, 1}}};
    for (const auto& t : tints)
    {
        const CColorF c = UIShortcutSlot::TintFor(t.state, t.type, t.col);
        EXPECT_FLOAT_EQ(c.r, t.tint.r) << t.state;
        EXPECT_FLOAT_EQ(c.g, t.tint.g) << t.state;
        EXPECT_FLOAT_EQ(c.b, t.tint.b) << t.state;
    }
    CRectI r;
    r.Set(5, 6, 10, 12);
    const CRectI g = UIShortcutSlot::GrowRect(r);
    EXPECT_EQ(g.point.x, 3);
    EXPECT_EQ(g.point.y, 4);
    EXPECT_EQ(g.extent.x, 14);
    EXPECT_EQ(g.extent.y, 16);

    char out[16];
    UIShortcutSlot::CutText(out, sizeof(out), "abcdef", 3);
    EXPECT_STREQ(out, "abc...");
    UIShortcutSlot::CutText(out, sizeof(out), "ab", 3);
    EXPECT_STREQ(out, "ab");
    UIShortcutSlot::CutText(out, sizeof(out), "a\xB5\xC7\xC2\xBC", 2); // a two-byte character counts once
    EXPECT_STREQ(out, "a\xB5\xC7...");
    EXPECT_STREQ(UIShortcutSlot::SkillKindName(1), "Passive Skill");
    EXPECT_STREQ(UIShortcutSlot::SkillKindName(2), "Activate Skill");
    EXPECT_STREQ(UIShortcutSlot::SkillKindName(0), "No Type");
}

TEST_F(ShortcutSlotTest, textTargetsAreWatchedAndFoundAgainByName)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 1)));
    UIShortcutSlot* slot = Build("SlotType = 1; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("Name"), "<color:898989>Potion");
    // The label is deleted and made again under its name: the slot writes into the new one.
    Eval("Name.delete();");
    EXPECT_EQ(slot->m_textTargets[UIShortcutSlot::ComboTextlabel].object, nullptr);
    ASSERT_TRUE(slot->Refresh()) << "a deleted target is skipped";
    Eval("Dialog.add(new CUITextLabel(Name) {});");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("Name"), "<color:898989>Potion");
}

TEST_F(ShortcutSlotTest, aSlotDrawsItsIconAndAHalfDoneFan)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.CooldownGroup = 1;
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 3)));
    ASSERT_TRUE(m_player->SetItemCoolDown(1, 1000, gNow - 500));
    UIShortcutSlot* slot = Build("SlotType = 1; UpdateInterval = 0; position = \"0 0\";");
    GLActiveTable.glClearColor(0, 0, 0, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    CRectI all;
    all.Set(0, 0, m_gl.Width(), m_gl.Height());
    GSurface::setClipRect(all);
    slot->OnRender(slot->LocalToGlobal({0, 0}), all);
    EXPECT_EQ(slot->m_coolDownSweep, 64) << "half of the 128-pixel border";
    // The right half of the icon is uncovered; the left half lies under the fan's black.
    const CColorI icon{255, 0, 255, 255};
    const CColorI covered{45, 0, 45, 255}; // 255 x (255 - 210) / 255
    m_gl.ExpectPixels({{24, 8, icon}, {24, 24, icon}, {8, 8, covered}, {8, 24, covered}}, 3);
}

TEST_F(ShortcutSlotTest, shopGoodsShowNameAndPriceAndTheLevelLimit)
{
    KnowCodes({"ITEM05_1_001"});
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.ReputationPrice = 9;
    potion.ItemLevel = 20;
    m_player->AddShopGoods(Make(potion, 1));
    m_player->m_level = 10;
    Eval("new CUITextLabel(GoodName) {}; new CUITextLabel(GoodPrice) {};");
    UIShortcutSlot* slot =
        Build("SlotType = 6; UpdateInterval = 0; PackCopyName = GoodName; PackCopyPrice = GoodPrice;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0') << "no shop window open";
    m_player->m_operationFlags = 0x2;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon");
    EXPECT_EQ(Text("GoodName"), "Potion");
    EXPECT_EQ(Text("GoodPrice"), "25");
    EXPECT_EQ(slot->m_slotState, SlotStateLevelLimit);
    Eval("S.NpcShopEC = 0;");
    m_player->m_level = 20;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GoodPrice"), "9");
    EXPECT_EQ(slot->m_slotState, SlotStateNormal);
    m_player->m_operationFlags = 0;
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GoodName"), "") << "an empty shop slot clears its texts";
}

TEST_F(ShortcutSlotTest, keyIconsLongIconPathsAndTheWeaponPanel)
{
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    // 62 plain bytes then a two-byte character: the 63-byte path ends before it.
    const std::string longName = std::string(52, 'p') + "\xB5\xC7" + "x";
    potion.IconName = gStringTable->Intern(longName.c_str(), true);
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 1)));
    auto* bar = new SkillStandIn();
    ASSERT_TRUE(m_player->SetShortcutPanelSlot(13, bar));
    UIShortcutSlot* slot = Build("SlotType = 1; UpdateInterval = 0; ShowShortcutNum = 1;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(std::string(slot->m_iconPath), "Data/Item/" + std::string(52, 'p'));
    EXPECT_EQ(slot->m_keyIconPath[0], '\0') << "only bar and weapon slots have key icons";

    const struct
    {
        RHXi32 type, row, col;
        const char* path;
    } keys[] = {{0, 13, 0, "Client/GUI/Skins_en/UikeyF5.png"},
                {0, 13, 10, "Client/GUI/Skins_en/Uikey-.png"},
                {0, 13, 11, "Client/GUI/Skins_en/Uikey=.png"}};
    // No key bitmaps are installed, so each refresh works the path out again.
    for (const auto& k : keys)
    {
        Eval("S.SlotType = " + std::to_string(k.type) + "; S.SlotRow = " + std::to_string(k.row) +
             "; S.SlotCol = " + std::to_string(k.col) + ";");
        ASSERT_TRUE(slot->Refresh());
        EXPECT_STREQ(slot->m_keyIconPath, k.path) << k.col;
    }
    m_player->ClearShortcutPanelSlot(13);
    delete bar;

    // The shoulder weapon (rows 4-5) with 99 bullets and half its heat.
    Eval("Dialog.add(new CUITextLabel(GUIWindow_Equip_bullet3) {}); Dialog.add(new "
         "CUITextLabel(GUIWindow_EquipFirst_bullet3) {});"
         "Dialog.add(new CUIProgressBar(GUIWindow_EquipSkill_Temp3) {});");
    ASSERT_TRUE(m_player->SetEquipmentItem(18, Make(potion, 1)));
    m_player->m_ammoCapacity[2] = 500;
    ASSERT_TRUE(m_player->SetAmmoCount(2, 99));
    m_player->m_heat[2] = 5;
    m_player->m_maxHeat[2] = 10;
    Eval("S.SlotType = 30; S.SlotRow = 5; S.SlotCol = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(Text("GUIWindow_Equip_bullet3"), "<spush><just:center><color:FF0000>99<spop>");
    EXPECT_EQ(Text("GUIWindow_EquipFirst_bullet3"), "<spush><just:center><color:FF0000>99<spop>");
    EXPECT_EQ(Text("GUIWindow_EquipSkill_Temp3"), "0.500000");
    m_player->ClearEquipmentItem(18);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_FALSE(CUIControlBase::AsControl(LookupObject("GUIWindow_Equip_bullet3"))->IsVisible());
}

TEST_F(ShortcutSlotTest, framesHighlightTopBitmapAndTheIntervalAfterACoolDown)
{
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("Data/Item/top.png"), 4, 4, CColorI{0, 255, 255, 255}));
    ScanFolders();
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    ASSERT_TRUE(m_player->SetInventorySlot(0, Make(potion, 3)));
    UIShortcutSlot* slot = Build("SlotType = 1; UpdateInterval = 2000; TopFilename = \"Data/Item/top\";");
    CRectI all;
    all.Set(0, 0, m_gl.Width(), m_gl.Height());
    const auto draw = [&]
    {
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        GSurface::setClipRect(all);
        slot->m_lastUpdateTime = 0; // refresh now
        slot->OnRender(slot->LocalToGlobal({0, 0}), all);
    };
    const auto pixel = [&](int x, int y)
    {
        unsigned char rgba[4];
        m_gl.ReadPixel(x, y, rgba);
        return CColorI{rgba[0], rgba[1], rgba[2], 255};
    };
    const auto same = [](CColorI a, CColorI b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    draw();
    const CColorI icon = pixel(16, 16);
    EXPECT_EQ(icon.r, 255);
    EXPECT_TRUE(same(pixel(0, 16), icon)) << "no frame on a plain slot";
    EXPECT_EQ(slot->m_updateInterval, UIShortcutSlot::kDefaultInterval) << "a frame without a sweep falls back to 300";

    // The drag source gets a green outline, the hovered slot a red one.
    GetClientGameplayState().BeginDragShortcut(1, 0, 0, 4, 0, 0);
    draw();
    EXPECT_GT(pixel(0, 16).g, 0);
    EXPECT_TRUE(same(pixel(16, 16), icon));
    GetClientGameplayState().ClearDragShortcut();
    slot->m_mouseOver = true;
    draw();
    EXPECT_EQ(pixel(0, 16).g, 0);
    EXPECT_FALSE(same(pixel(0, 16), icon));
    slot->m_mouseOver = false;

    // Inactive with ShowTop: the top bitmap and nothing of the content.
    Eval("S.SetSlotActive(0); S.SetTopShow(1);");
    draw();
    EXPECT_TRUE(same(pixel(16, 16), CColorI{0, 255, 255, 255}));
    Eval("S.SetTopShow(0);");
    draw();
    EXPECT_TRUE(same(pixel(16, 16), CColorI{0, 0, 0, 255}));
}

TEST_F(ShortcutSlotTest, theBackgroundLoadsWhenSetAndComesBackAfterASleep)
{
    UIShortcutSlot* slot = Build("BackgroundFilename = \"Data/Item/icon\";");
    EXPECT_FALSE(slot->m_backgroundTexture.isNull());
    slot->SleepTree();
    EXPECT_TRUE(slot->m_backgroundTexture.isNull()) << "a sleep drops it";
    slot->WakeUp();
    EXPECT_FALSE(slot->m_backgroundTexture.isNull());
}

TEST_F(ShortcutSlotTest, thePendingItemFillsTheExtensionWindowAndShowsNothingItself)
{
    ItemTemplate& armour = Template("ITEM02_1_001", 2, "Armour");
    OwnedItemShortcut item = Make(armour, 1);
    CItem& made = *item->Item;
    made.Attributes[5].Code = 0;   // row 1: MaxHP
    made.Attributes[6].Code = 255; // row 2: open and empty
    made.Attributes[10].Code = 48; // row 6: DPS
    made.Attributes[11].Code = 70; // row 7: past the attribute codes
    ASSERT_TRUE(m_player->GetItemSlots().SetTableSlot(PlayerItemSlots::kPendingItemSlot, std::move(item)));
    Eval("function GUIWindow87_InitShotCut(%a, %b) { $ext = %a @ \"/\" @ %b; }"
         "new CUIControlBase(Window87) {"
         " new CUITextLabel(GUIWindow87_Text_1) {}; new CUITextLabel(GUIWindow87_Text_2) {};"
         " new CUITextLabel(GUIWindow87_Text_6) {}; new CUITextLabel(GUIWindow87_Text_7) {};"
         " new UIShortcutSlot(GUIWindow87_Shotcut_1) {}; new UIShortcutSlot(GUIWindow87_Shotcut_2) {"
         " BackgroundFilename = \"Data/Item/icon\"; }; }; TestCanvas.addObject(Window87);");
    UIShortcutSlot* slot = Build("SlotType = 16; UpdateInterval = 0;");
    ASSERT_TRUE(slot->Refresh());
    EXPECT_EQ(slot->m_iconPath[0], '\0');
    EXPECT_EQ(Eval("return $ext;"), "2/2") << "rows 1-5 and 6-10 that are not closed";
    EXPECT_EQ(Text("GUIWindow87_Text_1"), "MaxHP  +0\n");
    EXPECT_EQ(Text("GUIWindow87_Text_6"), "DPS  +0\n");
    EXPECT_EQ(Text("GUIWindow87_Text_7"), "Unknown status type");
    EXPECT_FALSE(CUIControlBase::AsControl(LookupObject("GUIWindow87_Text_2"))->IsVisible());
    auto* row1 = dynamic_cast<UIShortcutSlot*>(LookupObject("GUIWindow87_Shotcut_1"));
    auto* row2 = dynamic_cast<UIShortcutSlot*>(LookupObject("GUIWindow87_Shotcut_2"));
    ASSERT_NE(row1, nullptr);
    ASSERT_NE(row2, nullptr);
    EXPECT_STREQ(row1->m_backgroundFilename, "data/item/item_05_423N.png");
    EXPECT_STREQ(row2->m_backgroundFilename, "");
    EXPECT_TRUE(row2->m_backgroundTexture.isNull());
}

namespace
{
// Runs window scripts of the sample's Client/ui/ in the order given (the client's order), each as
// the one script of its file.
void RunSampleScripts(std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        const std::string file = std::string("Client/ui/") + name;
        std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/" + file);
        std::stringstream script;
        script << in.rdbuf();
        Con::evaluate(script.str().c_str(), false, file.c_str());
    }
}
} // namespace

// The sample shop window of the play screen (Client/ui/itemwindows.spt): its goods slots show the
// shop's goods, and the player's buy list writes its sum and enables OK in the window's controls.
TEST_F(ShortcutSlotTest, theSampleShopWindowShowsTheGoodsAndTheBuySum)
{
    KnowCodes({"ITEM05_1_001"});
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    potion.StackLimit = 10;
    m_player->AddShopGoods(Make(potion, 1));
    Eval("new CUIStyle(WorldBackProfile : style_default) {}; new CUIStyle(WorldTextProfile : style_default) {};"
         " new CUIStyle(ShortcutSlotProfile : style_default) {}; new CUIStyle(LoginButtonProfile : style_default) {};"
         " new CUIControlBase(UiGamePlay) { extent = \"1024 768\"; }; TestCanvas.addObject(UiGamePlay);");
    // The window's buttons (the class linked into this program).
    ASSERT_EQ(CClassBase::FindByName("CUIButton"), &CUIButton::sClassRecord);
    ConsoleCapture console;
    RunSampleScripts({"itemwindows.spt"});
    for (const std::string& line : console.Lines())
        ADD_FAILURE() << "the window script printed: " << line;
    auto* window = CUIControlBase::AsControl(LookupObject("GUIWindow70"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsVisible());
    // The labels hold the texts the script gives them (a marked-up label takes them by setText).
    EXPECT_EQ(Text("GUIWindow70_Title") + "|" + Text("GUIWindow70_SumMoney"), "Shop|0");
    Eval("OpenGuiWindow70();");
    EXPECT_TRUE(window->IsVisible());

    m_player->m_operationFlags = Player::OperationShopBuy;
    auto* goods = dynamic_cast<UIShortcutSlot*>(LookupObject("GUIWindow70_Goods_Slot0"));
    ASSERT_NE(goods, nullptr);
    ASSERT_TRUE(goods->Refresh());
    EXPECT_STREQ(goods->m_iconPath, "Data/Item/icon");
    ASSERT_TRUE(m_player->AddToBuyList(0, 12));
    EXPECT_EQ(Text("GUIWindow70_SumMoney"), "300");
    CUIControlBase* ok = CUIControlBase::AsControl(LookupObject("GUIWindow70_OK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsActive());
    auto* bought = dynamic_cast<UIShortcutSlot*>(LookupObject("GUIWindow70_Buy_Slot1"));
    ASSERT_NE(bought, nullptr);
    ASSERT_TRUE(bought->Refresh());
    EXPECT_STREQ(bought->m_iconPath, "Data/Item/icon") << "the second buy entry holds the other 2";
    Eval("CloseShopWindows();");
    EXPECT_FALSE(window->IsVisible());

    // The pick-up window shows the loot list and closes on its script.
    auto loot = std::make_unique<DropItemShortcut>();
    auto* lootItem = new CItem();
    lootItem->SetTemplate(&potion);
    loot->ReplaceItem(lootItem);
    loot->Count = 1;
    m_player->AppendToPickupList(std::move(loot));
    auto* pickup = CUIControlBase::AsControl(LookupObject("GUIWindow28"));
    ASSERT_NE(pickup, nullptr);
    Eval("OpenPickUpItemWnd();");
    EXPECT_TRUE(pickup->IsVisible());
    auto* first = dynamic_cast<UIShortcutSlot*>(LookupObject("GUIWindow28_Item_Slot0"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Refresh());
    EXPECT_STREQ(first->m_iconPath, "Data/Item/icon");
    Eval("pickup_ani_start(); CloseGUIWindow28();");
    EXPECT_FALSE(pickup->IsVisible());
}

// The sample auction and point market windows (Client/ui/market.spt, after itemwindows.spt as in
// the client): the item window's rows take their backgrounds and prices from the search list, its
// buttons start disabled, the put-up item's name shows, and the market's slots show the page's
// goods and the purchase page.
TEST_F(ShortcutSlotTest, theSampleAuctionAndMarketWindowsShowTheirRows)
{
    ScanFolders();
    m_player->m_playerId = 77;
    ItemTemplate& potion = Template("ITEM05_1_001", 5, "Potion");
    Eval("new CUIStyle(WorldBackProfile : style_default) {}; new CUIStyle(WorldTextProfile : style_default) {};"
         " new CUIStyle(ShortcutSlotProfile : style_default) {}; new CUIStyle(LoginButtonProfile : style_default) {};"
         " new CUIControlBase(UiGamePlay) { extent = \"1024 768\"; }; TestCanvas.addObject(UiGamePlay);");
    ASSERT_EQ(CClassBase::FindByName("CUIButton"), &CUIButton::sClassRecord);
    ConsoleCapture console;
    // (The item windows' script holds the window helpers the market's builds on.)
    RunSampleScripts({"itemwindows.spt", "market.spt"});
    // The test's profiles name no font file the price edits could load; anything else is a fault.
    for (const std::string& line : console.Lines())
        if (line.find("Failed to load/create profile font") == std::string::npos)
            ADD_FAILURE() << "the window script printed: " << line;
    auto* buy = dynamic_cast<CUIButtonBase*>(LookupObject("GUIWindow71_Auction1_Btn_Buy"));
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->IsEnabled());

    AuctionEntry led;
    led.offerId = 5;
    led.startPrice = 40;
    led.buyNowPrice = 90;
    led.currentBid = 60;
    led.sellerId = 2;
    led.bidderId = static_cast<RHXi32>(m_player->m_playerId);
    led.item = Make(potion, 1);
    m_player->AddAuctionEntry(Player::kAuctionSearch, std::move(led));
    m_player->ShowAuctionPage();
    auto* row = dynamic_cast<UIShortcutSlot*>(LookupObject("GUIWindow71_Item1"));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->m_backgroundFilename, "Client/GUI/Skins_en/item_viewback_3.png");
    EXPECT_EQ(Text("GUIWindow71_ItemCurrentPrice1"), "<spush><color:29EF01>60<spop>");
    ASSERT_TRUE(row->Refresh());
    EXPECT_STREQ(row->m_iconPath, "Data/Item/icon");
    m_player->SelectAuctionEntry(false, Player::kAuctionSearch, 0);
    EXPECT_TRUE(buy->IsEnabled());
    m_player->SetAuctionItem(Make(potion, 2));
    EXPECT_EQ(Text("GUIWindow71_ItemName_2"), "<spush><color:FFFFFF>Potion<spop>");

    m_player->GetMarketEntry(4).item = Make(potion, 1);
    MarketEntry purchase;
    purchase.item = Make(potion, 1);
    m_player->AddPurchaseEntry(std::move(purchase));
    for (const char* name : {"GUIWindow64_Goods4", "GUIWindow64_Purchase0"})
    {
        auto* slot = dynamic_cast<UIShortcutSlot*>(LookupObject(name));
        ASSERT_NE(slot, nullptr) << name;
        ASSERT_TRUE(slot->Refresh()) << name;
        EXPECT_STREQ(slot->m_iconPath, "Data/Item/icon") << name;
    }
    Eval("SetPaymentNumber(120); UpdatePaymentWndBtn(1); GUIWindow64_DonateItemModifyText(\"Rook\", \"hi\");");
    EXPECT_EQ(Text("GUIWindow64_Payment"), "To pay: 120");
    EXPECT_EQ(Text("GUIWindow64_Gift"), "Rook: hi");
    EXPECT_TRUE(dynamic_cast<CUIButtonBase*>(LookupObject("GUIWindow64_Buy"))->IsEnabled());
}
