// The control-class list: the entries from the class records' namespace chains.
#include "UI/GuiControlListPopUp.h"

#include "Script/Namespace.h"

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
    const CNamespace* control = CUIControlBase::sClassRecord.m_namespace;
    if (!record || !control)
        return false;
    for (const CNamespace* ns = record->m_namespace; ns; ns = ns->m_parent)
        if (ns == control)
            return true;
    return false;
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
