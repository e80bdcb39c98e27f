// The key-setting window's script functions over key buttons 0-85 and 100-185, some missing or of
// another class, with the script calls recorded and the saved hot-key file read back.
#include "GamePlay/Interface/HotKeyFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameplayDoubles.h"
#include "GamePlay/Common/HotKeyTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "Script/Console/Console.h"
#include "TempDir.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Text/UIShortCutTextEdit.h"

namespace
{
// Button 5 does not exist, button 105 is a plain label, button 90 exists but has no record.
constexpr RHXi32 kMissing = 5;
constexpr RHXi32 kOtherClass = 105;
constexpr RHXi32 kWithoutRecord = 90;
// Buttons that exist with a record: 86 + 86 less the two above.
constexpr RHXu32 kUsableButtons = 170;

class HotKeyFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterHotKeyFunctions();
        m_scripts = std::make_unique<GameplayDoubles::RecordingConsole>();
        m_scripts->Define("HotKeySaveInScript");
        m_scripts->Define("DeleteHotKeySet");
        m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
        for (RHXi32 i = 0; i < 200; ++i)
        {
            if (i == kMissing || (i > kWithoutRecord && i < 100) || i > 185)
                continue;
            const std::string name = "ShortCutButtonDefault" + std::to_string(i);
            if (i == kOtherClass)
            {
                ASSERT_TRUE(m_controls->Add(name, new CUITextLabel()));
                continue;
            }
            auto* button = new CUIShortCutTextEdit();
            button->m_number = i;
            m_buttons[i] = button;
            ASSERT_TRUE(m_controls->Add(name, button));
        }
        for (RHXi32 k = 0; k < HotKeyTable::kActionCount; ++k)
            for (RHXi32 t = 0; t < HotKeyEntry::TextCount; ++t)
            {
                HotKeyTable::SetText(m_table.GetEntry(k)->texts[t], HotKeyTable::kUnset);
                HotKeyTable::SetText(m_table.GetDefaultEntry(k)->texts[t], HotKeyTable::kUnset);
            }
        gHotKeyTable = &m_table;
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_connection->SetControlObject(&m_player);
    }
    void TearDown() override
    {
        m_connection.reset();
        gHotKeyTable = nullptr;
        m_controls.reset();
        m_scripts.reset();
        GameplayDoubles::StopScriptWorld();
    }
    static std::string Eval(const char* call) { return Con::evaluate((std::string("return ") + call + ";").c_str()); }
    std::vector<std::string> CallsOf(const char* function) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : m_scripts->Calls())
            if (call.rfind(function, 0) == 0)
                calls.push_back(call);
        return calls;
    }

    HotKeyTable m_table;
    Player m_player;
    CUIShortCutTextEdit* m_buttons[200] = {};
    std::unique_ptr<GameplayDoubles::RecordingConsole> m_scripts;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
};
} // namespace

TEST_F(HotKeyFunctionsTest, theButtonsGoIntoTheTableAndEveryBindingToTheScripts)
{
    m_buttons[0]->SetBinding("alt a", "Alt + A");
    m_buttons[185]->SetBinding("ctrl z", "Ctrl + Z");
    HotKeyTable::SetText(m_table.GetEntry(kMissing)->texts[HotKeyEntry::FirstBinding], "kept");
    EXPECT_EQ(Eval("SaveObjectInKeyMap()"), "1");

    const HotKeyEntry& first = *m_table.GetEntry(0);
    EXPECT_STREQ(first.texts[HotKeyEntry::FirstBinding], "alt a");
    EXPECT_STREQ(first.texts[HotKeyEntry::FirstDisplay], "Alt + A");
    EXPECT_STREQ(first.texts[HotKeyEntry::SecondBinding], "null");
    EXPECT_STREQ(m_table.GetEntry(85)->texts[HotKeyEntry::SecondBinding], "ctrl z");
    EXPECT_STREQ(m_table.GetEntry(85)->texts[HotKeyEntry::SecondDisplay], "Ctrl + Z");
    EXPECT_STREQ(m_table.GetEntry(kMissing)->texts[HotKeyEntry::FirstBinding], "kept");

    // Every usable button once, in order, an unset binding as an empty text.
    const std::vector<std::string> calls = CallsOf("HotKeySaveInScript");
    ASSERT_EQ(calls.size(), kUsableButtons);
    EXPECT_EQ(calls.front(), "HotKeySaveInScript(alt a,0)");
    EXPECT_EQ(calls[1], "HotKeySaveInScript(,1)");
    EXPECT_EQ(calls[86 - 1], "HotKeySaveInScript(,100)");
    EXPECT_EQ(calls.back(), "HotKeySaveInScript(ctrl z,185)");
    for (const std::string& call : calls)
        for (RHXi32 skipped : {kMissing, kOtherClass, kWithoutRecord})
            EXPECT_NE(call, "HotKeySaveInScript(," + std::to_string(skipped) + ")");
}

