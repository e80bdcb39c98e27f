// The suit equipment panel: suits grouped in slot order, the box texts, the rows of four, the width
// by suit count, the clip at the window's right edge, and the ends without a panel.
#include "GamePlay/Interface/SuitEquipmentFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/SuitRepository.h"
#include "GameplayScriptFixture.h"
#include "ItemTableWriter.h"
#include "Platform/Display.h"
#include "Script/Objects/ObjectRegistry.h"
#include "SuitTableWriter.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIControlBase.h"

namespace
{
// Each line of a label is 10 pixels high.
void LineLayout(CUITextLabel& label)
{
    const std::string text(label.GetText(), label.GetTextLength());
    label.SetRectRaw(label.GetPosition(),
                     {label.GetExtent().x, 10 * static_cast<RHXi32>(std::count(text.begin(), text.end(), '\n') + 1)});
}

constexpr RHXi32 kSuitCount = 14;
constexpr RHXi32 kBoxCount = 14;

// "ITEM02_1_0kk" for part k of a suit.
std::string PartCode(RHXi32 suit, RHXi32 part)
{
    char code[32];
    std::snprintf(code, sizeof code, "ITEM02_%d_%03d", suit % 10, suit / 10 * 10 + part);
    return code;
}

class SuitEquipmentFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        SetSuitLabelLayout(LineLayout);
        // Suits 1 to 14 of three parts each; two worn parts give the bonus "Swift*Strong*Wise".
        std::vector<ItemRecordFixture> items;
        std::vector<SuitFixture> suits;
        for (RHXi32 s = 1; s <= kSuitCount; ++s)
        {
            SuitFixture suit;
            suit.id = static_cast<std::uint32_t>(s);
            suit.name = "Suit" + std::to_string(s);
            for (RHXi32 p = 0; p < 3; ++p)
            {
                ItemRecordFixture item;
                item.code = PartCode(s, p);
                item.itemId = static_cast<std::uint32_t>(ItemCode::ToNumber(item.code.c_str()));
                item.kind = 2;
                item.name = "Part" + std::to_string(s) + "-" + std::to_string(p);
                items.push_back(item);
                suit.members.push_back(item.code);
            }
            SuitBonusFixture one, two;
            one.id = 1;
            one.name = "";
            two.id = 2;
            two.name = "Swift*Strong*Wise";
            suit.bonuses = {one, two};
            suits.push_back(suit);
        }
        const std::vector<std::uint8_t> itemBytes = ItemTableWriter::WriteRepository(items);
        ASSERT_TRUE(g_ItemRepository.LoadBytes(itemBytes.data(), itemBytes.size(), "items"));
        const std::vector<std::uint8_t> suitBytes = WriteSuitTable(suits);
        ASSERT_TRUE(g_SuitRepository.LoadBytes(suitBytes.data(), suitBytes.size(), "suits"));

