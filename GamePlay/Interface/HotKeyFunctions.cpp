// The key-setting window's script functions. Buttons "ShortCutButtonDefault0" to "...85" show the
// first key of actions 1 to 86, buttons 100 to 185 their second key; a button that is missing or
// of another class is skipped. Each binding that reaches the scripts goes through the script
// function "HotKeySaveInScript" (binding, button number), which applies it to the key map.
#include "GamePlay/Interface/HotKeyFunctions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/HotKeyTable.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Text/UIShortCutTextEdit.h"

namespace
{
constexpr RHXi32 kButtonCount = 200;
constexpr RHXi32 kSecondKeyButtons = 100;

// One button with its record and the texts of the record it shows.
struct KeyButton
{
    CUIShortCutTextEdit* button;
    RHXi32 number;
    bool secondKey;
    RHXi32 record;
    RHXi32 bindingText;
    RHXi32 displayText;
};

// The table when the functions may run: with a local player only (not on the login screens).
HotKeyTable* UsableTable()
{
    return ClientGameplayState::GetControlPlayer() ? gHotKeyTable : nullptr;
}

// Calls visit for every existing key button that has a record, in the order 0 to 199.
template <typename Visit>
void ForEachKeyButton(Visit visit)
{
    for (RHXi32 i = 0; i < kButtonCount; ++i)
    {
        const bool secondKey = i >= kSecondKeyButtons;
        const RHXi32 record = secondKey ? i - kSecondKeyButtons : i;
        if (record >= HotKeyTable::kActionCount)
            continue;
        char name[40];
        std::snprintf(name, sizeof name, "ShortCutButtonDefault%d", i);
        auto* button = dynamic_cast<CUIShortCutTextEdit*>(LookupObject(name));
        if (!button)
            continue;
        visit(KeyButton{button, i, secondKey, record,
                        secondKey ? HotKeyEntry::SecondBinding : HotKeyEntry::FirstBinding,
                        secondKey ? HotKeyEntry::SecondDisplay : HotKeyEntry::FirstDisplay});
    }
}

void SaveInScript(const char* binding, RHXi32 number)
{
    const std::string text = std::to_string(number);
    Con::callFunction(3, "HotKeySaveInScript", binding, text.c_str());
}

bool IsUnset(const char* text)
{
    return std::strcmp(text, HotKeyTable::kUnset) == 0;
}

RHXi32 SaveHotKeyFunction(CObjectBase*, RHXi32, const char**)
{
    HotKeyTable* table = UsableTable();
    if (!table)
        return 0;
    table->Save();
    return 1;
}

RHXi32 SaveObjectInKeyMap(CObjectBase*, RHXi32, const char**)
{
    HotKeyTable* table = UsableTable();
    if (!table)
        return 0;
    ForEachKeyButton([table](const KeyButton& key) {
        HotKeyEntry& entry = *table->GetEntry(key.record);
        HotKeyTable::SetText(entry.texts[key.bindingText], key.button->GetBindText());
        HotKeyTable::SetText(entry.texts[key.displayText], key.button->GetDisplayText());
        const char* binding = entry.texts[key.bindingText];
        SaveInScript(IsUnset(binding) ? "" : binding, key.number);
    });
    return 1;
}

RHXi32 SaveKeyMapInObject(CObjectBase*, RHXi32, const char**)
{
    HotKeyTable* table = UsableTable();
    if (!table)
        return 0;
    ForEachKeyButton([table](const KeyButton& key) {
        const HotKeyEntry& entry = *table->GetEntry(key.record);
        key.button->SetBinding(entry.texts[key.bindingText], entry.texts[key.displayText]);
        if (!IsUnset(key.button->GetBindText()))
            SaveInScript(key.button->GetBindText(), key.number);
    });
    return 1;
}

// The defaults reach the key map only through a later SaveObjectInKeyMap.
RHXi32 RecevoDefaultHotKey(CObjectBase*, RHXi32, const char**)
{
    HotKeyTable* table = UsableTable();
    if (!table)
        return 0;
    ForEachKeyButton([table](const KeyButton& key) {
        if (key.secondKey)
        {
            const std::string number = std::to_string(static_cast<RHXi64>(key.button->m_number) + 1);
            Con::callFunction(2, "DeleteHotKeySet", number.c_str());
        }
        const HotKeyEntry& entry = *table->GetDefaultEntry(key.record);
        key.button->SetBinding(entry.texts[key.bindingText], entry.texts[key.displayText]);
    });
    return 1;
}
// The key buttons' view of the table: slot n shows entry n mod 100, its first key below 100 and
// its second from 100 on. Slots past the 86 actions, and every slot before the table exists, read
// as unset.
bool ReadTableSlot(RHXi32 slot, HotKeyBinding& out)
{
    if (!gHotKeyTable || slot < 0)
        return false;
    const bool secondKey = slot >= kSecondKeyButtons;
    const HotKeyEntry* entry = gHotKeyTable->GetEntry(slot % kSecondKeyButtons);
    if (!entry || slot >= kButtonCount)
        return false;
    const char* binding = entry->texts[secondKey ? HotKeyEntry::SecondBinding : HotKeyEntry::FirstBinding];
    const char* display = entry->texts[secondKey ? HotKeyEntry::SecondDisplay : HotKeyEntry::FirstDisplay];
    // A table that was never loaded holds empty texts: those read as unset too.
    if (!*binding && !*display)
        return false;
    std::snprintf(out.descriptor, sizeof out.descriptor, "%s", binding);
    std::snprintf(out.display, sizeof out.display, "%s", display);
    return true;
}
} // namespace

void RegisterHotKeyFunctions()
{
    CUIShortCutTextEdit::SetHotKeyTableReader(ReadTableSlot);
    Con::addIntFunction("SaveHotKeyFunction", SaveHotKeyFunction, "SaveHotKeyFunction()", 1, 1);
    Con::addIntFunction("SaveObjectInKeyMap", SaveObjectInKeyMap, "SaveObjectInKeyMap()", 1, 1);
    Con::addIntFunction("SaveKeyMapInObject", SaveKeyMapInObject, "SaveKeyMapInObject()", 1, 1);
    Con::addIntFunction("RecevoDefaultHotKey", RecevoDefaultHotKey, "RecevoDefaultHotKey()", 1, 1);
}
