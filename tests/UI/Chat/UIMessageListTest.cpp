// The chat message list on a script-built screen: AddMsg heads and wraps with the synthetic font,
// the scanner's sequences, the line limits, bounds and scrolling, name clicks reaching the chat
// protocol's double and "OnUpdata2", Ctrl+click link copying, the item tooltip, each list's own
// name regions, line keys and the line colours as drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Input/InputState.h"
#include "Platform/Display.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Text/UITextEdit.h"
#include "UI/Controls/UITextLabel.h"

namespace
{
// The synthetic font: 8 pixels a character. ContentSize 100 with TextOffset 0 gives lines of
// 100 - 5 = 95 pixels: 11 characters.
constexpr int kRow = 20;

std::vector<std::string> gWhispers, gContextTargets, gSounds;
std::vector<RHXi32> gCursorModes;
bool gRefuseWhisper = false;
std::string gTooltipCode;

bool WhisperDouble(const char* name)
{
    gWhispers.push_back(name);
    return !gRefuseWhisper;
}

void ContextDouble(const char* name)
{
    gContextTargets.push_back(name);
}

void SoundDouble(const char* name, RHXi32)
{
    gSounds.push_back(name ? name : "");
}

void CursorDouble(RHXi32 mode)
{
    gCursorModes.push_back(mode);
}

bool ItemDouble(RHXu32 id, const ItemLinkAttributes&, TextEditItemInfo& info)
{
    if (id != 1234)
        return false;
    info = {true, "Sword", 1, 0, 2, "ITEM0-1-234"};
    return true;
}

bool TooltipDouble(const UIMessageList::ItemRegion& region, ItemTooltipTexts& texts, RHXi32& kind, RHXi32& subKind)
{
    gTooltipCode = region.itemCode;
    texts = {"Sword", "A blade", "", ""};
    kind = 1;
    subKind = 1;
    return true;
}

bool EquippedDouble(RHXi32 slotType, RHXi32 slotIndex, ItemTooltipTexts& texts)
{
    if (slotType != 2 || slotIndex != 13)
        return false;
    texts = {"Old sword", "Worn", "", ""};
    return true;
}

// A link to item 1234 with maximum 99, current 50, level 0, time 299 and no attributes.
std::string SwordLink()
{
    UIMessageList::ItemRegion region;
    region.itemCode = "ITEM0-1-234";
    region.maximum = 99;
    region.current = 50;
    region.time = 299;
    char out[160];
    EXPECT_TRUE(UIMessageList::EncodeItemLink(region, out, sizeof out));
    return out;
}

UIMessageList* List(const char* name)
{
    return dynamic_cast<UIMessageList*>(LookupObject(name));
}

// A line as text: text runs as they are, the other tags in angle brackets.
std::string Describe(const UIMessageList::TagList& tags)
{
    std::string out;
    for (const UIMessageList::Tag& tag : tags)
        switch (tag.kind)
        {
        case UIMessageList::Tag::KindString: out += tags.Text(tag); break;
        case UIMessageList::Tag::KindImage: out += "<img" + std::to_string(tag.index) + ">"; break;
        case UIMessageList::Tag::KindItem: out += "<" + std::string(tags.Text(tag)) + ">"; break;
        default: out += "<code" + std::to_string(tag.codeFlag) + "," + std::to_string(tag.codeNumber) + ">";
        }
    return out;
}

std::vector<std::string> Lines(const UIMessageList* list)
{
    std::vector<std::string> out;
    for (const auto& entry : list->Entries())
        out.push_back(std::to_string(entry->channel) + ":" + Describe(entry->tags));
    return out;
}

class MessageListTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        ASSERT_TRUE(
            WriteProfileBitmap(m_dir.Path("ui/gui/chat.png"), ProfileBitmapLayout::Uniform(50, 10, 8, 8)));
        Rescan();
        // A full-size client: the list's sizes are not scaled to the screen here.
        Platform::SetWindowClientSize(1024, 768);
        gWhispers.clear();
        gContextTargets.clear();
        gSounds.clear();
        gCursorModes.clear();
        gRefuseWhisper = false;
        gTooltipCode.clear();
        MessageListHooks = UIMessageListHooks{};
        MessageListHooks.setWhisperTarget = WhisperDouble;
        MessageListHooks.setContextTarget = ContextDouble;
        TextEditHooks.findItem = ItemDouble;
        UIControlHooks::SetSoundPlayer(SoundDouble);
        UIControlHooks::SetCursorModeSetter(CursorDouble);
        Eval("$named = \"\"; $flashes = 0; $menu = \"\";"
             "function OnUpdata2(%name) { $named = $named @ %name @ \";\"; }"
             "function UISetDownButtonFlash() { $flashes++; }"
             "function OpenChatRightButtonWnd(%x, %y) { $menu = %x SPC %y; }");
    }
    void TearDown() override
    {
        MessageListHooks = UIMessageListHooks{};
        TextEditHooks.findItem = nullptr;
        UIControlHooks::SetSoundPlayer(nullptr);
        UIControlHooks::SetCursorModeSetter(nullptr);
        UITest::ListCanvasTest::TearDown();
    }
    static std::string ListFields(const char* name, int y, const std::string& extra = "")
    {
        return std::string("new UIMessageList(") + name + ") { profile = ChatProfile; position = \"0 " +
               std::to_string(y) + "\"; extent = \"120 20\"; EntrySize = \"120 20\"; ContentSize = \"100 60\";"
               " TextOffset = 0; TypeText[1] = \"[W]\"; Colors[1] = \"0 255 0 255\"; Colors[15] = \"0 0 255 255\";"
               " Colors[0] = \"255 255 0 255\"; " +
               extra + " };";
    }
    // The main chat list and its companion, a battle list and a list of no special name, each in
    // a clipping group of its own 60 high.
    void Build(const std::string& extra = "")
    {
        std::string script =
            "new CUIStyle(ChatProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
            " bitmap = \"ui/gui/chat\"; modal = true; };"
            "new CUIStyle(EditProfile) { fontType = \"Pinned\"; fontSize = 12; canKeyFocus = true; modal = true; };"
            "new CUIControlBase(Content) { extent = \"160 120\"; profile = ChatProfile;";
        const char* names[] = {"UiChatTextDisplay", "UiChatTextDisplay_First", "UiBattleMsgDisplay", "Plain"};
        for (int i = 0; i < 4; ++i)
            script += std::string(" new CUIControlBase(Box") + std::to_string(i) +
                      ") { profile = ChatProfile; position = \"0 " + std::to_string(i == 0 ? 0 : 60) +
                      "\"; extent = \"120 60\"; visible = \"" + (i == 0 ? "1" : "0") +
                      "\"; " + ListFields(names[i], 0, extra) + " };";
        script += " new CUITextEdit(UichatText) { profile = EditProfile; position = \"0 100\"; extent = \"160 20\";"
                  " maxLength = 200; }; };";
        Screen(script);
        Frame();
        ASSERT_NE(Main(), nullptr);
    }
    static UIMessageList* Main() { return List("UiChatTextDisplay"); }
    static std::string Named() { return Con::getVariable("$named"); }
};

