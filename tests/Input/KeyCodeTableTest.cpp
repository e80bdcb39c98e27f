// The key-code table, its scan-code and virtual-key columns and the keyboard layout table.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <set>

#include "Input/KeyCodes.h"
#include "Input/KeyboardLayout.h"

namespace
{

struct KeyRow
{
    RHXu16 code;
    RHXu8 scan;
    RHXu8 virtualKey;
};

TEST(KeyCodeTable, rowsGiveTheirScanCodesAndVirtualKeys)
{
    const KeyRow rows[] = {
        {1, 0x0E, 0x08},   {3, 0x1C, 0x0D},   {7, 0xC5, 0x13},   {8, 0x3A, 0x14},   {9, 0x01, 0x1B},
        {10, 0x39, 0x20},  {15, 0xCB, 0x25},  {21, 0xD3, 0x2E},  {23, 0x0B, 0x30},  {24, 0x02, 0x31},
        {32, 0x0A, 0x39},  {33, 0x1E, 0x41},  {49, 0x10, 0x51},  {58, 0x2C, 0x5A},  {59, 0x29, 0xC0},
        {61, 0x0D, 0xBB},  {69, 0x35, 0xBF},  {70, 0x52, 0x60},  {77, 0x47, 0x67},  {79, 0x49, 0x69},
        {85, 0xB5, 0x6F},  {87, 0x3B, 0x70},  {97, 0x57, 0x7A},  {98, 0x58, 0x7B},  {101, 0x66, 0x7E},
        {114, 0x9D, 0xA3}, {116, 0xB8, 0xA5}, {118, 0x36, 0xA1}, {121, 0xDD, 0x5D}, {128, 0x56, 0xE2},
    };
    for (const KeyRow& row : rows)
    {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(ScanCodeFromKeyCode(row.code), row.scan);
        EXPECT_EQ(KeyCodeFromScanCode(row.scan), row.code);
        EXPECT_EQ(KeyCodeFromVirtualKey(row.virtualKey), row.code);
    }
}

TEST(KeyCodeTable, keysWithoutAScanCodeOrVirtualKey)
{
    // ctrl, alt and shift have virtual keys but no scan code: their scan codes are the left and
    // right forms (113-118).
    for (RHXu16 code : {4, 5, 6, 22, 102, 110})
        EXPECT_EQ(ScanCodeFromKeyCode(code), 0) << code;
    EXPECT_EQ(KeyCodeFromVirtualKey(0x11), 4);
    EXPECT_EQ(KeyCodeFromVirtualKey(0x12), 5);
    EXPECT_EQ(KeyCodeFromVirtualKey(0x10), 6);
    EXPECT_EQ(KeyCodeFromVirtualKey(0x87), 110);
    // numpad enter has a scan code only; 0x0D stays "return".
    EXPECT_EQ(KeyCodeFromScanCode(0x9C), 86);
    EXPECT_EQ(KeyCodeFromVirtualKey(0x0D), 3);
    // Unknown keys are 0.
    for (RHXu8 scan : {0x00, 0xA0, 0x59, 0xFF})
        EXPECT_EQ(KeyCodeFromScanCode(scan), 0) << int(scan);
    for (RHXu8 vk : {0x00, 0x07, 0xE5, 0xFF})
        EXPECT_EQ(KeyCodeFromVirtualKey(vk), 0) << int(vk);
    for (RHXu16 code : {0, 122, 127, 129, 256, 0xFFFE})
        EXPECT_EQ(ScanCodeFromKeyCode(code), 0) << code;
}

TEST(KeyCodeTable, columnsHaveNoDuplicates)
{
    int count = 0;
    const KeyCodeRow* rows = GetKeyCodeRows(&count);
    ASSERT_EQ(count, 122);
    std::set<int> scans, vks;
    for (int i = 0; i < count; ++i)
    {
        if (rows[i].scanCode != 0)
        {
            EXPECT_TRUE(scans.insert(rows[i].scanCode).second) << rows[i].code;
        }
        if (rows[i].virtualKey != 0)
        {
            EXPECT_TRUE(vks.insert(rows[i].virtualKey).second) << rows[i].code;
        }
    }
}

class UsLayout : public ::testing::Test
{
  protected:
    void SetUp() override { BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr); }
};

