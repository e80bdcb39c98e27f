// Drives a marked-up text edit with arbitrary user input: typed and pasted bytes, assigned and
// appended texts, editing and caret keys, caret positions and the character and line limits, and
// checks that the caret and the text length stay within the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SyntheticFont.h"
#include "UIScriptStart.h"
#include "UI/Text/GuiMLTextEditCtrl.h"
#include "UI/Core/UIEvent.h"
#include "UI/Core/UIStyle.h"

namespace
{
// Editing and caret keys of the edit's key table (low bytes of the key codes).
constexpr RHXu8 kKeys[] = {1, 2, 3, 9, 13, 14, 15, 16, 17, 18, 21};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

GuiMLTextEditCtrl* Setup()
{
    StartUIScriptEngine();
    Platform::SetWindowClientSize(1024, 768);
    gResourceManager->AddInstance("fonts/Fuzz_12.fnt", MakeSyntheticFont().release(), false);
    Con::evaluate("new CUIStyle(style_default) { fontType = \"Fuzz\"; fontSize = 12; };");
    auto* edit = new GuiMLTextEditCtrl;
    CUIStyle::Find("style_default", edit->m_profile);
    edit->m_extent = {200, 40};
    return edit;
}

void Check(const GuiMLTextEditCtrl& edit)
{
    if (edit.GetCaret() > edit.GetTextLength() || edit.GetTextLength() >= edit.GetTextCapacity() ||
        std::strlen(edit.GetText()) != edit.GetTextLength())
        std::abort();
}
} // namespace

// Each step is an operation byte, an argument byte and, for the texts, that many bytes after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GuiMLTextEditCtrl* edit = Setup();
    edit->m_maxChars = -1;
    edit->m_fixedLineCount = -1;
    edit->m_noNewline = false;
    edit->AssignText("", 0);
    for (std::size_t i = 0; i + 1 < size;)
    {
        const std::uint8_t op = data[i] % 8, arg = data[i + 1];
        i += 2;
        const std::size_t n = std::min<std::size_t>(arg % 64, size - i);
        const char* bytes = reinterpret_cast<const char*>(data + i);
        switch (op)
        {
        case 0:
            edit->InsertChars(bytes, static_cast<RHXu32>(n), edit->GetCaret());
            i += n;
            break;
        case 1:
        {
            UIEvent e;
            e.keyCode = kKeys[arg % kKeyCount];
            e.modifier = arg & 0x80 ? 0x01 : 0;
            edit->OnKeyDown(e);
            break;
        }
        case 2:
            edit->SetCaretPosition(static_cast<RHXi32>(arg) * 5 - 20);
            break;
        case 3:
            edit->m_maxChars = static_cast<RHXi32>(arg) - 1;
            break;
        case 4:
            edit->m_fixedLineCount = arg % 6 - 1;
            break;
        case 5:
            edit->AssignText(bytes, static_cast<RHXu32>(n));
            i += n;
            break;
        case 6:
            edit->AppendText(bytes, static_cast<RHXu32>(n), (arg & 1) != 0);
            i += n;
            break;
        default:
        {
            UIEvent e;
            e.character = arg;
            e.character2 = i < size ? data[i++] : 0;
            edit->m_noNewline = (arg & 0x40) != 0;
            edit->OnKeyChar(e);
            break;
        }
        }
        Check(*edit);
    }
    edit->EnsureLayout();
    Check(*edit);
    return 0;
}