TEST_F(HotKeyFunctionsTest, theTableGoesIntoTheButtonsAndOnlySetBindingsToTheScripts)
{
    HotKeyEntry& entry = *m_table.GetEntry(1);
    HotKeyTable::SetText(entry.texts[HotKeyEntry::FirstBinding], "ctrl b");
    HotKeyTable::SetText(entry.texts[HotKeyEntry::FirstDisplay], "Ctrl + B");
    HotKeyTable::SetText(m_table.GetEntry(40)->texts[HotKeyEntry::SecondBinding], "shift x");
    HotKeyTable::SetText(m_table.GetEntry(40)->texts[HotKeyEntry::SecondDisplay], "Shift + X");
    m_buttons[2]->SetBinding("stale", "Stale");
    EXPECT_EQ(Eval("SaveKeyMapInObject()"), "1");

    EXPECT_STREQ(m_buttons[1]->GetBindText(), "ctrl b");
    EXPECT_STREQ(m_buttons[1]->GetDisplayText(), "Ctrl + B");
    EXPECT_STREQ(m_buttons[140]->GetBindText(), "shift x");
    EXPECT_STREQ(m_buttons[2]->GetBindText(), "null");
    EXPECT_EQ(CallsOf("HotKeySaveInScript"),
              (std::vector<std::string>{"HotKeySaveInScript(ctrl b,1)", "HotKeySaveInScript(shift x,140)"}));
}

TEST_F(HotKeyFunctionsTest, theDefaultsGoIntoTheButtonsAfterTheSecondKeysAreDeleted)
{
    HotKeyEntry& defaults = *m_table.GetDefaultEntry(3);
    HotKeyTable::SetText(defaults.texts[HotKeyEntry::FirstBinding], "f3");
    HotKeyTable::SetText(defaults.texts[HotKeyEntry::FirstDisplay], "F3");
    HotKeyTable::SetText(defaults.texts[HotKeyEntry::SecondBinding], "alt f3");
    HotKeyTable::SetText(defaults.texts[HotKeyEntry::SecondDisplay], "Alt + F3");
    m_buttons[103]->m_number = 7;
    EXPECT_EQ(Eval("RecevoDefaultHotKey()"), "1");

    EXPECT_STREQ(m_buttons[3]->GetBindText(), "f3");
    EXPECT_STREQ(m_buttons[103]->GetBindText(), "alt f3");
    EXPECT_STREQ(m_buttons[103]->GetDisplayText(), "Alt + F3");
    EXPECT_TRUE(CallsOf("HotKeySaveInScript").empty());
    // One deletion per existing second-key button, with its number field plus 1.
    const std::vector<std::string> deletions = CallsOf("DeleteHotKeySet");
    ASSERT_EQ(deletions.size(), 85u);
    EXPECT_EQ(deletions[0], "DeleteHotKeySet(101)");
    EXPECT_EQ(deletions[3], "DeleteHotKeySet(8)");
    EXPECT_EQ(deletions.back(), "DeleteHotKeySet(186)");
}

TEST_F(HotKeyFunctionsTest, withoutALocalPlayerEveryFunctionAnswersZeroAndDoesNothing)
{
    m_connection->SetControlObject(nullptr);
    m_buttons[0]->SetBinding("alt a", "Alt + A");
    TempDir folder;
    ScopedWorkingDir inside(folder.Path());
    for (const char* call : {"SaveObjectInKeyMap()", "SaveKeyMapInObject()", "RecevoDefaultHotKey()",
                             "SaveHotKeyFunction()"})
        EXPECT_EQ(Eval(call), "0") << call;
    EXPECT_TRUE(m_scripts->Calls().empty());
    EXPECT_STREQ(m_table.GetEntry(0)->texts[HotKeyEntry::FirstBinding], "null");
    EXPECT_EQ(folder.ReadFile("config/HotkeyConfig.cfg"), "");
}

