// The slot tooltips on a slot in a canvas: skill tooltips, the sections shown in the tooltip
// window's labels and placed beside the mouse (with a fake font metric), the comparison with the
// worn item through the refresh, the combined builder and the chat hooks on it, the skill target
// test, learnt skills and the skill learning request.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "UI/Text/UITextEdit.h"
#include "ItemTableWriter.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "SpellTableWriter.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/HUD/ItemTooltipSource.h"
#include "UI/HUD/ItemTooltipTexts.h"
#include "UI/HUD/TooltipSection.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UITestSupport.h"

#define SONG "\xCB\xCE\xCC\xE5"

namespace
{
Player* gPlayer = nullptr;
std::map<RHXi32, SpellData> gSpells;

Player* TestPlayer()
{
    return gPlayer;
}
const SpellData* TestSpells(RHXi32 id)
{
    const auto found = gSpells.find(id);
    return found == gSpells.end() ? nullptr : &found->second;
}
RHXi64 TestWallClock()
{
    return 1000000;
}
// The fake font metric: 12 pixels a line of the label's text, the width as it is.
void TestLayout(CUIControlBase& control)
{
    auto* label = dynamic_cast<CUITextLabel*>(&control);
    RHXi32 lines = 1;
    for (const char* p = label && label->GetText() ? label->GetText() : ""; *p; ++p)
        lines += *p == '\n' ? 1 : 0;
    control.SetExtentRaw(control.GetExtent().x, 12 * lines);
}

SpellData& Spell(RHXi32 id, RHXi32 level, const char* name)
{
    SpellData& s = gSpells[id];
    s.Id = id;
    s.Level = level;
    std::snprintf(s.Name, sizeof(s.Name), "%s", name);
    return s;
}

class SlotTooltipTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        InstallFont(12);
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        m_player = std::make_unique<Player>();
        m_player->m_level = 10;
        gPlayer = m_player.get();
        gSpells.clear();
        UIShortcutSlot::SetPlayerSource(TestPlayer);
        UIShortcutSlot::SetSpellSource(TestSpells);
        UIShortcutSlot::SetWallClock(TestWallClock);
        UIShortcutSlot::SetLabelLayout(TestLayout);
    }
    void TearDown() override
    {
        UIShortcutSlot::SetPlayerSource(nullptr);
        UIShortcutSlot::SetSpellSource(nullptr);
        UIShortcutSlot::SetWallClock(nullptr);
        UIShortcutSlot::SetLabelLayout(nullptr);
        DeleteRootSets();
        m_player.reset();
        gPlayer = nullptr;
        gSpells.clear();
        g_SpellData.Clear();
        g_ItemRepository.Clear();
        UITest::GLConsoleTest::TearDown();
    }
    // The tooltip window with its labels and the comparison box, then the slot "S".
    UIShortcutSlot* Build(const std::string& fields, bool withStyle = true)
    {
        if (withStyle)
            Eval("new CUIStyle(style_ShortcutTip) { fontType = \"Pinned\"; fontSize = 12; };");
        Eval("new CUIControlBase(GUIWindow01_Top) { extent = \"800 600\";"
             " new CUITextLabel(GUIShortcutDesc1) { extent = \"100 10\"; };"
             " new CUITextLabel(GUIShortcutDesc) { extent = \"100 10\"; };"
             " new CUITextLabel(GUIShortcutDesc2) { extent = \"60 10\"; };"
             " new CUITextLabel(GUIShortcutDesc3) { extent = \"100 10\"; };"
             " new CUIControlBase(ShoutCut_Compare) { extent = \"10 10\";"
             "  new CUITextLabel(Compare_title) { extent = \"10 10\"; };"
             "  new CUITextLabel(Compare_Desc) { extent = \"90 10\"; };"
             "  new CUITextLabel(Compare_additional) { extent = \"50 10\"; };"
             "  new CUITextLabel(Compare_Expand) { extent = \"10 10\"; }; }; };"
             " TestCanvas.addObject(GUIWindow01_Top);"
             "new CUIControlBase(Dialog) { extent = \"64 64\"; new UIShortcutSlot(S) { extent = \"32 32\";"
             " IconBoundary = \"0 0 32 32\"; " +
             fields + " }; }; TestCanvas.addObject(Dialog);");
        return dynamic_cast<UIShortcutSlot*>(LookupObject("S"));
    }
    static CUIControlBase* Control(const char* name) { return CUIControlBase::AsControl(LookupObject(name)); }
    static std::string LabelText(const char* name)
    {
        auto* label = dynamic_cast<CUITextLabel*>(LookupObject(name));
        return label && label->GetText() ? label->GetText() : "<none>";
    }
    using XY = std::pair<RHXi32, RHXi32>;
    static XY At(const char* name) { return {Control(name)->GetPosition().x, Control(name)->GetPosition().y}; }
    // The player learns the ids (the skills map needs the spell table to know them).
    void Learn(const std::vector<RHXi32>& ids)
    {
        std::vector<SpellRecordFixture> records;
        for (RHXi32 id : ids)
        {
            SpellRecordFixture& r = records.emplace_back();
            r.id = id;
            r.level = 1;
        }
        const std::vector<std::uint8_t> table = WriteSpellTable(records);
        ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
        for (RHXi32 id : ids)
            ASSERT_NE(m_player->GetSkillList().AddSkill(id, 0, 0), nullptr) << id;
    }
    ItemTemplate& Template(const char* code, RHXu32 kind, RHXu32 subKind, const char* name)
    {
        ItemTemplate& t = m_templates.emplace_back();
        t.ItemId = 1000 + static_cast<RHXu32>(m_templates.size());
        t.Code = gStringTable->Intern(code, true);
        t.Kind = kind;
        t.SubKind = subKind;
        t.Name = gStringTable->Intern(name, true);
        t.IconName = gStringTable->Intern("icon", true);
        t.StackLimit = 1;
        return t;
    }
    static OwnedItemShortcut Make(const ItemTemplate& t)
    {
        auto* shortcut = new ItemShortcut();
        auto* item = new CItem();
        item->SetTemplate(&t);
        shortcut->ReplaceItem(item);
        shortcut->Count = 1;
        return OwnItemShortcut(shortcut);
    }
    static void Sections(TooltipSection (&s)[4], const char* a, const char* b, const char* c, const char* d)
    {
        s[0].Assign(a);
        s[1].Assign(b);
        s[2].Assign(c);
        s[3].Assign(d);
    }

    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<Player> m_player;
    std::deque<ItemTemplate> m_templates;
};
} // namespace

