// The global help functions: help buttons and flags, and pages moved into containers.
#include "UI/Menus/HelpContent.h"

#include <vector>

#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"
#include "UI/Menus/HelpButtonBar.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Controls/UIScrollBar.h"

namespace
{
RHXi32 gContentWidth = 0;
RHXi32 gContentHeight = 0;

void ScriptAddHelpButton(CObjectBase*, RHXi32, const char** argv)
{
    HelpButtonBar::Instance().ShowHelpButton(HelpButtonBar::ReadInteger(argv[1]), argv[2]);
}

void ScriptCloseAllPlayerHelp(CObjectBase*, RHXi32, const char** argv)
{
    HelpButtonBar::Instance().SetShownMask(argv[1]);
}

void ScriptSetHelpFlagShow(CObjectBase*, RHXi32, const char** argv)
{
    Con::setVariable("$Config::HelpFlagShow", argv[1]);
}

void ScriptSetContHorizSize(CObjectBase*, RHXi32, const char** argv)
{
    gContentWidth = HelpButtonBar::ReadInteger(argv[1]);
}

void ScriptSetContVertSize(CObjectBase*, RHXi32, const char** argv)
{
    gContentHeight = HelpButtonBar::ReadInteger(argv[1]);
}

void ScriptAddToHelpContent(CObjectBase*, RHXi32, const char** argv)
{
    HelpContent::FillContainer(argv[1], HelpContent::kContentName, true);
}

void ScriptAddToCorps(CObjectBase*, RHXi32, const char** argv)
{
    HelpContent::FillContainer(argv[1], argv[2], false);
}
} // namespace

namespace HelpContent
{
void RegisterScriptFunctions()
{
    Con::addVoidFunction("AddHelpButton", ScriptAddHelpButton, "AddHelpButton(%index,%helpText)", 3, 3);
    Con::addVoidFunction("CloseAllPlayerHelp", ScriptCloseAllPlayerHelp, "CloseAllplayerHelp(%helpflg)", 2, 2);
    Con::addVoidFunction("SetHelpFlagShow", ScriptSetHelpFlagShow, "SetHelpFlagShow(RHXi32)", 2, 2);
    Con::addVoidFunction("SetContHorizSize", ScriptSetContHorizSize, "SetContHorizSize(size)", 2, 2);
    Con::addVoidFunction("SetContVertSize", ScriptSetContVertSize, "SetContVertSize(size)", 2, 2);
    Con::addVoidFunction("AddToHelpContent", ScriptAddToHelpContent, "AddToHelpContent(GroupName)", 2, 2);
    Con::addVoidFunction("AddToCorps", ScriptAddToCorps, "AddToCorps(GroupName, Parent)", 3, 3);
}

void SetContentSize(RHXi32 width, RHXi32 height)
{
    gContentWidth = width;
    gContentHeight = height;
}

RHXi32 ContentWidth()
{
    return gContentWidth;
}

RHXi32 ContentHeight()
{
    return gContentHeight;
}

void FillContainer(const char* setName, const char* containerName, bool helpPage)
{
    CSetBase* set = dynamic_cast<CSetBase*>(LookupObject(setName));
    CUIControlBase* container = CUIControlBase::AsControl(LookupObject(containerName));
    if (!set || !container || set == container)
        return;
    if (CUIScrollBar* scroll = dynamic_cast<CUIScrollBar*>(LookupObject(kScrollName)))
        scroll->ScrollToOffset(0, 0);

    if (container->IsAwake())
        container->SleepTree();
    while (container->Count() > 0)
    {
        CObjectBase* child = container->At(container->Count() - 1);
        if (CUIControlBase* control = CUIControlBase::AsControl(child); control && control->IsAwake())
            control->SleepTree();
        container->RemoveObject(child);
        // Removed, not deleted: like a control just made, it goes back to GuiGroup, which owns
        // it until a page takes it again (a control in no group would never be deleted).
        if (CSetBase* gui = GetRootSet(RootSet::GuiGroup); gui && !child->GetGroup())
            gui->AddObject(child);
    }
    container->WakeUp();
    container->SetBounds(container->GetPosition(), {gContentWidth, gContentHeight});
    if (helpPage)
        container->InvalidateSelf();

    // The members are taken by id before any moves: a set that owns its members loses each one it
    // gives to the container, and a walk by position would then skip every second member.
    std::vector<RHXi32> members;
    for (RHXu32 i = 0; i < set->Count(); ++i)
        members.push_back(set->At(i)->GetId());
    for (RHXi32 id : members)
    {
        CUIControlBase* member = CUIControlBase::AsControl(LookupObjectById(id));
        if (!member || member == container || member->IsOrContains(container))
            continue;
        if (member->IsAwake())
            member->SleepTree();
        if (helpPage && !member->IsVisible())
            member->ApplyVisible(true);
        if (member->GetParentControl() == container)
            break;
        container->AddObject(member);
        if (helpPage)
            container->SetBounds(container->GetPosition(), member->GetExtent());
        if (!container->IsAwake())
            member->WakeUp();
    }
}
} // namespace HelpContent
