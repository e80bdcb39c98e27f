// The script methods both text lists answer alike, written once for either list class (each
// list's methods file registers them under its own class name).
#pragma once

#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace TextListScript
{
template <class List> List* Self(CObjectBase* object)
{
    return dynamic_cast<List*>(object);
}

inline RHXi32 Int(const char* text)
{
    return Con::readInt(text);
}

// The direction argument of the sorts: increasing when left out.
inline bool Increasing(RHXi32 argc, const char** argv)
{
    return argc < 4 || Con::textIsTrue(argv[3]);
}

template <class List> void SetSelectedById(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    const RHXi32 index = list ? list->FindRowById(Int(argv[2])) : -1;
    if (index >= 0)
        list->SelectCell(0, index);
}

template <class List> void SetSelectedRow(CObjectBase* object, RHXi32, const char** argv)
{
    if (List* list = Self<List>(object))
        list->SelectCell(0, Int(argv[2]));
}

template <class List> void ClearSelection(CObjectBase* object, RHXi32, const char**)
{
    if (List* list = Self<List>(object))
        list->SelectCell(-1, -1);
}

template <class List> void Clear(CObjectBase* object, RHXi32, const char**)
{
    if (List* list = Self<List>(object))
        list->ClearRows();
}

template <class List> void SetRowById(CObjectBase* object, RHXi32, const char** argv)
{
    if (List* list = Self<List>(object))
        list->SetRowTextById(Int(argv[2]), argv[3]);
}

template <class List> RHXi32 GetRowId(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    return list ? list->RowId(Int(argv[2])) : -1;
}

template <class List> void RemoveRowById(CObjectBase* object, RHXi32, const char** argv)
{
    if (List* list = Self<List>(object))
        list->RemoveRowById(Int(argv[2]));
}

template <class List> const char* GetRowTextById(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    return list ? list->RowText(list->FindRowById(Int(argv[2]))) : "";
}

template <class List> RHXi32 GetRowNumById(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    return list ? list->FindRowById(Int(argv[2])) : -1;
}

template <class List> const char* GetRowText(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    return list ? list->RowText(Int(argv[2])) : "";
}

template <class List> void RemoveRow(CObjectBase* object, RHXi32, const char** argv)
{
    if (List* list = Self<List>(object))
        list->DeleteRowAt(Int(argv[2]));
}

template <class List> RHXi32 RowCount(CObjectBase* object, RHXi32, const char**)
{
    List* list = Self<List>(object);
    return list ? RHXi32(list->RowCount()) : 0;
}

template <class List> void ScrollVisible(CObjectBase* object, RHXi32, const char** argv)
{
    if (List* list = Self<List>(object))
        list->ScrollCellIntoView(0, Int(argv[2]));
}

template <class List> void Sort(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (List* list = Self<List>(object))
        list->SortByColumn(Int(argv[2]), Increasing(argc, argv));
}

template <class List> RHXi32 FindTextIndex(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    return list ? list->FindTextIndex(argv[2]) : -1;
}

template <class List> void SetRowActive(CObjectBase* object, RHXi32, const char** argv)
{
    if (List* list = Self<List>(object))
        list->SetRowActiveById(Int(argv[2]), Con::textIsTrue(argv[3]));
}

template <class List> bool IsRowActive(CObjectBase* object, RHXi32, const char** argv)
{
    List* list = Self<List>(object);
    return list && list->IsRowActiveById(Int(argv[2]));
}
} // namespace TextListScript