        m_console.Define("CloseSuitEquip");
        m_window = Add<CUIControlBase>("GUIWindow09");
        m_window->SetRectRaw({100, 50}, {300, 400});
        // The top layer deletes its members with it.
        m_top = Add<CUIControlBase>("GUIWindow01_Top");
        Member("GUIWindow01_Other");
        m_panel = Member("SuitEquitment_Display");
        m_panel->SetRectRaw({7, 8}, {9, 10});
        m_panel->Hide();
        Member("GUIWindow01_Last");
        for (RHXi32 k = 0; k < kBoxCount; ++k)
        {
            Add<CUIControlBase>("SuitEquitment_Sub_Display" + std::to_string(k))->Hide();
            for (const char* label : {"GUIShortcutDesc_Title", "GUIShortcutDesc_Text", "GUIShortcutDesc_JiangLi"})
                Add<CUITextLabel>(label + std::to_string(k))->SetRectRaw({0, 0}, {200, 1});
        }
        Platform::SetWindowClientSize(1024, 768);
    }
    void TearDown() override
    {
        SetSuitLabelLayout(nullptr);
        m_controls.reset();
        Fixture::TearDown();
        g_SuitRepository.Clear();
        g_ItemRepository.Clear();
    }
    template <class T> T* Add(const std::string& name)
    {
        T* control = new T();
        EXPECT_TRUE(m_controls->Add(name, control));
        return control;
    }
    // A control of the top layer, registered under the name.
    CUIControlBase* Member(const char* name)
    {
        auto* control = new CUIControlBase();
        EXPECT_TRUE(control->RegisterWithName(name));
        m_top->AddObject(control);
        return control;
    }
    template <class T> static T* Find(const std::string& name) { return dynamic_cast<T*>(LookupObject(name.c_str())); }
    // Wears parts of the suits: for each suit the number of its parts, filling slots in order.
    void Wear(const std::vector<std::pair<RHXi32, RHXi32>>& suitParts)
    {
        RHXi32 slot = 0;
        for (const auto& [suit, parts] : suitParts)
            for (RHXi32 p = 0; p < parts; ++p)
                ASSERT_TRUE(m_player->SetEquipmentItem(slot++, MakeOwnedItemShortcut(PartCode(suit, p).c_str(), 1)));
    }
    static std::string Rect(const CUIControlBase* control)
    {
        return std::to_string(control->GetPosition().x) + "," + std::to_string(control->GetPosition().y) + " " +
               std::to_string(control->GetExtent().x) + "x" + std::to_string(control->GetExtent().y);
    }
    static std::string Text(RHXi32 k, const char* label)
    {
        const auto* control = Find<CUITextLabel>(label + std::to_string(k));
        return control ? std::string(control->GetText(), control->GetTextLength()) : "missing";
    }

    GameplayDoubles::RecordingConsole m_console;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
    CUIControlBase* m_window = nullptr;
    CUIControlBase* m_top = nullptr;
    CUIControlBase* m_panel = nullptr;
};
} // namespace