TEST_F(HotKeyFunctionsTest, theSavedFileHoldsTheMarkersAndEveryActionInOrder)
{
    m_buttons[0]->SetBinding("alt a", "Alt + A");
    m_buttons[101]->SetBinding("ctrl b", "Ctrl + B");
    ASSERT_EQ(Eval("SaveObjectInKeyMap()"), "1");
    TempDir folder;
    ScopedWorkingDir inside(folder.Path());
    EXPECT_EQ(Eval("SaveHotKeyFunction()"), "1");

    std::string golden = "#RHXQuilo Begin KeyMap\r\n"
                         "1,alt a,null,Alt + A,null\r\n"
                         "2,null,ctrl b,null,Ctrl + B\r\n";
    for (int k = 3; k <= 86; ++k)
        golden += std::to_string(k) + ",null,null,null,null\r\n";
    golden += "#RHXQuilo End KeyMap\r\n";
    EXPECT_EQ(folder.ReadFile("config/HotkeyConfig.cfg"), golden);
}

TEST_F(HotKeyFunctionsTest, longTextsAreCutAt63BytesOnAWholeCharacter)
{
    // 62 ASCII bytes and a double-byte character: byte 63 would split it, so it goes whole.
    const std::string ascii62(62, 'k');
    const std::string longText = ascii62 + "\xBC\xFC" + "tail";
    struct Case
    {
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {longText, ascii62},
        {std::string(63, 'a'), std::string(63, 'a')},
        {std::string(80, 'b'), std::string(63, 'b')},
        {"x" + ascii62.substr(1, 60) + "\xBC\xFC" + "z", "x" + ascii62.substr(1, 60) + "\xBC\xFC"},
    };
    for (const Case& c : cases)
    {
        m_buttons[4]->SetBinding(c.text.c_str(), c.text.c_str());
        EXPECT_EQ(m_buttons[4]->GetBindText(), c.kept);
        char slot[HotKeyEntry::kTextSize];
        HotKeyTable::SetText(slot, c.text.c_str());
        EXPECT_EQ(std::string(slot), c.kept);
    }
}

TEST_F(HotKeyFunctionsTest, theKeyButtonsReadTheTableThroughTheReaderTheRegistrationInstalls)
{
    HotKeyEntry& entry = *m_table.GetEntry(3);
    HotKeyTable::SetText(entry.texts[HotKeyEntry::FirstBinding], "ctrl b");
    HotKeyTable::SetText(entry.texts[HotKeyEntry::FirstDisplay], "Ctrl + B");
    HotKeyTable::SetText(entry.texts[HotKeyEntry::SecondBinding], "pagedown");
    HotKeyTable::SetText(entry.texts[HotKeyEntry::SecondDisplay], "PgDn");
    const struct
    {
        RHXi32 slot;
        const char* descriptor;
        const char* display;
    } cases[] = {
        {3, "ctrl b", "Ctrl + B"}, {103, "pagedown", "PgDn"}, {4, "null", "null"},
        {86, "null", "null"},      {186, "null", "null"},     {200, "null", "null"},
        {-1, "null", "null"},
    };
    for (const auto& c : cases)
    {
        const HotKeyBinding binding = CUIShortCutTextEdit::ReadTable(c.slot);
        EXPECT_STREQ(binding.descriptor, c.descriptor) << c.slot;
        EXPECT_STREQ(binding.display, c.display) << c.slot;
    }
    gHotKeyTable = nullptr;
    EXPECT_STREQ(CUIShortCutTextEdit::ReadTable(3).descriptor, "null") << "no table yet";
    HotKeyTable fresh;
    gHotKeyTable = &fresh;
    EXPECT_STREQ(CUIShortCutTextEdit::ReadTable(3).display, "null") << "a table never loaded";
}