TEST_F(UsLayout, lettersDigitsAndPunctuation)
{
    // The keypad operators are a lower level, so they win over the shifted 8 and =.
    EXPECT_EQ(KeyCodeToAscii(33, 0), 'a');
    EXPECT_EQ(KeyCodeToAscii(33, 1), 'A');
    EXPECT_EQ(KeyCodeToAscii(33, 2), 0);
    EXPECT_EQ(KeyCodeToAscii(33, 3), 0);
    EXPECT_EQ(KeyCodeToAscii(24, 1), '!');
    EXPECT_EQ(KeyCodeToAscii(9, 0), 0x1B);
    EXPECT_EQ(KeyCodeToAscii(10, 0), ' ');
    EXPECT_EQ(KeyCodeToAscii(1, 0), 0) << "entries 0 to 8 stay empty";
    EXPECT_EQ(KeyCodeToAscii(129, 0), 0);

    const struct
    {
        RHXu16 character;
        RHXu16 code;
    } lookups[] = {
        {'=', 61}, {'a', 33}, {'Z', 58}, {'0', 23}, {')', 23}, {'\\', 64}, {'|', 64}, {'*', 80},
        {'+', 81}, {'8', 31}, {'-', 60}, {'/', 69}, {' ', 10}, {0x80, 0},  {0xB4, 0}, {0x4E2D, 0},
    };
    for (const auto& lookup : lookups)
        EXPECT_EQ(AsciiToKeyCode(lookup.character), lookup.code) << lookup.character;
}

TEST_F(UsLayout, capsLockShiftsLettersOnly)
{
    EXPECT_EQ(KeyCodeCharacter(33, false, false, false, nullptr), 'a');
    EXPECT_EQ(KeyCodeCharacter(33, false, true, false, nullptr), 'A');
    EXPECT_EQ(KeyCodeCharacter(33, true, true, false, nullptr), 'a');
    EXPECT_EQ(KeyCodeCharacter(24, false, true, false, nullptr), '1');
    EXPECT_EQ(KeyCodeCharacter(24, true, false, false, nullptr), '!');
    EXPECT_EQ(KeyCodeCharacter(33, false, false, true, nullptr), 0);
    EXPECT_EQ(KeyCodeCharacter(300, true, false, false, nullptr), 0);
    EXPECT_EQ(KeyCodeCharacter(1, false, false, false, nullptr), 8);
    EXPECT_EQ(KeyCodeCharacter(3, true, false, false, nullptr), 13);
    EXPECT_EQ(KeyCodeToAscii(3, 0), 0) << "the table itself starts at code 9";
}

// A German-like source: the key of "=" is dead diaeresis (shift: dead grave; AltGr dead acute,
// which GBK has no form for), "q" has "@" on AltGr,
// "e" the euro sign and "[" a Chinese character.
bool GermanLikeKeySyms(void*, RHXu8 scan, KeySymLevels* levels)
{
    switch (scan)
    {
    case 0x0D:
        *levels = {XK_dead_diaeresis, XK_dead_grave, XK_dead_acute};
        return true;
    case 0x10:
        *levels = {'q', 'Q', '@'};
        return true;
    case 0x12:
        *levels = {'e', 'E', XK_EuroSign};
        return true;
    case 0x1A:
        *levels = {0x01004E2D, 0xE9, XK_dead_circumflex};
        return true;
    case 0x1B:
        *levels = {'+', '*', '~'};
        return true;
    default:
        return UsLayoutKeySyms(nullptr, scan, levels);
    }
}

