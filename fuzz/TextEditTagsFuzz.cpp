// Arbitrary text in a text edit with item links and emotes: the tag list rebuilt, then the keys
// chosen by the first bytes (caret steps, selection, deletion, typing) run over it. The caret and
// the selection must stay inside the text, and the tags must cover it without gaps.
#include <cstdint>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SyntheticFont.h"
#include "UIScriptStart.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"

namespace
{
// Ids below 0x800000 name an item; the rest do not.
bool SomeItems(RHXu32 id, const ItemLinkAttributes&, TextEditItemInfo& info)
{
    if (id >= 0x800000)
        return false;
    info = {id % 3 != 0, "Item", static_cast<RHXi32>(id % 5), static_cast<RHXi32>(id % 8), static_cast<RHXi32>(id % 7), ""};
    return true;
}

CUITextEdit* Setup()
{
    StartUIScriptEngine();
    Con::setVariable("$isreplaymiliao", "1");
    Platform::SetWindowClientSize(800, 600);
    for (RHXi32 size = 10; size <= 14; size += 2)
        gResourceManager->AddInstance(("fonts/Fuzz_" + std::to_string(size) + ".fnt").c_str(),
                                      MakeSyntheticFont().release(), false);
    Con::evaluate("new CUIStyle(style_default) { fontType = \"Fuzz\"; fontSize = 12; };");
    TextEditHooks.findItem = SomeItems;
    auto* edit = new CUITextEdit;
    CUIStyle::Find("style_default", edit->m_profile);
    edit->m_hasEmote = true;
    edit->BuildEmoteTable();
    return edit;
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Every byte of the text lies in exactly one leaf, in order.
void CheckCoverage(const CUITextEdit& edit)
{
    RHXi32 next = 0;
    const std::string words = edit.DescribeTags();
    for (size_t at = 0; at < words.size();)
    {
        size_t end = words.find(' ', at);
        if (end == std::string::npos)
            end = words.size();
        const std::string word = words.substr(at, end - at);
        const size_t a = word.find(':'), b = word.rfind(':');
        const RHXi32 start = std::stoi(word.substr(a + 1, b - a - 1));
        const RHXi32 length = std::stoi(word.substr(b + 1));
        Check(start == next && length > 0);
        next = start + length;
        at = end + 1;
    }
    Check(next == edit.GetTextLength());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CUITextEdit* edit = Setup();
    if (size < 1)
        return 0;
    const std::size_t keys = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::string text(reinterpret_cast<const char*>(data + 1 + keys), size - 1 - keys); // cut at a zero
    edit->ApplyText(text.c_str());
    CheckCoverage(*edit);
    static const RHXu8 kKeys[] = {15, 17, 1, 21, 13, 14};
    for (std::size_t i = 0; i < keys; ++i)
    {
        const RHXu8 k = data[1 + i];
        UIEvent event;
        if (k < 0xC0)
        {
            event.keyCode = kKeys[k % 6];
            event.modifier = (k & 0x40) ? 1 : 0;
            edit->OnKeyDown(event);
        }
        else
        {
            event.character = static_cast<RHXu16>(k & 0x3F) + '#';
            edit->OnKeyChar(event);
        }
        const RHXi32 length = edit->GetTextLength();
        Check(edit->GetCaret() >= 0 && edit->GetCaret() <= length);
        Check(edit->GetSelectionEnd() <= length);
        Check(edit->GetSelectionEnd() == 0 || edit->GetSelectionStart() < edit->GetSelectionEnd());
        CheckCoverage(*edit);
    }
    return 0;
}
