// The control-class list: the entries from the class records' namespace chains.
#include "UI/Menus/GuiControlListPopUp.h"


CUIClass<GuiControlListPopUp> GuiControlListPopUp::sClassRecord("GuiControlListPopUp");

CClassBase* GuiControlListPopUp::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiControlListPopUp::InitScriptMethods()
{
    // The popup menu's own methods reach this class through its namespace's parent.
}

bool GuiControlListPopUp::IsControlClass(const CClassBase* record)
{
    return record && record->DerivesFrom(CUIControlBase::sClassRecord);
}

bool GuiControlListPopUp::OnAdd()
{
    if (!CUIPopupMenu::OnAdd())
        return false;
    ClearEntries();
    for (CClassBase* record = CClassBase::First(); record; record = record->m_next)
        if (IsControlClass(record))
            AddEntry(record->m_className, 0, 0);
    return true;
}