TEST_F(SuitEquipmentFunctionsTest, twoSuitsGiveTwoBoxesInSlotOrderAndAPanel400Wide)
{
    // A part of suit 5 is worn before two of suit 3.
    ASSERT_TRUE(m_player->SetEquipmentItem(0, MakeOwnedItemShortcut(PartCode(5, 0).c_str(), 1)));
    ASSERT_TRUE(m_player->SetEquipmentItem(1, MakeOwnedItemShortcut(PartCode(3, 0).c_str(), 1)));
    ASSERT_TRUE(m_player->SetEquipmentItem(4, MakeOwnedItemShortcut(PartCode(3, 2).c_str(), 1)));

    Eval("GetSuiEquipment(1)");

    EXPECT_EQ(Text(0, "GUIShortcutDesc_Title"),
              "<lmargin:8><spush><font:宋体:14><color:29EF01><just:center>Suit5 ( 1/3 )<spop>");
    EXPECT_EQ(Text(1, "GUIShortcutDesc_Title"),
              "<lmargin:8><spush><font:宋体:14><color:29EF01><just:center>Suit3 ( 2/3 )<spop>");
    EXPECT_EQ(Text(1, "GUIShortcutDesc_Text"),
              "<lmargin:8><spush><font:宋体:12><color:29EF01>Part3-0\nPart3-2\n<spop>");
    EXPECT_EQ(Text(1, "GUIShortcutDesc_JiangLi"),
              "<lmargin:8><spush><font:宋体:12><color:29EF01>Swift\nStrong\nWise<spop>")
        << "two asterisks give three lines";
    EXPECT_EQ(Text(0, "GUIShortcutDesc_JiangLi"), "<lmargin:8><spush><font:宋体:12><color:29EF01>")
        << "an empty bonus keeps the opening tags only";

    // Box 0: title 10, parts 20 (two lines), bonus 10; each below the one above less a pixel.
    EXPECT_EQ(Rect(Find<CUIControlBase>("GUIShortcutDesc_Text0")), "0,9 200x20");
    EXPECT_EQ(Rect(Find<CUIControlBase>("GUIShortcutDesc_JiangLi0")), "0,29 200x10");
    EXPECT_EQ(Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display0")), "0,0 200x40");
    // Box 1: title 10, parts 30, bonus 30.
    EXPECT_EQ(Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display1")), "200,0 200x70");
    EXPECT_TRUE(Find<CUIControlBase>("SuitEquitment_Sub_Display1")->IsVisible());
    EXPECT_FALSE(Find<CUIControlBase>("SuitEquitment_Sub_Display2")->IsVisible());
    EXPECT_TRUE(m_panel->IsVisible());
    EXPECT_EQ(Rect(m_panel), "400,50 400x70") << "at the character window's right edge and top";
    EXPECT_EQ(m_top->At(m_top->Count() - 1), m_panel) << "drawn in front of the top layer";
}

TEST_F(SuitEquipmentFunctionsTest, fiveSuitsMakeTheRowWideWithTheFifthBoxBelowTheFirst)
{
    Wear({{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 1}});
    Eval("GetSuiEquipment(1)");
    // Rows: boxes of one part are 10 + 20 + 10 high, of two parts 10 + 30 + 30.
    EXPECT_EQ(Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display3")), "600,0 200x40");
    EXPECT_EQ(Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display4")), "0,70 200x40");
    EXPECT_EQ(Rect(m_panel), "224,50 800x110") << "moved left to end at the window's edge";
}

TEST_F(SuitEquipmentFunctionsTest, thePanelIsClippedAtTheRightEdgeOfTheWindow)
{
    struct Case
    {
        RHXi32 clientWidth;
        const char* rect;
    } const cases[] = {{1024, "400,50 200x40"}, {600, "400,50 200x40"}, {599, "399,50 200x40"}, {150, "-50,50 200x40"}};
    Wear({{1, 1}});
    for (const Case& c : cases)
    {
        Platform::SetWindowClientSize(c.clientWidth, 768);
        Eval("GetSuiEquipment(1)");
        EXPECT_EQ(Rect(m_panel), c.rect) << c.clientWidth;
    }
}

TEST_F(SuitEquipmentFunctionsTest, withoutSuitPartsTheMessageIsShownAndThePanelKeepsItsState)
{
    ASSERT_TRUE(m_player->SetEquipmentItem(0, MakeOwnedItemShortcut(PartCode(1, 0).c_str(), 1)));
    g_SuitRepository.Clear();
    Eval("GetSuiEquipment(1)");
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "You're not equip suit.");
    EXPECT_EQ(m_chat.middleLines[0].colourCode, 2);
    EXPECT_FALSE(m_panel->IsVisible());
    EXPECT_EQ(Rect(m_panel), "7,8 9x10");
}

TEST_F(SuitEquipmentFunctionsTest, thirteenSuitsEndTheLayoutAndThePanelKeepsItsPlace)
{
    std::vector<std::pair<RHXi32, RHXi32>> worn;
    for (RHXi32 s = 1; s <= 13; ++s)
        worn.push_back({s, 1});
    Wear(worn);
    const std::string thirteenth = Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display12"));
    Eval("GetSuiEquipment(1)");
    EXPECT_EQ(Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display11")), "600,80 200x40");
    EXPECT_EQ(Rect(Find<CUIControlBase>("SuitEquitment_Sub_Display12")), thirteenth) << "not laid out";
    EXPECT_EQ(Rect(m_panel), "7,8 9x10");
}

TEST_F(SuitEquipmentFunctionsTest, zeroClosesThePanelAndMissingWindowsEndWithoutPlacingIt)
{
    Wear({{1, 2}});
    Eval("GetSuiEquipment(0)");
    EXPECT_EQ(m_console.Calls(), (std::vector<std::string>{"CloseSuitEquip()"}));
    EXPECT_FALSE(m_panel->IsVisible());

    for (const char* missing : {"GUIWindow09", "GUIWindow01_Top"})
    {
        SCOPED_TRACE(missing);
        CObjectBase* window = LookupObject(missing);
        ASSERT_NE(window, nullptr);
        window->Unregister();
        Eval("GetSuiEquipment(1)");
        EXPECT_FALSE(m_panel->IsVisible());
        EXPECT_EQ(Rect(m_panel), "7,8 9x10");
        EXPECT_TRUE(window->RegisterWithName(missing));
    }

    m_connection->SetControlObject(nullptr);
    m_console.Clear();
    Eval("GetSuiEquipment(0)");
    EXPECT_TRUE(m_console.Calls().empty()) << "nothing without a player";
}
