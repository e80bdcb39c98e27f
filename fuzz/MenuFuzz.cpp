// Fills a context menu and a popup menu with arbitrary rows and entries and runs their sizes,
// sorts, lookups and edits; lines also serve as scheme colour texts and as class and field names
// for the enumeration content. The first byte chooses the sort column, directions and flags.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "FuzzListInput.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UIScriptStart.h"
#include "UI/Menus/UIContextMenu.h"
#include "UI/Menus/UIPopupMenu.h"
#include "UI/Core/UIStyle.h"

namespace
{
struct Menus
{
    CUIContextMenu* context = nullptr;
    CUIPopupMenu* popup = nullptr;
};

Menus Setup()
{
    StartUIScriptEngine();
    Platform::SetWindowClientSize(1024, 768);
    AddFuzzListFont("fonts/Fuzz_12.fnt");
    Con::evaluate("new CUIStyle(style_default) { fontType = \"Fuzz\"; fontSize = 12; };"
                  "new CUIContextMenu(FuzzContext) { fitParentWidth = false; columns = \"6 -1 40 90\"; };"
                  "new CUIContextMenu(FuzzSub) {};"
                  "new CUIPopupMenu(FuzzPopup) {};");
    CUIStyle* profile = nullptr;
    CUIStyle::Find("style_default", profile);
    profile->AcquireResources();
    Menus menus;
    menus.context = dynamic_cast<CUIContextMenu*>(LookupObject("FuzzContext"));
    menus.popup = dynamic_cast<CUIPopupMenu*>(LookupObject("FuzzPopup"));
    menus.context->m_profile = profile;
    menus.popup->m_profile = profile;
    return menus;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Menus menus = Setup();
    if (size < 1)
        return 0;
    const RHXi32 column = RHXi32(data[0] % 8) - 2; // -2 .. 5
    const bool increasing = (data[0] & 0x80) != 0;
    const std::vector<std::string> lines = SplitFuzzLines(data + 1, size - 1);

    CUIContextMenu* context = menus.context;
    CUIPopupMenu* popup = menus.popup;
    context->ClearRows();
    popup->ClearEntries();
    RHXi32 id = 0;
    for (const std::string& line : lines)
    {
        if (id % 4 == 3)
            context->InsertRowAt(id, line.c_str(), id - 6);
        else
            context->AppendRow(id, line.c_str(), (id & 1) == 0, (id & 2) != 0, (id & 4) != 0);
        popup->AddEntry(line.c_str(), id, RHXu16(id % 3));
        popup->AddScheme(RHXu32(id), line.c_str(), lines.front().c_str(), lines.back().c_str());
        ++id;
    }
    context->SetSubMenuById(0, lines.back().c_str());
    context->SetSubMenuById(1, "FuzzSub");
    context->SelectCell(0, RHXi32(lines.size() / 2));
    context->SortByColumn(column, increasing);
    context->SortColumnNumerically(column, !increasing);
    context->FindTextIndex(lines.front().c_str());
    context->SetRowTextById(RHXi32(lines.size()), lines.front().c_str());
    context->SetRowActiveByText(lines.back().c_str(), false);
    context->SetRowActiveById(0, false);
    context->DeleteRowAt(column);
    context->SetScriptValue(lines.front().c_str());
    context->GetScriptValue();

    popup->SortEntries();
    CColorI colour{};
    for (RHXi32 i = -1; i <= id; ++i)
        popup->GetEntryFontColor(i, (i & 1) != 0, (i & 2) != 0, colour);
    popup->SelectById(column);
    if (lines.size() >= 2)
        popup->SetEnumContent(lines[0].c_str(), lines[1].c_str());
    popup->SetEnumContent("CUIScrollBar", lines.front().c_str());
    // Opening needs a canvas: without one nothing opens and closing does nothing.
    popup->OpenPopup();
    popup->ClosePopup();
    return 0;
}