TEST_F(SlotTooltipTest, skillDescriptionWithCoolTimesAndRemainingTimes)
{
    UIShortcutSlot* slot = Build("");
    ASSERT_NE(slot, nullptr);
    Learn({100});
    SpellData& strike = Spell(100, 1, "Strike");
    strike.CoolDown = 90000;
    SkillShortcut shortcut;
    shortcut.Spell = &strike;
    TooltipSection title, description;
    slot->m_tooltipHasTitle = true;
    slot->BuildSkillTooltip(shortcut, title, description);
    EXPECT_FALSE(slot->m_tooltipHasTitle);
    EXPECT_TRUE(title.Empty());
    EXPECT_EQ(std::string(description.Text()),
              "<lmargin:8><spush><font:" SONG ":16><color:29EF01><just:left>Strike<spop>\n"
              "<lmargin:8><spush><font:" SONG ":12><color:E5CC80><just:left>LV1<spop>\n"
              "<lmargin:8><spush><color:FFFFFF><just:left>"
              "Preparing Time :\t<spush><color:29EF01>Instant<spop>\n"
              "Cooling Time :\t<spush><color:29EF01>1Min30S<spop>\n"
              "<lmargin:8><spush><font:" SONG ":12><color:FFFFFF><just:left>Valid Range :\t"
              "<spush><color:29EF01>Self<spop>\n");

    const auto line = [&](const SpellData& spell)
    {
        TooltipSection out;
        slot->AppendSkillDescription(spell, out);
        return std::string(out.Text());
    };
    const struct
    {
        RHXi32 coolTime, elapsed, total;
        const char* expected;
    } times[] = {
        {4500, 0, 0, "Cooling Time :\t<spush><color:29EF01>4.5S<spop>\n"},
        {120000, 0, 0, "Cooling Time :\t<spush><color:29EF01>2Min<spop>\n"},
        {60000, 0, 0, "Cooling Time :\t<spush><color:29EF01>60.0S<spop>\n"},
        {90000, 75000, 200000, "Remain Time :\t<spush><color:FF0000>2 Min 5 S<spop>\n"},
        {90000, 80000, 200000, "Remain Time :\t<spush><color:FF0000>2 Min<spop>\n"},
        {90000, 0, 42000, "Remain Time :\t<spush><color:FF0000>42 S<spop>\n"},
        // Below a second of total the cool time shows instead.
        {4500, 0, 900, "Cooling Time :\t<spush><color:29EF01>4.5S<spop>\n"},
    };
    for (const auto& t : times)
    {
        SpellData spell = strike;
        spell.CoolDown = t.coolTime;
        slot->m_coolDownElapsed = t.elapsed;
        slot->m_coolDownTotal = t.total;
        EXPECT_NE(line(spell).find(t.expected), std::string::npos) << t.coolTime << " " << t.total;
    }
    slot->m_coolDownElapsed = slot->m_coolDownTotal = 0;

    // Costs, range, area, required level and the description.
    SpellData heal = strike;
    heal.CoolDown = 0;
    heal.CastTime = 1500;
    heal.MpCost = 20;
    heal.MpCostPercent = 1;
    heal.AreaRadius = 2.5f;
    heal.RequiredLevel = 12;
    std::snprintf(heal.Description, sizeof(heal.Description), "Mends.");
    const std::string text = line(heal);
    EXPECT_NE(text.find("Preparing Time :\t<spush><color:29EF01>1.5S<spop>\n<lmargin:8><spush><font:" SONG
                        ":12><color:FFFFFF><just:left>MaxMP consumed :\t<spush><color:29EF01>20%<spop>\n"
                        "<lmargin:8><spush><font:" SONG ":12><color:FFFFFF><just:left>Effect area:\t"
                        "<spush><color:29EF01>2.5<spop>\nLevel :\t<spush><color:FF0000>12<spop>\n"
                        "<spush><color:FFFF00>Mends.<spop>\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Cooling Time"), std::string::npos);
}

