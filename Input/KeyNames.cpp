// The key-name table in the order of its rows (so a code's first name is the one printed) and the
// character names.
#include "Input/KeyNames.h"

#include <strings.h>

#include <cstdio>

#include <string>
#include <vector>

namespace
{
struct NameRow
{
    RHXu16 code;
    RHXu8 objectType;
    std::string name;
};

struct CharacterRow
{
    const char* name;
    RHXu16 character;
};

constexpr CharacterRow kCharacterNames[] = {
    {"space", 0x20},  {"doublequote", 0x22}, {"apostrophe", 0x27}, {"comma", 0x2C},
    {"minus", 0x2D},  {"period", 0x2E},      {"backslash", 0x5C},  {"grave", 0x60},
    {"super2", 0xB2}, {"super3", 0xB3},      {"acute", 0xB4},
};

void AddRange(std::vector<NameRow>& rows, RHXu16 first, RHXu8 type, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        rows.push_back({static_cast<RHXu16>(first + i), type, names[i]});
}

void AddNumbered(std::vector<NameRow>& rows, RHXu16 first, RHXu8 type, const char* prefix, int from, int count)
{
    for (int i = 0; i < count; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%s%d", prefix, from + i);
        rows.push_back({static_cast<RHXu16>(first + i), type, name});
    }
}

std::vector<NameRow> BuildRows()
{
    std::vector<NameRow> rows;
    const RHXu8 key = kObjectTypeKey;
    const char* const first[] = {"backspace", "tab", "return"};
    AddRange(rows, 1, key, first, 3);
    rows.push_back({3, key, "enter"});
    rows.push_back({4, key, "ctrl"});
    rows.push_back({5, key, "alt"});
    rows.push_back({5, key, "cmd"});
    const char* const named[] = {"shift", "pause", "capslock", "escape", "space", "pagedown", "pageup", "end", "home",
                                 "left",  "up",    "right",    "down",   "print", "insert",   "delete", "help"};
    AddRange(rows, 6, key, named, 17);
    for (int i = 0; i < 10; ++i)
        rows.push_back({static_cast<RHXu16>(23 + i), key, std::string(1, static_cast<char>('0' + i))});
    for (int i = 0; i < 26; ++i)
        rows.push_back({static_cast<RHXu16>(33 + i), key, std::string(1, static_cast<char>('a' + i))});
    const char* const punctuation[] = {"tilde",     "minus",      "equals", "lbracket", "rbracket", "backslash",
                                       "semicolon", "apostrophe", "comma",  "period",   "slash"};
    AddRange(rows, 59, key, punctuation, 11);
    AddNumbered(rows, 70, key, "numpad", 0, 10);
    const char* const keypad[] = {"numpadmult",    "numpadadd",    "numpadsep",  "numpadminus",
                                  "numpaddecimal", "numpaddivide", "numpadenter"};
    AddRange(rows, 80, key, keypad, 7);
    AddNumbered(rows, 87, key, "f", 1, 24);
    const char* const locks[] = {"numlock", "scrolllock", "lcontrol",    "rcontrol",    "lalt",    "ralt",
                                 "lshift",  "rshift",     "win_lwindow", "win_rwindow", "win_apps"};
    AddRange(rows, 111, key, locks, 11);
    rows.push_back({128, key, "lessthan"});
    const char* const opt[] = {"opt", "lopt", "ropt"};
    AddRange(rows, 144, key, opt, 3);
    AddNumbered(rows, 256, kObjectTypeButton, "button", 0, 32);
    const char* const pov[] = {"xpov", "ypov", "upov", "dpov", "lpov", "rpov"};
    AddRange(rows, 516, kObjectTypeAxis, pov, 6);
    const char* const axes[] = {"xaxis", "yaxis", "zaxis", "rxaxis", "ryaxis", "rzaxis", "slider"};
    AddRange(rows, 523, kObjectTypeAxis, axes, 7);
    const char* const pov2[] = {"xpov2", "ypov2", "upov2", "dpov2", "lpov2", "rpov2"};
    AddRange(rows, 530, kObjectTypeAxis, pov2, 6);
    rows.push_back({0xFFFE, key, "anykey"});
    return rows;
}

const std::vector<NameRow>& Rows()
{
    static const std::vector<NameRow> rows = BuildRows();
    return rows;
}
} // namespace

const char* KeyNameFromCode(RHXu32 code)
{
    for (const NameRow& row : Rows())
        if (row.code == code)
            return row.name.c_str();
    return nullptr;
}

bool KeyCodeFromName(const char* name, RHXu8* objectType, RHXu16* code)
{
    if (!name)
        return false;
    for (const NameRow& row : Rows())
    {
        if (::strcasecmp(row.name.c_str(), name) == 0)
        {
            *objectType = row.objectType;
            *code = row.code;
            return true;
        }
    }
    return false;
}

RHXu16 CharacterFromName(const char* name)
{
    if (!name)
        return 0;
    for (const CharacterRow& row : kCharacterNames)
        if (::strcasecmp(row.name, name) == 0)
            return row.character;
    return 0;
}

const char* CharacterName(RHXu16 character)
{
    for (const CharacterRow& row : kCharacterNames)
        if (row.character == character)
            return row.name;
    return nullptr;
}
