// The text list's script methods.
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Lists/TextListScriptMethods.h"
#include "UI/Lists/UITextList.h"

namespace
{
constexpr const char* kClass = "CUITextList";

CUITextList* Self(CObjectBase* object)
{
    return dynamic_cast<CUITextList*>(object);
}

using TextListScript::Increasing;
using TextListScript::Int;

RHXi32 ScriptGetSelectedId(CObjectBase* object, RHXi32, const char**)
{
    CUITextList* list = Self(object);
    return list ? list->RowId(list->SelectedRow()) : -1;
}

RHXi32 ScriptGetMouseOverId(CObjectBase* object, RHXi32, const char**)
{
    CUITextList* list = Self(object);
    return list && list->m_hoveredCell.x >= 0 ? list->RowId(list->m_hoveredCell.y) : -1;
}

constexpr auto ScriptSetSelectedById = &TextListScript::SetSelectedById<CUITextList>;
constexpr auto ScriptSetSelectedRow = &TextListScript::SetSelectedRow<CUITextList>;
constexpr auto ScriptClearSelection = &TextListScript::ClearSelection<CUITextList>;
constexpr auto ScriptClear = &TextListScript::Clear<CUITextList>;

RHXi32 ScriptAddRow(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CUITextList* list = Self(object);
    if (!list)
        return -1;
    const RHXi32 before = RHXi32(list->RowCount());
    if (argc == 5)
        list->AppendRowActive(Int(argv[2]), argv[3], Con::textIsTrue(argv[4]));
    else
        list->AppendRow(Int(argv[2]), argv[3]);
    return before;
}

RHXi32 ScriptInsertRow(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CUITextList* list = Self(object);
    if (!list)
        return -1;
    const RHXi32 before = RHXi32(list->RowCount());
    if (argc == 5)
        list->InsertRowAt(Int(argv[2]), argv[3], Int(argv[4]));
    else
        list->AppendRow(Int(argv[2]), argv[3]);
    return before;
}

constexpr auto ScriptSetRowById = &TextListScript::SetRowById<CUITextList>;
constexpr auto ScriptGetRowId = &TextListScript::GetRowId<CUITextList>;
constexpr auto ScriptRemoveRowById = &TextListScript::RemoveRowById<CUITextList>;
constexpr auto ScriptGetRowTextById = &TextListScript::GetRowTextById<CUITextList>;
constexpr auto ScriptGetRowNumById = &TextListScript::GetRowNumById<CUITextList>;
constexpr auto ScriptGetRowText = &TextListScript::GetRowText<CUITextList>;
constexpr auto ScriptRemoveRow = &TextListScript::RemoveRow<CUITextList>;
constexpr auto ScriptRowCount = &TextListScript::RowCount<CUITextList>;
constexpr auto ScriptScrollVisible = &TextListScript::ScrollVisible<CUITextList>;

constexpr auto ScriptSort = &TextListScript::Sort<CUITextList>;

void ScriptSortNumerical(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CUITextList* list = Self(object))
        list->SortColumnNumerically(Int(argv[2]), Increasing(argc, argv));
}

constexpr auto ScriptFindTextIndex = &TextListScript::FindTextIndex<CUITextList>;
constexpr auto ScriptSetRowActive = &TextListScript::SetRowActive<CUITextList>;
constexpr auto ScriptIsRowActive = &TextListScript::IsRowActive<CUITextList>;
} // namespace

void CUITextList::InitScriptMethods()
{
    Con::addIntMethod(kClass, "getSelectedId", ScriptGetSelectedId, "textList.getSelectedId()", 2, 2);
    Con::addIntMethod(kClass, "getMouseOverId", ScriptGetMouseOverId, "textList.getMouseOverId()", 2, 2);
    Con::addVoidMethod(kClass, "setSelectedById", ScriptSetSelectedById, "textList.setSelectedById(id)", 3, 3);
    Con::addVoidMethod(kClass, "setSelectedRow", ScriptSetSelectedRow, "textList.setSelectedRow(index)", 3, 3);
    Con::addVoidMethod(kClass, "clearSelection", ScriptClearSelection, "textList.clearSelection()", 2, 2);
    Con::addVoidMethod(kClass, "clear", ScriptClear, "textList.Clear()", 2, 2);
    Con::addIntMethod(kClass, "addRow", ScriptAddRow, "textList.addRow(id,text,active)", 4, 5);
    Con::addIntMethod(kClass, "InsertRow", ScriptInsertRow, "textList.InsertRow(id,text,text)", 4, 5);
    Con::addVoidMethod(kClass, "setRowById", ScriptSetRowById, "textList.setRow(id,text)", 4, 4);
    Con::addIntMethod(kClass, "getRowId", ScriptGetRowId, "textList.getRowId(index)", 3, 3);
    Con::addVoidMethod(kClass, "removeRowById", ScriptRemoveRowById, "textList.removeRowById(id)", 3, 3);
    Con::addStringMethod(kClass, "getRowTextById", ScriptGetRowTextById, "textList.getRowTextById(id)", 3, 3);
    Con::addIntMethod(kClass, "getRowNumById", ScriptGetRowNumById, "textList.getRowNumById(id)", 3, 3);
    Con::addStringMethod(kClass, "getRowText", ScriptGetRowText, "textList.getRowText(index)", 3, 3);
    Con::addVoidMethod(kClass, "removeRow", ScriptRemoveRow, "textList.removeRow(index)", 3, 3);
    Con::addIntMethod(kClass, "rowCount", ScriptRowCount, "textList.rowCount()", 2, 2);
    Con::addVoidMethod(kClass, "scrollVisible", ScriptScrollVisible, "textList.scrollVisible(index)", 3, 3);
    Con::addVoidMethod(kClass, "sort", ScriptSort, "textList.sort(colId{, increasing})", 3, 4);
    Con::addVoidMethod(kClass, "sortNumerical", ScriptSortNumerical, "textList.sortNumerical(colId{, increasing})", 3,
                       4);
    Con::addIntMethod(kClass, "findTextIndex", ScriptFindTextIndex, "textList.findText(text)", 3, 3);
    Con::addVoidMethod(kClass, "setRowActive", ScriptSetRowActive, "textlist.setRowActive(id, <bool>)", 4, 4);
    Con::addBoolMethod(kClass, "isRowActive", ScriptIsRowActive, "textlist.isRowActive(id)", 3, 3);
}
