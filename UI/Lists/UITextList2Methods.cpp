// The multi-column list's script methods.
#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Lists/TextListRow.h"
#include "UI/Lists/TextListScriptMethods.h"
#include "UI/Lists/UITextList2.h"

namespace
{
constexpr const char* kClass = "CUITextList2";

CUITextList2* Self(CObjectBase* object)
{
    return dynamic_cast<CUITextList2*>(object);
}

using TextListScript::Increasing;
using TextListScript::Int;

RHXi32 ScriptGetSelectedId(CObjectBase* object, RHXi32, const char**)
{
    CUITextList2* list = Self(object);
    return list ? list->SelectedRowId() : -1;
}

RHXi32 ScriptGetSelectedCellY(CObjectBase* object, RHXi32, const char**)
{
    CUITextList2* list = Self(object);
    return list ? list->SelectedRow() : -1;
}

const char* ScriptGetSelectedText(CObjectBase* object, RHXi32, const char**)
{
    CUITextList2* list = Self(object);
    return list ? list->GetSelectedText() : "";
}

RHXi32 ScriptGetMouseOverId(CObjectBase* object, RHXi32, const char**)
{
    CUITextList2* list = Self(object);
    return list ? list->MouseOverRowId() : -1;
}

constexpr auto ScriptSetSelectedById = &TextListScript::SetSelectedById<CUITextList2>;
constexpr auto ScriptSetSelectedRow = &TextListScript::SetSelectedRow<CUITextList2>;
constexpr auto ScriptClearSelection = &TextListScript::ClearSelection<CUITextList2>;
constexpr auto ScriptClear = &TextListScript::Clear<CUITextList2>;

RHXi32 ScriptAddRow(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CUITextList2* list = Self(object);
    if (!list)
        return -1;
    const RHXi32 before = RHXi32(list->RowCount());
    if (argc == 5)
        list->AppendRowActive(Int(argv[2]), argv[3], Con::textIsTrue(argv[4]));
    else
        list->AppendRow(Int(argv[2]), argv[3]);
    if (list->m_addSort)
        list->ResortByHeader();
    return before;
}

RHXi32 ScriptInsertRow(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CUITextList2* list = Self(object);
    if (!list)
        return -1;
    const RHXi32 before = RHXi32(list->RowCount());
    if (argc == 5)
        list->InsertRowAt(Int(argv[2]), argv[3], Int(argv[4]));
    else
        list->AppendRow(Int(argv[2]), argv[3]);
    list->ResortByHeader();
    return before;
}

constexpr auto ScriptSetRowById = &TextListScript::SetRowById<CUITextList2>;
constexpr auto ScriptGetRowId = &TextListScript::GetRowId<CUITextList2>;
constexpr auto ScriptRemoveRowById = &TextListScript::RemoveRowById<CUITextList2>;
constexpr auto ScriptGetRowTextById = &TextListScript::GetRowTextById<CUITextList2>;
constexpr auto ScriptGetRowNumById = &TextListScript::GetRowNumById<CUITextList2>;
constexpr auto ScriptGetRowText = &TextListScript::GetRowText<CUITextList2>;

const char* ScriptGetRowFirstColumnText(CObjectBase* object, RHXi32, const char** argv)
{
    CUITextList2* list = Self(object);
    const char* text = list ? list->RowText(Int(argv[2])) : "";
    return gStringTable->InternN(text, TextListText::SegmentLength(text), true);
}

constexpr auto ScriptRemoveRow = &TextListScript::RemoveRow<CUITextList2>;
constexpr auto ScriptRowCount = &TextListScript::RowCount<CUITextList2>;
constexpr auto ScriptScrollVisible = &TextListScript::ScrollVisible<CUITextList2>;
constexpr auto ScriptSort = &TextListScript::Sort<CUITextList2>;

void ScriptSortNumerical(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CUITextList2* list = Self(object))
        list->SortByCellText(Int(argv[2]), Increasing(argc, argv));
}

void ScriptSortNumber(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CUITextList2* list = Self(object))
        list->SortByCellNumber(Int(argv[2]), Increasing(argc, argv));
}

void ScriptSortFactionJob(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CUITextList2* list = Self(object))
        list->SortByLegionRank(Int(argv[2]), Increasing(argc, argv));
}

constexpr auto ScriptFindTextIndex = &TextListScript::FindTextIndex<CUITextList2>;
constexpr auto ScriptSetRowActive = &TextListScript::SetRowActive<CUITextList2>;
constexpr auto ScriptIsRowActive = &TextListScript::IsRowActive<CUITextList2>;

void ScriptSetKeepText(CObjectBase* object, RHXi32, const char**)
{
    if (CUITextList2* list = Self(object))
        list->SetKeepText();
}
} // namespace

void CUITextList2::InitScriptMethods()
{
    Con::addIntMethod(kClass, "getSelectedId", ScriptGetSelectedId, "textList.getSelectedId()", 2, 2);
    Con::addIntMethod(kClass, "getSelectedCellY", ScriptGetSelectedCellY, "textList.getSelectedCellY()", 2, 2);
    Con::addStringMethod(kClass, "getSelectedText", ScriptGetSelectedText, "textList.getSelectedId()", 2, 2);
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
    Con::addStringMethod(kClass, "GetRowFristColText", ScriptGetRowFirstColumnText,
                         "textList.GetRowFristColText(index)", 3, 3);
    Con::addVoidMethod(kClass, "removeRow", ScriptRemoveRow, "textList.removeRow(index)", 3, 3);
    Con::addIntMethod(kClass, "rowCount", ScriptRowCount, "textList.rowCount()", 2, 2);
    Con::addVoidMethod(kClass, "scrollVisible", ScriptScrollVisible, "textList.scrollVisible(index)", 3, 3);
    Con::addVoidMethod(kClass, "sort", ScriptSort, "textList.sort(colId{, increasing})", 3, 4);
    Con::addVoidMethod(kClass, "sortNumerical", ScriptSortNumerical, "textList.sortNumerical(colId{, increasing})", 3,
                       4);
    Con::addVoidMethod(kClass, "sortNumber", ScriptSortNumber, "textList.sortNumber(colId{, increasing})", 3, 4);
    Con::addVoidMethod(kClass, "sortFactionJob", ScriptSortFactionJob, "textList.sortFactionJob(colId{, increasing})",
                       3, 4);
    Con::addIntMethod(kClass, "findTextIndex", ScriptFindTextIndex, "textList.findText(text)", 3, 3);
    Con::addVoidMethod(kClass, "setRowActive", ScriptSetRowActive, "textlist.setRowActive(id, <bool>)", 4, 4);
    Con::addBoolMethod(kClass, "isRowActive", ScriptIsRowActive, "textlist.isRowActive(id)", 3, 3);
    Con::addVoidMethod(kClass, "SetKeepText", ScriptSetKeepText, "textlist.SetKeepText()", 2, 2);
}