TEST_F(SlotTooltipTest, skillBookShowsKindPrerequisitesAndTheNextLevel)
{
    UIShortcutSlot* slot = Build("SlotType = 3; SlotCol = 2;");
    ASSERT_NE(slot, nullptr);
    Learn({200, 301});
    SpellData& skill = Spell(200, 1, "Blast");
    skill.FirstPrerequisite = 300;
    skill.SecondPrerequisite = 400;
    skill.NextLevel = 201;
    SpellData& next = Spell(201, 2, "Blast");
    std::snprintf(next.Description, sizeof(next.Description), "More.");
    // 300 is learnt only at its next level; 400 and 401 name each other and neither is learnt.
    Spell(300, 1, "Base").NextLevel = 301;
    Spell(301, 2, "Base");
    Spell(400, 3, "Loop").NextLevel = 401;
    Spell(401, 4, "Loop").NextLevel = 400;
    SkillShortcut shortcut;
    shortcut.Spell = &skill;
    TooltipSection title, description;
    slot->BuildSkillTooltip(shortcut, title, description);
    const std::string text = description.Text();
    EXPECT_NE(text.find("<lmargin:8><spush><font:" SONG ":12><color:E5CC80><just:left>Active Skill<spop>\n"
                        "<lmargin:8><spush><font:" SONG ":12><color:FFFFFF><just:left>Requirement:\n"
                        "<spush><font:" SONG ":12><color:29EF01><just:left>Base LV1<spop>\n"
                        "<spush><font:" SONG ":12><color:FF0000><just:left>Loop LV3<spop>\n"),
              std::string::npos)
        << text;
    const std::string preview = "<lmargin:8><spush><font:" SONG
                                ":12><color:FF0000><just:left>\nNext level\n<color:FFFF00>LV2<spop>\n"
                                "<spush><color:FFFF00><just:left>More.<spop>\n<lmargin:8><spush><color:FFFFFF>"
                                "<just:left>";
    ASSERT_GE(text.size(), preview.size());
    EXPECT_EQ(text.substr(text.size() - preview.size()), preview);

    // Not learnt: the red heading replaces the section, and no level is previewed. A passive skill
    // has no preparing time and no range line; a missing prerequisite record leaves its line out.
    SpellData& other = Spell(500, 5, "Calm");
    other.Kind = SpellData::kPassive;
    other.FirstPrerequisite = 999;
    other.NextLevel = 201;
    shortcut.Spell = &other;
    description.Assign("stale");
    slot->BuildSkillTooltip(shortcut, title, description);
    EXPECT_EQ(std::string(description.Text()),
              "<lmargin:8><spush><font:" SONG ":12><color:FF0000><just:left>Next level<spop>\n"
              "<lmargin:8><spush><font:" SONG ":16><color:29EF01><just:left>Calm<spop>\n"
              "<lmargin:8><spush><font:" SONG ":12><color:E5CC80><just:left>LV5<spop>\n"
              "<lmargin:8><spush><font:" SONG ":12><color:FFFFFF><just:left>Passive Skill<spop>\n"
              "<lmargin:8><spush><color:FFFFFF><just:left>");
    // A skill without record, or no player: nothing.
    SkillShortcut empty;
    TooltipSection none;
    slot->BuildSkillTooltip(empty, title, none);
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(UIShortcutSlot::HasLearntFrom(*m_player, 300));
    EXPECT_FALSE(UIShortcutSlot::HasLearntFrom(*m_player, 400));
}

