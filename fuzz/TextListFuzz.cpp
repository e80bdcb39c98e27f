// Fills a text list and a multi-column list (with a header of three columns) with arbitrary rows
// and runs their layout, sorts, lookups and edits. The first byte chooses the column and the
// direction of the sorts and the list's width; each further line is one row (tabs split columns).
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
#include "UI/Lists/TextListRow.h"
#include "UI/Lists/UIHeaderCtrl.h"
#include "UI/Core/UIStyle.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"

namespace
{
struct Lists
{
    CUITextList* list = nullptr;
    CUITextList2* table = nullptr;
};

Lists Setup()
{
    StartUIScriptEngine();
    Platform::SetWindowClientSize(1024, 768);
    AddFuzzListFont("fonts/Fuzz_12.fnt");
    Con::evaluate(
        "new CUIStyle(style_default) { fontType = \"Fuzz\"; fontSize = 12; };"
        "new CUIHeaderCtrl(FuzzHeader) {};"
        "FuzzHeader.AddColumn(\"a\", 40); FuzzHeader.AddColumn(\"b\", 30, 1, 1);"
        "FuzzHeader.AddColumn(\"c\", 50, 2, 2);"
        "new CUITextList(FuzzList) { fitParentWidth = false; columns = \"0 40 -1 90\"; };"
        "new CUITextList2(FuzzTable) { headerctrl = FuzzHeader; keepseltext = true; ContentSize = \"40 16\"; };");
    CUIStyle* profile = nullptr;
    CUIStyle::Find("style_default", profile);
    profile->AcquireResources();
    Lists lists;
    lists.list = dynamic_cast<CUITextList*>(LookupObject("FuzzList"));
    lists.table = dynamic_cast<CUITextList2*>(LookupObject("FuzzTable"));
    lists.list->m_profile = profile;
    lists.table->m_profile = profile;
    return lists;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Lists lists = Setup();
    if (size < 1)
        return 0;
    const RHXi32 column = RHXi32(data[0] % 8) - 2; // -2 .. 5
    const bool increasing = (data[0] & 0x80) != 0;
    const std::vector<std::string> rows = SplitFuzzLines(data + 1, size - 1);

    CUITextList* list = lists.list;
    CUITextList2* table = lists.table;
    list->ClearRows();
    table->ClearRows();
    RHXi32 id = 0;
    for (const std::string& row : rows)
    {
        list->AppendRowColoured(id, row.c_str(), (id & 1) == 0, (id & 2) != 0);
        table->AddOrInsertRow(id, row.c_str(), id % 3 == 0 ? -1 : id - 5);
        ++id;
    }
    list->SelectCell(0, RHXi32(rows.size() / 2));
    table->SelectCell(0, RHXi32(rows.size() / 2));
    list->SortByColumn(column, increasing);
    list->SortColumnNumerically(column, !increasing);
    table->SortByColumn(column, increasing);
    table->SortByCellText(column, increasing);
    table->SortByCellNumber(column, increasing);
    table->SortByLegionRank(column, increasing);
    list->FindTextIndex(rows.front().c_str());
    table->SetRowTextById(1, rows.back().c_str());
    list->SetRowTextById(RHXi32(rows.size()), rows.front().c_str());
    list->SetRowActiveById(0, false);
    table->DeleteRowAt(column);
    list->DeleteRowAt(column);
    list->SetBounds({0, 0}, {data[0] * 3 - 100, 40});
    table->SetBounds({0, 0}, {data[0] * 2, 40});
    table->SetKeepText();
    for (const std::string& row : rows)
    {
        CColorI colour{};
        RHXi32 align = 0;
        TextListText::ReadColourPrefix(row.c_str(), RHXu32(row.size()), colour);
        TextListText::ReadAlignPrefix(row.c_str(), RHXu32(row.size()), align);
        TextListText::ReadDecimal(row.c_str(), RHXu32(row.size()));
    }
    return 0;
}