TEST_F(MessageListTest, addMsgBuildsTheHeadsAndWrapsByCharacterOnTheChannelTable)
{
    Build();
    struct Case
    {
        int channel;
        const char* text;
        const char* name1;
        const char* name2;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {0, "hello", "", "", {"0:hello"}},
        {1, "hi", "Bob", "", {"1:[W][Bob]Spe", "15:ak:hi"}},
        {5, "psst", "", "Ann", {"5:You whisper", "19: to [Ann]: ", "19:psst"}},
        {5, "yo", "Ann", "", {"5:[Ann]whispe", "19:r to you:yo"}},
        {5, "both", "A", "B", {}},
        {10, "ignored", "", "", {}},
        {13, "battle", "", "", {}},
        {11, "n", "Cy", "", {"11:[Cy]n"}},
        {11, "n", "", "", {"11:n"}},
        {12, "g", "", "", {"12:[GM]g"}},
        {0, "ab#2cd#50#51", "", "", {"0:ab<img1>cd<img49><img4>1"}},
        {0, "T&\x02\x03\x02" "C@x", "", "", {"0:<code1,12>x"}},
        {0, "T&\x02\x03\x09" "C@#0", "", "", {"0:T&\x02\x03\x09" "C@#0"}},
        // A trail byte that reads "T" belongs to its character and starts no code.
        {0, "\xB0T&\x02\x03\x02" "C@", "", "", {"0:\xB0T&\x02\x03\x02" "C@"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Eval("UiChatTextDisplay.Clear();");
        gSounds.clear();
        Con::callMethod(Main(), 6, "AddMsg", std::to_string(c.channel).c_str(), c.text, c.name1, c.name2, "0");
        EXPECT_EQ(Lines(Main()), c.lines);
        EXPECT_EQ(Main()->NodeCount(), static_cast<RHXi32>(c.lines.size()));
    }
    EXPECT_EQ(gSounds, std::vector<std::string>{}); // the last case played nothing
    Eval("UiChatTextDisplay.Clear(); UiChatTextDisplay.AddMsg(5, \"yo\", \"Ann\", \"\", 0);");
    EXPECT_EQ(gSounds, std::vector<std::string>{"GUI_0021"});
}

TEST_F(MessageListTest, linksBecomeItemTagsAndUnknownItemsStayText)
{
    Build();
    const std::string link = SwordLink();
    Main()->AddLine(("a" + link + "b").c_str());
    EXPECT_EQ(Lines(Main()), std::vector<std::string>{"0:a<[Sword]>b"});
    const UIMessageList::TagList& tags = Main()->Entries()[0]->tags;
    ASSERT_EQ(tags[1].kind, UIMessageList::Tag::KindItem);
    const UIMessageList::ItemRegion& item = tags.Item(tags[1]);
    EXPECT_EQ(item.itemCode, "ITEM0-1-234");
    EXPECT_EQ(item.maximum, 99);
    EXPECT_EQ(item.current, 50);
    EXPECT_EQ(item.time, 299);
    EXPECT_EQ(std::vector<int>({item.colour.r, item.colour.g, item.colour.b}), std::vector<int>({2, 146, 232})); // kind 1: by the grade value 2, blue
    ASSERT_EQ(Main()->Entries()[0]->tags.Items().size(), 1u);
    EXPECT_EQ(Main()->Entries()[0]->tags.Items()[0].left, 8);
    EXPECT_EQ(Main()->Entries()[0]->tags.Items()[0].right, 8 + 7 * 8);

    Eval("UiChatTextDisplay.Clear();");
    std::string unknown = link;
    unknown[6] = '\x05'; // another id
    UIMessageList::ParseText(*Main(), unknown.c_str());
    ASSERT_EQ(UIMessageList::ParsedTags().size(), 1u);
    EXPECT_EQ(Describe(UIMessageList::ParsedTags()), unknown);
    // A link cut short by the end of the message is text too.
    UIMessageList::ParseText(*Main(), link.substr(0, 20).c_str());
    EXPECT_EQ(Describe(UIMessageList::ParsedTags()), link.substr(0, 20));
}

// The scanner reads plain text in blocks and the layout places whole tags at once: wherever the
// sequences fall against the blocks, the tags, their widths (as the font measures their texts)
// and the lines come out as a character-by-character reading gives them.
TEST_F(MessageListTest, sequencesAnywhereInTheTextScanAndMeasureAsTheFontDoes)
{
    Build();
    UIMessageList* list = Main();
    CGraphicFont* font = list->ListFont();
    ASSERT_NE(font, nullptr);
    const std::string link = SwordLink();
    for (size_t prefix = 0; prefix < 40; ++prefix)
        for (const int width : {60, 100, 400, 2000})
        {
            // Past 30, a lead longer than a line keeps inside itself.
            const std::string lead =
                std::string(prefix, static_cast<char>('a' + prefix % 26)) + (prefix > 30 ? std::string(90, 'q') : "");
            const std::string message = lead + "#12T&\x02\x03\x02" "C@\xB0\xA1" + link + "xyz#7#8#9#1#2#3";
            const std::string expected =
                lead + "<img11><code1,12>\xB0\xA1<[Sword]>xyz<img6><img7><img8><img0><img1><img2>";
            UIMessageList::ParseText(*list, message.c_str());
            const UIMessageList::TagList& parsed = UIMessageList::ParsedTags();
            ASSERT_EQ(Describe(parsed), expected) << prefix;
            for (const UIMessageList::Tag& tag : parsed)
            {
                if (tag.kind == UIMessageList::Tag::KindString || tag.kind == UIMessageList::Tag::KindItem)
                {
                    EXPECT_EQ(tag.width, font->getTextWidthN(parsed.Text(tag).data(), tag.length)) << prefix;
                }
            }
            Eval("UiChatTextDisplay.Clear();");
            list->m_contentSize.x = width;
            list->LayOutParsedTags(1, message, "0", nullptr, false, 0, false);
            std::string laid;
            for (const auto& entry : list->Entries())
            {
                RHXi32 x = 0;
                for (const UIMessageList::Tag& tag : entry->tags)
                {
                    if (tag.kind == UIMessageList::Tag::KindString)
                    {
                        EXPECT_EQ(tag.width, font->getTextWidthN(entry->tags.TextData(tag), tag.length));
                    }
                    x += tag.width;
                }
                EXPECT_TRUE(x <= width - 5 || entry->tags.size() == 1) << prefix << " " << width;
                laid += Describe(entry->tags);
            }
            EXPECT_EQ(laid, expected) << prefix << " " << width;
            // Wide lines hold it all: more tags and more text than a line keeps inside itself.
            if (width == 2000 && prefix > 30)
            {
                EXPECT_EQ(list->Entries().size(), 1u);
            }
        }
}

TEST_F(MessageListTest, boundedMessagesAndTagsWiderThanTheLineStillMakeProgress)
{
    Build();
    // 2,000 bytes of text: cut at 1,023 (a double-byte character is never split).
    std::string longText(1022, 'x');
    longText += "\xB0\xA1\xB0\xA1";
    for (int i = 0; i < 1000; ++i)
        longText += 'y';
    Main()->AddLine(longText.c_str());
    std::string all;
    for (const auto& entry : Main()->Entries())
        all += Describe(entry->tags);
    EXPECT_EQ(all, std::string(1022, 'x'));
    // Lines narrower than one character: every character and emoticon alone on its line.
    Eval("UiChatTextDisplay.Clear(); UiChatTextDisplay.SetContentSize(10, 60);");
    Main()->AddLine("ab#1\xB0\xA1");
    EXPECT_EQ(Lines(Main()), (std::vector<std::string>{"0:a", "14:b", "14:<img0>", "14:\xB0\xA1"}));
    // A lone lead byte at the end is kept as text.
    Eval("UiChatTextDisplay.Clear(); UiChatTextDisplay.SetContentSize(100, 60);");
    Main()->AddLine("z\xB0");
    EXPECT_EQ(Lines(Main()), std::vector<std::string>{"0:z\xB0"});
}

TEST_F(MessageListTest, theLineLimitTrimsLinesAndRegionsTogetherAndScrollingReachesTheLastLine)
{
    Build();
    for (int i = 0; i < 105; ++i)
        Eval("UiChatTextDisplay.AddMsg(11, \"m" + std::to_string(i) + "\", \"P" + std::to_string(i) + "\", \"\", 0);");
    UIMessageList* list = Main();
    ASSERT_EQ(list->Entries().size(), 100u);
    ASSERT_EQ(list->NameRegions().size(), 100u);
    EXPECT_EQ(Describe(list->Entries()[0]->tags), "[P5]m5");
    EXPECT_EQ(list->NameRegions()[0].name, "P5");
    EXPECT_EQ(list->NameRegions()[99].name, "P104");
    // Adding lines never changes the visible size, so the bottom stays reachable.
    EXPECT_EQ(list->m_contentSize.x, 100);
    EXPECT_EQ(list->m_contentSize.y, 60);
    EXPECT_EQ(list->GetExtent().y, 100 * kRow);
    EXPECT_EQ(list->ScrollPos().y, 100 * kRow - 60);
    EXPECT_EQ(list->GetPosition().y, -(100 * kRow - 60));
    EXPECT_EQ(Con::getIntVariable("$flashes", -1), 0);

    // Scrolled up by the arrow: new lines flash the button and the view stays on its lines.
    Eval("UiChatTextDisplay.ScrollUpArrow();");
    const RHXi32 before = list->ScrollPos().y;
    EXPECT_EQ(before, 100 * kRow - 60 - kRow);
    Eval("UiChatTextDisplay.AddMsgSys(\"new\");");
    EXPECT_EQ(Con::getIntVariable("$flashes", -1), 1);
    EXPECT_EQ(list->ScrollPos().y, before - kRow);
    Eval("UiChatTextDisplay.ScrollDown();");
    EXPECT_TRUE(list->AutoScroll());
    EXPECT_EQ(list->ScrollPos().y, 100 * kRow - 60);
    Eval("UiChatTextDisplay.Clear();");
    EXPECT_EQ(list->NodeCount(), 0);
    EXPECT_EQ(list->GetPosition().y, 0);
    EXPECT_EQ(Eval("return UiChatTextDisplay.GetNodeCount();"), "0");
}

TEST_F(MessageListTest, aClickOnANameWhispersThroughTheChatProtocolAndStoresThePlayerCode)
{
    Build();
    // "[W]" is 24 pixels: the name "[Bob]" spans 24 .. 64 of line 0.
    Eval("UiChatTextDisplay.AddMsg(1, \"T&\x02\x03\x02" "C@hi\", \"Bob\", \"\", 0);"
         "UiChatTextDisplay.AddMsg(0, \"plain\", \"\", \"\", 0);");
    // "[W][Bob]Speak:hi" takes two lines, then the plain line.
    ASSERT_EQ(Main()->NodeCount(), 3);
    Click(63, 5);
    EXPECT_EQ(gWhispers, std::vector<std::string>{"Bob"});
    EXPECT_EQ(Named(), "Bob;");
    EXPECT_EQ(Eval("return UiChatTextDisplay.GetPlayerTranInfo();"), std::string("T&\x02\x03\x02" "C@"));
    // The right edge itself is outside for a click, inside for the move's cursor.
    Click(64, 5);
    EXPECT_EQ(gWhispers.size(), 1u);
    gCursorModes.clear();
    MoveTo(64, 6);
    ASSERT_FALSE(gCursorModes.empty());
    EXPECT_EQ(gCursorModes.back(), 4);
    MoveTo(70, 6);
    EXPECT_EQ(gCursorModes.back(), 0);
    // The continuation line 1 has no name; a refused target (the player's own name) calls no script.
    Click(30, kRow + 5);
    EXPECT_EQ(gWhispers.size(), 1u);
    gRefuseWhisper = true;
    Click(30, 5);
    EXPECT_EQ(gWhispers.size(), 2u);
    EXPECT_EQ(Named(), "Bob;");
    // A right click opens the name's window with the name as the context target.
    Click(30, 5, kRightButton);
    EXPECT_EQ(gContextTargets, std::vector<std::string>{"Bob"});
    EXPECT_EQ(Con::getVariable("$menu"), std::string("35 5"));
}

TEST_F(MessageListTest, aNameWithAQuoteTravelsOnlyAsAnArgument)
{
    Build();
    Eval("$hacked = 0;");
    Main()->AddMessage(1, "hi", UIMessageList::ChannelSpeech, "x\");$hacked=1;(\"", false, 0);
    Click(30, 5);
    EXPECT_EQ(Named(), "x\");$hacked=1;(\";");
    EXPECT_EQ(Con::getIntVariable("$hacked", -1), 0);
}

TEST_F(MessageListTest, eachListKeepsItsOwnNameRegions)
{
    Build();
    Eval("UiChatTextDisplay.AddMsg(11, \"hi\", \"Bob\", \"\", 0);");
    UIMessageList* battle = List("UiBattleMsgDisplay");
    Eval("Box2.setVisible(true); Box0.setVisible(false);");
    battle->AddBattleLine("You hit the wolf");
    Frame();
    ASSERT_EQ(battle->NodeCount(), 2);
    EXPECT_TRUE(battle->NameRegions().empty());
    EXPECT_EQ(Lines(battle), (std::vector<std::string>{"13:You hit the", "27: wolf"}));
    // A click where the main list's line 0 has its name names nobody here.
    Click(30, 65);
    EXPECT_TRUE(gWhispers.empty());
    // Clearing the battle list leaves the main list's regions: the last whisper still works.
    Eval("UiBattleMsgDisplay.Clear(); Box0.setVisible(true);");
    EXPECT_EQ(Main()->NameRegions().size(), 1u);
    Eval("GamePlay::SetLastWhisper();");
    EXPECT_EQ(gWhispers, std::vector<std::string>{"Bob"});
    EXPECT_EQ(Named(), "Bob;");
    EXPECT_EQ(Main()->GetPlayerCode(), std::string("T&\x01\x01\x01" "C@"));
    // A last line without a name (here a continuation line) whispers to nobody.
    Eval("UiChatTextDisplay.AddMsg(1, \"hi\", \"Ann\", \"\", 0); GamePlay::SetLastWhisper();");
    EXPECT_EQ(gWhispers.size(), 1u);
    // With nothing in the main list, SetLastWhisper does nothing.
    Eval("UiChatTextDisplay.Clear(); GamePlay::SetLastWhisper();");
    EXPECT_EQ(gWhispers.size(), 1u);
}

TEST_F(MessageListTest, ctrlClickCopiesTheLinkIntoTheChatInputAndAPlainClickShowsTheTooltip)
{
    Build();
    Eval("new CUIStyle(TipProfile) { fontType = \"Pinned\"; fontSize = 12; };"
         "new CUIControlBase(GUIWindow01_Top) { profile = TipProfile; extent = \"160 120\";"
         " new CUIControlBase(GUIWindow47) { profile = TipProfile; visible = false; extent = \"100 60\";"
         "  new CUITextLabel(GUIWindow47_title) { profile = TipProfile; extent = \"80 16\"; };"
         "  new CUITextLabel(GUIWindow47_Desc) { profile = TipProfile; extent = \"80 16\"; };"
         "  new CUITextLabel(GUIWindow47_additional) { profile = TipProfile; extent = \"10 16\"; };"
         "  new CUITextLabel(GUIWindow47_Expand) { profile = TipProfile; extent = \"80 16\"; };"
         "  new CUIControlBase(GUIWindow47_close) { profile = TipProfile; extent = \"16 16\"; }; };"
         " new CUIControlBase(GUIWindow47_Compare) { profile = TipProfile; visible = false; extent = \"100 60\";"
         "  new CUITextLabel(GUIWindow47_Compare_title) { profile = TipProfile; extent = \"60 16\"; };"
         "  new CUITextLabel(GUIWindow47_Compare_Desc) { profile = TipProfile; extent = \"60 16\"; };"
         "  new CUITextLabel(GUIWindow47_Compare_additional) { profile = TipProfile; extent = \"10 16\"; };"
         "  new CUITextLabel(GUIWindow47_Compare_Expand) { profile = TipProfile; extent = \"60 16\"; }; }; };"
         "Content.add(GUIWindow01_Top);");
    Frame();
    const std::string link = SwordLink();
    Main()->AddLine(("a" + link).c_str());
    auto* edit = dynamic_cast<CUITextEdit*>(LookupObject("UichatText"));
    ASSERT_NE(edit, nullptr);
    SetModifierBits(4);
    Click(20, 5); // on "[Sword]", 8 .. 64
    SetModifierBits(0);
    EXPECT_EQ(std::string(edit->GetScriptValue()), link);
    EXPECT_TRUE(gTooltipCode.empty());
    // Without Ctrl: no tooltip while the item layers are missing, then the tooltip with its
    // comparison once they answer.
    Click(20, 5);
    EXPECT_FALSE(CUIControlBase::AsControl(LookupObject("GUIWindow47"))->IsVisible());
    MessageListHooks.linkedItemTexts = TooltipDouble;
    MessageListHooks.equippedItemTexts = EquippedDouble;
    Click(20, 5);
    EXPECT_EQ(gTooltipCode, "ITEM0-1-234");
    CUIControlBase* window = CUIControlBase::AsControl(LookupObject("GUIWindow47"));
    CUIControlBase* compare = CUIControlBase::AsControl(LookupObject("GUIWindow47_Compare"));
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(compare->IsVisible());
    // The window stands above the pointer by the taller of the two windows.
    const RHXi32 height = std::max(window->GetExtent().y, compare->GetExtent().y);
    EXPECT_EQ(window->GetPosition().x, 20);
    EXPECT_EQ(window->GetPosition().y, 5 - height - 30);
    EXPECT_EQ(compare->GetPosition().x, 20 + window->GetExtent().x);
    EXPECT_EQ(std::string(dynamic_cast<CUITextLabel*>(LookupObject("GUIWindow47_Compare_title"))->GetText()),
              "Old sword");
}

TEST_F(MessageListTest, lineKeysStepSelectAndClampAndPagesOfShortListsStepByOne)
{
    Build();
    for (int i = 0; i < 5; ++i)
        Main()->AddLine("x");
    UIMessageList* list = Main();
    auto key = [&](RHXu8 code)
    {
        UIEvent e;
        e.keyCode = code;
        EXPECT_TRUE(list->OnKeyDown(e));
        return list->SelectedLine();
    };
    EXPECT_EQ(key(18), 0);  // Down with nothing selected selects line 0
    EXPECT_EQ(key(18), 1);  // Down
    EXPECT_EQ(key(13), 4);  // End
    EXPECT_EQ(key(11), 4);  // Page Down clamps (5 lines of 20 in 100: page 4)
    EXPECT_EQ(key(12), 0);  // Page Up
    EXPECT_EQ(key(16), 0);  // Up clamps
    EXPECT_EQ(key(14), 0);  // Home
    EXPECT_FALSE(list->SelectLine(5));
    EXPECT_EQ(list->SelectedLine(), -1);
    Eval("UiChatTextDisplay.Clear();");
    list->AddLine("x");
    list->AddLine("y");
    EXPECT_EQ(key(18), 0);
    EXPECT_EQ(key(11), 1); // two lines 40 high: a page of one line
}

TEST_F(MessageListTest, firstAndContinuationLinesAreDrawnInTheirChannelColours)
{
    Build();
    Eval("UiChatTextDisplay.AddMsg(1, \"hi\", \"Bob\", \"\", 0);");
    // The drawing's viewport follows the client size: the GL window's own for the pixels.
    Platform::SetWindowClientSize(kWidth, kHeight);
    Frame();
    // Glyph boxes start one pixel right of the pen (pen x = 1) and run 2 .. 11 below the top.
    Expect({{1 + 1 + 3, 6, {0, 255, 0, 255}}, {1 + 1 + 3, kRow + 6, {0, 0, 255, 255}}});
    // A coloured system line takes its own colour on every line.
    Eval("UiChatTextDisplay.Clear();");
    Main()->AddColouredLine("aaaaaaaaaaaaaaa", 0xFF0000FFu);
    Frame();
    Expect({{5, 6, {255, 0, 0, 255}}, {5, kRow + 6, {255, 0, 0, 255}}});
}
} // namespace