TEST_F(SlotTooltipTest, sectionsAreShownInTheirLabelsAndPlacedBesideTheMouse)
{
    UIShortcutSlot* slot = Build("");
    ASSERT_NE(slot, nullptr);
    TooltipSection own[4];
    Sections(own, "T", "a\nb", "s", "e");
    slot->m_tooltipHasTitle = true;
    slot->m_mousePosition = {10, 10};
    slot->ShowTooltipSections(own, nullptr, false);
    EXPECT_EQ(LabelText("GUIShortcutDesc1"), "T");
    EXPECT_EQ(LabelText("GUIShortcutDesc"), "a\nb");
    EXPECT_TRUE(Control("GUIShortcutDesc2")->IsVisible());
    EXPECT_FALSE(Control("ShoutCut_Compare")->IsVisible());
    // Width 100 + 60, height 24 (both columns) + 12 + 12: 30 pixels right of and below the mouse.
    EXPECT_EQ(At("GUIShortcutDesc1"), (XY{40, 40}));
    EXPECT_EQ(At("GUIShortcutDesc"), (XY{40, 52}));
    EXPECT_EQ(At("GUIShortcutDesc2"), (XY{140, 52}));
    EXPECT_EQ(Control("GUIShortcutDesc2")->GetExtent().y, 24);
    EXPECT_EQ(At("GUIShortcutDesc3"), (XY{40, 76}));
    EXPECT_EQ(Control("GUIShortcutDesc3")->GetExtent().x, 160);
    EXPECT_EQ(Control("GUIShortcutDesc1")->GetExtent().x, 160);
    // The last shown section lies above the others in the window.
    auto* top = dynamic_cast<CSetBase*>(LookupObject("GUIWindow01_Top"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->At(top->Count() - 1), LookupObject("GUIShortcutDesc3"));

    const struct
    {
        CPoint2I mouse;
        XY title;
    } places[] = {
        {{790, 300}, {600, 222}}, // near the right edge: ends 30 pixels left of the mouse, above it
        {{400, 300}, {320, 222}}, // centred on the mouse
        {{80, 78}, {110, 108}},   // at half the width and the height + 30: still right and below
    };
    for (const auto& p : places)
    {
        slot->LayoutTooltip(p.mouse.x, p.mouse.y);
        EXPECT_EQ(At("GUIShortcutDesc1"), p.title) << p.mouse.x << "," << p.mouse.y;
    }

    // Empty sections hide and empty their labels; a skill tooltip has no title in the layout.
    Sections(own, "", "x", "", "");
    slot->m_tooltipHasTitle = false;
    slot->ShowTooltipSections(own, nullptr, false);
    EXPECT_FALSE(Control("GUIShortcutDesc1")->IsVisible());
    EXPECT_EQ(LabelText("GUIShortcutDesc1"), "");
    EXPECT_FALSE(Control("GUIShortcutDesc2")->IsVisible());
    EXPECT_EQ(At("GUIShortcutDesc"), (XY{40, 40}));
}

TEST_F(SlotTooltipTest, theComparisonBoxGoesBesideTheTooltipOrLeftOfIt)
{
    UIShortcutSlot* slot = Build("");
    ASSERT_NE(slot, nullptr);
    TooltipSection own[4], worn[4];
    Sections(own, "T", "a\nb", "s", "e");
    Sections(worn, "W", "x", "y", "");
    slot->m_tooltipHasTitle = true;
    slot->m_mousePosition = {10, 10};
    slot->ShowTooltipSections(own, worn, true);
    CUIControlBase* box = Control("ShoutCut_Compare");
    ASSERT_TRUE(box->IsVisible());
    EXPECT_FALSE(Control("Compare_Expand")->IsVisible());
    // 90 + 50 wide, 12 + 12 high, right of the 160-pixel tooltip.
    EXPECT_EQ(box->GetExtent().x, 140);
    EXPECT_EQ(box->GetExtent().y, 24);
    EXPECT_EQ(At("ShoutCut_Compare"), (XY{200, 40}));
    EXPECT_EQ(At("Compare_title"), (XY{0, 0}));
    EXPECT_EQ(At("Compare_Desc"), (XY{0, 12}));
    EXPECT_EQ(At("Compare_additional"), (XY{90, 12}));
    // 800 - 80 - 600 = 120 pixels left on the right: the box goes to the tooltip's left.
    slot->LayoutTooltip(600, 300);
    EXPECT_EQ(At("GUIShortcutDesc1"), (XY{520, 222}));
    EXPECT_EQ(At("ShoutCut_Compare"), (XY{380, 222}));
    // Leaving the slot hides everything.
    UIEvent event;
    slot->OnMouseLeave(event);
    for (const char* name : {"GUIShortcutDesc1", "GUIShortcutDesc", "GUIShortcutDesc2", "GUIShortcutDesc3",
                             "ShoutCut_Compare"})
        EXPECT_FALSE(Control(name)->IsVisible()) << name;
}

TEST_F(SlotTooltipTest, withoutTheProfileOrLabelsNothingIsPlaced)
{
    UIShortcutSlot* slot = Build("", false);
    ASSERT_NE(slot, nullptr);
    TooltipSection own[4];
    Sections(own, "T", "a", "", "");
    slot->m_tooltipHasTitle = true;
    Control("GUIShortcutDesc")->SetPositionRaw(5, 6);
    slot->ShowTooltipSections(own, nullptr, false);
    EXPECT_EQ(LabelText("GUIShortcutDesc"), "a");
    EXPECT_EQ(At("GUIShortcutDesc"), (XY{5, 6}));
    // With the labels gone, showing and placing do nothing at all.
    Eval("GUIShortcutDesc.delete(); GUIShortcutDesc1.delete();");
    slot->ShowTooltipSections(own, nullptr, false);
    slot->LayoutTooltip(10, 10);
}

TEST_F(SlotTooltipTest, hoveringAnInventoryItemComparesItWithTheWornOne)
{
    UIShortcutSlot* slot = Build("SlotType = 1; SlotRow = 0; UpdateInterval = 0;");
    ASSERT_NE(slot, nullptr);
    const ItemTemplate& helmet = Template("ITEM04_1_002", 4, 1, "New Helm");
    const ItemTemplate& worn = Template("ITEM04_1_001", 4, 1, "Old Helm");
    m_player->SetInventorySlot(0, Make(helmet));
    m_player->SetEquipmentItem(1, Make(worn));
    UIEvent enter;
    enter.point = {10, 10};
    slot->OnMouseEnter(enter);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_NE(LabelText("GUIShortcutDesc1").find("New Helm"), std::string::npos);
    EXPECT_NE(LabelText("GUIShortcutDesc").find("Head Plate"), std::string::npos);
    ASSERT_TRUE(Control("ShoutCut_Compare")->IsVisible());
    const std::string title = LabelText("Compare_title");
    EXPECT_NE(title.find("Old Helm"), std::string::npos);
    const std::string tail = "\n<spush><color:FF0000><font:" SONG ":12><just:center>Current Equipment<spop>";
    ASSERT_GE(title.size(), tail.size());
    EXPECT_EQ(title.substr(title.size() - tail.size()), tail);
    // A left press hides the tooltip.
    slot->OnMouseDown(enter);
    EXPECT_FALSE(Control("GUIShortcutDesc1")->IsVisible());
    EXPECT_FALSE(Control("ShoutCut_Compare")->IsVisible());
    // Still over the slot, the next refresh shows it again; once the item has gone it hides.
    ASSERT_TRUE(slot->Refresh());
    EXPECT_TRUE(Control("GUIShortcutDesc1")->IsVisible());
    m_player->ClearInventorySlot(0);
    ASSERT_TRUE(slot->Refresh());
    EXPECT_FALSE(Control("GUIShortcutDesc1")->IsVisible());
    EXPECT_FALSE(Control("GUIShortcutDesc")->IsVisible());
    EXPECT_FALSE(Control("ShoutCut_Compare")->IsVisible());
}

TEST_F(SlotTooltipTest, theCombinedBuilderGivesTheFourSectionsAndFeedsTheChatHooks)
{
    const ItemTemplate& t = Template("ITEM02_1_001", 2, 1, "Rifle");
    OwnedItemShortcut shortcut = Make(t);
    CItem& item = *shortcut->Item;
    item.CurrentDurability = 5;
    item.MaxDurability = 100;
    TooltipSection a, b, c, d;
    RHXi32 out = 0;
    ASSERT_TRUE(BuildItemTooltipTexts(&item, a, b, c, d, 0, 1, 3, 0, &out));
    EXPECT_EQ(out, 1);
    ItemTooltipSource source;
    ASSERT_TRUE(ItemTooltipSource::FromItem(item, source));
    const ItemTooltipViewer viewer = ItemTooltipViewer::FromPlayer(*m_player);
    TooltipSection title, description, stats, expansion;
    UIShortcutSlot::BuildTitleSection(source, title, 1, 3, 0);
    UIShortcutSlot::BuildDescriptionSection(source, viewer, description, 1, 3, 0);
    UIShortcutSlot::BuildStatsSection(source, stats, 1, 3, 0);
    UIShortcutSlot::BuildExpansionSection(source, expansion, 1, 3, 0);
    EXPECT_STREQ(a.Text(), title.Text());
    EXPECT_STREQ(b.Text(), description.Text());
    EXPECT_STREQ(c.Text(), stats.Text());
    EXPECT_STREQ(d.Text(), expansion.Text());
    EXPECT_NE(std::string(b.Text()).find("<color:FF0000>5<spop>/100"), std::string::npos);

    // A long name is cut on a whole character inside the section.
    std::string longName;
    while (longName.size() < 5000)
        longName += "\xA1\xEF";
    ItemTemplate& named = Template("ITEM10_1_001", 10, 1, "x");
    named.Name = gStringTable->Intern(longName.c_str(), true);
    OwnedItemShortcut quest = Make(named);
    ASSERT_TRUE(BuildItemTooltipTexts(quest->Item, a, b, c, d, 1, 1, 0, 0, nullptr));
    EXPECT_LT(a.Length(), 1024u);
    EXPECT_EQ(a.Length() % 2, 1u) << "a title prefix of odd length and whole two-byte characters";

    // Without a template, without a player, or for a dead player: nothing.
    CItem bare;
    EXPECT_FALSE(BuildItemTooltipTexts(&bare, a, b, c, d, 0, 1, 0, 0, nullptr));
    EXPECT_TRUE(a.Empty());
    gPlayer = nullptr;
    EXPECT_FALSE(BuildItemTooltipTexts(&item, a, b, c, d, 0, 1, 0, 0, nullptr));
    gPlayer = m_player.get();

    // The chat list's hooks: the worn item at a slot, and a link's item by its code and values.
    m_player->SetEquipmentItem(9, Make(t));
    InstallItemTooltipHooks();
    ItemTooltipTexts texts;
    ASSERT_NE(MessageListHooks.equippedItemTexts, nullptr);
    ASSERT_TRUE(MessageListHooks.equippedItemTexts(2, 9, texts));
    EXPECT_NE(texts.title.find("Rifle"), std::string::npos);
    EXPECT_FALSE(MessageListHooks.equippedItemTexts(2, 10, texts));

    // A link typed into a chat edit names the repository's item of its id.
    ItemRecordFixture linked;
    linked.itemId = 21001;
    linked.code = "ITEM02_1_001";
    linked.kind = 2;
    linked.subKind = 1;
    linked.name = "Rifle";
    const std::vector<std::uint8_t> repository = ItemTableWriter::WriteRepository({linked});
    ASSERT_TRUE(g_ItemRepository.LoadBytes(repository.data(), repository.size(), "test"));
    ASSERT_NE(TextEditHooks.findItem, nullptr);
    TextEditItemInfo info;
    ItemLinkAttributes attributes;
    attributes.mask = 0x1;
    attributes.values[0] = 3;
    ASSERT_TRUE(TextEditHooks.findItem(21001, attributes, info));
    EXPECT_TRUE(info.hasTemplate);
    EXPECT_EQ(info.name, "Rifle");
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.code, "ITEM02_1_001");
    EXPECT_FALSE(TextEditHooks.findItem(21002, attributes, info));
    RemoveItemTooltipHooks();
    EXPECT_EQ(MessageListHooks.linkedItemTexts, nullptr);
    EXPECT_EQ(TextEditHooks.findItem, nullptr);
}

