// GuiControlListPopUp: a popup menu that offers every control class, for the GUI editor.
#pragma once

#include "UI/Menus/UIPopupMenu.h"

// Main thread only. Script class "GuiControlListPopUp".
class GuiControlListPopUp : public CUIPopupMenu
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIPopupMenu::sClassRecord; }
    static void InitPersistFields() { CUIPopupMenu::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<GuiControlListPopUp> sClassRecord;

    // The popup's registration, then one entry (id 0) per control class in class-list order.
    bool OnAdd() override;

    // True when the record's namespace chain reaches the control base's: the class is a control.
    // No instance is made to find out.
    static bool IsControlClass(const CClassBase* record);
};