TEST(KeyboardLayout, deadKeysAltGrAndDoubleByteCharacters)
{
    BuildKeyboardLayoutFrom(GermanLikeKeySyms, nullptr);
    const KeyboardLayoutEntry& equals = GetKeyboardLayoutEntry(61);
    EXPECT_EQ(equals.lower, 0xA1A7) << "diaeresis in GBK";
    EXPECT_EQ(equals.lowerIsDead, 1);
    EXPECT_EQ(equals.upper, '`');
    EXPECT_EQ(equals.upperIsDead, 1);
    EXPECT_EQ(equals.altgr, 0);
    EXPECT_EQ(equals.altgrIsDead, 0) << "a dead key without a character gives none";
    // The next key is built as if no dead key came before it.
    const KeyboardLayoutEntry& lbracket = GetKeyboardLayoutEntry(62);
    EXPECT_EQ(lbracket.lower, 0xD6D0) << "the GBK form of U+4E2D";
    EXPECT_EQ(lbracket.lowerIsDead, 0);
    EXPECT_EQ(lbracket.upper, 0xA8A6) << "e acute in GBK";
    EXPECT_EQ(lbracket.altgr, '^');
    EXPECT_EQ(lbracket.altgrIsDead, 1);
    const KeyboardLayoutEntry& rbracket = GetKeyboardLayoutEntry(63);
    EXPECT_EQ(rbracket.lower, '+');
    EXPECT_EQ(rbracket.lowerIsDead, 0);
    EXPECT_EQ(rbracket.altgrIsDead, 0);

    EXPECT_EQ(KeyCodeToAscii(49, 2), '@');
    EXPECT_EQ(AsciiToKeyCode('@'), 25) << "the shifted 2 comes before an AltGr level";
    EXPECT_EQ(AsciiToKeyCode('~'), 59) << "shifted grave before the AltGr level of ]";
    EXPECT_EQ(AsciiToKeyCode('^'), 29);
    EXPECT_EQ(AsciiToKeyCode(0x80), 37) << "the euro sign (GBK 0x80) is on AltGr+e";
    EXPECT_EQ(AsciiToKeyCode('+'), 63) << "the lower level wins over the shift level of =";
    bool dead = false;
    EXPECT_EQ(KeyCodeCharacter(61, false, false, false, &dead), 0xA1A7);
    EXPECT_TRUE(dead);
    EXPECT_EQ(KeyCodeCharacter(63, false, false, false, &dead), '+');
    EXPECT_FALSE(dead);
}

TEST(KeyboardLayout, keySymsAsCharacters)
{
    const struct
    {
        RHXu32 keySym;
        RHXu16 character;
        bool dead;
    } cases[] = {
        {'a', 'a', false},           {XK_BackSpace, 8, false},   {XK_Return, 13, false},   {XK_KP_Enter, 13, false},
        {XK_KP_7, '7', false},       {XK_KP_Divide, '/', false}, {XK_Escape, 0x1B, false}, {XK_Shift_L, 0, false},
        {XK_F1, 0, false},           {XK_dead_tilde, '~', true}, {XK_dead_acute, 0, true}, {XK_EuroSign, 0x80, false},
        {0x01004E2D, 0xD6D0, false}, {0x0101F600, 0, false},     {0x0100D800, 0, false},   {0, 0, false},
    };
    for (const auto& c : cases)
    {
        bool dead = true;
        EXPECT_EQ(KeySymToCharacter(c.keySym, &dead), c.character) << std::hex << c.keySym;
        EXPECT_EQ(dead, c.dead) << std::hex << c.keySym;
    }
}

} // namespace

namespace
{

// Under Xvfb (the InputXvfbSmoke test): the X server's default US map read through XKB.
TEST(InputXvfbSmoke, DISABLED_layoutIsReadFromTheXKeyboardMap)
{
    BuildKeyboardLayoutFrom(
        [](void*, RHXu8, KeySymLevels* levels)
        {
            *levels = {};
            return true;
        },
        nullptr);
    ASSERT_EQ(KeyCodeToAscii(33, 0), 0);
    ASSERT_TRUE(BuildKeyboardLayoutFromX()) << "run through xvfb-run";
    EXPECT_EQ(KeyCodeToAscii(33, 0), 'a');
    EXPECT_EQ(KeyCodeToAscii(33, 1), 'A');
    EXPECT_EQ(KeyCodeToAscii(24, 1), '!');
    EXPECT_EQ(AsciiToKeyCode('='), 61);
    EXPECT_EQ(KeyCodeToAscii(85, 0), '/') << "keypad divide is an extended key";
    EXPECT_EQ(KeyCodeToAscii(9, 0), 0x1B);
}

} // namespace