TEST_F(SlotTooltipTest, skillTargetsLearntSkillsAndTheLearningRequest)
{
    // The target test without a selection.
    SpellData spell;
    spell.Range = 10;
    EXPECT_FALSE(UIShortcutSlot::CanUseSkillOnTarget(nullptr));
    EXPECT_TRUE(UIShortcutSlot::CanUseSkillOnTarget(&spell));
    spell.TargetFlags = 4;
    EXPECT_FALSE(UIShortcutSlot::CanUseSkillOnTarget(&spell));
    spell.AreaRadius = 3.0f;
    EXPECT_TRUE(UIShortcutSlot::CanUseSkillOnTarget(&spell));
    gPlayer = nullptr;
    EXPECT_FALSE(UIShortcutSlot::CanUseSkillOnTarget(&spell));
    gPlayer = m_player.get();

    UIShortcutSlot* slot = Build("SlotType = 3; SlotCol = 2; SlotRow = 0;");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Eval("return S.IsLearnedSkill();"), "0");
    Learn({600});
    ASSERT_NE(m_player->GetSkillList().AddSecondarySkill(600, 0, 0, 2), nullptr);
    EXPECT_EQ(Eval("return S.IsLearnedSkill();"), "1");
    Eval("S.SetSlotType(0);");
    EXPECT_EQ(Eval("return S.IsLearnedSkill();"), "0");

    GameplayDoubles::CapturingGameConn connection;
    connection.SetControlObject(m_player.get());
    Spell(600, 1, "Leap");
    Eval("GamePlay::LearnAndUpgradeSkill(3, 600);");
    ASSERT_EQ(connection.PostedCount(), 1u);
    const CClientGamePlayEvent* request = connection.Posted(0);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetRequestCode(), 19u);
    EXPECT_EQ(request->GetShortCount(), 0);
    ASSERT_EQ(request->GetIntCount(), 2);
    EXPECT_EQ(request->GetIntArg(0), 1);
    EXPECT_EQ(request->GetIntArg(1), 600);
    {
        ConsoleCapture console;
        Eval("GamePlay::LearnAndUpgradeSkill(3, 601); GamePlay::LearnAndUpgradeSkill(3, 0);");
        EXPECT_TRUE(console.Contains("client:Player::LearnSkill: PSpellData p = g_SpellData.Find(iSkillId) FAILED"));
    }
    EXPECT_EQ(connection.PostedCount(), 1u);
}
